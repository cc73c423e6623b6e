// The house advert networks as the game uses them: reward videos rotating over three networks
// with retries, the between-levels rule over many chances, the banner at each place of a level,
// the native advert in a popup, the music dipping under a video, and removal of adverts.
#include "services/AdvertiseManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/SceneAudio.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupsFixture.h"
#include "game/scenes/LevelScene.h"
#include "services/NativeAdBinder.h"
#include "services/ServicesSettings.h"

using namespace Veldane;
using Core::AdResult;
using Core::AdvertiseManager;
using Core::ProtectedSettingsStore;

namespace {

// The manager alone in a world, with a profile in memory.
class Advertising : public ::testing::Test {
protected:
    // The store is attached before a test body runs, so values a test writes ahead of Start are
    // there when its manager wakes.
    void SetUp() override { ProtectedSettingsStore::Attach(store.get()); }
    // The world goes first, so its objects are destroyed while the store is still attached.
    // Settings and store are set through static calls and would otherwise carry over into the next
    // test.
    void TearDown() override {
        world.reset();
        Core::ServicesSettings::SetCurrent({});
        ProtectedSettingsStore::Attach(nullptr);
    }
    // May be called several times in a test: assigning the new world destroys the old one before
    // another manager is instantiated. The settings are put in place first, so the manager starts
    // up with them, and the single step lets it begin before the instance is handed out.
    AdvertiseManager& Start(const Core::ServicesSettings& settings = {}) {
        Core::ServicesSettings::SetCurrent(settings);
        world = std::make_unique<Engine::World>();
        AdvertiseManager::RegisterTemplate(*world);
        world->Instantiate(AdvertiseManager::TEMPLATE_PATH);
        Step(1);
        return *AdvertiseManager::instance;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    // Asks for a video and plays on until its result; the seconds it took come back in `seconds`.
    AdResult Watch(float& seconds) {
        // The callback may run inside StartAdvertiseReward itself, in which case the loop is
        // skipped and the time is 0. Otherwise frames are counted at 60 to the second, and the
        // limit of 1800 frames turns a result that never comes into a failed expectation instead
        // of an endless loop.
        bool done = false;
        AdResult result = AdResult::Failed;
        AdvertiseManager::StartAdvertiseReward([&](AdResult r) {
            result = r;
            done = true;
        });
        int frames = 0;
        while (!done && frames < 60 * 30) Step(1), ++frames;
        seconds = static_cast<float>(frames) / 60.0f;
        EXPECT_TRUE(done) << "no result after 30 s";
        return result;
    }

    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    std::unique_ptr<Engine::World> world;
};

// The arguments are the fill rate, the failure rate and the answer delay in seconds: Rates(0)
// never has a video, Rates(1, 1.0) has one that fails to play, and Rates(1, 0, 5.0) answers only
// after five seconds.
Core::AdNetworkSettings Rates(double fill, double failure = 0.0, double delay = 0.2) {
    return {fill, failure, delay};
}

}  // namespace

TEST_F(Advertising, AVideoRotatesOverTheThreeNetworksWithRetriesOneSecondApart) {
    struct Case {
        const char* name;
        Core::AdNetworkSettings secondary, primary, video;
        AdResult result;
        int shownBy;      // the network that played it, -1 for none
        float minSeconds;  // the retries before it: one second each
        float maxSeconds;
    };
    // A minimum is the 3 s of the video plus 1 s for each network passed over, so two empty ones
    // give 3 + 2 = 5. When none fills there is no video, only the two waits between three tries,
    // which gives 2. The half second up to the maximum leaves room for frame rounding.
    const Case cases[] = {
        {"all fill: the first network plays", Rates(1), Rates(1), Rates(1), AdResult::Finished, 0, 3.0f, 3.5f},
        {"the first is empty: the second plays a second later", Rates(0), Rates(1), Rates(1), AdResult::Finished, 1,
         4.0f, 4.5f},
        {"two empty: the third, two seconds later", Rates(0), Rates(0), Rates(1), AdResult::Finished, 2, 5.0f, 5.5f},
        {"none fill: three tries, then Failed", Rates(0), Rates(0), Rates(0), AdResult::Failed, -1, 2.0f, 2.5f},
        {"loaded but fails to play: Failed, no retry", Rates(1, 1.0), Rates(1), Rates(1), AdResult::Failed, -1, 0.0f,
         0.2f},
        {"a slow network is not ready yet: the next one plays", Rates(1, 0, 5.0), Rates(1), Rates(1),
         AdResult::Finished, 1, 4.0f, 4.5f},
    };
    for (const Case& c : cases) {
        Core::ServicesSettings settings;
        // Network numbers follow this order: secondary is 0, primary is 1 and video is 2. That is
        // why the case with only secondary empty expects network 1 to play.
        settings.secondary = c.secondary;
        settings.primary = c.primary;
        settings.video = c.video;
        AdvertiseManager& ads = Start(settings);
        // Half a second is longer than the usual 0.2 s delay but shorter than the 5 s of the slow
        // case, whose network is therefore still waiting when the video is asked for.
        Step(30);  // every network has answered its first request
        float seconds = 0;
        EXPECT_EQ(Watch(seconds), c.result) << c.name;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        // Checks the networks that should stay idle as well as the one that played. With shownBy
        // at -1 no index matches, so all the counts must be 0.
        for (int type = 0; type < AdvertiseManager::NETWORK_COUNT; ++type)
            EXPECT_EQ(ads.houseNetwork(type).shownCount(), type == c.shownBy ? 1 : 0) << c.name << ", network " << type;
    }
}

TEST_F(Advertising, FillRatesDecideHowOftenAVideoIsFound) {
    // Each network fills half its requests: a video is missing only when all three are empty.
    Core::ServicesSettings settings;
    settings.secondary = settings.primary = settings.video = Rates(0.5, 0.0, 0.0);
    // With no playing time and no answer delay, hundreds of videos need few frames beyond the
    // retry waits.
    settings.videoSeconds = 0.0;
    AdvertiseManager& ads = Start(settings);
    int failed = 0;
    constexpr int kVideos = 400;
    for (int i = 0; i < kVideos; ++i) {
        float seconds = 0;
        failed += Watch(seconds) == AdResult::Failed ? 1 : 0;
    }
    // Retries ask again, so a miss needs three empty answers in a row: 1/8 of the time.
    EXPECT_GT(failed, kVideos * 6 / 100);
    // The expected number of misses is 400 / 8 = 50 and the two bounds come to 24 and 80. Chance
    // stays well inside them, while giving up after a single try would miss about 200 times.
    EXPECT_LT(failed, kVideos * 20 / 100);
    // 400 / 3 is 133 in whole numbers: the first network has to be asked again and again, not just
    // once at the start.
    EXPECT_GT(ads.houseNetwork(0).requestCount(), kVideos / 3);
}

TEST_F(Advertising, NoProviderMeansEveryVideoFailsAndNothingShows) {
    Core::ServicesSettings settings;
    settings.ads = Core::AdsKind::None;
    AdvertiseManager& ads = Start(settings);
    Step(60);
    float seconds = 0;
    EXPECT_EQ(Watch(seconds), AdResult::Failed);
    EXPECT_EQ(ads.shownVideoCount(), 0);
    ads.ShowBanner();
    Step(60);
    EXPECT_FALSE(ads.isBannerShowing());
    bool closed = false;
    // No step runs between this call and the check of closed, so the callback has to come from
    // inside ShowInterstitial.
    ads.ShowInterstitial([&closed] { closed = true; });
    EXPECT_TRUE(closed) << "a missing advert never holds up the scene change";
    EXPECT_EQ(ads.interstitialsShown(), 0);
    EXPECT_FALSE(ads.isLoadedNativeAd());
}

TEST_F(Advertising, TheBetweenLevelsRuleNeverShowsOrSkipsThreeTimesInARowAndShowsHalfTheTime) {
    AdvertiseManager& ads = Start();
    constexpr int kChances = 20000;
    int shows = 0, run = 0;
    bool last = false;
    for (int i = 0; i < kChances; ++i) {
        const bool show = ads.SetRateShowInterstitial();
        // Length of the current streak of equal answers: it grows while the answer repeats and
        // falls back to 1 when it flips. The test on i keeps the first answer from being compared
        // with the initial false. Show, show, skip gives 1, 2, 1; a third show would give 3 and
        // end the test.
        run = i > 0 && show == last ? run + 1 : 1;
        ASSERT_LE(run, 2) << "chance " << i;
        last = show;
        shows += show ? 1 : 0;
    }
    // Its steady state shows every other chance on average.
    EXPECT_NEAR(static_cast<double>(shows) / kChances, 0.5, 0.02);
}

TEST_F(Advertising, ANewPlayerGetsTheBannerBeforeTheOtherFormats) {
    for (int nextLevel : {0, 1, 5}) {
        // Written before Start, because the requests being checked are made while the manager
        // starts up.
        ProtectedSettingsStore::SetInt("next_level", nextLevel);
        AdvertiseManager& ads = Start();
        const std::vector<std::string>& log = ads.requestLog();
        // With at least three entries, log[1] and log.back() are different requests, so the banner
        // being second and the banner being last are separate outcomes.
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[0], "native");
        const bool newPlayer = nextLevel < 2;
        EXPECT_EQ(log[1] == "banner", newPlayer) << nextLevel;
        EXPECT_EQ(log.back() == "banner", !newPlayer) << nextLevel;
        // The log is a reference into the manager, so the world may go only after the last check
        // on it.
        world.reset();
    }
}

