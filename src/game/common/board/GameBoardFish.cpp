// Fish bombs: the queue of fish waiting to leap, the choice of a target that helps the goals,
// the flight and the strike each fish kind delivers.
#include <algorithm>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"
#include "game/common/level/Goal.h"
#include "game/common/match/FishBombFlyPool.h"
#include "game/common/match/FishMove.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {

// The cast is made only once the type tag says SpecialBlock; null and other pieces give false.
bool IsUnbreakable(const Tile* t) {
    const auto* block =
        t && t->tileType == TileType::SpecialBlock ? static_cast<const SpecialBlock*>(t) : nullptr;
    return block && block->type == SpecialBlockType::Unbreakable;
}

bool IsFishBomb(const Tile* t) {
    return AsFishBomb(t) != nullptr;
}

}  // namespace

// --- the queue -----------------------------------------------------------------------------------

void GameBoard::AddFishData(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    // Colour and cell are read now: the bomb goes back to its pool before its fish leaps.
    FishData data;
    data.tile = tile;
    data.pos = pos;
    data.fishKind = fishKind;
    data.hasHoney = hasHoney;
    data.color = tile ? tile->color : TileColor::None;
    // Without a piece the cell is -1, which matches no index, so the target search then excludes
    // nothing.
    data.cell = tile ? tile->GetTileIndex(level.width) : -1;
    fishDataList.push_back(data);
}

// Adds the sound and queues the fish; it does not start it. The fish leaves when CheckFishAsync
// runs.
void GameBoard::StartCorFishProcess(Tile* tile, Engine::Vec2 pos, int fishType, bool hasHoney) {
    AddKeepSoundKey("FishBombFly");
    AddFishData(tile, pos, fishType, hasHoney);
}

void GameBoard::CheckFishAsync() {
    if (fishDataList.empty()) return;
    // A routine's first steps may queue more fish, so the list is walked by index and the ones
    // started are taken off together.
    const size_t n = fishDataList.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, not referenced: StartRoutine may add to fishDataList, and a growing vector would
        // leave a reference dangling.
        const FishData f = fishDataList[i];
        StartRoutine(FishRoutine(f.color, f.cell, f.pos, f.fishKind, f.hasHoney));
    }
    // Only the first n go. If 3 were waiting and starting them queued 1 more, that one stays for
    // the next call.
    fishDataList.erase(fishDataList.begin(), fishDataList.begin() + static_cast<std::ptrdiff_t>(n));
}

// An ordinary function, not a coroutine, so the colour and cell are read from the piece during the
// call. FishRoutine waits a frame before it does anything, and by then the piece may be back in
// its pool; it is given values only.
Engine::Routine GameBoard::CorFishProcess(Tile* tile, Engine::Vec2 pos, int fishKind, bool hasHoney) {
    return FishRoutine(tile ? tile->color : TileColor::None, tile ? tile->GetTileIndex(level.width) : -1, pos,
                       fishKind, hasHoney);
}

void GameBoard::ResetFish() {
    // Cleared before the pools are reset, so that LateUpdate keeps no pointer to a fish its pool
    // has taken back.
    flyingFish.clear();
    if (fishFlyPool) fishFlyPool->ResetPools();
    fishDataList.clear();
    fishTargetIndexList.clear();
    fishMoveCount = 0;
}

// --- one fish ------------------------------------------------------------------------------------

