/*
 * Checks the reshuffle of a board that has no moves, first as the wave's coverage curve and then
 * in a running level scene. The fixture writes a scratch level with a stuck layout, makes it
 * findable as a resource and loads the game scene on it. The test then follows the order popup,
 * wave, new deal, play, with input locked until the wave has drained.
 */
#include <gtest/gtest.h>

#include "define/SceneNames.h"
#include "engine/Resources.h"
#include "engine/ScratchDir.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/popups/RegenLevelPopup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneFixture.h"
#include "game/scenes/ShuffleWave.h"

using namespace Veldane;
using Game::Scenes::GameScene;
using Game::Scenes::ShuffleWave;

namespace {

TEST(ShuffleWave, RisesHoldsAndDrains) {
    // Coverage goes from 0 to 1 during the rise, stays at 1 through the hold and is back at 0 when
    // the drain ends. Halfway up it has to lie strictly between the two.
    EXPECT_FLOAT_EQ(ShuffleWave::Coverage(0.0f), 0.0f);
    EXPECT_GT(ShuffleWave::Coverage(ShuffleWave::RISE_SECONDS * 0.5f), 0.0f);
    EXPECT_LT(ShuffleWave::Coverage(ShuffleWave::RISE_SECONDS * 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ShuffleWave::Coverage(ShuffleWave::RISE_SECONDS), 1.0f);
    EXPECT_FLOAT_EQ(ShuffleWave::Coverage(ShuffleWave::RISE_SECONDS + ShuffleWave::HOLD_SECONDS), 1.0f);
    const float end = ShuffleWave::RISE_SECONDS + ShuffleWave::HOLD_SECONDS + ShuffleWave::DRAIN_SECONDS;
    EXPECT_FLOAT_EQ(ShuffleWave::Coverage(end), 0.0f);
}

// A level scene whose board starts without a single move: the scene shows the popup, the wave
// covers the board while it is dealt again, and play goes on on a board with moves.
class StuckLevelInTheWindow : public Testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        BoardFixture::LevelText text("RGBY / BYRG / RGBY / BYRG");
        text.Root()["id"] = kLevel;
        text.Root()["limit"] = 10;
        levels.Write("Levels/" + std::to_string(kLevel) + ".json", text.Text());
        // The scratch folder has to be a search root before the scene loads, or level 99 couldn't
        // be found.
        Engine::Resources::AddSearchRoot(levels.Path());
        Game::Scenes::RegisterGameScenes(*world);
        // The scene is loaded twice: the level is selected between the loads, so it is the second
        // one that opens level 99.
        world->LoadScene(Define::SceneName::GAME);
        Step();
        manager().lastSelectedLevel = kLevel;
        world->LoadScene(Define::SceneName::GAME);
        Step();
        scene = Scene<GameScene>();
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(scene->levelLoaded) << scene->loadError;
    }
    void TearDown() override {
        SceneTest::TearDown();
        // The asset root stays; only the extra roots go.
        const auto roots = Engine::Resources::SearchRoots();
        // The list was copied above because clearing empties the original. Entry 0 survives the
        // clearing, so the loop restores from index 1 and leaves out this test's scratch folder.
        Engine::Resources::ClearSearchRoots();
        for (size_t i = 1; i < roots.size(); ++i)
            if (roots[i] != levels.Path()) Engine::Resources::AddSearchRoot(roots[i]);
    }
    template <class Pred>
    bool RunUntil(Pred done, float seconds) {
        // The condition is tested before each frame and once more after the last, so a state
        // reached on the final step still counts. At 60 frames a second, 10 seconds are 600 steps.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static constexpr int kLevel = 99;  // past the shipped levels, so the scratch file is the one read
    Testing::ScratchDir levels;
    GameScene* scene = nullptr;
};

TEST_F(StuckLevelInTheWindow, ShowsThePopupAndTheWaveThenPlaysOnANewDeal) {
    Game::Common::GameBoard& board = *scene->board;
    ASSERT_TRUE(RunUntil([&] { return !All<Game::Popups::RegenLevelPopup>().empty(); }, 10.0f));
    EXPECT_EQ(OpenPopupKeys(), (std::vector<std::string>{"RegenLevelPopup"}));
    ASSERT_EQ(All<ShuffleWave>().size(), 1u);
    EXPECT_TRUE(board.inputLocked);
    EXPECT_TRUE(board.possibleSwaps.empty());  // nothing is dealt before the wave covers the board

    // Goes just past the end of the rise, since the new deal happens only under full cover, where
    // the player can't see tiles change.
    RunSeconds(ShuffleWave::RISE_SECONDS + 0.05f);
    EXPECT_FALSE(board.possibleSwaps.empty()) << "dealt again once covered";

    // Both have to be gone, the wave and the popup, before play counts as resumed.
    ASSERT_TRUE(RunUntil([&] { return All<ShuffleWave>().empty() && OpenPopupKeys().empty(); }, 4.0f));
    EXPECT_FALSE(board.inputLocked);
    EXPECT_FALSE(board.HasReadyMatch());
    EXPECT_EQ(board.currentLimit, 10) << "a reshuffle costs no move";
}

}  // namespace
