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
    void ApplyClip(const RenderItem& item);
    void DrawSprite(const RenderItem& item, const Placement& at);
    void DrawSliced(const RenderItem& item, const Placement& at, const SpriteTextures::Texture& texture,
                    const SpriteInfo& sprite);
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
    SDL_Rect currentClip{};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::string> missing;  // sprite names asked for but not in the catalogue, reported once
};

}  // namespace Veldane::Engine::Sdl
