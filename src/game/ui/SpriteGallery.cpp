/*
 * Lays out sprites, sounds and music as one tall sheet of tiles, scrolls it by page or drag, and
 * plays a sound tile when it is tapped. Build fills `tiles` in sheet coordinates and sets
 * sheetHeight, on which the paging and scroll limits rest, so it comes before the other calls.
 * Update turns pointer input into scrollY, a played clip and the title; Submit draws the tiles
 * shifted up by scrollY, with the title bar over them. At scroll 0, sheet and canvas coordinates
 * are the same.
 */
#include "game/ui/SpriteGallery.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/SoundNames.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RenderView.h"
#include "engine/Sprites.h"
#include "engine/World.h"

namespace Veldane::Game::UI {

namespace {
constexpr float kMargin = 16.0f;
constexpr int kColumns = 4;
constexpr float kTileHeight = 150.0f;
constexpr float kArtBox = 112.0f;  // the square each sprite is fitted into
constexpr float kHeadingHeight = 48.0f;
constexpr float kLabelSize = 13.0f;
constexpr float kTapSlop = 12.0f;  // a press that moves less than this is a tap, not a drag

// Width of one column once the side margins are taken off the canvas.
float TileWidth() { return (Engine::kCanvasSize.x - 2.0f * kMargin) / kColumns; }

// Groups in the order a reviewer walks the set: the board first, then everything around it.
int GroupRank(const std::string& group) {
    // A group missing from this list gets 11, the list's length, and so sorts after the listed
    // ones.
    static const char* order[] = {"jewels", "specials", "blocks", "layers", "collectables", "goldbars",
                                  "board", "fx", "ui", "map", "mascot"};
    for (int i = 0; i < static_cast<int>(std::size(order)); ++i)
        if (group == order[i]) return i;
    return static_cast<int>(std::size(order));
}
}  // namespace

// Moves `y` past the heading, so the caller goes on laying out right beneath it.
void SpriteGallery::AddHeading(const std::string& text, float& y) {
    Tile h;
    h.kind = Kind::Heading;
    h.name = text;
    h.box = {kMargin, y, Engine::kCanvasSize.x - 2.0f * kMargin, kHeadingHeight};
    tiles.push_back(h);
    y += kHeadingHeight;
}

void SpriteGallery::Build(const Engine::SpriteCatalogue& sprites, int page) {
    tiles.clear();
    // Keyed by rank, then name, so groups of equal rank fall in alphabetical order. The pointers
    // refer into the catalogue and are used only during this call.
    std::map<std::pair<int, std::string>, std::vector<const Engine::SpriteInfo*>> groups;
    for (const Engine::SpriteInfo& s : sprites.sprites()) groups[{GroupRank(s.group), s.group}].push_back(&s);

    // Starts below the title bar, so sheetHeight includes the bar's height.
    float y = kHeaderHeight;
    // Places tiles left to right, four to a row, and moves `y` past them. Tile 5 goes to row 1,
    // column 1; 9 tiles take 3 rows, 450 pixels, plus a gap of 8.
    auto addGrid = [&](std::vector<Tile>& row) {
        for (size_t i = 0; i < row.size(); ++i) {
            row[i].box = {kMargin + static_cast<float>(i % kColumns) * TileWidth(),
                          y + static_cast<float>(i / kColumns) * kTileHeight, TileWidth(), kTileHeight};
            tiles.push_back(row[i]);
        }
        y += std::ceil(static_cast<float>(row.size()) / kColumns) * kTileHeight + 8.0f;
    };
    for (const auto& [key, list] : groups) {
        AddHeading(key.second + " (" + std::to_string(list.size()) + ")", y);
        std::vector<Tile> row;
        for (const Engine::SpriteInfo* s : list) {
            Tile t;
            t.name = t.label = t.icon = s->name;
            // The tighter side decides: a 224 by 56 sprite gets 0.5 and is shown 112 by 56. A 10
            // by 10 one would get 11.2, which the next line caps at 3, so it is shown 30 by 30.
            // The floor of 1 avoids dividing by zero.
            const float k = std::min(kArtBox / std::max(s->size.x, 1.0f), kArtBox / std::max(s->size.y, 1.0f));
            t.spriteSize = s->size * std::min(k, 3.0f);  // small particles are shown larger, but not blown up
            row.push_back(t);
        }
        addGrid(row);
    }
    const struct {
        Kind kind;
        const char* heading;
        const std::string_view* names;
        size_t count;
    } audio[] = {{Kind::Sound, "sounds (tap to play)", Core::kSoundNames, Core::kSoundCount},
                 {Kind::Music, "music (tap to play, again to stop)", Core::kMusicNames, Core::kMusicCount}};
    for (const auto& a : audio) {
        AddHeading(a.heading, y);
        std::vector<Tile> row;
        for (size_t i = 0; i < a.count; ++i) {
            Tile t;
            t.kind = a.kind;
            t.name = t.label = std::string(a.names[i]);
            // With no such sprite the icon stays empty, and Submit draws just the card and the
            // label.
            t.icon = sprites.Find("button_sound_on") ? "button_sound_on" : "";
            t.spriteSize = {72.0f, 72.0f};
            row.push_back(t);
        }
        addGrid(row);
    }
    // Must be set before ScrollToPage, which reads it through pageCount and MaxScroll.
    sheetHeight = y + kMargin;
    ScrollToPage(page);
}

float SpriteGallery::PageHeight() const { return Engine::kCanvasSize.y - kHeaderHeight; }

// The sheet's end stops at the canvas's lower edge; a sheet shorter than the canvas does not
// scroll.
float SpriteGallery::MaxScroll() const { return std::max(0.0f, sheetHeight - Engine::kCanvasSize.y); }

// The part below the title bar, cut into pages and rounded up: 3000 pixels in pages of 1200 make
// 3.
int SpriteGallery::pageCount() const {
    return std::max(1, static_cast<int>(std::ceil((sheetHeight - kHeaderHeight) / PageHeight())));
}

void SpriteGallery::ScrollToPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    // The last page is usually not full, so it stops at the sheet's end and still shows part of
    // the page before.
    scrollY = std::min(static_cast<float>(page) * PageHeight(), MaxScroll());
    // The number follows the scroll actually reached, rounded to the nearest page: 1400 in pages
    // of 1000 gives floor(1.9) + 1 = 2.
    const int shown = static_cast<int>(std::floor(scrollY / PageHeight() + 0.5f)) + 1;
    title = "Art and sound - page " + std::to_string(shown) + " of " + std::to_string(pageCount());
}

