#pragma once
#include <gtest/gtest.h>

#include "define/SceneNames.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneFixture.h"
#include "sim/SimBot.h"

namespace Veldane::Testing {

// A level in the window's game scene, played by pointer as the player does.
class PointerPlayTest : public SceneTest {
protected:
    // Loads the game scene (its scenes registered) and gives it a second to load its level.
    void OpenGameScene() {
        world->LoadScene(Define::SceneName::GAME);
        RunSeconds(1.0f);
        scene = Scene<Game::Scenes::GameScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->levelLoaded);
    }
    // Whether the board takes a move: play has started, the goals' overlay (which takes presses
    // while it fades) has gone, and the board is settled and unlocked.
    bool ReadyForAMove() const {
        const Game::Common::GameBoard& board = *scene->board;
        return scene->gameStarted && !scene->backPanel->activeSelf() && board.IsSettled() && !board.inputLocked;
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

    Game::Scenes::GameScene* scene = nullptr;
};

}  // namespace Veldane::Testing
