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

GamePlayConstants ShippedLimits() {
    auto limits = FileUtils::LoadJsonFile<GamePlayConstants>(GAME_PLAY_CONSTANTS_PATH);
    EXPECT_TRUE(limits.IsOk()) << limits.ErrorText();
    return limits.value ? *limits.value : GamePlayConstants{};
}

TEST(StarterLevels, EveryShippedLevelPassesTheChecker) {
    const LevelChecker checker(ShippedLimits());
    for (int n = 1; n <= kStarterLevels; ++n) {
        const std::string file = std::string(VELDANE_TEST_ASSETS) + "/Levels/" + std::to_string(n) + ".json";
        for (const auto& problem : checker.CheckFile(file)) ADD_FAILURE() << problem.ToString();
    }
    EXPECT_FALSE(FileUtils::FileExists(LevelPath(kStarterLevels + 1)));
}

// The starter set shows the player every kind of piece, block, layer and goal, in a gentle ramp.
TEST(StarterLevels, TogetherUseEverythingTheRecordsAllow) {
    std::set<std::string> cellKinds, goalKinds, blocks, elements, forwards, collectables, goldBars,
        jewelKinds;
    bool holes = false;
    for (int n = 1; n <= kStarterLevels; ++n) {
        auto result = FileUtils::LoadJsonFile<Level>(LevelPath(n));
        ASSERT_TRUE(result.IsOk()) << result.ErrorText();
        EXPECT_TRUE(result.warnings.empty()) << n;
        const Level& level = *result.value;
        EXPECT_EQ(level.id, n);
        // Four colours while the player learns, five from level 8, six for the bosses.
        EXPECT_EQ(level.availableColors.size(), n < 8 ? 4u : n % 10 == 0 ? 6u : 5u) << n;
        for (const auto& tile : level.tiles) {
            cellKinds.insert(std::string(tile->TypeName()));
            holes = holes || tile->IsHole();
            if (const auto* block = dynamic_cast<const SpecialBlockTile*>(tile.get()))
                blocks.insert(ToString(block->type));
            if (const auto* anchor = dynamic_cast<const CollectableTile*>(tile.get())) {
                collectables.insert(ToString(anchor->type));
            }
            if (const auto* jewel = dynamic_cast<const JewelTile*>(tile.get())) {
                jewelKinds.insert(jewel->type == JewelType::RandomJewel ||
                                          jewel->type == JewelType::RandomLevelJewel
                                      ? ToString(jewel->type)
                                      : "fixed");
            }
            if (const auto* special = dynamic_cast<const SpecialJewelTile*>(tile.get())) {
                const int v = static_cast<int>(special->type);
                jewelKinds.insert(v < 6    ? "horizontal"
                                  : v < 12 ? "vertical"
                                  : v < 18 ? "crash"
                                           : "colour bomb");
            }
            elements.insert(ToString(tile->elementType));
            forwards.insert(ToString(tile->fwdElementType));
            goldBars.insert(ToString(tile->goldBarType));
        }
        for (const auto& goal : level.goals) goalKinds.insert(std::string(goal->TypeName()));
    }
    EXPECT_TRUE(holes);
    EXPECT_EQ(cellKinds, (std::set<std::string>{"JewelTile", "SpecialJewelTile", "SpecialBlockTile",
                                                "CollectableTile", "EmptyTile", "HoleTile"}));
    EXPECT_EQ(jewelKinds, (std::set<std::string>{"fixed", "RandomJewel", "RandomLevelJewel", "horizontal",
                                                 "vertical", "crash", "colour bomb"}));
    EXPECT_EQ(goalKinds, (std::set<std::string>{"ReachScoreGoal", "CollectCandyGoal", "CollectElementGoal",
                                                "CollectForwardElementGoal", "CollectSpecialBlockGoal",
                                                "CollectGoldBarGoal", "CollectCollectableGoal"}));
    auto allBut = [](auto tag, const char* except) {
        std::set<std::string> names;
        for (const auto& entry : EnumNames(tag)) {
            if (entry.name != except) names.insert(std::string(entry.name));
        }
        return names;
    };
    EXPECT_EQ(blocks, allBut(SpecialBlockType{}, "None"));
    EXPECT_EQ(collectables, allBut(CollectableType{}, "None"));
    EXPECT_EQ(elements, allBut(ElementType{}, ""));
    EXPECT_EQ(forwards, allBut(ForwardElementType{}, ""));
    EXPECT_EQ(goldBars, allBut(GoldBarType{}, ""));
}

}  // namespace
