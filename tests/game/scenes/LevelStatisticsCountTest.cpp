/*
 * Checks how finished levels are counted as clears and fails, at two levels. The first tests play
 * a fixed board through a scene runner, swap by swap, and read the counters and the pure-record
 * flag directly. The later ones go through the command line: bot plays write their counts into a
 * scratch folder, and the stats command reads that same folder back as JSON and as a plain table.
 * The last one covers bad arguments and a folder with no counts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ScratchDir.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"
#include "sim/GameSceneRunner.h"
#include "sim/SimBot.h"
#include "sim/SimCommandLine.h"
#include "sim/StatsCommand.h"

using namespace Veldane;
using Core::FirebaseManager;
using Game::Scenes::GameSceneRunner;

namespace {

// Level 1 with fixed colours: swapping (1,0) with (1,1) lines up the three reds its goal asks for.
nlohmann::json JewelLevel() {
    // If the file can't be opened the text stays empty and the parse throws, so a missing fixture
    // fails the test instead of giving an empty level.
    std::ifstream in(std::string(VELDANE_TEST_FIXTURES) + "/levels/flow_jewels_5x5.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Returns a runner whose board has settled, so the caller can play a swap at once. The fixed seed
// makes runs repeatable, and continues sets how many times the run may go on after its moves are
// spent.
std::unique_ptr<GameSceneRunner> Start(const nlohmann::json& level, int continues, const std::string& dataDir = {}) {
    Game::Scenes::GameSceneRunOptions options;
    options.run.levelJson = level.dump();
    options.run.seed = 1;
    options.continues = continues;
    options.dataDir = dataDir;
    auto runner = std::make_unique<GameSceneRunner>(options);
    std::string error;
    EXPECT_TRUE(runner->Load(error)) << error;
    EXPECT_TRUE(runner->RunUntilSettled());
    return runner;
}

}  // namespace

TEST(LevelStatisticsCount, AWinCountsOneClearAndStaysAPureRecord) {
    auto r = Start(JewelLevel(), 0);
    // The flag lives in a shared instance that outlasts a single test, so it is checked right
    // after loading, before any swap.
    EXPECT_TRUE(FirebaseManager::Instance().isPureRecordClear) << "a loaded level starts unassisted";
    EXPECT_EQ(r->statistics().Count(1, "Clear"), 0u) << "nothing is counted before the level ends";
    ASSERT_TRUE(r->PlaySwap(1, 0, 1, 1));
    ASSERT_STREQ(r->state(), "won");
    EXPECT_EQ(r->statistics().Count(1, "Clear"), 1u);
    EXPECT_EQ(r->statistics().Count(1, "Fail"), 0u);
    EXPECT_TRUE(FirebaseManager::Instance().isPureRecordClear);
}

TEST(LevelStatisticsCount, EveryOutOfMovesPopupCountsAFailAndAContinueSpoilsThePureRecord) {
    nlohmann::json level = JewelLevel();
    // One move against a goal of 500 means the first swap uses up the limit with the goal still
    // far off, which forces the out-of-moves path.
    level["limit"] = 1;
    level["goals"][0]["amount"] = 500;
    auto r = Start(level, 1);
    ASSERT_TRUE(r->PlaySwap(1, 0, 1, 1));
    // Out of moves once: a fail is counted, the continue is taken.
    EXPECT_EQ(r->statistics().Count(1, "Fail"), 1u);
    EXPECT_FALSE(FirebaseManager::Instance().isPureRecordClear);
    Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 5);
    // Plays on with the moves the continue gave. The loop stops when the run ends, when the bot
    // finds no swap or when one is refused; the state check below tells a real loss from an early
    // stop.
    for (int i = 0; i < 200 && !r->ended(); ++i) {
        Game::Common::SimSwap s;
        if (!bot.Choose(r->board(), s) || !r->PlaySwap(s.x1, s.y1, s.x2, s.y2)) break;
    }
    ASSERT_STREQ(r->state(), "lost");
    EXPECT_EQ(r->statistics().Count(1, "Fail"), 2u) << "the second out-of-moves popup counts again";
    EXPECT_EQ(r->statistics().Count(1, "Clear"), 0u);
}

TEST(LevelStatisticsCount, EveryBotPlayEndsAsOneClearOrOneFailInTheStatsCommand) {
    Testing::ScratchDir dir;
    std::ostringstream out, err;
    ASSERT_EQ(Game::Common::RunSimCommand({"--level", "1", "--seed", "1", "--bot", "greedy", "--plays", "8",
                                           "--data-dir", dir.Path()},
                                          out, err),
              0)
        << err.str();
    std::ostringstream table, tableErr;
    ASSERT_EQ(Game::Common::RunStatsCommand({"--data-dir", dir.Path(), "--json"}, table, tableErr), 0)
        << tableErr.str();
    const nlohmann::json shown = nlohmann::json::parse(table.str());
    ASSERT_EQ(shown["levels"].size(), 1u) << table.str();
    const auto& row = shown["levels"][0];
    EXPECT_EQ(row["level"], 1);
    // The split depends on how the bot fares, so only the sum is fixed: 5 clears would have to
    // come with 3 fails.
    EXPECT_EQ(row["clears"].get<int>() + row["fails"].get<int>(), 8);
    EXPECT_EQ(row["replays"], 0);
    // The rate is clears over all plays, so 6 clears of 8 gives 0.75; the tolerance leaves room
    // for rounding in the printed number.
    EXPECT_NEAR(row["clearRate"].get<double>(), row["clears"].get<double>() / 8.0, 1e-4);
    EXPECT_EQ(shown["outbox"], 8) << "with no server every increment waits in the outbox";

    // The plain table says the same.
    std::ostringstream text, textErr;
    ASSERT_EQ(Game::Common::RunStatsCommand({"--data-dir", dir.Path()}, text, textErr), 0);
    EXPECT_NE(text.str().find("clear rate"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("8 increments wait"), std::string::npos) << text.str();
}

TEST(LevelStatisticsCount, TheStatsCommandRefusesBadArgumentsAndShowsAnEmptyFolderAsEmpty) {
    Testing::ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // An empty folder is a normal answer with exit code 0, while a flag without its value or an
    // unknown flag ends with 2.
    const Case cases[] = {
        {{"--data-dir", dir.Path()}, 0, "no level has been counted"},
        {{"--data-dir"}, 2, "--data-dir needs a folder"},
        {{"--bogus"}, 2, "unknown argument '--bogus'"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(Game::Common::RunStatsCommand(c.args, out, err), c.exitCode) << c.says;
        // Both streams are joined, so the check holds whichever one carries the message.
        EXPECT_NE((out.str() + err.str()).find(c.says), std::string::npos) << out.str() << err.str();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "stats.db")) << "looking creates nothing";
}
