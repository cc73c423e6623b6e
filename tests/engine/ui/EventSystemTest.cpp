#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/RenderList.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace Veldane::Engine;
using Veldane::Engine::Testing::UiTest;

namespace {

// Stands for the board: notes the pointer presses that reach the world.
struct WorldProbe : Component {
    int presses = 0;
    int moves = 0;
    void Update() override {
        const Input& in = world().input();
        if (in.pointerConsumed()) return;
        for (const InputEvent& e : in.events()) {
            if (e.type == InputEventType::PointerDown) ++presses;
            if (e.type == InputEventType::PointerMove) ++moves;
        }
    }
};

}  // namespace

class EventSystemTest : public UiTest {
protected:
    // Canvas points are y up; screen points y down: on the 720×1280 canvas y_screen = 1280 − y.
    static Vec2 S(float x, float yUp) { return {x, 1280 - yUp}; }

    Button& MakeButton(const std::string& name, GameObject& parent, Vec2 centre, Vec2 size, int* clicks) {
        GameObject& o = MakeImage(name, parent, centre, size);
        auto& b = o.AddComponent<Button>();
        b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    void Tap(Vec2 at) {
        Press(at);
        world.Step();
        Release(at);
        world.Step();
    }
};

TEST_F(EventSystemTest, TopmostTargetWinsBySortOrderThenHierarchy) {
    GameObject& scene = MakeCanvas("scene", 0);
    MakeImage("background", scene, {360, 640}, {720, 1280});
    GameObject& left = MakeImage("left", scene, {180, 640}, {300, 300});
    GameObject& leftCover = MakeImage("leftCover", scene, {180, 640}, {100, 100});  // later sibling: above
    GameObject& overlay = MakeCanvas("overlay", 3);
    GameObject& popup = MakeImage("popup", overlay, {540, 640}, {300, 300});

    EXPECT_EQ(HitName(S(360, 100)), "background");
    EXPECT_EQ(HitName(S(100, 520)), "left");
    EXPECT_EQ(HitName(S(180, 640)), "leftCover");
    EXPECT_EQ(HitName(S(540, 640)), "popup");  // higher sort order beats later creation and hierarchy
    overlay.GetComponent<Canvas>()->sortOrder = -1;
    EXPECT_EQ(HitName(S(540, 640)), "background");
    overlay.GetComponent<Canvas>()->sortOrder = 3;

    // A group that lets the pointer through, a switched-off raycaster, an inactive object, and a
    // graphic that is not a raycast target are all skipped.
    auto& group = popup.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitName(S(540, 640)), "background");
    group.blocksRaycasts = true;
    group.interactable = false;  // still blocks: a disabled popup is not a hole in the screen
    EXPECT_EQ(HitName(S(540, 640)), "popup");
    overlay.GetComponent<Canvas>()->raycasterEnabled = false;
    EXPECT_EQ(HitName(S(540, 640)), "background");
    leftCover.SetActive(false);
    EXPECT_EQ(HitName(S(180, 640)), "left");
    left.GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(HitName(S(100, 520)), "background");
}

TEST_F(EventSystemTest, NestedCanvasesSortAndTakeInputOnTheirOwn) {
    // The scene canvas holds the popup layer as a nested canvas; a popup switches the scene's
    // raycaster off, and the popup layer keeps taking input.
    GameObject& scene = MakeCanvas("scene");
    GameObject& layer = MakeRect("popupLayer", scene, {0, 0}, {1, 1});
    auto& layerCanvas = layer.AddComponent<Canvas>();
    GameObject& popup = MakeImage("popup", layer, {360, 640}, {400, 400});
    MakeImage("sceneButton", scene, {360, 640}, {200, 200});  // later in the hierarchy than the layer
    MakeImage("sceneCorner", scene, {50, 50}, {100, 100});
    EXPECT_EQ(HitName(S(360, 640)), "sceneButton");
    layerCanvas.overrideSorting = true;
    layerCanvas.sortOrder = 10;
    EXPECT_EQ(HitName(S(360, 640)), "popup");
    scene.GetComponent<Canvas>()->raycasterEnabled = false;
    EXPECT_EQ(HitName(S(360, 640)), "popup");
    EXPECT_EQ(HitName(S(50, 1230)), "-");
    popup.SetActive(false);
    EXPECT_EQ(HitName(S(360, 640)), "-");

    // Drawing agrees: the override-sorted layer comes out above the scene's later children.
    popup.SetActive(true);
    popup.GetComponent<Image>()->sprite = "popup";
    RenderList list;
    world.Render(list);
    list.Sort();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.all().back().sprite, "popup");
}

