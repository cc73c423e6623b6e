// The payment-free store as a player meets it in the coin shop, with the profile and the store
// on disk: every purchase is confirmed first, each order reaches a profile at most once however
// the events come, whatever is deleted from the profile, and even when the game is killed in the
// middle of a delivery; a new profile gets back what was bought once.
#include "services/SandboxPurchaseStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "engine/ScratchDir.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/ConfirmPopup.h"
#include "game/popups/IapItemUI.h"
#include "game/popups/PopupsFixture.h"
#include "game/scenes/LevelScene.h"
#include "services/StoreDatabase.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Core::SandboxPurchaseStore;
using Core::StoreDatabase;
using Game::Common::BoosterType;
using Game::Popups::BuyCoinsPopup;
using Game::Popups::ConfirmPopup;
using Game::Popups::IapItemUI;
using Game::Popups::IapItemUIPack;

namespace {

constexpr const char* kPack = "veldane_pack_captain";  // 5000 coins, 5 hooks, removes adverts
// Plain coins, which a restore does not bring back, in contrast to the pack.
constexpr const char* kCoins = "veldane_coins_2500";

// Puts a real settings file and a real store database in one scratch folder beneath the level
// popups fixture. Purchases then go from a shop row through the confirmation to the sandbox store
// and into the profile, and the tests read the outcome from both files' owners.
class SandboxShop : public Testing::LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        profile = Engine::SettingsStore::Open(dir.Path());
        // Attached after the base class's set-up, so from here on the protected settings are read
        // from and written to this folder. Only a plain pointer is handed over; `profile` stays
        // the owner.
        ProtectedSettingsStore::Attach(profile.get());
        std::string problem;
        auto database = StoreDatabase::Open(dir.Path(), &problem);
        ASSERT_NE(database, nullptr) << problem;
        // The store takes over the database, so tests reach it through sandbox->database().
        sandbox = std::make_unique<SandboxPurchaseStore>(std::move(database));
        previousStore = Core::PurchaseStore::SetCurrent(sandbox.get());
    }
    void TearDown() override {
        Core::PurchaseStore::SetCurrent(previousStore);
        LevelPopupsTest::TearDown();
        // Closed last, because the protected settings were given a plain pointer to it and must
        // not lose it while the base class's teardown runs.
        profile.reset();
    }
    void OpenLevelWithShop() {
        OpenLevel(3);
        StartPlaying();
        shop = scene->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::TEMPLATE_PATH);
        // An ASSERT in a helper leaves only the helper, not the test that called it.
        ASSERT_NE(shop, nullptr);
        RunSeconds(0.5f);
    }
    IapItemUI* Row(const std::string& id) const {
        for (IapItemUI* row : shop->iapItemUIs)
            if (row->productId == id) return row;
        return nullptr;
    }
    // Answers the confirmation on top; false when there was none.
    bool Answer(bool yes) {
        auto* confirm = Top<ConfirmPopup>();
        if (!confirm) return false;
        yes ? confirm->OnYesPressed() : confirm->OnNoPressed();
        // Lets the game run on, so the popup can close and the result of the purchase can arrive
        // before the test looks.
        RunSeconds(0.5f);
        return true;
    }
    void CloseTop() {
        // Leaves the shop itself open, so it can be called whether or not something came up over
        // it.
        if (Core::Popup* top = scene->TopPopup(); top && top != shop) top->Close();
        RunSeconds(0.5f);
    }
    static int Stored(const std::string& key) { return ProtectedSettingsStore::GetInt(key); }
    // The key ends in the booster's enum number. The hooks a pack grants are counted under this
    // booster.
    static int Hooks() { return Stored("num_boosters_" + std::to_string(static_cast<int>(BoosterType::Lollipop))); }
    int Deliveries(const std::string& productId) {
        auto owned = sandbox->database().OwnedOrder(productId);
        // Counts deliveries of the owned order to whatever profile, so it reaches 2 once a second
        // profile has received the pack. Without an owned order it is 0.
        return owned ? sandbox->database().DeliveryCount(owned->id) : 0;
    }
    // A reset as the settings do it: everything in the profile goes, the next start makes it anew.
    void ResetProfile() {
        // Only the profile is wiped. The store's orders live in a separate database and survive,
        // which is what makes a later restore possible.
        ProtectedSettingsStore::DeleteAll();
        ProtectedSettingsStore::Save();
        manager().CreateMissingKeys();
    }

    // Declared first so that it is destroyed last, after the store and the profile have closed
    // their files in it.
    Testing::ScratchDir dir;
    std::unique_ptr<Engine::SettingsStore> profile;
    std::unique_ptr<SandboxPurchaseStore> sandbox;
    Core::PurchaseStore* previousStore = nullptr;
    BuyCoinsPopup* shop = nullptr;
};

