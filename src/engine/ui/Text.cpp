#include "engine/ui/Text.h"

#include "engine/Accessibility.h"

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
    list.Add(item);
}

}  // namespace Veldane::Engine
