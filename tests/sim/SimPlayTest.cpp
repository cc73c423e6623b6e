/*
 * Plays levels through the sim command, with a bot or with given swaps, and checks the traces,
 * dumps and result lines they leave. Most tests write a level to the temp directory, run Sim and
 * count or compare the parsed JSON lines; the others play level 1. The expected move counts and
 * scores rest on the limit and goal that FixtureFile writes, so they have to change together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/common/BoardFixture.h"
#include "sim/SimTestSupport.h"

namespace {

using Veldane::Testing::JsonLines;
using Veldane::Testing::ReadFile;
using Veldane::Testing::Sim;
using Veldane::Testing::SimResult;

std::string Temp(const std::string& name) {
    return ::testing::TempDir() + name;
}

int CountEvents(const std::vector<nlohmann::json>& lines, const char* event) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; a line without an "event" key counts as
    // no match.
    for (const auto& l : lines) n += l.value("event", "") == event;
    return n;
}

// A small level with layers and blocks, so a short play meets most rules; its one goal is a score.
std::string FixtureFile(int goalScore = 500) {
    // Six rows of six, so coordinates run from 0 to 5. The "6 x 6 board" messages expected further
    // down depend on this size.
    BoardFixture::LevelText text("?????? / ?????? / ??E??? / ?????? / ?W???? / ??????",
                                 {"Blue", "Green", "Red", "Yellow"});
    text.Cell(1, 3)["fwdElementType"] = "Ice2";
    text.Cell(4, 3)["elementType"] = "Syrup2";
    text.Cell(4, 5)["elementType"] = "Honey";
    // The tests count from this limit: five moves leave 3, and a lost play has used all 8.
    text.Root()["limit"] = 8;
    text.AddGoal({{"$type", "Veldane.Game.Common.ReachScoreGoal"}, {"score", goalScore}});
    // Named after the test: the tests of this file run in parallel processes, and one writing the
    // file while another reads it would hand the reader half a level.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The score is in the name too, so fixtures with different goals don't overwrite each other
    // within one test.
    const std::string path = Temp("sim_play_fixture_" + test + "_" + std::to_string(goalScore) + ".json");
    std::ofstream(path, std::ios::binary) << text.Text();
    return path;
}

TEST(SimPlay, TheSameSeedAndArgumentsGiveTheSameDumpAndTrace) {
    const std::string file = FixtureFile(1000000);  // out of reach: the play stops at --moves
    // The tag gives each run its own files; without it the second run would overwrite the first,
    // and the comparison would prove nothing.
    auto run = [&](const char* tag) {
        const std::string dump = Temp(std::string("play_dump_") + tag),
                          trace = Temp(std::string("play_trace_") + tag);
        const SimResult r = Sim({"--level-file", file, "--seed", "9", "--bot", "greedy", "--moves", "5",
                                 "--dump", dump, "--trace", trace});
        EXPECT_EQ(r.code, 0) << r.err;
        return std::make_pair(ReadFile(dump), ReadFile(trace));
    };
    const auto a = run("a");
    const auto b = run("b");
    ASSERT_FALSE(a.first.empty());
    ASSERT_FALSE(a.second.empty());
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    const auto lines = JsonLines(a.second);
    // Each of the five moves ends one turn and needs at least one match; cascades may add more
    // matches, hence the looser check.
    EXPECT_EQ(CountEvents(lines, "move"), 5);
    EXPECT_EQ(CountEvents(lines, "turnEnd"), 5);
    EXPECT_GE(CountEvents(lines, "match"), 5);
    EXPECT_EQ(lines.back()["event"], "result");
    EXPECT_EQ(lines.back()["movesUsed"], 5);
    const auto dump = nlohmann::json::parse(a.first);
    // The limit of 8 less the 5 moves played. The goal isn't met and moves remain, so the state is
    // still "playing".
    EXPECT_EQ(dump["movesLeft"], 3);
    EXPECT_EQ(dump["state"], "playing");
    // Frame times only grow.
    double t = 0;
    for (const auto& l : lines) {
        // Equal times are allowed, since several events can fall in the same frame.
        EXPECT_GE(l["t"].get<double>(), t);
        t = l["t"].get<double>();
    }
}

TEST(SimPlay, APlayIsWonAtTheTurnEndThatMeetsItsGoalsAndLostWhenItsMovesRunOut) {
    const std::string file = FixtureFile();
    // With no dump or trace asked for, stdout holds one line per play and then a summary, four
    // lines for three plays. The seed goes up by one each play: 3, 4, 5.
    const SimResult r = Sim({"--level-file", file, "--seed", "3", "--bot", "random", "--plays", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u);
    double movesUsed = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& play = lines[static_cast<size_t>(i)];
        EXPECT_EQ(play["seed"], 3 + i);
        // The level awards nothing for moves left over, so a won play keeps them.
        if (play["state"] == "won") {
            // A win needs the goal's 500 points, and the moves must add up to the limit: a play
            // won with its sixth move reports 2 left.
            EXPECT_GE(play["score"].get<int>(), 500);
            EXPECT_LE(play["movesUsed"].get<int>(), 8);
            EXPECT_EQ(play["movesLeft"].get<int>(), 8 - play["movesUsed"].get<int>());
        } else {
            // The other way for a play to end is with no moves left and the score still short of
            // the goal.
            EXPECT_EQ(play["state"], "lost");
            EXPECT_LT(play["score"].get<int>(), 500);
            EXPECT_EQ(play["movesUsed"], 8);
            EXPECT_EQ(play["movesLeft"], 0);
        }
        movesUsed += play["movesUsed"].get<int>();
    }
    const auto& summary = lines[3];
    EXPECT_EQ(summary["plays"], 3);
    // The tolerance leaves room for a mean printed with few decimals: 22 moves over 3 plays is
    // 7.33333, and 7.3333 still passes.
    EXPECT_NEAR(summary["meanMovesUsed"].get<double>(), movesUsed / 3.0, 1e-4);
    // Each play falls into one star count, so the counts add up to the number of plays.
    int histogram = 0;
    for (const auto& n : summary["stars"]) histogram += n.get<int>();
    EXPECT_EQ(histogram, 3);
    // The speed depends on the machine, so only the presence of these keys is checked.
    EXPECT_TRUE(summary.contains("winRate"));
    EXPECT_TRUE(summary.contains("movesPerSecond"));
}

TEST(SimPlay, GivenSwapsArePlayedThroughThePointerAndARefusedOneIsTracedAsSwungBack) {
    // Row 0 gets a red line when (2,1) is dragged up; (0,0) dragged two cells away is refused.
    BoardFixture::LevelText text("RRBY / GBRG / YGYB", {"Cyan", "Purple"});
    const std::string file = Temp("sim_swaps.json");
    std::ofstream(file, std::ios::binary) << text.Text();
    const SimResult r = Sim({"--level-file", file, "--swap", "0,0,2,0", "--swap", "2,1,2,0", "--trace", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    std::vector<std::string> swaps;
    for (const auto& l : lines)
        if (l["event"] == "swap")
            swaps.push_back(l["from"].dump() + ">" + l["to"].dump() + " " + l["result"].get<std::string>());
    // The refused drag must leave the board as it was, or the second swap would not find its line.
    // It also costs nothing: two swaps are traced, but only the kept one counts as a move.
    EXPECT_EQ(swaps, (std::vector<std::string>{"[0,0]>[2,0] swungBack", "[2,1]>[2,0] kept"}));
    EXPECT_EQ(CountEvents(lines, "move"), 1);
}

TEST(SimPlay, BadPlayArgumentsAndSwapsOffTheBoardAreErrorsWithExitTwo) {
    const std::string file = FixtureFile();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The cases with --stock 1 have a booster in hand, so they are refused for the cell, the type
    // or the format and not for an empty stock. Coordinates are tried just past the edge: x = 6 on
    // a board 6 wide, x = 7 on one 7 wide, and -1.
    const Case cases[] = {
        {{"--level-file", file, "--swap", "6,0,5,0"}, "leaves the 6 x 6 board"},
        {{"--level-file", file, "--swap", "0,-1,0,0"}, "leaves the 6 x 6 board"},
        {{"--level-file", file, "--swap", "1,2,3"}, "--swap needs four whole numbers"},
        {{"--level-file", file, "--swap", "1,2,3,x"}, "--swap needs four whole numbers"},
        {{"--level-file", file, "--bot", "clever"}, "--bot needs random, greedy or lookahead"},
        {{"--level-file", file, "--moves", "-1"}, "--moves"},
        {{"--level-file", file, "--plays", "0"}, "--plays"},
        {{"--level-file", file, "--booster", "Bomb,1,1"}, "the level does not offer the Cross Bomb"},
        {{"--level", "1", "--booster", "CrossBomb,1,1"}, "no Cross Bomb left in the profile's stock"},
        {{"--level", "1", "--stock", "1", "--booster", "Hook,7,0"}, "leaves the 7 x 8 board"},
        {{"--level", "1", "--stock", "1", "--booster", "Hook,0,-1"}, "leaves the 7 x 8 board"},
        {{"--level", "1", "--stock", "1", "--booster", "Switch,1,1"}, "that booster has no button"},
        {{"--level", "1", "--stock", "1", "--booster", "Anchor,1,1"}, "--booster needs Lollipop (Hook)"},
        {{"--level", "1", "--stock", "1", "--booster", "Bomb,1"}, "--booster needs TYPE,X,Y"},
        {{"--level", "1", "--stock", "-1"}, "--stock needs a whole number"},
    };
    for (const Case& c : cases) {
        const SimResult r = Sim(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refused command prints no play line or partial trace, even when only a later argument
        // is wrong.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SimPlay, AGreedyPlayOfTheFirstLevelTracesTheWholeTurnCycle) {
    // The cap of 30 lies above the number of moves the checks below allow, so the level's own
    // rules end the play and not --moves.
    const SimResult r =
        Sim({"--level", "1", "--seed", "7", "--bot", "greedy", "--moves", "30", "--trace", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = JsonLines(r.out);
    // Only the presence of each event is checked here, not the order they come in.
    for (const char* event : {"play", "swap", "match", "specialQueued", "specialCreated", "explosion", "move",
                              "cascade", "endOfTurn", "turnEnd", "result"})
        EXPECT_GT(CountEvents(lines, event), 0) << event;
    // The first level asks for a score: the play is won at the turn end that reaches it, well
    // before its 20 moves run out.
    EXPECT_EQ(lines.back()["state"], "won");
    EXPECT_LT(CountEvents(lines, "move"), 20);
    // The result line and the trace count moves separately, and the two must agree.
    EXPECT_EQ(lines.back()["movesUsed"], CountEvents(lines, "move"));
}

TEST(SimPlay, TheInstantClockPlaysTheSameTurnCycleInAHandfulOfFramesAMove) {
    const std::vector<std::string> play = {"--level", "1", "--seed", "7", "--bot", "greedy", "--plays", "1"};
    // Copies the shared arguments on each call, so the runs differ only in the flags passed in.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = play;
        args.insert(args.end(), more.begin(), more.end());
        return Sim(args);
    };
    const SimResult timed = with({"--clock", "frames"});
    // Trace and dump go to files here, which leaves stdout to the result lines that are parsed
    // further down.
    const SimResult instant =
        with({"--clock", "instant", "--trace", Temp("instant_a.jsonl"), "--dump", Temp("instant_a.json")});
    const SimResult again =
        with({"--clock", "instant", "--trace", Temp("instant_b.jsonl"), "--dump", Temp("instant_b.json")});
    ASSERT_EQ(timed.code, 0) << timed.err;
    ASSERT_EQ(instant.code, 0) << instant.err;
    ASSERT_EQ(again.code, 0) << again.err;
    // The two instant runs must match byte for byte. The timed run is compared only by its frame
    // count, as its trace carries other times.
    EXPECT_EQ(ReadFile(Temp("instant_a.json")), ReadFile(Temp("instant_b.json")));
    EXPECT_EQ(ReadFile(Temp("instant_a.jsonl")), ReadFile(Temp("instant_b.jsonl")));

    const auto lines = JsonLines(ReadFile(Temp("instant_a.jsonl")));
    for (const char* event : {"swap", "match", "specialCreated", "explosion", "move", "cascade", "endOfTurn", "turnEnd"})
        EXPECT_GT(CountEvents(lines, event), 0) << event;
    EXPECT_EQ(lines.back()["state"], "won");

    const auto timedPlay = JsonLines(timed.out)[0], instantPlay = JsonLines(instant.out)[0];
    // This count is a divisor below, and a play without moves would make the frame comparison
    // meaningless.
    ASSERT_GT(instantPlay["movesUsed"].get<int>(), 0);
    // Frames are taken per move because the two clocks need not finish the level in the same
    // number of moves.
    const double timedFrames = timedPlay["frames"].get<double>() / timedPlay["movesUsed"].get<int>();
    const double instantFrames = instantPlay["frames"].get<double>() / instantPlay["movesUsed"].get<int>();
    // Waits, falls and flights end within a frame each: a fraction of the timed frames, start and
    // award included.
    EXPECT_GT(timedFrames, 100.0);
    // At 200 timed frames a move, the instant clock has to stay under 40.
    EXPECT_LT(instantFrames * 5.0, timedFrames);
}

}  // namespace
