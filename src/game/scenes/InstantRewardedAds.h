#pragma once
#include "game/scenes/RewardedAds.h"

namespace Veldane::Game::Scenes {

// Answers every request at once with a fixed result: the stand-in for headless play and tests.
class InstantRewardedAds final : public RewardedAds {
public:
    explicit InstantRewardedAds(AdResult answer = AdResult::Finished) : result(answer) {}
    AdResult result;
    int requests = 0;

    void StartAdvertiseReward(std::function<void(AdResult)> onResult) override {
        ++requests;
        if (onResult) onResult(result);
    }
};

}  // namespace Veldane::Game::Scenes
