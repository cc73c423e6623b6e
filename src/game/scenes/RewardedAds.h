#pragma once
#include <functional>

namespace Veldane::Game::Scenes {

// How a rewarded video ended: watched to the end (the reward is due), skipped, or not shown.
enum class AdResult : int { Finished = 0, Skipped = 1, Failed = 2 };

// The advertising service as a scene sees it: a rewarded video requested with the callback that
// receives its result on the main thread.
class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    virtual void StartAdvertiseReward(std::function<void(AdResult)> onResult) = 0;
};

}  // namespace Veldane::Game::Scenes
