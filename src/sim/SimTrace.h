#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/board/BoardTrace.h"

namespace Veldane::Engine {
struct Time;
}

namespace Veldane::Game::Common {

// Writes the board's events as JSON lines, each with the frame and the virtual time ("t",
// seconds, rounded to 1/10000), cells as [x, y]. The same play writes the same bytes.
class SimTrace final : public BoardTrace {
public:
    SimTrace(std::ostream& out, const Engine::Time& time, int boardWidth);

    void SetWidth(int boardWidth) { width = boardWidth; }

    void OnSwap(int fromCell, int toCell, SwapResult result) override;
    void OnMatch(MatchType type, const std::vector<int>& cells) override;
    void OnSpecialQueued(SpecialJewelKind kind, int cell, TileColor color) override;
    void OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor color) override;
    void OnExplosion(std::string_view tileClass, SpecialJewelKind kind, int cell,
                     const std::vector<int>& cells) override;
    void OnLayerChange(int cell, std::string_view layer, std::string_view from, std::string_view to) override;
    void OnBlockChange(int cell, SpecialBlockType from, SpecialBlockType to) override;
    void OnGoalPick(std::string_view item, int cell) override;
    void OnGoalLanding(std::string_view item, int goalIndex) override;
    void OnMoveSpent(int movesLeft) override;
    void OnCascadeStep(int depth) override;
    void OnEndOfTurnChanges(int randomJewels, int crystalsOff, int shellsSwitched) override;
    void OnTurnEnd(int movesLeft, int score) override;
    void OnCombo(std::string_view combo, int cellA, int cellB) override;
    void OnFishLaunch(int fishKind, int fromCell, int targetCell) override;
    void OnFishStrike(int fishKind, int cell) override;
    void OnHint(const std::vector<int>& cells) override;
    void OnReshuffle(int attempts, bool playable) override;
    void OnBooster(BoosterType type, int cell, bool used) override;

    // Events of the play around the board.
    void OnPlayStart(uint64_t seed, int level);
    void OnResult(std::string_view state, int movesUsed, int score, int stars);
    // A swap the board refused before any animation (a blocked or distant cell).
    void OnRefusedSwap(int x1, int y1, int x2, int y2);
    int swapCount() const { return swaps; }

private:
    std::string& Begin(std::string_view event);
    void Cell(std::string_view key, int cell);
    void Cells(std::string_view key, const std::vector<int>& cells);
    void Str(std::string_view key, std::string_view value);
    void Int(std::string_view key, long long value);
    void End();

    std::ostream& out;
    const Engine::Time& clock;
    int width;
    int swaps = 0;
    std::string line;
};

}  // namespace Veldane::Game::Common
