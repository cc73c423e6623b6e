#pragma once
#include "engine/Component.h"
#include "engine/Tween.h"

namespace Veldane::Engine {

// Fades and gates a whole UI subtree: its alpha multiplies every graphic below; with
// `interactable` off the controls below look and act disabled; with `blocksRaycasts` off the
// graphics below let the pointer through. Fade tweens drive `alpha` (the colour's alpha).
class CanvasGroup : public Component, public Colorable {
public:
    CanvasGroup() { SetReceivesUpdates(false); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    Color GetColor() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }
};

}  // namespace Veldane::Engine
