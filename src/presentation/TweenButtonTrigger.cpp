/*
 * Drives a button's idle, press and release tweens from pointer events, and handles its click
 * apart from them. Wire links the tweens through their completion actions: the end of the dip
 * starts a rise that is already due, and the end of the rise resumes the idle tween. Click plays
 * the sound, invokes the listeners, swaps the picture and blocks further clicks until it is
 * re-armed.
 */
#include "presentation/TweenButtonTrigger.h"

#include "core/SceneAudio.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "presentation/TweenCurves.h"
#include "presentation/TweenScaler.h"

namespace Veldane::Presentation {

void TweenButtonTrigger::Wire() {
    // A completion action cannot be taken off a handler again, so the wired pointer is remembered
    // to keep repeated Wire calls from adding it twice.
    if (tweenHandlerDown && wiredDown != tweenHandlerDown) {
        wiredDown = tweenHandlerDown;
        wiredDown->AddCompleteAction([this] {
            // While the finger is still down isUped is false and nothing happens here; OnPointerUp
            // then starts the rise itself.
            if (isUped && tweenHandlerUp) RunUp();
        });
    }
    if (tweenHandlerUp && wiredUp != tweenHandlerUp) {
        wiredUp = tweenHandlerUp;
        wiredUp->AddCompleteAction([this] {
            // A click that acted through its own event (a popup closing) leaves the idle tween off.
            if (tweenHandlerIdle && !isClicked) tweenHandlerIdle->Resume();
            isClicked = false;
        });
    }
}

void TweenButtonTrigger::OnEnable() {
    Wire();
    isClickDone = isClicked = isDowned = isUped = false;
    if (tweenHandlerIdle) tweenHandlerIdle->Execute();
}

void TweenButtonTrigger::OnPointerDown(const Engine::PointerEvent&) {
    Wire();
    if (!tweenHandlerDown) return;
    isDowned = true;
    isUped = false;
    // With AddMotion the pulse and the dip write the same drawn scale, so the pulse must be held
    // while the dip runs.
    if (tweenHandlerIdle) tweenHandlerIdle->Pause();
    tweenHandlerDown->Execute();
}

void TweenButtonTrigger::OnPointerUp(const Engine::PointerEvent&) {
    Wire();
    if (!tweenHandlerUp) return;
    isUped = true;
    if (tweenHandlerIdle) tweenHandlerIdle->Pause();
    // A release before the dip has finished lets the dip end first, then rises.
    if (!(tweenHandlerDown && tweenHandlerDown->IsRunning())) RunUp();
}

void TweenButtonTrigger::RunUp() {
    isDowned = false;
    tweenHandlerUp->Execute();
}

void TweenButtonTrigger::OnPointerClick(const Engine::PointerEvent&) {
    Click();
}

void TweenButtonTrigger::Click() {
    if (isClickDone) return;
    // Set before the listeners run, so a listener that calls Click again returns at once.
    isClickDone = true;
    isClicked = onClick.listenerCount() > 0;
    if (!onClickSound.empty()) Core::SceneAudio::Current().PlaySound(onClickSound);
    onClick.Invoke();
    if (!hasOtherCallback) SetButtonSprite(1 - buttonActiveFlag);
    if (isRepeat) {
        // OnEnable clears isClickDone without touching rearm, so an older wait is stopped here
        // before it can cut the new one short.
        StopRoutine(rearm);
        rearm = wfSec > 0.0f ? StartRoutine(Rearm()) : Engine::RoutineHandle{};
        if (wfSec <= 0.0f) isClickDone = false;
    }
}

Engine::Routine TweenButtonTrigger::Rearm() {
    co_await Engine::WaitRealSeconds{wfSec};  // a paused or sped-up game re-arms on the clock
    rearm = {};
    isClickDone = false;
}

void TweenButtonTrigger::ResetClick() {
    StopRoutine(rearm);
    rearm = {};
    isClickDone = false;
}

void TweenButtonTrigger::SetButtonSprite(int index) {
    // Other indexes are ignored; a valid one is recorded even when there is no image or sprite
    // name to show.
    if (index < 0 || index > 1) return;
    buttonActiveFlag = index;
    if (buttonImage && !buttonSprites[index].empty()) buttonImage->sprite = buttonSprites[index];
}

TweenButtonTrigger& TweenButtonTrigger::AddMotion(Engine::GameObject& button, bool idlePulse) {
    auto scaler = [&](float from, float to, float seconds, const char* curve) -> TweenScaler& {
        auto& s = button.AddComponent<TweenScaler>();
        s.drawnOnly = true;
        s.startScale() = {from, from};
        s.target() = {to, to};
        s.tweenTime = seconds;
        // tweenType stays Linear when the curve is found, because Execute follows a curve only
        // with that ease.
        s.tweenAnimCurve = TweenCurves::Get(curve);
        if (!s.tweenAnimCurve) s.tweenType = Engine::Ease::OutQuad;  // the data's shape, or near it
        return s;
    };
    if (auto* existing = button.GetComponent<TweenButtonTrigger>(); existing && existing->tweenHandlerDown) {
        // Nothing is left to add here; a later call that first asks for the pulse goes on and adds
        // only that.
        if (!idlePulse || existing->tweenHandlerIdle) return *existing;
    }
    TweenButtonTrigger* found = button.GetComponent<TweenButtonTrigger>();
    auto& trigger = found ? *found : button.AddComponent<TweenButtonTrigger>();
    if (!trigger.tweenHandlerDown) {
        trigger.onClickSound.clear();  // the button plays its own
        trigger.hasOtherCallback = true;
        trigger.tweenHandlerDown = &scaler(1.0f, 0.9f, 0.08f, "ButtonPress");
        // The rise starts at 0.9, where the dip ends, so the drawn size does not jump between
        // them.
        trigger.tweenHandlerUp = &scaler(0.9f, 1.0f, 0.3f, "ButtonRelease");
    }
    if (idlePulse && !trigger.tweenHandlerIdle) {
        TweenScaler& pulse = scaler(1.0f, 1.06f, 0.7f, "IdlePulse");
        pulse.loopType = TweenLoopType::Pinpong;
        pulse.pingPongCount = 0;  // for as long as it waits
        trigger.tweenHandlerIdle = &pulse;
    }
    trigger.Wire();
    // An inactive button is left alone, as OnEnable starts its idle tween later.
    if (trigger.tweenHandlerIdle && trigger.isActiveAndEnabled()) trigger.tweenHandlerIdle->Execute();
    // The dip replaces the control's own smaller look under the finger.
    if (auto* selectable = button.GetComponent<Engine::Selectable>()) selectable->pressedScale = 1.0f;
    return trigger;
}

}  // namespace Veldane::Presentation
