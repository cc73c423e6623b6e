#pragma once
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Veldane::Engine {

// A horizontal bar whose value runs from `minValue` at the left to `maxValue` at the right. The
// fill is stretched from the left of its parent to the value; the handle sits at the value. While
// interactable, a press or a drag sets the value from the pointer's place along the track (the
// handle's parent, else the fill's parent, else the slider's own rectangle).
class Slider : public Selectable {
public:
    Slider() { pressedScale = 1.0f; }  // a track that shrank under the finger would move the value

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    ComponentRef<RectTransform> fillRect;
    ComponentRef<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return current; }
    // Clamps (and rounds, with whole numbers); fires onValueChanged when the value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void LateUpdate() override;

private:
    float Clean(float value) const;
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    const RectTransform* Track() const;

    float current = 0.0f;
};

}  // namespace Veldane::Engine
