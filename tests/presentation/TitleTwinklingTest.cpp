/*
 * Steps a title object with one glint child through 200 twinkles and notes the frame of each
 * twinkle, the state the title is left in and the size of the glint. From these it checks the
 * spacing of the twinkles, how often state 1 comes up, that state 0 follows it, and that the glint
 * grows and goes out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "presentation/TitleTwinkling.h"

using namespace Veldane;
using Presentation::TitleTwinkling;

TEST(TitleTwinkling, TwinklesEveryTwoThreeOrFourSecondsAndComesBackFromTheRock) {
    Engine::World world;
    Engine::GameObject& logo = world.CreateObject("Logo");
    logo.AddComponent<Engine::RectTransform>();
    Engine::GameObject& glint = world.CreateObject("Glint", &logo);
    auto& glintRt = glint.AddComponent<Engine::RectTransform>();
    auto& title = logo.AddComponent<TitleTwinkling>();
    title.glints = {&glint};

    constexpr float dt = 1.0f / 60.0f;
    std::set<int> gaps;  // seconds between twinkles, to the nearest frame
    int frame = 0, lastAt = 0, last = 0, rocks = 0, fromRock = 0, backFromRock = 0, litAfter = 0;
    float previousState = title.idleState, biggestGlint = 0.0f;
    while (title.twinkleCount() < 200) {
        world.Step(dt);
        ++frame;
        biggestGlint = std::max(biggestGlint, glintRt.animationScale);
        if (frame - lastAt == 45 && glintRt.animationScale > 0.05f) ++litAfter;  // out again by 0.75 s
        if (title.twinkleCount() == last) continue;
        last = title.twinkleCount();
        // Rounding absorbs the frame grid: a gap of 121 frames is 2.017 s and counts as 2.
        gaps.insert(static_cast<int>(std::lround((frame - lastAt) * dt)));
        lastAt = frame;
        if (previousState == 1.0f) {
            ++fromRock;
            backFromRock += title.idleState == 0.0f;
        }
        rocks += title.idleState == 1.0f;
        previousState = title.idleState;
    }
    EXPECT_EQ(gaps, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(backFromRock, fromRock);  // the rock always gives way to the breath
    EXPECT_GT(fromRock, 0);
    // If p is the share of twinkles that end in state 1, then p = 0.25 * (1 - p), so p = 0.2. Of
    // 200 twinkles that is 40, and the tolerance accepts 20 to 60.
    EXPECT_NEAR(rocks / 200.0, 0.25 * 0.8, 0.1);  // a quarter of the flashes from the breath turn to the rock
    EXPECT_GT(biggestGlint, 0.9f);                // the glint really flashed
    EXPECT_EQ(litAfter, 0);
}
