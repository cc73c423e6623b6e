/*
 * Turns pointer positions and assigned numbers into a value within the slider's limits, and places
 * the fill and handle to match. A press or drag becomes a fraction of the track's width, then
 * passes through SetValue like any other change. LateUpdate places the parts again, so limits
 * edited directly show without a call.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"

namespace Veldane::Engine {

float Slider::Clean(float value) const {
    // The limits may be given in reverse: 10 and 0 still clamp to 0..10.
    const float lo = minValue < maxValue ? minValue : maxValue;
    const float hi = minValue < maxValue ? maxValue : minValue;
    float v = value < lo ? lo : (value > hi ? hi : value);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Clean(value);
    // Compared after cleaning, so dragging on past an end fires nothing more.
    if (v == current) return;
    current = v;
    UpdateVisuals();
    onValueChanged.Invoke(current);
}

void Slider::SetValueWithoutNotify(float value) {
    current = Clean(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Works for reversed limits too: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    return range == 0.0f ? 0.0f : Clamp01((current - minValue) / range);
}

const RectTransform* Slider::Track() const {
    // The parent is measured, not the part, because the parts move with the value.
    for (const RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform().parent())
            if (const auto* track = part->transform().parent()->gameObject().GetComponent<RectTransform>())
                return track;
    return gameObject().GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vec2 screen) {
    const RectTransform* track = Track();
    Vec2 local;
    if (!track || !track->ScreenToLocal(screen, local)) return;
    const RectF r = track->rect();
    if (r.w <= 0.0f) return;
    // r.x is the left edge: with r.x -100 and r.w 200, local.x 50 gives 0.75.
    SetNormalizedValue((local.x - r.x) / r.w);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        // Equal anchors move the handle without stretching it.
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace Veldane::Engine
