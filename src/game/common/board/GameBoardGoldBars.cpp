// Gold bars under syrup and dust: found on the level, freed when their last covering is cleared.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "logging/DebugLog.h"

namespace Veldane::Game::Common {

// Turns the gold bar marks in the level's tile records into a list of bars, each holding its
// cells, and collects a bar once its cells are clear. CreateGoldBars rebuilds goldbarLevelDatas
// and gives the bars their scene objects; CheckGoldBar then looks up a cell in that list, so it
// finds nothing until the list is built. Size is the one source of bar dimensions, and a type it
// does not know comes out as 0 by 0.
void GameBoard::GoldBarLevelData::Size(GoldBarType type, int& columns, int& rows) {
    switch (type) {
        case GoldBarType::Goldbar1x2: columns = 1; rows = 2; return;
        case GoldBarType::Goldbar2x1: columns = 2; rows = 1; return;
        case GoldBarType::Goldbar2x2: columns = 2; rows = 2; return;
        case GoldBarType::Goldbar2x3: columns = 2; rows = 3; return;
        case GoldBarType::Goldbar3x2: columns = 3; rows = 2; return;
        case GoldBarType::Goldbar3x3: columns = 3; rows = 3; return;
        default: columns = 0; rows = 0; return;
    }
}

// Sizes the list for InitIndex, which writes by position; until that runs every entry is 0, so
// ContainIndex would match cell 0.
GameBoard::GoldBarLevelData::GoldBarLevelData(GoldBarType type) : goldBarType(type) {
    int columns = 0, rows = 0;
    Size(type, columns, rows);
    indexes.assign(static_cast<size_t>(columns * rows), 0);
}

// Cells run row by row from the lowest index: a 2x3 bar at 12 on a board 9 wide covers 12, 13, 21,
// 22, 30 and 31.
void GameBoard::GoldBarLevelData::InitIndex(int firstIndex, int width) {
    int columns = 0, rows = 0;
    Size(goldBarType, columns, rows);
    size_t k = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) indexes[k++] = firstIndex + r * width + c;
}

bool GameBoard::GoldBarLevelData::ContainIndex(int index) const {
    if (goldBarType == GoldBarType::None || indexes.empty()) return false;
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

void GameBoard::CreateGoldBars() {
    goldbarLevelDatas.clear();
    const int n = CellCount();
    for (int index = 0; index < n; ++index) {
        const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
        if (!record || record->goldBarType == GoldBarType::None) continue;
        // The scan ascends, so a bar is entered at its lowest cell; marks on its remaining cells
        // are skipped here instead of starting overlapping bars.
        const bool known = std::any_of(goldbarLevelDatas.begin(), goldbarLevelDatas.end(),
                                       [index](const GoldBarLevelData& bar) { return bar.ContainIndex(index); });
        if (known) continue;
        int columns = 0, rows = 0;
        GoldBarLevelData::Size(record->goldBarType, columns, rows);
        const int x = index % level.width;
        const int y = index / level.width;
        // On a board 9 wide a 2x1 bar fits at x = 7 (7 + 2 = 9) but not at x = 8.
        if (columns == 0 || x + columns > level.width || y + rows > level.height) {
            // A bar hanging over the edge would wrap into the next row and cover the wrong cells.
            Logging::DebugLog::Warning("level " + std::to_string(level.id) + ": gold bar at (" + std::to_string(x) +
                                       ", " + std::to_string(y) + ") does not fit on the board; left out");
            continue;
        }
        GoldBarLevelData bar(record->goldBarType);
        bar.InitIndex(index, level.width);
        goldbarLevelDatas.push_back(std::move(bar));
    }
    for (GoldBarLevelData& bar : goldbarLevelDatas) {
        const size_t typeIndex = static_cast<size_t>(bar.goldBarType);
        // The name is built once per type and kept for later bars and levels.
        if (goldBarTemplates[typeIndex].empty())
            goldBarTemplates[typeIndex] = "GoldBars/" + std::string(Engine::EnumToName(bar.goldBarType));
        bar.goldBar = world().Instantiate(goldBarTemplates[typeIndex], markSet);
        if (bar.goldBar) bar.goldBar->transform().SetPosition(GetTilePosition(bar.indexes.front()));
    }
}

void GameBoard::CheckGoldBar(int tileIdx) {
    auto it = std::find_if(goldbarLevelDatas.begin(), goldbarLevelDatas.end(),
                           [tileIdx](const GoldBarLevelData& bar) { return bar.ContainIndex(tileIdx); });
    // A collected bar stays in the list, so this flag keeps it from counting twice.
    if (it == goldbarLevelDatas.end() || it->collected) return;
    for (int index : it->indexes) {
        const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
        // One cell still holding an element keeps the whole bar; a cell without a record counts as
        // clear.
        if (record && record->elementType != ElementType::None) return;
    }
    it->collected = true;
    PickMissionGoldBar(tileIdx);
    // The bar's collection animation ends with the bar gone from the board.
    if (it->goldBar) it->goldBar->SetActive(false);
    PlaySound("CommonMissionGet");
}

}  // namespace Veldane::Game::Common
