// Stand-ins for what fish bombs and goal icons do, so the turn cycle runs whole: a fish leaps at
// once to a random piece and strikes it after its flight time; a goal item is counted taken and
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

void GameBoard::AddFishData(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    fishDataList.push_back({tile, pos, fishKind, hasHoney});
}

void GameBoard::StartCorFishProcess(Tile* tile, Engine::Vec2 pos, int fishType, bool hasHoney) {
    AddKeepSoundKey("FishBombFly");
    AddFishData(tile, pos, fishType, hasHoney);
}

Engine::Routine GameBoard::CorFishProcess(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    // The launching piece may be back in its pool by now; its cell is read at once.
    const int own = tile ? tile->GetTileIndex(level.width) : -1;
    co_await Engine::NextFrame{};
    ++fishMoveCount;
    auto pickTarget = [&]() {
        int count = 0;
        for (int i = 0; i < CellCount(); ++i) {
            const Tile* t = newTiles[static_cast<size_t>(i)];
            if (i == own || !t || dynamic_cast<const FishBomb*>(t)) continue;
            if (auto* b = dynamic_cast<const SpecialBlock*>(t); b && b->type == SpecialBlockType::Unbreakable)
                continue;
            if (std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), i) !=
                fishTargetIndexList.end())
                continue;
            ++count;
        }
        if (count == 0) return -1;
        int pick = random().Range(count);
        for (int i = 0; i < CellCount(); ++i) {
            const Tile* t = newTiles[static_cast<size_t>(i)];
            if (i == own || !t || dynamic_cast<const FishBomb*>(t)) continue;
            if (auto* b = dynamic_cast<const SpecialBlock*>(t); b && b->type == SpecialBlockType::Unbreakable)
                continue;
            if (std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), i) !=
                fishTargetIndexList.end())
                continue;
            if (pick-- == 0) return i;
        }
        return -1;
    };
    int target = pickTarget();
    for (int tries = 0; target < 0 && tries < 3; ++tries) {
        co_await Engine::WaitSeconds{0.1f};
        target = pickTarget();
    }
    if (target < 0) target = own;
    if (target >= 0) {
        fishTargetIndexList.push_back(target);
        const Engine::Vec2 to = GetTilePosition(target);
        const float distance = (to - pos).Length();
        co_await Engine::WaitSeconds{std::max(1.0f, distance * tweenTimeDistanceRate)};
        const int x = target % level.width, y = target / level.width;
        Tile* struck = newTiles[static_cast<size_t>(target)];
        switch (fishKind) {
            case FISH_VERTICAL:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, x, y);
                break;
            case FISH_HORIZONTAL:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, x, y);
                break;
            case FISH_CROSSLINE:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, x, y);
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, x, y);
                break;
            case FISH_CRASH:
                ExplodeSpecialAffectNoneTile(SpecialJewelKind::Crash, x, y);
                break;
            default:
                if (struck && struck->IsActiveSelf()) ExplodeTile(struck, true, hasHoney, false, false);
                ShakeTiles();
                Vibrate(20);
                break;
        }
    }
    PlayKeepSounds();
    --fishMoveCount;
    if (fishMoveCount <= 0) {
        ApplyGravity();
        fishTargetIndexList.clear();
    }
}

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
