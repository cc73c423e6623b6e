/*
 * Supplies the fade for TweenHandler: StartTween finds or adds the canvas group, sets the start
 * opacity and fades it to the target, while SetBack restores the start opacity if a group is
 * known.
 */
#include "presentation/TweenAlphaCanvas.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Veldane::Presentation {

void TweenAlphaCanvas::Awake() {
    if (!cg) cg = gameObject().GetComponent<Engine::CanvasGroup>();
}

Engine::TweenRef TweenAlphaCanvas::StartTween() {
    if (!cg) cg = gameObject().GetComponent<Engine::CanvasGroup>();
    if (!cg) cg = &gameObject().AddComponent<Engine::CanvasGroup>();
    cg->alpha = startVector.x;
    return world().tweens().Fade(*cg, cg->gameObject(), toVector.x, tweenTime);
}

void TweenAlphaCanvas::SetBack() {
    if (cg) cg->alpha = startVector.x;
}

}  // namespace Veldane::Presentation
