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
    // The cells right over a hole as the passes last read them, in their order, and whether they
    // have read any yet: for checks against the level.
    const std::vector<int>& HoleRimsRead() const { return holeRims; }
    bool HoleMaskRead() const { return holeRimsWidth >= 0; }

protected:
    // Holes never change during play; the passes ask often, so they read a copy made per pass.
    std::vector<uint8_t> holeMask;
    std::vector<const LevelTile*> holeMaskRecords;  // the records the mask was read from
    bool holeMaskHeld = false;  // set while a pass that read the mask runs the passes inside it
    bool holeMaskWhole = false;  // the mask was read from a record for every cell
    // The cells right over a hole (no hole themselves, above the bottom row), column by column
    // from the bottom: the only cells a piece leaves through a hole from. Made with the mask.
    std::vector<int> holeRims;
    int holeRimsWidth = -1;  // the board width the rims were found for
    std::vector<uint64_t> freeCellBits;  // the side pass's free cells, a row of columns per word
};

}  // namespace Veldane::Game::Common
