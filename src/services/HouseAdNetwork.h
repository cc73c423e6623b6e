#pragma once
#include <cstdint>

#include "engine/Random.h"
#include "services/RewardVideoNetwork.h"
#include "services/ServicesSettings.h"

namespace Veldane::Core {

// What the three house networks share: whether any advert fills at all (`--ads none` turns it
// off), how a video plays and how it ends. Tests change these.
struct HouseAdSettings {
    bool fill = true;                       // false: no advert is ever ready
    float videoSeconds = 3.0f;              // how long a video plays
    AdResult outcome = AdResult::Finished;  // what a video that plays to its end reports
    float interstitialSeconds = 2.0f;       // how long a between-levels advert stays up
};

// One of the game's own advert networks: a request is answered after its delay, filled with its
// fill rate; a filled advert fails to play with its failure rate; a video "plays" for a few
// seconds and reports finished (or skipped, when the player closes it early).
class HouseAdNetwork final : public RewardVideoNetwork {
public:
    HouseAdNetwork(const HouseAdSettings* shared, AdNetworkSettings rates, uint64_t seed);

    AdNetworkSettings rates;

    bool IsReady() const override { return ready; }
    void Load() override;
    void Show() override;
    bool IsShowing() const override { return showing; }
    void Advance(float realSeconds) override;
    bool TakeResult(AdResult& result) override;

    // The player closes the video before its end: it reports Skipped.
    void Skip();
    float remainingSeconds() const { return showing ? remaining : 0.0f; }
    int shownCount() const { return shown; }
    int requestCount() const { return requests; }
    int failedShowCount() const { return failedShows; }
    // A yes with chance `rate` from the network's own random source (no draw for 0 or 1, so a
    // certain outcome never disturbs the sequence).
    bool Chance(double rate);

private:
    void Finish(AdResult result);

    const HouseAdSettings* shared;
    Engine::Random random;
    bool ready = false;
    bool loading = false;
    bool showing = false;
    bool hasResult = false;
    AdResult pending = AdResult::Failed;
    float loadLeft = 0.0f;
    float remaining = 0.0f;
    int shown = 0;
    int requests = 0;
    int failedShows = 0;
};

}  // namespace Veldane::Core
