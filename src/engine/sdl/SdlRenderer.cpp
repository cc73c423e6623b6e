/*
 * Draws a sorted render list with SDL's 2D renderer, either the whole canvas or only the areas
 * that changed. SetView fixes the camera and letterbox that Place, ClipOf and PlaceText then use,
 * so it has to run before them; Draw, DrawAreas and Damage call it first. Place turns an item into
 * output pixels, and the methods that draw sprites, text and rectangles work from its result.
 * Damage relies on the same placement to predict which pixels an item touches, so a change in how
 * something is drawn has to be matched in Bounds and Stretched.
 */
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// The modulation stays on the texture until it is set again, so each draw sets its own before
// using it.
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
    // World sizes are in units, so they are multiplied by the canvas pixels in a unit.
    // designToCanvas counts from design pixels instead, hence the division: where a unit covers
    // half of kSpritePixelsPerUnit, it is halved.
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
    // SDL turns clockwise for positive angles, so an item's rotation is in counter-clockwise
    // degrees.
    at.angle = -static_cast<double>(item.rotation);
    at.designToOutput = designToCanvas * box.scale;
    return at;
}

// The clip stays upright even when its item is turned. Its edges round outwards so that pixels
// partly inside are kept: 10.3 to 20.2 becomes x 10 and width 11.
SDL_Rect SdlRenderer::ClipOf(const RenderItem& item) const {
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
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// currentClip remembers the clip last asked for, so a run of items with the same clip costs no
// further SDL calls. An empty clip is recorded but not passed to SDL, which still holds the
// previous one, so nothing may be drawn under it; DrawInside skips such items.
void SdlRenderer::ApplyClip(const RenderItem& item) {
    SDL_Rect wanted = frameClip;
    if (item.clipped) {
        const SDL_Rect clip = ClipOf(item);
        if (!SDL_IntersectRect(&clip, &frameClip, &wanted)) wanted = {0, 0, 0, 0};
    }
    if (SameRect(wanted, currentClip)) return;
    currentClip = wanted;
    if (wanted.w > 0 && wanted.h > 0) SDL_RenderSetClipRect(renderer, &wanted);
}

void SdlRenderer::SetView(const RenderView& cameraView) {
    view = cameraView;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    box = ComputeLetterbox({static_cast<float>(outW), static_cast<float>(outH)}, kCanvasSize);
    viewportRect = {static_cast<int>(box.viewport.x), static_cast<int>(box.viewport.y),
                    static_cast<int>(box.viewport.w), static_cast<int>(box.viewport.h)};
}

// The whole pixels an item can touch, cut to the viewport and to its own clip; empty when it shows
// nothing. Text goes through PlaceText, and so through the text cache.
SDL_Rect SdlRenderer::Bounds(const RenderItem& item) {
    const Placement at = Place(item);
    Vec2 center = at.center, half = at.size * 0.5f;
    SDL_FRect text{};
    if (item.kind == RenderKind::Text) {
        if (!PlaceText(item, at, text)) return {0, 0, 0, 0};
        // Turned about the box's centre, as it is drawn.
        const float x0 = std::min(text.x, at.center.x), x1 = std::max(text.x + text.w, at.center.x);
        const float y0 = std::min(text.y, at.center.y), y1 = std::max(text.y + text.h, at.center.y);
        // The text need not be centred on the pivot, so the half size reaches to its farther side.
        // Text from x 40 to 80 about a centre at 100 gives 60, covering 40 to 160.
        half = {std::max(at.center.x - x0, x1 - at.center.x), std::max(at.center.y - y0, y1 - at.center.y)};
        if (at.angle == 0.0) {
            center = {text.x + text.w * 0.5f, text.y + text.h * 0.5f};
            half = {text.w * 0.5f, text.h * 0.5f};
        }
    }
    // Turned, it covers the box around its turned corners.
    const float radians = static_cast<float>(at.angle * M_PI / 180.0);
    const float c = std::fabs(std::cos(radians)), sn = std::fabs(std::sin(radians));
    // A half size of 30 by 10 turned by 90 degrees becomes 10 by 30.
    const float hx = half.x * c + half.y * sn, hy = half.x * sn + half.y * c;
    constexpr float kPad = 2.0f;  // smoothing and outlines reach a pixel past the edge
    const int x0 = static_cast<int>(std::floor(center.x - hx - kPad));
    const int y0 = static_cast<int>(std::floor(center.y - hy - kPad));
    const int x1 = static_cast<int>(std::ceil(center.x + hx + kPad));
    const int y1 = static_cast<int>(std::ceil(center.y + hy + kPad));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_Rect onCanvas{};
    if (!SDL_IntersectRect(&r, &viewportRect, &onCanvas)) return {0, 0, 0, 0};
    if (!item.clipped) return onCanvas;
    const SDL_Rect clip = ClipOf(item);
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&onCanvas, &clip, &inside)) return {0, 0, 0, 0};
    return inside;
}

