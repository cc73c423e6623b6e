#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/GameAccountDatabase.h"
#include "services/GameServices.h"

namespace Veldane::Core {

// The game service on this machine: a local player account whose sign-in and achievements are
// kept in account.db, so they outlive the game. Signing in always works while the file can be
// written; reports made while signed out are dropped, as a platform service drops them.
class StoredGameServices final : public GameServices {
public:
    explicit StoredGameServices(std::unique_ptr<GameAccountDatabase> account,
                                std::string defaultPlayerName = "Sailor");

    bool IsAuthenticated() const override;
    void SignIn(std::function<void(bool success)> callback) override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double percent) override;
    void ShowAchievementsUI() override { OpenAchievementsScreen(); }
    std::vector<AchievementRecord> Achievements() const override { return account->All(); }
    std::string PlayerName() const override;

    std::function<int64_t()> clock;  // seconds since the epoch; the wall clock unless set

private:
    std::unique_ptr<GameAccountDatabase> account;
    std::string defaultName;
};

}  // namespace Veldane::Core
