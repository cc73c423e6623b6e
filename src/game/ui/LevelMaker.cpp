/*
 * Sets up the level map: lays sea tiles behind the rows, adds the harbour, scrolls to a starting
 * level and fills the cells the wrap scroll view hands over. Awake hooks OnInitializeItem to that
 * view, whose Reset and WrapContent call it with a cell and the 0-based level index it now shows.
 * PathOffset turns an index into a shift along the winding path, and LevelPosition adds it to the
 * view's grid position. Cell sizes and level count are read from the scroll view, so they must be
 * set before Start; maxPerLine exists in both classes and must agree.
 */
#include "game/ui/LevelMaker.h"

#include <algorithm>
#include <cmath>

#include "core/UiKit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/LevelButton.h"
#include "game/ui/UIWrapScrollView.h"

namespace Veldane::Game::UI {

using Core::UiKit;
using Engine::GameObject;
using Engine::Vec2;

namespace {
// Side of a square sea tile in pixels, and so the step at which BuildSea stacks tiles down from
// the top of mapArt.
constexpr float kSeaTile = 720.0f;
constexpr float kPathRise = 20.0f;  // how far the path swings up and down across a row
constexpr float kPi = 3.14159265f;

// Sea pieces laid over each tile of sea, so the long map never repeats within a screen.
struct Decoration {
    const char* sprite;
    Vec2 position;  // from the tile's centre
    Vec2 size;
};
// Every twenty levels the voyage reaches new waters: home seas, the coral reef, the northern sea.
struct Stretch {
    const char* sea;
    // Three layouts of four pieces; BuildSea takes them in turn by tile number, so neighbouring
    // tiles differ.
    Decoration tiles[3][4];
};
constexpr int kLevelsPerStretch = 20;
const Stretch kStretches[] = {
    {"map_sea",
     {{{"map_island_large", {-250, 150}, {280, 210}},
       {"map_rock", {290, -190}, {100, 75}},
       {"map_wave", {60, 300}, {110, 36}},
       {"map_wave", {-140, -290}, {110, 36}}},
      {{"map_island_small", {260, 200}, {220, 147}},
       {"map_cloud", {-210, 300}, {240, 120}},
       {"map_rock", {-300, -140}, {90, 68}},
       {"map_wave", {170, -250}, {110, 36}}},
      {{"map_compass", {-270, 230}, {150, 150}},
       {"map_island_small", {-240, -230}, {200, 134}},
       {"map_wave", {250, 80}, {110, 36}},
       {"map_palm", {300, -260}, {90, 120}}}}},
    {"map_sea_reef",
     {{{"map_reef_island", {-240, 170}, {280, 150}},
       {"map_coral", {290, -200}, {120, 105}},
       {"map_turtle", {40, 300}, {110, 86}},
       {"map_wave", {-150, -290}, {110, 36}}},
      {{"map_coral", {-290, 250}, {110, 96}},
       {"map_reef_island", {250, 210}, {240, 128}},
       {"map_turtle", {-280, -170}, {100, 78}},
       {"map_coral", {180, -270}, {100, 88}}},
      {{"map_compass", {-270, 230}, {150, 150}},
       {"map_reef_island", {-220, -230}, {240, 128}},
       {"map_wave", {250, 80}, {110, 36}},
       {"map_coral", {300, -250}, {110, 96}}}}},
    {"map_sea_north",
     {{{"map_iceberg", {-250, 160}, {200, 170}},
       {"map_storm_cloud", {240, 300}, {240, 140}},
       {"map_rock", {290, -190}, {100, 75}},
       {"map_wave", {-140, -290}, {110, 36}}},
      {{"map_whale", {250, 190}, {200, 130}},
       {"map_iceberg", {-280, -150}, {150, 128}},
       {"map_storm_cloud", {-200, 300}, {200, 117}},
       {"map_wave", {170, -250}, {110, 36}}},
      {{"map_compass", {-270, 230}, {150, 150}},
       {"map_iceberg", {260, -230}, {170, 145}},
       {"map_whale", {-230, -260}, {170, 110}},
       {"map_wave", {250, 80}, {110, 36}}}}},
};
constexpr int kStretchCount = static_cast<int>(sizeof(kStretches) / sizeof(kStretches[0]));
}  // namespace

void LevelMaker::RegisterTemplates(Engine::World& world) {
    world.RegisterTemplate(FILLER_TEMPLATE, [](Engine::World& w, GameObject* parent) -> GameObject& {
        // Anchor and pivot sit at the bottom centre, so the harbour stands on the lower edge of
        // its parent whatever the parent's height. Without a parent it becomes a plain root
        // object.
        GameObject& root = parent ? UiKit::MakeRect(w, *parent, "MapHarbour", {0.5f, 0}, {0.5f, 0}, {0, 0},
                                                    {720, 420}, {0.5f, 0})
                                  : w.CreateObject("MapHarbour");
        UiKit::MakeImage(w, root, "Island", "map_island_large", {-170, -10}, {380, 285});
        UiKit::MakeImage(w, root, "Lighthouse", "map_lighthouse", {230, 40}, {130, 216});
        UiKit::MakeImage(w, root, "Rock", "map_rock", {120, -140}, {110, 82});
        GameObject& sign = UiKit::MakeImage(w, root, "Sign", "panel_wood", {0, 130}, {380, 110});
        UiKit::MakeLabel(w, sign, "Text", "New seas coming soon", {0, 0}, {340, 60}, 28, UiKit::CREAM, true);
        return root;
    });
}

void LevelMaker::Awake() {
    // Has to be hooked before the scroll view's Reset, which sends the first cells through it. The
    // callback holds a bare `this`, so the view must not call it once this component is gone.
    if (wrapScrollView)
        wrapScrollView->onInitializeItem = [this](GameObject& go, int index) { OnInitializeItem(go, index); };
}

void LevelMaker::Start() {
    if (content && world().HasTemplate(fillerTemplate))
        world().Instantiate(fillerTemplate, &content->gameObject());
    BuildSea();
    // A lastScrollLevel of 0 counts as no last level, and the map opens on nextScrollLevel
    // instead.
    SetScrollCurrentLevel(lastScrollLevel > 0);
}

void LevelMaker::BuildSea() {
    if (!mapArt || !wrapScrollView) return;
    const float height = wrapScrollView->ContentHeight();
    // Rounded up so that the last tile covers the remainder: a height of 2000 gives 3 tiles.
    const int tiles = static_cast<int>(std::ceil(height / kSeaTile));
    Engine::World& w = world();
    for (int k = 0; k < tiles; ++k) {
        GameObject& tile =
            UiKit::MakeRect(w, *mapArt, "Sea" + std::to_string(k), {0.5f, 1}, {0.5f, 1},
                            {0, -kSeaTile * static_cast<float>(k)}, {kSeaTile, kSeaTile}, {0.5f, 1});
        // The tile's middle decides its waters, so a tile lying across a border keeps one look.
        // The modulo starts again after the last stretch: stretch 3, from level 61 on, is drawn as
        // stretch 0.
        const Stretch& stretch = kStretches[StretchAt(kSeaTile * (static_cast<float>(k) + 0.5f)) % kStretchCount];
        UiKit::AddImage(tile, stretch.sea).raycastTarget = false;
        for (const Decoration& d : stretch.tiles[k % 3])
            UiKit::MakeImage(w, tile, d.sprite, d.sprite, d.position, d.size);
    }
}

// Finds the row at `depth` and takes the stretch of that row's first level. With 4 levels per row,
// cells 200 high and no padding, depth 1080 is row 5, whose first index 20 gives stretch 1. A
// depth within the top padding counts as row 0.
int LevelMaker::StretchAt(float depth) const {
    if (!wrapScrollView || wrapScrollView->cellHeight <= 0.0f) return 0;
    const float rowDepth = depth - wrapScrollView->topPadding;
    const int row = std::max(0, static_cast<int>(rowDepth / wrapScrollView->cellHeight));
    return row * std::max(1, maxPerLine) / kLevelsPerStretch;
}

Vec2 LevelMaker::PathOffset(int index) const {
    const int perLine = std::max(1, maxPerLine);
    const float cellWidth = wrapScrollView ? wrapScrollView->cellWidth : 0.0f;
    const int row = index / perLine;
    const int column = index % perLine;
    // Odd rows are mirrored: with 4 per line, index 5 is row 1, column 1, shown in place 2, so it
    // shifts one cell to the right.
    const int shown = row % 2 == 0 ? column : perLine - 1 - column;
    const float centre = 0.5f * static_cast<float>(perLine - 1);
    // One full cosine turn across the row. With 4 places the outer two get -1 and rise by 20, the
    // inner two get 0.5 and sink by 10. A single column has centre 0, and the fixed 1 avoids
    // dividing by it.
    const float swing = centre > 0.0f ? std::cos(kPi * (static_cast<float>(shown) - centre) / centre) : 1.0f;
    return {cellWidth * static_cast<float>(shown - column), -kPathRise * swing};
}

Vec2 LevelMaker::LevelPosition(int index) const {
    if (!wrapScrollView) return {};
    const int perLine = std::max(1, maxPerLine);
    return wrapScrollView->CellPosition(index / perLine, index % perLine) + PathOffset(index);
}

void LevelMaker::OnInitializeItem(GameObject& go, int index) {
    // Reset passes -1 for a cell that has no level to show.
    if (index < 0) {
        go.SetActive(false);
        return;
    }
    // The cell may have been hidden by an earlier call, so it is switched on again.
    go.SetActive(true);
    LevelButton* button = go.GetComponentInChildren<LevelButton>();
    if (!button) return;
    // The shift goes to the button's rectTm; the cell has to keep its plain grid position, because
    // the scroll view's IndexAt reads the index back from it.
    if (button->rectTm) button->rectTm->SetAnchoredPosition(PathOffset(index));
    button->Initialize(index);
    // maxIndex is exclusive: with 40 levels, index 39 has no path onward.
    const bool hasNext = wrapScrollView && index + 1 < wrapScrollView->maxIndex;
    // A difference of two content positions. From index 3 to 4 with 4 per line both lie in the
    // rightmost place, so the path runs straight down by one cell height.
    button->SetPathTo(LevelPosition(index + 1) - LevelPosition(index), hasNext);
}

// Call it after the scroll view's Reset, which puts the content back at the top.
void LevelMaker::SetScrollCurrentLevel(bool isLast) {
    if (!content || !wrapScrollView) return;
    const int level = isLast ? lastScrollLevel : nextScrollLevel;
    // Level 14 with 4 per line is row 3, so the content scrolls down by one row; the first rows
    // stay at 0.
    const int row = std::max(level / std::max(1, maxPerLine) - 2, 0);
    float y = wrapScrollView->cellHeight * static_cast<float>(row);
    // Never past the end of the map: the scroll view would only spring back from there.
    float view = 0.0f;
    if (scrollRect)
        if (auto* rt = scrollRect->gameObject().GetComponent<Engine::RectTransform>())
            view = rt->frame().rectSize.y;
    // The inner max keeps the upper bound from going below 0 when the view is taller than the
    // content, as clamp needs ordered bounds.
    y = std::clamp(y, 0.0f, std::max(0.0f, wrapScrollView->ContentHeight() - view));
    content->SetAnchoredPosition({content->anchoredPosition().x, y});
    wrapScrollView->targetY = y;
    // Keeps the scroll view wrapping its cells in LateUpdate until the content is seen at targetY.
    wrapScrollView->hasTargetY = true;
    // Ends any movement still under way, which could carry the content off the new position.
    if (scrollRect) scrollRect->StopMovement();
}

}  // namespace Veldane::Game::UI
