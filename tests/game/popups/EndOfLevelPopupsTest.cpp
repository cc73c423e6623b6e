/*
 * Plays the popups around a level in a running world: the goals at the start, the offer to play on
 * when moves run out, the lose popup and the win popup. Tests open them through the scene, press
 * buttons by calling their handlers or by taps, then step time forward, because closing, videos
 * and scene changes take frames. Results are read from the popups, the scene, the board and the
 * stored settings. The end popups opened in a level come after OpenLevel and StartPlaying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/Toast.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/level/Goal.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/StarSystem.h"
#include "game/popups/AdResultPopup.h"
#include "game/popups/LevelGoalsPopup.h"
#include "game/popups/LosePopup.h"
#include "game/popups/NoMovesOrTimePopup.h"
#include "game/popups/PopupsFixture.h"
#include "game/popups/WinPopup.h"
#include "game/ui/GoalUiElement.h"
#include "services/FirebaseManager.h"
#include "services/RewardedAdButton.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Popups::LevelGoalsPopup;
using Game::Popups::LosePopup;
using Game::Popups::NoMovesOrTimePopup;
using Game::Popups::WinPopup;

namespace {

// Adds shortcuts that bring the scene into a given state and hand back the popup on top, so a test
// can go straight to its buttons.
class EndOfLevelPopups : public Testing::LevelPopupsTest {
protected:
    int Coins() const { return ProtectedSettingsStore::GetInt("num_coins"); }
    // Out of moves after `continuesTaken` continues, with the popup's open steps done.
    NoMovesOrTimePopup& OutOfMoves(int continuesTaken) {
        // Set before the popup opens, because this count decides whether it offers a video or asks
        // for coins, and how many.
        scene->addMovesPlayCount = continuesTaken;
        scene->OpenNoMovesOrTimePopup();
        RunSeconds(0.5f);
        NoMovesOrTimePopup* popup = Top<NoMovesOrTimePopup>();
        // EXPECT is used because gtest's ASSERT returns without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    WinPopup& Win(int stars, int coins) {
        // No time is run here, unlike in OutOfMoves, so a test can count frames from the moment
        // the popup opens.
        scene->OpenWinPopup(stars, 0, coins);
        WinPopup* popup = Top<WinPopup>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
};

// --- the level's goals ----------------------------------------------------------------------------

TEST_F(EndOfLevelPopups, TheGoalsCloseByThemselvesAfterTheirTimeAndPlayStarts) {
    OpenLevel(3);
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    EXPECT_FALSE(scene->gameStarted);
    RunSeconds(1.7f);  // 2.2 s since the level opened
    EXPECT_FALSE(goals->isClose);
    // About 2.6 s after the level opened. Together with the check at 2.2 s this places the
    // automatic close between the two.
    RunSeconds(0.4f);
    EXPECT_TRUE(goals->isClose);
    EXPECT_TRUE(goals->isClosed);
    RunSeconds(0.3f);  // the close steps
    EXPECT_TRUE(scene->gameStarted);
}

TEST_F(EndOfLevelPopups, AFailedVideoForMovesClosesTheGoalsOneSecondAfterTheNotice) {
    OpenLevel(3);
    // Set before the button is pressed, so that the video it starts ends in failure.
    ads().outcome = Core::AdResult::Failed;
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    goals->OnViewAdsPressed();
    EXPECT_FALSE(goals->isCanBack) << "the back key waits for the video";
    RunSeconds(4.0f);  // the video plays and fails
    EXPECT_FALSE(goals->isClose) << "the auto-close stopped for the video";
    auto* notice = Top<Game::Popups::AdResultPopup>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->subjectText->text, "Failed to load");
    EXPECT_TRUE(goals->isCanBack);
    // Far longer than the goals stay up by themselves, so only the open notice can be holding
    // them.
    RunSeconds(5.0f);
    EXPECT_FALSE(goals->isClose) << "still waiting for the notice";
    notice->Close();
    RunSeconds(0.8f);
    // Still open 0.8 s after the notice was closed and closing by 1.3 s: the two checks enclose
    // the one second of waiting.
    EXPECT_FALSE(goals->isClose);
    RunSeconds(0.5f);
    EXPECT_TRUE(goals->isClose);
    RunSeconds(0.3f);
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_EQ(scene->board->currentLimit, scene->level->limit) << "no moves without the video";
    EXPECT_TRUE(Core::FirebaseManager::Instance().isPureRecordClear) << "no video, no help";
}

TEST_F(EndOfLevelPopups, AFinishedVideoAddsThreeMovesAndStartsPlay) {
    OpenLevel(3);
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    EXPECT_TRUE(Core::FirebaseManager::Instance().isPureRecordClear) << "a loaded level starts unassisted";
    goals->OnViewAdsPressed();
    // No notice is closed by hand here, so the six seconds have to take in the video, the close of
    // the goals and the start of play.
    RunSeconds(6.0f);
    EXPECT_TRUE(All<LevelGoalsPopup>().empty()) << "closed and gone";
    EXPECT_TRUE(scene->gameStarted);
    EXPECT_EQ(scene->board->currentLimit, scene->level->limit + 3);
    EXPECT_FALSE(Core::FirebaseManager::Instance().isPureRecordClear) << "the video helped";
}

TEST_F(EndOfLevelPopups, ALevelWithOnlyAScoreGoalSaysSoInsteadOfAnEmptyBox) {
    OpenLevel(1);
    // The test rests on the level's data, so it first makes sure that level 1 has one goal and
    // that it is a score goal.
    ASSERT_EQ(scene->level->goals.size(), 1u);
    ASSERT_NE(dynamic_cast<const Game::Common::ReachScoreGoal*>(scene->level->goals[0].get()), nullptr);
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    std::vector<Engine::Text*> texts;
    Testing::CollectComponents(*goals->goalGroup, texts);
    // One text in the whole group means that the score goal's sentence stands there alone.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, scene->level->goals[0]->Text());
}

TEST_F(EndOfLevelPopups, TheGoalsLeaveTheScoreGoalOutTheLosePopupShowsItToo) {
    OpenLevel(3);  // a score goal and a goal of blue jewels
    // The order matters too: the score goal is first and the jewels second, as the indexes further
    // down expect.
    ASSERT_EQ(scene->level->goals.size(), 2u);
    const auto* points = dynamic_cast<const Game::Common::ReachScoreGoal*>(scene->level->goals[0].get());
    const auto* jewels = dynamic_cast<const Game::Common::CollectCandyGoal*>(scene->level->goals[1].get());
    ASSERT_NE(points, nullptr);
    ASSERT_NE(jewels, nullptr);
    // Progress is set below to 1600 points and 7 jewels short of the goals, so both have to be
    // larger than that for the progress to stay above zero.
    ASSERT_GT(points->score, 1600);
    ASSERT_GT(jewels->amount, 7);
    auto* goals = Top<LevelGoalsPopup>();
    ASSERT_NE(goals, nullptr);
    std::vector<Game::UI::GoalUiElement*> shown;
    Testing::CollectComponents(*goals->goalGroup, shown);
    // Only the jewel goal gets an element here, though the level has two goals.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->amountText->text, std::to_string(jewels->amount));
    // ...but says under them that the points are wanted as well.
    ASSERT_NE(goals->scoreLineText, nullptr);
    EXPECT_TRUE(goals->scoreLineText->gameObject().activeSelf());
    EXPECT_EQ(goals->scoreLineText->text, "and reach " + std::to_string(points->score) + " points");
    StartPlaying();

    // Leaves exactly 7 jewels and 1600 points open: a goal of 20 jewels, say, would count 13 as
    // collected.
    scene->board->gameState.collectedCandies[jewels->jewelType] = jewels->amount - 7;
    scene->board->gameState.score = points->score - 1600;
    // Out of moves, the offer to play on shows what is missing...
    NoMovesOrTimePopup& offer = OutOfMoves(0);
    // Unlike the goals popup, the offer has an element for the score as well, in the order of the
    // level's goals.
    ASSERT_EQ(offer.missingElements.size(), 2u);
    EXPECT_EQ(offer.missingElements[0]->amountText->text, "1600");
    EXPECT_EQ(offer.missingElements[1]->amountText->text, "7");
    // ...and leaves the level's goal panel in view: nothing of it reaches up over the panel.
    Engine::GameObject* goalPanel = world->Find("GoalPanel");
    ASSERT_NE(goalPanel, nullptr);
    const Engine::RectF hud = goalPanel->GetComponent<Engine::RectTransform>()->ScreenRect();
    std::vector<Engine::RectTransform*> parts;
    Testing::CollectComponents(offer.gameObject(), parts);
    int drawn = 0;
    for (Engine::RectTransform* part : parts) {
        const auto* image = part->gameObject().GetComponent<Engine::Image>();
        // Only what the player can see counts: parts without an image, inactive ones and images
        // without a sprite are passed over.
        if (!image || !part->gameObject().activeInHierarchy() || image->sprite.empty()) continue;
        const Engine::RectF r = part->ScreenRect();
        if (r.w >= 700.0f && r.h >= 1200.0f) continue;  // the see-through backdrop over the screen
        ++drawn;
        // Screen y grows downwards, so hud.y + hud.h is the lower edge of the goal panel and each
        // part has to start there or below.
        EXPECT_GE(r.y, hud.y + hud.h) << part->gameObject().name() << " covers the goal panel";
    }
    // Without this count the loop would also pass if the filters had dropped every part.
    EXPECT_GT(drawn, 5);
    offer.OnExitButtonPressed();  // ...and so does the lose popup, once the offer is turned down
    RunSeconds(0.5f);
    auto* lose = Top<LosePopup>();
    ASSERT_NE(lose, nullptr);
    ASSERT_EQ(lose->goalElements.size(), 2u);
    // Each shows what is still missing: 1600 points and 7 jewels.
    EXPECT_EQ(lose->goalElements[0]->amountText->text, "1600");
    EXPECT_EQ(lose->goalElements[1]->amountText->text, "7");
    // Progress short of the amount must not be shown as a finished goal.
    EXPECT_FALSE(lose->goalElements[1]->isCompleted());
}

// --- out of moves ---------------------------------------------------------------------------------

TEST_F(EndOfLevelPopups, ContinuesCostAVideoFirstThenMoreCoinsEachTime) {
    struct Case {
        int taken;
        int price;
    };
    // The first continue costs no coins, the next ones 600, 800 and 1200, and the price then stays
    // there, as the row with 6 taken shows.
    const Case cases[] = {{0, 0}, {1, 600}, {2, 800}, {3, 1200}, {6, 1200}};
    OpenLevel(3);
    StartPlaying();
    const int extra = manager().gameConfig.numExtraMoves;  // what a continue gives
    ASSERT_GT(extra, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taken);
        EXPECT_EQ(NoMovesOrTimePopup::ContinuePrice(c.taken), c.price);
        NoMovesOrTimePopup& popup = OutOfMoves(c.taken);
        EXPECT_EQ(popup.numExtraMovesText->text, "Free +" + std::to_string(extra) + " Moves");
        // Just one of the two buttons is shown: the video for the first continue, coins for the
        // later ones.
        EXPECT_EQ(popup.adsAddMoveButton->activeSelf(), c.taken == 0);
        EXPECT_EQ(popup.coinAddMoveButton->activeSelf(), c.taken > 0);
        EXPECT_EQ(popup.addMovesPrice, c.price);
        // The free offer has no price to pay, so this row closes it and leaves the video to a test
        // of its own.
        if (c.taken == 0) {
            popup.Close();
            RunSeconds(0.5f);
            continue;
        }
        EXPECT_EQ(popup.coinAddMoveText->text, std::to_string(c.price));
        // Exactly the price: it is spent to the last coin and play goes on.
        ProtectedSettingsStore::SetInt("num_coins", c.price);
        popup.OnPlayButtonPressed();
        EXPECT_TRUE(popup.isClose);
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(scene->addMovesPlayCount, c.taken + 1);
        // The limit is exactly the extra moves, with nothing of the level's own limit added.
        EXPECT_EQ(scene->board->currentLimit, extra);
        // Gives the closed popup time to go before the next row opens a new one.
        RunSeconds(0.5f);
    }
}

TEST_F(EndOfLevelPopups, OneCoinShortOpensTheShopAndTheContinueWaits) {
    OpenLevel(3);
    StartPlaying();
    // The second continue costs 600, so 599 is the largest balance that must be refused.
    ProtectedSettingsStore::SetInt("num_coins", 599);
    NoMovesOrTimePopup& popup = OutOfMoves(1);
    const int buttonSounds = audio.Count("sound:Button");
    popup.OnPlayButtonPressed();
    // The shop opens on top and the offer stays beneath it, so the player can come back to it.
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"GameOutOfMovesPopUp", "BuyCoinsPopup"}));
    EXPECT_FALSE(popup.isClose);
    EXPECT_EQ(Coins(), 599);
    // The refused press must take no coins and must not count as a continue, or the next price
    // would go up.
    EXPECT_EQ(scene->addMovesPlayCount, 1);
    EXPECT_EQ(audio.Count("sound:Button"), buttonSounds + 1);
    EXPECT_FALSE(popup.isCanBack);
    RunSeconds(0.5f);
    scene->TopPopup()->Close();  // the shop
    // The back key works on the offer again as soon as the shop is told to close, before the shop
    // has left the list.
    EXPECT_TRUE(popup.isCanBack);
    RunSeconds(0.5f);
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"GameOutOfMovesPopUp"}));
}

TEST_F(EndOfLevelPopups, TheFirstContinueIsAVideoThatGivesTheExtraMoves) {
    OpenLevel(3);
    StartPlaying();
    const int coins = Coins();
    NoMovesOrTimePopup& popup = OutOfMoves(0);
    // The same button that spends coins later on starts a video here, because no continue has been
    // taken yet.
    popup.OnPlayButtonPressed();
    RunSeconds(6.0f);
    EXPECT_TRUE(All<NoMovesOrTimePopup>().empty()) << "closed and gone";
    EXPECT_EQ(scene->addMovesPlayCount, 1);
    EXPECT_EQ(scene->board->currentLimit, manager().gameConfig.numExtraMoves);
    // The comparison above would also hold if the configured number were zero, so this makes sure
    // that moves were really given.
    EXPECT_GT(scene->board->currentLimit, 0);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Core::FirebaseManager::Instance().isPureRecordClear) << "a continue helped";
}

TEST_F(EndOfLevelPopups, ABoardStartedWithTheLosePopupsVideoBoosterIsAHelpedTry) {
    OpenLevel(3);
    StartPlaying();
    const uint64_t first = scene->gameObject().id();  // ids are never reused, addresses may be
    scene->OpenLosePopup();
    RunSeconds(0.5f);
    auto* lose = Top<LosePopup>();
    ASSERT_NE(lose, nullptr);
    lose->OnAdButtonPressed();
    RunSeconds(8.0f);  // the video, then the wave into the new board
    // The first scene may be gone by now, so the current one is looked up afresh and compared with
    // the saved id only.
    auto* again = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(again, nullptr);
    // A different id shows that a new board was started and the old one was not simply carried on.
    ASSERT_NE(again->gameObject().id(), first);
    EXPECT_TRUE(again->levelLoaded);
    EXPECT_FALSE(Core::FirebaseManager::Instance().isPureRecordClear) << "its special jewel came from a video";
}

// --- winning ------------------------------------------------------------------------------------

TEST_F(EndOfLevelPopups, TwoStarsPlayTheFirstTwoStarAnimationsSixTenthsApartAndNeverTheThird) {
    OpenLevel(3);
    StartPlaying();
    WinPopup& win = Win(2, 8);
    Engine::Animator* stars[] = {win.star1, win.star2, win.star3};
    // -1 means not started. Only the first frame in which a star is in its state is kept.
    int startedAt[3] = {-1, -1, -1};
    // Four seconds at 60 frames each, enough for a third star to show up if one were wrongly
    // started.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Step();
        for (int i = 0; i < 3; ++i)
            if (startedAt[i] < 0 && stars[i]->IsInState("StarIn")) startedAt[i] = frame;
    }
    ASSERT_GE(startedAt[0], 0);
    ASSERT_GE(startedAt[1], 0);
    // 0.3 s at 60 frames a second is 18 frames, and the 0.6 s between the stars is 36.
    EXPECT_NEAR(startedAt[0], 18, 2) << "after the popup's 0.3 s grow";
    EXPECT_NEAR(startedAt[1] - startedAt[0], 36, 1) << "0.6 s apart";
    EXPECT_EQ(startedAt[2], -1);
    EXPECT_TRUE(win.star3->IsInState("Hidden"));
    // Each star that lands gives its own pulse.
    EXPECT_EQ(Vibrations(20), 1);
    EXPECT_EQ(Vibrations(30), 1);
    // The third star never lands, so its own pulse must be missing.
    EXPECT_EQ(Vibrations(40), 0);
}

TEST_F(EndOfLevelPopups, StarsLandWithoutAPulseWhenVibrationIsOff) {
    OpenLevel(3);
    StartPlaying();
    manager().ToggleVibrate();
    // Drops the calls recorded so far, including any made by the toggle itself, so that only the
    // stars are counted.
    device.Clear();
    Win(3, 0);
    RunSeconds(3.0f);
    EXPECT_EQ(device.Count(Engine::RecordingDevice::Kind::Vibrate), 0);
}

TEST_F(EndOfLevelPopups, TheWinShowsLevelScoreCoinsAndStarsAgainstTheBoxPrice) {
    OpenLevel(3);
    StartPlaying();
    scene->board->gameState.score = 4321;
    // Both values are stored before the win opens, so the popup starts out with 9 of 10.
    ProtectedSettingsStore::SetInt("num_stars", 9);
    ProtectedSettingsStore::SetInt("num_star_price", 10);
    WinPopup& win = Win(1, 6);  // the scene adds the star itself: 10 of 10
    RunSeconds(0.5f);
    EXPECT_EQ(win.levelText->text, "Level 3");
    EXPECT_EQ(win.scoreText->text, "4321");
    EXPECT_EQ(win.coinCountText->text, "+6");
    EXPECT_EQ(win.starCountText->text, "9/10");
    // 9 stars are below the price of 10, so the box is shown as disabled.
    EXPECT_TRUE(win.disabledStarBox->activeSelf());
    EXPECT_FALSE(win.enabledStarBox->activeSelf());
    manager().starSystem->AddStar(1);
    // The count follows the star system without a call to the popup. The box changes over only
    // after CheckCanOpenStarBox, which is why that is called next.
    EXPECT_EQ(win.starCountText->text, "10/10");
    win.CheckCanOpenStarBox();
    EXPECT_TRUE(win.enabledStarBox->activeSelf());
    EXPECT_FALSE(win.disabledStarBox->activeSelf());
}

TEST_F(EndOfLevelPopups, AVideoInTheWinRaisesTheShownCoinsByAHundredAndTheBalanceByTheReward) {
    OpenLevel(3);
    StartPlaying();
    WinPopup& win = Win(2, 8);
    RunSeconds(0.5f);
    const int coins = Coins();
    // The reward paid into the balance comes from the configuration, while the popup's own figure
    // goes up by a fixed 100.
    const int reward = manager().gameConfig.rewardedAdCoins;
    win.OnAdButtonPressed();
    EXPECT_FALSE(win.isCanBack);
    RunSeconds(6.0f);
    // 8 coins from the level and 100 for the video.
    EXPECT_EQ(win.levelCoin, 108);
    EXPECT_EQ(win.coinCountText->text, "+108");
    EXPECT_EQ(Coins(), coins + reward);
    EXPECT_TRUE(manager().isCool()) << "the video offers cool down";
    // The panel with the offer is gone after the video and its pointer is null, so no second video
    // can be started from this popup.
    EXPECT_EQ(win.bottomPanel, nullptr);
    EXPECT_EQ(All<Core::RewardedAdButton>().size(), 0u);
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"WinPopup", "AdsRewardPopUp"}));
    EXPECT_TRUE(win.isCanBack);
}

// One row for the Next button: the level just won, the last level there is, the stored rating and
// whether play goes straight on.
struct NextCase {
    const char* name;
    int level;
    int maxLevel;
    const char* ratedStar;  // null: never stored
    bool playsNext;
};

TEST_F(EndOfLevelPopups, NextPlaysOnBelowLevelThirtyOrOnceRatedAndOtherwiseShowsTheMap) {
    // Being the last level comes before the rating: 45 of 45 goes to the map though it is rated.
    // Level 29 needs no rating, while level 30 plays on only with the stored word True.
    const NextCase cases[] = {
        {"an early level", 5, 20, nullptr, true},
        {"the last level before the rating", 29, 60, nullptr, true},
        {"level 30 not rated", 30, 60, nullptr, false},
        {"level 30 rated no", 30, 60, "False", false},
        {"level 30 rated", 30, 60, "True", true},
        {"the last level", 20, 20, nullptr, false},
        {"the last level, rated", 45, 45, "True", false},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare rule is checked first and then the same row through the button. A null rating
        // counts as not rated.
        EXPECT_EQ(
            WinPopup::PlaysNextLevel(c.level, c.maxLevel, c.ratedStar && std::string(c.ratedStar) == "True"),
            c.playsNext);
        // The old world is destroyed before the new one is made, so the two never exist side by
        // side.
        world.reset();
        world = std::make_unique<Engine::World>();
        // The stored rating outlives the world, so a row without one has to delete what an earlier
        // row left behind.
        if (c.ratedStar)
            ProtectedSettingsStore::SetString("RatedStar", c.ratedStar);
        else
            ProtectedSettingsStore::DeleteKey("RatedStar");
        OpenLevel(3);
        StartPlaying();
        // Level 3 is what really gets played. The numbers of the row are put in afterwards, since
        // the button reads them from the manager.
        manager().lastSelectedLevel = c.level;
        manager().maxLevel = c.maxLevel;
        WinPopup& win = Win(3, 0);
        RunSeconds(0.5f);
        win.OnNextButtonPressed();
        EXPECT_TRUE(win.isClose);
        EXPECT_TRUE(scene->isSceneChanging());
        // Playing on moves the selection up, 5 to 6 in the first row, while going to the map
        // leaves it as it was.
        EXPECT_EQ(manager().lastSelectedLevel, c.playsNext ? c.level + 1 : c.level);
        if (!c.playsNext) {
            RunSeconds(3.0f);  // the wave, and no advert on the way
            EXPECT_EQ(world->activeSceneName(), "LevelScene");
        }
    }
}

TEST_F(EndOfLevelPopups, NextDoesNothingOutsideTheGameScene) {
    Game::Scenes::RegisterGameScenes(*world);
    world->LoadScene(Define::SceneName::LEVEL);
    RunSeconds(1.0f);
    auto* map = Scene<Core::BaseScene>();
    ASSERT_NE(map, nullptr);
    manager().lastSelectedLevel = 2;
    // The popup is opened on the map by its template path, where there is no game scene for its
    // buttons to act on.
    auto* win = map->OpenPopup<WinPopup>(WinPopup::TEMPLATE_PATH);
    ASSERT_NE(win, nullptr);
    RunSeconds(0.5f);
    win->OnNextButtonPressed();
    win->OnReplayButtonPressed();
    // Neither button may close the popup, start a scene change or move the selected level.
    EXPECT_FALSE(win->isClose);
    EXPECT_FALSE(map->isSceneChanging());
    EXPECT_EQ(manager().lastSelectedLevel, 2);
}

TEST_F(EndOfLevelPopups, SharingSendsLevelScoreAndTheStorePageAndSaysWhereItWent) {
    OpenLevel(3);
    StartPlaying();
    scene->board->gameState.score = 777;
    Win(1, 0);
    RunSeconds(0.5f);
    Engine::GameObject* share = world->Find("ShareButton");
    // Asserted because the object is dereferenced for the tap just below, and again for the second
    // one.
    ASSERT_NE(share, nullptr);
    Tap(*share);
    ASSERT_EQ(device.Count(Engine::RecordingDevice::Kind::Share), 1);
    // The level comes from the one that was opened and the score from the board's state as set
    // above.
    EXPECT_EQ(device.Calls().back().text, "Level 3, Score 777 Down Link : https://veldane.example/store");
    auto toasts = All<Core::Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label->text, WinPopup::SHARE_COPIED);
    // The word sits under the popup's buttons, never over one of them.
    const Engine::RectF word = toasts[0]->gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    for (const char* name : {"ShareButton", "NextButton", "ReplayButton"}) {
        Engine::GameObject* button = world->Find(name);
        ASSERT_NE(button, nullptr) << name;
        const Engine::RectF r = button->GetComponent<Engine::RectTransform>()->ScreenRect();
        // y grows downwards, so the word has to start at or below the lower edge of each button.
        EXPECT_GE(word.y, r.y + r.h) << name;
    }
    // From here on the device refuses to share, so the same button must report that instead.
    device.SetSharesAndLinksWork(false);
    RunSeconds(0.6f);
    Tap(*share);
    toasts = All<Core::Toast>();
    ASSERT_EQ(toasts.size(), 1u) << "the newer word replaces the older";
    EXPECT_EQ(toasts[0]->label->text, WinPopup::SHARE_UNAVAILABLE);
}

// --- the back key -------------------------------------------------------------------------------

TEST_F(EndOfLevelPopups, TheBackKeyOnEachPopup) {
    // Names the popup that a row opens before the back key is pressed.
    enum class Open { Goals, OutOfMoves, Lose, Win };
    struct Case {
        const char* name;
        Open open;
        std::vector<std::string> keysAfter;  // a moment after the key
        bool playing;                        // play has started (again)
        const char* sceneAfter;              // where the player is a few seconds later
    };
    const Case cases[] = {
        {"the goals start play", Open::Goals, {}, true, "GameScene"},
        {"out of moves gives up", Open::OutOfMoves, {"GameOverPopUp"}, false, "GameScene"},
        {"lost goes to the map", Open::Lose, {"GameOverPopUp"}, false, "LevelScene"},
        {"won goes to the map", Open::Win, {}, false, "LevelScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows end in different scenes and with different popups open, so each one starts from a
        // fresh world.
        world.reset();
        world = std::make_unique<Engine::World>();
        OpenLevel(3);
        // The goals are on screen only until play starts, so their row leaves this step out.
        if (c.open != Open::Goals) StartPlaying();
        if (c.open == Open::OutOfMoves) scene->OpenNoMovesOrTimePopup();
        if (c.open == Open::Lose) scene->OpenLosePopup();
        if (c.open == Open::Win) scene->OpenWinPopup(2, 0, 0);
        RunSeconds(0.5f);  // back-closable once grown in
        PressBack();
        RunSeconds(0.4f);
        // Leaving a lost level keeps its popup up during the scene change, while the win popup is
        // already gone by now.
        EXPECT_EQ(OpenPopupKeys(), c.keysAfter);
        // Playing takes all three together: the level has started, a popup may be opened and no
        // scene change is under way.
        EXPECT_EQ(scene->gameStarted && scene->canPopup() && !scene->isSceneChanging(), c.playing);
        RunSeconds(6.0f);
        EXPECT_EQ(world->activeSceneName(), c.sceneAfter);
    }
}

TEST_F(EndOfLevelPopups, TheBackKeyWaitsWhileAVideoIsPending) {
    OpenLevel(3);
    StartPlaying();
    NoMovesOrTimePopup& popup = OutOfMoves(0);
    popup.OnAdButtonPressed();
    // The video is still running, so this press must have no effect on the popup.
    PressBack();
    EXPECT_FALSE(popup.isClose);
    RunSeconds(6.0f);  // the video plays out and pays
    EXPECT_TRUE(popup.isCanBack);
    EXPECT_EQ(popup.bottomPanel, nullptr);
    // The notice lies on top of the offer and is closed first, so that the next press of the back
    // key goes to the offer.
    scene->TopPopup()->Close();  // the reward notice
    RunSeconds(0.5f);
    PressBack();
    EXPECT_TRUE(popup.isClose);
    RunSeconds(0.5f);
    // Even after a video the back key on the offer means giving up, which leads to the lose popup.
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"GameOverPopUp"}));
}

}  // namespace