TEST_F(EventSystemTest, MaskClipsHitsOfItsChildren) {
    GameObject& scene = MakeCanvas("scene");
    GameObject& viewport = MakeRect("viewport", scene, {0, 0}, {0, 0}, {360, 640}, {200, 200});
    viewport.AddComponent<RectMask>();
    MakeImage("item", viewport, {100, 250}, {100, 200});  // half of it sticks out of the top
    EXPECT_EQ(HitName(S(360, 730)), "item");
    EXPECT_EQ(HitName(S(360, 780)), "-");
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseInsideTheSameButton) {
    GameObject& scene = MakeCanvas("scene");
    int okClicks = 0, otherClicks = 0;
    MakeButton("ok", scene, {360, 640}, {200, 100}, &okClicks);
    MakeButton("other", scene, {360, 300}, {200, 100}, &otherClicks);
    auto& probe = world.CreateObject("board").AddComponent<WorldProbe>();

    Tap(S(360, 640));
    EXPECT_EQ(okClicks, 1);

    Press(S(360, 640));  // pressed, dragged off and released outside
    world.Step();
    Move(S(600, 1000));
    Release(S(600, 1000));
    world.Step();
    EXPECT_EQ(okClicks, 1);

    Press(S(360, 640));  // pressed on one button, released on another
    world.Step();
    Release(S(360, 300));
    world.Step();
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(otherClicks, 0);

    Press(S(600, 1200));  // pressed on the world, released on the button
    world.Step();
    Release(S(360, 640));
    world.Step();
    EXPECT_EQ(okClicks, 1);

    Press(S(360, 640));  // pressed and released in the same frame
    Release(S(360, 640));
    world.Step();
    EXPECT_EQ(okClicks, 2);
    EXPECT_EQ(probe.presses, 1);  // only the press that missed the UI reached the world
}

TEST_F(EventSystemTest, GestureThatStartsOnUiIsConsumedUntilReleased) {
    GameObject& scene = MakeCanvas("scene");
    int clicks = 0;
    MakeButton("ok", scene, {360, 640}, {200, 100}, &clicks);
    auto& probe = world.CreateObject("board").AddComponent<WorldProbe>();
    Press(S(360, 640));
    world.Step();
    EXPECT_TRUE(world.input().pointerConsumed());
    Move(S(100, 100));  // off the button: still the UI's gesture
    world.Step();
    EXPECT_TRUE(world.input().pointerConsumed());
    Release(S(100, 100));
    world.Step();
    Press(S(100, 100));
    world.Step();
    EXPECT_FALSE(world.input().pointerConsumed());
    Move(S(360, 640));  // the world's drag passes over the button: still the world's
    world.Step();
    EXPECT_FALSE(world.input().pointerConsumed());
    EXPECT_EQ(probe.presses, 1);
    EXPECT_EQ(probe.moves, 1);
}

