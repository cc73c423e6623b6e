/*
 * Judges each goal kind against the counts in GameState and words it for display. Collected
 * returns the final count, which AmountGoal compares with the amount for IsComplete; IsPreComplete
 * reads the matching pre count instead, so it can turn true while icons are still flying. A score
 * goal has a single number to go by, so it overrides IsComplete itself and both judgements agree.
 */
#include "engine/JsonEnum.h"
#include "game/common/level/GameState.h"
#include "game/common/level/Goal.h"

namespace Veldane::Game::Common {

namespace {
std::string CollectText(int amount, std::string_view what) {
    return "Collect " + std::to_string(amount) + " " + std::string(what);
}
}  // namespace

// A score goal has nothing in flight, so it is taken exactly when it is reached.
bool ReachScoreGoal::IsComplete(const GameState& state) const { return state.score >= score; }
bool ReachScoreGoal::IsPreComplete(const GameState& state) const { return state.score >= score; }
int ReachScoreGoal::Collected(const GameState& state) const { return state.score; }
std::string ReachScoreGoal::Text() const { return "Reach " + std::to_string(score) + " points"; }

// Jewels of a colour are counted in two stages like every other goal object, so a jewel goal
// is judged the same way.
bool CollectCandyGoal::IsPreComplete(const GameState& state) const {
    // With amount 20, 20 jewels taken and 17 landed, this is already true while IsComplete, which
    // compares 17 with 20, is still false.
    return state.preCollectedCandies[jewelType] >= amount;
}
int CollectCandyGoal::Collected(const GameState& state) const { return state.collectedCandies[jewelType]; }
std::string CollectCandyGoal::Text() const { return CollectText(amount, Engine::EnumToName(jewelType)); }

bool CollectElementGoal::IsPreComplete(const GameState& state) const {
    // A type outside the enumeration reads the spare slot of EnumCounts, so the lookup stays
    // within the array.
    return state.preCollectedElements[elementType] >= amount;
}
int CollectElementGoal::Collected(const GameState& state) const { return state.collectedElements[elementType]; }
std::string CollectElementGoal::Text() const { return CollectText(amount, Engine::EnumToName(elementType)); }

bool CollectForwardElementGoal::IsPreComplete(const GameState& state) const {
    return state.preCollectedFwdElements[fwdElementType] >= amount;
}
int CollectForwardElementGoal::Collected(const GameState& state) const {
    return state.collectedFwdElements[fwdElementType];
}
std::string CollectForwardElementGoal::Text() const {
    return CollectText(amount, Engine::EnumToName(fwdElementType));
}

bool CollectSpecialBlockGoal::IsPreComplete(const GameState& state) const {
    return state.preCollectedSpecialBlocks[specialBlockType] >= amount;
}
int CollectSpecialBlockGoal::Collected(const GameState& state) const {
    // This and the pre count above must use the same key, or the two stages would follow different
    // objects.
    return state.collectedSpecialBlocks[specialBlockType];
}
std::string CollectSpecialBlockGoal::Text() const {
    return CollectText(amount, Engine::EnumToName(specialBlockType));
}

// Gold bars have no kinds, so a plain pair of counters takes the place of an EnumCounts lookup.
bool CollectGoldBarGoal::IsPreComplete(const GameState& state) const { return state.preGoldBarMissionCount >= amount; }
int CollectGoldBarGoal::Collected(const GameState& state) const { return state.goldBarMissionCount; }
// The name is a literal because there is no enumeration value to turn into text.
std::string CollectGoldBarGoal::Text() const { return CollectText(amount, "GoldBar"); }

bool CollectCollectableGoal::IsPreComplete(const GameState& state) const {
    return state.preCollectedCollectables[collectableType] >= amount;
}
int CollectCollectableGoal::Collected(const GameState& state) const {
    return state.collectedCollectables[collectableType];
}
std::string CollectCollectableGoal::Text() const { return CollectText(amount, Engine::EnumToName(collectableType)); }

}  // namespace Veldane::Game::Common
