/*
 * Sits between the board and another trace and keeps a list of booster steps on the way. OnBooster
 * opens a step, and OnExplosion adds its cells to the newest step while `recording` is set; the
 * other events are only handed on. The owner sets `next` and switches `recording` around the
 * stretch of play it wants to measure.
 */
#pragma once
#include <set>
#include <string_view>
#include <vector>

#include "game/common/board/BoardTrace.h"

namespace Veldane::Game::Common {

// Listens to the board for the dump while passing every event on to the play's trace (if any):
// what each booster step touched, whether it was used, and every cell a blast covered meanwhile.
class BoosterRecorder final : public BoardTrace {
public:
    // The set drops repeats: blasts over cells 12, 13 and then 13, 14 leave 12, 13, 14.
    struct Step {
        BoosterType type = BoosterType::Lollipop;
        int cell = -1;
        bool used = false;
        std::set<int> blasted;  // cell indexes, in order
    };

    // Must outlive this recorder or be set back to null, since each event is sent through it.
    BoardTrace* next = nullptr;  // non-owning: the play's trace
    std::vector<Step> steps;
    // Nothing in this class clears it, so explosions of later cascades also count until the owner
    // does.
    bool recording = false;  // explosions count toward the last step while set

    // A step is added whether or not the booster was used, and even while `recording` is off.
    void OnBooster(BoosterType type, int cell, bool used) override {
        steps.push_back({type, cell, used, {}});
        if (next) next->OnBooster(type, cell, used);
    }
    void OnExplosion(std::string_view tileClass, SpecialJewelKind kind, int cell,
                     const std::vector<int>& cells) override {
        // Taking back() of an empty list is undefined, so a blast before the first booster is
        // forwarded but belongs to no step.
        if (recording && !steps.empty()) steps.back().blasted.insert(cells.begin(), cells.end());
        if (next) next->OnExplosion(tileClass, kind, cell, cells);
    }

    // From here on the handlers only forward. An event without such an override here would not
    // reach `next`.
    void OnSwap(int fromCell, int toCell, SwapResult result) override {
        if (next) next->OnSwap(fromCell, toCell, result);
    }
    void OnMatch(MatchType type, const std::vector<int>& cells) override {
        if (next) next->OnMatch(type, cells);
    }
    void OnSpecialQueued(SpecialJewelKind kind, int cell, TileColor color) override {
        if (next) next->OnSpecialQueued(kind, cell, color);
    }
    void OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor color) override {
        if (next) next->OnSpecialCreated(kind, cell, color);
    }
    void OnLayerChange(int cell, std::string_view layer, std::string_view from, std::string_view to) override {
        if (next) next->OnLayerChange(cell, layer, from, to);
    }
    void OnBlockChange(int cell, SpecialBlockType from, SpecialBlockType to) override {
        if (next) next->OnBlockChange(cell, from, to);
    }
    void OnGoalPick(std::string_view item, int cell) override {
        if (next) next->OnGoalPick(item, cell);
    }
    void OnGoalLanding(std::string_view item, int goalIndex) override {
        if (next) next->OnGoalLanding(item, goalIndex);
    }
    void OnMoveSpent(int movesLeft) override {
        if (next) next->OnMoveSpent(movesLeft);
    }
    void OnCascadeStep(int depth) override {
        if (next) next->OnCascadeStep(depth);
    }
    void OnEndOfTurnChanges(int randomJewels, int crystalsOff, int shellsSwitched) override {
        if (next) next->OnEndOfTurnChanges(randomJewels, crystalsOff, shellsSwitched);
    }
    void OnTurnEnd(int movesLeft, int score) override {
        if (next) next->OnTurnEnd(movesLeft, score);
    }
    void OnCombo(std::string_view combo, int cellA, int cellB) override {
        if (next) next->OnCombo(combo, cellA, cellB);
    }
    // Fish launches and strikes add nothing to `blasted`, which is filled from OnExplosion alone.
    void OnFishLaunch(int fishKind, int fromCell, int targetCell) override {
        if (next) next->OnFishLaunch(fishKind, fromCell, targetCell);
    }
    void OnFishStrike(int fishKind, int cell) override {
        if (next) next->OnFishStrike(fishKind, cell);
    }
    void OnHint(const std::vector<int>& cells) override {
        if (next) next->OnHint(cells);
    }
    // A reshuffle does not close the current step: blasts after it still join the last booster
    // while `recording` is set.
    void OnReshuffle(int attempts, bool playable) override {
        if (next) next->OnReshuffle(attempts, playable);
    }
};

}  // namespace Veldane::Game::Common
