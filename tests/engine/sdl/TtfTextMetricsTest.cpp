#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/sdl/TtfTextMetrics.h"

using namespace Veldane::Engine;

// The widths built into the game and the font library agree to within a pixel or two (the
// library kerns, the table does not), so a run without the library wraps and cuts as the window.
TEST(TtfTextMetrics, TheBuiltInWidthsMatchTheFontLibrary) {
    Sdl::TtfTextMetrics ttf;
    if (!ttf.ready()) GTEST_SKIP() << "the game's font (fonts-dejavu-core) is not installed";
    const BuiltInTextMetrics builtIn;
    const char* samples[] = {"No store is connected on this machine.",
                             "999,999,999",
                             "+3 Moves",
                             "Captain WWWWWWWWWWWWWWWW",
                             "Sail past level 500",
                             "Hold to speed up",
                             "The Rainbow Bomb will remove all the blocks",
                             "Ærøskøbing",
                             "iiiiiiiiii"};
    for (const char* text : samples)
        for (int size : {18, 26, 36, 46, 62})
            for (bool outline : {false, true}) {
                const Vec2 a = builtIn.Measure(text, size, false, outline);
                const Vec2 b = ttf.Measure(text, size, false, outline);
                EXPECT_NEAR(a.x, b.x, std::max(2.0f, b.x * 0.02f)) << text << " at " << size;
                EXPECT_NEAR(a.y, b.y, 2.0f) << text << " at " << size;
            }
    // Lines are measured by the widest, stacked by the line height.
    const Vec2 one = ttf.Measure("Level Complete!", 40, false, false);
    const Vec2 two = ttf.Measure("Level\nLevel Complete!", 40, false, false);
    EXPECT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.8f);
    const Vec2 builtTwo = builtIn.Measure("Level\nLevel Complete!", 40, false, false);
    EXPECT_NEAR(builtTwo.y, two.y, 3.0f);
}
