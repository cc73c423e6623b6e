/*
 * Answers a click with two routines started together, one firing m_onClick and one lifting the
 * input block, both timed in real seconds.
 */
#include "presentation/AnimatedButton.h"

#include "engine/ui/Animator.h"

namespace Veldane::Presentation {

void AnimatedButton::OnPointerClick(const Engine::PointerEvent&) {
    if (blockInput) return;
    blockInput = true;
    if (isActiveAndEnabled() && interactable) {
        if (animator) animator->SetTrigger("Pressed");
        StartRoutine(ClickLater());
    }
    StartRoutine(Unblock());
}

// Fires about 0.4 seconds before Unblock lets the next click in.
Engine::Routine AnimatedButton::ClickLater() {
    co_await Engine::WaitRealSeconds{CLICK_DELAY};
    m_onClick.Invoke();
}

Engine::Routine AnimatedButton::Unblock() {
    co_await Engine::WaitRealSeconds{BLOCK_SECONDS};
    blockInput = false;
}

}  // namespace Veldane::Presentation