TEST_F(SandboxShop, APurchaseIsConfirmedSayingNoMoneyIsTakenAndCancelGrantsNothing) {
    OpenLevelWithShop();
    IapItemUI* row = Row(kCoins);
    ASSERT_NE(row, nullptr);
    // Balances are compared with this starting value, since a fresh profile may begin with coins
    // of its own.
    const int coins = Stored("num_coins");
    row->OnPurchaseButtonPressed();
    auto* confirm = Top<ConfirmPopup>();
    ASSERT_NE(confirm, nullptr);
    std::string question;
    // The question may be spread over several text lines, so they are joined before searching.
    for (Engine::Text* line : confirm->bodyLines) question += line->text + " ";
    EXPECT_NE(question.find("no money is taken"), std::string::npos) << question;
    EXPECT_EQ(confirm->titleText->text, "+2,500 coins");
    ASSERT_TRUE(Answer(false));
    EXPECT_EQ(Stored("num_coins"), coins);
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading) << "a cancelled purchase hides the spinner";
    EXPECT_EQ(scene->TopPopup(), shop) << "and says nothing";
    EXPECT_EQ(sandbox->purchaseCount, 0);

    // The back key on the question is a no as well.
    row->OnPurchaseButtonPressed();
    ASSERT_NE(Top<ConfirmPopup>(), nullptr);
    RunSeconds(0.5f);
    PressBack();
    RunSeconds(0.5f);
    EXPECT_EQ(Stored("num_coins"), coins);
    EXPECT_EQ(scene->TopPopup(), shop) << OpenPopupKeys().back();

    // The same row a third time: two refusals must not keep the product from being bought.
    row->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    EXPECT_EQ(Stored("num_coins"), coins + 2500);
    EXPECT_EQ(OpenPopupKeys().back(), "PurchaseCompletePopUp");
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading);
}

TEST_F(SandboxShop, ADoubleTapAndARepeatedCompletionBuyAndGrantOnce) {
    OpenLevelWithShop();
    IapItemUI* row = Row(kCoins);
    const int coins = Stored("num_coins");
    row->OnPurchaseButtonPressed();
    row->OnPurchaseButtonPressed();  // the second tap lands while the question is up
    EXPECT_EQ(All<ConfirmPopup>().size(), 1u);
    ASSERT_TRUE(Answer(true));
    EXPECT_FALSE(Answer(true)) << "only one question was asked";
    EXPECT_EQ(Stored("num_coins"), coins + 2500);
    EXPECT_EQ(sandbox->purchaseCount, 1);

    // The store reports the same order a second time: it is paid out once.
    auto* pack = dynamic_cast<IapItemUIPack*>(Row(kPack));
    // The row has to be the pack kind, because only that one keeps a purchased flag, which is
    // removed below.
    ASSERT_NE(pack, nullptr);
    CloseTop();
    pack->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    // Carries the id of the order just bought, which makes the two calls below repeats of a
    // delivery and not new purchases.
    const Core::StoreProduct product = sandbox->Product(kPack);
    ProtectedSettingsStore::DeleteKey(IapItemUIPack::PurchasedKey(kPack));  // past the look's own check
    pack->OnPurchaseComplete(product);
    // Another row reporting the same order changes nothing, because what counts is the order id
    // and not the row it came through.
    row->OnPurchaseComplete(product);
    // Each purchase is paid once: 2500 for the coins and 5000 for the pack, 7500 above the start.
    EXPECT_EQ(Stored("num_coins"), coins + 2500 + 5000);
    EXPECT_EQ(Deliveries(kPack), 1);
}

TEST_F(SandboxShop, RestoreAfterDeletingTheProfilesFlagsDeliversNothingAgain) {
    OpenLevelWithShop();
    auto* pack = dynamic_cast<IapItemUIPack*>(Row(kPack));
    ASSERT_NE(pack, nullptr);
    pack->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    CloseTop();
    // Taken after the purchase, so any further grant by a restore shows up as a difference.
    const int coins = Stored("num_coins");
    const int hooks = Hooks();
    EXPECT_EQ(ProtectedSettingsStore::GetString("NoAds"), "True");
    // Several presses, because removing the flags each time gives every press the same chance to
    // grant the pack again. The store's own delivery record has to prevent it.
    for (int press = 0; press < 3; ++press) {
        // The flags the shop shows the bought look by, deleted by hand between presses.
        ProtectedSettingsStore::DeleteKey(IapItemUIPack::PurchasedKey(kPack));
        // The companion key goes too, so nothing of the flag is left in the profile.
        ProtectedSettingsStore::DeleteKey(IapItemUIPack::PurchasedKey(kPack) + "_encryption_check");
        ProtectedSettingsStore::Save();
        shop->OnRestorePurchaseButtonPressed();
        RunSeconds(0.5f);
        EXPECT_EQ(Stored("num_coins"), coins) << "press " << press;
        EXPECT_EQ(Hooks(), hooks) << "press " << press;
    }
    EXPECT_EQ(Deliveries(kPack), 1);
    // A restore that delivered nothing must not congratulate the player either.
    EXPECT_NE(OpenPopupKeys().back(), "PurchaseCompletePopUp");
}

