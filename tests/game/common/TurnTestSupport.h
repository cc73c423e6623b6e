#pragma once
// What turn-cycle tests watch: the board's events as short text lines, a game scene that
// records what it is asked, and a check that a quiet board is whole.
#include <string>
#include <string_view>
#include <vector>

#include "game/common/board/BoardTrace.h"
#include "game/common/board/TurnHost.h"

namespace Veldane::Game::Common {
class GameBoard;
}

namespace TurnTest {

using namespace Veldane::Game::Common;

// Events as lines: "swap 2,1>2,0 kept", "match Horizontal 0,0 1,0 2,0", "queued Vertical 2,0 Red",
// "created Vertical 2,0 Red", "explosion LineJewel Horizontal 3,1", "layer 2,1 forward Ice2>Ice1",
// "block 2,1 Barrel2>Barrel1", "pick Ice1 2,1", "move 19", "cascade 1", "endOfTurn 1 0 0",
// "turnEnd 19".
class RecordingTrace final : public BoardTrace {
public:
    explicit RecordingTrace(int boardWidth) : width(boardWidth) {}

    void OnSwap(int fromCell, int toCell, SwapResult result) override;
    void OnMatch(MatchType type, const std::vector<int>& cells) override;
    void OnSpecialQueued(SpecialJewelKind kind, int cell, TileColor color) override;
    void OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor color) override;
    void OnExplosion(std::string_view tileClass, SpecialJewelKind kind, int cell,
                     const std::vector<int>& cells) override;
    void OnLayerChange(int cell, std::string_view layer, std::string_view from, std::string_view to) override;
    void OnBlockChange(int cell, SpecialBlockType from, SpecialBlockType to) override;
    void OnGoalPick(std::string_view item, int cell) override;
    void OnMoveSpent(int movesLeft) override;
    void OnCascadeStep(int depth) override;
    void OnEndOfTurnChanges(int randomJewels, int crystalsOff, int shellsSwitched) override;
    void OnTurnEnd(int movesLeft, int score) override;

    // The first line starting with `prefix`, or "" when none does.
    std::string First(std::string_view prefix) const;
    int Count(std::string_view prefix) const;
    std::string All() const;

    std::vector<std::string> lines;

private:
    std::string CellText(int cell) const;
    int width;
};

class RecordingHost final : public TurnHost {
public:
    void OpenLimitAlert() override { ++limitAlerts; }
    void ShowComplimentText(ComplimentType type) override { compliments.push_back(type); }
    void CheckEndGame() override { ++endGameChecks; }
    bool gameFinished() const override { return false; }

    int limitAlerts = 0;
    int endGameChecks = 0;
    std::vector<ComplimentType> compliments;
};

// "" when the quiet board is whole, else what is wrong: every piece active, on its own cell and
// position and in one cell only; every wave, fall, fish and colour bomb finished; every active
// piece and layer object of the pools shown on the board; the layer objects matching the cells.
std::string CheckBoardConsistency(const GameBoard& board);

}  // namespace TurnTest
