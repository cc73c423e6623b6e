/*
 * Checks the shipped level assets as data instead of testing game code on invented boards. One
 * test runs LevelChecker over the JSON files on disk; the other two load ranges of levels by
 * number, let Collect gather the names of the kinds it meets into Uses, and compare those sets
 * with complete lists. The comparisons are equalities, so a missing kind and an unexpected one
 * both fail. The two constants say where the starter set ends and where the levels end, and the
 * loops take their bounds from them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/FileUtils.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/Level.h"
#include "game/common/level/LevelChecker.h"

namespace {

using namespace Veldane::Game::Common;
using Veldane::Core::FileUtils;

constexpr int kStarterLevels = 20;
constexpr int kShippedLevels = 60;

// A failed load is reported but does not stop the caller, which then gets default-constructed
// limits, so the checker still runs and its findings appear beside the load error.
GamePlayConstants ShippedLimits() {
    auto limits = FileUtils::LoadJsonFile<GamePlayConstants>(GAME_PLAY_CONSTANTS_PATH);
    EXPECT_TRUE(limits.IsOk()) << limits.ErrorText();
    return limits.value ? *limits.value : GamePlayConstants{};
}

TEST(StarterLevels, EveryShippedLevelPassesTheChecker) {
    const LevelChecker checker(ShippedLimits());
    for (int n = 1; n <= kShippedLevels; ++n) {
        // The checker is given a full path on disk with its extension, while LevelPath gives a
        // name that FileUtils resolves.
        const std::string file = std::string(VELDANE_TEST_ASSETS) + "/Levels/" + std::to_string(n) + ".json";
        for (const auto& problem : checker.CheckFile(file)) ADD_FAILURE() << problem.ToString();
    }
    // Level 61 must not exist: a level added without raising kShippedLevels would be skipped by
    // the loops here.
    EXPECT_FALSE(FileUtils::FileExists(LevelPath(kShippedLevels + 1)));
}

// What a run of levels shows the player, by kind.
struct Uses {
    std::set<std::string> cellKinds, goalKinds, blocks, elements, forwards, collectables, goldBars, jewelKinds;
    bool holes = false;
};

// Both ends are inclusive. A level that fails to load is recorded as a failure and skipped, so one
// broken level does not hide what the others contain.
Uses Collect(int first, int last) {
    Uses u;
    for (int n = first; n <= last; ++n) {
        auto result = FileUtils::LoadJsonFile<Level>(LevelPath(n));
        EXPECT_TRUE(result.IsOk()) << result.ErrorText();
        if (!result.IsOk()) continue;
        EXPECT_TRUE(result.warnings.empty()) << n;
        const Level& level = *result.value;
        EXPECT_EQ(level.id, n);
        for (const auto& tile : level.tiles) {
            u.cellKinds.insert(std::string(tile->TypeName()));
            u.holes = u.holes || tile->IsHole();
            // The casts are independent questions: a tile of none of these classes adds nothing to
            // their sets, yet its class name and its layers are still recorded.
            if (const auto* block = dynamic_cast<const SpecialBlockTile*>(tile.get()))
                u.blocks.insert(ToString(block->type));
            if (const auto* anchor = dynamic_cast<const CollectableTile*>(tile.get())) {
                u.collectables.insert(ToString(anchor->type));
            }
            if (const auto* jewel = dynamic_cast<const JewelTile*>(tile.get())) {
                // Jewels of a set colour are folded into one name, so the tests ask for at least
                // one of them and not for every colour.
                u.jewelKinds.insert(jewel->type == JewelType::RandomJewel ||
                                            jewel->type == JewelType::RandomLevelJewel
                                        ? ToString(jewel->type)
                                        : "fixed");
            }
            if (const auto* special = dynamic_cast<const SpecialJewelTile*>(tile.get())) {
                // This relies on the order of the enumerators: 0 to 5 are horizontal, 6 to 11
                // vertical, 12 to 17 crash, and the rest count as the colour bomb. A value of 13,
                // for example, becomes "crash". Reordering the enum means changing these bounds.
                const int v = static_cast<int>(special->type);
                u.jewelKinds.insert(v < 6    ? "horizontal"
                                    : v < 12 ? "vertical"
                                    : v < 18 ? "crash"
                                             : "colour bomb");
            }
            u.elements.insert(ToString(tile->elementType));
            u.forwards.insert(ToString(tile->fwdElementType));
            u.goldBars.insert(ToString(tile->goldBarType));
        }
        for (const auto& goal : level.goals) u.goalKinds.insert(std::string(goal->TypeName()));
    }
    return u;
}

// The tag only selects which enum's name table is read. Since the names come from that table, a
// new enumerator is demanded of the levels as soon as it is listed there.
template <typename Tag>
std::set<std::string> AllBut(Tag tag, const char* except) {
    std::set<std::string> names;
    for (const auto& entry : EnumNames(tag)) {
        if (entry.name != except) names.insert(std::string(entry.name));
    }
    return names;
}

// Goals are classes and not enumerators, so this list is kept by hand and must grow with each new
// goal class the levels use.
const std::set<std::string> kEveryGoalKind = {"ReachScoreGoal", "CollectCandyGoal", "CollectElementGoal",
                                              "CollectForwardElementGoal", "CollectSpecialBlockGoal",
                                              "CollectGoldBarGoal", "CollectCollectableGoal"};

void ExpectEveryBlockLayerAndGoal(const Uses& u) {
    EXPECT_TRUE(u.holes);
    EXPECT_EQ(u.goalKinds, kEveryGoalKind);
    EXPECT_EQ(u.blocks, AllBut(SpecialBlockType{}, "None"));
    EXPECT_EQ(u.collectables, AllBut(CollectableType{}, "None"));
    EXPECT_EQ(u.elements, AllBut(ElementType{}, ""));
    EXPECT_EQ(u.forwards, AllBut(ForwardElementType{}, ""));
    EXPECT_EQ(u.goldBars, AllBut(GoldBarType{}, ""));
}

// The starter set shows the player every kind of piece, block, layer and goal, in a gentle ramp.
TEST(StarterLevels, TogetherUseEverythingTheRecordsAllow) {
    for (int n = 1; n <= kStarterLevels; ++n) {
        auto result = FileUtils::LoadJsonFile<Level>(LevelPath(n));
        // ASSERT and not EXPECT, because the value is dereferenced just below.
        ASSERT_TRUE(result.IsOk()) << result.ErrorText();
        // Four colours while the player learns, five from level 8. The first two bosses are hard
        // by their few moves rather than a sixth colour, whose scarce cascades would leave a win
        // to luck more than to the player's planning.
        EXPECT_EQ(result.value->availableColors.size(), n < 8 ? 4u : 5u) << n;
    }
    const Uses u = Collect(1, kStarterLevels);
    EXPECT_EQ(u.cellKinds, (std::set<std::string>{"JewelTile", "SpecialJewelTile", "SpecialBlockTile",
                                                  "CollectableTile", "EmptyTile", "HoleTile"}));
    EXPECT_EQ(u.jewelKinds, (std::set<std::string>{"fixed", "RandomJewel", "RandomLevelJewel", "horizontal",
                                                   "vertical", "crash", "colour bomb"}));
    ExpectEveryBlockLayerAndGoal(u);
}

// The voyage after it brings everything back, two or three goals at a time, with five colours and
// six on the bosses.
TEST(StarterLevels, TheVoyageBringsEverythingBackAFewKindsAtATime) {
    // The range starts at level 21, so the six-colour levels are 30, 40, 50 and 60.
    for (int n = kStarterLevels + 1; n <= kShippedLevels; ++n) {
        auto result = FileUtils::LoadJsonFile<Level>(LevelPath(n));
        ASSERT_TRUE(result.IsOk()) << result.ErrorText();
        const Level& level = *result.value;
        EXPECT_EQ(level.availableColors.size(), n % 10 == 0 ? 6u : 5u) << n;
        EXPECT_GE(level.goals.size(), 2u) << n;
        EXPECT_LE(level.goals.size(), 3u) << n;
    }
    ExpectEveryBlockLayerAndGoal(Collect(kStarterLevels + 1, kShippedLevels));
}

}  // namespace
