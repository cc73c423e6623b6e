/*
 * Loads boards from damaged, oversized or extreme data and checks that they fall back to defaults,
 * refuse with an exact message or hold at a limit. DamagedAssets replaces one file in a private
 * copy of the assets and points the global asset root at that copy for as long as it lives.
 * PlainLevel builds level text that a test either writes into such a copy or hands straight to
 * BoardRunner through its options. The asset root and the log sink are shared by the whole
 * process, so both are put back before a test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/Resources.h"
#include "engine/ScratchDir.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/LevelLimits.h"
#include "logging/DebugLog.h"
#include "sim/BoardRunner.h"

using namespace Veldane;
using namespace Veldane::Game::Common;

namespace {

// The shipped assets copied to a scratch folder, with one file replaced, as the asset root.
class DamagedAssets {
public:
    // The root is switched last: if the copy throws, the global root is still the old one, which
    // matters because the destructor does not run for a half-built object.
    DamagedAssets(const std::string& file, const std::string& content) {
        std::filesystem::copy(VELDANE_TEST_ASSETS, dir.Path(), std::filesystem::copy_options::recursive);
        dir.Write(file, content);
        previous = Engine::Resources::AssetRoot();
        Engine::Resources::SetAssetRoot(dir.Path());
    }
    ~DamagedAssets() { Engine::Resources::SetAssetRoot(previous); }

private:
    // The destructor body runs before the members are destroyed, so the root has already left this
    // folder when dir goes.
    Testing::ScratchDir dir;
    std::string previous;
};

}  // namespace

TEST(BoardDamagedData, AnUnreadableConfigurationLeavesTheBoardOnItsDefaults) {
    for (const char* content : {"{\"numExtraMoves\": ", "[1, 2]", ""}) {
        SCOPED_TRACE(content);
        DamagedAssets assets("game_configuration.json", content);
        std::string logged;
        // The lambda holds a reference to the local string, so the old sink goes back right after
        // Load, ahead of the ASSERT that could leave the test early.
        auto previousSink =
            Logging::DebugLog::SetSink([&](Logging::LogLevel, std::string_view m) { logged += m; });
        BoardRunOptions options;
        options.levelNumber = 1;
        BoardRunner runner(options);
        std::string error;
        const bool loaded = runner.Load(error);
        Logging::DebugLog::SetSink(std::move(previousSink));
        ASSERT_TRUE(loaded) << error;
        EXPECT_TRUE(runner.RunUntilSettled());
        // Compared with a freshly built GameConfiguration instead of a literal, so the check
        // follows a changed default.
        EXPECT_EQ(runner.board().gameConfig.numExtraMoves, GameConfiguration().numExtraMoves);
        EXPECT_NE(logged.find("game_configuration"), std::string::npos) << logged;
        EXPECT_NE(logged.find("default configuration"), std::string::npos) << logged;
    }
}

namespace {
// A plain 9 x 9 level text with `width` x `height` cells and `limit` moves.
std::string PlainLevel(int width, int height, int limit) {
    std::string tiles;
    // The comma goes in front of each tile but the first, which leaves no trailing comma. The tile
    // count matches the size, 81 for 9 x 9, so an odd size or limit is the only thing a refusal
    // can be about.
    for (int i = 0; i < width * height; ++i)
        tiles += std::string(i ? "," : "") + R"({"$type": "Veldane.Game.Common.JewelTile", "type": 7})";
    return R"({"id": 1, "width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "limit": )" + std::to_string(limit) +
           R"(, "availableColors": ["Red", "Blue", "Green", "Yellow"], "score1": 100, "score2": 200,
              "score3": 300, "maxScore": 400,
              "goals": [{"$type": "Veldane.Game.Common.ReachScoreGoal", "score": 100000}], "tiles": [)" +
           tiles + "]}";
}
}  // namespace

TEST(BoardDamagedData, TheBoardRefusesWhatTheGameCannotShowOrPlayInTheCheckersWords) {
    const struct {
        int width, height, limit;
        const char* error;
    } cases[] = {
        {10, 9, 20, "level 1: width: 10 columns, the board holds at most 9"},
        {9, 100, 20, "level 1: height: 100 rows, the board holds at most 9"},
        {100, 100, 20,
         "level 1: width: 100 columns, the board holds at most 9; height: 100 rows, the board holds at most 9"},
        {9, 9, 1000000, "level 1: limit: the level starts with 1000000 moves, at most 999 are allowed"},
        {9, 9, 999, ""},
    };
    // Two faults in one level are reported together, width first, joined by a semicolon. The last
    // row sits exactly on the move limit of 999 and must still load.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.limit));
        BoardRunOptions options;
        options.levelJson = PlainLevel(c.width, c.height, c.limit);
        BoardRunner runner(options);
        std::string error;
        EXPECT_EQ(runner.Load(error), c.error[0] == '\0');
        EXPECT_EQ(error, c.error);
    }
}

TEST(BoardDamagedData, TheMapTreatsALevelTheGameCannotPlayAsMissing) {
    // Only level 2 is replaced, by one of 12 x 12 cells against a maximum of 9, so level 1 shows
    // that the refusal is made level by level.
    DamagedAssets assets("Levels/2.json", PlainLevel(12, 12, 20));
    EXPECT_TRUE(LevelLimits::CanPlay(1));
    EXPECT_FALSE(LevelLimits::CanPlay(2));
    EXPECT_FALSE(LevelLimits::CanPlay(99999));
}

TEST(BoardDamagedData, MovesAndScoresHoldAtTheirLimitsInsteadOfWrapping) {
    BoardRunOptions options;
    options.levelJson = PlainLevel(9, 9, 20);
    BoardRunner runner(options);
    std::string error;
    ASSERT_TRUE(runner.Load(error)) << error;
    GameBoard& board = runner.board();

    // The level starts with 20 moves, and 20 plus the largest int does not fit in an int, so the
    // sum has to be capped without being formed as a plain int.
    board.gameConfig.numExtraMoves = std::numeric_limits<int>::max();
    board.Continue();
    EXPECT_EQ(board.currentLimit, LevelLimits::MAX_MOVE_LIMIT);
    board.AddMoveStart(std::numeric_limits<int>::max());
    EXPECT_EQ(board.currentLimit, LevelLimits::MAX_MOVE_LIMIT);
    board.AddMoveStart(std::numeric_limits<int>::min());
    EXPECT_EQ(board.currentLimit, 0);

    // The score starts 100 short of the largest int, so 500 more points would pass it by 400.
    board.gameState.score = std::numeric_limits<int>::max() - 100;
    board.UpdateScore(500);
    EXPECT_EQ(board.gameState.score, std::numeric_limits<int>::max());
    // Index 0 gets the largest int and then 500 more, which would overflow its own sum, and index
    // 1 adds to the total as well. The score is already at its ceiling and must stay there.
    board.AddTileScore(0, std::numeric_limits<int>::max(), false);
    board.AddTileScore(0, 500, false);
    board.AddTileScore(1, 500, false);
    board.ShowTileScores(true);
    EXPECT_EQ(board.gameState.score, std::numeric_limits<int>::max());
}
