#pragma once
#include "engine/Component.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Engine {

enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

// A scroll view: dragging moves `content` (a child of `viewport`) inside the viewport, which clips
// it. Released, the content coasts with `velocity` slowing by `decelerationRate` per second; past
// an end it is pulled back (Elastic: springs with rubber-band resistance while dragged; Clamped:
// stops at the end). Positions are the content's anchored position, in canvas units with y up; a
// vertical list anchored to the top scrolls down through positive y. Driven by unscaled time so a
// paused game still scrolls.
class ScrollRect : public Component, public PointerHandler {
public:
    ComponentRef<RectTransform> content;
    ComponentRef<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds the spring takes to settle, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of coasting
    Vec2 velocity{};                  // canvas units per second
    Event<Vec2> onValueChanged;       // the normalized position, whenever the content moved

    bool isDragging() const { return dragging; }
    void StopMovement() { velocity = {}; }
    // 0..1 along each scrolling axis: (0, 0) shows the bottom-left end of the content, (1, 1) the top-right.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    // The view's rectangle on the screen, in pixels.
    RectF viewScreenRect() const;
    // Moves the content, within its ends, just far enough that `screen` (a rectangle inside the
    // content, in screen pixels) lies wholly in the view; the keyboard's focus ring walks a list
    // longer than the screen this way. Returns whether it moved.
    bool Reveal(const RectF& screen);
    // Moves the content by `screenDelta` pixels on the screen, within its ends; whether it moved.
    bool ScrollOnScreen(Vec2 screenDelta);
    // The share of the view one notch of the mouse wheel scrolls.
    float wheelStep = 0.12f;

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnInitializePotentialDrag(const PointerEvent&) override { velocity = {}; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override { dragging = false; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override {
        dragging = false;
        velocity = {};
    }

    // Critically damped spring toward `target`, never overshooting it (what pulls an elastic end back).
    static float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime);

private:
    struct Bounds {
        Vec2 min{}, max{};
        Vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;   // in the viewport's local units, widened to the view on short axes
    Vec2 Offset(Vec2 delta) const;  // how far the content, moved by `delta`, must go to be back in bounds
    // The wheel turned over this view, and nothing above it (a popup, its overlay) took the place.
    bool WheelIsOverView(Vec2 screen) const;
    void SetContentPosition(Vec2 position);

    bool dragging = false;
    Vec2 pointerStartLocal{};
    Vec2 contentStartPosition{};
    Vec2 previousPosition{};
    bool hasPrevious = false;
};

}  // namespace Veldane::Engine
