/*
 * Supplies the move for TweenHandler, placing the object at the start position before tweening its
 * local position to the target.
 */
#include "presentation/TweenMover.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Presentation {

Engine::TweenRef TweenMover::StartTween() {
    transform().localPosition = startVector;
    return world().tweens().MoveLocal(transform(), toVector, tweenTime);
}

void TweenMover::SetBack() { transform().localPosition = startVector; }

}  // namespace Veldane::Presentation