TEST_F(Advertising, WithAdvertsRemovedNothingIsAskedForAndAVideoGrantsAtOnce) {
    ProtectedSettingsStore::SetString("NoAds", "True");
    AdvertiseManager& ads = Start();
    EXPECT_TRUE(ads.requestLog().empty());
    bool granted = false;
    // The result is checked without a step in between: with adverts removed the reward must be
    // granted within the call.
    AdvertiseManager::StartAdvertiseReward([&granted](AdResult r) { granted = r == AdResult::Finished; });
    EXPECT_TRUE(granted);
    ads.ShowBanner();
    Step(60);
    EXPECT_FALSE(ads.isBannerShowing());
    EXPECT_FALSE(ads.isLoadedNativeAd());
}

TEST(NativeAdBinderFit, ThePictureIsShownWholeInItsView) {
    struct Case {
        Engine::Vec2 view, texture, expected;
    };
    // One factor scales both sides, the smaller of view / texture. For 400 x 100 in 170 x 150 that
    // is the smaller of 0.425 and 1.5, which gives 170 x 42.5. A texture of size zero has no such
    // factor and falls back to the view.
    const Case cases[] = {
        {{170, 150}, {200, 200}, {150, 150}},  // square picture in a wide view: as tall as the view
        {{170, 150}, {400, 100}, {170, 42.5f}},  // wide picture: as wide as the view
        {{100, 200}, {100, 100}, {100, 100}},
        {{170, 150}, {0, 0}, {170, 150}},  // no picture size known: the view
    };
    for (const Case& c : cases) {
        const Engine::Vec2 got = Core::NativeAdBinder::FitImage(c.view, c.texture);
        EXPECT_FLOAT_EQ(got.x, c.expected.x);
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
    }
}

