/*
 * Plays the booster bar through taps and touches on a started level: the counts shown, the mode
 * that waits for a target, and the shop that opens when a booster's stock is empty. The fixture's
 * helpers set a stock, turn a board cell into a screen point and send a press and release there.
 * The tests follow one booster from the tap on its button to the stored stock, checking that it is
 * spent only when a target is accepted. Time has to be advanced between steps, because overlay,
 * banner, hook and popups all animate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/ProtectedSettingsStore.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/board/BoosterHookAnimation.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Level.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/tiles/Tile.h"
#include "game/popups/BuyBoostersPopup.h"
#include "game/popups/BuyCoinsPopup.h"
#include "game/popups/PopupsFixture.h"
#include "game/scenes/GameScene.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"
#include "services/AdvertiseManager.h"

using namespace Veldane;
using Game::Common::BoosterType;
using Game::Common::GameBoard;
using Game::UI::BuyBoosterButton;

namespace {

// The booster bar of a level as the player meets it: counts, booster mode and its overlay, the
// touch that picks (or cancels) a target, and the booster shop at none.
class BoosterBar : public Testing::LevelPopupsTest {
protected:
    void SetUp() override {
        LevelPopupsTest::SetUp();
        OpenLevel(1);
        StartPlaying();
        RunSeconds(1.0f);
    }
    BuyBoosterButton& Button(BoosterType type) { return *scene->BoosterButton(type); }
    void Touch(Engine::Vec2 screen) {
        // Press and release are queued a frame apart at the same point, so the scene sees a plain
        // touch and not a drag.
        world->input().Queue({Engine::InputEventType::PointerDown, screen});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, screen});
        Step();
    }
    Engine::Vec2 CellOnScreen(int x, int y) {
        return scene->tileCamera.WorldToScreen(scene->board->GetTilePosition(x, y));
    }
    void Stock(BoosterType type, int n) {
        // The stored count is cleared first, so the outcome depends on n alone and not on what the
        // profile held. After SetBoosterAmount the bar shows the new count without another step.
        Core::ProtectedSettingsStore::SetInt(GameBoard::BoosterStockKey(type), 0);
        scene->SetBoosterAmount(type, n);
    }
    bool OverlayShown() const {
        // The overlay counts as shown only when it is both active and catching touches.
        return scene->ingameBoosterCanvasGroup->gameObject().activeSelf() &&
               scene->ingameBoosterCanvasGroup->blocksRaycasts;
    }
};

TEST_F(BoosterBar, ShowsTheCountsTheLevelOffersAndHidesTheRest) {
    Stock(BoosterType::Lollipop, 2);
    EXPECT_EQ(Button(BoosterType::Lollipop).amountText->text, "2");
    EXPECT_TRUE(Button(BoosterType::Lollipop).amountGroup->activeSelf());
    EXPECT_FALSE(Button(BoosterType::Lollipop).moreGroup->activeSelf());
    EXPECT_FALSE(Button(BoosterType::Bomb).amountGroup->activeSelf());  // none: the "more" badge
    EXPECT_TRUE(Button(BoosterType::Bomb).moreGroup->activeSelf());

    Game::Common::Level hookOnly;
    // Covers the three ways a level can treat a booster: offered, refused by name, and not
    // mentioned. The last two both hide the button.
    hookOnly.availableBoosters = {{BoosterType::Lollipop, true}, {BoosterType::Bomb, false}};
    scene->boosterBar->SetData(hookOnly);
    EXPECT_TRUE(Button(BoosterType::Lollipop).gameObject().activeSelf());
    EXPECT_FALSE(Button(BoosterType::Bomb).gameObject().activeSelf());       // refused by the level
    EXPECT_FALSE(Button(BoosterType::ColorBomb).gameObject().activeSelf());  // not named at all
}

TEST_F(BoosterBar, BoosterModeWaitsWithItsWordsAndTheBackKeyOrATouchOffTheBoardCancelsIt) {
    Stock(BoosterType::Bomb, 1);
    // The banner needs time to appear. It has to be up before the tap, or finding it hidden later
    // would prove nothing.
    RunSeconds(3.0f);
    auto* adverts = Core::AdvertiseManager::instance;
    ASSERT_NE(adverts, nullptr);
    ASSERT_TRUE(adverts->isBannerShowing());
    Tap(Button(BoosterType::Bomb).gameObject());
    ASSERT_TRUE(scene->boosterMode);
    // Long enough for the overlay to fade in fully; the alpha is compared with 1 below.
    RunSeconds(0.3f);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(adverts->isBannerShowing());  // out of the way of the booster's words
    EXPECT_FLOAT_EQ(scene->ingameBoosterCanvasGroup->alpha, 1.0f);
    EXPECT_EQ(scene->ingameBoosterTitleText->text, "Cross Bomb");
    // The sentence is split over two text objects, so the halves are joined with a space before
    // comparing.
    EXPECT_EQ(scene->ingameBoosterText->text + " " + scene->ingameBoosterText2->text,
              "The Cross Bomb will remove the blocks on the line you choose.");
    EXPECT_EQ(scene->ingameBoosterIcon->sprite, "BoosterBomb");

    PressBack();  // only the booster is cancelled: no pause menu
    EXPECT_FALSE(scene->boosterMode);
    // A pause menu opened by the same key press would make canPopup false.
    EXPECT_TRUE(scene->canPopup());
    RunSeconds(0.3f);
    EXPECT_FALSE(scene->ingameBoosterCanvasGroup->gameObject().activeSelf());
    EXPECT_TRUE(adverts->isBannerShowing());

    Tap(Button(BoosterType::Bomb).gameObject());
    ASSERT_TRUE(scene->boosterMode);
    Touch({360.0f, 1250.0f});  // under the board, on the bar: off the board
    EXPECT_FALSE(scene->boosterMode);
    // A cancelled booster stays in stock, and the board must not be left locked either.
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::Bomb), 1);
    EXPECT_FALSE(scene->board->inputLocked);
}

TEST_F(BoosterBar, ARefusedTargetWobblesAndUsesNothingAnAcceptedOneIsUsedBeforeTheHookStrikes) {
    GameBoard& board = *scene->board;
    Stock(BoosterType::ColorBomb, 1);
    // Ice on a jewel: the Rainbow Bomb will not take it.
    board.level.tiles[3 + 3 * board.Width()]->fwdElementType = Game::Common::ForwardElementType::Ice1;
    // The tile is kept from before the touch, so the same object can be watched afterwards for its
    // wobble.
    Game::Common::Tile* iced = board.GetNewTile(3, 3);
    Tap(Button(BoosterType::ColorBomb).gameObject());
    ASSERT_TRUE(scene->boosterMode);
    Touch(CellOnScreen(3, 3));
    EXPECT_FALSE(scene->boosterMode);
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::ColorBomb), 1);
    // The rotation swings to both sides and passes through zero, so one sample could miss it. The
    // largest absolute value over 20 frames is kept instead.
    float wobble = 0.0f;
    for (int i = 0; i < 20; ++i) {
        wobble = std::fmax(wobble, std::fabs(iced->Object().transform().localRotation));
        Step();
    }
    EXPECT_GT(wobble, 3.0f);
    EXPECT_FLOAT_EQ(iced->Object().transform().localRotation, 0.0f);  // upright again

    // The move limit is noted to show that a booster costs no move, even after everything it sets
    // off.
    const int moves = board.currentLimit;
    Game::Common::Tile* target = board.GetNewTile(2, 5);
    Tap(Button(BoosterType::ColorBomb).gameObject());
    Touch(CellOnScreen(2, 5));
    EXPECT_FALSE(scene->boosterMode);
    // Spent as the target is taken, while the hook is still on its way.
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::ColorBomb), 0);
    EXPECT_EQ(Button(BoosterType::ColorBomb).shownAmount(), 0);
    EXPECT_TRUE(board.boosterUseHookAnim->isPlaying());
    // The same tile still in its cell proves that the hook hasn't struck yet, although the stock
    // is already 0.
    EXPECT_EQ(board.GetNewTile(2, 5), target);
    // Input stays locked from the accepted target until the board has settled again.
    EXPECT_TRUE(board.inputLocked);
    RunSeconds(10.0f);
    EXPECT_FALSE(board.inputLocked);
    EXPECT_EQ(board.currentLimit, moves);
    EXPECT_GT(board.gameState.score, 0);
}

TEST_F(BoosterBar, AtNoneTheShopSellsAPackForCoinsOrOneForAVideoOncePerLevel) {
    auto& coins = *manager().coinsSystem;
    // Spends the whole balance, so that the first attempt to buy must fail for lack of coins.
    coins.SpendCoins(coins.Coins());
    const int cost = Game::Popups::BuyBoostersPopup::Cost(BoosterType::Bomb);
    const int pack = Game::Popups::BuyBoostersPopup::PackSize(BoosterType::Bomb);
    ASSERT_GT(cost, 0);
    Tap(Button(BoosterType::Bomb).gameObject());
    EXPECT_FALSE(scene->boosterMode);
    auto* shop = Top<Game::Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Cross Bomb");
    EXPECT_EQ(shop->boosterCostText->text, std::to_string(cost));
    EXPECT_FALSE(shop->adButtonDisabled);

    // Too few coins: the coin shop opens over it.
    shop->OnBuyButtonPressed();
    RunSeconds(0.5f);
    ASSERT_NE(Top<Game::Popups::BuyCoinsPopup>(), nullptr);
    Top<Game::Popups::BuyCoinsPopup>()->Close();
    RunSeconds(1.0f);
    // The booster shop stayed open under the coin shop. The assert confirms that the old pointer
    // still names the top popup before it is used again.
    ASSERT_EQ(Top<Game::Popups::BuyBoostersPopup>(), shop);
    // Fifty coins more than the price: a balance of exactly 50 afterwards shows that the pack was
    // charged once and in full.
    coins.BuyCoins(cost + 50);
    shop->OnBuyButtonPressed();
    RunSeconds(2.0f);
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::Bomb), pack);
    EXPECT_EQ(coins.Coins(), 50);
    EXPECT_EQ(Button(BoosterType::Bomb).amountText->text, std::to_string(pack));
    // No popup is left open, so the purchase closed the shop by itself.
    EXPECT_TRUE(scene->canPopup());

    // The Rainbow Bomb, for a video: the shop calls it by its shop name.
    Tap(Button(BoosterType::ColorBomb).gameObject());
    shop = Top<Game::Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Color bomb");
    Tap(*shop->adButton);
    RunSeconds(5.0f);
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::ColorBomb), 1);
    EXPECT_TRUE(scene->isWatchedBoosterAd);
    EXPECT_TRUE(scene->canPopup());

    // The level's one video booster is taken: the next shop's video button is off.
    Tap(Button(BoosterType::Lollipop).gameObject());
    shop = Top<Game::Popups::BuyBoostersPopup>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->adButtonDisabled);
    // Tapping the disabled button must do nothing: no stock is added and the same shop is still on
    // top after the time a video would take.
    Tap(*shop->adButton);
    RunSeconds(5.0f);
    EXPECT_EQ(GameBoard::BoosterStock(BoosterType::Lollipop), 0);
    EXPECT_EQ(Top<Game::Popups::BuyBoostersPopup>(), shop);
}

}  // namespace
