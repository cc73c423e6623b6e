/*
 * Runs a World without a window through RunHeadless and checks how many frames it runs, what time
 * they see, and what reaches the game and the renderer. The options carry the frame limit,
 * scripted input, a per-frame hook, a renderer and a view. A component inside the world notes what
 * it saw during Update, which the tests read once the run is over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/headless/Headless.h"
#include "engine/headless/NullRenderer.h"

using namespace Veldane::Engine;

namespace {

// Notes what each frame saw: its time and whether the pointer went down.
struct Watcher : Component {
    std::vector<double> times;
    std::vector<int64_t> downFrames;
    void Update() override {
        times.push_back(world().time().time);
        if (world().input().pointerDown()) downFrames.push_back(world().time().frameCount);
    }
};

}  // namespace

TEST(Headless, RunsFramesOnTheVirtualClock) {
    World world;
    Watcher& w = world.CreateObject("w").AddComponent<Watcher>();
    EXPECT_EQ(RunHeadless(world, 30, 0.05f), 30);
    ASSERT_EQ(w.times.size(), 30u);
    // Thirty steps of 0.05 s make 1.5 s. The last Update already sees the full sum, so the clock
    // advances before the components run.
    EXPECT_NEAR(w.times.back(), 1.5, 1e-5);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 1.5, 1e-5) << "real time is virtual too";
    EXPECT_EQ(RunHeadless(world, 0), 0) << "no length and no predicate runs nothing";
}

TEST(Headless, StopsWhenThePredicateHoldsOrAtTheLimitOrOnQuit) {
    World world;
    // The return value is the number of frames run: the predicate ends this run at 12, well under
    // its limit of 1000, and the next run, whose predicate never holds, stops at its limit of 7.
    EXPECT_EQ(RunHeadless(
                  world, [](World& wd) { return wd.time().frameCount >= 12; }, 1000),
              12);
    EXPECT_EQ(RunHeadless(
                  world, [](World&) { return false; }, 7),
              7);

    World fresh;
    RecordingDevice device;
    // The device is a local, so the previous one is put back before the test returns; otherwise
    // the current device would dangle.
    Device* previous = Device::SetCurrent(&device);
    HeadlessOptions options;
    options.frames = 100;
    options.onFrame = [](World& wd) {
        if (wd.time().frameCount == 4) Device::Current().Quit();
    };
    EXPECT_EQ(RunHeadless(fresh, options), 5) << "the frame under way when quit is asked still runs";
    Device::SetCurrent(previous);
}

TEST(Headless, FeedsScriptedInputToTheFrameItIsFor) {
    World world;
    Watcher& w = world.CreateObject("w").AddComponent<Watcher>();
    ScriptedInput script;
    script.Tap(3, {100, 200});
    script.Tap(8, {10, 20});
    HeadlessOptions options;
    options.frames = 10;
    options.input = &script;
    RunHeadless(world, options);
    // Each tap shows up as pointer down in its own frame and in no other, so a press is not
    // repeated while it lasts.
    EXPECT_EQ(w.downFrames, (std::vector<int64_t>{3, 8}));
}

TEST(Headless, TheNullRendererKeepsWhatWouldBeDrawnInOrder) {
    World world;
    GameObject& back = world.CreateObject("back");
    SpriteRenderer& board = back.AddComponent<SpriteRenderer>();
    board.sprite = "BoardBack";
    board.sortingOrder = -1;
    GameObject& jewel = world.CreateObject("jewel");
    jewel.transform().localPosition = {1, 2};
    SpriteRenderer& gem = jewel.AddComponent<SpriteRenderer>();
    gem.sprite = "RedJewel";
    gem.sortingOrder = 3;
    GameObject& hidden = world.CreateObject("hidden");
    hidden.AddComponent<SpriteRenderer>().sprite = "BlueJewel";
    // An inactive object must not reach the renderer, which leaves two items out of three sprites.
    hidden.SetActive(false);

    NullRenderer renderer;
    HeadlessOptions options;
    options.frames = 2;
    options.renderer = &renderer;
    options.view = [](World&) { return RenderView{{0, 1}, 5.0f}; };
    RunHeadless(world, options);

    EXPECT_EQ(renderer.framesDrawn(), 2);
    // Two frames were drawn but there are two items, not four: the list holds a single frame and
    // does not pile up.
    ASSERT_EQ(renderer.items().size(), 2u);
    EXPECT_EQ(renderer.items()[0].sprite, "BoardBack");
    EXPECT_EQ(renderer.items()[1].sprite, "RedJewel");
    const RenderItem* red = renderer.FindSprite("RedJewel");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->position, Vec2(1, 2));
    EXPECT_EQ(renderer.FindSprite("BlueJewel"), nullptr);
    EXPECT_EQ(renderer.CountSprites("RedJewel"), 1);
    EXPECT_FLOAT_EQ(renderer.view().orthographicSize, 5.0f);
}
