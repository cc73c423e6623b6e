#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderList.h"

namespace Veldane::Engine {
class SpriteCatalogue;
}

namespace Veldane::Game::UI {

// A review sheet of the game's art and sound on the canvas: every sprite of the set with its
// name, grouped, then every sound and music as a tile that plays it when tapped. Dragging
// scrolls; the sheet is cut into pages of one screen each.
class SpriteGallery final : public Engine::Component, public Engine::Drawable {
public:
    static constexpr float kHeaderHeight = 64.0f;  // the fixed title bar, canvas pixels

    // Lays out `sprites` and the sounds; `page` (from 0) is the first screen shown.
    void Build(const Engine::SpriteCatalogue& sprites, int page);

    int pageCount() const;
    float scroll() const { return scrollY; }
    void ScrollToPage(int page);
    // The sound or music name of the tile at canvas point `at`, or empty.
    std::string SoundAt(Engine::Vec2 at) const;
    const std::string& lastPlayed() const { return played; }

    void Update() override;
    void Submit(Engine::RenderList& list) override;

private:
    enum class Kind { Heading, Sprite, Sound, Music };
    struct Tile {
        Kind kind = Kind::Sprite;
        std::string name;   // sprite, sound or music name; the heading's text
        std::string label;  // what is written under it
        std::string icon;   // the sprite drawn (a sprite tile: itself)
        Engine::RectF box;  // in sheet pixels (y from the sheet's top)
        Engine::Vec2 spriteSize;
    };
    void AddHeading(const std::string& text, float& y);
    void Play(const Tile& tile);
    float PageHeight() const;
    float MaxScroll() const;

    std::vector<Tile> tiles;
    std::string title;
    std::string played;
    float sheetHeight = 0.0f;
    float scrollY = 0.0f;
    float pressY = 0.0f;
    float pressScroll = 0.0f;
    Engine::Vec2 pressAt{};
    bool dragging = false;
};

}  // namespace Veldane::Game::UI
