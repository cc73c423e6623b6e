#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/popups/WinPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "sim/SimBot.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Scenes::GameScene;

namespace {

// The level scene as the window builds it, with the first shipped level, played by pointer.
class LevelInTheWindow : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        world->LoadScene(Define::SceneName::GAME);
        RunSeconds(1.0f);
        scene = Scene<GameScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->levelLoaded);
    }
    // A press on one cell, a drag onto the other and a release, one frame each.
    void Swipe(const Game::Common::SimSwap& s) {
        const Engine::Vec2 from = scene->tileCamera.WorldToScreen(scene->board->GetTilePosition(s.x1, s.y1));
        const Engine::Vec2 to = scene->tileCamera.WorldToScreen(scene->board->GetTilePosition(s.x2, s.y2));
        world->input().Queue({Engine::InputEventType::PointerDown, from});
        Step();
        world->input().Queue({Engine::InputEventType::PointerMove, to});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, to});
        Step();
    }
    GameScene* scene = nullptr;
};

TEST_F(LevelInTheWindow, AWonLevelShowsItsResultAndLeadsBackToTheMap) {
    Game::Common::GameBoard& board = *scene->board;
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
    int moves = 0;
    for (int frame = 0; frame < 60 * 180 && scene->outcome() == GameScene::Outcome::Playing; ++frame) {
        // Play starts once the level's goals have closed and their overlay, which takes presses
        // while it fades, has gone.
        if (scene->gameStarted && !scene->backPanel->activeSelf() && board.IsSettled() &&
            !board.inputLocked && !scene->gameFinished() && moves < 40) {
            Game::Common::SimSwap next;
            ASSERT_TRUE(bot.Choose(board, next));
            Swipe(next);
            ++moves;
        } else {
            Step();
        }
    }
    ASSERT_EQ(scene->outcome(), GameScene::Outcome::Won) << moves << " moves";
    EXPECT_EQ(board.movesMade, moves);  // every swipe reached the board as a move
    EXPECT_EQ(ProtectedSettingsStore::GetInt("next_level"), 2);
    EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_1"), scene->gameStars);
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"WinPopup"}));
    auto wins = All<Game::Popups::WinPopup>();
    ASSERT_EQ(wins.size(), 1u);
    EXPECT_EQ(wins[0]->levelText->text, "Level 1");
    EXPECT_EQ(wins[0]->scoreText->text, std::to_string(board.gameState.score));
    RunSeconds(1.0f);
    PressBack();
    RunSeconds(4.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}

}  // namespace
