#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/NineSlice.h"
#include "logging/DebugLog.h"

namespace Veldane::Engine::Sdl {
namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void Tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(texture, Channel(c.a));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Rotates a point about the origin clockwise on the screen (y down) by `degrees`.
SDL_FPoint Rotate(float x, float y, float cosA, float sinA) {
    return {x * cosA - y * sinA, x * sinA + y * cosA};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, const SpriteCatalogue& sprites, const std::string& fontDir,
                         Color bg, size_t textCapacity)
    : renderer(r),
      catalogue(sprites),
      spriteTextures(r, sprites),
      textCache(r, fontDir, textCapacity),
      background(bg) {}

SdlRenderer::Placement SdlRenderer::Place(const RenderItem& item) const {
    Placement at;
    Vec2 canvasCenter = item.position;
    Vec2 canvasSize{std::fabs(item.size.x * item.scale.x), std::fabs(item.size.y * item.scale.y)};
    float designToCanvas = std::max(std::fabs(item.scale.x), std::fabs(item.scale.y));
    if (item.space == RenderSpace::World) {
        const float ppu = CanvasPixelsPerUnit(view);
        canvasCenter = WorldToCanvas(view, item.position);
        canvasSize = canvasSize * ppu;
        designToCanvas *= ppu / kSpritePixelsPerUnit;
    }
    at.center = box.CanvasToOutput(canvasCenter);
    at.size = canvasSize * box.scale;
    at.flipX = item.size.x * item.scale.x < 0.0f;
    at.flipY = item.size.y * item.scale.y < 0.0f;
    at.angle = -static_cast<double>(item.rotation);
    at.designToOutput = designToCanvas * box.scale;
    return at;
}

void SdlRenderer::ApplyClip(const RenderItem& item) {
    SDL_Rect wanted = viewportRect;
    if (item.clipped) {
        Vec2 topLeft{item.clip.x, item.clip.y};
        Vec2 bottomRight{item.clip.x + item.clip.w, item.clip.y + item.clip.h};
        if (item.space == RenderSpace::World) {  // world y grows upwards
            topLeft = WorldToCanvas(view, {item.clip.x, item.clip.y + item.clip.h});
            bottomRight = WorldToCanvas(view, {item.clip.x + item.clip.w, item.clip.y});
        }
        const Vec2 a = box.CanvasToOutput(topLeft);
        const Vec2 b = box.CanvasToOutput(bottomRight);
        const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
        const int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
        const SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        if (!SDL_IntersectRect(&clip, &viewportRect, &wanted)) wanted = {0, 0, 0, 0};
    }
    if (SameRect(wanted, currentClip)) return;
    currentClip = wanted;
    if (wanted.w > 0 && wanted.h > 0) SDL_RenderSetClipRect(renderer, &wanted);
}

void SdlRenderer::Draw(const RenderList& sorted, const RenderView& cameraView) {
    view = cameraView;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    box = ComputeLetterbox({static_cast<float>(outW), static_cast<float>(outH)}, kCanvasSize);
    viewportRect = {static_cast<int>(box.viewport.x), static_cast<int>(box.viewport.y),
                    static_cast<int>(box.viewport.w), static_cast<int>(box.viewport.h)};

    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Color bg = ToSdl(background);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer, &viewportRect);
    SDL_RenderSetClipRect(renderer, &viewportRect);
    currentClip = viewportRect;

