#pragma once
#include <cstdint>
#include <vector>

namespace Veldane::Game::Common {

class LevelTile;

// What the board's gravity passes and their routine keep between frames; the passes themselves
// are the board's (GameBoardGravity.cpp, GameBoardRefill.cpp).
class BoardGravityState {
public:
    bool isNeedDropCheck = false;
    bool hasDropTweenTile = false;
    bool hasVerticalDrop = false;
    bool hasSideDrop = false;
    int tileDropTweenMoveCount = 0;
    int TileDropTweenMoveCount() const { return tileDropTweenMoveCount; }

protected:
    // Holes never change during play; the passes ask often, so they read a copy made per pass.
    std::vector<uint8_t> holeMask;
    std::vector<const LevelTile*> holeMaskRecords;  // the records the mask was read from
    bool holeMaskHeld = false;  // set while a pass that read the mask runs the passes inside it
    bool holeMaskWhole = false;  // the mask was read from a record for every cell
};

}  // namespace Veldane::Game::Common
