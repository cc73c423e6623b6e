/*
 * Converts points between an element's own rectangle, canvas units and screen pixels, and
 * intersects rectangles. ToCanvas scales, rotates and then moves to the pivot; ToLocal undoes
 * these steps in the opposite order.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace Veldane::Engine {

Vec2 UiFrame::ToCanvas(Vec2 local) const {
    return origin + Vec2::Rotate({local.x * scale.x, local.y * scale.y}, rotation);
}

bool UiFrame::ToLocal(Vec2 canvas, Vec2& local) const {
    // Avoids dividing by a scale near zero; local is left untouched.
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    const Vec2 p = Vec2::Rotate(canvas - origin, -rotation);
    local = {p.x / scale.x, p.y / scale.y};
    return true;
}

RectF CanvasSpace::ScreenBounds(const UiFrame& frame) const {
    return ScreenBounds(frame, frame.rectMin, frame.rectSize);
}

RectF CanvasSpace::ScreenBounds(const UiFrame& frame, Vec2 localMin, Vec2 localSize) const {
    const Vec2 corners[4] = {localMin,
                             {localMin.x + localSize.x, localMin.y},
                             localMin + localSize,
                             {localMin.x, localMin.y + localSize.y}};
    // All four corners are compared, since rotation can make a different one the extreme and
    // ToScreen flips y.
    Vec2 lo = ToScreen(frame.ToCanvas(corners[0])), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = ToScreen(frame.ToCanvas(corners[i]));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectF Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that don't meet get size zero: spans 0..10 and 20..30 give 10 - 20, raised to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace Veldane::Engine
