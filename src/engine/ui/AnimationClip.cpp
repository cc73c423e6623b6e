/*
 * Evaluates a track at one moment: vector keys blend linearly, sprite keys step, and both scans
 * rely on the keys being in time order.
 */
#include "engine/ui/AnimationClip.h"

namespace Veldane::Engine {

Vec2 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& b = keys[i];
        if (time > b.time) continue;
        const Keyframe& a = keys[i - 1];
        const float span = b.time - a.time;
        // Time 1.5 between keys at 1 and 3 gives (1.5 - 1) / 2 = 0.25 of the way.
        return span <= 0.0f ? b.value : Vec2::Lerp(a.value, b.value, (time - a.time) / span);
    }
    return keys.back().value;
}

const std::string* AnimationTrack::SampleSprite(float time) const {
    const std::string* shown = nullptr;
    for (const SpriteKeyframe& k : spriteKeys) {
        if (k.time > time) break;
        shown = &k.sprite;
    }
    return shown;
}

}  // namespace Veldane::Engine
