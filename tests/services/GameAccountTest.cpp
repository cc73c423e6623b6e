// The local game account as a player meets it: sign-in and achievements kept in account.db
// across restarts, the achievements screen from the map's trophy and from the settings, and a
// damaged account file moved aside.
#include "services/StoredGameServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/ScratchDir.h"
#include "engine/ui/Text.h"
#include "game/popups/AchievementsPopup.h"
#include "game/popups/SettingsPopup.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/GameScenes.h"
#include "game/common/profile/Loader.h"
#include "define/SceneNames.h"

using namespace Veldane;
using Core::GameAccountDatabase;
using Core::ProtectedSettingsStore;
using Core::StoredGameServices;
using Game::Popups::AchievementsPopup;

namespace {

// Opens the account in the directory with a clock that stands still. The default is noon UTC on 14
// November 2023, so the date reads the same in zones less than twelve hours away. A failure is
// reported here and null returned, since ASSERT cannot be used in a function that returns a value.
std::unique_ptr<StoredGameServices> OpenAccount(const Testing::ScratchDir& dir, int64_t now = 1'699'963'200) {
    std::string problem;
    auto account = GameAccountDatabase::Open(dir.Path(), &problem);
    EXPECT_NE(account, nullptr) << problem;
    if (!account) return nullptr;
    auto services = std::make_unique<StoredGameServices>(std::move(account));
    services->clock = [now] { return now; };
    return services;
}

// Points into the caller's vector, so keep that vector alive while using the result. Null when the
// id is not there.
const Core::AchievementRecord* Find(const std::vector<Core::AchievementRecord>& all, const std::string& id) {
    for (const auto& r : all)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

// Each scope closes the account before the next one opens it, so what a later part reads has come
// from the file. The middle part runs with a clock about three years on, which tells a kept date
// from a new one.
TEST(GameAccount, SignInAndAchievementsSurviveARestart) {
    Testing::ScratchDir dir;
    {
        auto services = OpenAccount(dir);
        ASSERT_NE(services, nullptr);
        services->ReportProgress("achievement_voyage_10", 100.0);
        EXPECT_TRUE(services->Achievements().empty()) << "a report while signed out is dropped";
        bool answered = false;
        // The answer arrives before SignIn returns, so the flag can be checked on the next line.
        services->SignIn([&answered](bool success) { answered = success; });
        EXPECT_TRUE(answered);
        services->ReportProgress("achievement_voyage_10", 100.0);
        services->ReportProgress("achievement_voyage_50", 40.0);
    }
    {
        auto services = OpenAccount(dir, 1'800'000'000);
        ASSERT_NE(services, nullptr);
        // No SignIn in this part: being signed in was itself read back.
        EXPECT_TRUE(services->IsAuthenticated());
        EXPECT_EQ(services->PlayerName(), "Sailor");
        auto all = services->Achievements();
        ASSERT_EQ(all.size(), 2u);
        const auto* ten = Find(all, "achievement_voyage_10");
        const auto* fifty = Find(all, "achievement_voyage_50");
        ASSERT_TRUE(ten && fifty);
        EXPECT_DOUBLE_EQ(ten->progress, 100.0);
        EXPECT_EQ(ten->unlockedAt, 1'699'963'200);
        EXPECT_DOUBLE_EQ(fifty->progress, 40.0);
        // Zero means not reached yet; at 40 percent there is no day to keep.
        EXPECT_EQ(fifty->unlockedAt, 0);
        // Reported again later: the day it was first reached stays; progress never goes back.
        services->ReportProgress("achievement_voyage_10", 100.0);
        services->ReportProgress("achievement_voyage_50", 10.0);
        // Progress goes 40, then 10, which is ignored, then 100. Only this last report completes
        // it, so it gets this part's clock as its day.
        services->ReportProgress("achievement_voyage_50", 100.0);
        services->SignOut();
    }
    auto services = OpenAccount(dir);
    EXPECT_FALSE(services->IsAuthenticated()) << "signing out is kept too";
    auto all = services->Achievements();
    EXPECT_EQ(Find(all, "achievement_voyage_10")->unlockedAt, 1'699'963'200);
    // The clock is back at the earlier time here, so this later value can only come from the file.
    EXPECT_EQ(Find(all, "achievement_voyage_50")->unlockedAt, 1'800'000'000);
    EXPECT_DOUBLE_EQ(Find(all, "achievement_voyage_50")->progress, 100.0);
}

TEST(GameAccount, ADamagedAccountIsMovedAsideAndALinkIsRefused) {
    Testing::ScratchDir dir;
    dir.Write("account.db", std::string(8192, '\x5a'));
    std::string problem;
    auto account = GameAccountDatabase::Open(dir.Path(), &problem);
    ASSERT_NE(account, nullptr) << problem;
    EXPECT_FALSE(account->SignedIn());
    EXPECT_TRUE(std::filesystem::exists(dir / "account.db.corrupt-1"));
    // Closes the database before its file is removed and replaced by a link.
    account.reset();
    std::filesystem::remove(dir / "account.db");
    // The link leads to a file that exists, so the refusal is about the link itself and not about
    // a missing target.
    std::filesystem::create_symlink(dir / "account.db.corrupt-1", dir / "account.db");
    EXPECT_EQ(GameAccountDatabase::Open(dir.Path(), &problem), nullptr);
    EXPECT_NE(problem.find("not a plain file"), std::string::npos) << problem;
}

// The screen on the map, over the stored account.
class AchievementsScreen : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        stored = OpenAccount(dir);
        // Puts the stored account in place before the scenes load, and keeps the one it displaced
        // for TearDown.
        previous = Core::GameServices::SetCurrent(stored.get());
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        // With 51 as the next level, fifty are behind the player: enough for the milestones of 10
        // and 50, but not for 100.
        ProtectedSettingsStore::SetInt("next_level", 51);
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        map = Scene<Game::Scenes::LevelScene>();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        // The account belongs to this fixture and is destroyed with it, so the earlier services
        // must be back in place by then, or the global pointer would outlive its object.
        Core::GameServices::SetCurrent(previous);
        SceneTest::TearDown();
    }
    // Null when the popup on top is of another kind, so a non-null result also shows that the
    // achievements screen is in front.
    AchievementsPopup* Screen() { return dynamic_cast<AchievementsPopup*>(map->TopPopup()); }

    Testing::ScratchDir dir;
    std::unique_ptr<StoredGameServices> stored;
    Core::GameServices* previous = nullptr;
    Game::Scenes::LevelScene* map = nullptr;
};

TEST_F(AchievementsScreen, TheTrophySignsInAndListsEveryMilestoneWithItsProgressAndDay) {
    map->OnAchieveButtonPressed();
    RunSeconds(0.5f);
    AchievementsPopup* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->playerText->text, "Captain Sailor");
    const std::string day = AchievementsPopup::FormatDay(1'699'963'200);
    EXPECT_EQ(day, "14 Nov 2023");
    // These are pointers into day, which therefore has to live as long as the array. Unreached
    // milestones read 0% even for 100, where half the levels are done.
    const char* expected[AchievementsPopup::ROWS] = {day.c_str(), day.c_str(), "0%", "0%", "0%", "0%", "0%"};
    for (int i = 0; i < AchievementsPopup::ROWS; ++i)
        EXPECT_EQ(screen->rows[i].progress->text, expected[i]) << screen->rows[i].title->text;
    EXPECT_EQ(screen->rows[2].title->text, "Voyage of 100");
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin"), 1);
    screen->Close();
    // Gives the closed screen time to leave, so the one found later must have been opened from the
    // settings.
    RunSeconds(0.5f);

    // From the settings, over the settings popup, the same screen.
    auto* settings = map->OpenPopup<Game::Popups::SettingsPopup>(Game::Popups::SettingsPopup::TEMPLATE_PATH);
    ASSERT_NE(settings, nullptr);
    RunSeconds(0.5f);
    settings->OnAchievementsButtonPressed();
    RunSeconds(0.5f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->rows[1].progress->text, day);
}

TEST_F(AchievementsScreen, AFailedSignInStillOpensTheScreenWithoutAWord) {
    services.signInSucceeds = false;
    // Switches to the fixture's own services, the ones that can be told to fail; TearDown restores
    // the earlier ones as usual.
    Core::GameServices::SetCurrent(&services);
    // Counted beforehand because the map may already have popups open; one more means the screen
    // alone.
    const size_t before = map->currentPopups.size();
    map->OnAchieveButtonPressed();
    RunSeconds(0.5f);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(map->currentPopups.size(), before + 1) << "the screen, and no message about the failure";
    EXPECT_EQ(Screen()->playerText->text, "Not signed in");
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin"), 0);
}
