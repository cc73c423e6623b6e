#include <gtest/gtest.h>

#include <algorithm>

#include "core/ProtectedSettingsStore.h"
#include "engine/Audio.h"
#include "define/SceneNames.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;
using Engine::InputEventType;
using Engine::NavKey;
using Game::Scenes::GameScene;

namespace {

// The level scene as the window builds it, played with the keys the window sends.
class KeyboardInALevel : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        world->LoadScene(Define::SceneName::GAME);
        scene = Scene<GameScene>();
        ASSERT_NE(scene, nullptr);
        // Until the goals have gone and the board has settled.
        for (int i = 0; i < 60 * 20 && !(scene->gameStarted && scene->canPopup() && !scene->backPanel->activeSelf() &&
                                         scene->board->IsSettled() && !scene->board->inputLocked);
             ++i)
            StepPastTheLesson();
        ASSERT_TRUE(scene->gameStarted);
    }
    void Press(NavKey key) {
        world->input().Queue({InputEventType::Key, {}, key});
        Step();
    }
    Engine::EventSystem& events() { return *Engine::EventSystem::current(*world); }
    GameScene* scene = nullptr;
};

TEST_F(KeyboardInALevel, EscapeWithAPickOnlyDropsItThenPausesAndTheRingWalksThePauseMenu) {
    Game::Common::GameBoard& board = *scene->board;
    Press(NavKey::Right);  // shows the cursor
    Press(NavKey::Confirm);
    ASSERT_TRUE(board.keyPicked);
    PressBack();
    EXPECT_FALSE(board.keyPicked);
    EXPECT_TRUE(OpenPopupKeys().empty()) << "the first Escape only dropped the pick";
    // The arrows belong to the board while it is played: the ring stays away.
    EXPECT_FALSE(events().focusShown());
    PressBack();
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"});
    RunSeconds(0.6f);
    // Tab walks only the pause menu's buttons (and the raised pause button above it), never the
    // board's HUD under the dimmed backdrop.
    std::vector<std::string> visited;
    for (int i = 0; i < 8; ++i) {
        Press(NavKey::Next);
        ASSERT_TRUE(events().focusShown());
        visited.push_back(events().focusedButton()->gameObject().name());
    }
    for (const char* name : {"MusicButton", "SoundButton", "VibrationButton", "ReplayButton", "QuitButton"})
        EXPECT_NE(std::find(visited.begin(), visited.end(), name), visited.end()) << name;
    for (const std::string& name : visited) EXPECT_NE(name, "HomeButton");
    // Enter presses what the ring is on: the music switch turns music off.
    while (events().focusedButton()->gameObject().name() != "MusicButton") Press(NavKey::Next);
    const int music = Core::ProtectedSettingsStore::GetInt("music_enabled", 1);
    Press(NavKey::Confirm);
    Step(2);
    EXPECT_NE(Core::ProtectedSettingsStore::GetInt("music_enabled", 1), music);
    // Shift-Tab walks back; a pointer press hides the ring.
    const Engine::Button* before = events().focusedButton();
    Press(NavKey::Previous);
    EXPECT_NE(events().focusedButton(), before);
    world->input().Queue({InputEventType::PointerDown, {5, 1270}});
    Step();
    world->input().Queue({InputEventType::PointerUp, {5, 1270}});
    Step();
    EXPECT_FALSE(events().focusShown());
}

TEST_F(KeyboardInALevel, ArrowsOffTheBoardMoveTheRingToTheNearestButtonThatWay) {
    PressBack();
    RunSeconds(0.6f);
    Press(NavKey::Next);
    while (events().focusedButton()->gameObject().name() != "ReplayButton") Press(NavKey::Next);
    Press(NavKey::Down);
    EXPECT_EQ(events().focusedButton()->gameObject().name(), "QuitButton");
    Press(NavKey::Up);
    EXPECT_EQ(events().focusedButton()->gameObject().name(), "ReplayButton");
}

}  // namespace

namespace {

// Minimising the window or switching to another one, with the level in each of its states.
class WindowAwayFromALevel : public KeyboardInALevel {
protected:
    void Away() {
        world->input().Queue({InputEventType::FocusLost, {}});
        Step();
    }
    void Back() {
        world->input().Queue({InputEventType::FocusGained, {}});
        Step();
    }
    Engine::AudioSystem& audio() { return Engine::AudioSystem::Current(); }
};

TEST_F(WindowAwayFromALevel, APlayableLevelPausesAndTheMusicWaitsForTheReturn) {
    Away();
    EXPECT_TRUE(audio().MusicPaused());
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"});
    Back();
    EXPECT_FALSE(audio().MusicPaused());
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"}) << "the player closes it";
    // Away again with the pause menu open: only the music pauses; the menu is not closed.
    Away();
    EXPECT_TRUE(audio().MusicPaused());
    EXPECT_EQ(OpenPopupKeys(), std::vector<std::string>{"InGameSettingsPopup"});
    Back();
}

TEST_F(WindowAwayFromALevel, ABusyBoardOnlyPausesTheMusic) {
    scene->board->inputLocked = true;  // a turn resolving
    Away();
    EXPECT_TRUE(audio().MusicPaused());
    EXPECT_TRUE(OpenPopupKeys().empty());
    Back();
    EXPECT_FALSE(audio().MusicPaused());
    scene->board->inputLocked = false;
}

}  // namespace
