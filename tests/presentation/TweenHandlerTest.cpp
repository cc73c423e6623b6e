/*
 * Drives a mover tween in steps of 0.01 s and compares the object's x with the place its ease
 * should have reached. The fixture moves from 0 to 100 in one second, so x reads as percent of the
 * way, and a callback counts completions. The last test leaves the mover aside and checks the
 * named curves and the parser that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "presentation/TweenCurves.h"
#include "presentation/TweenHandler.h"
#include "presentation/TweenMover.h"

using namespace Veldane;
using Presentation::TweenCurves;
using Presentation::TweenMover;

namespace {

// The completion callback keeps this pointer, so a fixture has to stay where it was built. The
// world is declared first because the object and the mover are references into it.
struct MoverFixture {
    Engine::World world;
    Engine::GameObject& object = world.CreateObject("Panel");
    TweenMover& mover = object.AddComponent<TweenMover>();
    int completions = 0;

    MoverFixture() {
        mover.startPosition() = {0, 0};
        mover.target() = {100, 0};
        mover.tweenTime = 1.0f;
        mover.AddCompleteAction([this] { ++completions; });
    }
    // Adding a half before the cast rounds to the nearest step, so a product just below a whole
    // number does not lose one.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) world.Step(0.01f);
    }
    float x() const { return object.transform().localPosition.x; }
};

}  // namespace

TEST(TweenHandler, TheFirstEaseFollowsTheCustomCurve) {
    MoverFixture f;
    // A curve that goes out past its end and comes back: no named ease does this.
    f.mover.tweenAnimCurve = std::make_shared<const Engine::AnimationCurve>(
        std::vector<Engine::AnimationCurve::Key>{{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    // The key at 0.5 has the value 1.5, so half way through x is 1.5 * 100 = 150, beyond the
    // target.
    f.mover.Execute();
    f.Run(0.51f);
    EXPECT_NEAR(f.x(), 150.0f, 1.0f);
    f.Run(0.6f);
    EXPECT_NEAR(f.x(), 100.0f, 1e-3f);
    EXPECT_EQ(f.completions, 1);

    // With a named ease the curve is not used.
    f.mover.tweenType = Engine::Ease::OutQuad;
    f.mover.Execute();
    f.Run(0.51f);
    // OutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, hence 75, where the custom curve would give
    // 150.
    EXPECT_NEAR(f.x(), 75.0f, 1.5f);
}

TEST(TweenHandler, PauseHoldsAndResumeGoesOnFromThere) {
    MoverFixture f;
    f.mover.Execute();
    f.Run(0.41f);
    f.mover.Pause();
    const float held = f.x();
    EXPECT_NEAR(held, 40.0f, 1.5f);
    EXPECT_TRUE(f.mover.IsPaused());
    EXPECT_FALSE(f.mover.IsRunning());
    f.Run(3.0f);
    EXPECT_FLOAT_EQ(f.x(), held);
    EXPECT_EQ(f.completions, 0);
    f.mover.Resume();
    f.Run(0.3f);
    EXPECT_NEAR(f.x(), 70.0f, 1.5f);  // on from 40, not from the start
    // The running time is now 0.41 + 0.3 + 0.31 = 1.02 s, just past the end; the 3 s paused do not
    // count.
    f.Run(0.31f);
    EXPECT_EQ(f.completions, 1);
    EXPECT_FLOAT_EQ(f.x(), 100.0f);
    // Resuming a tween that has ended plays it again from the top; Stop puts it back.
    f.mover.Resume();
    f.Run(0.21f);
    EXPECT_NEAR(f.x(), 20.0f, 1.5f);
    f.mover.Stop();
    // No step runs after Stop, so the object must be back at its start within the call itself.
    EXPECT_FLOAT_EQ(f.x(), 0.0f);
    // Longer than the whole tween: a stopped one must neither move on nor report a completion.
    f.Run(1.5f);
    EXPECT_EQ(f.completions, 1);
}

TEST(TweenCurves, TheShippedShapesReadAndABrokenEntryIsLeftOut) {
    for (const char* name : {"ButtonPress", "ButtonRelease", "IdlePulse", "Twinkle"}) {
        const auto curve = TweenCurves::Get(name);
        ASSERT_NE(curve, nullptr) << name;
        EXPECT_NEAR(curve->Evaluate(0.0f), 0.0f, 1e-6f) << name;  // every one starts where its tween starts
    }
    EXPECT_GT(TweenCurves::Get("ButtonRelease")->Evaluate(0.45f), 1.05f);  // the release overshoots
    EXPECT_EQ(TweenCurves::Get("NoSuchCurve"), nullptr);

    std::vector<std::string> problems;
    // Good has two keys of four numbers. Short has a key of three and Word is no list, which makes
    // the two problems; the underscore name is passed over without one.
    const auto table = TweenCurves::Parse(
        R"({"Good": [[0, 0, 0, 1], [1, 1, 1, 0]], "Short": [[0, 0, 0]], "Word": "fast", "_note": "skipped"})",
        problems);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_TRUE(table.count("Good"));
    EXPECT_EQ(problems.size(), 2u);
    problems.clear();
    EXPECT_TRUE(TweenCurves::Parse("not json", problems).empty());
    EXPECT_EQ(problems.size(), 1u);
}
