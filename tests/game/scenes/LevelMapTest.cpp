/*
 * Opens the level map on prepared profiles and checks what it shows and starts: locks and stars,
 * the popups that greet the player, scrolling by list, wheel and arrow keys, and the frame rate it
 * asks for. A test first writes stored settings and, where it matters, the device's clock. OpenMap
 * then creates the loader, adjusts the manager and loads the scene, an order that lets the map see
 * the prepared values as it starts. After that, tests read the cells through Buttons() and act by
 * taps, keys or queued input, stepping frames so that the effect can show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ProtectedSettingsStore.h"
#include "core/Toast.h"
#include "define/Links.h"
#include "define/SceneNames.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/DailyGiftPopup.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/SceneFixture.h"
#include "game/ui/LevelButton.h"
#include "game/ui/LevelMaker.h"
#include "game/ui/UIWrapScrollView.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Scenes::LevelScene;
using Game::UI::LevelButton;

namespace {

// The edges in these tests hang on this number: next_level 60 is the last playable level, 61 means
// all are cleared, and a level above 60 has no file. It has to change together with the shipped
// level files.
constexpr int kShippedLevels = 60;

class LevelMap : public Testing::SceneTest {
protected:
    // Only registers the scenes and opens none, so that each test can store its profile before
    // OpenMap loads the map.
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
    }
    // Stores a profile, then opens the map as the player arrives on it. `maxLevel` above the
    // shipped levels pretends more levels were announced than there are files.
    LevelScene& OpenMap(int maxLevel = 0) {
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        // Has to come after the loader exists and before the scene loads. Set later, the map would
        // already have been laid out for the old number of levels.
        if (maxLevel > 0) manager().maxLevel = maxLevel;
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        LevelScene* map = Scene<LevelScene>();
        EXPECT_NE(map, nullptr);
        return *map;
    }
    // The buttons of the levels shown now, by level number.
    std::map<int, LevelButton*> Buttons() {
        // Inactive buttons are left out, and two active buttons with the same number would share
        // one entry. Comparing the map's size with the number of cells therefore also shows that
        // no level appears twice.
        std::map<int, LevelButton*> out;
        for (LevelButton* b : All<LevelButton>())
            if (b->gameObject().activeInHierarchy()) out[b->numLevel] = b;
        return out;
    }
    // Keeps the daily gift's popup from opening over the map, for tests that are about something
    // else. The stamp reads month, day, hour, minute: 3151030 is 15 March, 10:30.
    void GiftAlreadyTakenToday() {
        ProtectedSettingsStore::SetInt("GiftDay", 3151030);
        ProtectedSettingsStore::SetInt("GiftYear", 2024);
    }
};

}  // namespace

TEST_F(LevelMap, UnlocksExactlyTheLevelsUpToTheNextLevel) {
    struct Case {
        int nextLevel;  // 0: never stored
        int current;    // the level shown as the one to play, 0 for none
        const char* playText;
    };
    // The ends matter most. With nothing stored the map behaves as for level 1, and with 61 no
    // level is the current one, yet the play button stays at the last level, 60.
    const Case cases[] = {
        {0, 1, "Level 1"},    {1, 1, "Level 1"},   {5, 5, "Level 5"},
        {20, 20, "Level 20"}, {41, 41, "Level 41"}, {60, 60, "Level 60"}, {61, 0, "Level 60"}};
    for (const Case& c : cases) {
        world.reset();
        // The settings outlive a world, so they are wiped between the cases. The old world goes
        // first, which leaves no scene of the previous case running on the emptied store.
        ProtectedSettingsStore::DeleteAll();
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        GiftAlreadyTakenToday();
        if (c.nextLevel) ProtectedSettingsStore::SetInt("next_level", c.nextLevel);
        LevelScene& map = OpenMap();
        const auto buttons = Buttons();
        // The map lays out the stretch around the level to play, and opens there.
        ASSERT_FALSE(buttons.empty());
        // Clamps to the levels that exist: 0 looks for button 1, and 61 looks for button 60.
        EXPECT_EQ(buttons.count(std::min(std::max(1, c.nextLevel), kShippedLevels)), 1u) << c.nextLevel;
        const int next = std::max(1, c.nextLevel);
        for (const auto& [level, button] : buttons) {
            // With next_level 5, levels 1 to 4 are Played, 5 is Current and 6 onward are Locked.
            // With 61 every button shown falls under Played, as there is no button 61.
            const LevelButton::Look want = level < next    ? LevelButton::Look::Played
                                           : level == next ? LevelButton::Look::Current
                                                           : LevelButton::Look::Locked;
            EXPECT_EQ(button->look(), want) << "next_level " << c.nextLevel << ", level " << level;
            EXPECT_EQ(button->currentMarker->activeSelf(), level == c.current) << level;
            EXPECT_EQ(button->pressTrigger->interactable, want != LevelButton::Look::Locked) << level;
        }
        EXPECT_EQ(map.nextLevelText->text, c.playText) << c.nextLevel;
    }
}

TEST_F(LevelMap, PlayedLevelsShowTheirBestStars) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 6);
    // The last two values lie outside 1 to 3: a 0, and a 7 that no clear could earn. Both have to
    // show as three stars.
    const int stored[] = {1, 2, 3, 0, 7};
    for (int i = 0; i < 5; ++i)
        ProtectedSettingsStore::SetInt("level_stars_" + std::to_string(i + 1), stored[i]);
    OpenMap();
    const auto buttons = Buttons();
    const int shown[] = {1, 2, 3, 3, 3};  // anything but 1 or 2 counts as a full clear
    for (int i = 0; i < 5; ++i) {
        LevelButton* b = buttons.at(i + 1);
        // Each comparison adds 0 or 1, so the sum is the number of filled stars whatever their
        // order.
        const int yellow = (b->star1->sprite == "star_filled") + (b->star2->sprite == "star_filled") +
                           (b->star3->sprite == "star_filled");
        EXPECT_EQ(yellow, shown[i]) << "level " << i + 1;
        EXPECT_TRUE(b->clearLevelText->gameObject().activeSelf());
    }
    LevelButton* current = buttons.at(6);
    EXPECT_EQ(current->star1->sprite, "star_empty");
    EXPECT_TRUE(current->currentLevelText->gameObject().activeSelf());
    EXPECT_FALSE(buttons.at(7)->star1->gameObject().activeSelf()) << "locked levels show no stars";
    EXPECT_TRUE(buttons.at(7)->lockedLevelText->gameObject().activeSelf());
}

TEST_F(LevelMap, StartingALevelHandsItOverAndLoadsTheLevelScene) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 4);
    OpenMap();
    const auto buttons = Buttons();
    Tap(buttons.at(9)->gameObject());  // locked: nothing happens
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
    EXPECT_FALSE(Scene<LevelScene>()->isLevelButtonPressed());

    Tap(buttons.at(2)->gameObject());
    Tap(buttons.at(3)->gameObject());  // a second press while the wave rises starts nothing more
    // Taken after both taps but before the scene changes, so that loads + 1 further down means
    // exactly one load for two presses. The single fade-down of the music shows the same from the
    // sound's side.
    const int loads = world->sceneLoadCount();
    EXPECT_EQ(manager().lastSelectedLevel, 2);
    EXPECT_EQ(audio.Count("music:fade-down"), 1);
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    EXPECT_EQ(world->sceneLoadCount(), loads + 1);
    EXPECT_EQ(manager().lastSelectedLevel, 2);
}

TEST_F(LevelMap, ALevelWithoutItsFileOpensTheAlertAndNeverStarts) {
    GiftAlreadyTakenToday();
    // A map that claims more levels than the files hold.
    ProtectedSettingsStore::SetInt("next_level", kShippedLevels + 3);
    LevelScene& map = OpenMap(kShippedLevels + 4);
    // A marker value: an attempt that fails must leave the last selection alone, so 5 has to be
    // found here again after both tries.
    manager().lastSelectedLevel = 5;
    map.levelMaker->SetScrollCurrentLevel(false);
    Step(2);
    const auto buttons = Buttons();
    ASSERT_TRUE(buttons.count(kShippedLevels + 2));
    Tap(buttons.at(kShippedLevels + 2)->gameObject());
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"AlertPopup"});
    auto* alert = map.TopPopup()->gameObject().GetComponent<Game::Popups::AlertPopup>();
    EXPECT_EQ(alert->Message(), "This level does not exist.");
    // As long as the wait in which a level that does start reaches GameScene in the test above, so
    // a delayed start would be noticed.
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
    EXPECT_EQ(manager().lastSelectedLevel, 5);
    EXPECT_FALSE(map.isLevelButtonPressed());

    // The play button goes the same way for the missing next level.
    alert->Close();
    RunSeconds(0.5f);
    EXPECT_EQ(map.nextLevelText->text, "Level " + std::to_string(kShippedLevels + 3));
    map.OnGameStartButtonPressed();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"AlertPopup"});
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
    EXPECT_EQ(manager().lastSelectedLevel, 5);
}

TEST_F(LevelMap, TheDailyGiftIsDueOnceTheSameTimeHasPassedOnALaterDay) {
    struct Case {
        const char* what;
        bool hasGift;
        int giftStamp, giftYear, stamp, year;
        bool due;
    };
    // In a stamp one day counts 10000. From 3151030, the stamp 3161030 is exactly 10000 on and not
    // yet due, while 3161031 is 10001 on and due. A new month makes the number jump, so 4010000 is
    // due after 3311030 although only 13.5 hours lie between. A later year is due even with a
    // smaller stamp, and an earlier year is not, even with a larger one.
    const Case cases[] = {
        {"never taken", false, 0, 0, 3151030, 2024, true},
        {"the same minute", true, 3151030, 2024, 3151030, 2024, false},
        {"later the same day", true, 3151030, 2024, 3152359, 2024, false},
        {"the next day at the same time", true, 3151030, 2024, 3161030, 2024, false},
        {"the next day a minute later", true, 3151030, 2024, 3161031, 2024, true},
        {"the first of the next month", true, 3311030, 2024, 4010000, 2024, true},
        {"across New Year", true, 12311030, 2024, 1010900, 2025, true},
        {"the clock set back a year", true, 3151030, 2024, 3201030, 2023, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelScene::IsGiftDue(c.hasGift, c.giftStamp, c.giftYear, c.stamp, c.year), c.due)
            << c.what;
    // 3 * 1000000 + 15 * 10000 + 10 * 100 + 30 = 3151030. The year is not part of the stamp, which
    // is why IsGiftDue takes it separately.
    EXPECT_EQ(LevelScene::GiftStamp({2024, 3, 15, 10, 30, 0, 75}), 3151030);
    EXPECT_EQ(LevelScene::GiftStamp({2024, 12, 31, 23, 59, 0, 366}), 12312359);
}

TEST_F(LevelMap, TheFirstVisitHandsOutTheGiftAndTheNextDayAnother) {
    device.SetLocalTime({2024, 3, 15, 10, 30, 0, 75});
    LevelScene& map = OpenMap();
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"DailyGiftPopUp"});
    auto* gift = map.TopPopup()->gameObject().GetComponent<Game::Popups::DailyGiftPopup>();
    // The test does not fix which booster is given. It reads the kind from the popup and then
    // checks that icon and stored count agree with it; kind 2 is not among those accepted.
    const int kind = static_cast<int>(gift->boosterType);
    const std::map<int, std::string> icons = {{0, "BoosterLollipop"}, {1, "BoosterBomb"}, {3, "BoosterColorBomb"}};
    ASSERT_TRUE(icons.count(kind)) << kind;
    EXPECT_EQ(gift->boosterIconImage->sprite, icons.at(kind));
    // The booster is already stored while the popup is still open, before "Get" is tapped.
    EXPECT_EQ(ProtectedSettingsStore::GetInt("num_boosters_" + std::to_string(kind)), 1);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("GiftDay"), 3151030);
    EXPECT_EQ(reminders.dailyGiftRequests, 1);

    // Its back key does nothing; "Get" closes it.
    RunSeconds(0.5f);
    PressBack();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"DailyGiftPopUp"});
    Tap(*world->Find("GetButton"));
    EXPECT_TRUE(OpenPopupKeys().empty());

    device.SetLocalTime({2024, 3, 16, 10, 30, 0, 76});
    OpenMap();
    EXPECT_TRUE(OpenPopupKeys().empty()) << "a day has not fully passed";
    device.SetLocalTime({2024, 3, 16, 10, 31, 0, 76});
    OpenMap();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"DailyGiftPopUp"});
    // The visit in between, exactly one day later, gave no gift and so asked for no reminder
    // either.
    EXPECT_EQ(reminders.dailyGiftRequests, 2);
}

TEST_F(LevelMap, AVideoInTheGiftPopupGivesOneMoreOfTheSameBooster) {
    LevelScene& map = OpenMap();
    auto* gift = map.TopPopup()->gameObject().GetComponent<Game::Popups::DailyGiftPopup>();
    ASSERT_NE(gift, nullptr);
    // Built while the popup is alive, because `gift` dangles once the popup has closed itself.
    const std::string key = "num_boosters_" + std::to_string(static_cast<int>(gift->boosterType));
    RunSeconds(1.0f);
    Tap(*world->Find("AdsButton"));
    EXPECT_FALSE(gift->isCanBack) << "no back key while the video plays";
    // This reference turns false when the component is destroyed, which the raw pointer cannot
    // show.
    const Engine::ComponentRef<Game::Popups::DailyGiftPopup> popup(gift);
    RunSeconds(4.0f);  // the house video plays to its end
    // One booster came with the popup's opening and one more with the video.
    EXPECT_EQ(ProtectedSettingsStore::GetInt(key), 2);
    EXPECT_FALSE(popup) << "the popup closed itself and is gone";
    EXPECT_TRUE(OpenPopupKeys().empty());
}

TEST_F(LevelMap, TheRatingRequestWaitsForAReturnFromAGameWithoutAGift) {
    struct Case {
        const char* what;
        int nextLevel;
        bool fromGame;
        bool giftDue;
        const char* rated;  // stored "RatedStar", or null
        bool asks;
    };
    // The first case meets every condition, and each of the others breaks just one of them: gift,
    // level, arrival from a game, or rating.
    const Case cases[] = {
        {"back from a game at level 30", 30, true, false, nullptr, true},
        {"a daily gift first", 30, true, true, nullptr, false},
        {"below level 30", 29, true, false, nullptr, false},
        {"not back from a game", 40, false, false, nullptr, false},
        {"already rated", 40, true, false, "True", false},
    };
    for (const Case& c : cases) {
        world.reset();
        ProtectedSettingsStore::DeleteAll();
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        ProtectedSettingsStore::SetInt("next_level", c.nextLevel);
        if (!c.giftDue) GiftAlreadyTakenToday();
        if (c.rated) ProtectedSettingsStore::SetString("RatedStar", c.rated);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().maxLevel = 50;  // so the all-cleared notice stays out of the way
        // Set between the loader and the scene load, as it stands for a return from a game. The
        // map clears it on arrival even when it does not ask, so a later visit does not count as a
        // return again.
        manager().isGameStarted = c.fromGame;
        world->LoadScene(Define::SceneName::LEVEL);
        RunSeconds(1.0f);
        const auto keys = OpenPopupKeys();
        const bool asked = std::find(keys.begin(), keys.end(), "RateStarPopUp") != keys.end();
        EXPECT_EQ(asked, c.asks) << c.what;
        // The request marks itself as rated as soon as it is shown, without waiting for an answer,
        // so it is not repeated.
        EXPECT_EQ(ProtectedSettingsStore::GetString("RatedStar") == "True", c.asks || c.rated) << c.what;
        EXPECT_FALSE(manager().isGameStarted) << c.what;
    }
}

TEST_F(LevelMap, TheAllClearedNoticeShowsOncePerClearingOfTheLastLevel) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", kShippedLevels + 1);
    OpenMap();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"AllClearLevelsPopUp"});
    EXPECT_EQ(ProtectedSettingsStore::GetInt("AllClear"), 1);
    OpenMap();
    EXPECT_TRUE(OpenPopupKeys().empty());
    // New levels arrive: the flag is cleared, so clearing them all shows the notice again.
    OpenMap(kShippedLevels + 5);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("AllClear"), 0);
}

TEST_F(LevelMap, TheBackKeyAsksToQuitOnlyWithNoPopupOpen) {
    GiftAlreadyTakenToday();
    OpenMap();
    PressBack();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"GameQuitPopUp"});
    RunSeconds(0.5f);
    // With the quit popup open, the back key closes it instead of opening a second one. The third
    // press, on the bare map, asks again.
    PressBack();
    EXPECT_TRUE(OpenPopupKeys().empty());
    RunSeconds(0.5f);
    PressBack();
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"GameQuitPopUp"});
}

TEST_F(LevelMap, ALongMapRecyclesItsCellsAndScrollsToTheNextLevel) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 150);
    LevelScene& map = OpenMap(400);
    Game::UI::UIWrapScrollView& list = *map.levelList;
    const auto shown = Buttons();
    EXPECT_EQ(shown.size(), list.children.size()) << "a fixed set of cells, however long the map";
    // Integer division: 150 / 4 is 37, the zero-based row that holds levels 149 to 152. Less two
    // rows, the list stands 35 cell heights down, with level 141 first in the top row.
    ASSERT_TRUE(shown.count(150)) << "the next level is in view";
    // Row of level 150 sits two rows below the top of the view.
    EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, list.cellHeight * (150 / 4 - 2));
    // Every cell shows the level its place in the grid belongs to.
    for (const auto& [level, button] : shown) {
        auto* cell =
            button->gameObject().transform().parent()->gameObject().GetComponent<Engine::RectTransform>();
        // Cells count from 0 and levels from 1. The cell carries the place in the grid, while the
        // button inside it is shifted by the path's own offset for that level.
        EXPECT_EQ(list.IndexAt(cell->anchoredPosition()), level - 1) << level;
        EXPECT_EQ(button->rectTm->anchoredPosition(), map.levelMaker->PathOffset(level - 1)) << level;
    }

    // Scrolled back to the top, the first rows come back into the same cells.
    list.content->SetAnchoredPosition({0, 0});
    Step(2);
    const auto top = Buttons();
    EXPECT_TRUE(top.count(1));
    EXPECT_FALSE(top.count(150));
    EXPECT_EQ(top.size(), list.children.size());
}

// A player far along replays the first level with the keyboard alone: the arrows walk the ring up
// the map, which scrolls on as the rows come, and Enter starts the level under it.
TEST_F(LevelMap, TheArrowsWalkTheMapBackToTheFirstLevel) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 30);
    OpenMap();
    ASSERT_EQ(Buttons().count(1), 0u) << "level 1 starts out of sight";
    Engine::EventSystem& events = *Engine::EventSystem::current(*world);
    const auto press = [&](Engine::NavKey key) {
        world->input().Queue({Engine::InputEventType::Key, {}, key});
        Step(10);
    };
    // Gives 0 when the ring is hidden or on a button that is not a level, so 0 below means that
    // the ring has left the map.
    const auto focusedLevel = [&] {
        const Engine::Button* b = events.focusShown() ? events.focusedButton() : nullptr;
        const LevelButton* level = b ? b->gameObject().GetComponent<LevelButton>() : nullptr;
        return level ? level->numLevel : 0;
    };
    for (int i = 0; i < 60 && focusedLevel() != 30; ++i) press(Engine::NavKey::Next);
    ASSERT_EQ(focusedLevel(), 30) << "Tab never reached the level to play";
    std::vector<int> rows;  // the rows the ring passed through, four levels to a row
    for (int i = 0; i < 40 && focusedLevel() != 1; ++i) {
        // Levels 1 to 4 form the top row, where Up could lead off the map, so from there Left
        // walks on to level 1.
        press(focusedLevel() > 4 ? Engine::NavKey::Up : Engine::NavKey::Left);
        ASSERT_NE(focusedLevel(), 0) << "the ring left the map after " << i << " presses";
        const int row = (focusedLevel() - 1) / 4;
        // Recorded after each press, so the starting row 7 of level 30 is missing and the list
        // begins with 6. The presses to the left stay in row 0 and add nothing.
        if (rows.empty() || rows.back() != row) rows.push_back(row);
    }
    ASSERT_EQ(focusedLevel(), 1);
    EXPECT_EQ(rows, (std::vector<int>{6, 5, 4, 3, 2, 1, 0})) << "one row a press, none skipped";
    press(Engine::NavKey::Confirm);
    EXPECT_EQ(manager().lastSelectedLevel, 1);
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "GameScene");
}

TEST_F(LevelMap, ALockedChestSaysHowManyStarsItStillWants) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("num_stars", 4);
    ProtectedSettingsStore::SetInt("num_star_price", 10);
    LevelScene& map = OpenMap();
    ASSERT_NE(map.starBoxHint, nullptr);
    EXPECT_FALSE(map.starBoxHint->gameObject().activeInHierarchy());
    Engine::GameObject* chest = world->Find("StarBoxClosed");
    ASSERT_NE(chest, nullptr);
    Tap(*chest);
    EXPECT_TRUE(map.starBoxHint->gameObject().activeInHierarchy());
    EXPECT_EQ(map.starBoxHint->text, "6 more stars");
    EXPECT_TRUE(OpenPopupKeys().empty());  // nothing opens
    RunSeconds(2.5f);
    EXPECT_FALSE(map.starBoxHint->gameObject().activeInHierarchy());  // it fades away again
    // 10 - 9 leaves one star, the case that needs the singular.
    EXPECT_EQ(LevelScene::StarsMissingText(9, 10), "1 more star");
}

// The mouse wheel scrolls the map as a drag would (turned up, the rows above come into view),
// stops at the ends, and leaves the map alone while a popup covers it.
TEST_F(LevelMap, TheMouseWheelScrollsTheMapButNotUnderAPopup) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 30);
    LevelScene& map = OpenMap();
    Engine::RectTransform& content = *map.levelList->content;
    const Engine::RectF view = map.levelMaker->scrollRect->viewScreenRect();
    const Engine::Vec2 middle{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    // Returns the list's offset after the turn: 0 at the top, growing as the list moves on to
    // later levels.
    const auto wheel = [&](float notches, Engine::Vec2 at) {
        world->input().Queue({Engine::InputEventType::Wheel, at, Engine::NavKey::None, notches});
        Step(2);
        return content.anchoredPosition().y;
    };
    const float start = content.anchoredPosition().y;
    ASSERT_GT(start, 0.0f) << "level 30 sits below the first rows";
    const float up = wheel(1.0f, middle);
    EXPECT_LT(up, start) << "turned up, the list goes back toward level 1";
    EXPECT_FLOAT_EQ(wheel(-1.0f, middle), start) << "and down again by as much";
    // 120 notches in all, meant to be far more than the way from level 30 to the top, so the list
    // has to stop at its end.
    for (int i = 0; i < 40; ++i) wheel(3.0f, middle);
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0f) << "never past the top";
    EXPECT_TRUE(Buttons().count(1));
    // Turned down on purpose: at offset 0 a turn up would change nothing in any case and prove
    // nothing. The same holds for the turn under the popup below.
    EXPECT_FLOAT_EQ(wheel(-1.0f, {view.x - 5.0f, middle.y}), 0.0f) << "beside the map nothing moves";

    map.OnSettingsButtonPressed();
    RunSeconds(1.0f);
    ASSERT_FALSE(OpenPopupKeys().empty());
    EXPECT_FLOAT_EQ(wheel(-2.0f, middle), 0.0f) << "the popup's overlay takes the wheel";
}

// The heart opens the social page in the browser; where nothing can open it, the map says so.
TEST_F(LevelMap, TheHeartOpensTheSocialPageOrSaysWhyNot) {
    GiftAlreadyTakenToday();
    OpenMap();
    Engine::GameObject* heart = world->Find("SocialButton");
    ASSERT_NE(heart, nullptr);
    Tap(*heart);
    ASSERT_EQ(device.Count(Engine::RecordingDevice::Kind::OpenUrl), 1);
    EXPECT_EQ(device.Calls().back().text, Define::Links::SOCIAL_PAGE);
    EXPECT_TRUE(All<Core::Toast>().empty()) << "an opened page needs no word";
    // From here on the device refuses to open links, so the same tap has to end in a toast.
    device.SetSharesAndLinksWork(false);
    RunSeconds(0.6f);
    Tap(*heart);
    auto toasts = All<Core::Toast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->label->text, Core::Toast::NO_BROWSER);
    RunSeconds(Core::Toast::SHOW_SECONDS + Core::Toast::FADE_SECONDS + 0.5f);
    EXPECT_TRUE(All<Core::Toast>().empty()) << "it goes by itself";
}

// Left alone, the map asks the window for its calm rate; a drag, the list still coasting, or a
// popup over it ask for every frame again.
TEST_F(LevelMap, TheMapAtRestAsksForFewerFramesUntilSomethingMoves) {
    GiftAlreadyTakenToday();
    ProtectedSettingsStore::SetInt("next_level", 30);
    LevelScene& map = OpenMap();
    RunSeconds(1.0f);
    EXPECT_EQ(world->calmFramesPerSecond, LevelScene::CALM_FRAMES_PER_SECOND);

    const Engine::RectF view = map.levelMaker->scrollRect->viewScreenRect();
    Engine::Vec2 at{view.x + view.w * 0.5f, view.y + view.h * 0.5f};
    world->input().Queue({Engine::InputEventType::PointerDown, at});
    Step();
    for (int i = 0; i < 4; ++i) {
        at.y -= 40.0f;
        world->input().Queue({Engine::InputEventType::PointerMove, at});
        Step();
    }
    // Makes sure the moves were taken as a drag; otherwise the frame rate check below would be
    // about something else.
    ASSERT_TRUE(map.levelMaker->scrollRect->isDragging());
    EXPECT_EQ(world->calmFramesPerSecond, 0) << "dragging";
    // Let go right after the last move, so the list still has speed and coasts on. The 0 asks for
    // full rate.
    world->input().Queue({Engine::InputEventType::PointerUp, at});
    Step();
    EXPECT_EQ(world->calmFramesPerSecond, 0) << "still coasting";
    RunSeconds(4.0f);
    EXPECT_EQ(world->calmFramesPerSecond, LevelScene::CALM_FRAMES_PER_SECOND) << "settled again";

    map.OnSettingsButtonPressed();
    Step();
    EXPECT_EQ(world->calmFramesPerSecond, 0) << "a popup opening";
}
