#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/common/BoardFixture.h"
#include "sim/SimTestSupport.h"

namespace {

using Veldane::Testing::JsonLines;
using Veldane::Testing::Sim;
using Veldane::Testing::SimResult;

using Json = nlohmann::json;

std::string FreshDir(const std::string& name) {
    const std::string dir = ::testing::TempDir() + name;
    std::filesystem::remove_all(dir);
    return dir;
}

// A level offering all three boosters: ice on (1, 1), a wooden box on (3, 1), a hole on (4, 3).
std::string FixtureLevel() {
    BoardFixture::LevelText text("RGBYR / GBYWG / BYRGB / YRGB#", {"Blue", "Green", "Red", "Yellow"});
    text.Cell(1, 1)["fwdElementType"] = "Ice1";
    text.Root()["limit"] = 9;
    text.Root()["availableBoosters"] = {{"Lollipop", true}, {"Bomb", true}, {"ColorBomb", true}};
    const std::string path = ::testing::TempDir() + "sim_booster_fixture.json";
    std::ofstream(path) << text.Text();
    return path;
}

}  // namespace

// The Cross Bomb on level 1: its row and column are blasted, no move is spent, and the stock it
// used is gone from the stored profile, so the next run of the game finds none.
TEST(SimBooster, TheCrossBombBlastsItsRowAndColumnAndItsStockStaysSpent) {
    const std::string dir = FreshDir("sim_booster_profile");
    const std::vector<std::string> args = {"--level", "1", "--seed", "3", "--stock", "1", "--booster", "Bomb,4,4",
                                           "--dump", "-", "--data-dir", dir};
    const SimResult r = Sim(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json dump = Json::parse(r.out);
    EXPECT_EQ(dump["movesLeft"], 15);  // the level's moves, untouched
    EXPECT_EQ(dump["state"], "playing");
    EXPECT_EQ(dump["stock"], (Json{{"Lollipop", 1}, {"Bomb", 0}, {"ColorBomb", 1}}));
    ASSERT_EQ(dump["boosters"].size(), 1u);
    const Json& step = dump["boosters"][0];
    EXPECT_EQ(step["type"], "Bomb");
    EXPECT_EQ(step["cell"], Json::array({4, 4}));
    EXPECT_EQ(step["result"], "used");
    std::set<std::pair<int, int>> blasted;
    for (const Json& c : step["blasted"]) blasted.insert({c[0].get<int>(), c[1].get<int>()});
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x < 7; ++x) expected.insert({x, 4});
    for (int y = 0; y < 8; ++y) expected.insert({4, y});
    EXPECT_EQ(blasted, expected);

    // The same run again, from the same seed and a fresh profile, says the same, byte for byte.
    const std::string again = FreshDir("sim_booster_profile2");
    std::vector<std::string> second = args;
    second.back() = again;
    EXPECT_EQ(Sim(second).out, r.out);

    // A restart: the stored stock is what is left.
    const SimResult restart = Sim({"--level", "1", "--booster", "Bomb,4,4", "--data-dir", dir});
    EXPECT_EQ(restart.code, 2);
    EXPECT_NE(restart.err.find("no Cross Bomb left"), std::string::npos) << restart.err;
    const SimResult hook = Sim({"--level", "1", "--booster", "Hook,0,0", "--data-dir", dir, "--dump", "-"});
    ASSERT_EQ(hook.code, 0) << hook.err;
    EXPECT_EQ(Json::parse(hook.out)["stock"]["Lollipop"], 0);
}

// Refused targets end booster mode and use nothing; the steps play in the order given, and a
// booster is no move, so --moves 0 still plays it.
TEST(SimBooster, RefusedTargetsUseNothingAndStepsPlayInTheirOrder) {
    const std::string level = FixtureLevel();
    const SimResult r = Sim({"--level-file", level,
                             "--stock",      "1",
                             "--moves",      "1",
                             "--booster",    "CrossBomb,1,1",
                             "--booster",    "RainbowBomb,3,1",
                             "--booster",    "Hook,4,3",
                             "--swap",       "0,0,0,1",
                             "--booster",    "Hook,1,1",
                             "--swap",       "1,0,2,0",
                             "--dump",       "-",
                             "--trace",      "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> steps;
    const auto lines = JsonLines(r.out.substr(0, r.out.rfind('\n', r.out.size() - 2) + 1));
    for (const Json& l : lines) {
        if (l["event"] == "booster")
            steps.push_back(l["type"].get<std::string>() + " " + l["cell"].dump() + " " +
                            l["result"].get<std::string>());
        if (l["event"] == "swap") steps.push_back("swap " + l["from"].dump());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Bomb [1,1] refused",       // a jewel under ice
                         "ColorBomb [3,1] refused",  // a block
                         "Lollipop [4,3] refused",   // a hole: no piece there
                         "swap [0,0]",
                         "Lollipop [1,1] used",  // the hook takes a piece under ice
                     }));  // the second swap waits on --moves 1
    const Json dump = Json::parse(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1));
    EXPECT_EQ(dump["stock"], (Json{{"Lollipop", 0}, {"Bomb", 1}, {"ColorBomb", 1}}));
    EXPECT_EQ(dump["cells"][1 + 1 * 5]["forward"], "None");  // the hook broke the ice

    const SimResult boosterOnly = Sim({"--level", "1", "--stock", "1", "--moves", "0", "--booster",
                                       "RainbowBomb,2,2", "--bot", "greedy", "--dump", "-"});
    ASSERT_EQ(boosterOnly.code, 0) << boosterOnly.err;
    const Json only = Json::parse(boosterOnly.out);
    EXPECT_EQ(only["movesLeft"], 15);
    EXPECT_EQ(only["boosters"][0]["result"], "used");
    EXPECT_GT(only["score"].get<int>(), 0);
}

// Given stock, the greedy bot plays boosters once the moves run low (the Cross and Rainbow Bombs
// always find a target); without stock, none, and its dump is as it always was.
TEST(SimBooster, TheGreedyBotPlaysItsStockWhenTheMovesRunLow) {
    const SimResult with = Sim(
        {"--level", "2", "--seed", "5", "--bot", "greedy", "--stock", "1", "--dump", "-", "--trace", "-"});
    ASSERT_EQ(with.code, 0) << with.err;
    const auto lines = JsonLines(with.out.substr(0, with.out.rfind('\n', with.out.size() - 2) + 1));
    int lastMovesLeft = -1, boosters = 0;
    for (const Json& l : lines) {
        if (l["event"] == "move") lastMovesLeft = l["movesLeft"];
        if (l["event"] != "booster") continue;
        ++boosters;
        EXPECT_EQ(l["result"], "used");
        EXPECT_LE(lastMovesLeft, 5) << "a booster before the moves ran low";
    }
    const Json dump = Json::parse(with.out.substr(with.out.rfind('\n', with.out.size() - 2) + 1));
    EXPECT_GE(boosters, 1);
    // Unless the level was won first, they always find a target, so none is left unused.
    if (dump["state"] != "won") {
        for (const char* type : {"Bomb", "ColorBomb"}) EXPECT_EQ(dump["stock"][type], 0) << type;
    }

    const SimResult without = Sim({"--level", "2", "--seed", "5", "--bot", "greedy", "--dump", "-"});
    ASSERT_EQ(without.code, 0) << without.err;
    EXPECT_FALSE(Json::parse(without.out).contains("boosters"));
}
