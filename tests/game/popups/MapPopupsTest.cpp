/*
 * Opens the map's popups one at a time on a loaded level map and checks what their buttons do to
 * the device, the game service and the stored values. SetUp brings the map to a state with no
 * popup open, Open puts a popup up and lets its opening steps finish, and Opened counts web
 * addresses recorded by the fake device. The popup handlers are mostly called directly, while the
 * video offer is pressed by a tap on the object in the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProtectedSettingsStore.h"
#include "define/Links.h"
#include "define/SceneNames.h"
#include "engine/Device.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/Loader.h"
#include "game/popups/AllClearLevelPopup.h"
#include "game/popups/GameQuitPopup.h"
#include "game/popups/RateStarPopUp.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Engine::RecordingDevice;

namespace {

// The map with no popup of its own open, ready to open the one under test.
class MapPopups : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        // The gift values go into the store before the map loads; the canPopup check at the end of
        // SetUp stops a test whose map already has a popup up.
        ProtectedSettingsStore::SetInt("GiftDay", 3151030);
        ProtectedSettingsStore::SetInt("GiftYear", 2024);
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        map = Scene<Game::Scenes::LevelScene>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->canPopup());
    }
    template <class T>
    T& Open(const char* path) {
        T* popup = map->OpenPopup<T>(path);
        EXPECT_NE(popup, nullptr) << path;
        RunSeconds(0.5f);  // open steps done
        return *popup;
    }
    // Adds one for a recorded OpenUrl call with exactly this address, counting from the last
    // device.Clear().
    int Opened(const std::string& url) const {
        int n = 0;
        for (const auto& call : device.Calls())
            n += call.kind == RecordingDevice::Kind::OpenUrl && call.text == url;
        return n;
    }

    Game::Scenes::LevelScene* map = nullptr;
};

}  // namespace

TEST_F(MapPopups, RatingFourOrFiveStarsOpensTheStorePageOthersJustClose) {
    for (int star = 0; star < 5; ++star) {
        // Opened counts from here, so the page opened for four stars is not added to the count for
        // five.
        device.Clear();
        auto& rate = Open<Game::Popups::RateStarPopUp>(Game::Popups::RateStarPopUp::TEMPLATE_PATH);
        rate.OnStarPressed(star);
        rate.OnStarPressed(4);  // a second press while the first plays out changes nothing
        EXPECT_FALSE(rate.isCanBack);
        int lit = 0;
        for (auto* image : rate.stars) lit += image->sprite == rate.activeStarSprite;
        EXPECT_EQ(lit, star + 1);
        RunSeconds(0.3f);
        EXPECT_FALSE(rate.isClose) << "waits half a second";
        RunSeconds(0.4f);
        EXPECT_TRUE(rate.isClose);
        // star counts from zero: 2 lights three stars and opens nothing, 3 lights four and opens
        // the page once.
        EXPECT_EQ(Opened(Define::Links::RATE_GAME), star > 2 ? 1 : 0) << "star " << star + 1;
        RunSeconds(0.5f);
    }
}

TEST_F(MapPopups, TheQuitQuestionQuitsOrShowsTheStudiosGames) {
    auto& quit = Open<Game::Popups::GameQuitPopup>(Game::Popups::GameQuitPopup::TEMPLATE_PATH);
    quit.OnMoreGameButtonPressed();
    EXPECT_EQ(Opened(Define::Links::MORE_GAMES), 1);
    EXPECT_FALSE(device.QuitRequested());
    quit.OnQuitButtonPressed();
    EXPECT_TRUE(device.QuitRequested());
}

TEST_F(MapPopups, TheAllClearedButtonShowsTheStudiosGamesAndCloses) {
    auto& clear = Open<Game::Popups::AllClearLevelPopup>(Game::Popups::AllClearLevelPopup::TEMPLATE_PATH);
    clear.OnButtonPressed();
    EXPECT_EQ(Opened(Define::Links::MORE_GAMES), 1);
    EXPECT_TRUE(clear.isClose);
}

// The screen count rises on all three presses, but sign-in is tried on the first two only: a
// failure (1 attempt, 1 screen), a success (2, 2), then already signed in (2, 3).
TEST_F(MapPopups, TheAchievementsButtonSignsInFirstAndShowsTheScreenEitherWay) {
    ProtectedSettingsStore::SetInt("next_level", 12);
    services.signInSucceeds = false;
    map->OnAchieveButtonPressed();
    EXPECT_EQ(services.signInAttempts(), 1);
    EXPECT_EQ(services.achievementsScreenCount(), 1);
    EXPECT_NE(ProtectedSettingsStore::GetInt("isAutoLogin"), 1);
    services.signInSucceeds = true;
    map->OnAchieveButtonPressed();
    EXPECT_EQ(ProtectedSettingsStore::GetInt("isAutoLogin"), 1);
    EXPECT_EQ(services.reports().size(), 1u);
    map->OnAchieveButtonPressed();  // signed in now: straight to the screen
    EXPECT_EQ(services.signInAttempts(), 2);
    EXPECT_EQ(services.achievementsScreenCount(), 3);
}

TEST_F(MapPopups, TheVideoCoinButtonPaysThenCoolsDown) {
    // A balance the video's coins take across a thousands mark.
    ProtectedSettingsStore::SetInt("num_coins", 9950);
    // 9950 + 100 = 10050 is written out as text at the end, so another reward in the config has to
    // stop the test here.
    ASSERT_EQ(manager().gameConfig.rewardedAdCoins, 100) << "the expected coin bar below assumes it";
    const int before = manager().coinsSystem->Coins();
    auto* offer = world->Find("RewardedAdButton");
    ASSERT_NE(offer, nullptr);
    Tap(*world->Find("Offer"));
    RunSeconds(4.0f);
    EXPECT_EQ(manager().coinsSystem->Coins(), before + manager().gameConfig.rewardedAdCoins);
    EXPECT_TRUE(manager().isCool());
    EXPECT_FALSE(world->Find("Offer")) << "the offer face hides during the cool-down";
    EXPECT_NE(world->Find("Cooling"), nullptr);
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"AdsRewardPopUp"});
    // The coin bar follows, thousands grouped.
    EXPECT_EQ(map->coinCountText->text, "10,050");
}