std::string SpriteGallery::SoundAt(Engine::Vec2 at) const {
    // Tiles scrolled beneath the title bar are hidden, so a point on the bar hits none of them.
    if (at.y < kHeaderHeight) return {};
    const Engine::Vec2 sheet{at.x, at.y + scrollY};
    for (const Tile& t : tiles)
        if ((t.kind == Kind::Sound || t.kind == Kind::Music) && t.box.Contains(sheet)) return t.name;
    return {};
}

// Plays the tile's clip and records the outcome in `played`, which Update adds to the title.
void SpriteGallery::Play(const Tile& tile) {
    Engine::AudioSystem& audio = Engine::AudioSystem::Current();
    const Engine::AudioClip* clip = audio.LoadClip(tile.name);
    if (!clip) {
        played = tile.name + " (missing)";
        return;
    }
    if (tile.kind == Kind::Music) {
        // Tapping the music that is already playing stops it. The test compares clip pointers, so
        // it relies on LoadClip giving the same pointer for the same name.
        if (audio.CurrentMusic() == clip) {
            audio.StopMusic();
            played = tile.name + " (stopped)";
            return;
        }
        audio.PlayMusic(*clip, true);
    } else {
        audio.Play(*clip);
    }
    played = tile.name;
}

void SpriteGallery::Update() {
    const Engine::Input& input = world().input();
    const Engine::Vec2 at = input.pointerPosition();
    // Keeps where the press began and the scroll at that time; the drag is measured from both
    // rather than summed up frame by frame.
    if (input.pointerDown()) {
        pressAt = at;
        pressY = at.y;
        pressScroll = scrollY;
        dragging = false;
    }
    if (input.pointerHeld() || input.pointerUp()) {
        // Stays set until the next press, so a drag that returns to its start does not count as a
        // tap. Sideways movement is not considered.
        if (std::fabs(at.y - pressY) > kTapSlop) dragging = true;
        // Moving the pointer up by 100 scrolls the sheet 100 further down. The release frame is
        // included, so the last bit of movement counts.
        if (dragging) scrollY = std::clamp(pressScroll - (at.y - pressY), 0.0f, MaxScroll());
    }
    if (input.pointerUp() && !dragging) {
        // Uses the press point, so the tile first touched is the one played, even if the pointer
        // slid a little.
        const std::string name = SoundAt(pressAt);
        // SoundAt gives just a name, so the tile is looked up again; the kind test passes over a
        // sprite or heading of the same name.
        for (const Tile& t : tiles)
            if (!name.empty() && t.name == name && t.kind != Kind::Sprite && t.kind != Kind::Heading) {
                Play(t);
                break;
            }
    }
    const int shown = static_cast<int>(std::floor(scrollY / PageHeight() + 0.5f)) + 1;
    title = "Art and sound - page " + std::to_string(shown) + " of " + std::to_string(pageCount());
    if (!played.empty()) title += "  |  " + played;
}

