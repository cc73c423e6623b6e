#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/GameAccountDatabase.h"

namespace Veldane::Core {

// What the game asks of the platform's game service: sign-in, achievement progress and the
// achievements screen. Callbacks arrive on the main thread.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual void SignIn(std::function<void(bool success)> callback) = 0;
    virtual void SignOut() = 0;
    // Progress in percent (100 = unlocked); the outcome is not reported back.
    virtual void ReportProgress(const std::string& achievementId, double percent) = 0;
    virtual void ShowAchievementsUI() = 0;
    // The account's achievements (progress in percent, unlock time) and the player's name.
    virtual std::vector<AchievementRecord> Achievements() const = 0;
    virtual std::string PlayerName() const = 0;

    // The service in use: the local one unless another was installed.
    static GameServices& Current();
    // Installs `services` (not owned; must outlive its use), or the local one for nullptr.
    static GameServices* SetCurrent(GameServices* services);

    // The game's achievements screen, opened by ShowAchievementsUI: the scene on screen installs
    // it (and removes it when it goes).
    static void SetAchievementsScreen(std::function<void()> open);
    static void OpenAchievementsScreen();
};

// The in-memory stand-in: signs in at once (or fails, when told to) and records every report.
// Reports made while signed out are dropped, as the platform's service drops them.
class LocalGameServices final : public GameServices {
public:
    bool signInSucceeds = true;

    bool IsAuthenticated() const override { return signedIn; }
    void SignIn(std::function<void(bool success)> callback) override;
    void SignOut() override { signedIn = false; }
    void ReportProgress(const std::string& achievementId, double percent) override;
    void ShowAchievementsUI() override {
        ++achievementScreens;
        OpenAchievementsScreen();
    }
    std::vector<AchievementRecord> Achievements() const override;
    std::string PlayerName() const override { return "Captain"; }

    const std::vector<std::pair<std::string, double>>& reports() const { return reported; }
    int signInAttempts() const { return attempts; }
    int achievementsScreenCount() const { return achievementScreens; }
    void Clear() {
        reported.clear();
        attempts = 0;
        achievementScreens = 0;
    }

private:
    bool signedIn = false;
    int attempts = 0;
    int achievementScreens = 0;
    std::vector<std::pair<std::string, double>> reported;
};

}  // namespace Veldane::Core
