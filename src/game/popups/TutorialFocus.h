#pragma once
#include <vector>

namespace Veldane::Game::Common {
class GameBoard;
class Match;
}  // namespace Veldane::Game::Common

namespace Veldane::Game::Popups {

// What a level's tutorial asks to be shown on the board as it was dealt.
struct TutorialAsk {
    // The shape a swap should make (null: no swap is shown). The hand drags the first swap that
    // makes it, preferring one that uses the pieces the level placed by hand.
    bool (*shape)(const Common::Match& match) = nullptr;
    // Cells that stay bright beside the swap (null: none); with no swap to show, the hand points
    // at the middle one of them.
    bool (*cell)(const Common::GameBoard& board, int index) = nullptr;
};

// Where the tutorial draws the eye: the cells left bright and the hand's path.
struct TutorialFocus {
    std::vector<int> cells;  // cell indexes, ascending
    int handFrom = -1;       // the piece the hand presses, or the cell it points at
    int handTo = -1;         // the neighbour it drags onto; -1 when the hand only points

    bool empty() const { return cells.empty(); }

    // Reads the board (its pieces and layers, never its random source) for what `ask` wants.
    static TutorialFocus Find(Common::GameBoard& board, const TutorialAsk& ask);
};

}  // namespace Veldane::Game::Popups
