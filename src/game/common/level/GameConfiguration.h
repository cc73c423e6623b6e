#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonClass.h"
#include "game/common/tiles/TileEnums.h"

namespace Veldane::Game::Common {

// A per-kind score entry of the configuration file (kept with the file; board scores come from
// the score constants).
class ScoreOverride {
public:
    virtual ~ScoreOverride() = default;
    int score = 0;

    virtual std::string_view TypeName() const = 0;
    template <typename V>
    void Fields(V& v) {
        v("score", score);
    }
};

class TileScore final : public ScoreOverride {
public:
    TileScoreType type = TileScoreType::NormalCandy;

    std::string_view TypeName() const override { return "TileScore"; }
    template <typename V>
    void Fields(V& v) {
        ScoreOverride::Fields(v);
        v("type", type);
    }
};

class ElementScore final : public ScoreOverride {
public:
    ElementType type = ElementType::None;

    std::string_view TypeName() const override { return "ElementScore"; }
    template <typename V>
    void Fields(V& v) {
        ScoreOverride::Fields(v);
        v("type", type);
    }
};

class ForwardElementScore final : public ScoreOverride {
public:
    ForwardElementType type = ForwardElementType::None;

    std::string_view TypeName() const override { return "ForwardElementScore"; }
    template <typename V>
    void Fields(V& v) {
        ScoreOverride::Fields(v);
        v("type", type);
    }
};

std::span<const Engine::JsonClass<ScoreOverride>> JsonClasses(const ScoreOverride*);

// UI scaling for one screen size.
struct ResolutionOverride {
    std::string name;  // a label
    int width = 0;     // screen size in pixels the entry applies to
    int height = 0;
    float zoomLevel = 0.0f;
    float canvasScalingMatch = 0.0f;

    template <typename V>
    void Fields(V& v) {
        v("name", name);
        v("width", width);
        v("height", height);
        v("zoomLevel", zoomLevel);
        v("canvasScalingMatch", canvasScalingMatch);
    }
};

// One purchasable shop item.
struct IapItem {
    std::string storeId;  // the store's product id; also the stem of its stored key
    IapItemKind itemKind = IapItemKind::Pack;
    int numCoins = 0;
    bool hotPopular = false;
    bool bestValue = false;
    bool noAdsValue = false;  // the pack also removes advertising
    int bonusCoins = 0;       // shown as a bonus when above 0
    int hookNum = 0;          // Lollipop boosters in a pack
    int crossNum = 0;         // Bomb boosters in a pack
    int colorbombNum = 0;     // ColorBomb boosters in a pack
    std::string packName;

    template <typename V>
    void Fields(V& v) {
        v("storeId", storeId);
        v("itemKind", itemKind);
        v("numCoins", numCoins);
        v("hotPopular", hotPopular);
        v("bestValue", bestValue);
        v("noAdsValue", noAdsValue);
        v("bonusCoins", bonusCoins);
        v("hookNum", hookNum);
        v("crossNum", crossNum);
        v("colorbombNum", colorbombNum);
        v("packName", packName);
    }
};

// The game-wide economy and display settings ("game_configuration").
class GameConfiguration {
public:
    int maxLives = 0;
    int timeToNextLife = 0;
    int livesRefillCost = 0;
    int initialCoins = 0;
    int initialStars = 0;
    int initialStarPrice = 0;
    int maxStarPrice = 0;
    int numExtraMoves = 0;  // a continue sets the moves left to this
    int extraMovesCost = 0;
    int numExtraTime = 0;
    int extraTimeCost = 0;
    int defaultTileScore = 0;
    std::vector<std::unique_ptr<ScoreOverride>> scoreOverrides;
    // Boosters received per in-level purchase, and its coin price.
    std::map<BoosterType, int> ingameBoosterAmount = {
        {BoosterType::Lollipop, 1}, {BoosterType::Bomb, 1}, {BoosterType::ColorBomb, 1}};
    std::map<BoosterType, int> ingameBoosterCost = {
        {BoosterType::Lollipop, 100}, {BoosterType::Bomb, 100}, {BoosterType::ColorBomb, 100}};
    float defaultZoomLevel = 0.0f;
    float defaultCanvasScalingMatch = 0.0f;
    std::vector<ResolutionOverride> resolutionOverrides;
    int rewardedAdCoins = 0;
    std::vector<IapItem> iapItems;

    template <typename V>
    void Fields(V& v) {
        v("maxLives", maxLives);
        v("timeToNextLife", timeToNextLife);
        v("livesRefillCost", livesRefillCost);
        v("initialCoins", initialCoins);
        v("initialStars", initialStars);
        v("initialStarPrice", initialStarPrice);
        v("maxStarPrice", maxStarPrice);
        v("numExtraMoves", numExtraMoves);
        v("extraMovesCost", extraMovesCost);
        v("numExtraTime", numExtraTime);
        v("extraTimeCost", extraTimeCost);
        v("defaultTileScore", defaultTileScore);
        v("scoreOverrides", scoreOverrides);
        v("ingameBoosterAmount", ingameBoosterAmount);
        v("ingameBoosterCost", ingameBoosterCost);
        v("defaultZoomLevel", defaultZoomLevel);
        v("defaultCanvasScalingMatch", defaultCanvasScalingMatch);
        v("resolutionOverrides", resolutionOverrides);
        v("rewardedAdCoins", rewardedAdCoins);
        v("iapItems", iapItems);
    }
};

// Resource path of the configuration file.
inline constexpr const char* GAME_CONFIGURATION_PATH = "game_configuration";

}  // namespace Veldane::Game::Common
