/*
 * Runs one configurable tween and tells its listeners when it ends. Execute asks the derived kind
 * for the tween through StartTween, then lays ease, delay and loops over it and keeps its id.
 * Pause, Resume, Stop and the state queries work through that id, and Complete clears it before
 * running the actions.
 */
#include "presentation/TweenHandler.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Presentation {

void TweenHandler::Execute() {
    Engine::TweenManager& tweens = world().tweens();
    tweens.Kill(tween);  // a step restarted from the top replaces its running self
    Engine::TweenRef ref = StartTween();
    ref.SetEase(tweenType);
    if (tweenType == Engine::Ease::Linear && tweenAnimCurve) ref.SetCurve(tweenAnimCurve);
    if (tweenStartDelay > 0.0f) ref.SetDelay(tweenStartDelay);
    switch (loopType) {
        case TweenLoopType::None:
            break;
        case TweenLoopType::Loop:
            // A count of 3 plays three times, and zero or less plays once; Pinpong instead turns 3
            // into six legs and zero or less into endless looping.
            ref.SetLoops(pingPongCount > 0 ? pingPongCount : 1, Engine::LoopType::Restart);
            break;
        case TweenLoopType::Pinpong:
            // There and back is two legs, so a count of n runs 2n legs and ends at the start.
            ref.SetLoops(pingPongCount > 0 ? pingPongCount * 2 : -1, Engine::LoopType::Yoyo);
            break;
    }
    ref.OnComplete([this] { Complete(); });
    tween = ref.id();
}

void TweenHandler::Complete() {
    // Cleared first, so an action that calls Execute keeps the id of the tween it starts.
    tween = {};
    ++completions;
    // Index loop: an action may add another action, which then runs from the next completion on.
    const size_t count = onComplete.size();
    for (size_t i = 0; i < count; ++i) onComplete[i]();
}

void TweenHandler::Stop() {
    world().tweens().Kill(tween);
    tween = {};
    SetBack();
}

void TweenHandler::Pause() {
    world().tweens().SetPaused(tween, true);
}

void TweenHandler::Resume() {
    Engine::TweenManager& tweens = world().tweens();
    // A held tween goes on, a finished or never started one runs from the top, and one already
    // running is left alone.
    if (tweens.IsActive(tween) && tweens.IsPaused(tween))
        tweens.SetPaused(tween, false);
    else if (!tweens.IsActive(tween))
        Execute();
}

bool TweenHandler::IsPaused() const { return world().tweens().IsPaused(tween); }

bool TweenHandler::IsRunning() const {
    return world().tweens().IsActive(tween) && !world().tweens().IsPaused(tween);
}

void TweenHandler::AddCompleteAction(std::function<void()> action) { onComplete.push_back(std::move(action)); }

// The kind, isEnableRun and the completion actions stay as they are in the destination.
void TweenHandler::Clone(TweenHandler& dest) const {
    dest.tweenStartDelay = tweenStartDelay;
    dest.tweenTime = tweenTime;
    dest.tweenType = tweenType;
    dest.tweenAnimCurve = tweenAnimCurve;
    dest.loopType = loopType;
    dest.pingPongCount = pingPongCount;
    dest.startVector = startVector;
    dest.toVector = toVector;
}

// TweenSettings carries no curve, so one set earlier stays and still shapes the tween when the new
// ease is Linear.
void TweenHandler::Apply(const TweenSettings& s) {
    tweenStartDelay = s.tweenStartDelay;
    tweenTime = s.tweenTime;
    tweenType = s.tweenType;
    loopType = s.loopType;
    pingPongCount = s.pingPongCount;
    startVector = s.startVector;
    toVector = s.toVector;
}

TweenSettings TweenHandler::Settings() const {
    TweenSettings s;
    s.handleType = handleType;
    s.tweenStartDelay = tweenStartDelay;
    s.tweenTime = tweenTime;
    s.tweenType = tweenType;
    s.loopType = loopType;
    s.pingPongCount = pingPongCount;
    s.startVector = startVector;
    s.toVector = toVector;
    return s;
}

}  // namespace Veldane::Presentation
