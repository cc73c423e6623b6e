// Stand-ins for what goal icons do, so the turn cycle runs whole: a goal item is counted taken and
// landed at once, with its points.
#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "game/common/BoardTrace.h"
#include "game/common/FishBomb.h"
#include "game/common/GameBoard.h"
#include "game/common/Goal.h"
#include "game/common/SpecialBlock.h"
#include "game/common/Tile.h"

namespace Veldane::Game::Common {

namespace {

// One scheme for every goal item: past its goal's amount an item scores the small bonus and is
// not counted; otherwise it is counted taken and, with no icon to fly, landed at once.
template <class GoalClass, class E, class Counts>
void PickItem(GameBoard& board, E member, E GoalClass::*field, Counts& pre, Counts& landed, int tileIndex) {
    for (const auto& g : board.level.goals) {
        auto* goal = dynamic_cast<const GoalClass*>(g.get());
        if (goal && goal->*field == member && pre[member] >= goal->amount) {
            board.AddTileScore(tileIndex, board.scoreConst.etcScore, false);
            return;
        }
    }
    ++pre[member];
    const std::string_view key = Engine::EnumToName(member);
    if (board.trace) board.trace->OnGoalPick(key, tileIndex);
    const auto& keys = board.missionPickKeys;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        board.AddTileScore(tileIndex, board.scoreConst.etcScore, false);
        return;
    }
    board.AddTileScore(tileIndex, board.scoreConst.missionGetScore, false);
    ++landed[member];
}

}  // namespace

void GameBoard::PickElementMission(ElementType elementType, int tileIndex) {
    PickItem(*this, elementType, &CollectElementGoal::elementType, gameState.preCollectedElements,
             gameState.collectedElements, tileIndex);
}

void GameBoard::PickForwardElementMission(ForwardElementType fwdElementType, int tileIndex) {
    PickItem(*this, fwdElementType, &CollectForwardElementGoal::fwdElementType,
             gameState.preCollectedFwdElements, gameState.collectedFwdElements, tileIndex);
}

void GameBoard::PickSpecialBlockMission(SpecialBlockType specialBlockType, int tileIndex) {
    PickItem(*this, specialBlockType, &CollectSpecialBlockGoal::specialBlockType,
             gameState.preCollectedSpecialBlocks, gameState.collectedSpecialBlocks, tileIndex);
}

void GameBoard::PickCollectableMission(CollectableType collectableType, int tileIndex) {
    PickItem(*this, collectableType, &CollectCollectableGoal::collectableType,
             gameState.preCollectedCollectables, gameState.collectedCollectables, tileIndex);
}

}  // namespace Veldane::Game::Common
