#pragma once
// Draws a sorted render list with an SDL_Renderer. Internal to the SDL backend.
#include <string>
#include <vector>

#include "engine/Letterbox.h"
#include "engine/Renderer.h"
#include "engine/Sprites.h"
#include "engine/sdl/SdlHandles.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/TextCache.h"

namespace Veldane::Engine::Sdl {

// World-space sprites are designed at this many pixels per world unit (nine-slice borders of
// world items are scaled from it).
inline constexpr float kSpritePixelsPerUnit = 100.0f;

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const SpriteCatalogue& catalogue, const std::string& fontDir,
                Color background, size_t textCapacity = TextCache::kDefaultCapacity);

    // Clears the output, fills the canvas with the background and draws every item.
    void Draw(const RenderList& sorted, const RenderView& view) override;
    // Where the output must change to go from showing `before` to showing `now` when the items at
    // `changed` are all that differ: a few rectangles, each the footprint of some items as they
    // were and as they are. Empty when they cover most of the screen (draw it whole then).
    std::vector<SDL_Rect> Damage(const RenderList& now, const std::vector<RenderItem>& before,
                                 const std::vector<size_t>& changed, const RenderView& view);
    // Draws only inside `areas` (output pixels, from Damage): the background and every item that
    // reaches into them, as Draw would there. The rest of the output keeps what it showed, so
    // this suits only a renderer whose output survives presenting (the software one).
    void DrawAreas(const RenderList& sorted, const RenderView& view, const std::vector<SDL_Rect>& areas);

    const Letterbox& letterbox() const { return box; }
    SpriteTextures& sprites() { return spriteTextures; }
    TextCache& texts() { return textCache; }
    int missingSpriteCount() const { return static_cast<int>(missing.size()); }

private:
    // An item placed on the output: centre and size in output pixels, angle for SDL (clockwise).
    struct Placement {
        Vec2 center;
        Vec2 size;  // before flips, always positive
        bool flipX = false;
        bool flipY = false;
        double angle = 0.0;
        float designToOutput = 1.0f;  // output pixels per design pixel of a sprite's borders
    };
    Placement Place(const RenderItem& item) const;
    void SetView(const RenderView& view);
    // The output pixels `item` can touch, clip included (empty when nothing).
    SDL_Rect Bounds(const RenderItem& item);
    // The background and every item inside `area`; items wholly outside it are skipped when
    // `cull`.
    void DrawInside(const RenderList& sorted, const SDL_Rect& area, bool cull);
    SDL_Rect ClipOf(const RenderItem& item) const;  // the item's own clip on the output
    // Drawn by stretching a picture upright onto the output, which samples it differently where
    // a clip cuts it.
    bool Stretched(const RenderItem& item);
    void ApplyClip(const RenderItem& item);
    void DrawSprite(const RenderItem& item, const Placement& at);
    void DrawSliced(const RenderItem& item, const Placement& at, const SpriteTextures::Texture& texture,
                    const SpriteInfo& sprite);
    // Where a text goes on the output (its texture's rectangle before turning); null for none.
    const TextCache::Entry* PlaceText(const RenderItem& item, const Placement& at, SDL_FRect& dst);
    void DrawText(const RenderItem& item, const Placement& at);
    void DrawRect(const RenderItem& item, const Placement& at);

    SDL_Renderer* renderer;
    const SpriteCatalogue& catalogue;
    SpriteTextures spriteTextures;
    TextCache textCache;
    Color background;
    Letterbox box;
    RenderView view;
    SDL_Rect viewportRect{};
    SDL_Rect frameClip{};  // what this pass may draw on: the canvas, or one damaged area of it
    SDL_Rect currentClip{};
    std::vector<SDL_Rect> bounds;  // of each item of the frame being judged
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::string> missing;  // sprite names asked for but not in the catalogue, reported once
};

}  // namespace Veldane::Engine::Sdl
