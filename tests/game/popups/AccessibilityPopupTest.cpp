/*
 * Drives the accessibility popup by taps in a running game and checks that each of its four
 * switches stores its value, sets the engine's flag and changes its own sprite. The popup is first
 * reached from the pause menu of a level and then from the settings on the map, which must show
 * the same choices.
 */
#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/Accessibility.h"
#include "engine/ui/Image.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;

namespace {

class AccessibilityChoices : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
    }
    void TearDown() override {
        // The flags are static and outlive the world, so they are put back here or the next test
        // would start with them on.
        Engine::Accessibility::reducedMotion = Engine::Accessibility::reducedFlashes = false;
        Engine::Accessibility::largeText = Engine::Accessibility::highContrast = false;
        SceneTest::TearDown();
    }
    void TapNamed(const char* name) {
        Engine::GameObject* o = world->Find(name);
        ASSERT_NE(o, nullptr) << name;
        Tap(*o);
        // Half a second of frames lets a popup opened by the tap come up before the next step
        // looks for it.
        RunSeconds(0.5f);
    }
    std::string SwitchSprite(const char* name) {
        Engine::GameObject* o = world->Find(name);
        // A missing object gives an empty name, so the comparison in the test fails with a
        // message.
        return o ? o->GetComponent<Engine::Image>()->sprite : "";
    }
};

TEST_F(AccessibilityChoices, EachSwitchIsKeptInTheProfileAndDrawnWithAtOnce) {
    world->LoadScene(Define::SceneName::GAME);
    RunSecondsPastTheLesson(6.0f);
    PressBack();  // the pause menu
    RunSeconds(0.6f);
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"});
    TapNamed("AccessibilityButton");
    ASSERT_EQ(OpenPopupKeys(), (std::vector<std::string>{"InGameSettingsPopup", "AccessibilityPopup"}));
    // Each row ties a button to its stored key and to the engine flag that must follow it.
    const struct {
        const char* button;
        const char* key;
        bool* drawn;
    } switches[] = {
        {"ReducedMotionButton", "reduced_motion", &Engine::Accessibility::reducedMotion},
        {"ReducedFlashesButton", "reduced_flashes", &Engine::Accessibility::reducedFlashes},
        {"LargeTextButton", "large_text", &Engine::Accessibility::largeText},
        {"HighContrastButton", "high_contrast", &Engine::Accessibility::highContrast},
    };
    for (const auto& s : switches) {
        EXPECT_EQ(SwitchSprite(s.button), "switch_off") << s.button;
        TapNamed(s.button);
        EXPECT_EQ(ProtectedSettingsStore::GetInt(s.key), 1) << s.key;
        EXPECT_TRUE(*s.drawn) << s.key;
        EXPECT_EQ(SwitchSprite(s.button), "switch_on") << s.button;
    }
    // A second tap switches large text off again, so the map has one switch on and one off to
    // show.
    TapNamed("LargeTextButton");
    EXPECT_EQ(ProtectedSettingsStore::GetInt("large_text"), 0);
    EXPECT_FALSE(Engine::Accessibility::largeText);
    // The map's settings show what was chosen in the level.
    PressBack();
    // Two popups are stacked, the switches over the pause menu, so it takes two presses.
    PressBack();
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(3.0f);
    // The daily gift may open by itself on the map and is taken first, since the settings button
    // is tapped only with no popup open.
    if (OpenPopupKeys() == std::vector<std::string>{"DailyGiftPopUp"}) {
        TapNamed("GetButton");
        RunSeconds(1.0f);
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    ASSERT_TRUE(OpenPopupKeys().empty()) << OpenPopupKeys().front();
    TapNamed("SettingsButton");
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"OutGameOptionPopUp"});
    TapNamed("AccessibilityButton");
    EXPECT_EQ(SwitchSprite("ReducedMotionButton"), "switch_on");
    EXPECT_EQ(SwitchSprite("LargeTextButton"), "switch_off");
}

}  // namespace
