#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../engine/ui/UiTestScene.h"
#include "core/SceneAudio.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "presentation/AnimatedButton.h"
#include "presentation/TweenButtonTrigger.h"
#include "presentation/TweenScaler.h"

using namespace Veldane;
using Engine::GameObject;
using Engine::Vec2;

namespace {

class TweenButtonTriggerTest : public Engine::Testing::UiTest {
protected:
    static Vec2 S(float x, float yUp) { return {x, 1280 - yUp}; }
    void SetUp() override { previous = Core::SceneAudio::SetCurrent(&audio); }
    void TearDown() override { Core::SceneAudio::SetCurrent(previous); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
    void Tap(Vec2 at) {
        Press(at);
        Step();
        Release(at);
        Step();
    }
    // A switch-like trigger with its two pictures, clicked only through itself.
    Presentation::TweenButtonTrigger& MakeTrigger(GameObject& canvas, int* clicks) {
        GameObject& o = MakeImage("Switch", canvas, {360, 640}, {200, 100});
        auto& t = o.AddComponent<Presentation::TweenButtonTrigger>();
        t.buttonImage = o.GetComponent<Engine::Image>();
        t.buttonSprites[0] = "switch_off";
        t.buttonSprites[1] = "switch_on";
        t.onClick.AddListener([clicks] { ++*clicks; });
        return t;
    }

    Core::RecordingSceneAudio audio;
    Core::SceneAudio* previous = nullptr;
};

}  // namespace

TEST_F(TweenButtonTriggerTest, ANonRepeatingTriggerClicksOnceUntilResetAndARepeatingOneReArms) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    auto& once = MakeTrigger(canvas, &clicks);
    once.isRepeat = false;
    Step();
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(once.buttonImage->sprite, "switch_on");  // the click shows the other picture
    EXPECT_EQ(audio.Count("sound:Button"), 1);
    Step(60);
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 1);  // spent until reset, however long one waits
    once.ResetClick();
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(once.buttonImage->sprite, "switch_off");

    once.isRepeat = true;
    once.hasOtherCallback = true;  // someone else shows the state: the picture stays
    once.ResetClick();
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 3);
    Tap(S(360, 640));  // within wfSec: ignored
    EXPECT_EQ(clicks, 3);
    Step(30);  // past the half second
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(once.buttonImage->sprite, "switch_off");
}

// The same taps on a still button and on one that pulses, dips and rises, each in a world of its
// own: every click lands on the same frame, at the very edges too, while the moving one moves.
struct Motion {
    std::vector<int> clickFrames;
    float smallest = 1.0f, largest = 1.0f, layoutScale = 1.0f;
};

Motion PlayTaps(bool withMotion) {
    Engine::Screen::ResetSize();
    Engine::World world;
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    GameObject& button = world.CreateObject("Button", &canvas);
    auto& rt = button.AddComponent<Engine::RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.sizeDelta = {200, 100};
    rt.SetAnchoredPosition({360, 640});
    button.AddComponent<Engine::Image>();
    int clicks = 0;
    button.AddComponent<Engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    if (withMotion) Presentation::TweenButtonTrigger::AddMotion(button, true);

    Motion m;
    int frame = 0, seen = 0;
    auto step = [&] {
        world.Step(1.0f / 60.0f);
        ++frame;
        if (clicks != seen) m.clickFrames.push_back(frame);
        seen = clicks;
        m.smallest = std::min(m.smallest, rt.animationScale);
        m.largest = std::max(m.largest, rt.animationScale);
    };
    // Points just inside the corners and edges, and the middle; screen y runs down.
    const Vec2 points[] = {{261, 640}, {459, 640}, {360, 591}, {360, 689},
                           {261, 591}, {459, 689}, {360, 640}};
    int tap = 0;
    for (int round = 0; round < 6; ++round)
        for (const Vec2& p : points) {
            world.input().Queue({Engine::InputEventType::PointerDown, p});
            for (int i = 0; i < 1 + tap % 9; ++i) step();  // some releases come mid-dip, some after
            world.input().Queue({Engine::InputEventType::PointerUp, p});
            for (int i = 0; i < 1 + tap % 23; ++i) step();
            ++tap;
        }
    m.layoutScale = button.transform().localScale.x;
    return m;
}

TEST(TweenButtonTriggerMotion, NeverChangesWhichPressesClickOrWhen) {
    const Motion still = PlayTaps(false);
    const Motion moving = PlayTaps(true);
    EXPECT_EQ(still.clickFrames.size(), 6u * 7u);
    EXPECT_EQ(moving.clickFrames, still.clickFrames);
    EXPECT_LT(moving.smallest, 0.95f);          // it dipped under the finger
    EXPECT_GT(moving.largest, 1.03f);           // and breathed while it waited
    EXPECT_FLOAT_EQ(moving.layoutScale, 1.0f);  // its layout never moved
}

TEST_F(TweenButtonTriggerTest, AnAnimatedButtonActsATenthLaterAndTakesOneClickInHalfASecond) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& o = MakeImage("Play", canvas, {360, 640}, {200, 100});
    auto& button = o.AddComponent<Presentation::AnimatedButton>();
    int clicks = 0;
    button.m_onClick.AddListener([&clicks] { ++clicks; });
    Step();
    Tap(S(360, 640));  // the release frame is the click
    EXPECT_EQ(clicks, 0);
    Step(3);
    EXPECT_EQ(clicks, 0);
    Step(4);
    EXPECT_EQ(clicks, 1);  // 0.1 s after the click
    Tap(S(360, 640));
    Step(10);
    EXPECT_EQ(clicks, 1);  // within the half second: ignored
    Step(20);
    Tap(S(360, 640));
    Step(7);
    EXPECT_EQ(clicks, 2);
    Step(40);
    button.interactable = false;  // blocked, never acts
    Tap(S(360, 640));
    Step(40);
    EXPECT_EQ(clicks, 2);
}
