/*
 * Reads small JSON texts into a GameConfiguration and checks what comes out. One test compares
 * whole booster maps to show how file entries combine with built-in defaults; the other reads a
 * single document with plain values, typed score entries and lists of records. Both make sure the
 * read succeeded before touching the value. A list entry that cannot be built is reported as a
 * warning and does not fail the read.
 */
#include <gtest/gtest.h>

#include "engine/JsonReader.h"
#include "game/common/level/GameConfiguration.h"

namespace {

using namespace Veldane::Game::Common;
using Veldane::Engine::ReadJsonText;
using Boosters = std::map<BoosterType, int>;

// File entries are laid over the defaults key by key instead of replacing the map. In the last
// case Bomb goes from 100 to 250, Switch is added at 180, and Lollipop and ColorBomb stay at 100.
// The cases also cover both accepted forms: an object keyed by booster name and a list of Key and
// Value pairs.
TEST(GameConfiguration, BoosterDictionariesKeepTheirDefaultsAndTakeFileEntries) {
    struct Case {
        const char* doc;
        Boosters amount;
        Boosters cost;
    };
    const Case cases[] = {
        {"{}",
         {{BoosterType::Lollipop, 1}, {BoosterType::Bomb, 1}, {BoosterType::ColorBomb, 1}},
         {{BoosterType::Lollipop, 100}, {BoosterType::Bomb, 100}, {BoosterType::ColorBomb, 100}}},
        {R"({"ingameBoosterAmount": {"Switch": 2}})",
         {{BoosterType::Lollipop, 1},
          {BoosterType::Bomb, 1},
          {BoosterType::Switch, 2},
          {BoosterType::ColorBomb, 1}},
         {{BoosterType::Lollipop, 100}, {BoosterType::Bomb, 100}, {BoosterType::ColorBomb, 100}}},
        {R"({"ingameBoosterCost": [{"Key": "Bomb", "Value": 250}, {"Key": "Switch", "Value": 180}]})",
         {{BoosterType::Lollipop, 1}, {BoosterType::Bomb, 1}, {BoosterType::ColorBomb, 1}},
         {{BoosterType::Lollipop, 100},
          {BoosterType::Bomb, 250},
          {BoosterType::Switch, 180},
          {BoosterType::ColorBomb, 100}}},
    };
    for (const auto& c : cases) {
        const auto r = ReadJsonText<GameConfiguration>(c.doc, "game_configuration");
        ASSERT_TRUE(r.IsOk()) << c.doc;
        // Whole maps are compared, so an unexpected extra booster fails as surely as a wrong
        // number.
        EXPECT_EQ(r.value->ingameBoosterAmount, c.amount) << c.doc;
        EXPECT_EQ(r.value->ingameBoosterCost, c.cost) << c.doc;
    }
}

TEST(GameConfiguration, ReadsScoreOverridesResolutionsAndShopItems) {
    const auto r = ReadJsonText<GameConfiguration>(R"({
        "initialCoins": 500, "numExtraMoves": 5, "defaultCanvasScalingMatch": 0.5,
        "scoreOverrides": [{"$type": "Veldane.Game.Common.ElementScore", "type": "Honey", "score": 40},
                           {"$type": "Veldane.Game.Common.TileScore", "type": "SpecialCandy", "score": 70},
                           {"score": 5}],
        "resolutionOverrides": [{"name": "tall", "width": 1080, "height": 2400, "canvasScalingMatch": 1}],
        "iapItems": [{"storeId": "veldane.coins.small", "itemKind": "Gold", "numCoins": 1000, "bestValue": true},
                     {"storeId": "veldane.pack.captain", "itemKind": "Pack", "noAdsValue": true, "hookNum": 3}]})",
                                                   "game_configuration");
    ASSERT_TRUE(r.IsOk()) << r.ErrorText();
    const GameConfiguration& config = *r.value;
    EXPECT_EQ(config.initialCoins, 500);
    EXPECT_EQ(config.numExtraMoves, 5);
    EXPECT_FLOAT_EQ(config.defaultCanvasScalingMatch, 0.5f);
    // Three entries are in the text but two are kept: the one that cannot be built is left out,
    // with no empty slot in its place.
    ASSERT_EQ(config.scoreOverrides.size(), 2u);
    // The list holds base pointers, so the cast proves that "$type" picked the concrete class.
    const auto* element = dynamic_cast<const ElementScore*>(config.scoreOverrides[0].get());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->type, ElementType::Honey);
    EXPECT_EQ(element->score, 40);
    EXPECT_EQ(config.scoreOverrides[1]->TypeName(), "TileScore");
    // ScoreOverride is abstract, so an entry without "$type" cannot be built.
    ASSERT_EQ(r.warnings.size(), 1u);
    // The path counts positions in the file, so it says 2 although the kept list ends at index 1.
    EXPECT_EQ(r.warnings[0].path, "scoreOverrides[2]");

    ASSERT_EQ(config.resolutionOverrides.size(), 1u);
    EXPECT_EQ(config.resolutionOverrides[0].height, 2400);
    EXPECT_FLOAT_EQ(config.resolutionOverrides[0].canvasScalingMatch, 1.0f);
    ASSERT_EQ(config.iapItems.size(), 2u);
    EXPECT_EQ(config.iapItems[0].itemKind, IapItemKind::Gold);
    EXPECT_TRUE(config.iapItems[0].bestValue);
    // The first item does not mention noAdsValue, so this checks the default.
    EXPECT_FALSE(config.iapItems[0].noAdsValue);
    EXPECT_EQ(config.iapItems[1].storeId, "veldane.pack.captain");
    EXPECT_TRUE(config.iapItems[1].noAdsValue);
    EXPECT_EQ(config.iapItems[1].hookNum, 3);
}

}  // namespace