Engine::Routine GameBoard::FishRoutine(TileColor color, int ownCell, Engine::Vec2 pos, int fishKind,
                                       bool hasHoney) {
    // The target is chosen a frame later, on the board as it stands then and not in the middle of
    // the hit that released the fish.
    co_await Engine::NextFrame{};
    // Counts fish under way. Each way out of a flight must take this back once, here or in
    // FishStrike, because the fish that brings it to zero is the one that calls ApplyGravity.
    ++fishMoveCount;
    // The choice widens step by step: a cell that helps a goal, then a random piece, with up to
    // three more tries wfsec apart, and last a cell that may be empty. The board can change during
    // the waits, so each try looks afresh.
    int target = FindRandomGoalTileIndex(ownCell);
    if (target < 0) {
        target = GetRandomTileIndex(nullptr, ownCell);
        for (int waits = 0; target < 0 && waits < 3; ++waits) {
            co_await Engine::WaitSeconds{wfsec};
            target = GetRandomTileIndex(nullptr, ownCell);
        }
        if (target < 0) target = GetRandomTileIndexIncludeEmpty(ownCell);
    }
    if (target < 0 || target >= CellCount()) {
        // Nowhere at all to go (a board of holes): the fish is spent where it is.
        --fishMoveCount;
        if (fishMoveCount <= 0) {
            ApplyGravity();
            fishTargetIndexList.clear();
        }
        co_return;
    }
    // There is no wait between choosing the cell and noting it, so the next fish to choose already
    // sees it through IsFishTarget.
    fishTargetIndexList.push_back(target);
    const FishStrikeData strike{fishKind, color, hasHoney, target};
    const Engine::Vec2 to = GetTilePosition(target);
    if (trace) trace->OnFishLaunch(fishKind, ownCell, target);

    Core::ObjectPool* pool = fishFlyPool ? fishFlyPool->GetFishFlyPoos(color) : nullptr;
    Engine::GameObject* fishObject = pool ? pool->GetObject() : nullptr;
    FishMove* fish = fishObject ? fishObject->GetComponent<FishMove>() : nullptr;
    // A null pool, object or component all end up here. The strike must still come, or
    // fishMoveCount would never return to zero. The wait is 0.14 seconds per unit of distance but
    // at least 1: a distance of 5 waits 1 second, a distance of 10 waits 1.4.
    if (!fish) {
        // Without a fish to show, the strike still comes when the flight would have ended.
        co_await Engine::WaitSeconds{std::max(1.0f, (to - pos).Length() * 0.14f)};
        FishStrike(strike);
        co_return;
    }
    fishObject->transform().SetPosition(pos);
    fish->targetPosition = to;
    fish->random = &random();
    // The strike is captured by value because this routine ends long before the fish lands.
    fish->StartFish(sstvtConst.fishMoveStandardDistance, [this, strike] { FishStrike(strike); });
    // From here LateUpdate moves the fish.
    flyingFish.push_back(fish);
}

// Moves the flying fish and drops those that have landed, packing the rest to the front in one
// pass. Fish are reached by index because a landing may add to the vector and move its storage.
void GameBoard::LateUpdate() {
    if (flyingFish.empty()) return;
    const float dt = world().time().deltaTime;
    // A landing strikes, and a strike may send more fish; those join the list at its end and fly
    // from the next frame.
    const size_t n = flyingFish.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        FishMove* fish = flyingFish[i];
        // Advance gives false once a fish is done. kept never passes i, so no unread entry is
        // overwritten: of 4 fish with the second landing, slots 0 to 2 end up holding the first,
        // third and fourth.
        if (fish->Advance(dt)) flyingFish[kept++] = fish;
    }
    // Removes the gap between the kept fish and those added during the loop, which slide down
    // behind them.
    flyingFish.erase(flyingFish.begin() + static_cast<std::ptrdiff_t>(kept),
                     flyingFish.begin() + static_cast<std::ptrdiff_t>(n));
}

// Delivers the blow for the fish's kind and then counts the fish as finished. It works from the
// cell, so it goes ahead even when the piece there is gone.
void GameBoard::FishStrike(const FishStrikeData& s) {
    const int x = s.target % level.width, y = s.target / level.width;
    // What holds the cell when the fish lands: the piece it aimed at, unless that was taken or
    // moved meanwhile (a pooled piece seen again could be anywhere by now).
    Tile* hit = newTiles[static_cast<size_t>(s.target)];
    if (trace) trace->OnFishStrike(s.fishKind, s.target);
    // Waves pass over colour bombs, so a line or crash fish landing on one has to set it off here;
    // its own wave still follows. A solo fish needs no such step, as ExplodeTile below handles a
    // colour bomb itself.
    if (s.fishKind != FISH_SOLO && hit && hit->tileType == TileType::ColorBomb && hit->IsActiveSelf()) {
        StartSequentialColorBomb(hit, SpecialJewelKind::None, GetRandomCandyColor());
        DestroyTileNoneFX(hit, true);
    }
    const Engine::Vec2 at = GetTilePosition(s.target);
    switch (s.fishKind) {
        case FISH_VERTICAL:
            // The fish's own honey is not passed on; this call judges honey from the pieces in the
            // wave's cells. The effect is spawned here because no line jewel is destroyed to show
            // one.
            ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, x, y);
            if (fxPool) FxPool::Spawn(fxPool->GetLineExplosionPool(LineDirection::Vertical, s.color), at);
            break;
        case FISH_HORIZONTAL:
            ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, x, y);
            if (fxPool) FxPool::Spawn(fxPool->GetLineExplosionPool(LineDirection::Horizontal, s.color), at);
            break;
        case FISH_CROSSLINE:
            ExecuteLineWithLineCombo(x, y, s.color, s.color, s.hasHoney);
            break;
        case FISH_CRASH:
            ExplodeSpecialAffectNoneTile(SpecialJewelKind::Crash, x, y);
            if (fxPool) FxPool::Spawn(fxPool->crashJewelExplosion, at);
            break;
        default:
            // hit may be null or inactive if another blow came first. ExplodeTile then does
            // nothing, while the shake, the vibration and the count below still happen.
            ExplodeTile(hit, true, s.hasHoney, false, false);
            ShakeTiles();
            VibrateFish();
            break;
    }
    PlayKeepSounds();
    --fishMoveCount;
    // Gravity waits for the last fish, so that a strike does not shift pieces under those still
    // flying. The noted targets are dropped at the same moment, freeing their cells for the next
    // fish.
    if (fishMoveCount <= 0) {
        ApplyGravity();
        fishTargetIndexList.clear();
    }
}

