/*
 * Scrolls by writing the content's anchored position, always through SetContentPosition so that a
 * locked axis stays put. Offset is the shared measure of how far a proposed move leaves the
 * content out of bounds; dragging, coasting, the wheel and Reveal all correct themselves with it.
 * The drag handlers place the content directly, while LateUpdate applies the wheel, then the
 * spring or coasting, then samples the drag velocity and reports movement. The bounds are in the
 * viewport's local units, which is why the content has to be its child.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Veldane::Engine {

namespace {

// Turns the distance dragged past an end into the smaller distance shown, keeping its sign. In a
// view of 1000, a pull of 200 shows about 99 and one of 1000 about 355; the result stays below the
// view size however far the finger goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    const float magnitude = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0 ? -magnitude : magnitude;
}

float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

float ScrollRect::SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = smoothTime < 1e-4f ? 1e-4f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x). The divisor is at least 1, so a long frame damps harder
    // instead of blowing up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // The two tests agree when the output has passed the target: going from 0 to 10, an output of
    // 10.3 snaps to 10 and drops the speed.
    if ((target - current > 0.0f) == (output > target)) {  // never overshoot
        output = target;
        speed = 0.0f;
    }
    return output;
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Adds the clipping mask once, and only if the viewport lacks one; a viewport assigned after Start
// gets none from here.
void ScrollRect::Start() {
    if (RectTransform* v = View(); v && !v->gameObject().GetComponent<RectMask>())
        v->gameObject().AddComponent<RectMask>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* v = View();
    if (!v) return {};
    const RectF r = v->rect();
    return {{r.x, r.y}, {r.x + r.w, r.y + r.h}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const Bounds view = ViewBounds();
    if (!c) return view;
    // A stand-alone frame holding just the view's rectangle, so the content is laid out in the
    // view's local units and canvas scale stays out of the sums.
    UiFrame viewFrame;
    viewFrame.rectMin = view.min;
    viewFrame.rectSize = view.size();
    const UiFrame f = RectTransform::ChildFrame(viewFrame, c->transform(), c);
    Bounds b{
        f.origin + Vec2{f.rectMin.x * f.scale.x, f.rectMin.y * f.scale.y},
        f.origin + Vec2{(f.rectMin.x + f.rectSize.x) * f.scale.x, (f.rectMin.y + f.rectSize.y) * f.scale.y}};
    // Content shorter than the view rests at its pivot's side instead of bouncing between the ends.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(view.size(), axis) - Axis(b.size(), axis);
        if (excess > 0.0f) {
            // With a view 500 tall, content 200 tall and pivot y of 1, the excess of 300 all goes
            // below: the tops line up and there is nothing to scroll.
            Axis(b.min, axis) -= excess * Axis(c->pivot, axis);
            Axis(b.max, axis) += excess * (1.0f - Axis(c->pivot, axis));
        }
    }
    return b;
}

Vec2 ScrollRect::Offset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        // A negative minOffset means a gap at the low end, a positive maxOffset one at the high
        // end. With the view at 0..500 and content at -300..500, a delta of 350 puts the low edge
        // at 50, giving an offset of -50. The bounds are at least as large as the view, so both
        // gaps cannot be open together; the small tolerance ignores rounding noise.
        const float minOffset = Axis(view.min, axis) - (Axis(c.min, axis) + Axis(delta, axis));
        const float maxOffset = Axis(view.max, axis) - (Axis(c.max, axis) + Axis(delta, axis));
        if (minOffset < -0.001f)
            Axis(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    c->SetAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    const RectTransform* v = View();
    RectTransform* c = content.get();
    // From the press, not from where the drag threshold was crossed, so the content stays under the finger.
    if (!v || !c || !v->ScreenToLocal(e.pressPosition, pointerStartLocal)) return;
    contentStartPosition = c->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    const RectTransform* v = View();
    RectTransform* c = content.get();
    Vec2 local;
    if (!dragging || !v || !c || !v->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag rather than added up per event, so no error builds up
    // and a finger that returns brings the content back with it.
    Vec2 position = contentStartPosition + (local - pointerStartLocal);
    const Vec2 offset = Offset(position - c->anchoredPosition());
    // First puts the content exactly at the end, which is all Clamped needs; Elastic then gives
    // back the resisted part of the overshoot. Offset wants a delta from the current position
    // because the bounds are measured there.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 viewSize = ViewBounds().size();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

bool ScrollRect::WheelIsOverView(Vec2 screen) const {
    const RectF view = viewScreenRect();
    if (screen.x < view.x || screen.y < view.y || screen.x > view.x + view.w || screen.y > view.y + view.h)
        return false;
    UiHit hit;
    if (!Canvas::Raycast(world(), screen, hit) || !hit.graphic) return false;
    // The front graphic must be this object or lie below it; a popup drawn over the view belongs
    // to another branch and keeps the wheel from scrolling here.
    for (const Transform* t = &hit.graphic->transform(); t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const Input& in = world().input();
    if (!dragging && in.wheel() != 0.0f && WheelIsOverView(in.wheelPosition())) {
        // The wheel moves the list as a drag would: turned up, the content comes down.
        const RectF view = viewScreenRect();
        // One notch in a view 1000 pixels tall moves 120 pixels at the default wheelStep. Sideways
        // scrolling takes the wheel only when the vertical axis is off.
        const float notches = in.wheel();
        ScrollOnScreen({horizontal && !vertical ? notches * view.w * wheelStep : 0.0f,
                        vertical ? notches * view.h * wheelStep : 0.0f});
    }
    const float dt = world().time().unscaledDeltaTime;
    // A zero step would divide by zero in the velocity sample below.
    if (dt > 0.0f) {
        const Vec2 offset = Offset({0, 0});
        if (!dragging && (offset.x != 0.0f || offset.y != 0.0f || velocity.x != 0.0f || velocity.y != 0.0f)) {
            Vec2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = Axis(velocity, axis);
                if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                    float& p = Axis(position, axis);
                    // The spring takes over the coasting velocity as its own speed, so a fling
                    // runs past the end smoothly before it is pulled back.
                    p = SmoothDamp(p, p + Axis(offset, axis), speed, elasticity, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                } else if (inertia) {
                    // Raising to the power dt makes the slowing independent of frame rate: half a
                    // second keeps about 0.367 of the speed, and two such steps keep 0.135. Below
                    // one unit per second it is cut to zero so coasting ends.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::fabs(speed) < 1.0f) speed = 0.0f;
                    Axis(position, axis) += speed * dt;
                } else {
                    speed = 0.0f;
                }
            }
            // Trims a coasting step that would cross an end, and also snaps content back in when
            // its bounds have changed.
            if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition());
            SetContentPosition(position);
        }
        if (dragging && inertia && hasPrevious) {
            const Vec2 fresh = (c->anchoredPosition() - previousPosition) / dt;
            // Blends a tenth-of-a-second average, weight capped at 1, so one jerky frame does not
            // decide the fling. Holding the finger still feeds in zeros and lets the velocity fade
            // before release.
            velocity = Vec2::Lerp(velocity, fresh, dt * 10.0f > 1.0f ? 1.0f : dt * 10.0f);
        }
    }
    const Vec2 now = c->anchoredPosition();
    // Compares with the last frame, so moves made by other code are reported too, at most once per
    // frame. The first frame only records the position.
    if (hasPrevious && !(now == previousPosition)) onValueChanged.Invoke(normalizedPosition());
    previousPosition = now;
    hasPrevious = true;
}

Vec2 ScrollRect::normalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds c = ContentBounds();
    Vec2 result{};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = Axis(c.size(), axis) - Axis(view.size(), axis);
        // With the view at 0..500 and content at -300..500 the range is 300 and the result 1, the
        // top end. Values leave 0..1 while an elastic end is overstretched.
        Axis(result, axis) = range <= 0.0f ? 0.0f : (Axis(view.min, axis) - Axis(c.min, axis)) / range;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds view = ViewBounds();
    const Bounds b = ContentBounds();
    Vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = Axis(b.size(), axis) - Axis(view.size(), axis);
        if (range <= 0.0f) continue;
        // The inverse of normalizedPosition: for a range of 300, a value of 0.5 wants the low edge
        // 150 below the view's. An axis whose content fits is left alone.
        const float wantMin = Axis(view.min, axis) - Axis(value, axis) * range;
        Axis(position, axis) += wantMin - Axis(b.min, axis);
    }
    SetContentPosition(position);
}

RectF ScrollRect::viewScreenRect() const {
    const RectTransform* v = View();
    return v ? v->ScreenRect() : RectF{};
}

bool ScrollRect::Reveal(const RectF& screen) {
    const RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c) return false;
    const RectF view = v->ScreenRect();
    // How far the rectangle must move on the screen to come inside the view (screen y grows down).
    const auto shift = [](float at, float size, float viewAt, float viewSize) {
        // A rectangle larger than the view is lined up by its top or left edge. Otherwise the move
        // is minimal: a row at 950 of height 100 in a view of 0..1000 gives -50.
        if (size >= viewSize || at < viewAt) return viewAt - at;
        if (at + size > viewAt + viewSize) return viewAt + viewSize - (at + size);
        return 0.0f;
    };
    return ScrollOnScreen({horizontal ? shift(screen.x, screen.w, view.x, view.w) : 0.0f,
                           vertical ? shift(screen.y, screen.h, view.y, view.h) : 0.0f});
}

bool ScrollRect::ScrollOnScreen(Vec2 screenDelta) {
    const RectTransform* v = View();
    RectTransform* c = content.get();
    if (!v || !c || (screenDelta.x == 0.0f && screenDelta.y == 0.0f)) return false;
    const RectF view = v->ScreenRect();
    Vec2 from, to;
    const Vec2 centre{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    // Converting two points and subtracting turns a pixel movement into view units, taking in
    // scale, rotation and the flipped y axis.
    if (!v->ScreenToLocal(centre, from) || !v->ScreenToLocal(centre + screenDelta, to)) return false;
    const Vec2 before = c->anchoredPosition();
    Vec2 position = before + (to - from);
    position += Offset(position - before);  // never past an end
    // Otherwise leftover coasting would carry the content away from where it was just put.
    StopMovement();
    SetContentPosition(position);
    // Measured after the write, since the ends or a locked axis may have swallowed the move.
    const Vec2 moved = c->anchoredPosition() - before;
    return std::fabs(moved.x) + std::fabs(moved.y) > 0.01f;
}

}  // namespace Veldane::Engine
