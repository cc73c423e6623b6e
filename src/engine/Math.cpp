/*
 * Steps a point towards a target without overshooting.
 */
#include "engine/Math.h"

namespace Veldane::Engine {

Vec2 Vec2::MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const Vec2 d = to - from;
    const float len = d.Length();
    // The zero test keeps a negative `maxStep` from dividing by zero.
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

}  // namespace Veldane::Engine
