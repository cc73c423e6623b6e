/*
 * Drives the game scene with queued pointer and back input in a headless world and checks what
 * comes of it. A helper selects a level, loads the scene and steps until the board is settled and
 * unlocked, since the swaps need a board that takes moves. The tests then compare the remaining
 * moves before and after a drag, or follow an unreadable level from its alert back to the map.
 */
#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"

using namespace Veldane;
using Game::Scenes::GameScene;

namespace {

class LevelSceneInput : public Testing::SceneTest {
protected:
    GameScene& OpenLevel(int level) {
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().lastSelectedLevel = level;
        world->LoadScene(Define::SceneName::GAME);
        GameScene* game = Scene<GameScene>();
        EXPECT_NE(game, nullptr);
        // The cap of 600 passes, ten seconds at 60 frames each, keeps a board that never settles
        // from hanging the run. A lesson popup is tapped away on the way.
        for (int i = 0; i < 600 && !(game->board->IsSettled() && !game->board->inputLocked); ++i)
            StepPastTheLesson();
        RunSeconds(1.0f);  // the reveal wave drains away
        return *game;
    }
    // Presses a piece and drags it onto another, a few frames apart, as a finger does.
    void Drag(GameScene& game, Engine::GameObject& from, Engine::GameObject& to) {
        // The qualified name is needed because this overload hides the base one, which takes
        // screen points.
        SceneTest::Drag(game.tileCamera.WorldToScreen(from.transform().position()),
                        game.tileCamera.WorldToScreen(to.transform().position()));
    }
};

}  // namespace

TEST_F(LevelSceneInput, ADragOnTheBoardPlaysASwapAndSpendsAMove) {
    GameScene& game = OpenLevel(1);
    ASSERT_TRUE(game.levelLoaded) << game.loadError;
    Game::Common::GameBoard& board = *game.board;
    ASSERT_FALSE(board.possibleSwaps.empty());
    const int moves = board.currentLimit;
    const auto swap = board.possibleSwaps.front();
    Drag(game, *swap.tileA, *swap.tileB);
    RunSeconds(3.0f);
    EXPECT_EQ(board.currentLimit, moves - 1);
}

TEST_F(LevelSceneInput, APressOnTheBarNeverReachesTheBoard) {
    GameScene& game = OpenLevel(1);
    Game::Common::GameBoard& board = *game.board;
    const int moves = board.currentLimit;
    const auto swap = board.possibleSwaps.front();
    // A press that starts on the level bar and is dragged down over the board moves nothing.
    const Engine::Vec2 bar{360, 40};
    const Engine::Vec2 a = game.tileCamera.WorldToScreen(swap.tileA->transform().position());
    const Engine::Vec2 b = game.tileCamera.WorldToScreen(swap.tileB->transform().position());
    world->input().Queue({Engine::InputEventType::PointerDown, bar});
    Step();
    // These two points form a legal swap, so only the starting point of the press keeps it from
    // being played.
    for (Engine::Vec2 p : {a, b}) {
        world->input().Queue({Engine::InputEventType::PointerMove, p});
        Step();
    }
    world->input().Queue({Engine::InputEventType::PointerUp, b});
    // The wait gives a late swap time to spend its move before the count is compared.
    RunSeconds(2.0f);
    EXPECT_EQ(board.currentLimit, moves);
}

TEST_F(LevelSceneInput, ALevelThatCannotBeReadSaysSoAndReturnsToTheMap) {
    Game::Scenes::RegisterGameScenes(*world);
    world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
    manager().lastSelectedLevel = 999;
    world->LoadScene(Define::SceneName::GAME);
    RunSeconds(1.0f);
    GameScene* game = Scene<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->levelLoaded);
    ASSERT_EQ(OpenPopupKeys(), std::vector<std::string>{"AlertPopup"});
    PressBack();
    RunSeconds(2.0f);
    EXPECT_EQ(world->activeSceneName(), "LevelScene");
}
