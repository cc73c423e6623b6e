#pragma once
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace Veldane::Engine {

// Fires `onClick` when pressed and released over itself while interactable.
class Button : public Selectable {
public:
    Event<> onClick;
    // Reached by the keyboard's focus ring; off for backdrops that only catch stray presses.
    bool focusable = true;

    void OnPointerClick(const PointerEvent&) override {
        if (IsInteractable()) onClick.Invoke();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Enabled buttons of every world, in the order they were enabled.
    static const std::vector<Button*>& All() { return Enabled(); }

private:
    static std::vector<Button*>& Enabled();
    void Unregister();
};

}  // namespace Veldane::Engine
