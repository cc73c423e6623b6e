#pragma once
#include <string_view>
#include <vector>

#include "game/common/match/Match.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// What the board reports while a turn runs, for replays and tests (`veldane sim --trace`). Cells
// are cell indexes (x + y * width). Every method does nothing by default, so an observer takes
// only what it needs; a board without an observer reports nothing and pays nothing.
class BoardTrace {
public:
    enum class SwapResult { Kept, SwungBack, Combo };

    virtual ~BoardTrace() = default;

    // The player's swap: the pressed piece's cell, the neighbour it was dragged onto.
    virtual void OnSwap(int /*fromCell*/, int /*toCell*/, SwapResult /*result*/) {}
    virtual void OnMatch(MatchType /*type*/, const std::vector<int>& /*cells*/) {}
    virtual void OnSpecialQueued(SpecialJewelKind /*kind*/, int /*cell*/, TileColor /*color*/) {}
    virtual void OnSpecialCreated(SpecialJewelKind /*kind*/, int /*cell*/, TileColor /*color*/) {}
    // A move left at the win became this special jewel.
    virtual void OnAwardPlaced(SpecialJewelKind /*kind*/, int /*cell*/, TileColor /*color*/) {}
    // A special piece went off (or a wave was started without one): its kind, cell and the cells
    // its blast covers.
    virtual void OnExplosion(std::string_view /*tileClass*/, SpecialJewelKind /*kind*/, int /*cell*/,
                             const std::vector<int>& /*cells*/) {}
    // A layer of a cell changed ("element" or "forward"), by member names.
    virtual void OnLayerChange(int /*cell*/, std::string_view /*layer*/, std::string_view /*from*/,
                               std::string_view /*to*/) {}
    virtual void OnBlockChange(int /*cell*/, SpecialBlockType /*from*/, SpecialBlockType /*to*/) {}
    // A goal item was taken off the board (its kind by member name).
    virtual void OnGoalPick(std::string_view /*item*/, int /*cell*/) {}
    // A goal item's icon landed on goal `goalIndex` of the goal panel: the goal's count rose.
    virtual void OnGoalLanding(std::string_view /*item*/, int /*goalIndex*/) {}
    virtual void OnMoveSpent(int /*movesLeft*/) {}
    // A follow-up pass found matches; `depth` counts the passes since the swap (1 for the first).
    virtual void OnCascadeStep(int /*depth*/) {}
    virtual void OnEndOfTurnChanges(int /*randomJewels*/, int /*crystalsOff*/, int /*shellsSwitched*/) {}
    virtual void OnTurnEnd(int /*movesLeft*/, int /*score*/) {}
    // Two swapped pieces fired a combo (its kind's name); `cellA` holds the piece dragged onto.
    virtual void OnCombo(std::string_view /*combo*/, int /*cellA*/, int /*cellB*/) {}
    // A fish left `fromCell` for `targetCell`, and struck there.
    virtual void OnFishLaunch(int /*fishKind*/, int /*fromCell*/, int /*targetCell*/) {}
    virtual void OnFishStrike(int /*fishKind*/, int /*cell*/) {}
    // The idle hint was shown on these cells.
    virtual void OnHint(const std::vector<int>& /*cells*/) {}
    // A booster's target was picked: the cell touched (-1 off the board) and whether the booster
    // took it (used) or not (refused, nothing spent).
    virtual void OnBooster(BoosterType /*type*/, int /*cell*/, bool /*used*/) {}
    // A board without moves was dealt again: the attempts it took, and whether it has a move now.
    virtual void OnReshuffle(int /*attempts*/, bool /*playable*/) {}
};

}  // namespace Veldane::Game::Common