TEST_F(EventSystemTest, DisabledButtonsLookGreyAndDoNotClick) {
    GameObject& scene = MakeCanvas("scene");
    GameObject& bar = MakeRect("bar", scene, {0, 0}, {1, 1});
    auto& group = bar.AddComponent<CanvasGroup>();
    int clicks = 0;
    Button& button = MakeButton("buy", bar, {360, 640}, {200, 100}, &clicks);
    const Image& image = *button.gameObject().GetComponent<Image>();

    button.interactable = false;
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image.stateTintColor(), button.disabledTint);

    button.interactable = true;
    group.interactable = false;
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(image.stateTintColor(), button.disabledTint);

    group.interactable = true;
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image.stateTintColor(), button.normalTint);
}

TEST_F(EventSystemTest, HeldButtonIsSmallerAndDarkerUntilReleased) {
    GameObject& scene = MakeCanvas("scene");
    int clicks = 0;
    Button& button = MakeButton("ok", scene, {360, 640}, {200, 100}, &clicks);
    auto& rt = *button.gameObject().GetComponent<RectTransform>();
    const Image& image = *button.gameObject().GetComponent<Image>();
    Press(S(360, 640));
    world.Step();
    EXPECT_TRUE(button.isPressed());
    EXPECT_FLOAT_EQ(rt.feedbackScale, 0.95f);
    EXPECT_EQ(image.stateTintColor(), button.pressedTint);
    EXPECT_NEAR(rt.ScreenRect().w, 190.0f, 1e-3f);
    EXPECT_FLOAT_EQ(button.transform().localScale.x, 1.0f);  // the transform is left to tweens
    Release(S(360, 640));
    world.Step();
    EXPECT_FALSE(button.isPressed());
    EXPECT_FLOAT_EQ(rt.feedbackScale, 1.0f);
    EXPECT_EQ(image.stateTintColor(), button.normalTint);
}

TEST_F(EventSystemTest, ClickHandlerMayDestroyItsOwnPopup) {
    GameObject& scene = MakeCanvas("scene");
    GameObject& popup = MakeRect("popup", scene, {0, 0}, {1, 1});
    int clicks = 0;
    Button& close = MakeButton("close", popup, {360, 640}, {200, 100}, &clicks);
    close.onClick.AddListener([&] { world.Destroy(popup); });
    Tap(S(360, 640));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.Find("popup"), nullptr);
    Tap(S(360, 640));  // nothing left to press
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressTargetBubblesUpFromChildGraphics) {
    GameObject& scene = MakeCanvas("scene");
    int clicks = 0;
    Button& button = MakeButton("play", scene, {360, 640}, {300, 120}, &clicks);
    MakeImage("icon", button.gameObject(), {40, 60}, {60, 60});  // a child graphic on top
    EXPECT_EQ(HitName(S(255, 640)), "icon");
    Tap(S(255, 640));
    EXPECT_EQ(clicks, 1);
}

// The ring round a button in a corner of the screen is drawn whole, on the screen.
TEST_F(EventSystemTest, TheFocusRingRoundAButtonInACornerStaysOnTheScreen) {
    GameObject& canvas = MakeCanvas("canvas");
    int clicks = 0;
    MakeButton("quit", canvas, {40, 40}, {80, 80}, &clicks);  // flush with the bottom-left corner
    world.Step();
    world.input().Queue({InputEventType::Key, {}, NavKey::Next});
    world.Step();
    EventSystem& events = *EventSystem::current(world);
    ASSERT_TRUE(events.focusShown());
    RenderList list;
    events.Submit(list);
    ASSERT_FALSE(list.all().empty());
    float left = 1e9f, bottom = 0;
    for (const RenderItem& item : list.all()) {
        EXPECT_GE(item.position.x - item.size.x / 2, -0.01f);
        EXPECT_LE(item.position.y + item.size.y / 2, 1280.01f);
        left = std::min(left, item.position.x - item.size.x / 2);
        bottom = std::max(bottom, item.position.y + item.size.y / 2);
    }
    EXPECT_NEAR(left, 0.0f, 0.01f) << "the ring's left side is drawn at the edge";
    EXPECT_NEAR(bottom, 1280.0f, 0.01f);
}
