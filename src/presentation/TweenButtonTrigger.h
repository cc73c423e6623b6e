#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandler.h"

namespace Veldane::Engine {
class GameObject;
class Image;
}  // namespace Veldane::Engine

namespace Veldane::Presentation {

class TweenHandler;

// A button that moves: an idle tween while it waits (the pulse of a main call to action), a down
// tween when pressed and an up tween when let go, and a click with its sound and, for a switch,
// a swap between its two pictures. Its tweens change only how it looks: a click comes exactly
// when it would without them, and an element's drawn scale never moves where presses land.
class TweenButtonTrigger : public Engine::Component, public Engine::PointerHandler {
public:
    TweenButtonTrigger() { SetReceivesUpdates(false); }

    bool isRepeat = true;  // works again wfSec after a click; otherwise once until ResetClick
    std::string onClickSound = "Button";
    Engine::Event<> onClick;
    bool hasOtherCallback = false;             // the click keeps the picture: someone else shows the state
    TweenHandler* tweenHandlerIdle = nullptr;  // non-owning; tweens on this button's objects
    TweenHandler* tweenHandlerDown = nullptr;
    TweenHandler* tweenHandlerUp = nullptr;
    Engine::Image* buttonImage = nullptr;
    std::string buttonSprites[2];
    int buttonActiveFlag = 0;  // the picture shown
    bool isClickDone = false;
    bool isClicked = false;
    bool isDowned = false;
    bool isUped = false;
    float wfSec = 0.5f;  // seconds before a repeating button takes another click

    void OnEnable() override;
    void OnPointerDown(const Engine::PointerEvent& e) override;
    void OnPointerUp(const Engine::PointerEvent& e) override;
    void OnPointerClick(const Engine::PointerEvent& e) override;

    void Click();
    void ResetClick();
    void SetButtonSprite(int index);

    // Gives `button` (a control built by the UI kit, which keeps its own click) the press and
    // release motions, and with `idlePulse` the slow pulse that marks the screen's main action.
    // The trigger adds no click and no sound of its own: the button's stay as they were.
    static TweenButtonTrigger& AddMotion(Engine::GameObject& button, bool idlePulse);

private:
    Engine::Routine Rearm();
    void RunUp();
    // Chains the dip to the rise and the rise back to the idle tween, once per tween.
    void Wire();

    Engine::RoutineHandle rearm;
    TweenHandler* wiredDown = nullptr;
    TweenHandler* wiredUp = nullptr;
};

}  // namespace Veldane::Presentation
