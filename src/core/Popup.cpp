#include "core/Popup.h"

#include "core/BaseScene.h"
#include "core/SceneAudio.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "presentation/TweenHandler.h"

namespace Veldane::Core {

namespace {
constexpr float kAnimatorCloseSeconds = 0.5f;
}

void Popup::Awake() {
    if (!animator) animator = gameObject().GetComponent<Engine::Animator>();
}

void Popup::OnEnable() {
    for (auto* tween : onOpenTweenHandlers)
        if (tween && tween->isEnableRun) tween->Execute();
}

void Popup::Start() {
    onOpen.Invoke();
    Presentation::TweenHandler* longest = nullptr;
    for (auto* tween : onOpenTweenHandlers) {
        if (!tween) continue;
        tween->Execute();
        if (!longest || tween->TweenTime() > longest->TweenTime()) longest = tween;
    }
    if (longest)
        longest->AddCompleteAction([this] { SetCanBack(); });
    else
        SetCanBack();
}

void Popup::OnPushedBack() {
    if (isCanBack) Close();
}

void Popup::Close() {
    if (isClose) return;
    isClose = true;
    // A closing popup takes no more presses: they belong to what shows through as it shrinks away.
    if (auto* group = gameObject().GetComponent<Engine::CanvasGroup>()) group->blocksRaycasts = false;
    if (!isSkipCloseSound) SceneAudio::Current().PlaySound("PopupMove");
    onClose.Invoke();
    // An open step still running would fight the close steps over the same scale or opacity.
    for (auto* tween : onOpenTweenHandlers)
        if (tween) tween->Pause();
    for (auto* tween : onCloseTweenHandlers)
        if (tween) tween->Execute();
    if (onCloseTweenHandlers.empty() || !onCloseTweenHandlers.front()) {
        std::vector<std::function<void()>> actions;
        actions.swap(closeActions);
        for (auto& action : actions) action();
    }
    if (BaseScene* scene = parentScene.get()) scene->ClosePopup(*this, closeBackDelay);
    if (animator) {
        animator->Play("Close");
        DestroyPopup(kAnimatorCloseSeconds);
    } else {
        DestroyPopup(destroyDelay);
    }
}

void Popup::HidePopup() {
    transform().localScale = {0.0f, 0.0f};
}

void Popup::ShowPopup() {
    transform().localScale = {1.0f, 1.0f};
}

void Popup::AddOnCloseTweenListener(std::function<void()> action) {
    if (!action) return;
    if (!onCloseTweenHandlers.empty() && onCloseTweenHandlers.front()) {
        onCloseTweenHandlers.front()->AddCompleteAction(std::move(action));
    } else if (isClose) {
        action();
    } else {
        closeActions.push_back(std::move(action));
    }
}

void Popup::DestroyPopup(float delay) {
    if (destroyStarted) return;
    destroyStarted = true;
    if (delay <= 0.0f)
        world().Destroy(gameObject());
    else
        StartRoutine(DestroyAfter(delay));
}

Engine::Routine Popup::DestroyAfter(float delay) {
    // Real time, so a paused game still clears its closed popups.
    co_await Engine::WaitRealSeconds{delay};
    world().Destroy(gameObject());
}

void Popup::OnDestroy() {
    BaseScene* scene = parentScene.get();
    if (!scene) return;
    // Destroyed without closing (by its owner, not by a scene change): its overlay goes too.
    if (!isClose) scene->ClosePopup(*this, 0.0f);
    scene->RemovePopupKey(popupKey);
}

}  // namespace Veldane::Core