void GameBoard::VibrateFish() {
    Vibrate(20);
}

// --- where a fish goes ------------------------------------------------------------------------------

bool GameBoard::IsFishTarget(int index) const {
    return std::find(fishTargetIndexList.begin(), fishTargetIndexList.end(), index) !=
           fishTargetIndexList.end();
}

// Picks evenly among the accepted cells without building a list: one pass counts them, the second
// walks to the chosen one. accept must answer the same both times, so it must not draw random
// numbers or change the board. Gives -1 when nothing is accepted.
template <class Accept>
int GameBoard::PickRandomCell(Accept accept) {
    const int n = CellCount();
    int count = 0;
    for (int i = 0; i < n; ++i)
        if (accept(i)) ++count;
    if (count == 0) return -1;
    int pick = random().Range(count);
    // With cells 4, 9 and 12 accepted and pick at 1, cell 4 brings pick down to 0 and cell 9 is
    // returned. pick drops only on accepted cells, as && skips the rest.
    for (int i = 0; i < n; ++i)
        if (accept(i) && pick-- == 0) return i;
    return -1;
}

// Picks a cell that has a record, is no hole, holds a piece and is not yet a fish's target. An
// empty condition lets everything through, so passing nullptr twice means any such cell. The null
// tests come before the conditions, which take references.
int GameBoard::GetRandomLevelTileIndex(int exceptIndex,
                                       const std::function<bool(const LevelTile&)>& condition,
                                       const std::function<bool(const Tile&)>& condition2) {
    return PickRandomCell([&](int i) {
        const LevelTile* record = level.tiles[static_cast<size_t>(i)].get();
        const Tile* tile = newTiles[static_cast<size_t>(i)];
        if (i == exceptIndex || !record || record->IsHole() || !tile || IsFishTarget(i)) return false;
        return (!condition || condition(*record)) && (!condition2 || condition2(*tile));
    });
}

// The last resort, so empty cells count as well; fish bombs and unbreakable blocks do not. When
// nothing fits, the fish gets its own cell back, and the result is negative only if exceptIndex
// was.
int GameBoard::GetRandomTileIndexIncludeEmpty(int exceptIndex) {
    const int found = PickRandomCell([&](int i) {
        const Tile* tile = newTiles[static_cast<size_t>(i)];
        if (i == exceptIndex || IsHole(i) || IsFishTarget(i)) return false;
        return !tile || (!IsFishBomb(tile) && !IsUnbreakable(tile));
    });
    return found >= 0 ? found : exceptIndex;
}

// The second condition is tried only when the first finds no block at all. An empty condition
// accepts any special block.
int GameBoard::GetRandomSpecialBlockIndex(int exceptIndex,
                                          const std::function<bool(const SpecialBlock&)>& condition,
                                          const std::function<bool(const SpecialBlock&)>& secondCondition) {
    auto pickWith = [&](const std::function<bool(const SpecialBlock&)>& accept) {
        return PickRandomCell([&](int i) {
            const Tile* tile = newTiles[static_cast<size_t>(i)];
            if (i == exceptIndex || !tile || tile->tileType != TileType::SpecialBlock || IsFishTarget(i))
                return false;
            return !accept || accept(*static_cast<const SpecialBlock*>(tile));
        });
    };
    const int first = pickWith(condition);
    return first >= 0 ? first : pickWith(secondCondition);
}