void SpriteGallery::Submit(Engine::RenderList& list) {
    // One item is reused for everything drawn, so values set for one part carry over to the next.
    // That is why bold and order are put back after use.
    Engine::RenderItem item;
    item.space = Engine::RenderSpace::Screen;
    const float top = kHeaderHeight, bottom = Engine::kCanvasSize.y;
    // Tiles partly in view count too; what reaches under the title bar is covered by it.
    auto onScreen = [&](const Engine::RectF& box) {
        return box.y + box.h - scrollY > top && box.y - scrollY < bottom;
    };
    for (const Tile& t : tiles) {
        if (!onScreen(t.box)) continue;
        const float x = t.box.x + t.box.w * 0.5f;
        const float y = t.box.y - scrollY;
        if (t.kind == Kind::Heading) {
            item.kind = Engine::RenderKind::Rect;
            item.position = {x, y + t.box.h * 0.5f};
            item.size = {t.box.w, t.box.h - 8.0f};
            item.color = Engine::Color::Hex(0x16425E);
            list.Add(item);
            item.kind = Engine::RenderKind::Text;
            item.text = t.name;
            item.fontSize = 24.0f;
            item.bold = true;
            item.color = Engine::Color::Hex(0xFFE08A);
            list.Add(item);
            item.bold = false;
            continue;
        }
        // A light card behind each tile, so dark and light art both show their edges.
        item.kind = Engine::RenderKind::Rect;
        item.position = {x, y + t.box.h * 0.5f};
        item.size = {t.box.w - 8.0f, t.box.h - 8.0f};
        item.color = t.kind == Kind::Sprite ? Engine::Color::Hex(0x1F5577) : Engine::Color::Hex(0x2B6B3F);
        list.Add(item);
        if (!t.icon.empty()) {
            item.kind = Engine::RenderKind::Sprite;
            item.sprite = t.icon;
            item.position = {x, y + 12.0f + kArtBox * 0.5f};
            item.size = t.spriteSize;
            item.color = Engine::Color::White();
            // Within a tile the card has order 0, the icon 1 and the label 2; the title bar uses
            // 10 and 11 to stay above them.
            item.order = 1;
            list.Add(item);
            item.order = 0;
        }
        item.kind = Engine::RenderKind::Text;
        item.text = t.label;
        item.fontSize = kLabelSize;
        item.position = {x, y + t.box.h - 16.0f};
        item.size = {t.box.w - 8.0f, 18.0f};
        item.color = Engine::Color::White();
        item.order = 2;
        list.Add(item);
        item.order = 0;
    }
    // The title bar stays put over the scrolling sheet.
    item.kind = Engine::RenderKind::Rect;
    item.order = 10;
    item.position = {Engine::kCanvasSize.x * 0.5f, kHeaderHeight * 0.5f};
    item.size = {Engine::kCanvasSize.x, kHeaderHeight};
    item.color = Engine::Color::Hex(0x0B2A3F);
    list.Add(item);
    item.kind = Engine::RenderKind::Text;
    item.order = 11;
    item.text = title;
    item.fontSize = 22.0f;
    item.bold = true;
    item.color = Engine::Color::White();
    list.Add(item);
}

}  // namespace Veldane::Game::UI
