/*
 * Checks the scripts that play the game for a test: that text becomes steps or an exact error, and
 * that the steps act on a running world. The ScriptedRun fixture starts at the home scene, and its
 * Play parses a script, steps the world frame by frame and returns the error text, empty on
 * success. The world outlives each script, so a later Play in the same test carries on where the
 * last one stopped, with line numbers starting again at 1. Tests then read the board, the active
 * scene and the saved settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "sim/ScriptedPlay.h"

using namespace Veldane;
using Game::Scenes::ScriptedPlay;
using Game::Scenes::ScriptStep;

namespace {

TEST(ScriptedPlayParse, ReadsStepsAndRefusesBadLines) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptedPlay::Parse(
        "# title\nwait 1.5\n\ntap PlayButton 3  # soon\nswap 1 0 1 1\nlog hello there\n", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[1].line, 4);
    EXPECT_EQ(steps[1].verb, "tap");
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"PlayButton", "3"}));

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"jump 3", "line 1: unknown step 'jump'"},
        {"wait", "line 1: 'wait' takes 1 words"},
        {"wait\n", "line 1: 'wait' takes 1 words"},
        {"wait 1\nswap 1 2 3", "line 2: 'swap' takes 4 words"},
        {"wait soon", "line 1: 'soon' is not a number"},
        {"tap PlayButton later", "line 1: 'later' is not a number"},
        {"bot-moves 2 3 4", "line 1: 'bot-moves' takes 1 to 2 words"},
        {"wait-event explosion", "line 1: no board event 'explosion'"},
        {"bot-until fishLaunch soon", "line 1: 'soon' is not a number"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(ScriptedPlay::Parse(c.text, steps, error)) << c.text;
        // The whole message is compared, so a change of wording in the parser must be made in this
        // table too.
        EXPECT_EQ(error, c.message) << c.text;
    }
}

class ScriptedRun : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        world->LoadScene(Define::SceneName::HOME);
    }
    // Plays `text` to its end (or `seconds`); the script's error, or empty.
    std::string Play(const std::string& text, float seconds = 120.0f) {
        std::vector<ScriptStep> steps;
        std::string error;
        if (!ScriptedPlay::Parse(text, steps, error)) return error;
        // Kept as a member, not a local, so a test can still hold or drop the script after Play
        // returns; a new script replaces the last.
        play = std::make_unique<ScriptedPlay>(std::move(steps), 3);
        // Seconds are counted as 60 frames each, so the default 120 allows 7200 frames and 1800
        // allows 108000.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !play->finished(); ++frame) {
            play->OnFrame(*world);
            Step();
            // Collected once a frame, after the step; only the name is kept, in the order asked.
            const std::string shot = play->TakeScreenshotRequest();
            if (!shot.empty()) shots.push_back(shot);
        }
        if (!play->finished()) return "did not finish";
        return play->error();
    }
    std::unique_ptr<ScriptedPlay> play;
    std::vector<std::string> shots;
};

TEST_F(ScriptedRun, TapsThroughTheTitleAndPlaysMovesOnTheBoard) {
    // Level 1 opens with its lesson after the goals; one tap reads it.
    ASSERT_EQ(Play("wait 1\nscreenshot a.png\ntap PlayButton\nwait-scene GameScene\ntap TapToClose 10\n"
                   "bot-moves 2\nscreenshot b.png\n"),
              "");
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    auto* scene = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    // Each swap reached the board as a move; a level won by the first stops the second.
    EXPECT_GE(scene->board->movesMade, 1);
    if (!scene->gameFinished()) {
        EXPECT_EQ(scene->board->movesMade, 2);
    }
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(ScriptedRun, SwapsTheCellsNamedAndRefusesCellsOffTheBoard) {
    ASSERT_EQ(Play("tap PlayButton\nwait-scene GameScene\ntap TapToClose 10\nwait-no-popup\n"), "");
    auto* scene = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    // A bot picks the swap from the live board, so the test needs no fixed layout; Choose fills s
    // with the two cells.
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
    Game::Common::SimSwap s;
    ASSERT_TRUE(bot.Choose(*scene->board, s));
    const std::string swap = "swap " + std::to_string(s.x1) + " " + std::to_string(s.y1) + " " +
                             std::to_string(s.x2) + " " + std::to_string(s.y2) + "\nwait 0.2\n";
    ASSERT_EQ(Play(swap), "");
    EXPECT_EQ(scene->board->movesMade, 1);
    EXPECT_EQ(Play("swap 0 0 0 99\n"), "script line 1 (swap): a cell is off the board");
}

TEST_F(ScriptedRun, WaitsForWhatTheBoardShows) {
    // Left alone, the board hints a move; a level that ends before the event asked for fails the step.
    ASSERT_EQ(
        Play("tap PlayButton\nwait-scene GameScene\ntap TapToClose 10\nwait-event hint 30\n"
             "bot-until reshuffle 200\n",
             300.0f),
        "script line 5 (bot-until): the level ended without 'reshuffle'");
    auto* scene = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    // The script's observer stays with the board, so a script may end before its world.
    EXPECT_NE(scene->board->trace, nullptr);
    play.reset();
    // The board runs on with the script object gone, so a trace that pointed into it would be used
    // here.
    Step(3);
    EXPECT_NE(scene->board->trace, nullptr);
}

// The whole road through the scenes and their popups, as a player who keeps on sailing: every
// level is started from its goals popup, won or lost and tried again, and left by "Next".
TEST_F(ScriptedRun, APlayerWhoKeepsOnSailingWinsLevelAfterLevel) {
    ASSERT_EQ(
        Play("tap PlayButton\nwait-scene GameScene\nplay-levels 2 1500\nwait-scene GameScene 30\n", 1800.0f),
        "");
    // Winning levels 1 and 2 moves next_level to 3 and leaves at least one star for each; the
    // script's last step waits for the game scene, where level 3 is then loaded.
    EXPECT_EQ(Core::ProtectedSettingsStore::GetInt("next_level"), 3);
    for (int level = 1; level <= 2; ++level)
        EXPECT_GE(Core::ProtectedSettingsStore::GetInt("level_stars_" + std::to_string(level)), 1) << level;
    auto* scene = Scene<Game::Scenes::GameScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->level->id, 3);
}

TEST_F(ScriptedRun, AStepThatCannotHappenStopsWithItsLine) {
    EXPECT_EQ(Play("wait 0.5\ntap NoSuchButton 1\nwait 5\n"),
              "script line 2 (tap): no 'NoSuchButton' on screen");
    EXPECT_EQ(Play("wait-scene GameScene 0.5\n"), "script line 1 (wait-scene): scene is still 'HomeScene'");
    EXPECT_EQ(Play("bot-moves 1\n"), "script line 1 (bot-moves): no board on screen");
}

}  // namespace

namespace {

// The recorded keyboard walkthrough, with no pointer event at all: Tab and Enter through the
// title and the popups, the board's cursor for every move, from the title to the map.
TEST_F(ScriptedRun, TheKeyboardAlonePlaysLevelOneFromTheTitleToTheMap) {
    std::ifstream in(std::filesystem::path(VELDANE_TEST_ASSETS) / ".." / "tools" / "walkthroughs" / "keyboard.play");
    ASSERT_TRUE(in);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptedPlay::Parse(text, steps, error)) << error;
    // The loop of Play is repeated here because the input events of each frame have to be counted
    // as well.
    play = std::make_unique<ScriptedPlay>(std::move(steps), 3);
    int pointerEvents = 0, keyEvents = 0;
    // The limit is 36000 frames, ten minutes at 60 a second.
    for (int frame = 0; frame < 60 * 600 && !play->finished(); ++frame) {
        play->OnFrame(*world);
        Step();
        // Key events go to one count and other types to the other, except that Back adds 0, so a
        // Back event does not spoil the check for no pointer events.
        for (const Engine::InputEvent& e : world->input().events())
            (e.type == Engine::InputEventType::Key ? keyEvents : pointerEvents) +=
                e.type == Engine::InputEventType::Back ? 0 : 1;
    }
    ASSERT_TRUE(play->finished());
    ASSERT_EQ(play->error(), "");
    EXPECT_EQ(pointerEvents, 0);
    // Guards against a script that ends without really using the keyboard.
    EXPECT_GT(keyEvents, 20);
    EXPECT_EQ(world->activeSceneName(), Define::SceneName::LEVEL);
    EXPECT_EQ(Core::ProtectedSettingsStore::GetInt("next_level"), 2);
    EXPECT_GE(Core::ProtectedSettingsStore::GetInt("level_stars_1"), 1);
}

TEST(ScriptedPlayParse, KeyStepsNameTheirKeys) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ScriptedPlay::Parse("key tab 3\nkey shift-tab\nfocus PlayButton 5\nkey-bot-moves 2\n", steps, error))
        << error;
    // One step per line: key tab 3 stays a single step with its number as an argument.
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_FALSE(ScriptedPlay::Parse("key f1", steps, error));
    // The message lists the accepted names in order, so a key added to the parser's list changes
    // this text.
    EXPECT_EQ(error, "line 1: no key 'f1' (up, down, left, right, enter, space, tab, shift-tab, escape)");
    EXPECT_FALSE(ScriptedPlay::Parse("key up soon", steps, error));
    EXPECT_EQ(error, "line 1: 'soon' is not a number");
}

}  // namespace
