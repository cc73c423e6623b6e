#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/RenderList.h"
#include "engine/World.h"
#include "engine/ui/PointerHandler.h"

namespace Veldane::Engine {

// Routes pointer input to the UI before anything in the world sees it. Each frame, before Start
// and Update, it hit-tests every pointer press against the canvases (the topmost raycast target
// wins: higher canvas sort order, then later in the hierarchy; canvas groups that do not block
// raycasts let the pointer through). A press that lands on the UI makes the whole gesture the
// UI's: its down, moves and up are consumed (`Input::pointerConsumed`), so the world ignores
// them. A press that misses the UI is left to the world until it is released.
//
// It also keeps the keyboard's focus ring: Tab and Shift-Tab (Next, Previous) walk it over the
// buttons a press could reach now, in reading order; the arrows move it to the nearest button
// that way (in a scroll view on into the rows it holds out of sight, which it scrolls to show)
// and Confirm presses the one under it, as a tap on its centre would. While the board of a level
// claims the arrows and Confirm, the ring leaves them to it. A pointer hides the ring.
class Button;
class ScrollRect;

class EventSystem : public Component, public InputModule, public Drawable {
public:
    static constexpr int kFocusRingLayer = 1 << 20;  // above every canvas

public:
    EventSystem() { SetReceivesUpdates(false); }

    float dragThreshold = 10.0f;  // screen pixels a press moves before it becomes a drag

    // The event system taking input in `world`, if any.
    static EventSystem* current(const World& world);

    void Process(Input& input) override;

    // The object of the topmost raycast target under `screen`, or null: what a press there would hit.
    GameObject* RaycastTop(Vec2 screen) const;
    bool IsPointerOverUi(Vec2 screen) const { return RaycastTop(screen) != nullptr; }
    // The current gesture began on the UI and has not been released.
    bool gestureOnUi() const { return onUi; }
    GameObject* pressedObject() const;

    // --- the focus ring -----------------------------------------------------------------------
    bool focusShown() const { return focusVisible && focusedButton() != nullptr; }
    Button* focusedButton() const;
    // The buttons a press could reach now (visible, usable, not covered), in reading order.
    std::vector<Button*> ReachableButtons() const;
    void Submit(RenderList& list) override;  // draws the ring

    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessKeys(Input& input);
    void MoveFocus(int step);  // +1 next, -1 previous
    void MoveFocusToward(Vec2 direction);
    // Focuses the nearest button `direction` from `from` (only those of `list`, when given; with
    // `hidden`, also those a scroll view holds out of sight, which it then scrolls into view).
    bool FocusToward(Vec2 from, Vec2 direction, ScrollRect* list, bool hidden);
    // Scrolls `list` a button's length so that more of it shows `direction` of `from`.
    bool ScrollStep(ScrollRect& list, const Button& from, Vec2 direction) const;
    void ContinueScrollStep();
    void PressFocused();
    bool IsReachable(const Button& button) const;

    void PointerDown(Vec2 at, Input& input);
    void PointerMove(Vec2 at, Input& input);
    void PointerUp(Vec2 at, Input& input);
    void EndGesture(Vec2 at, bool allowClick);
    PointerEvent MakeEvent(Vec2 at) const;
    // Calls `call` on every enabled handler of the object `id` that takes presses (or drags).
    template <class Call>
    void Send(uint64_t id, bool drag, Call call);

    bool onUi = false;
    bool dragging = false;
    bool eligibleForClick = false;
    uint64_t pressId = 0;  // object ids, so a handler destroyed mid-gesture is skipped, not touched
    uint64_t dragId = 0;
    Vec2 pressPosition{};
    Vec2 lastPosition{};
    bool focusVisible = false;
    uint64_t focusId = 0;  // the focused button's object
    // Frames a list may scroll on before one of its rows shows.
    static constexpr int kMaxScrollSteps = 6;
    Vec2 pendingDirection{};
    int pendingSteps = 0;
};

}  // namespace Veldane::Engine
