/*
 * Checks the sim command's arguments, error messages and board dump without playing a move. The
 * tests write level files to the temp directory, run Sim on them and look at the exit code, the
 * two output streams or the dump. Fixture supplies the level for the dump tests, whose expected
 * cells follow its layout, so a change to one needs a change to the other.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/common/BoardFixture.h"
#include "sim/SimTestSupport.h"

namespace {

using Veldane::Testing::ReadFile;
using Veldane::Testing::Sim;
using Veldane::Testing::SimResult;

// An existing file of the same name is overwritten. The temporary stream closes at the end of its
// statement, so the text is on disk before the path is returned.
std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A level with one of everything the dump reports, and random jewels so the seed matters.
BoardFixture::LevelText Fixture() {
    // Slashes part the rows, y = 0 first. The dump test below shows what the signs give: h a blue
    // horizontal line jewel, # a hole, W a wooden box, A an anchor, K a crystal, a dot an empty
    // cell, and ? a jewel whose colour depends on the seed.
    BoardFixture::LevelText text("h#W?? / A.K?? / ?????", {"Blue", "Green", "Red", "Yellow"});
    text.Cell(2, 1)["fwdElementType"] = "Ice1";
    text.Cell(3, 0)["elementType"] = "Dust1";
    text.Cell(3, 0)["goldBarType"] = "Goldbar2x1";
    text.Cell(4, 0)["elementType"] = "Syrup2";
    // The dump lists the goals in the order they are added here.
    text.AddGoal({{"$type", "Veldane.Game.Common.ReachScoreGoal"}, {"score", 900}});
    text.AddGoal({{"$type", "Veldane.Game.Common.CollectForwardElementGoal"}, {"fwdElementType", "Ice1"}, {"amount", 1}});
    return text;
}

TEST(SimCommand, RefusesBadArgumentsWithExitTwo) {
    // A level that loads, so that in the cases using it the refusal comes from the other
    // arguments.
    const std::string file = WriteFile("sim_ok.json", Fixture().Text());
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The values for --dt cover both ends, 0 and 5, and nan, which slips through a plain "less
    // than" range check because every ordered comparison with it is false.
    const Case cases[] = {
        {{}, "--level N or --level-file PATH"},
        {{"--level", "1", "--level-file", file}, "not both"},
        {{"--level"}, "--level needs a value"},
        {{"--level", "zero"}, "level number"},
        {{"--level", "0"}, "level number"},
        {{"--level-file", file, "--seed", "-3"}, "--seed"},
        {{"--level-file", file, "--seed", "12x"}, "--seed"},
        {{"--level-file", file, "--dt", "0"}, "--dt"},
        {{"--level-file", file, "--dt", "nan"}, "--dt"},
        {{"--level-file", file, "--dt", "5"}, "--dt"},
        {{"--level-file", file, "--fly"}, "unknown argument '--fly'"},
        {{"--level-file", file, "--dump"}, "--dump needs a value"},
        {{"--level-file", file, "--clock", "slow"}, "--clock needs frames or instant"},
        {{"--level-file", file, "--clock", "instant", "--dt", "0.1"}, "--dt sets the frame"},
    };
    for (const Case& c : cases) {
        const SimResult r = Sim(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: veldane sim"), std::string::npos);
        // The complaint and the usage text go to stderr; stdout stays empty, so a caller reading a
        // dump from it never gets an error message instead.
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(SimCommand, AnUnreadableLevelIsAClearErrorWithExitTwo) {
    // The first text breaks off inside its tiles array and fails as JSON. The second is valid
    // JSON, but has no entries for its 2 x 2 = 4 cells. They reach different checks.
    const std::string broken = WriteFile("sim_broken.json", R"({"id": 3, "width": 2, "height": 2, "tiles": [)");
    const std::string short_ = WriteFile("sim_short.json", R"({"id": 3, "width": 2, "height": 2, "tiles": []})");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The messages must name the source that failed: the file for a broken level file, the
    // resource path for a level number that doesn't exist.
    const Case cases[] = {
        {{"--level-file", ::testing::TempDir() + "no_such_level.json"}, "cannot play"},
        {{"--level-file", broken}, "sim_broken.json"},
        {{"--level-file", short_}, "cell entries"},
        {{"--level", "987654"}, "Levels/987654"},
    };
    for (const Case& c : cases) {
        const SimResult r = Sim(c.args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(SimCommand, HelpNamesEveryFlag) {
    // Help that was asked for is a success: it goes to stdout with exit code 0, unlike the usage
    // text after a bad argument.
    const SimResult r = Sim({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--level N", "--level-file PATH", "--seed S", "--dt SECONDS", "--clock frames|instant", "--dump PATH|-"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(SimCommand, TheDumpIsByteIdenticalForTheSameSeed) {
    const std::string file = WriteFile("sim_fixture.json", Fixture().Text());
    const std::string a = ::testing::TempDir() + "dump_a.json", b = ::testing::TempDir() + "dump_b.json";
    ASSERT_EQ(Sim({"--level-file", file, "--seed", "42", "--dump", a}).code, 0);
    // The flags come in another order than in the first run, which must not change the dump.
    ASSERT_EQ(Sim({"--level-file", file, "--dump", b, "--seed", "42"}).code, 0);
    const std::string first = ReadFile(a);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(b));
    const SimResult toStdout = Sim({"--level-file", file, "--seed", "42", "--dump", "-"});
    // With "-" stdout holds the dump and nothing else, or it would not equal the file.
    EXPECT_EQ(toStdout.out, first);
    // Another seed colours the random jewels differently.
    bool differs = false;
    // One differing seed is enough, since a single seed could happen to draw the same colours. The
    // |= doesn't short-circuit, so all three runs take place.
    for (const char* seed : {"1", "2", "3"}) differs |= Sim({"--level-file", file, "--seed", seed, "--dump", "-"}).out != first;
    EXPECT_TRUE(differs);
}

TEST(SimCommand, TheDumpDescribesEveryCellByName) {
    const std::string file = WriteFile("sim_cells.json", Fixture().Text());
    const SimResult r = Sim({"--level-file", file, "--seed", "7", "--dump", "-"});
    ASSERT_EQ(r.code, 0) << r.err;
    // ordered_json keeps the keys in the order they were written; plain json would sort them, and
    // the key list below would not match.
    const auto dump = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (auto it = dump.begin(); it != dump.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "width", "height", "seed", "movesLeft", "score", "state", "stars",
                                              "goals", "cells"}));
    // Fixture sets neither a level number nor a move limit, so 99 and 20 are defaults of the level
    // text.
    EXPECT_EQ(dump["level"], 99);
    EXPECT_EQ(dump["width"], 5);
    EXPECT_EQ(dump["height"], 3);
    EXPECT_EQ(dump["seed"], 7);
    EXPECT_EQ(dump["movesLeft"], 20);
    EXPECT_EQ(dump["score"], 0);
    EXPECT_EQ(dump["state"], "playing");
    EXPECT_EQ(dump["stars"], 0);
    EXPECT_EQ(dump["goals"], nlohmann::ordered_json::parse(R"([
        {"kind": "ReachScoreGoal", "target": 900, "collected": 0},
        {"kind": "CollectForwardElementGoal", "type": "Ice1", "target": 1, "collected": 0}])"));
    const auto& cells = dump["cells"];
    ASSERT_EQ(cells.size(), 15u);
    // Cells are listed row by row, index = x + y * 5: index 7 is x = 7 % 5 = 2, y = 7 / 5 = 1.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]["x"], i % 5);
        EXPECT_EQ(cells[i]["y"], i / 5);
    }
    auto expect = [&](size_t index, const char* json) {
        EXPECT_EQ(cells[index], nlohmann::ordered_json::parse(json)) << index;
    };
    expect(0, R"({"x": 0, "y": 0, "hole": false, "piece": "LineJewel", "color": "Blue", "direction": "Horizontal",
                  "block": null, "collectable": null, "element": "None", "forward": "None", "goldBar": "None"})");
    expect(1, R"({"x": 1, "y": 0, "hole": true, "piece": null, "color": null, "direction": null,
                  "block": null, "collectable": null, "element": "None", "forward": "None", "goldBar": "None"})");
    expect(2, R"({"x": 2, "y": 0, "hole": false, "piece": "SpecialBlock", "color": "None", "direction": null,
                  "block": "WoodenBox1", "collectable": null, "element": "None", "forward": "None", "goldBar": "None"})");
    expect(5, R"({"x": 0, "y": 1, "hole": false, "piece": "Collectable", "color": "None", "direction": null,
                  "block": null, "collectable": "Anchor1", "element": "None", "forward": "None", "goldBar": "None"})");
    // An empty cell and a hole both have a null piece; only "hole" tells them apart, as cell 1
    // shows.
    expect(6, R"({"x": 1, "y": 1, "hole": false, "piece": null, "color": null, "direction": null,
                  "block": null, "collectable": null, "element": "None", "forward": "None", "goldBar": "None"})");
    EXPECT_EQ(cells[7]["block"], "CrystalOn");
    EXPECT_EQ(cells[7]["forward"], "Ice1");
    EXPECT_EQ(cells[3]["element"], "Dust1");
    EXPECT_EQ(cells[3]["goldBar"], "Goldbar2x1");
    EXPECT_EQ(cells[4]["goldBar"], "Goldbar2x1") << "the bar covers the cell it did not mark";
    EXPECT_EQ(cells[4]["element"], "Syrup2");
    EXPECT_EQ(cells[3]["piece"], "Jewel");
    // Cell 3 is a ? in the layout, so its colour hangs on the seed and only its place in the
    // palette can be checked.
    const std::vector<std::string> palette = {"Blue", "Green", "Red", "Yellow"};
    EXPECT_NE(std::find(palette.begin(), palette.end(), cells[3]["color"].get<std::string>()), palette.end());
}

}  // namespace
