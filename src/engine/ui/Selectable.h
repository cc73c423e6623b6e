#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace Veldane::Engine {

// A control that looks pressed while held (slightly smaller and darker) and grey while it cannot
// be used, because it is not interactable or a canvas group above it is not.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    ComponentRef<Graphic> targetGraphic;  // tinted by state; the graphic on this object by default
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.55f, 0.55f, 0.55f, 1.0f};
    float pressedScale = 0.95f;

    // Its own flag and every canvas group above it (and the object active, the component enabled).
    bool IsInteractable() const;
    bool isPressed() const { return held; }

    void Awake() override { ApplyLook(); }
    void LateUpdate() override { ApplyLook(); }
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void ApplyLook();
    Graphic* Target() const;

private:
    bool held = false;
};

}  // namespace Veldane::Engine
