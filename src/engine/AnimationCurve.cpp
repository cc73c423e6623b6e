/*
 * Evaluates easing curves: the constructor sorts the keys once, and Evaluate relies on that order
 * for both its end checks and its binary search.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>

namespace Veldane::Engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keyList(std::move(keys)) {
    std::stable_sort(keyList.begin(), keyList.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
}

float AnimationCurve::Evaluate(float t) const {
    // A curve without keys returns t itself, so it acts as a linear ease.
    if (keyList.empty()) return t;
    if (t <= keyList.front().time) return keyList.front().value;
    if (t >= keyList.back().time) return keyList.back().value;
    // The piece that holds t: the first key later than t and the one before it.
    const auto next = std::upper_bound(keyList.begin(), keyList.end(), t,
                                       [](float at, const Key& k) { return at < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // s runs from 0 to 1 across the piece. Slopes are per unit of time, so the sum scales them by
    // span. Linear() at t = 0.5 gives 0.125 + 0.5 - 0.125 = 0.5.
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Veldane::Engine
