#pragma once
#include <vector>

namespace Veldane::Engine {

// An easing shape drawn as keys: each a time, a value and the slopes into and out of it, joined by
// cubic Hermite pieces. Tweens follow one in place of a named ease; outside its first and last
// keys it holds their values.
class AnimationCurve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;   // slope arriving at the key
        float outTangent = 0.0f;  // slope leaving it
    };

    AnimationCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit AnimationCurve(std::vector<Key> keys);
    // From (0, 0) to (1, 1) with a constant slope: the same as no curve.
    static AnimationCurve Linear();

    float Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keyList; }
    bool empty() const { return keyList.empty(); }

private:
    std::vector<Key> keyList;
};

}  // namespace Veldane::Engine