TEST_F(SandboxShop, ANewProfileGetsWhatWasBoughtOnceBackThroughRestoreAndNoMore) {
    OpenLevelWithShop();
    // Read before the reset, which deletes the id along with the rest of the profile.
    const std::string firstProfile = Core::PurchaseStore::ProfileId();
    Row(kCoins)->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    CloseTop();
    Row(kPack)->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    CloseTop();

    ResetProfile();
    const std::string secondProfile = Core::PurchaseStore::ProfileId();
    EXPECT_NE(secondProfile, firstProfile);
    EXPECT_EQ(secondProfile.size(), 32u);
    // The new profile's own starting balance. Coins from the first profile went with the reset and
    // do not count here.
    const int coins = Stored("num_coins");
    EXPECT_NE(ProtectedSettingsStore::GetString("NoAds"), "True");
    // The first press delivers the pack to the new profile; the other two must find it delivered
    // already.
    for (int press = 0; press < 3; ++press) {
        shop->OnRestorePurchaseButtonPressed();
        RunSeconds(0.5f);
        CloseTop();
    }
    EXPECT_EQ(Stored("num_coins"), coins + 5000) << "the pack once; coins bought are not restored";
    // Exactly one pack's hooks, as the reset left none over from the first profile.
    EXPECT_EQ(Hooks(), 5);
    EXPECT_EQ(ProtectedSettingsStore::GetString("NoAds"), "True");
    EXPECT_EQ(Deliveries(kPack), 2) << "once to each profile";
}

TEST_F(SandboxShop, TheOrdersOutliveTheGameAndADamagedStoreIsMovedAside) {
    OpenLevelWithShop();
    Row(kPack)->OnPurchaseButtonPressed();
    ASSERT_TRUE(Answer(true));
    const std::string order = sandbox->Product(kPack).orderId;
    ASSERT_EQ(order.size(), 32u);
    // The store is taken out of use before it is destroyed, so no current pointer is left to a
    // dead object. Destroying it also closes the database, and the next open reads what is on
    // disk.
    Core::PurchaseStore::SetCurrent(previousStore);
    sandbox.reset();

    std::string problem;
    auto reopened = StoreDatabase::Open(dir.Path(), &problem);
    ASSERT_NE(reopened, nullptr) << problem;
    // The record ties an order to a profile, so both ids are needed to find it again.
    EXPECT_TRUE(reopened->IsDelivered(order, Core::PurchaseStore::ProfileId()));
    reopened.reset();

    // Overwrites the database with 4096 bytes that are no SQLite file. Open must still succeed
    // with an empty store and keep the damaged file under a new name.
    dir.Write("store.db", std::string(4096, 'x'));
    reopened = StoreDatabase::Open(dir.Path(), &problem);
    ASSERT_NE(reopened, nullptr) << problem;
    EXPECT_FALSE(reopened->FindOrder(order));
    EXPECT_TRUE(std::filesystem::exists(dir / "store.db.corrupt-1"));
    reopened.reset();

    std::filesystem::remove(dir / "store.db");
    // The link leads to a file that exists, so it is the link itself that Open refuses, with a
    // null result and a reason.
    std::filesystem::create_symlink(dir / "store.db.corrupt-1", dir / "store.db");
    EXPECT_EQ(StoreDatabase::Open(dir.Path(), &problem), nullptr);
    EXPECT_NE(problem.find("not a plain file"), std::string::npos) << problem;
}

// The restore on the map with nothing bought: the no-ads button stays.
class SandboxMap : public SandboxShop {};