// Tells whether SDL has to scale an upright picture's texture to fit its place. The texture is
// asked for with the same need as in DrawSprite, so that the one measured here is the one drawn.
bool SdlRenderer::Stretched(const RenderItem& item) {
    const Placement at = Place(item);
    if (at.angle != 0.0 || at.flipX || at.flipY) return false;  // stretched off the output, then copied
    if (item.kind == RenderKind::Text) {
        SDL_FRect dst{};
        const TextCache::Entry* entry = PlaceText(item, at, dst);
        return entry && (static_cast<int>(dst.w) != entry->width || static_cast<int>(dst.h) != entry->height);
    }
    if (item.kind != RenderKind::Sprite) return false;
    if (item.nineSlice[0] > 0 || item.nineSlice[1] > 0 || item.nineSlice[2] > 0 || item.nineSlice[3] > 0)
        return false;  // drawn as shapes
    const SpriteInfo* sprite = catalogue.Find(item.sprite);
    if (!sprite) return false;
    // The more demanding axis decides: a 100 by 50 sprite drawn at 150 by 100 needs max(1.5, 2) =
    // 2. Should the texture then be 200 by 100, its width differs from 150 and it counts as
    // stretched.
    const float need = std::max(at.size.x / sprite->size.x, at.size.y / sprite->size.y);
    const SpriteTextures::Texture* texture = spriteTextures.Get(*sprite, need);
    // The output takes whole pixels of the size asked for.
    return texture && (static_cast<int>(at.size.x) != texture->width || static_cast<int>(at.size.y) != texture->height);
}

// Gives the areas to redraw so that the last frame becomes this one. Entries of changed must be
// valid indices into now, and before is matched by the same index. Both are placed with
// cameraView, so the result holds only if the last frame had the same view and output size.
std::vector<SDL_Rect> SdlRenderer::Damage(const RenderList& now, const std::vector<RenderItem>& before,
                                          const std::vector<size_t>& changed, const RenderView& cameraView) {
    SetView(cameraView);
    std::vector<SDL_Rect> areas;
    const auto add = [&areas](SDL_Rect r) {
        if (r.w > 0 && r.h > 0) areas.push_back(r);
    };
    // An item's old place has to be repainted as well as its new one, or its old picture would
    // stay behind. An index past the end of before has no old place.
    for (size_t i : changed) {
        add(Bounds(now.all()[i]));
        if (i < before.size()) add(Bounds(before[i]));
    }
    // A picture stretched upright onto the output is sampled a little differently where an
    // area's edge cuts it, so an area takes in every such picture it reaches into (pictures drawn
    // at their own size, turned or flipped ones, slices and fills come out the same however they
    // are cut); overlapping or touching areas become one, so each pixel is drawn once.
    bounds.clear();
    for (const RenderItem& item : now.all())
        if (item.color.a > 0.0f && Stretched(item)) bounds.push_back(Bounds(item));
    // Merging two areas or growing one can bring others into reach, so the search restarts after a
    // change. It ends because a merge leaves fewer areas and growth stays within the viewport.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t a = 0; a < areas.size() && !grew; ++a)
            for (size_t b = a + 1; b < areas.size() && !grew; ++b) {
                // One pixel wider on each side, so areas that merely touch count too: one covering
                // x 0 to 9 meets one starting at 10.
                SDL_Rect near{areas[a].x - 1, areas[a].y - 1, areas[a].w + 2, areas[a].h + 2};
                if (!SDL_HasIntersection(&near, &areas[b])) continue;
                SDL_UnionRect(&areas[a], &areas[b], &areas[a]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
                grew = true;
            }
        for (size_t a = 0; a < areas.size() && !grew; ++a)
            for (const SDL_Rect& b : bounds) {
                if (!SDL_HasIntersection(&b, &areas[a])) continue;
                SDL_Rect both{};
                SDL_UnionRect(&areas[a], &b, &both);
                // The picture is already inside, and reporting growth here would keep the loop
                // running for ever.
                if (SameRect(both, areas[a])) continue;
                areas[a] = both;
                grew = true;
            }
    }
    // In a 1000 by 600 viewport, areas totalling more than 300000 pixels clear the list. An empty
    // result therefore means either that nothing visible changed or that a whole pass is due.
    long long area = 0;
    for (const SDL_Rect& r : areas) area += static_cast<long long>(r.w) * r.h;
    // Past half the screen, one whole pass costs less than several partial ones.
    if (area * 2 > static_cast<long long>(viewportRect.w) * viewportRect.h) areas.clear();
    return areas;
}

