/*
 * Holds the tuning JSON assets to two demands: each declared field is really written in the asset,
 * and the numbers make sense together. LoadEveryField does the first for any record type by
 * reading the asset twice, once into the record and once as raw JSON whose keys are compared with
 * those the record declares. The tests then check signs, orderings and uniqueness on the record it
 * returns. A last test covers which resource paths FileUtils accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "game/common/level/GameConfiguration.h"
#include "game/common/level/GamePlayConstants.h"
#include "game/common/level/ScoreConstants.h"
#include "game/common/level/SensitivityConstants.h"

namespace {

using namespace Veldane::Game::Common;
using Veldane::Core::FileUtils;

// Collects the keys a record declares, so a test can demand every one of them in its asset:
// a key missing from the file would silently fall back to the constructor's value.
struct KeyCollector {
    std::vector<std::string> keys;
    // Being a template, it takes a field of any type. The value is ignored, as only the key
    // matters.
    template <typename T>
    void operator()(std::string_view key, T&) {
        keys.emplace_back(key);
    }
};

// T must be default-constructible and offer a Fields method that calls a visitor with each key and
// its field. Failures are reported without stopping, and a failed load returns a default T.
template <typename T>
T LoadEveryField(const std::string& path) {
    auto result = FileUtils::LoadJsonFile<T>(path);
    EXPECT_TRUE(result.IsOk()) << result.ErrorText();
    // A warning from the loader counts as a failure here, even when the record itself loaded.
    for (const auto& w : result.warnings) ADD_FAILURE() << w.ToString();
    std::string text;
    EXPECT_TRUE(Veldane::Engine::ReadTextFile(std::string(VELDANE_TEST_ASSETS) + "/" + path + ".json", text,
                                              nullptr));
    const auto document = nlohmann::json::parse(text);
    T record;
    KeyCollector collector;
    record.Fields(collector);
    // Only top-level keys are looked up, so a key missing inside a nested object is not noticed by
    // this loop.
    for (const auto& key : collector.keys) EXPECT_TRUE(document.contains(key)) << path << " lacks " << key;
    return result.value ? std::move(*result.value) : T{};
}

TEST(TuningAssets, EveryFieldIsAuthoredAndUsable) {
    const auto sensitivity = LoadEveryField<SensitivityConstants>(SENSITIVITY_CONSTANTS_PATH);
    EXPECT_GT(sensitivity.tileMoveTime, 0.0f);
    EXPECT_GT(sensitivity.gravity, 0.0f);
    EXPECT_GT(sensitivity.tileCreateGapTick, 0.0f);
    EXPECT_GE(sensitivity.afterDropDelay, 0.0f);

    const auto gameplay = LoadEveryField<GamePlayConstants>(GAME_PLAY_CONSTANTS_PATH);
    EXPECT_GE(gameplay.maxMapWidth, 5);
    EXPECT_GE(gameplay.maxMapHeight, 5);
    EXPECT_GT(gameplay.TimeBetweenRandomMatchSuggestions, 0.0f);

    const auto score = LoadEveryField<ScoreConstants>(SCORE_CONSTANTS_PATH);
    // Bigger special jewels are worth more to make.
    EXPECT_GT(score.jewelScore, 0);
    EXPECT_LT(score.fishScore, score.lineScore);
    EXPECT_LT(score.lineScore, score.crashScore);
    EXPECT_LT(score.crashScore, score.colorbombScore);
}

TEST(TuningAssets, GameConfigurationIsASoundEconomy) {
    const auto config = LoadEveryField<GameConfiguration>(GAME_CONFIGURATION_PATH);
    EXPECT_GT(config.initialCoins, 0);
    EXPECT_GT(config.numExtraMoves, 0);
    EXPECT_GT(config.rewardedAdCoins, 0);
    EXPECT_GT(config.initialStarPrice, 0);
    EXPECT_LE(config.initialStarPrice, config.maxStarPrice);
    for (const auto& entry : EnumNames(BoosterType{})) {
        // A booster absent from the map counts as zero and fails the check by name, where calling
        // at alone would throw.
        EXPECT_GT(
            config.ingameBoosterAmount.count(entry.value) ? config.ingameBoosterAmount.at(entry.value) : 0, 0)
            << entry.name;
        EXPECT_GT(config.ingameBoosterCost.count(entry.value) ? config.ingameBoosterCost.at(entry.value) : 0,
                  0)
            << entry.name;
    }
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(config.iapItems.empty());
    std::vector<std::string> ids;
    for (const auto& item : config.iapItems) {
        EXPECT_FALSE(item.storeId.empty());
        EXPECT_GT(item.numCoins, 0) << item.storeId;
        // Each id is compared with those before it, so for ids a, b, a the third item fails.
        for (const auto& id : ids) EXPECT_NE(id, item.storeId);
        ids.push_back(item.storeId);
    }
}

TEST(FileUtils, ResourcePathsStayInsideTheAssetRoot) {
    EXPECT_TRUE(FileUtils::FileExists("game_configuration"));
    EXPECT_TRUE(FileUtils::FileExists("game_configuration.json"));
    EXPECT_TRUE(FileUtils::FileExists("Data/ScoreConstants"));
    // Refused are the empty path, absolute paths, parent steps wherever they stand, backslashes
    // and a bare folder. FileExists and ReadText must agree on each, and ReadText must also give a
    // reason.
    for (const char* path : {"", "/etc/passwd", "../CMakeLists.txt", "Data/../../CMakeLists.txt", "Data/..",
                             "Data\\ScoreConstants", "Levels"}) {
        EXPECT_FALSE(FileUtils::FileExists(path)) << path;
        std::string error;
        EXPECT_FALSE(FileUtils::ReadText(path, &error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    // A name merely starting with two dots is no parent step.
    std::string error;
    EXPECT_FALSE(FileUtils::ReadText("..hidden", &error).has_value());
    // The message shows that the path got as far as the lookup and failed only because no such
    // asset exists.
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

}  // namespace
