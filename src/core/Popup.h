#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Event.h"

namespace Veldane::Engine {
class Animator;
}
namespace Veldane::Presentation {
class TweenHandler;
}

namespace Veldane::Core {

class BaseScene;

// The base of every popup: open and close tweens, the close animation, back handling and
// self-destruction. A popup is made by its scene (BaseScene::OpenPopup), which sets the links.
class Popup : public Engine::Component {
public:
    Popup() { SetReceivesUpdates(false); }

    Engine::ComponentRef<BaseScene> parentScene;  // the scene that opened it
    float destroyDelay = 1.5f;                    // seconds from Close to destruction, without an animator
    Engine::Event<> onOpen;
    Engine::Event<> onClose;
    // Tween steps on the popup's own objects (non-owning; they live and die with the popup).
    std::vector<Presentation::TweenHandler*> onOpenTweenHandlers;
    std::vector<Presentation::TweenHandler*> onCloseTweenHandlers;
    Engine::Animator* animator = nullptr;  // found on the popup's object; may be absent
    bool isClose = false;
    bool isSkipCloseSound = false;
    float closeBackDelay = 0.1f;  // seconds the overlay fade-out takes after this popup closes
    int overPopupFlag = 0;        // the back kind it was opened with: 0, 1, 2 or -1
    bool isCanBack = false;
    std::string popupKey;  // its template's name, held by the scene while the popup exists

    // Closes once: sound, onClose, close tweens, the scene's bookkeeping, then destruction.
    void Close();
    // The back key or a click on its overlay; the base closes the popup when it is back-closable.
    virtual void OnPushedBack();
    void SetCanBack() { isCanBack = true; }
    void HidePopup();  // scale 0
    void ShowPopup();  // scale 1
    // Runs `action` when the first close tween completes; a popup without close tweens runs it
    // when it closes, so no caller waits forever.
    void AddOnCloseTweenListener(std::function<void()> action);
    // Destroys the popup after `delay` seconds (at once when 0 or less).
    virtual void DestroyPopup(float delay);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine DestroyAfter(float delay);
    std::vector<std::function<void()>> closeActions;  // for a popup without close tweens
    bool destroyStarted = false;
};

}  // namespace Veldane::Core
