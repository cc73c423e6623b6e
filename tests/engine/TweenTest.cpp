#include <gtest/gtest.h>

#include "engine/SpriteRenderer.h"
#include "engine/World.h"

using namespace Veldane::Engine;

TEST(Tween, ReachesEndValuesAfterDelayAndCallsCompletionOnce) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    int moved = 0, faded = 0;
    world.tweens().Move(o.transform(), {3, 4}, 0.5f, Ease::OutQuad).SetDelay(0.25f).OnComplete([&] { ++moved; });
    world.tweens().Fade(sprite, o, 0.0f, 0.2f).OnComplete([&] { ++faded; });
    world.Step(0.1f);  // tweens created outside a frame are stepped from the first frame
    world.Step(0.1f);
    EXPECT_EQ(o.transform().position(), (Vec2{0, 0}));  // still in its delay
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(faded, 1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 3);
    EXPECT_FLOAT_EQ(o.transform().position().y, 4);
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_EQ(world.tweens().activeCount(), 0);
}

TEST(Tween, LoopsYoyoTimeScaleAndKill) {
    World world;
    GameObject& o = world.CreateObject("o");
    float value = -1;
    int done = 0;
    world.tweens().Value(&o, 0, 10, 1.0f, [&](float v) { value = v; }).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    world.time().timeScale = 0.5f;
    for (int i = 0; i < 2; ++i) world.Step(0.5f);  // 0.5 s of game time
    EXPECT_NEAR(value, 5, 1e-4);
    world.time().timeScale = 1;
    world.Step(0.75f);  // 1.25 s: on the way back
    EXPECT_NEAR(value, 7.5f, 1e-4);
    world.Step(1.0f);
    EXPECT_NEAR(value, 0, 1e-4);
    EXPECT_EQ(done, 1);

    int killed = 0;
    TweenRef r = world.tweens().Scale(o.transform(), {2, 2}, 1.0f).OnComplete([&] { ++killed; });
    world.tweens().Kill(r.id(), true);
    EXPECT_EQ(killed, 1);
    EXPECT_FLOAT_EQ(o.transform().localScale.x, 2);
    world.Step(0.5f);
    EXPECT_EQ(killed, 1);
}

TEST(Tween, DieWithTheirTargetAndGrowPastCapacityWithoutLosingCallbacks) {
    World world(2);
    GameObject& o = world.CreateObject("o");
    int completions = 0;
    for (int i = 0; i < 3; ++i)
        world.tweens().Move(o.transform(), {1, 1}, 0.1f).OnComplete([&] { ++completions; });
    EXPECT_EQ(world.tweens().activeCount(), 3);
    world.Step(0.2f);
    EXPECT_EQ(completions, 3);

    GameObject& doomed = world.CreateObject("doomed");
    TweenRef r = world.tweens().Move(doomed.transform(), {5, 5}, 1.0f);
    world.Destroy(doomed);
    EXPECT_FALSE(world.tweens().IsActive(r.id()));
    world.Step(0.5f);  // would touch freed memory under ASan if the tween had survived
}

// A slot is reused by the next tween: it must carry over neither the last one's owner nor its
// settings, and stopping an object's tweens finds them in grown slots too.
TEST(Tween, StoppingAnObjectsTweensSparesOthersAndAReusedSlotStartsClean) {
    World world(2);
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    GameObject& c = world.CreateObject("c");
    int oldDone = 0, newDone = 0;
    float bValue = 0;
    const TweenId first = world.tweens()
                              .Move(a.transform(), {9, 9}, 1.0f)
                              .SetDelay(5.0f)
                              .SetLoops(-1, LoopType::Yoyo)
                              .OnComplete([&] { ++oldDone; })
                              .id();
    world.tweens().Move(b.transform(), {1, 1}, 1.0f);
    world.tweens().Scale(a.transform(), {3, 3}, 1.0f);  // past the starting room
    world.tweens().Value(&b, 0, 4, 1.0f, [&](float v) { bValue = v; });
    ASSERT_EQ(world.tweens().capacity(), 4);
    world.tweens().KillTweensOf(a);
    EXPECT_EQ(world.tweens().activeCount(), 2);
    EXPECT_FALSE(world.tweens().IsActive(first));

    // The lowest free slot, the first one's, now belongs to c.
    const TweenId reused = world.tweens().Move(c.transform(), {2, 0}, 0.5f).OnComplete([&] { ++newDone; }).id();
    EXPECT_EQ(reused.slot, first.slot);
    world.tweens().KillTweensOf(a);  // a has none left; c's tween in a's old slot goes on
    EXPECT_TRUE(world.tweens().IsActive(reused));
    world.Step(0.6f);  // no delay, no loops: done after its half second
    EXPECT_EQ(newDone, 1);
    EXPECT_EQ(oldDone, 0);
    EXPECT_FLOAT_EQ(c.transform().position().x, 2);
    EXPECT_FLOAT_EQ(a.transform().localScale.x, 1) << "a's scale was stopped before it started";
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(bValue, 4);
    EXPECT_FLOAT_EQ(b.transform().position().x, 1);
    EXPECT_EQ(world.tweens().activeCount(), 0);
}

TEST(Tween, EasingCurvesStartAtZeroAndEndAtOne) {
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
}

TEST(Tween, AnEndlessLoopSteppedByAMinuteLandsWhereSmallStepsWould) {
    // A bot's instant clock steps a minute a frame: an endless tween must keep its place and
    // direction in the loop without walking every loop of the minute.
    struct Case {
        LoopType type;
        float seconds;
        float expected;
    };
    const Case cases[] = {
        {LoopType::Yoyo, 60.1f, 0.1f / 0.3f},          // 200 loops: going forth again
        {LoopType::Yoyo, 60.4f, 1.0f - 0.1f / 0.3f},   // 201 loops: on the way back
        {LoopType::Restart, 60.2f, 0.2f / 0.3f},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& o = world.CreateObject("o");
        float value = -1.0f;
        world.tweens().Value(&o, 0, 1, 0.3f, [&](float v) { value = v; }).SetLoops(-1, c.type);
        world.Step(c.seconds);
        EXPECT_NEAR(value, c.expected, 2e-3f) << static_cast<int>(c.type) << " " << c.seconds;
        EXPECT_TRUE(world.tweens().activeCount() == 1);
    }
}
