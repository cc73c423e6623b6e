/*
 * Drives the star chest and the coin shop inside a started level and checks what reaches the
 * stored profile, what the rows and texts show and which popups stay open. The fixture makes a
 * local purchase store the current one, and its helpers open a popup and let it settle. The tests
 * then call the button handlers directly and advance simulated time so that animations, videos and
 * closing can run. Payouts are compared with counts read beforehand, so they don't depend on what
 * the profile starts with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/ResourceManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/profile/StarSystem.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/IapItemUI.h"
#include "game/popups/PopupsFixture.h"
#include "game/popups/StarBoxPopup.h"
#include "game/popups/WinPopup.h"
#include "services/PurchaseStore.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Common::BoosterType;
using Game::Popups::BuyCoinsPopup;
using Game::Popups::IapItemUI;
using Game::Popups::StarBoxPopup;

namespace {

class ShopPopups : public Testing::LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        // The store that was current is kept because the setting outlives this fixture, while
        // `store` is a member and dies with it. TearDown puts the old one back, or later code
        // would reach a destroyed object.
        previousStore = Core::PurchaseStore::SetCurrent(&store);
        OpenLevel(3);
        StartPlaying();
    }
    void TearDown() override {
        Core::PurchaseStore::SetCurrent(previousStore);
        LevelPopupsTest::TearDown();
    }
    static int Stored(const std::string& key) { return ProtectedSettingsStore::GetInt(key); }
    static int Boosters(BoosterType type) {
        // The key is built from the enum's number, so renumbering BoosterType would make the tests
        // read another booster's stock.
        return Stored("num_boosters_" + std::to_string(static_cast<int>(type)));
    }
    StarBoxPopup& OpenBox(int stars, int price) {
        // Stars and price are stored before the popup opens, so the chest finds them whenever it
        // reads them. The two rewards are then fixed to one bomb and gold, which keeps the
        // expected payout exact, and the half second lets the opening finish.
        ProtectedSettingsStore::SetInt("num_stars", stars);
        ProtectedSettingsStore::SetInt("num_star_price", price);
        auto* box = scene->OpenPopup<StarBoxPopup>(StarBoxPopup::TEMPLATE_PATH);
        EXPECT_NE(box, nullptr);
        box->SetStarReward1(BoosterType::Bomb);
        box->SetStarReward2(StarBoxPopup::REWARD_GOLD);
        RunSeconds(0.5f);
        return *box;
    }
    BuyCoinsPopup& OpenShop() {
        auto* shop = scene->OpenPopup<BuyCoinsPopup>(BuyCoinsPopup::TEMPLATE_PATH);
        EXPECT_NE(shop, nullptr);
        RunSeconds(0.5f);
        return *shop;
    }
    // Finds a row by product id and not by position, so the order of the configured items may
    // change. The result is null when no row has that id.
    static IapItemUI* Row(BuyCoinsPopup& shop, const std::string& id) {
        for (IapItemUI* row : shop.iapItemUIs)
            if (row->productId == id) return row;
        return nullptr;
    }

    // Each test gets its own fixture and so its own store: a decline reason, a receipt or a
    // purchase count can't leak from one test into the next.
    Core::LocalPurchaseStore store;
    Core::PurchaseStore* previousStore = nullptr;
};

// --- the star chest -------------------------------------------------------------------------------

TEST_F(ShopPopups, OpeningTheChestSpendsThePriceAndPaysBothRewardsOnceWhenItGoes) {
    const int coins = Stored("num_coins");
    const int bombs = Boosters(BoosterType::Bomb);
    // Twelve stars at a price of 10 leave 2, and the price for the next chest goes from 10 to 20.
    StarBoxPopup& box = OpenBox(12, 10);
    EXPECT_EQ(box.rewardText1->text, "+1");
    EXPECT_EQ(box.rewardIcon1->sprite, "BoosterBomb");
    EXPECT_EQ(box.rewardText2->text, "+50");
    int opened = 0;
    box.onOpenStarBox = [&opened] { ++opened; };
    box.OnOpenButtonPressed();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Stored("num_stars"), 2);
    EXPECT_EQ(Stored("num_star_price"), 20) << "the price doubles below its maximum";
    EXPECT_EQ(audio.Count("sound:StarBoxOpen"), 1);
    EXPECT_TRUE(box.IsRewardAnimPlaying());
    PressBack();
    EXPECT_FALSE(box.isClose) << "an opened chest is left by taking its reward";
    EXPECT_EQ(Stored("num_coins"), coins) << "nothing is paid before the chest goes";

    // Waits for the reward animation to end, since a press while it runs isn't taken as a choice
    // yet.
    RunSeconds(2.0f);
    box.OnReceiveButtonPressed();
    RunSeconds(2.0f);  // the rewards vanish, the popup closes and goes
    // The popup has been destroyed by now, so `box` must not be used again. The remaining checks
    // go through the scene and the profile.
    EXPECT_TRUE(All<StarBoxPopup>().empty()) << "closed and gone";
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{});
    EXPECT_EQ(Stored("num_coins"), coins + 50);
    EXPECT_EQ(Boosters(BoosterType::Bomb), bombs + 1);
}

TEST_F(ShopPopups, AVideoDoublesTheChestsRewards) {
    const int coins = Stored("num_coins");
    const int bombs = Boosters(BoosterType::Bomb);
    // Ten stars at a price of 10 is the edge case: exactly enough still opens the chest.
    StarBoxPopup& box = OpenBox(10, 10);
    box.OnOpenButtonPressed();
    box.OnAdButtonPressed();  // while the rewards rise it only hurries them
    EXPECT_EQ(box.rewardAnim->speed, StarBoxPopup::FAST_SPEED);
    RunSeconds(2.0f);
    EXPECT_EQ(box.rewardAnim->speed, 1.0f);
    // The same button now starts the video, because the rewards have stopped rising. No receive
    // press follows: the video's end pays 2 x 50 coins and 2 x 1 bombs and closes the chest by
    // itself within the wait.
    box.OnAdButtonPressed();
    RunSeconds(7.0f);
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{});
    EXPECT_EQ(Stored("num_coins"), coins + 100);
    EXPECT_EQ(Boosters(BoosterType::Bomb), bombs + 2);
}

TEST_F(ShopPopups, AnUnopenedChestClosesOnTheBackKeyAndCostsNothing) {
    StarBoxPopup& box = OpenBox(12, 10);
    PressBack();
    // Read directly after the key press, while the closing popup still exists. After the wait only
    // the profile is looked at.
    EXPECT_TRUE(box.isClose);
    RunSeconds(0.5f);
    EXPECT_EQ(Stored("num_stars"), 12);
}

TEST_F(ShopPopups, TheWinOpensTheChestWithTwoDrawnRewardsAndRefreshesItsButton) {
    // Stars equal to the price make the win popup show the enabled form of its chest button.
    ProtectedSettingsStore::SetInt("num_stars", 10);
    ProtectedSettingsStore::SetInt("num_star_price", 10);
    scene->OpenWinPopup(1, 0, 0);
    auto* win = Top<Game::Popups::WinPopup>();
    ASSERT_NE(win, nullptr);
    RunSeconds(0.5f);
    ASSERT_TRUE(win->enabledStarBox->activeSelf());
    win->OnStarBoxButtonPressed();
    auto* box = Top<StarBoxPopup>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->overPopupFlag, 1) << "over the win popup";
    // The rewards are drawn here and not set by the test, so either text may appear: one booster
    // as "+1" or gold as "+50".
    for (Engine::Text* text : {box->rewardText1, box->rewardText2})
        EXPECT_TRUE(text->text == "+1" || text->text == "+50") << text->text;
    RunSeconds(0.5f);
    box->OnOpenButtonPressed();
    // Opening spent the ten stars and doubled the price, so 0 stars now stand against 20 and the
    // win popup below has to switch its button off without being reopened.
    EXPECT_TRUE(win->disabledStarBox->activeSelf());
    EXPECT_FALSE(win->enabledStarBox->activeSelf());
}

// --- the coin shop --------------------------------------------------------------------------------

TEST_F(ShopPopups, TheShopListsEveryConfiguredItemWithItsBonusAndTag) {
    ProtectedSettingsStore::SetInt("num_coins", 12345);
    BuyCoinsPopup& shop = OpenShop();
    EXPECT_EQ(shop.numCoinsText->text, "12,345");
    ASSERT_EQ(shop.iapItemUIs.size(), manager().gameConfig.iapItems.size());
    // A dynamic_cast of null gives null, so the asserts below catch both a missing row and a row
    // of another type.
    auto* plain = dynamic_cast<Game::Popups::IapItemUIGold*>(Row(shop, "veldane_coins_1000"));
    auto* hot = dynamic_cast<Game::Popups::IapItemUIGold*>(Row(shop, "veldane_coins_2500"));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(plain->getCoinText->text, "+1,000");
    // Without a bonus the text object itself is switched off, so the check is on its active state
    // and not on an empty text.
    EXPECT_FALSE(plain->bonusCoinText->gameObject().activeSelf());
    EXPECT_EQ(hot->bonusCoinText->text, "(Bonus 250)");
    EXPECT_TRUE(hot->bonusCoinText->gameObject().activeSelf());
    // The tag is a child object placed under tagBorn, so a child count of 0 means that the item
    // has no tag.
    EXPECT_EQ(hot->tagBorn->transform().childCount(), 1);
    EXPECT_EQ(hot->tagBorn->transform().GetChild(0)->gameObject().name(), "HotTag");
    EXPECT_EQ(Row(shop, "veldane_coins_15000")->tagBorn->transform().GetChild(0)->gameObject().name(),
              "BestValueTag");
    EXPECT_EQ(plain->tagBorn->transform().childCount(), 0);
}

TEST_F(ShopPopups, BuyingCoinsGrantsTheBundleAndAFailedPurchaseGrantsNothing) {
    ProtectedSettingsStore::SetInt("num_coins", 12345);
    BuyCoinsPopup& shop = OpenShop();
    const int coins = Stored("num_coins");
    IapItemUI* row = Row(shop, "veldane_coins_2500");
    ASSERT_NE(row, nullptr);
    // A non-empty reason makes the local store refuse. Clearing it lets the same row buy again,
    // which also shows that a refusal leaves the row usable.
    store.declineReason = "UserCancelled";
    row->OnPurchaseButtonPressed();
    EXPECT_EQ(Stored("num_coins"), coins);
    // The loading cover has to come down on failure as well as on success, or the player would be
    // stuck behind it.
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading);
    store.declineReason.clear();
    row->OnPurchaseButtonPressed();
    EXPECT_EQ(Stored("num_coins"), coins + 2500) << "the bonus is part of the bundle, not extra";
    // 12,345 + 2,500 = 14,845: the open shop updates its own balance after the purchase.
    EXPECT_EQ(shop.numCoinsText->text, "14,845");
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading);
    EXPECT_EQ(OpenPopupKeys().back(), "PurchaseCompletePopUp");
}

TEST_F(ShopPopups, WithoutAConnectedStoreNothingIsGrantedAndThePlayerIsTold) {
    Core::PurchaseStore::SetCurrent(nullptr);  // the game's own store, as the window uses it
    BuyCoinsPopup& shop = OpenShop();
    const int coins = Stored("num_coins");
    IapItemUI* row = Row(shop, "veldane_coins_2500");
    ASSERT_NE(row, nullptr);
    row->OnPurchaseButtonPressed();
    // Lets two frames pass before the alert is looked for.
    Step(2);
    EXPECT_EQ(Stored("num_coins"), coins);
    EXPECT_FALSE(Core::ResourceManager::instance->isShowingLoading);
    EXPECT_EQ(OpenPopupKeys().back(), "AlertPopup");
    auto alerts = All<Game::Popups::AlertPopup>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Message(), "No store is connected on this machine.");
}

TEST_F(ShopPopups, AnAdRemovingPackIsDeliveredOnceAndThenShowsAsOwned) {
    BuyCoinsPopup& shop = OpenShop();
    auto* pack = dynamic_cast<Game::Popups::IapItemUIPack*>(Row(shop, "veldane_pack_captain"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->descriptionText->text, "Captain's Hoard");
    const int coins = Stored("num_coins");
    const int hooks = Boosters(BoosterType::Lollipop);
    int noAdsCalls = 0;
    // Counts the scene's notification, so that removing the adverts is checked both as a stored
    // setting and as an event sent once.
    scene->onNoAds = [&noAdsCalls] { ++noAdsCalls; };
    pack->OnPurchaseButtonPressed();
    EXPECT_EQ(Stored("num_coins"), coins + 5000);
    EXPECT_EQ(Boosters(BoosterType::Lollipop), hooks + 5);
    EXPECT_EQ(ProtectedSettingsStore::GetString("NoAds"), "True");
    EXPECT_EQ(Stored("veldane_pack_captain_KEY"), 1);
    EXPECT_EQ(noAdsCalls, 1);
    EXPECT_FALSE(pack->packBundle->activeSelf());
    EXPECT_TRUE(pack->purchasedBundle->activeSelf());
    RunSeconds(0.5f);
    // The thanks popup is closed first, so that the alert from the second press is the one found
    // on top.
    scene->TopPopup()->Close();  // the thanks
    RunSeconds(0.5f);

    // Bought before: the store still holds the receipt; nothing is granted twice.
    pack->OnPurchaseButtonPressed();
    EXPECT_EQ(Stored("num_coins"), coins + 5000);
    EXPECT_EQ(Boosters(BoosterType::Lollipop), hooks + 5);
    // A count still at 1 shows that the second press made no new purchase, beyond granting
    // nothing.
    EXPECT_EQ(store.purchaseCount, 1);
    auto* alert = Top<Game::Popups::AlertPopup>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Message(), "Already Purchased.");
}

}  // namespace
