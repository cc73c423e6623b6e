/*
 * Drives a scene together with the advert, achievement, booster, sprite and popup services around
 * it. For a rewarded video, AdvertiseManager passes a result to the scene's HandleAdResult, which
 * grants the reward or opens a notice, reports back, and runs the failure callback once the notice
 * has closed. Time moves only when the world is stepped, so waits are counted in frames. The
 * services are reached through static pointers, which is why the fixture installs them before the
 * world exists and restores them after it is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BaseScene.h"
#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "core/SceneAudio.h"
#include "core/SceneServices.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/tiles/TileEnums.h"
#include "game/popups/AdResultPopup.h"
#include "game/popups/PopupTemplates.h"
#include "services/AdvertiseManager.h"
#include "services/GameServices.h"

using namespace Veldane;
using Core::AdResult;
using Core::AdvertiseManager;
using Core::BaseScene;
using Core::ProtectedSettingsStore;

namespace {

// A scene with the framework's services and message popups, over a fresh profile.
class SceneServices : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::ResetSize();
        // The profile and the services are in place before the first object is created, so
        // components find them however early they look.
        ProtectedSettingsStore::Attach(store.get());
        previousServices = Core::GameServices::SetCurrent(&services);
        world = std::make_unique<Engine::World>();
        world->CreateObject("Loader").AddComponent<Game::Common::Loader>();
        Core::SceneServices::Ensure(*world);
        Game::Popups::RegisterPopupTemplates(*world);
        Core::SceneCanvas canvas = BaseScene::BuildSceneCanvas(*world);
        Engine::GameObject& controller = world->CreateObject("Scene");
        // Kept inactive until Attach has handed over the canvas, so the scene does not come to
        // life without one.
        controller.SetActive(false);
        scene = &controller.AddComponent<BaseScene>();
        scene->Attach(canvas);
        controller.SetActive(true);
        // One frame lets the new components start before the advert manager's static pointer is
        // read.
        Step();
        ads = AdvertiseManager::instance;
        ASSERT_NE(ads, nullptr);
    }
    void TearDown() override {
        world.reset();
        // Destroying the world must clear these pointers, or the next test would start with ones
        // to freed objects.
        EXPECT_EQ(AdvertiseManager::instance, nullptr);
        EXPECT_EQ(Core::ResourceManager::instance, nullptr);
        Core::GameServices::SetCurrent(previousServices);
        ProtectedSettingsStore::Attach(nullptr);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    // Converts at 60 frames a second and adds one frame so the given time is really passed: 0.5 s
    // becomes 31 frames.
    void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f) + 1); }
    // Gives null both when no popup is open and when the top one is of another kind.
    Game::Popups::AdResultPopup* Notice() const {
        Core::Popup* top = scene->TopPopup();
        return top ? top->gameObject().GetComponent<Game::Popups::AdResultPopup>() : nullptr;
    }
    // Asks for a video the way every offer does, recording what the scene's hand-off did.
    void RequestVideo(int& granted, int& received, int& failedNoticeClosed) {
        // The counters are held by reference, so they must outlive the result and any notice. The
        // callbacks are set anew for every request because handling a result clears them.
        scene->adFinishedAction = [&granted] { ++granted; };
        scene->onReceiveAd = [&received] { ++received; };
        scene->onFailedAd = [&failedNoticeClosed] { ++failedNoticeClosed; };
        // The result may arrive many frames later. The reference yields null if the scene has gone
        // by then, and the result is dropped.
        Engine::ComponentRef<BaseScene> target(scene);
        AdvertiseManager::StartAdvertiseReward([target](AdResult r) {
            if (BaseScene* s = target.get()) s->HandleAdResult(r);
        });
    }

    // Members are destroyed in reverse order, so the store and services declared above the world
    // outlive it.
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    Core::LocalGameServices services;
    Core::GameServices* previousServices = nullptr;
    std::unique_ptr<Engine::World> world;
    BaseScene* scene = nullptr;
    AdvertiseManager* ads = nullptr;
};

}  // namespace

TEST_F(SceneServices, EachVideoResultGrantsOrExplainsAndAlwaysReportsBack) {
    struct Case {
        AdResult result;
        int granted;
        const char* subject;  // the notice, or null for none
        const char* content;
    };
    // Only a finished video grants; the other two results explain themselves in a notice, but all
    // three report back once.
    const Case cases[] = {
        {AdResult::Finished, 1, nullptr, nullptr},
        {AdResult::Skipped, 0, "Skip Ads", "You can't get a reward."},
        {AdResult::Failed, 0, "Failed to load", "Please wait and press again."},
    };
    for (const Case& c : cases) {
        int granted = 0, received = 0, failedClosed = 0;
        scene->adFinishedAction = [&granted] { ++granted; };
        scene->onReceiveAd = [&received] { ++received; };
        scene->onFailedAd = [&failedClosed] { ++failedClosed; };
        scene->HandleAdResult(c.result);
        EXPECT_EQ(granted, c.granted) << static_cast<int>(c.result);
        EXPECT_EQ(received, 1) << static_cast<int>(c.result);
        EXPECT_FALSE(scene->adFinishedAction) << "a reward is never kept past its result";
        EXPECT_FALSE(scene->onReceiveAd);
        auto* notice = Notice();
        if (!c.subject) {
            EXPECT_EQ(notice, nullptr);
            EXPECT_EQ(failedClosed, 0);
            // With no notice to close, the failure callback is cleared unused, so it cannot fire
            // for a later video.
            EXPECT_FALSE(scene->onFailedAd);
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->overPopupFlag, 2);
        EXPECT_EQ(notice->subjectText->text, c.subject);
        EXPECT_EQ(notice->contentText->text, c.content);
        EXPECT_EQ(failedClosed, 0) << "waits for the notice to close";
        // Half a second lets the notice finish opening before it is closed, and the same wait
        // afterwards covers its closing, when the failure callback runs.
        RunSeconds(0.5f);
        notice->Close();
        RunSeconds(0.5f);
        EXPECT_EQ(failedClosed, 1);
        // The scene must accept popups again, or the next case could not open its notice.
        EXPECT_TRUE(scene->canPopup());
    }
}

TEST_F(SceneServices, TheHouseNetworkPlaysItsVideoThenReports) {
    ads->houseSettings().videoSeconds = 3.0f;
    RunSeconds(1.0f);  // the first video loads
    int granted = 0, received = 0, failed = 0;
    RequestVideo(granted, received, failed);
    EXPECT_TRUE(ads->isShowingReward());
    // About two of the video's three seconds have passed here; the next wait brings the total to
    // about 3.5 s, past its end.
    RunSeconds(2.0f);
    EXPECT_EQ(received, 0) << "still playing";
    RunSeconds(1.5f);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(ads->isShowingReward());

    // Closed early by the player: skipped, nothing granted, the notice says why.
    RunSeconds(1.0f);
    RequestVideo(granted, received, failed);
    RunSeconds(0.5f);
    ads->SkipVideo();
    // The skip is reported over the following frames, not relied on within the call. The counters
    // run on from the first video, so granted stays at 1 while received reaches 2.
    Step(2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(received, 2);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->subjectText->text, "Skip Ads");
}

TEST_F(SceneServices, NetworksWithoutVideosAreTriedThreeTimesASecondApartThenFail) {
    RunSeconds(1.0f);  // every network has its first video
    // Turned off only after the first videos have loaded, so those can still be shown but nothing
    // replaces them.
    ads->houseSettings().fill = false;
    // Weights of 1, 0 and 0 take chance out of the choice of network.
    ads->SetNetworkRates({1.0, 0.0, 0.0});
    // The videos loaded at start-up are used first; after them the networks have none.
    int granted = 0, received = 0, failed = 0;
    // Videos of no length end within the one-second wait below, so each pass of the loop uses up
    // one loaded video.
    ads->houseSettings().videoSeconds = 0.0f;
    for (int video = 0; video < Core::AdvertiseManager::NETWORK_COUNT; ++video) {
        RequestVideo(granted, received, failed);
        RunSeconds(1.0f);
    }
    ASSERT_EQ(received, Core::AdvertiseManager::NETWORK_COUNT);
    const int before = received;
    RequestVideo(granted, received, failed);
    RunSeconds(1.5f);
    EXPECT_EQ(received, before) << "second try after one second, third after two";
    EXPECT_TRUE(Core::ResourceManager::instance->isShowingLoading) << "the spinner shows while it retries";
    // Brings the wait to about 2.5 s, past the third try at two seconds, so the failure is
    // reported and the spinner goes.
    RunSeconds(1.0f);
    EXPECT_EQ(received, before + 1);
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading);
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->subjectText->text, "Failed to load");
}

TEST_F(SceneServices, WithAdvertsRemovedAVideoGrantsAtOnce) {
    ads->SetNoAds();
    EXPECT_EQ(ProtectedSettingsStore::GetString("NoAds"), "True");
    int granted = 0, received = 0, failed = 0;
    RequestVideo(granted, received, failed);
    // No frame is stepped after the request, so the grant must have come within the call itself.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(ads->isShowingReward());
    EXPECT_EQ(ads->shownVideoCount(), 0);
}

TEST_F(SceneServices, BetweenLevelAdvertsNeverRunThreeTheSameWayInARow) {
    int run = 0;
    bool last = false;
    int shows = 0;
    for (int i = 0; i < 2000; ++i) {
        const bool show = ads->SetRateShowInterstitial();
        // Counts equal neighbours: yes, yes, no gives 1, 2, 1. The first decision has no
        // predecessor, so it starts a run whatever the initial value of last.
        run = (i > 0 && show == last) ? run + 1 : 1;
        last = show;
        shows += show ? 1 : 0;
        ASSERT_LE(run, 2) << "decision " << i;
    }
    // With no run longer than two, any three neighbouring decisions contain both answers, so 2000
    // decisions give between 666 and 1334 shows, inside these bounds.
    EXPECT_GT(shows, 600);
    EXPECT_LT(shows, 1400);
}

TEST_F(SceneServices, AchievementsUpToTheNextLevelAreReportedAfterASignIn) {
    services.SignIn(nullptr);
    struct Case {
        bool success;
        int nextLevel;
        std::vector<std::string> reported;
    };
    // A milestone counts once the next level lies beyond it: at 10, level 10 is still to be played
    // and nothing is reported; at 11 it is done. Every milestone passed is reported, not just the
    // latest, and a failed sign-in reports none.
    const Case cases[] = {
        {true, 0, {}},
        {true, 10, {}},
        {true, 11, {BaseScene::AchievementId(10)}},
        {true, 51, {BaseScene::AchievementId(10), BaseScene::AchievementId(50)}},
        {false, 51, {}},
        {true,
         501,
         {BaseScene::AchievementId(10), BaseScene::AchievementId(50), BaseScene::AchievementId(100),
          BaseScene::AchievementId(200), BaseScene::AchievementId(300), BaseScene::AchievementId(400),
          BaseScene::AchievementId(500)}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's reports, so the list compared below belongs to this case
        // alone.
        services.Clear();
        ProtectedSettingsStore::SetInt("next_level", c.nextLevel);
        scene->CheckAchieve(c.success);
        std::vector<std::string> ids;
        for (const auto& [id, percent] : services.reports()) {
            ids.push_back(id);
            EXPECT_EQ(percent, 100.0);
        }
        EXPECT_EQ(ids, c.reported) << c.nextLevel << (c.success ? "" : " (sign-in failed)");
    }
}

TEST_F(SceneServices, BoosterStockGrowsAndItsListenersHearTheTotal) {
    auto* manager = Game::Common::PuzzleMatchManager::instance;
    ASSERT_NE(manager, nullptr);
    std::vector<int> heard;
    const int index = static_cast<int>(Game::Common::BoosterType::ColorBomb);
    const int token =
        manager->SubscribeUpdateBoosterAmount(index, [&heard](int total) { heard.push_back(total); });
    scene->SetBoosterAmount(Game::Common::BoosterType::ColorBomb, 1);
    scene->SetBoosterAmount(Game::Common::BoosterType::ColorBomb, 2);
    scene->SetBoosterAmount(Game::Common::BoosterType::Bomb, 5);
    // Amounts are added to the stock, so 1 and then 2 make 3, stored under the booster's enum
    // number. The listener hears the totals 1 and 3, and nothing of the Bomb's 5.
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_boosters_3"), 3);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_boosters_1"), 5);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    // The listener writes to a local vector, so it is removed before that vector goes out of scope
    // while the manager lives on.
    manager->UnSubscribeUpdateBoosterAmount(index, token);
}

TEST_F(SceneServices, TheStarBoxOpensOnceTheStarsReachItsPrice) {
    ProtectedSettingsStore::SetInt("num_star_price", 10);
    // Tries one below, exactly at and one above the price of 10: reaching it is enough.
    for (const auto& [stars, can] : std::vector<std::pair<int, bool>>{{9, false}, {10, true}, {11, true}}) {
        ProtectedSettingsStore::SetInt("num_stars", stars);
        EXPECT_EQ(scene->CanOpenStarBox(), can) << stars;
    }
}

TEST_F(SceneServices, SpritesComeFromTheirOwnAtlasAndAMissingNameGivesNone) {
    const Core::ResourceManager& resources = *Core::ResourceManager::instance;
    // A lookup returns the sprite's own name when that atlas holds it and an empty string
    // otherwise; it does not fall back to the other atlas.
    EXPECT_EQ(resources.GetGameSprite("RedJewel"), "RedJewel");
    EXPECT_EQ(resources.GetCommonSprite("BoosterBomb"), "BoosterBomb");
    EXPECT_EQ(resources.GetGameSprite("BoosterBomb"), "");
    EXPECT_EQ(resources.GetCommonSprite("RedJewel"), "");
    EXPECT_EQ(resources.GetGameSprite("NoSuchSprite"), "");
    EXPECT_EQ(resources.GetCommonSprite(""), "");
}

TEST_F(SceneServices, ThePurchaseNoticeShowsTheCoinsBought) {
    scene->OpenPurchasePopup(1200);
    Core::Popup* top = scene->TopPopup();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->popupKey, "PurchaseCompletePopUp");
    EXPECT_EQ(top->overPopupFlag, 1);
    const auto* amount = world->Find("Amount");
    ASSERT_NE(amount, nullptr);
    // The amount is shown with a plus sign and without a thousands separator.
    EXPECT_EQ(amount->GetComponent<Engine::Text>()->text, "+1200");
}
