#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace Veldane::Engine;
using Veldane::Engine::Testing::UiTest;

class ScrollTest : public UiTest {
protected:
    // A 400×400 viewport in the middle of the screen (screen y 440..840) showing a list 2000 tall
    // anchored to its top: the content's y runs from 0 (top of the list shown) to 1600 (bottom).
    ScrollTest() {
        GameObject& canvas = MakeCanvas("canvas");
        GameObject& view = MakeRect("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view.AddComponent<Image>();
        GameObject& list = MakeRect("content", view, {0, 1}, {1, 1}, {0, 0}, {0, 2000}, {0.5f, 1});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content = list.GetComponent<RectTransform>();
        content = list.GetComponent<RectTransform>();
        world.Step();
    }
    // Drags from `from` to `to` (screen pixels) over `frames` frames and releases there.
    void Fling(Vec2 from, Vec2 to, int frames) {
        Press(from);
        world.Step();
        for (int i = 1; i <= frames; ++i) {
            Move(Vec2::Lerp(from, to, float(i) / frames));
            world.Step();
        }
        Release(to);
        world.Step();
    }
    // Steps until the content rests; returns the frames it took (or -1 after ten seconds).
    int Settle() {
        for (int frame = 1; frame <= 600; ++frame) {
            const float before = y();
            world.Step();
            if (scroll->velocity == Vec2{} && !scroll->isDragging() && y() == before) return frame;
        }
        return -1;
    }
    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, FlingCoastsSlowsAndStopsInsideTheList) {
    Fling({360, 800}, {360, 500}, 3);  // 300 pixels up in three frames: a quick flick
    const float released = y();
    EXPECT_GT(released, 300.0f);  // followed the finger, then coasted through the release frame
    EXPECT_LT(released, 400.0f);
    EXPECT_GT(scroll->velocity.y, 1000.0f);
    std::vector<float> path;
    for (int i = 0; i < 10; ++i) {
        world.Step();
        path.push_back(y());
    }
    for (size_t i = 1; i < path.size(); ++i) EXPECT_GT(path[i], path[i - 1]);  // still coasting, slowing
    EXPECT_LT(path[9] - path[8], path[1] - path[0]);
    ASSERT_GE(Settle(), 0);
    EXPECT_GT(y(), released);
    EXPECT_LE(y(), 1600.0f);
    EXPECT_FLOAT_EQ(scroll->velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);  // a vertical list never moves sideways
}

TEST_F(ScrollTest, ElasticEndsResistDragAndSpringBack) {
    Press({360, 500});
    world.Step();
    for (int i = 1; i <= 10; ++i) {  // pull the top of the list 300 pixels down
        Move({360, 500.0f + 30.0f * i});
        world.Step();
    }
    EXPECT_LT(y(), 0.0f);
    EXPECT_GT(y(), -300.0f * 0.6f);  // rubber band: the content lags well behind the finger
    Release({360, 800});
    world.Step();
    ASSERT_GE(Settle(), 0);
    EXPECT_NEAR(y(), 0.0f, 0.5f);

    Fling({360, 800}, {360, 450}, 1);  // a hard flick that runs past the bottom end
    float furthest = 0;
    for (int i = 0; i < 600 && (scroll->velocity.y != 0.0f); ++i) {
        world.Step();
        furthest = std::max(furthest, y());
    }
    EXPECT_GT(furthest, 1600.0f);
    EXPECT_NEAR(y(), 1600.0f, 0.5f);
}

TEST_F(ScrollTest, ClampedListsNeverLeaveTheirBounds) {
    scroll->movementType = MovementType::Clamped;
    Press({360, 500});
    world.Step();
    Move({360, 800});
    world.Step();
    EXPECT_FLOAT_EQ(y(), 0.0f);
    Release({360, 800});
    world.Step();
    Fling({360, 800}, {360, 440}, 1);
    for (int i = 0; i < 600 && scroll->velocity.y != 0.0f; ++i) {
        world.Step();
        EXPECT_LE(y(), 1600.0f);
    }
    EXPECT_FLOAT_EQ(y(), 1600.0f);
    EXPECT_FLOAT_EQ(scroll->velocity.y, 0.0f);
}

TEST_F(ScrollTest, ShortContentRestsAtItsTop) {
    content->sizeDelta = {0, 150};
    Fling({360, 700}, {360, 500}, 2);
    ASSERT_GE(Settle(), 0);
    EXPECT_NEAR(y(), 0.0f, 0.5f);
}

TEST_F(ScrollTest, DragOverAButtonScrollsInsteadOfClicking) {
    int clicks = 0;
    GameObject& row = MakeImage("level1", content->gameObject(), {200, -50}, {300, 80});
    row.GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
    row.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    Press({360, 490});  // on the row near the top of the view
    world.Step();
    Release({360, 490});
    world.Step();
    EXPECT_EQ(clicks, 1);

    Press({360, 490});
    world.Step();
    EXPECT_TRUE(row.GetComponent<Button>()->isPressed());
    Move({360, 440});
    world.Step();
    EXPECT_FALSE(row.GetComponent<Button>()->isPressed());  // the scroll view took the gesture
    Move({360, 490});
    world.Step();
    Release({360, 490});  // back over the button: still no click
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);  // top of the list shown
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(y(), 1600.0f, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(y(), 1200.0f, 1e-3f);
}

class SliderTest : public UiTest {
protected:
    // A 400-wide track at screen x 160..560 with a fill and a handle.
    SliderTest() {
        GameObject& canvas = MakeCanvas("canvas");
        GameObject& bar = MakeImage("volume", canvas, {360, 640}, {400, 40});
        GameObject& area = MakeRect("fillArea", bar, {0, 0}, {1, 1});
        GameObject& fill = MakeRect("fill", area, {0, 0}, {0, 1});
        fill.AddComponent<Image>().raycastTarget = false;
        GameObject& handleArea = MakeRect("handleArea", bar, {0, 0}, {1, 1});
        GameObject& handle = MakeRect("handle", handleArea, {0, 0}, {0, 1}, {0, 0}, {30, 0});
        handle.AddComponent<Image>();
        slider = &bar.AddComponent<Slider>();
        slider->fillRect = fill.GetComponent<RectTransform>();
        slider->handleRect = handle.GetComponent<RectTransform>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAndMoveFillAndHandle) {
    Press({260, 640});
    world.Step();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    Move({460, 640});
    world.Step();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Move({900, 640});  // past the end of the track
    world.Step();
    Release({900, 640});
    world.Step();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    ASSERT_EQ(changes.size(), 3u);
    const RectF fill = slider->fillRect->ScreenRect();
    EXPECT_NEAR(fill.w, 400.0f, 1e-3f);
    slider->SetValue(0.5f);
    EXPECT_NEAR(slider->fillRect->ScreenRect().w, 200.0f, 1e-3f);
    const RectF handle = slider->handleRect->ScreenRect();
    EXPECT_NEAR(handle.x + handle.w / 2, 360.0f, 1e-3f);
    slider->SetValue(0.5f);  // no change, no call
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(SliderTest, RangeWholeNumbersAndInteractable) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->interactable = false;
    Press({460, 640});
    world.Step();
    Release({460, 640});
    world.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->SetValueWithoutNotify(7);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 0.0f}));
}

