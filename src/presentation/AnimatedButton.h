#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandler.h"

namespace Veldane::Engine {
class Animator;
}

namespace Veldane::Presentation {

// A button drawn by an animation: a click plays its "Pressed" clip and acts a tenth of a second
// later, when the clip has shown the press, and the button takes no other click for half a second.
class AnimatedButton : public Engine::Component, public Engine::PointerHandler {
public:
    AnimatedButton() { SetReceivesUpdates(false); }

    static constexpr float CLICK_DELAY = 0.1f;
    static constexpr float BLOCK_SECONDS = 0.5f;

    bool interactable = true;
    Engine::Event<> m_onClick;
    Engine::Animator* animator = nullptr;  // non-owning; on this button, may be absent
    bool blockInput = false;

    void OnPointerClick(const Engine::PointerEvent& e) override;
    void OnDisable() override { blockInput = false; }

private:
    Engine::Routine ClickLater();
    Engine::Routine Unblock();
};

}  // namespace Veldane::Presentation
