#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace Veldane::Engine {

// Fires `onClick` when pressed and released over itself while interactable.
class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEvent&) override {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace Veldane::Engine
