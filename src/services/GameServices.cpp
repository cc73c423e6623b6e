#include "services/GameServices.h"

namespace Veldane::Core {

namespace {
LocalGameServices local;
GameServices* current = &local;
}  // namespace

GameServices& GameServices::Current() {
    return *current;
}

GameServices* GameServices::SetCurrent(GameServices* services) {
    GameServices* previous = current;
    current = services ? services : &local;
    return previous;
}

void LocalGameServices::SignIn(std::function<void(bool success)> callback) {
    ++attempts;
    signedIn = signInSucceeds;
    if (callback) callback(signedIn);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent) {
    if (signedIn) reported.emplace_back(achievementId, percent);
}

}  // namespace Veldane::Core
