#pragma once
#include "presentation/TweenHandler.h"

namespace Veldane::Presentation {

// Scales its object's local scale from `startScale` to `toVector`; with `drawnOnly`, the scale
// its element is drawn at (RectTransform::animationScale, the x of each vector) instead, which
// leaves where presses land alone.
class TweenScaler final : public TweenHandler {
public:
    bool drawnOnly = false;

    TweenScaler() {
        handleType = TweenHandleType::SCALER;
        startVector = {1.0f, 1.0f};
        toVector = {1.0f, 1.0f};
    }

    Engine::Vec2& startScale() { return startVector; }
    Engine::Vec2& target() { return toVector; }

protected:
    Engine::TweenRef StartTween() override;
    void SetBack() override;
};

}  // namespace Veldane::Presentation
