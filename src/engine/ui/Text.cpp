#include "engine/ui/Text.h"

namespace Veldane::Engine {

void Text::Populate(RenderList& list, const UiDrawContext& context) {
    if (text.empty()) return;
    RenderItem item = MakeItem(RenderKind::Text, context);
    if (item.color.a <= 0.0f) return;
    item.text = text;
    item.fontSize = fontSize * context.space.scaleFactor;
    item.align = alignment;
    item.outline = outline;
    list.Add(item);
}

}  // namespace Veldane::Engine
