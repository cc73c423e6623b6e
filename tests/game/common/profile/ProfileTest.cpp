/*
 * Runs the profile code against an in-memory settings store and a device that records its calls,
 * so each test starts from an empty profile. The fixture adds a Loader to a new world, which
 * brings up the manager, and the tests then drive the manager and its coin and star systems.
 * Amounts live in the protected store rather than in the tests' objects, so a test sets a key,
 * calls a system, and reads the result back from the store or from a subscribed callback. The
 * store and device must be in place before the Loader is added and stay until the world is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "core/ProtectedSettingsStore.h"
#include "engine/Device.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"

using namespace Veldane;
using namespace Veldane::Game::Common;
using Core::ProtectedSettingsStore;

namespace {

// A fresh profile in memory, a recording device and a scene holding the loader.
struct Profile : ::testing::Test {
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::InMemory();
    Engine::RecordingDevice device;
    Engine::Device* previousDevice = nullptr;
    std::unique_ptr<Engine::World> world;
    // Not owned, and read once in SetUp. A test that rebuilds the world must fetch the instance
    // again before using it, because this pointer still refers to the earlier manager.
    PuzzleMatchManager* manager = nullptr;

    // The order matters: adding the Loader already writes defaults through the attached store. The
    // instance is read straight after AddComponent, with no world step between, so the manager has
    // to exist by then.
    void SetUp() override {
        ProtectedSettingsStore::Attach(store.get());
        previousDevice = Engine::Device::SetCurrent(&device);
        world = std::make_unique<Engine::World>();
        world->CreateObject("Loader").AddComponent<Loader>();
        manager = PuzzleMatchManager::instance;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The world goes first, while the store and device are still attached. Destroying it must
        // also clear the static instance, or the next test's Loader would find a stale manager.
        world.reset();
        EXPECT_EQ(PuzzleMatchManager::instance, nullptr);
        Engine::Device::SetCurrent(previousDevice);
        ProtectedSettingsStore::Attach(nullptr);
    }
    // Counts from the start of the test, since gtest builds a new fixture, and with it a new
    // device, for each one.
    int VibrationCount() const {
        int n = 0;
        for (const auto& call : device.Calls())
            if (call.kind == Engine::RecordingDevice::Kind::Vibrate) ++n;
        return n;
    }
};

}  // namespace

TEST_F(Profile, FirstStartCreatesEveryDefaultFromTheConfiguration) {
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), manager->gameConfig.initialCoins);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars"), manager->gameConfig.initialStars);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_star_price"), manager->gameConfig.initialStarPrice);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_lives"), manager->gameConfig.maxLives);
    EXPECT_GT(manager->gameConfig.initialCoins, 0);  // the shipped economy was read, not defaults
    for (const char* key : {"sound_enabled", "music_enabled", "vibe_enabled"}) EXPECT_EQ(ProtectedSettingsStore::GetInt(key), 1) << key;
    EXPECT_FALSE(ProtectedSettingsStore::HasKey("next_level"));
    EXPECT_TRUE(manager->canVibrate());
    EXPECT_EQ(ProtectedSettingsStore::GetString("buildVersion"), Loader::BuildVersionText());
    int levelFiles = 0;
    // Counts 1.json, 2.json and so on up to the first gap, so a level file numbered after a gap is
    // not expected in maxLevel.
    while (std::filesystem::exists(std::string(VELDANE_TEST_ASSETS) + "/Levels/" + std::to_string(levelFiles + 1) + ".json"))
        ++levelFiles;
    EXPECT_EQ(manager->maxLevel, levelFiles);
    EXPECT_EQ(manager->startBoosterTypeIndex, -1);

    // A second loader (the next scene) keeps the one manager.
    world->CreateObject("Loader2").AddComponent<Loader>();
    EXPECT_EQ(PuzzleMatchManager::instance, manager);
}

TEST_F(Profile, ExistingValuesAreNotOverwrittenButTamperedOnesStayDefaultUntilWritten) {
    // Ends the first session but keeps the store, so the second Loader meets keys that already
    // exist.
    world.reset();
    ProtectedSettingsStore::SetInt("num_coins", 7);
    store->SetInt("num_stars", 500);  // tampered: no valid check value
    world = std::make_unique<Engine::World>();
    world->CreateObject("Loader").AddComponent<Loader>();
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 7);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars"), 0);
    EXPECT_EQ(store->GetInt("num_stars"), 500);  // the key exists, so no default is written over it
}

TEST_F(Profile, CoinsNeverGoNegativeAndListenersHearTheTotal) {
    std::vector<int> heard;
    // The callback gets the new total, not the change: 100 + 50 gives 150, then spending 500 gives
    // 0. Writing the key directly notifies nobody, and the coin bought after Unsubscribe changes
    // the store but is not heard.
    const int token = manager->coinsSystem->Subscribe([&](int total) { heard.push_back(total); });
    ProtectedSettingsStore::SetInt("num_coins", 100);
    manager->coinsSystem->BuyCoins(50);
    manager->coinsSystem->SpendCoins(500);
    manager->coinsSystem->Unsubscribe(token);
    manager->coinsSystem->BuyCoins(1);
    EXPECT_EQ(heard, (std::vector<int>{150, 0}));
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_coins"), 1);
}

// The stars are charged at the old price and only then does the price change: with 50 stars, price
// 30 and maximum 40, 20 stars remain and the next price is 60.
TEST_F(Profile, StarBoxPriceDoublesWhileBelowTheMaximumWithoutCap) {
    struct Case { int stars, price, maxPrice, starsAfter, priceAfter; };
    const Case cases[] = {
        {10, 20, 40, 0, 40},   // too few stars: none left, never negative
        {50, 20, 40, 30, 40},
        {50, 30, 40, 20, 60},  // 30 < 40 doubles past the maximum
        {100, 40, 40, 60, 40}, // exactly at the maximum it stays
        {100, 60, 40, 40, 60}, // past the maximum it stays
    };
    for (const Case& c : cases) {
        ProtectedSettingsStore::SetInt("num_stars", c.stars);
        ProtectedSettingsStore::SetInt("num_star_price", c.price);
        manager->starSystem->SetMaxStarPrice(c.maxPrice);
        // No case expects -1, so a callback that never ran fails the checks below.
        int heardStars = -1, heardPrice = -1;
        const int token = manager->starSystem->Subscribe([&](int s, int p) { heardStars = s; heardPrice = p; });
        manager->starSystem->SpendStar();
        manager->starSystem->Unsubscribe(token);
        int stars = 0, price = 0;
        manager->starSystem->GetStarData(stars, price);
        EXPECT_EQ(stars, c.starsAfter) << c.stars << "/" << c.price;
        EXPECT_EQ(price, c.priceAfter) << c.stars << "/" << c.price;
        EXPECT_EQ(heardStars, c.starsAfter);
        EXPECT_EQ(heardPrice, c.priceAfter);
    }
}

TEST_F(Profile, CoinAndStarTotalsStopAtTheEndsOfTheIntRangeInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    ProtectedSettingsStore::SetInt("num_coins", kMax - 10);
    // The plain sum would lie 990 past the largest int.
    manager->coinsSystem->BuyCoins(1000);
    EXPECT_EQ(manager->coinsSystem->Coins(), kMax);
    manager->coinsSystem->SpendCoins(kMin);  // a refund of the whole range still ends at the top
    EXPECT_EQ(manager->coinsSystem->Coins(), kMax);

    ProtectedSettingsStore::SetInt("num_stars", kMax);
    manager->starSystem->AddStar(1);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_stars"), kMax);

    struct Case { int stars, price, maxPrice, starsAfter, priceAfter; };
    // In the first row the price is below 40, so it doubles and is held at the smallest int, while
    // the stars are held at the largest. In the second, 5 stars cannot pay and end at 0, and
    // 3000000000 does not fit an int.
    const Case cases[] = {
        {kMax, kMin, 40, kMax, kMin},          // stars minus a negative price, then a doubled one
        {5, 1500000000, kMax, 0, kMax},        // the doubling stops at the largest int
    };
    for (const Case& c : cases) {
        ProtectedSettingsStore::SetInt("num_stars", c.stars);
        ProtectedSettingsStore::SetInt("num_star_price", c.price);
        manager->starSystem->SetMaxStarPrice(c.maxPrice);
        manager->starSystem->SpendStar();
        int stars = 0, price = 0;
        manager->starSystem->GetStarData(stars, price);
        EXPECT_EQ(stars, c.starsAfter) << c.stars << "/" << c.price;
        EXPECT_EQ(price, c.priceAfter) << c.stars << "/" << c.price;
    }
}

TEST_F(Profile, VibrationPulsesOnceWhenSwitchedOnAndBoosterCallbacksKeepToTheirSlot) {
    // A new profile starts with vibration enabled, so the first toggle switches it off, which must
    // not pulse.
    manager->ToggleVibrate();  // off
    EXPECT_FALSE(manager->canVibrate());
    EXPECT_EQ(VibrationCount(), 0);
    manager->ToggleVibrate();  // on
    EXPECT_TRUE(manager->canVibrate());
    // An assertion that stops the test, because back() on an empty call list would be undefined.
    ASSERT_EQ(VibrationCount(), 1);
    EXPECT_EQ(device.Calls().back().milliseconds, 20);

    std::vector<int> bombs, hooks;
    // Slots 1 and 0 each get their own listener, so an update that reached the wrong slot would
    // show up in hooks.
    manager->SubscribeUpdateBoosterAmount(1, [&](int n) { bombs.push_back(n); });
    manager->SubscribeUpdateBoosterAmount(0, [&](int n) { hooks.push_back(n); });
    manager->ExecuteUpdateBoosterAmount(1, 4);
    manager->ExecuteUpdateBoosterAmount(7, 4);  // no such slot: ignored
    EXPECT_EQ(bombs, (std::vector<int>{4}));
    EXPECT_TRUE(hooks.empty());
}

TEST_F(Profile, RewardVideoCoolDownRunsOnRealTimeAndEndsAfterThreeMinutes) {
    int started = 0, completed = 0;
    manager->SubscribeAdStartCool([&] { ++started; });
    manager->SubscribeAdCompleteCool([&] { ++completed; });
    // Moves the clock off zero first, so the cool-down has to count from its own start.
    world->Step(0.5f);
    manager->OnStartAdCool();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(manager->remainTimeAdCool(), "3 : 00");
    world->time().timeScale = 0;  // a paused game still cools down
    world->Step(1.0f);
    EXPECT_EQ(manager->remainTimeAdCool(), "2 : 59");
    // With the step above this makes 55 seconds, leaving 180 - 55 = 125, shown as 2 minutes and a
    // zero-padded 05.
    for (int i = 0; i < 54; ++i) world->Step(1.0f);
    EXPECT_EQ(manager->remainTimeAdCool(), "2 : 05");
    EXPECT_TRUE(manager->isCool());
    // Brings the total to exactly 180 seconds, where the cool-down has ended and its completion
    // callback has fired once.
    for (int i = 0; i < 125; ++i) world->Step(1.0f);
    EXPECT_FALSE(manager->isCool());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(PuzzleMatchManager::FormatCoolTime(125), "2 : 05");
}
