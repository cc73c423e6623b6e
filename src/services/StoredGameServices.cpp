/*
 * Carries the game service calls over to the account database, which holds the sign-in, the name
 * and the progress; this object itself keeps only a fallback name and an optional clock.
 */
#include "services/StoredGameServices.h"

#include <ctime>

namespace Veldane::Core {

StoredGameServices::StoredGameServices(std::unique_ptr<GameAccountDatabase> a, std::string defaultPlayerName)
    : account(std::move(a)), defaultName(std::move(defaultPlayerName)) {}

bool StoredGameServices::IsAuthenticated() const {
    return account->SignedIn();
}

void StoredGameServices::SignIn(std::function<void(bool success)> callback) {
    const bool success = account->SetSignedIn(true);
    // The default is stored only when the account has no name, so signing in again keeps the one
    // it has.
    if (success && account->PlayerName().empty()) account->SetPlayerName(defaultName);
    if (callback) callback(success);
}

void StoredGameServices::SignOut() {
    account->SetSignedIn(false);
}

void StoredGameServices::ReportProgress(const std::string& achievementId, double percent) {
    if (!IsAuthenticated() || achievementId.empty()) return;
    const int64_t now = clock ? clock() : static_cast<int64_t>(std::time(nullptr));
    account->ReportProgress(achievementId, percent, now);
}

std::string StoredGameServices::PlayerName() const {
    const std::string name = account->PlayerName();
    return name.empty() ? defaultName : name;
}

}  // namespace Veldane::Core