// Repaints one area from the background up, in list order, so later items cover earlier ones. With
// cull set, items whose bounds miss the area are skipped.
void SdlRenderer::DrawInside(const RenderList& sorted, const SDL_Rect& area, bool cull) {
    frameClip = area;
    const SDL_Color bg = ToSdl(background);
    // The background replaces the old pixels instead of blending, and its own alpha is ignored, so
    // nothing of the last frame shows through.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderSetClipRect(renderer, &area);
    SDL_RenderFillRect(renderer, &area);
    currentClip = area;
    for (const RenderItem& item : sorted.all()) {
        if (item.color.a <= 0.0f) continue;
        if (cull) {
            const SDL_Rect bounds = Bounds(item);
            if (!SDL_HasIntersection(&bounds, &area)) continue;
        }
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
}

// Clears the whole output to black first, which also blackens the bars around the viewport.
// Presenting the frame is left to the caller.
void SdlRenderer::Draw(const RenderList& sorted, const RenderView& cameraView) {
    SetView(cameraView);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawInside(sorted, viewportRect, false);
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Repaints only the given areas and does not clear, so the render target must still hold the last
// frame.
void SdlRenderer::DrawAreas(const RenderList& sorted, const RenderView& cameraView,
                            const std::vector<SDL_Rect>& areas) {
    SetView(cameraView);
    for (const SDL_Rect& area : areas) {
        SDL_Rect inside{};
        if (SDL_IntersectRect(&area, &viewportRect, &inside)) DrawInside(sorted, inside, true);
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
    // Borders are given in design pixels and needed in both texture and output pixels. A border of
    // 10 on a 100-wide sprite with a 200-wide texture takes 20 texture pixels, and at
    // designToOutput 1.5 it covers 15 on the output.
    const SliceBorders src = design.Scaled(texture.width / sprite.size.x, texture.height / sprite.size.y);
    const SliceBorders dst = design.Scaled(at.designToOutput, at.designToOutput);
    SlicePiece pieces[9];
    // The panel is split around the origin, so the loop can flip and turn each corner about the
    // panel's centre before moving it into place.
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
        // Two triangles for each piece, sharing a diagonal: the third piece has base 8 and gives
        // 8, 9, 10 and 8, 10, 11.
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    SDL_RenderGeometry(renderer, texture.texture.get(), vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// Finds the text's texture and where it goes, for Bounds, Stretched and DrawText alike, so that
// the three agree. Null means there is nothing to draw: empty text, a font under one output pixel,
// or no texture.
const TextCache::Entry* SdlRenderer::PlaceText(const RenderItem& item, const Placement& at, SDL_FRect& dst) {
    if (item.text.empty()) return nullptr;
    float fontPixels = item.fontSize * std::fabs(item.scale.y) * box.scale;
    if (item.space == RenderSpace::World) fontPixels *= CanvasPixelsPerUnit(view);
    if (fontPixels < 1.0f) return nullptr;
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(fontPixels));
    style.outline = item.outline;
    style.bold = item.bold;
    style.align = item.align;
    const TextCache::Entry* entry = textCache.Get(item.text, style);
    if (!entry || !entry->texture) return nullptr;
    // Text past the largest cached size is drawn scaled up.
    float k = fontPixels > TextCache::kMaxPixelSize ? fontPixels / TextCache::kMaxPixelSize : 1.0f;
    // A line wider than its box shrinks to fit it rather than run over its panel.
    if (item.shrinkToFit && at.size.x > 0.0f && entry->width * k > at.size.x) k = at.size.x / entry->width;
    // An entry of 400 by 40 shrunk into a box 300 wide has k = 0.75, and so is drawn at 300 by 30.
    const float w = entry->width * k, h = entry->height * k;
    float x = at.center.x - w * 0.5f;
    if (item.align == TextAlign::Left) x = at.center.x - at.size.x * 0.5f;
    if (item.align == TextAlign::Right) x = at.center.x + at.size.x * 0.5f - w;
    // Whole pixels keep glyphs sharp when the text is not rotated.
    const bool upright = at.angle == 0.0;
    dst = {upright ? std::round(x) : x, upright ? std::round(at.center.y - h * 0.5f) : at.center.y - h * 0.5f, w, h};
    return entry;
}

void SdlRenderer::DrawText(const RenderItem& item, const Placement& at) {
    SDL_FRect dst{};
    const TextCache::Entry* entry = PlaceText(item, at, dst);
    if (!entry) return;
    // The pivot is relative to dst and lies at the item's centre, not the text's: with dst.x 40
    // and a centre at 100 it is 60. The item's flips are not applied, so text is not mirrored.
    const SDL_FPoint pivot{at.center.x - dst.x, at.center.y - dst.y};
    Tint(entry->texture.get(), item.color);
    SDL_RenderCopyExF(renderer, entry->texture.get(), nullptr, &dst, at.angle, &pivot, SDL_FLIP_NONE);
}

void SdlRenderer::DrawRect(const RenderItem& item, const Placement& at) {
    const SDL_Color c = ToSdl(item.color);
    // SDL_RenderFillRectF takes no angle, so a turned rectangle is built below from two triangles.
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
