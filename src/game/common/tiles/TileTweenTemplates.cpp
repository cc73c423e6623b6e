#include "game/common/tiles/TileTweenTemplates.h"

namespace Veldane::Game::Common {

const std::vector<Presentation::TweenSettings>& DropTweenTemplates() {
    // A short squash on landing: wider and lower, then back.
    static const std::vector<Presentation::TweenSettings> steps = {
        {Presentation::TweenHandleType::SCALER, 0.0f, 0.08f, Engine::Ease::OutQuad,
         Presentation::TweenLoopType::Pinpong, 1, {1.0f, 1.0f}, {1.12f, 0.86f}},
    };
    return steps;
}

const std::vector<Presentation::TweenSettings>& HintTweenTemplates() {
    // A pulse, repeated until the hint is cleared.
    static const std::vector<Presentation::TweenSettings> steps = {
        {Presentation::TweenHandleType::SCALER, 0.0f, 0.3f, Engine::Ease::InOutSine,
         Presentation::TweenLoopType::Pinpong, 0, {1.0f, 1.0f}, {1.15f, 1.15f}},
    };
    return steps;
}

}  // namespace Veldane::Game::Common
