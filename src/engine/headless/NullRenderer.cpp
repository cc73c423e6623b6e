/*
 * Copies each frame's sorted items and view, then answers lookups by scanning that copy from the
 * front, so the first match in draw order wins. Each Draw replaces the copy.
 */
#include "engine/headless/NullRenderer.h"

namespace Veldane::Engine {

void NullRenderer::Draw(const RenderList& sorted, const RenderView& view) {
    last.assign(sorted.all().begin(), sorted.all().end());
    lastView = view;
    ++frames;
}

// The pointer leads into the stored frame, so it must not be kept past the next Draw.
const RenderItem* NullRenderer::FindSprite(std::string_view sprite) const {
    for (const RenderItem& item : last)
        if (item.kind == RenderKind::Sprite && item.sprite == sprite) return &item;
    return nullptr;
}

const RenderItem* NullRenderer::FindText(std::string_view text) const {
    for (const RenderItem& item : last)
        if (item.kind == RenderKind::Text && item.text == text) return &item;
    return nullptr;
}

int NullRenderer::CountSprites(std::string_view sprite) const {
    int n = 0;
    for (const RenderItem& item : last) n += item.kind == RenderKind::Sprite && item.sprite == sprite ? 1 : 0;
    return n;
}

}  // namespace Veldane::Engine
