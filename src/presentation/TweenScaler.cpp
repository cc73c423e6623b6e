#include "presentation/TweenScaler.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Presentation {

Engine::TweenRef TweenScaler::StartTween() {
    if (drawnOnly) {
        // Its own tween was replaced by Execute; the object's other tweens carry on.
        Engine::RectTransform* rt = gameObject().GetComponent<Engine::RectTransform>();
        if (rt) rt->animationScale = startVector.x;
        return world().tweens().Value(&gameObject(), startVector.x, toVector.x, tweenTime, [rt](float v) {
            if (rt) rt->animationScale = v;
        });
    }
    // Two scalers fighting over one object would leave it at whichever size finished last.
    world().tweens().KillTweensOf(gameObject());
    transform().localScale = startVector;
    return world().tweens().Scale(transform(), toVector, tweenTime);
}

void TweenScaler::SetBack() {
    if (!drawnOnly) {
        transform().localScale = startVector;
    } else if (auto* rt = gameObject().GetComponent<Engine::RectTransform>()) {
        rt->animationScale = startVector.x;
    }
}

}  // namespace Veldane::Presentation
