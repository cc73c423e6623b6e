#pragma once
#include "presentation/TweenHandler.h"

namespace Veldane::Presentation {

// Scales its object's local scale from `startScale` to `toVector`.
class TweenScaler final : public TweenHandler {
public:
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