    for (const RenderItem& item : sorted.all()) {
        if (item.color.a <= 0.0f) continue;
        ApplyClip(item);
        if (currentClip.w <= 0 || currentClip.h <= 0) continue;
        const Placement at = Place(item);
        switch (item.kind) {
            case RenderKind::Sprite:
                DrawSprite(item, at);
                break;
            case RenderKind::Text:
                DrawText(item, at);
                break;
            case RenderKind::Rect:
                DrawRect(item, at);
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlRenderer::DrawSprite(const RenderItem& item, const Placement& at) {
    const SpriteInfo* sprite = catalogue.Find(item.sprite);
    if (!sprite) {
        if (std::find(missing.begin(), missing.end(), item.sprite) == missing.end()) {
            missing.emplace_back(item.sprite);
            Logging::DebugLog::Warning("sprites: no sprite named '" + missing.back() + "'");
        }
        return;
    }
    const bool sliced =
        item.nineSlice[0] > 0 || item.nineSlice[1] > 0 || item.nineSlice[2] > 0 || item.nineSlice[3] > 0;
    // A stretched panel needs the resolution of its borders, a plain sprite that of its size.
    const float need =
        sliced ? at.designToOutput : std::max(at.size.x / sprite->size.x, at.size.y / sprite->size.y);
    const SpriteTextures::Texture* texture = spriteTextures.Get(*sprite, need);
    if (!texture) return;
    if (sliced) {
        DrawSliced(item, at, *texture, *sprite);
        return;
    }
    Tint(texture->texture.get(), item.color);
    const SDL_FRect dst{at.center.x - at.size.x * 0.5f, at.center.y - at.size.y * 0.5f, at.size.x, at.size.y};
    const int flip = (at.flipX ? SDL_FLIP_HORIZONTAL : 0) | (at.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, texture->texture.get(), nullptr, &dst, at.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawSliced(const RenderItem& item, const Placement& at,
                             const SpriteTextures::Texture& texture, const SpriteInfo& sprite) {
    const SliceBorders design{item.nineSlice[0], item.nineSlice[1], item.nineSlice[2], item.nineSlice[3]};
    const SliceBorders src = design.Scaled(texture.width / sprite.size.x, texture.height / sprite.size.y);
    const SliceBorders dst = design.Scaled(at.designToOutput, at.designToOutput);
    SlicePiece pieces[9];
    const int count = SplitNineSlice(
        {-at.size.x * 0.5f, -at.size.y * 0.5f, at.size.x, at.size.y},
        {0, 0, static_cast<float>(texture.width), static_cast<float>(texture.height)}, src, dst, pieces);
    const float radians = static_cast<float>(at.angle * M_PI / 180.0);
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    const float fx = at.flipX ? -1.0f : 1.0f, fy = at.flipY ? -1.0f : 1.0f;
    const bool upright = at.angle == 0.0;
    // Geometry takes its tint from the vertex colours alone, so the texture's modulation is reset.
    Tint(texture.texture.get(), Color::White());
    const SDL_Color color = ToSdl(item.color);
    vertices.clear();
    indices.clear();
    for (int i = 0; i < count; ++i) {
        const RectF& d = pieces[i].dest;
        const RectF& s = pieces[i].src;
        const float xs[4] = {d.x, d.x + d.w, d.x + d.w, d.x};
        const float ys[4] = {d.y, d.y, d.y + d.h, d.y + d.h};
        const float us[4] = {s.x, s.x + s.w, s.x + s.w, s.x};
        const float vs[4] = {s.y, s.y, s.y + s.h, s.y + s.h};
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            const SDL_FPoint p = Rotate(xs[k] * fx, ys[k] * fy, cosA, sinA);
            SDL_FPoint corner{at.center.x + p.x, at.center.y + p.y};
            // Upright pieces meet on whole pixels: the software renderer fills each piece to its
            // own rounded edges, and a shared edge drawn twice shows as a line while a panel fades.
            if (upright) corner = {std::round(corner.x), std::round(corner.y)};
            vertices.push_back({corner, color, {us[k] / texture.width, vs[k] / texture.height}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    SDL_RenderGeometry(renderer, texture.texture.get(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

void SdlRenderer::DrawText(const RenderItem& item, const Placement& at) {
    if (item.text.empty()) return;
    float fontPixels = item.fontSize * std::fabs(item.scale.y) * box.scale;
    if (item.space == RenderSpace::World) fontPixels *= CanvasPixelsPerUnit(view);
    if (fontPixels < 1.0f) return;
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(fontPixels));
    style.outline = item.outline;
    style.bold = item.bold;
    style.align = item.align;
    const TextCache::Entry* entry = textCache.Get(item.text, style);
    if (!entry || !entry->texture) return;
    // Text past the largest cached size is drawn scaled up.
    float k = fontPixels > TextCache::kMaxPixelSize ? fontPixels / TextCache::kMaxPixelSize : 1.0f;
    // A line wider than its box shrinks to fit it rather than run over its panel.
    if (item.shrinkToFit && at.size.x > 0.0f && entry->width * k > at.size.x) k = at.size.x / entry->width;
    const float w = entry->width * k, h = entry->height * k;
    float x = at.center.x - w * 0.5f;
    if (item.align == TextAlign::Left) x = at.center.x - at.size.x * 0.5f;
    if (item.align == TextAlign::Right) x = at.center.x + at.size.x * 0.5f - w;
    // Whole pixels keep glyphs sharp when the text is not rotated.
    const bool upright = at.angle == 0.0;
    const SDL_FRect dst{upright ? std::round(x) : x,
                        upright ? std::round(at.center.y - h * 0.5f) : at.center.y - h * 0.5f, w, h};
    const SDL_FPoint pivot{at.center.x - dst.x, at.center.y - dst.y};
    Tint(entry->texture.get(), item.color);
    SDL_RenderCopyExF(renderer, entry->texture.get(), nullptr, &dst, at.angle, &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::DrawRect(const RenderItem& item, const Placement& at) {
    const SDL_Color c = ToSdl(item.color);
    if (at.angle == 0.0) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        const SDL_FRect r{at.center.x - at.size.x * 0.5f, at.center.y - at.size.y * 0.5f, at.size.x,
                          at.size.y};
        SDL_RenderFillRectF(renderer, &r);
        return;
    }
    const float radians = static_cast<float>(at.angle * M_PI / 180.0);
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    const float hx = at.size.x * 0.5f, hy = at.size.y * 0.5f;
    const float xs[4] = {-hx, hx, hx, -hx};
    const float ys[4] = {-hy, -hy, hy, hy};
    SDL_Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        const SDL_FPoint p = Rotate(xs[k], ys[k], cosA, sinA);
        quad[k] = {{at.center.x + p.x, at.center.y + p.y}, c, {0, 0}};
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, quad, 4, order, 6);
}

}  // namespace Veldane::Engine::Sdl
