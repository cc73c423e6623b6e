/*
 * Turns the fields of a sprite or text component and its object's world transform into render
 * items. An empty name or text, or an alpha of 0 or less, adds nothing to the list. A sprite can
 * bring two enlarged copies for its high contrast outline, added before the sprite itself.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Accessibility.h"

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
    // A flip negates the scale and leaves `size` alone, so it cancels a mirroring the transform
    // already has: flipX on a scale of -2 gives 2.
    item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
    item.rotation = t.rotation();
    item.color = color;
    item.sprite = sprite;
    item.clipped = clipped;
    item.clip = clip;
    if (contrastOutline && Accessibility::highContrast) {
        // The sprite's own shape, darkened and a little larger, just under it.
        RenderItem edge = item;
        edge.scale = {item.scale.x * 1.16f, item.scale.y * 1.16f};
        // The alpha follows the sprite's, so the outline fades along with it: for a sprite at 0.5
        // it is 0.475.
        edge.color = {0.02f, 0.05f, 0.1f, 0.95f * color.a};
        edge.order = item.order - 1;
        list.Add(edge);
        RenderItem rim = item;
        rim.scale = {item.scale.x * 1.08f, item.scale.y * 1.08f};
        rim.color = {1.0f, 1.0f, 1.0f, 0.9f * color.a};
        rim.order = item.order - 1;
        list.Add(rim);
    }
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
