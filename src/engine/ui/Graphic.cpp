/*
 * Ties an element's frame to drawing and to pointer tests: MakeItem carries the rectangle out to
 * screen pixels and takes its colour from DrawColor, while HitTest carries a screen point back
 * into the rectangle's local space.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(const UiDrawContext& context, Vec2 screen) const {
    // The clip is compared with the raw screen point, so this test comes before the conversion to
    // canvas space.
    if (context.clipped && !context.clip.Contains(screen)) return false;
    Vec2 local;
    return context.frame.ToLocal(context.space.ToCanvas(screen), local) && context.frame.ContainsLocal(local);
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a * context.alpha};
}

RenderItem Graphic::MakeItem(RenderKind kind, const UiDrawContext& context) const {
    const UiFrame& f = context.frame;
    RenderItem item;
    item.kind = kind;
    item.space = RenderSpace::Screen;
    item.sortingLayer = context.sortOrder;
    item.order = context.canvasIndex;
    item.position = context.space.ToScreen(f.ToCanvas(f.rectCentre()));
    // Only the canvas factor goes into the size; the element's own scale travels in `item.scale`.
    // A width of 100 with factor 2 and scale 1.5 gives size 200, scale 1.5.
    item.size = f.rectSize * context.space.scaleFactor;
    item.scale = f.scale;
    item.rotation = f.rotation;
    item.color = DrawColor(context);
    item.clipped = context.clipped;
    item.clip = context.clip;
    return item;
}

}  // namespace Veldane::Engine
