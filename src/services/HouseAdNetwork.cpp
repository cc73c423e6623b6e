#include "services/HouseAdNetwork.h"

namespace Veldane::Core {

HouseAdNetwork::HouseAdNetwork(HouseAdSettings s) : settings(s) {
    Load();
}

void HouseAdNetwork::Load() {
    if (ready || loading || !settings.fill) return;
    if (settings.loadSeconds <= 0.0f) {
        ready = true;
        return;
    }
    loading = true;
    loadLeft = settings.loadSeconds;
}

void HouseAdNetwork::Show() {
    if (showing) return;
    if (!ready) {
        Finish(AdResult::Failed);
        return;
    }
    ready = false;
    showing = true;
    remaining = settings.videoSeconds;
    ++shown;
    if (remaining <= 0.0f) Finish(settings.outcome);
}

void HouseAdNetwork::Advance(float realSeconds) {
    if (loading) {
        loadLeft -= realSeconds;
        if (loadLeft <= 0.0f) {
            loading = false;
            ready = settings.fill;
        }
    }
    if (showing) {
        remaining -= realSeconds;
        if (remaining <= 0.0f) Finish(settings.outcome);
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
