/*
 * Holds the game service in use and the hook that opens the achievements screen, both as state
 * shared by the whole program, and implements the in-memory service that is current until another
 * is installed.
 */
#include "services/GameServices.h"

#include <algorithm>

namespace Veldane::Core {

namespace {
LocalGameServices local;
GameServices* current = &local;
std::function<void()> achievementsScreen;
}  // namespace

void GameServices::SetAchievementsScreen(std::function<void()> open) {
    achievementsScreen = std::move(open);
}

void GameServices::OpenAchievementsScreen() {
    if (achievementsScreen) achievementsScreen();
}

// Folds the report log into one record per id, in order of first report, keeping the highest
// percent: 30, 80, 50 gives 80. The unlock time stays 0 even at 100.
std::vector<AchievementRecord> LocalGameServices::Achievements() const {
    std::vector<AchievementRecord> all;
    for (const auto& [id, percent] : reported) {
        bool found = false;
        for (AchievementRecord& r : all)
            if (r.id == id) r.progress = std::max(r.progress, percent), found = true;
        if (!found) all.push_back({id, percent, 0});
    }
    return all;
}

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
    // A failed attempt also ends an earlier sign-in. The callback runs before SignIn returns.
    signedIn = signInSucceeds;
    if (callback) callback(signedIn);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent) {
    if (signedIn) reported.emplace_back(achievementId, percent);
}

}  // namespace Veldane::Core