// --- in the game ------------------------------------------------------------------------------

namespace {

class AdsInLevel : public Testing::LevelPopupsTest {
protected:
    // The second of play at the end gives the adverts time to load and the banner time to appear
    // before a test looks at them.
    void Begin() {
        OpenLevel(3);
        StartPlaying();
        RunSeconds(1.0f);
    }
    AdvertiseManager& ads() { return *AdvertiseManager::instance; }
};

}  // namespace

TEST_F(AdsInLevel, TheBannerShowsWhileALevelIsPlayedAndHidesForItsEnds) {
    Begin();
    EXPECT_TRUE(ads().isBannerShowing()) << "while playing";
    scene->OpenWinPopup(1, 1, 10);
    RunSeconds(0.5f);
    EXPECT_FALSE(ads().isBannerShowing()) << "the win popup";
    // Closing the popup and continuing the level are two separate steps, and the banner is
    // expected back only after both.
    scene->CloseCurrentPopup();
    RunSeconds(0.5f);
    scene->Continue();
    RunSeconds(0.5f);
    EXPECT_TRUE(ads().isBannerShowing()) << "playing on";
    scene->OpenNoMovesOrTimePopup();
    RunSeconds(0.5f);
    EXPECT_FALSE(ads().isBannerShowing()) << "out of moves";
    scene->CloseCurrentPopup();
    RunSeconds(0.5f);
    scene->Continue();
    RunSeconds(0.5f);
    // Asserted, because the pause check that follows means something only if the banner was up
    // beforehand.
    ASSERT_TRUE(ads().isBannerShowing());
    scene->OnPauseButtonPressed();
    RunSeconds(0.5f);
    EXPECT_TRUE(ads().isBannerShowing()) << "paused: the level is still on";
    scene->CloseCurrentPopup();
    RunSeconds(0.5f);
    scene->LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
    // Long enough for a between-levels advert, if one is shown, and the scene change after it.
    RunSeconds(4.0f);
    EXPECT_FALSE(ads().isBannerShowing()) << "on the map";
}

