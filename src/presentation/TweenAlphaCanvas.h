#pragma once
#include "presentation/TweenHandler.h"

namespace Veldane::Engine {
class CanvasGroup;
}

namespace Veldane::Presentation {

// Fades a canvas group's opacity from `startAlpha` to `toAlpha`. The group is the one on this
// object unless `cg` names another.
class TweenAlphaCanvas final : public TweenHandler {
public:
    TweenAlphaCanvas() {
        handleType = TweenHandleType::ALPHACANVAS;
        startVector = {0.0f, 0.0f};
        toVector = {1.0f, 0.0f};
    }

    Engine::CanvasGroup* cg = nullptr;  // non-owning; on this popup's own objects
    // The opacities live in the first coordinate of the start and target values, so Clone copies them.
    float& startAlpha() { return startVector.x; }
    float& toAlpha() { return toVector.x; }

    void Awake() override;

protected:
    Engine::TweenRef StartTween() override;
    void SetBack() override;
};

}  // namespace Veldane::Presentation