// Aims below a random collectable, at the first piece in its column that is not a collectable
// itself. At width 8, a collectable at index 26 is in column 2, row 3, so the search starts at
// index 34 and goes on to 42. With no collectable to pick it gives -1, and FishRoutine makes its
// own choice.
int GameBoard::FishTargetBelowCollectable(int exceptIndex) {
    const int from =
        GetRandomTileIndex([](const Tile& t) { return t.tileType == TileType::Collectable; }, exceptIndex);
    if (from < 0) return -1;
    const int x = from % level.width;
    for (int y = from / level.width + 1; y < level.height; ++y) {
        const int i = x + y * level.width;
        // If another fish already has that cell, this one does not look further down the column
        // but goes to a random piece.
        if (IsFishTarget(i)) return GetRandomTileIndex(nullptr, exceptIndex);
        const Tile* tile = newTiles[static_cast<size_t>(i)];
        if (!tile || tile->tileType == TileType::Collectable) continue;
        return i;
    }
    // Nothing but gaps and collectables below, so there is no piece to clear out of the way.
    return GetRandomLevelTileIndex(exceptIndex, nullptr, nullptr);
}

// Picks one unfinished goal at random and turns it into a cell that would help it. A result of -1
// means the chosen goal has no fitting cell; no other goal is tried, and FishRoutine falls back on
// its random picks.
int GameBoard::FindRandomGoalTileIndex(int exceptIndex) {
    std::vector<int>& open = fishGoalScratch;
    open.clear();
    int lastAnchor1 = -1, lastAnchor2 = -1;
    for (size_t i = 0; i < level.goals.size(); ++i) {
        const Goal* goal = level.goals[i].get();
        if (!goal) continue;
        if (const auto* c = dynamic_cast<const CollectCollectableGoal*>(goal)) {
            if (c->collectableType == CollectableType::Anchor1) lastAnchor1 = static_cast<int>(i);
            if (c->collectableType == CollectableType::Anchor2) lastAnchor2 = static_cast<int>(i);
        }
        // open holds positions in level.goals, not the goals themselves, which lets the anchor
        // goals be dropped by index below.
        if (!goal->IsPreComplete(gameState)) open.push_back(static_cast<int>(i));
    }
    // An anchor goal with no such anchor on the board has nothing to aim at.
    bool anchor1 = false, anchor2 = false;
    for (const Tile* t : newTiles) {
        if (!t || t->tileType != TileType::Collectable) continue;
        const CollectableType type = static_cast<const Collectable*>(t)->type;
        anchor1 = anchor1 || type == CollectableType::Anchor1;
        anchor2 = anchor2 || type == CollectableType::Anchor2;
    }
    // An index of -1, for a level without that anchor goal, is ignored, and removing a goal that
    // was already complete changes nothing.
    auto drop = [&open](int goalIndex) {
        if (goalIndex >= 0) open.erase(std::remove(open.begin(), open.end(), goalIndex), open.end());
    };
    if (!anchor1) drop(lastAnchor1);
    if (!anchor2) drop(lastAnchor2);
    // Must come before the draw below, which needs at least one goal to choose from.
    if (open.empty()) return GetRandomLevelTileIndex(exceptIndex, nullptr, nullptr);

    const Goal* goal = level
                           .goals[static_cast<size_t>(
                               open[static_cast<size_t>(random().Range(static_cast<int>(open.size())))])]
                           .get();
    auto anyCell = [&] { return GetRandomLevelTileIndex(exceptIndex, nullptr, nullptr); };
    // Looks for a block of the first types, then for the second ones. secondIsAny leaves the
    // second condition empty, which GetRandomSpecialBlockIndex takes as any special block. The
    // lambdas refer to local lists, which works because the search is over before this returns.
    auto block = [&](std::initializer_list<SpecialBlockType> first, bool secondIsAny,
                     std::initializer_list<SpecialBlockType> second = {}) {
        const std::vector<SpecialBlockType> a(first), b(second);
        auto in = [](const std::vector<SpecialBlockType>& list, const SpecialBlock& s) {
            return std::find(list.begin(), list.end(), s.type) != list.end();
        };
        std::function<bool(const SpecialBlock&)> secondCondition;
        if (!secondIsAny) secondCondition = [&](const SpecialBlock& s) { return in(b, s); };
        return GetRandomSpecialBlockIndex(
            exceptIndex, [&](const SpecialBlock& s) { return in(a, s); }, secondCondition);
    };

    if (const auto* g = dynamic_cast<const CollectElementGoal*>(goal)) {
        switch (g->elementType) {
            case ElementType::Honey:
                // Honey is sought the other way round: cells that do not have it yet qualify,
                // where syrup and dust look for cells that still do. Of the pieces, only
                // indestructible special blocks are refused.
                return GetRandomLevelTileIndex(
                    exceptIndex, [](const LevelTile& r) { return r.elementType != ElementType::Honey; },
                    [](const Tile& t) { return t.destructable || t.tileType != TileType::SpecialBlock; });
            case ElementType::Syrup1:
            case ElementType::Syrup2:
                // Both stages count whichever one the goal names, as they do for dust, ice and
                // chains below.
                return GetRandomLevelTileIndex(
                    exceptIndex,
                    [](const LevelTile& r) {
                        return r.elementType == ElementType::Syrup1 || r.elementType == ElementType::Syrup2;
                    },
                    nullptr);
            case ElementType::Dust1:
            case ElementType::Dust2:
                return GetRandomLevelTileIndex(
                    exceptIndex,
                    [](const LevelTile& r) {
                        return r.elementType == ElementType::Dust1 || r.elementType == ElementType::Dust2;
                    },
                    nullptr);
            default:
                return anyCell();
        }
    }
    if (const auto* g = dynamic_cast<const CollectForwardElementGoal*>(goal)) {
        switch (g->fwdElementType) {
            case ForwardElementType::Ice1:
            case ForwardElementType::Ice2:
                return GetRandomLevelTileIndex(
                    exceptIndex,
                    [](const LevelTile& r) {
                        return r.fwdElementType == ForwardElementType::Ice1 ||
                               r.fwdElementType == ForwardElementType::Ice2;
                    },
                    nullptr);
            case ForwardElementType::Chain1:
            case ForwardElementType::Chain2:
                return GetRandomLevelTileIndex(
                    exceptIndex,
                    [](const LevelTile& r) {
                        return r.fwdElementType == ForwardElementType::Chain1 ||
                               r.fwdElementType == ForwardElementType::Chain2;
                    },
                    nullptr);
            default:
                return anyCell();
        }
    }
    if (const auto* g = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
        using B = SpecialBlockType;
        switch (g->specialBlockType) {
            case B::Barrel1:
            case B::Barrel2:
                // Either barrel stage will do, and with no barrel left, any special block.
                return block({B::Barrel1, B::Barrel2}, true);
            case B::WoodenBox1:
            case B::WoodenBox2:
                return block({B::WoodenBox1, B::WoodenBox2}, true);
            // Lit crystals first: a dark one only lights up when hit.
            case B::CrystalOn:
            case B::CrystalOff:
                return block({B::CrystalOn}, false, {B::CrystalOff});
            case B::LampOn:
            case B::LampOff:
                // Lamps that are off are the aim even when the goal names LampOn; with none off,
                // any special block is taken.
                return block({B::LampOff}, true);
            case B::SeaShellOn:
            case B::SeaShellOff:
                return block({B::SeaShellOn}, true);
            default:
                return block({g->specialBlockType}, true);
        }
    }
    if (dynamic_cast<const CollectCollectableGoal*>(goal)) return FishTargetBelowCollectable(exceptIndex);
    if (const auto* g = dynamic_cast<const CollectCandyGoal*>(goal)) {
        // Only a goal for the Random colour has pieces of its own to look for. For the other
        // colours any open cell will do.
        if (g->jewelType == TileColor::Random)
            return GetRandomTileIndex(
                [](const Tile& t) { return AsRandomJewel(&t) != nullptr; }, exceptIndex);
        return anyCell();
    }
    if (dynamic_cast<const CollectGoldBarGoal*>(goal))
        return GetRandomLevelTileIndex(
            exceptIndex,
            [](const LevelTile& r) {
                // The bar must still have an element in its cell; one whose element is already
                // None is not aimed at.
                return r.goldBarType != GoldBarType::None && r.elementType != ElementType::None;
            },
            nullptr);
    // Goals of a kind not handled above still send the fish somewhere on the board.
    return anyCell();
}

}  // namespace Veldane::Game::Common
