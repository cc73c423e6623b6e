/*
 * Hands a line of text to the render list and works out the size and place it will have on screen.
 * DrawnScreenRect builds on NaturalPixels, which builds on PixelSize. Populate and PixelSize each
 * apply the canvas scale and the large-text factor, so a change to one must be matched in the
 * other.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Accessibility.h"
#include "engine/ui/RectTransform.h"

namespace Veldane::Engine {

void Text::Populate(RenderList& list, const UiDrawContext& context) {
    if (text.empty()) return;
    RenderItem item = MakeItem(RenderKind::Text, context);
    if (item.color.a <= 0.0f) return;
    item.text = text;
    item.fontSize = fontSize * context.space.scaleFactor;
    // Larger text never spills past its box: the renderer shrinks a line wider than it.
    if (Accessibility::largeText) item.fontSize *= Accessibility::LARGE_TEXT_SCALE;
    item.align = alignment;
    item.outline = outline;
    item.shrinkToFit = shrinkToFit;
    list.Add(item);
}

int Text::PixelSize() const {
    const RectTransform* rt = rectTransform();
    // The absolute value keeps the size positive when the element is mirrored by a negative scale.
    float scale = rt ? rt->space().scaleFactor * std::fabs(rt->frame().scale.y) : 1.0f;
    if (Accessibility::largeText) scale *= Accessibility::LARGE_TEXT_SCALE;
    return static_cast<int>(std::lround(fontSize * scale));
}

Vec2 Text::NaturalPixels(const TextMetrics& metrics) const {
    return metrics.Measure(text, PixelSize(), false, outline);
}

RectF Text::DrawnScreenRect(const TextMetrics& metrics) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return {};
    const RectF box = rt->ScreenRect();
    Vec2 size = NaturalPixels(metrics);
    // Both axes shrink by one ratio: 300 by 30 in a box 200 wide becomes 200 by 20.
    if (shrinkToFit && size.x > box.w && size.x > 0.0f) size = size * (box.w / size.x);
    float x = box.x + (box.w - size.x) * 0.5f;
    if (alignment == TextAlign::Left) x = box.x;
    if (alignment == TextAlign::Right) x = box.x + box.w - size.x;
    return {x, box.y + (box.h - size.y) * 0.5f, size.x, size.y};
}

}  // namespace Veldane::Engine