TEST_F(SandboxMap, RestoreWithNothingOwnedLeavesTheNoAdsButton) {
    // The first pass uses the sandbox with no orders, the second has no store set at all. Both
    // must leave the map as it was.
    for (bool closedStore : {false, true}) {
        if (closedStore) Core::PurchaseStore::SetCurrent(nullptr);
        Game::Scenes::RegisterGameScenes(*world);
        // The Loader goes in before the scene is loaded, as at a real start of the game.
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        auto* map = Scene<Game::Scenes::LevelScene>();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->noAdsButton->activeSelf());
        auto* mapShop = map->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::TEMPLATE_PATH);
        ASSERT_NE(mapShop, nullptr);
        RunSeconds(0.5f);
        mapShop->OnRestorePurchaseButtonPressed();
        RunSeconds(0.5f);
        EXPECT_TRUE(map->noAdsButton->activeSelf()) << (closedStore ? "closed store" : "sandbox");
        // The callback is what a later purchase would use to remove the button, so a restore that
        // found nothing must not use it up.
        EXPECT_TRUE(static_cast<bool>(map->onNoAds)) << "still there for a real purchase";
        EXPECT_NE(ProtectedSettingsStore::GetString("NoAds"), "True");
        // The old world goes before the new one is made, so the second pass starts with nothing
        // from the first, and the teardown still has a world.
        world.reset();
        world = std::make_unique<Engine::World>();
    }
}

// --- killed in the middle of a delivery --------------------------------------------------------

constexpr int kGrant = 1000;

// One delivery of `orderId` as the game makes it, in a process of its own.
[[noreturn]] void DeliverInChild(const std::string& dir, const std::string& orderId, const std::string& productId) {
    // Opened anew after the fork instead of using the parent's objects, as an SQLite connection
    // must not be carried into a child process.
    auto settings = Engine::SettingsStore::Open(dir);
    ProtectedSettingsStore::Attach(settings.get());
    std::string problem;
    auto database = StoreDatabase::Open(dir, &problem);
    // The exit code tells the parent what happened: 0 for delivered, 3 for no database, 4 for
    // another result, such as an order already given. _exit keeps the child from running the test
    // program's own exit handlers.
    if (!database) _exit(3);
    SandboxPurchaseStore store(std::move(database));
    Core::StoreProduct product = store.Product(productId);
    // Names the very order to deliver, in place of whatever order the store put into the product.
    product.orderId = orderId;
    // The grant adds to what is stored instead of setting a fixed amount, so running it twice
    // would show as another 1000 coins and another booster.
    const Core::DeliveryResult result = store.Deliver(product, [] {
        ProtectedSettingsStore::SetInt("num_coins", ProtectedSettingsStore::GetInt("num_coins") + kGrant);
        ProtectedSettingsStore::SetInt("num_boosters_1", ProtectedSettingsStore::GetInt("num_boosters_1") + 1);
        ProtectedSettingsStore::Save();  // a grant that saves as it goes still commits only with the record
    });
    ProtectedSettingsStore::Attach(nullptr);
    // _exit runs no destructors, so nothing gets written by closing the stores here. Whatever the
    // parent finds later was on disk before this point.
    _exit(result == Core::DeliveryResult::Delivered ? 0 : 4);
}

// What the profile file says after a child has ended; `marked` runs parallel to the list of orders
// passed to ReadProfile.
struct ProfileState {
    int coins = 0;
    int boosters = 0;
    std::vector<bool> marked;  // the profile's own marker, per order
};

ProfileState ReadProfile(const std::string& dir, const std::vector<std::string>& orders) {
    // Opens the file afresh each time, so the answer holds what reached the disk and nothing
    // remembered from an earlier trial.
    auto settings = Engine::SettingsStore::Open(dir);
    ProtectedSettingsStore::Attach(settings.get());
    ProfileState state;
    state.coins = ProtectedSettingsStore::GetInt("num_coins");
    state.boosters = ProtectedSettingsStore::GetInt("num_boosters_1");
    for (const std::string& order : orders)
        state.marked.push_back(ProtectedSettingsStore::GetInt(SandboxPurchaseStore::DeliveredKey(order)) == 1);
    // Detached before returning, because `settings` is destroyed at the end of this function and
    // the attached pointer would outlive it.
    ProtectedSettingsStore::Attach(nullptr);
    return state;
}

