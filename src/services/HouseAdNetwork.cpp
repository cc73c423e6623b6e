#include "services/HouseAdNetwork.h"

namespace Veldane::Core {

HouseAdNetwork::HouseAdNetwork(const HouseAdSettings* s, AdNetworkSettings r, uint64_t seed)
    : rates(r), shared(s), random(seed) {
    Load();
}

bool HouseAdNetwork::Chance(double rate) {
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return static_cast<double>(random.Value()) < rate;
}

void HouseAdNetwork::Load() {
    if (ready || loading || !shared->fill) return;
    ++requests;
    loading = true;
    loadLeft = static_cast<float>(rates.delaySeconds);
    if (loadLeft <= 0.0f) Advance(0.0f);
}

void HouseAdNetwork::Show() {
    if (showing) return;
    if (!ready) {
        Finish(AdResult::Failed);
        return;
    }
    ready = false;
    if (Chance(rates.failureRate)) {
        // Loaded but it would not play: the network reports the failure at once.
        ++failedShows;
        Finish(AdResult::Failed);
        return;
    }
    showing = true;
    remaining = shared->videoSeconds;
    ++shown;
    if (remaining <= 0.0f) Finish(shared->outcome);
}

void HouseAdNetwork::Advance(float realSeconds) {
    if (loading) {
        loadLeft -= realSeconds;
        if (loadLeft <= 0.0f) {
            loading = false;
            // An unfilled request leaves nothing loaded; the next request tries again.
            ready = shared->fill && Chance(rates.fillRate);
        }
    }
    if (showing) {
        remaining -= realSeconds;
        if (remaining <= 0.0f) Finish(shared->outcome);
    }
}

void HouseAdNetwork::Skip() {
    if (showing) Finish(AdResult::Skipped);
}

void HouseAdNetwork::Finish(AdResult result) {
    showing = false;
    remaining = 0.0f;
    pending = result;
    hasResult = true;
    Load();  // the next video is asked for at once, as a network keeps one loaded
}

bool HouseAdNetwork::TakeResult(AdResult& result) {
    if (!hasResult) return false;
    hasResult = false;
    result = pending;
    return true;
}

}  // namespace Veldane::Core
