#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Veldane::Engine {
class TextRenderer;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {

// A floating score label: it pops up, settles, rises and fades, then hands itself back.
class ScoreFont final : public Engine::Component {
public:
    ScoreFont() { SetReceivesUpdates(false); }  // ticked by its pool

    Engine::TextRenderer* scoreText = nullptr;  // found on the object when not set
    std::function<void(Engine::GameObject&)> onComplete;

    // Tuning of the label template; seconds, world units and scale factors.
    float keepTime = 0.35f;
    float upSpeed = 0.8f;
    float fadeOutStartTime = 0.5f;
    float fadeOutSpeed = 3.0f;
    float minScale = 0.6f;
    float maxScale = 1.25f;
    float upScaleSpeed = 6.0f;
    float downScaleSpeed = 3.0f;

    float fadeValue = 1.0f;
    float countTime = 0.0f;
    float scaleValue = 1.0f;
    int scaleFlag = 0;  // 0 growing, 1 shrinking, 2 settled

    void Awake() override;
    void StartScoreFont(int score, Engine::Vec2 position);
    void Tick(float deltaTime);
};

}  // namespace Veldane::Game::Common