TEST(SandboxStoreKill, AnOrderIsDeliveredAtMostOnceWhenTheGameIsKilledAtAnyMoment) {
    constexpr int kTrials = 100;
    Testing::ScratchDir dir;
    std::string profileId;
    {
        auto settings = Engine::SettingsStore::Open(dir.Path());
        ProtectedSettingsStore::Attach(settings.get());
        // Fixed before the first fork, so the children deliver to one and the same profile, and
        // the parent can ask the database about it.
        profileId = Core::PurchaseStore::ProfileId();
        ProtectedSettingsStore::Attach(nullptr);
    }
    std::string problem;
    auto database = StoreDatabase::Open(dir.Path(), &problem);
    ASSERT_NE(database, nullptr) << problem;
    std::vector<std::string> orders;
    constexpr int kTimed = 3;  // whole deliveries, to learn how long one takes
    // There are 103 orders: 0 to 99 for the kill trials and 100 to 102 for the timed runs. They
    // are created before any child starts, so a kill can only interrupt a delivery, not the making
    // of an order.
    for (int i = 0; i < kTrials + kTimed; ++i) orders.push_back(database->CreateOrder(kCoins, true));

    auto runChild = [&](int index, std::chrono::microseconds killAfter) {
        const pid_t child = fork();
        if (child == 0) DeliverInChild(dir.Path(), orders[static_cast<size_t>(index)], kCoins);
        // A negative time means the child runs to its end. Otherwise it is killed after the delay,
        // with a signal it can neither catch nor delay.
        if (killAfter.count() >= 0) {
            std::this_thread::sleep_for(killAfter);
            kill(child, SIGKILL);
        }
        int status = 0;
        // Waits for the child before going on, so deliveries never overlap. Until then its pid
        // stays reserved, and a kill that comes after the child's end cannot hit another process.
        waitpid(child, &status, 0);
        return status;
    };
    // How long one whole delivery takes here (the quickest of a few: a busy machine only makes
    // the real ones slower), so the kills spread over all of it.
    long whole = 0;
    for (int i = 0; i < kTimed; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int status = runChild(kTrials + i, std::chrono::microseconds(-1));
        // These runs have to deliver, since a failed one would give a false measure of the time.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const long took = static_cast<long>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
        whole = i == 0 ? took : std::min(whole, took);
    }

    // A fixed seed repeats the same series of draws, though where a kill lands still depends on
    // the machine's speed.
    std::mt19937 random(18);
    std::uniform_int_distribution<long> when(0, whole);
    int killedMidway = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const int status = runChild(trial, std::chrono::microseconds(when(random)));
        // Counts only children that the signal ended; one that finished before its kill reports a
        // normal exit.
        killedMidway += WIFSIGNALED(status) ? 1 : 0;
        const ProfileState state = ReadProfile(dir.Path(), orders);
        int delivered = 0;
        // Looks at every order after each trial, not just the current one, so damage to earlier
        // deliveries shows as well. The timed orders are in the list too, and `delivered` is 3 or
        // more from the start.
        for (size_t i = 0; i < orders.size(); ++i) {
            // The two files may disagree in one direction only. A kill between the two commits
            // leaves an order marked in the profile but not yet recorded in the database.
            const bool recorded = database->IsDelivered(orders[i], profileId);
            // The profile commits first: a record without the grant beside it would be a lost purchase.
            EXPECT_TRUE(!recorded || state.marked[i]) << "trial " << trial << ", order " << i;
            EXPECT_LE(database->DeliveryCount(orders[i]), 1);
            delivered += state.marked[i] ? 1 : 0;
        }
        // The grant and its marker must reach the disk together: with 5 orders marked there are
        // exactly 5000 coins and 5 boosters. A grant without its marker, or the reverse, breaks
        // the equality.
        ASSERT_EQ(state.coins, delivered * kGrant) << "trial " << trial << ": the coins match the orders given";
        ASSERT_EQ(state.boosters, delivered) << "trial " << trial;
    }
    // More than 20 of the 100 children must die by the signal, or the trials would say little
    // about interrupted deliveries.
    EXPECT_GT(killedMidway, kTrials / 5) << "kills should land before the delivery ends";

    // Every order again, as a restore or a repeated store event would: each is given exactly once.
    for (int trial = 0; trial < kTrials; ++trial) {
        // The exit code is not checked, since an order given before its child was killed need not
        // count as newly delivered. It matters only that the child ended by itself.
        const int status = runChild(trial, std::chrono::microseconds(-1));
        ASSERT_TRUE(WIFEXITED(status)) << status;
    }
    const ProfileState final = ReadProfile(dir.Path(), orders);
    // The three timed orders count as well: 103 orders make 103,000 coins and 103 boosters,
    // however many of them were delivered in the first round.
    EXPECT_EQ(final.coins, (kTrials + kTimed) * kGrant);
    EXPECT_EQ(final.boosters, kTrials + kTimed);
    for (size_t i = 0; i < orders.size(); ++i) {
        // Now both sides have to agree. An order that was marked but not recorded when its child
        // died gains its record in the second round, without a second grant.
        EXPECT_TRUE(database->IsDelivered(orders[i], profileId)) << i;
        EXPECT_TRUE(final.marked[i]) << i;
    }
}

}  // namespace
