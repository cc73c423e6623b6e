/*
 * Shows a control's state by setting a tint on its target graphic and a feedback scale on its
 * rectangle. Pointer events set the held flag, and ApplyLook derives both from it and from
 * IsInteractable.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Engine {

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().GetComponents())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
                group && group->isActiveAndEnabled() && !group->interactable)
                return false;
    return true;
}

void Selectable::OnDisable() {
    held = false;
    // Sets the resting look directly, because ApplyLook would choose disabledTint for a control
    // that is not enabled.
    if (Graphic* g = Target()) g->SetStateTint(normalTint);
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->feedbackScale = 1.0f;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    held = IsInteractable();
    ApplyLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    held = false;
    ApplyLook();
}

void Selectable::ApplyLook() {
    const bool usable = IsInteractable();
    // Dropping the hold here keeps a control blocked mid-press from looking pressed once it is
    // usable again.
    if (!usable) held = false;
    if (Graphic* g = Target()) g->SetStateTint(!usable ? disabledTint : held ? pressedTint : normalTint);
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->feedbackScale = held ? pressedScale : 1.0f;
}

}  // namespace Veldane::Engine