TEST_F(AdsInLevel, TheNativeAdvertIsBoundInThePauseMenuAndItsPressOpensTheShop) {
    Begin();
    ASSERT_TRUE(ads().isLoadedNativeAd());
    scene->OnPauseButtonPressed();
    RunSeconds(0.5f);
    Engine::GameObject* banner = scene->nativeBannerObject();
    ASSERT_NE(banner, nullptr);
    auto* binder = banner->GetComponent<Core::NativeAdBinder>();
    ASSERT_NE(binder, nullptr);
    const Core::HousePromotion* ad = ads().nativeAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(binder->headlineText->text, ad->headline);
    EXPECT_EQ(binder->imageTexture->sprite, ad->image);
    EXPECT_EQ(binder->IconTexture->sprite, ad->icon);
    EXPECT_EQ(binder->callToActionText->text, ad->callToAction);
    // The body is spread over two text fields; joined by one space they must give back the whole
    // sentence, so no word is lost at the break.
    EXPECT_EQ(binder->bodyText->text + " " + binder->bodySecondLine->text, ad->body);
    for (Engine::Button* area : binder->boxCollider2Ds) ASSERT_NE(area, nullptr);
    // Invokes the click handler directly, so the test does not depend on where the area lies on
    // screen.
    binder->boxCollider2Ds[Core::NativeAdBinder::INDEX_ACTION]->onClick.Invoke();
    RunSeconds(0.5f);
    EXPECT_EQ(ads().nativeClickCount(), 1);
    EXPECT_EQ(OpenPopupKeys().back(), "BuyCoinsPopup") << "the promotion's shop";
    // Closing the menu takes the banner away, and a fresh advert is asked for.
    scene->CloseCurrentPopup();
    // The shop lies on top of the pause menu, so the first close removes the shop and the second
    // the menu that holds the advert.
    RunSeconds(0.3f);
    scene->CloseCurrentPopup();
    RunSeconds(1.0f);
    EXPECT_EQ(scene->nativeBannerObject(), nullptr);
}

TEST_F(AdsInLevel, TheMusicDipsDuringAVideoAndComesBackAfter) {
    Begin();
    // Drops what was logged while the level opened, so the counts below belong to the video alone.
    audio.log.clear();
    bool done = false;
    AdvertiseManager::StartAdvertiseReward([&done](AdResult) { done = true; });
    // Checked before any step: the fade down starts with the request itself, and the fade up must
    // not have come yet.
    EXPECT_EQ(audio.Count("music:fade-down"), 1);
    EXPECT_EQ(audio.Count("music:fade-up"), 0);
    RunSeconds(5.0f);
    ASSERT_TRUE(done);
    EXPECT_EQ(audio.Count("music:fade-up"), 1);
}

TEST_F(AdsInLevel, RemovingAdvertsTakesTheBannerAndTheMapsNoAdsButtonAway) {
    Begin();
    ASSERT_TRUE(ads().isBannerShowing());
    // Adverts are removed in the middle of a level, so a banner already on screen has to go, not
    // just later ones.
    ads().SetNoAds();
    RunSeconds(0.2f);
    EXPECT_FALSE(ads().isBannerShowing());
    scene->OnPauseButtonPressed();
    RunSeconds(0.5f);
    EXPECT_EQ(scene->nativeBannerObject(), nullptr);
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(1.0f);
    auto* map = Scene<Game::Scenes::LevelScene>();
    // Shows that the map really loaded; otherwise the missing button below would prove nothing.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(world->Find("NoAdsButton"), nullptr) << "the no-ads offer removes itself";
}
