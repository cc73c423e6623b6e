#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/MissionPick.h"
#include "game/common/profile/Loader.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "game/ui/GameUi.h"
#include "game/ui/GoalUiElement.h"
#include "sim/SimBot.h"

namespace {

using namespace Veldane;
using Game::Common::GameBoard;
using Game::UI::GameUi;
using Game::UI::GoalUiElement;

// The level scene as the window builds it, with the bot playing through the pointer.
class GameUiScene : public Testing::SceneTest {
protected:
    void Open(int level) {
        Game::Scenes::RegisterGameScenes(*world);
        world->CreateObject("Boot").AddComponent<Game::Common::Loader>();
        manager().lastSelectedLevel = level;
        world->LoadScene(Define::SceneName::GAME);
        RunSeconds(2.0f);
        scene = Scene<Game::Scenes::GameScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->levelLoaded) << scene->loadError;
        // Play starts once the level's goals popup has closed by itself (and its lesson is read).
        for (int frame = 0; frame < 600 && !(scene->gameStarted && scene->canPopup()); ++frame)
            StepPastTheLesson();
        ASSERT_TRUE(scene->gameStarted);
        ui = dynamic_cast<GameUi*>(scene->gameUi);
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(scene->board->gameUi, ui);
    }
    GameBoard& board() { return *scene->board; }
    Engine::Vec2 CellOnScreen(int x, int y) {
        return Engine::Camera::main()->WorldToScreen(board().GetTilePosition(x, y));
    }
    // One bot move, pressed, dragged and released like a finger, then until the board settles.
    bool PlayOneMove(Game::Common::SimBot& bot) {
        Game::Common::SimSwap swap;
        if (!bot.Choose(board(), swap)) return false;
        world->input().Queue({Engine::InputEventType::PointerDown, CellOnScreen(swap.x1, swap.y1)});
        Step();
        world->input().Queue({Engine::InputEventType::PointerMove, CellOnScreen(swap.x2, swap.y2)});
        Step();
        world->input().Queue({Engine::InputEventType::PointerUp, CellOnScreen(swap.x2, swap.y2)});
        Step();
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Step();
            CheckFlights();
            if (scene->gameFinished()) return false;
            if (board().IsSettled() && !board().inputLocked && board().activeMissionPickCount == 0)
                return true;
        }
        return false;
    }

    // Every goal icon in the air is headed for the icon of one of the shown goals.
    void CheckFlights() {
        std::vector<Game::Common::MissionPick*> picks;
        Testing::CollectComponents(*world->Find("MissionPickPool"), picks);
        for (const Game::Common::MissionPick* pick : picks) {
            if (!pick->gameObject().activeInHierarchy()) continue;
            ++flightsSeen;
            bool onAGoal = false;
            for (int i = 0; i < ui->shownGoalCount(); ++i) {
                const Engine::Vec2 goal = *ui->GetGoalPosition(i);
                onAGoal |= std::abs(goal.x - pick->targetPosition.x) < 0.01f &&
                           std::abs(goal.y - pick->targetPosition.y) < 0.01f;
            }
            EXPECT_TRUE(onAGoal) << pick->targetPosition.x << "," << pick->targetPosition.y;
        }
    }

    Game::Scenes::GameScene* scene = nullptr;
    GameUi* ui = nullptr;
    int flightsSeen = 0;
};

TEST_F(GameUiScene, TheHudCountsTheGoalsDownAsTheLevelIsPlayed) {
    Open(9);  // chains and green jewels
    ASSERT_EQ(ui->shownGoalCount(), 2);
    EXPECT_EQ(ui->levelText->text, "Level 9");
    EXPECT_EQ(ui->limitText->text, std::to_string(board().level.limit));
    std::vector<int> start, amounts;
    for (int i = 0; i < 2; ++i) start.push_back(std::stoi(ui->GoalElement(i)->amountText->text));
    for (const auto& goal : board().level.goals) amounts.push_back(goal->Target());
    EXPECT_EQ(start, amounts);

    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 7);
    int moves = 0;
    // The first swipe comes right after the goals popup closed: it must reach the board.
    while (moves < 8 && PlayOneMove(bot)) ++moves;
    ASSERT_GE(moves, 3);
    EXPECT_EQ(ui->limitText->text, std::to_string(board().currentLimit));
    EXPECT_EQ(board().currentLimit, board().level.limit - moves);
    EXPECT_EQ(ui->scoreText->text, std::to_string(board().gameState.score));
    int collected = 0;
    for (int i = 0; i < 2; ++i) {
        const GoalUiElement& e = *ui->GoalElement(i);
        const int count = GoalUiElement::FinalCountFor(*e.currentGoal, board().gameState);
        collected += count;
        // What the element shows is what is still missing, from the landed counts.
        if (!e.isCompleted()) {
            EXPECT_EQ(std::stoi(e.amountText->text), e.targetAmount - count) << i;
        }
    }
    EXPECT_GT(collected, 0);
    EXPECT_GT(flightsSeen, 0);
}

}  // namespace
