#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"

namespace Veldane::Engine {

void SpriteRenderer::Submit(RenderList& list) {
    if (sprite.empty() || color.a <= 0.0f) return;
    const Transform& t = transform();
    RenderItem item;
    item.kind = RenderKind::Sprite;
    item.space = RenderSpace::World;
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.position = t.position();
    item.size = size;
    const Vec2 s = t.lossyScale();
    item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
    item.rotation = t.rotation();
    item.color = color;
    item.sprite = sprite;
    list.Add(item);
}

void TextRenderer::Submit(RenderList& list) {
    if (text.empty() || color.a <= 0.0f) return;
    const Transform& t = transform();
    RenderItem item;
    item.kind = RenderKind::Text;
    item.space = RenderSpace::World;
    item.sortingLayer = sortingLayer;
    item.order = sortingOrder;
    item.position = t.position();
    item.scale = t.lossyScale();
    item.rotation = t.rotation();
    item.color = color;
    item.text = text;
    item.fontSize = fontSize;
    item.outline = outline;
    item.align = align;
    list.Add(item);
}

}  // namespace Veldane::Engine
