#pragma once
#include "engine/Component.h"
#include "engine/ui/ComponentRef.h"

namespace Veldane::Engine {
class GameObject;
class Text;
class Button;
}  // namespace Veldane::Engine

namespace Veldane::Core {

class BaseScene;

// Coins for watching a video, then a cool-down before the next offer.
class RewardedAdButton : public Engine::Component {
public:
    Engine::ComponentRef<BaseScene> scene;      // whose HandleAdResult takes the video's result
    Engine::Button* tweenBtnTrigger = nullptr;  // non-owning links into the button's own objects
    Engine::GameObject* adButton = nullptr;     // the face that offers the video
    Engine::GameObject* adCool = nullptr;       // the face that counts the cool-down
    Engine::Text* coolText = nullptr;
    bool isDisplayDefaultCool = false;

    void ShowRewardedAd();
    void OnStartCool();
    void OnCompleteCool();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Reward();
    void ShowFace(bool cooling);
    int startToken = 0;
    int completeToken = 0;
};

}  // namespace Veldane::Core
