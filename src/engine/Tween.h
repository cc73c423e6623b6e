#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace Veldane::Engine {

class AnimationCurve;
class GameObject;
class Transform;

enum class Ease : uint8_t {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InElastic, OutElastic, InBounce, OutBounce,
};
// Maps progress 0..1 to the curve's value (0 at 0, 1 at 1; Back and Elastic overshoot between).
float Evaluate(Ease ease, float t);

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Anything with a colour that fade and colour tweens can drive (sprites, images, texts, groups).
class Colorable {
public:
    virtual ~Colorable() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 is never used, so a default id is never active
    bool operator==(const TweenId&) const = default;
};

class TweenManager;

// Returned by the tween starters so settings chain: tweens.Move(t, to, 0.3f).SetDelay(0.1f).OnComplete(f).
class TweenRef {
public:
    TweenRef(TweenManager* m, TweenId i) : manager(m), tweenId(i) {}
    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    // Follows `curve` over the tween's progress in place of the ease (null: back to the ease).
    TweenRef& SetCurve(std::shared_ptr<const AnimationCurve> curve);
    TweenRef& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 loops forever
    TweenRef& SetIgnoreTimeScale(bool ignore = true);
    TweenRef& OnComplete(std::function<void()> action);
    TweenId id() const { return tweenId; }

private:
    TweenManager* manager;
    TweenId tweenId;
};

// Tween runner with room for `capacity` tweens set at start-up, stepped once a frame by the world.
// When every slot is taken it grows and warns once, so no tween and no callback is ever lost.
class TweenManager {
public:
    static constexpr int kDefaultCapacity = 200;
    explicit TweenManager(int capacity = kDefaultCapacity);

    TweenRef Move(Transform& target, Vec2 to, float duration, Ease ease = Ease::Linear);  // world position
    TweenRef MoveLocal(Transform& target, Vec2 to, float duration, Ease ease = Ease::Linear);
    TweenRef Scale(Transform& target, Vec2 to, float duration, Ease ease = Ease::Linear);
    TweenRef Rotate(Transform& target, float toDegrees, float duration, Ease ease = Ease::Linear);
    TweenRef Fade(Colorable& target, GameObject& owner, float toAlpha, float duration, Ease ease = Ease::Linear);
    TweenRef ColorTo(Colorable& target, GameObject& owner, Color to, float duration, Ease ease = Ease::Linear);
    // A value from `from` to `to` handed to `apply` every step; `owner` (may be null) kills it with itself.
    TweenRef Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> apply,
                   Ease ease = Ease::Linear);

    bool IsActive(TweenId id) const;
    // A paused tween holds where it is, its time standing still, until it is resumed.
    void SetPaused(TweenId id, bool paused);
    bool IsPaused(TweenId id) const;
    // Stops a tween; with `complete` it first jumps to its end value and calls its completion.
    // Most calls stop a tween already over or never started (a cleared id), so that is asked first.
    void Kill(TweenId id, bool complete = false) {
        if (id.generation != 0) KillLive(id, complete);
    }
    void KillTweensOf(const GameObject& owner, bool complete = false);
    void KillAll();

    void Step(float deltaTime, float unscaledDeltaTime);

    int capacity() const { return static_cast<int>(slots.size()); }
    int activeCount() const { return active; }
    int highWater() const { return highWaterMark; }

private:
    friend class TweenRef;
    enum class Kind : uint8_t { Move, MoveLocal, Scale, Rotate, Fade, Color, Value };
    struct Slot {
        Kind kind = Kind::Value;
        bool inUse = false;
        bool started = false;
        bool fresh = false;  // created during this step; first stepped next frame
        bool ignoreTimeScale = false;
        bool paused = false;
        Ease ease = Ease::Linear;
        std::shared_ptr<const AnimationCurve> curve;  // replaces the ease when set
        LoopType loopType = LoopType::Restart;
        int loops = 1;
        int loopIndex = 0;
        uint32_t generation = 0;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        float from[4] = {};
        float to[4] = {};
        Transform* transform = nullptr;
        Colorable* colorable = nullptr;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
    };
    TweenRef Create(Kind kind, uint64_t ownerId, float duration, Ease ease);
    // A tween of one of the target's two-component values: its position or its scale.
    TweenRef TransformTo(Kind kind, Transform& target, Vec2 to, float duration, Ease ease);
    Slot* Get(TweenId id);
    const Slot* Get(TweenId id) const;
    void CaptureStart(Slot& s);
    void Apply(Slot& s, float eased);
    void Finish(size_t index, bool callComplete);
    void KillLive(TweenId id, bool complete);

    std::vector<Slot> slots;
    // The id of the object each slot's tween was made for (0: none), apart from the slots: a
    // piece that lands stops its object's tweens first, and this reads one short array for it.
    std::vector<uint64_t> owners;
    size_t usedEnd = 0;  // no slot at or after this index is in use, so a step stops there
    size_t freeFrom = 0;  // every slot before this index is in use, so a new tween looks from there
    int active = 0;
    int highWaterMark = 0;
    bool stepping = false;
    bool freshMade = false;  // a tween was made during this step, so its mark must be cleared
};

}  // namespace Veldane::Engine
