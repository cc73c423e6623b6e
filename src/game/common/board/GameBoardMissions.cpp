// Goal objects taken from the board: the pre count at once, an icon flying to the goal panel, and
// the final count when it lands.
#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/JsonEnum.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/GameSceneLink.h"
#include "game/common/board/GameUiView.h"
#include "game/common/fx/FxPool.h"
#include "game/common/match/MissionPick.h"
#include "game/common/match/MissionPickPool.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
// True when some goal of kind G for which `matches` holds already has every object it needs
// taken: a further object of that kind counts for nothing.
template <class G, class Matches>
bool GoalAlreadyTaken(const Level& level, Matches matches) {
    // One goal that passes the test is enough, and the cast skips goals of other kinds. A level
    // with no goal of kind G gives false, so the caller goes on to count the piece.
    for (const auto& goal : level.goals) {
        const auto* g = dynamic_cast<const G*>(goal.get());
        if (g && matches(*g)) return true;
    }
    return false;
}
}  // namespace

// The position of a key in missionPickKeys is the goal index used for the icon pool, the panel
// position and the landing trace, so the order of that list must agree with all three. -1 means
// that the level shows no goal under this key.
int GameBoard::MissionPickIndex(std::string_view key) const {
    for (size_t i = 0; i < missionPickKeys.size(); ++i)
        if (missionPickKeys[i] == key) return static_cast<int>(i);
    return -1;
}

// The step is added before the value is returned, so icons launched close together land one after
// another. From a base of 0.5 with a step of 0.1, three calls give 0.6, 0.7 and 0.8.
float GameBoard::GetPickMissionTweenTime() {
    pickTweenTime += increasePickTweenTime;
    return pickTweenTime;
}

// Ends the stagger that GetPickMissionTweenTime builds up: once the count reaches pickTweenGap,
// the next flight starts from the default time again. Launching a pick does not restart the count
// here, and time beyond the gap is dropped, not carried over.
void GameBoard::TickPickMissionTweenTime(float frameTime) {
    pickTweenTimeCount += frameTime;
    if (pickTweenTimeCount >= pickTweenGap) {
        pickTweenTimeCount = 0.0f;
        pickTweenTime = defaultPickTweenTime;
    }
}

Engine::Vec2 GameBoard::GoalPanelPosition(int goalIndex) const {
    if (gameUi) {
        if (std::optional<Engine::Vec2> p = gameUi->GetGoalPosition(goalIndex)) return *p;
    }
    // Without a panel the icons still fly (their landing is what counts): to the middle above the
    // top row, where the panel sits in the game scene.
    const float top = tilePositions.empty() ? 0.0f : tilePositions.front().y;
    // Columns are laid out around x = 0, so 0 is the middle of the board. With a top row at y = 4
    // and tiles 1 high, the icon flies to (0, 6).
    return {0.0f, top + 2.0f * tileH};
}

// The count rises here and falls in OnCompleteMissionTween, which the callers' onArrival runs.
// onArrival must therefore run exactly once for each launch, or activeMissionPickCount no longer
// tells how many picks are under way.
void GameBoard::LaunchMissionPick(int goalIndex, int tileIndex, std::function<void()> onArrival) {
    ++activeMissionPickCount;
    // Taken before the pool is asked, so a pick that gets no icon still lengthens the flight of
    // the next one.
    const float flightSeconds = GetPickMissionTweenTime();
    MissionPick* pick = missionPickPool ? missionPickPool->Take(goalIndex) : nullptr;
    if (!pick) {
        // A board built without its icon pools lands the object at once.
        onArrival();
        return;
    }
    pick->transform().SetPosition(GetTilePosition(tileIndex));
    pick->targetPosition = GoalPanelPosition(goalIndex);
    // onArrival is moved into the pick and must not be used after this call.
    pick->StartPick(flightSeconds, tileW, std::move(onArrival));
}

