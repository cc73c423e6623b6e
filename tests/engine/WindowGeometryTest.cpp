/*
 * Feeds saved window placements and lists of display rectangles to FitSavedGeometry and compares
 * the whole returned geometry, position, size and flags together. The minimum size is 180 by 320
 * for every row, and a failing row reports its own description.
 */
#include <gtest/gtest.h>

#include "engine/WindowGeometry.h"

namespace {

using Veldane::Engine::FitSavedGeometry;
using Veldane::Engine::IntRect;
using Veldane::Engine::WindowGeometry;

WindowGeometry At(int x, int y, int w, int h, bool full = false) {
    WindowGeometry g;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    g.fullscreen = full;
    // Cleared so that the position counts as a chosen one; rows that expect centring set it again.
    g.centred = false;
    return g;
}

TEST(WindowGeometry, AKeptPlaceIsUsedOnlyWhereItStillFitsADisplay) {
    const std::vector<IntRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const std::vector<IntRect> one = {{0, 0, 1920, 1080}};
    const struct {
        const char* what;
        WindowGeometry saved;
        std::vector<IntRect> displays;
        WindowGeometry expected;
    } cases[] = {
        {"on the first display", At(100, 50, 540, 960), two, At(100, 50, 540, 960)},
        {"on the second display", At(2000, 20, 540, 960), two, At(2000, 20, 540, 960)},
        {"the second display unplugged: centred", At(2000, 20, 540, 960), one, [] {
             // The remaining display ends at x = 1920, so a window at x = 2000 misses it. The size
             // is kept and the position goes back to zero.
             WindowGeometry g = At(0, 0, 540, 960);
             g.centred = true;
             return g;
         }()},
        {"title bar above every display: centred", At(100, -500, 540, 960), one, [] {
             // Rows from 0 to 460 would still be visible, so overlap alone does not keep a place.
             WindowGeometry g = At(0, 0, 540, 960);
             g.centred = true;
             return g;
         }()},
        {"mostly off to the left but grabbable", At(-400, 100, 540, 960), one, At(-400, 100, 540, 960)},
        {"too small grows to the minimum", At(10, 10, 20, 30), one, At(10, 10, 180, 320)},
        {"too big shrinks to the display", At(0, 0, 5000, 9000, true), one, At(0, 0, 1920, 1080, true)},
        {"nothing kept", WindowGeometry{}, one, WindowGeometry{}},
        {"no display reported", At(0, 0, 540, 960), {}, WindowGeometry{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitSavedGeometry(c.saved, c.displays, 180, 320), c.expected) << c.what;
}

}  // namespace
