/*
 * Stores window geometry in an in-memory profile and loads it back, then plants bad numbers to see
 * what loading refuses. Size and position are judged separately.
 */
#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "core/WindowSettings.h"
#include "engine/SettingsStore.h"

namespace {

using Veldane::Core::ProtectedSettingsStore;
using Veldane::Core::WindowSettings;
using Veldane::Engine::WindowGeometry;

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ProtectedSettingsStore::Attach(store.get()); }
    void TearDown() override { ProtectedSettingsStore::Attach(nullptr); }
    std::unique_ptr<Veldane::Engine::SettingsStore> store = Veldane::Engine::SettingsStore::InMemory();
};

TEST_F(WindowSettingsTest, ThePlaceSizeAndModeComeBackAsTheyWereLeft) {
    // An empty profile gives a geometry without a size, which stands for the default window.
    EXPECT_FALSE(WindowSettings::Load().sized());
    WindowGeometry g;
    g.x = -30;
    g.y = 40;
    g.width = 600;
    g.height = 1000;
    g.fullscreen = true;
    g.centred = false;
    WindowSettings::Store(g);
    EXPECT_EQ(WindowSettings::Load(), g);
    // A window never moved by the player keeps opening centred.
    g.centred = true;
    g.x = g.y = 0;
    g.fullscreen = false;
    WindowSettings::Store(g);
    EXPECT_EQ(WindowSettings::Load(), g);
    // Storing a centred window must also remove the position saved by the earlier store, or the
    // next load could bring it back.
    EXPECT_FALSE(ProtectedSettingsStore::HasKey("window_x"));
}

TEST_F(WindowSettingsTest, NonsenseInTheProfileOpensTheDefaultWindow) {
    const struct {
        // Zero, negative and huge sizes (1 << 20 is 1048576) are refused; one bad side discards
        // both.
        int width, height;
    } bad[] = {{0, 900}, {-5, 900}, {700, 1 << 20}};
    for (const auto& b : bad) {
        ProtectedSettingsStore::SetInt("window_width", b.width);
        ProtectedSettingsStore::SetInt("window_height", b.height);
        EXPECT_FALSE(WindowSettings::Load().sized()) << b.width << "x" << b.height;
    }
    ProtectedSettingsStore::SetInt("window_width", 500);
    ProtectedSettingsStore::SetInt("window_height", 900);
    // The size is valid but x is 1048576, so loading keeps 500 by 900 and falls back to centring.
    ProtectedSettingsStore::SetInt("window_x", 1 << 20);
    ProtectedSettingsStore::SetInt("window_y", 0);
    const WindowGeometry g = WindowSettings::Load();
    EXPECT_TRUE(g.sized());
    EXPECT_TRUE(g.centred) << "a position off any desktop is dropped";
}

}  // namespace
