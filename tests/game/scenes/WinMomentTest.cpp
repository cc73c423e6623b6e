/*
 * Plays a level to its win with a bot that swipes, then follows the award frame by frame until the
 * win popup opens. Load builds a fresh seeded world, PlayToTheWinPopup plays in it and returns a
 * Run of measurements, and the tests compare those. Because the seeds are fixed, loading the same
 * level again gives the same play up to the win, so runs differ only in whether the pointer or
 * Enter was held during the award. A Run is returned by value and so outlives the world it was
 * measured in, which the next Load destroys.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "define/SceneNames.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/PointerPlayFixture.h"
#include "game/ui/GameUi.h"
#include "game/ui/GoalUiElement.h"
#include "presentation/PellaraAnimation.h"
#include "sim/SimBot.h"

using namespace Veldane;
using Game::Scenes::GameScene;

namespace {

// Special jewels the award places, once the level is won.
struct AwardCounter final : Game::Common::BoardTrace {
    int placed = 0;
    void OnAwardPlaced(Game::Common::SpecialJewelKind, int, Game::Common::TileColor) override { ++placed; }
};

// The first level, played by pointer until it is won, then its award watched frame by frame.
class WinMoment : public Testing::PointerPlayTest {
protected:
    // The flags latch: each is set in the first frame that shows its sign and is not cleared
    // again, so they tell what appeared at some time, not what was visible at the end.
    struct Run {
        int movesLeftAtWin = 0;
        int placed = 0;
        float secondsToPopup = 0.0f;  // from the winning turn's end to the win popup
        float maxTimeScale = 1.0f;
        float timeScaleAtPopup = 0.0f;
        bool bannerShown = false;
        bool ticksShown = false;
        bool clearPlayed = false;
        bool skipTextShown = false;
        // True if the text was ever up while the board did not yet allow skipping, which would
        // offer a speed-up that holding could not start.
        bool skipTextBeforeWave = false;
        int score = 0;
    };

    void Load(int level) {
        world.reset();
        world = std::make_unique<Engine::World>();
        Game::Scenes::RegisterGameScenes(*world);
        // Seeded before the scene loads, so the board is dealt from the same sequence each time.
        Game::Common::SeedSession(3);
        world->LoadScene(Define::SceneName::GAME);
        // The manager lives on an object in the world just made, so a scene is loaded and stepped
        // before the level is chosen; OpenGameScene then opens that level.
        Step();
        manager().lastSelectedLevel = level;
        OpenGameScene();
    }
    enum class Hold { Nothing, Pointer, Key };
    // Plays until the level is won; then the pointer is held down over the board, or Enter is
    // held, from the moment the speed-up is offered until the win popup opens.
    Run PlayToTheWinPopup(Hold hold) {
        Run run;
        Game::Common::GameBoard& board = *scene->board;
        AwardCounter counter;
        // The board keeps a pointer to this local counter, so it has to be cleared again before
        // the method returns.
        board.trace = &counter;
        Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
        // The cap of 10,800 frames, three minutes at 60 a second, ends a game that never finishes;
        // the check after the loop then fails.
        for (int frame = 0; frame < 60 * 180 && !scene->gameFinished(); ++frame) {
            if (ReadyForAMove()) {
                Game::Common::SimSwap next;
                if (!bot.Choose(board, next)) break;
                Swipe(next);
            } else {
                StepPastTheLesson();
            }
        }
        EXPECT_TRUE(scene->gameFinished());
        // Taken before the award runs, to be compared with the number of jewels it places.
        run.movesLeftAtWin = board.currentLimit;
        auto* ui = dynamic_cast<Game::UI::GameUi*>(scene->gameUi);
        const Engine::Vec2 centre = scene->tileCamera.WorldToScreen(board.GetTilePosition(3, 3));
        bool holding = false;
        // Real time is used because the speed-up changes the time scale, and scaled time would
        // hide the gain.
        const double start = world->time().realtimeSinceStartup;
        for (int frame = 0; frame < 60 * 120 && OpenPopupKeys().empty(); ++frame) {
            if (ui && ui->winBanner && ui->winBanner->activeSelf()) run.bannerShown = true;
            if (ui && !ui->goalObjects.empty() && ui->GoalElement(0) && ui->GoalElement(0)->isCompleted())
                run.ticksShown = true;
            if (scene->mascot && scene->mascot->state() == Presentation::PellaraAnimation::State::Clear)
                run.clearPlayed = true;
            if (board.skipText && board.skipText->activeSelf()) {
                run.skipTextShown = true;
                if (!board.canSkipAward) run.skipTextBeforeWave = true;
            }
            // Pressed once, and only when the board allows skipping; holding means sending no
            // release, so the press is not repeated each frame.
            if (hold != Hold::Nothing && board.canSkipAward && !holding) {
                if (hold == Hold::Pointer)
                    world->input().Queue({Engine::InputEventType::PointerDown, centre});
                else
                    world->input().Queue({Engine::InputEventType::Key, {}, Engine::NavKey::Confirm});
                holding = true;
            }
            run.maxTimeScale = std::max(run.maxTimeScale, world->time().timeScale);
            Step();
        }
        run.secondsToPopup = static_cast<float>(world->time().realtimeSinceStartup - start);
        run.timeScaleAtPopup = world->time().timeScale;
        // Released only after the time scale at the popup has been read, so a reading of 1 shows
        // that the game slowed down by itself and not because the hold ended.
        if (holding) {
            if (hold == Hold::Pointer)
                world->input().Queue({Engine::InputEventType::PointerUp, centre});
            else
                world->input().Queue({Engine::InputEventType::KeyUp, {}, Engine::NavKey::Confirm});
            Step();
        }
        run.placed = counter.placed;
        run.score = board.gameState.score;
        board.trace = nullptr;
        // The loop stops at whichever popup opens, or at its frame limit, so the key is checked to
        // be the win's alone.
        EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"WinPopup"}));
        return run;
    }
};

}  // namespace

TEST_F(WinMoment, TheWinHasItsBannerTicksMascotAndTheOfferToSpeedUp) {
    Load(2);
    const Run run = PlayToTheWinPopup(Hold::Nothing);
    EXPECT_TRUE(run.bannerShown);
    EXPECT_TRUE(run.ticksShown);
    EXPECT_TRUE(run.clearPlayed);
    EXPECT_TRUE(run.skipTextShown);
    EXPECT_FALSE(run.skipTextBeforeWave);
    EXPECT_FALSE(scene->board->skipText->activeSelf());  // gone once the popup opens
    EXPECT_FLOAT_EQ(run.maxTimeScale, 1.0f);              // nobody held on
}

TEST_F(WinMoment, HoldingOnSpeedsTheAwardUpAndConvertsJustAsManyMoves) {
    Load(1);
    const Run alone = PlayToTheWinPopup(Hold::Nothing);
    Load(1);
    const Run held = PlayToTheWinPopup(Hold::Pointer);
    Load(1);
    const Run keyHeld = PlayToTheWinPopup(Hold::Key);
    // With only a few moves left the award would be too short for its times to be compared.
    ASSERT_GT(alone.movesLeftAtWin, 3) << "a win with moves to spare";
    EXPECT_EQ(held.movesLeftAtWin, alone.movesLeftAtWin);  // the same play up to the win
    EXPECT_EQ(alone.placed, alone.movesLeftAtWin);          // every move left became a special jewel
    EXPECT_EQ(held.placed, alone.placed);
    EXPECT_EQ(held.maxTimeScale, GameScene::MAX_TIME_SCALE);
    EXPECT_FLOAT_EQ(held.timeScaleAtPopup, 1.0f);  // the popup opens at normal speed
    EXPECT_FLOAT_EQ(alone.timeScaleAtPopup, 1.0f);
    // Holding must more than halve the wait: if the award takes 10 seconds alone, it has to take
    // under 5 when held.
    EXPECT_LT(held.secondsToPopup * 2.0f, alone.secondsToPopup);
    // Enter held does the same as a held pointer, and presses no button on the way.
    EXPECT_EQ(keyHeld.placed, alone.placed);
    EXPECT_EQ(keyHeld.maxTimeScale, GameScene::MAX_TIME_SCALE);
    EXPECT_FLOAT_EQ(keyHeld.timeScaleAtPopup, 1.0f);
    EXPECT_LT(keyHeld.secondsToPopup * 2.0f, alone.secondsToPopup);
    std::cout << "award of " << alone.movesLeftAtWin << " moves: " << alone.secondsToPopup << " s alone (score "
              << alone.score << "), " << held.secondsToPopup << " s held (score " << held.score << ")\n";
}
