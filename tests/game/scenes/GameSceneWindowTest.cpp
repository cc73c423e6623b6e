/*
 * Plays the level scene by pointer and checks what a player would notice: a win that is stored and
 * leads back to the map, a goals popup whose closing press stays off the board, and entering
 * pieces cut off at the board's top edge. The fixture opens the scene before each test. A greedy
 * bot then reads the board to choose a swap and Swipe performs it, so a move is asked for only
 * once the board is ready.
 */
#include <gtest/gtest.h>

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/popups/WinPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PointerPlayFixture.h"
#include "engine/SpriteRenderer.h"
#include "game/common/tiles/Tile.h"
#include "sim/SimBot.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;
using Game::Scenes::GameScene;

namespace {

// The level scene as the window builds it, with the first shipped level, played by pointer.
class LevelInTheWindow : public Testing::PointerPlayTest {
protected:
    void SetUp() override {
        PointerPlayTest::SetUp();
        Game::Scenes::RegisterGameScenes(*world);
        OpenGameScene();
    }
};

TEST_F(LevelInTheWindow, AWonLevelShowsItsResultAndLeadsBackToTheMap) {
    Game::Common::GameBoard& board = *scene->board;
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
    int moves = 0;
    // Two limits end a level that is not won: 10800 passes, and 40 moves, after which the passes
    // only step. The ASSERT on the outcome then reports how many moves were made.
    for (int frame = 0; frame < 60 * 180 && scene->outcome() == GameScene::Outcome::Playing; ++frame) {
        if (ReadyForAMove() && !scene->gameFinished() && moves < 40) {
            Game::Common::SimSwap next;
            ASSERT_TRUE(bot.Choose(board, next));
            Swipe(next);
            ++moves;
        } else {
            StepPastTheLesson();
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

TEST_F(LevelInTheWindow, ThePressThatClosesTheGoalsNeverReachesTheBoard) {
    // The goals' Play button sits over the board: a quick click, a click within one frame and a
    // long press, early and late in the popup's life (it also closes by itself at 2.4 s). Level 3
    // brings nothing new, so play starts as the goals close, with no lesson between.
    struct Press {
        int framesOpen;
        int framesHeld;  // 0: down and up in the same frame
    };
    // At 60 frames a second the popup's own 2.4 s end at frame 144. So {143, 6} goes down just
    // before that and up after it, at frame 149, while {146, 1} starts when the popup's time is
    // already over.
    const Press presses[] = {{20, 0}, {20, 1}, {20, 30}, {80, 1}, {140, 0}, {143, 6}, {146, 1}};
    for (const Press& p : presses) {
        world.reset();
        // The old world is destroyed before the new one is made. Until it is looked up again
        // below, `scene` still points into the destroyed world and must not be used.
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().lastSelectedLevel = 3;
        world->LoadScene(Define::SceneName::GAME);
        Step(p.framesOpen);
        scene = Scene<GameScene>();
        ASSERT_NE(scene, nullptr);
        Engine::GameObject* play = world->Find("PlayButton");
        ASSERT_NE(play, nullptr);
        const Engine::RectF r = play->GetComponent<Engine::RectTransform>()->ScreenRect();
        const Engine::Vec2 at{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        // Proves that a tile lies under the button's centre. Without one, the checks below would
        // pass even if the press went through to the board.
        int under = -1;
        ASSERT_TRUE(scene->board->GetTileIndexAtWorld(scene->tileCamera.ScreenToWorld(at), under));
        world->input().Queue({Engine::InputEventType::PointerDown, at});
        Step(p.framesHeld);
        world->input().Queue({Engine::InputEventType::PointerUp, at});
        RunSeconds(3.0f);
        EXPECT_TRUE(scene->gameStarted) << p.framesOpen;
        EXPECT_EQ(scene->board->selectedTile, nullptr) << p.framesOpen << "/" << p.framesHeld;
        EXPECT_FALSE(scene->board->selectInterface->activeSelf()) << p.framesOpen << "/" << p.framesHeld;
    }
}

TEST_F(LevelInTheWindow, PiecesEnteringTheBoardAreSeenOnlyInsideIt) {
    Game::Common::GameBoard& board = *scene->board;
    while (!ReadyForAMove()) StepPastTheLesson();
    // A tile's position is its centre and y grows upward, so half a tile above row 0 is the
    // frame's top edge.
    const float top = board.GetTilePosition(0, 0).y + board.tileH * 0.5f;
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
    int entering = 0;
    for (int move = 0; move < 3; ++move) {
        Game::Common::SimSwap next;
        ASSERT_TRUE(bot.Choose(board, next));
        Swipe(next);
        for (int frame = 0; frame < 600 && !(board.IsSettled() && !board.inputLocked); ++frame) {
            for (Game::Common::Tile* tile : board.newTiles) {
                if (!tile || !tile->IsActiveSelf() || !tile->spriteRenderer) continue;
                const Engine::SpriteRenderer& r = *tile->spriteRenderer;
                // Skips invisible pieces and those wholly below the edge, with 1e-3 for float
                // rounding. With tileH 100 and top 450, a piece centred at 460 reaches 510 and is
                // checked; one at 400 reaches 450 and is not.
                if (r.color.a <= 0.0f || tile->Position().y + board.tileH * 0.5f <= top + 1e-3f) continue;
                ++entering;  // some of it lies above the frame's top edge
                ASSERT_TRUE(r.clipped) << "a piece shows over the frame at frame " << frame;
                EXPECT_LE(r.clip.y + r.clip.h, top + 1e-3f);
            }
            Step();
        }
    }
    EXPECT_EQ(board.movesMade, 3);
    // Without this count the test would also pass if the clip checks above had never run.
    EXPECT_GT(entering, 0) << "no piece came in from above";
    for (Game::Common::Tile* tile : board.newTiles)  // settled pieces are drawn whole again
        if (tile && tile->spriteRenderer) {
            EXPECT_FALSE(tile->spriteRenderer->clipped);
        }
}