// Counts one taken element in two stages: the pre count now, the final count when the icon lands.
// With a goal of 10 and a pre count of 10, the piece gives only etcScore; at 9 it still counts.
void GameBoard::PickElementMission(ElementType elementType, int tileIndex) {
    const int pre = gameState.preCollectedElements[elementType];
    if (GoalAlreadyTaken<CollectElementGoal>(level, [&](const CollectElementGoal& g) {
            return g.elementType == elementType && pre >= g.amount;
        })) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    // Raised before the icon starts, so another piece taken while this one is in flight is checked
    // against a count that includes it.
    gameState.AddPreElement(elementType);
    if (trace) trace->OnGoalPick(Engine::EnumToName(elementType), tileIndex);
    const int goalIndex = MissionPickIndex(Engine::EnumToName(elementType));
    // An element without a goal key keeps its pre count but gets no icon, and its final count is
    // not touched.
    if (goalIndex < 0) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    AddTileScore(tileIndex, scoreConst.missionGetScore, false);
    // The callback can run long after this method has returned, so it holds its values by copy. It
    // also holds the board pointer, so the board must outlive the flight.
    LaunchMissionPick(goalIndex, tileIndex, [this, elementType, goalIndex] {
        // The final count goes first: OnCompleteMissionTween sends gameState to the panel and asks
        // for the end-of-game check, and both should see this piece.
        gameState.AddElement(elementType);
        OnCompleteMissionTween(goalIndex);
    });
}

// Takes the same steps in the same order as PickElementMission, on the forward element counters. A
// change to the order in one of these methods belongs in the others too.
void GameBoard::PickForwardElementMission(ForwardElementType fwdElementType, int tileIndex) {
    const int pre = gameState.preCollectedFwdElements[fwdElementType];
    if (GoalAlreadyTaken<CollectForwardElementGoal>(level, [&](const CollectForwardElementGoal& g) {
            return g.fwdElementType == fwdElementType && pre >= g.amount;
        })) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    gameState.AddPreForwardElement(fwdElementType);
    if (trace) trace->OnGoalPick(Engine::EnumToName(fwdElementType), tileIndex);
    const int goalIndex = MissionPickIndex(Engine::EnumToName(fwdElementType));
    if (goalIndex < 0) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    AddTileScore(tileIndex, scoreConst.missionGetScore, false);
    LaunchMissionPick(goalIndex, tileIndex, [this, fwdElementType, goalIndex] {
        gameState.AddForwardElement(fwdElementType);
        OnCompleteMissionTween(goalIndex);
    });
}

// Same two-stage count for special blocks. The goal must name this very block type; a goal for
// another type does not stop the count.
void GameBoard::PickSpecialBlockMission(SpecialBlockType specialBlockType, int tileIndex) {
    const int pre = gameState.preCollectedSpecialBlocks[specialBlockType];
    if (GoalAlreadyTaken<CollectSpecialBlockGoal>(level, [&](const CollectSpecialBlockGoal& g) {
            return g.specialBlockType == specialBlockType && pre >= g.amount;
        })) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    gameState.AddPreSpecialBlock(specialBlockType);
    if (trace) trace->OnGoalPick(Engine::EnumToName(specialBlockType), tileIndex);
    const int goalIndex = MissionPickIndex(Engine::EnumToName(specialBlockType));
    if (goalIndex < 0) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    AddTileScore(tileIndex, scoreConst.missionGetScore, false);
    LaunchMissionPick(goalIndex, tileIndex, [this, specialBlockType, goalIndex] {
        gameState.AddSpecialBlock(specialBlockType);
        OnCompleteMissionTween(goalIndex);
    });
}

// Same two-stage count for collectables, with the panel key taken from the enum name as for the
// other typed goals.
void GameBoard::PickCollectableMission(CollectableType collectableType, int tileIndex) {
    const int pre = gameState.preCollectedCollectables[collectableType];
    if (GoalAlreadyTaken<CollectCollectableGoal>(level, [&](const CollectCollectableGoal& g) {
            return g.collectableType == collectableType && pre >= g.amount;
        })) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    gameState.AddPreCollectable(collectableType);
    if (trace) trace->OnGoalPick(Engine::EnumToName(collectableType), tileIndex);
    const int goalIndex = MissionPickIndex(Engine::EnumToName(collectableType));
    if (goalIndex < 0) {
        AddTileScore(tileIndex, scoreConst.etcScore, false);
        return;
    }
    AddTileScore(tileIndex, scoreConst.missionGetScore, false);
    LaunchMissionPick(goalIndex, tileIndex, [this, collectableType, goalIndex] {
        gameState.AddCollectable(collectableType);
        OnCompleteMissionTween(goalIndex);
    });
}

