#pragma once
#include "presentation/TweenHandler.h"

namespace Veldane::Presentation {

// Moves its object's local position from `startPosition` to `toVector`.
class TweenMover final : public TweenHandler {
public:
    TweenMover() { handleType = TweenHandleType::MOVER; }

    Engine::Vec2& startPosition() { return startVector; }
    Engine::Vec2& target() { return toVector; }

protected:
    Engine::TweenRef StartTween() override;
    void SetBack() override;
};

}  // namespace Veldane::Presentation
