#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace Veldane::Presentation {

enum class TweenHandleType : int { MOVER = 0, SCALER = 1, ALPHACANVAS = 2 };
enum class TweenLoopType : int { None = 0, Loop = 1, Pinpong = 2 };

// The authored settings of one tween step, as a template stores them.
struct TweenSettings {
    TweenHandleType handleType = TweenHandleType::MOVER;
    float tweenStartDelay = 0.0f;
    float tweenTime = 0.25f;
    Engine::Ease tweenType = Engine::Ease::Linear;
    TweenLoopType loopType = TweenLoopType::None;
    int pingPongCount = 1;     // loop count; for Pinpong <= 0 runs forever
    Engine::Vec2 startVector{};  // start position (mover) or start scale (scaler)
    Engine::Vec2 toVector{};
};

// One configurable tween on the object it sits on. Execute puts the object in the kind's start
// state and runs the tween; Stop cuts it short and puts the object back in that start state
// without calling the completion actions (the caller that stops a tween owns what follows).
class TweenHandler : public Engine::Component {
public:
    TweenHandler() { SetReceivesUpdates(false); }

    TweenHandleType handleType = TweenHandleType::MOVER;
    bool isEnableRun = false;  // a popup's open step that also runs each time the popup is enabled
    float tweenStartDelay = 0.0f;
    float tweenTime = 0.25f;
    Engine::Ease tweenType = Engine::Ease::Linear;
    // The custom easing: with tweenType Linear (the ease numbered 0) and a curve, the tween
    // follows the curve instead.
    std::shared_ptr<const Engine::AnimationCurve> tweenAnimCurve;
    TweenLoopType loopType = TweenLoopType::None;
    int pingPongCount = 1;

    void Execute();
    void Stop();
    // Holds the tween where it stands (the object keeps its state) until Resume.
    void Pause();
    // Goes on from where Pause held it; a tween that is not held starts again from the top.
    void Resume();
    bool IsPaused() const;
    // Every action runs once per completed tween, in the order added.
    void AddCompleteAction(std::function<void()> action);
    float TweenTime() const { return tweenTime; }
    bool IsRunning() const;

    // Copies delay, duration, ease, loops and the kind's start and target values.
    virtual void Clone(TweenHandler& dest) const;
    void Apply(const TweenSettings& settings);
    TweenSettings Settings() const;

    int completedCount() const { return completions; }

protected:
    // Puts the object in its start state and starts the kind's tween.
    virtual Engine::TweenRef StartTween() = 0;
    virtual void SetBack() = 0;

    Engine::Vec2 startVector{};
    Engine::Vec2 toVector{};

private:
    void Complete();

    std::vector<std::function<void()>> onComplete;
    Engine::TweenId tween{};
    int completions = 0;
};

}  // namespace Veldane::Presentation