// The arrows walk a list longer than its view: the ring goes on into the rows scrolled out of
// sight and the view follows, each row wholly in sight; past the list's end the ring leaves for
// the button below, and with a popup over the view the hidden rows are out of reach.
TEST_F(ScrollTest, TheFocusRingWalksIntoTheRowsOutOfSightAndTheViewFollows) {
    GameObject& canvas = *world.Find("canvas");
    std::vector<Button*> rows;
    for (int i = 0; i < 20; ++i) {  // rows of 100: four in the view at a time
        GameObject& row =
            MakeImage("row" + std::to_string(i), content->gameObject(), {200, -50.0f - 100 * i}, {300, 80});
        row.GetComponent<RectTransform>()->SetAnchors({0, 1}, {0, 1});
        rows.push_back(&row.AddComponent<Button>());
    }
    MakeImage("below", canvas, {360, 200}, {200, 80}).AddComponent<Button>();
    world.Step();
    EventSystem& events = *EventSystem::current(world);
    const auto press = [&](NavKey key) {
        world.input().Queue({InputEventType::Key, {}, key});
        for (int frame = 0; frame < 10; ++frame) world.Step();  // time for a list to scroll on
        return events.focusShown() ? events.focusedButton()->gameObject().name() : std::string("-");
    };
    EXPECT_EQ(press(NavKey::Next), "row0");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(press(NavKey::Down), "row" + std::to_string(i));
    EXPECT_NEAR(y(), 0.0f, 1e-3f) << "rows in sight need no scrolling";
    EXPECT_EQ(press(NavKey::Down), "row4");
    EXPECT_NEAR(y(), 90.0f, 1e-3f) << "just far enough to show the whole row (410..490)";
    for (int i = 5; i < 20; ++i) EXPECT_EQ(press(NavKey::Down), "row" + std::to_string(i));
    EXPECT_NEAR(y(), 1590.0f, 1e-3f);
    EXPECT_EQ(press(NavKey::Down), "below");
    EXPECT_NEAR(y(), 1600.0f, 1e-3f) << "the list's end shows on the way out";
    EXPECT_EQ(press(NavKey::Up), "row19");
    for (int i = 18; i >= 12; --i) EXPECT_EQ(press(NavKey::Up), "row" + std::to_string(i));
    EXPECT_NEAR(y(), 1210.0f, 1e-3f);  // row 12 starts at 1210
    EXPECT_EQ(press(NavKey::Right), "row12") << "nothing that way in the list or out of it";

    // A popup over the list: the ring cannot walk into rows a press could not reach either.
    GameObject& popup = MakeCanvas("popup", 10);
    MakeImage("shade", popup, {360, 640}, {720, 1280});
    MakeImage("ok", popup, {360, 640}, {200, 80}).AddComponent<Button>();
    world.Step();
    EXPECT_EQ(press(NavKey::Next), "ok");
    EXPECT_EQ(press(NavKey::Up), "ok");
    EXPECT_NEAR(y(), 1210.0f, 1e-3f);
}
