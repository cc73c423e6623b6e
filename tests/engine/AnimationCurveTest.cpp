#include <gtest/gtest.h>

#include "engine/AnimationCurve.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"

using namespace Veldane::Engine;

TEST(AnimationCurve, PassesThroughItsKeysHoldsItsEndsAndEasesBetween) {
    const AnimationCurve linear = AnimationCurve::Linear();
    const AnimationCurve smooth({{1, 1, 0, 0}, {0, 0, 0, 0}});  // given out of order
    const AnimationCurve bump({{0, 0, 0, 4}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    const Case cases[] = {
        {&linear, 0.3f, 0.3f},      {&linear, 0.9f, 0.9f}, {&smooth, 0.5f, 0.5f},
        {&smooth, 0.25f, 0.15625f},                         // flat ends: 3t² − 2t³
        {&smooth, -1.0f, 0.0f},     {&smooth, 2.0f, 1.0f},  // held outside its keys
        {&bump, 0.5f, 1.2f},        {&bump, 1.0f, 1.0f},   {&bump, 0.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;
    EXPECT_GT(bump.Evaluate(0.1f), 0.3f);  // the steep slope out of the first key leaves fast
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.4f), 0.4f);  // no keys: no easing
}

TEST(TweenCurveAndPause, ATweenFollowsItsCurveAndAPausedOneHoldsThenFinishesOnTime) {
    World world;
    GameObject& owner = world.CreateObject("Owner");
    float value = -1.0f;
    int done = 0;
    auto curve = std::make_shared<const AnimationCurve>(
        std::vector<AnimationCurve::Key>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    TweenRef there = world.tweens().Value(&owner, 0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
    there.SetCurve(curve).OnComplete([&] { ++done; });
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) world.Step(0.01f);
    };
    run(0.51f);                        // one frame starts it, then half a second
    EXPECT_NEAR(value, 10.0f, 0.05f);  // the curve's peak, where a linear tween would be half way

    world.tweens().SetPaused(there.id(), true);
    const float held = value;
    run(2.0f);
    EXPECT_FLOAT_EQ(value, held);
    EXPECT_TRUE(world.tweens().IsActive(there.id()));
    EXPECT_EQ(done, 0);

    world.tweens().SetPaused(there.id(), false);
    run(0.25f);
    EXPECT_NEAR(value, 5.0f, 0.3f);  // three quarters along the curve, down its far side
    EXPECT_EQ(done, 0);
    run(0.26f);
    EXPECT_EQ(done, 1);  // the half second it still had, no more
    EXPECT_NEAR(value, 0.0f, 1e-4f);
}