// Gold bars have no subtypes, so two plain integers and one fixed key take the place of the
// per-type counters. With a goal of 5 and a pre count of 4, this bar makes it 5 and the next one
// gives only etcScore.
void GameBoard::PickMissionGoldBar(int tileIdx) {
    const int pre = gameState.preGoldBarMissionCount;
    if (GoalAlreadyTaken<CollectGoldBarGoal>(level,
                                             [&](const CollectGoldBarGoal& g) { return pre >= g.amount; })) {
        AddTileScore(tileIdx, scoreConst.etcScore, false);
        return;
    }
    ++gameState.preGoldBarMissionCount;
    if (trace) trace->OnGoalPick(MISSIONKEY_GOLDBAR, tileIdx);
    const int goalIndex = MissionPickIndex(MISSIONKEY_GOLDBAR);
    if (goalIndex < 0) {
        AddTileScore(tileIdx, scoreConst.etcScore, false);
        return;
    }
    AddTileScore(tileIdx, scoreConst.missionGetScore, false);
    LaunchMissionPick(goalIndex, tileIdx, [this, goalIndex] {
        ++gameState.goldBarMissionCount;
        OnCompleteMissionTween(goalIndex);
    });
}

void GameBoard::PickCandyMission(const Tile& jewel) {
    if (jewel.tileType != TileType::Jewel) return;
    // A random jewel changes colour every turn; it is a jewel of no colour in particular.
    const TileColor color = AsRandomJewel(&jewel) ? TileColor::Random : jewel.color;
    PickCandyMission(color, jewel.GetTileIndex(level.width));
}

// Unlike the other picks, this one adds no tile score on any path. It also looks up the key before
// it counts, so a colour without a goal leaves the pre count alone.
void GameBoard::PickCandyMission(TileColor color, int tileIndex) {
    // Only a colour a goal asks for is counted: every other jewel is just a jewel.
    const int goalIndex = MissionPickIndex(Engine::EnumToName(color));
    if (goalIndex < 0 || color == TileColor::None) return;
    const int pre = gameState.preCollectedCandies[color];
    if (GoalAlreadyTaken<CollectCandyGoal>(
            level, [&](const CollectCandyGoal& g) { return g.jewelType == color && pre >= g.amount; }))
        return;
    gameState.AddPreCandy(color);
    if (trace) trace->OnGoalPick(Engine::EnumToName(color), tileIndex);
    LaunchMissionPick(goalIndex, tileIndex, [this, color, goalIndex] {
        gameState.AddCandy(color);
        OnCompleteMissionTween(goalIndex);
    });
}

void GameBoard::UpdateGoals() {
    if (gameUi) gameUi->UpdateGoals(gameState);
}

// Runs once per landed pick, with or without an icon. The active count drops first, so that the
// panel update and the end-of-game check below run with this pick already off it.
void GameBoard::OnCompleteMissionTween(int index) {
    --activeMissionPickCount;
    // The trace needs the key text, so the index is checked against the key list before it is
    // used.
    if (trace && index >= 0 && index < static_cast<int>(missionPickKeys.size()))
        trace->OnGoalLanding(missionPickKeys[static_cast<size_t>(index)], index);
    UpdateGoals();
    if (fxPool && gameUi) {
        // The panel is UI; the sparkle is drawn in the board's world, at the goal's world point.
        if (std::optional<Engine::Vec2> at = gameUi->GetGoalPosition(index)) {
            // The pool may be absent or have no object to give; the landing then goes on without
            // the sparkle.
            if (Engine::GameObject* fx =
                    fxPool->missionCountParticle ? fxPool->missionCountParticle->GetObject() : nullptr)
                fx->transform().SetPosition(*at);
        }
    }
    // Comes after the final count and the panel update, so the check works on totals that include
    // this piece.
    if (gameScene) gameScene->CheckEndGameMission();
    PlaySound("MissionGain");
}

}  // namespace Veldane::Game::Common
