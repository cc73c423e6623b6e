#include "presentation/TweenScaler.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace Veldane::Presentation {

Engine::TweenRef TweenScaler::StartTween() {
    // Two scalers fighting over one object would leave it at whichever size finished last.
    world().tweens().KillTweensOf(gameObject());
    transform().localScale = startVector;
    return world().tweens().Scale(transform(), toVector, tweenTime);
}

void TweenScaler::SetBack() { transform().localScale = startVector; }

}  // namespace Veldane::Presentation
