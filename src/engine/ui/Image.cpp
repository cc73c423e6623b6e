/*
 * Draws the image as a single item built by MakeItem, or adds nothing when the rectangle is empty,
 * the final colour is transparent or the fill is zero.
 */
#include "engine/ui/Image.h"

namespace Veldane::Engine {

void Image::Populate(RenderList& list, const UiDrawContext& context) {
    const UiFrame& f = context.frame;
    if (f.rectSize.x <= 0.0f || f.rectSize.y <= 0.0f) return;
    RenderItem item = MakeItem(sprite.empty() ? RenderKind::Rect : RenderKind::Sprite, context);
    if (item.color.a <= 0.0f) return;
    item.sprite = sprite;
    if (type == ImageType::Sliced)
        for (int i = 0; i < 4; ++i) item.nineSlice[i] = sliceBorders[i];
    if (type == ImageType::Filled) {
        const float amount = Clamp01(fillAmount);
        if (amount <= 0.0f) return;
        if (amount < 1.0f) {
            // With a rectangle 200 wide and `fillAmount` 0.25 the strip is 50 wide, starting at
            // the left edge or 150 in from it.
            const float w = f.rectSize.x * amount;
            const Vec2 min = fillOrigin == FillOrigin::Left
                                 ? f.rectMin
                                 : Vec2{f.rectMin.x + f.rectSize.x - w, f.rectMin.y};
            const RectF fill = context.space.ScreenBounds(f, min, {w, f.rectSize.y});
            // Intersecting keeps a clip already set by the context in force.
            item.clip = item.clipped ? Intersect(item.clip, fill) : fill;
            item.clipped = true;
        }
    }
    list.Add(item);
}

}  // namespace Veldane::Engine
