#pragma once
#include "engine/Component.h"
#include "engine/RenderList.h"
#include "engine/Tween.h"
#include "engine/ui/UiFrame.h"

namespace Veldane::Engine {

class RectTransform;

// Something a canvas draws in its element's rectangle. Fade and colour tweens drive `color`;
// controls tint it separately (pressed, disabled) so the two never overwrite each other.
class Graphic : public Component, public Colorable {
public:
    Graphic() { SetReceivesUpdates(false); }

    Color color{};
    bool raycastTarget = true;  // takes (and blocks) pointer input

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    void SetStateTint(Color tint) { stateTint = tint; }
    Color stateTintColor() const { return stateTint; }
    RectTransform* rectTransform() const;

    // Adds this graphic's items for one rendered frame.
    virtual void Populate(RenderList& list, const UiDrawContext& context) = 0;
    // Whether `screen` falls on this graphic; by default anywhere in its rectangle and clip.
    virtual bool HitTest(const UiDrawContext& context, Vec2 screen) const;

protected:
    Color DrawColor(const UiDrawContext& context) const;
    // An item in screen pixels covering the element's rectangle, sorted and clipped as the context says.
    RenderItem MakeItem(RenderKind kind, const UiDrawContext& context) const;

private:
    Color stateTint{};
};

}  // namespace Veldane::Engine
