#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {

enum class AnimatedProperty : uint8_t {
    Position,  // local position (a UI element's anchored position)
    Scale,     // local scale
    Rotation,  // local rotation in degrees (value.x)
    Alpha,   // alpha of the object's first colourable component: sprite, image, text, canvas group (value.x)
    Sprite,  // sprite of the object's sprite renderer or image (sprite keys)
};

struct Keyframe {
    float time = 0.0f;
    Vec2 value{};
};

struct SpriteKeyframe {
    float time = 0.0f;
    std::string sprite;
};

// One animated property of the animator's object or of a descendant.
struct AnimationTrack {
    std::string path;  // child names joined by '/', from the animator's object; empty for the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // by time; linear between keys, held before the first and after the last
    std::vector<SpriteKeyframe> spriteKeys;  // by time; each holds until the next

    AnimationTrack& Key(float time, Vec2 value) {
        keys.push_back({time, value});
        return *this;
    }
    AnimationTrack& Key(float time, float value) { return Key(time, Vec2{value, value}); }
    AnimationTrack& SpriteKey(float time, std::string sprite) {
        spriteKeys.push_back({time, std::move(sprite)});
        return *this;
    }
    Vec2 Sample(float time) const;
    const std::string* SampleSprite(float time) const;  // null before the first key
};

// A named call out of a clip into code at a moment of the clip (an effect's "hit now").
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    AnimationTrack& AddTrack(AnimatedProperty property, std::string path = {}) {
        tracks.push_back({std::move(path), property, {}, {}});
        return tracks.back();
    }
    AnimationClip& AddEvent(float time, std::string eventName) {
        events.push_back({time, std::move(eventName)});
        return *this;
    }
};

}  // namespace Veldane::Engine
