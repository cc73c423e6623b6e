/*
 * Gives each UI test a fresh world holding an event system, plus helpers that build elements and
 * feed pointer input. A test makes a canvas first and hangs rectangles and images below it. The
 * input helpers only put events in the world's queue, so a test steps the world before it looks at
 * the outcome.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace Veldane::Engine::Testing {

// A world with an event system and helpers to lay out UI elements in a few lines.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        // The screen size is static and outlives a test, so it is reset on both sides: a size set
        // by one test reaches no other.
        Screen::ResetSize();
        world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    ~UiTest() override { Screen::ResetSize(); }

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // An element with a rectangle: anchors, pivot, anchored position and size delta.
    GameObject& MakeRect(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                         Vec2 position = {0, 0}, Vec2 sizeDelta = {0, 0}, Vec2 pivot = {0.5f, 0.5f}) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.pivot = pivot;
        rt.sizeDelta = sizeDelta;
        rt.SetAnchoredPosition(position);
        return o;
    }
    // A raycast-target image centred at a canvas point (y up) with a size.
    GameObject& MakeImage(const std::string& name, GameObject& parent, Vec2 centre, Vec2 size) {
        // With both anchors on the parent's bottom-left corner the size delta is the whole size,
        // and the default pivot puts the position at the middle: centre x 360 with width 400 spans
        // 160 to 560.
        GameObject& o = MakeRect(name, parent, {0, 0}, {0, 0}, centre, size);
        o.AddComponent<Image>();
        return o;
    }
    void Press(Vec2 at) { world.input().Queue({InputEventType::PointerDown, at}); }
    void Move(Vec2 at) { world.input().Queue({InputEventType::PointerMove, at}); }
    void Release(Vec2 at) { world.input().Queue({InputEventType::PointerUp, at}); }
    std::string HitName(Vec2 screen) {
        // Needs the event system made in the constructor; a miss gives "-", so tests can compare
        // plain strings.
        GameObject* o = EventSystem::current(world)->RaycastTop(screen);
        return o ? o->name() : "-";
    }

    World world;
};

inline void ExpectRect(const RectF& actual, const RectF& expected, const std::string& what,
                       float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.w, expected.w, eps) << what;
    EXPECT_NEAR(actual.h, expected.h, eps) << what;
}

}  // namespace Veldane::Engine::Testing
