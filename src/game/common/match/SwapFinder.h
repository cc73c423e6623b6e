#pragma once
#include <cstdint>
#include <vector>

#include "game/common/match/MatchGrid.h"

namespace Veldane::Game::Common {

// Finds every pair of neighbouring cells whose exchange leaves a match (MatchGrid::
// ExchangeMakesMatch), for all pairs of a board at once.
//
// The board is searched after every turn, so the search works on rows of bits: a piece that moves
// into a cell matches there when two cells beyond it, or a run across it, or a 2x2 block on its
// far side hold its colour, and each of these is a few shifts and ands of the colour's masks of
// that row and the two rows on either side. A row mask is 16 bits (the board's columns with two
// empty bits on either side), and four colours share one 64-bit word, one to a lane, so the
// shifts never carry one colour into the next. Boards too wide for a lane are searched pair by pair.
class SwapFinder {
public:
    static constexpr uint8_t kRight = 1;  // the pair with the right neighbour
    static constexpr uint8_t kDown = 2;   // the pair with the cell below

    // `movable`: one byte a cell by cell index, non-zero where the piece may be swapped. Iced
    // cells never are (the player cannot swap them). `pairs` gets one byte a cell: kRight and
    // kDown where that pair of movable cells makes a match.
    void Find(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs);

private:
    static constexpr int kPad = 2;            // empty bits and rows around the board
    static constexpr int kLaneBits = 16;      // one colour's row mask
    static constexpr int kMaxLaneWidth = 12;  // columns that fit a lane with its padding
    static constexpr int kWords = 2;          // colour keys 1..8, four to a word
    void FindByRows(const MatchGrid& grid, const uint8_t* movable, std::vector<uint8_t>& pairs);

    std::vector<uint64_t> rows;         // by word, then padded row
    std::vector<uint32_t> movableRows;  // by padded row: bit x + kPad for column x
};

}  // namespace Veldane::Game::Common
