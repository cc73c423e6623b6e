#pragma once
#include "services/RewardVideoNetwork.h"

namespace Veldane::Core {

// How the house network behaves; tests and players without adverts change it.
struct HouseAdSettings {
    bool fill = true;                       // false: no video ever becomes ready
    float loadSeconds = 0.5f;               // from a request to a ready video
    float videoSeconds = 3.0f;              // how long a video plays
    AdResult outcome = AdResult::Finished;  // what a video that plays to its end reports
    float interstitialSeconds = 2.0f;       // how long a between-levels advert stays up
};

// The game's own advert network: it "plays" a video of the game for a few seconds and reports it
// finished (or skipped, when the player closes it early, or whatever the settings say).
class HouseAdNetwork final : public RewardVideoNetwork {
public:
    explicit HouseAdNetwork(HouseAdSettings settings = {});

    HouseAdSettings settings;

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

private:
    void Finish(AdResult result);

    bool ready = false;
    bool loading = false;
    bool showing = false;
    bool hasResult = false;
    AdResult pending = AdResult::Failed;
    float loadLeft = 0.0f;
    float remaining = 0.0f;
    int shown = 0;
};

}  // namespace Veldane::Core
