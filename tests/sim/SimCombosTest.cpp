/*
 * Runs scripted swaps on fixture levels through the sim command and checks, from its event trace,
 * what pairs of special pieces do. Trace builds the arguments and parses the output into JSON
 * events, and the other helpers search that list. No state passes between the tests; each run
 * starts again from its fixture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/SimTestSupport.h"

namespace {

using Json = nlohmann::json;

// The trace of `veldane sim --level-file <fixture> --swap ... --trace -`, one event a line.
std::vector<Json> Trace(const char* fixture, std::vector<std::string> swaps) {
    std::vector<std::string> args = {
        "--level-file", std::string(VELDANE_TEST_FIXTURES) + "/levels/" + fixture, "--trace", "-"};
    for (const std::string& s : swaps) {
        args.push_back("--swap");
        args.push_back(s);
    }
    const Veldane::Testing::SimResult r = Veldane::Testing::Sim(args);
    // A function that returns a value can't use ASSERT, so a failed run is recorded here and the
    // parsing still goes on.
    EXPECT_EQ(r.code, 0) << r.err;
    return Veldane::Testing::JsonLines(r.out);
}

std::vector<Json> Events(const std::vector<Json>& lines, const char* event) {
    std::vector<Json> out;
    // value() with a default lets a line without an "event" key be skipped; operator[] on a const
    // object needs the key to be there.
    for (const Json& l : lines)
        if (l.value("event", "") == event) out.push_back(l);
    return out;
}

bool HasExplosion(const std::vector<Json>& lines, const std::string& tile, const std::string& kind) {
    for (const Json& e : Events(lines, "explosion"))
        if (e["tile"] == tile && e["kind"] == kind) return true;
    return false;
}

TEST(SimCombos, EachPairOnTheFixtureFiresItsCombo) {
    struct Case {
        const char* swap;
        const char* combo;
        const char* wave;  // the explosion the combo is seen by
        const char* waveKind;
    };
    const Case cases[] = {
        {"0,0,1,0", "TwoLineJewel", "LineWithLine", "Vertical"},
        {"3,0,4,0", "TwoCrashJewel", "TwoCrashJewel", "Crash"},
        {"7,0,8,0", "CrashWithLineJewel", "CrashWithLineJewel", "Vertical"},
        {"0,4,1,4", "TwoColorBomb", "TwoColorBomb", "Crash"},
        {"4,4,5,4", "ColorBombWithCrashJewel", "ColorBomb", "Crash"},
        {"0,8,1,8", "ColorBombWithLineJewel", "ColorBomb", "Vertical"},
        {"4,8,5,8", "ColorBombWithJewel", "ColorBomb", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swap);
        const std::vector<Json> lines = Trace("combos_9x9.json", {c.swap});
        const std::vector<Json> swaps = Events(lines, "swap");
        // combos and swaps are indexed right after their size checks, so these must be ASSERTs.
        // One failing ends the test, and the later cases don't run.
        ASSERT_EQ(swaps.size(), 1u);
        EXPECT_EQ(swaps[0]["result"], "combo");
        const std::vector<Json> combos = Events(lines, "combo");
        ASSERT_EQ(combos.size(), 1u);
        EXPECT_EQ(combos[0]["combo"], c.combo);
        EXPECT_TRUE(HasExplosion(lines, c.wave, c.waveKind));
        // At least the swap's own turn ends; a combo that meets the fixture's goal goes on into
        // the win award, whose blasts end further turns.
        EXPECT_GE(Events(lines, "turnEnd").size(), 1u);
    }
}

TEST(SimCombos, ASquareMakesAFishThatFiresWithTheLineBesideIt) {
    // The order matters: the first swap leaves the fish on (2, 2), and the second drags it from
    // there to (2, 3).
    const std::vector<Json> lines = Trace("fish_5x5.json", {"3,2,2,2", "2,2,2,3"});
    const std::vector<Json> created = Events(lines, "specialCreated");
    ASSERT_FALSE(created.empty());
    EXPECT_EQ(created[0]["kind"], "FishBomb");
    EXPECT_EQ(created[0]["cell"], Json::array({2, 2}));
    const std::vector<Json> combos = Events(lines, "combo");
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]["combo"], "FishWithLine");
    const std::vector<Json> launches = Events(lines, "fishLaunch");
    const std::vector<Json> strikes = Events(lines, "fishStrike");
    ASSERT_EQ(launches.size(), 1u);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(launches[0]["fish"], "Vertical");
    EXPECT_EQ(strikes[0]["cell"], launches[0]["target"]);
    // The 1e-3 allows for rounding in the traced times: a gap of 0.9995 passes, 0.99 does not.
    EXPECT_GE(strikes[0]["t"].get<double>() - launches[0]["t"].get<double>(), 1.0 - 1e-3);  // a second at least
    // The line the fish carries runs down the column it lands in.
    const Json& target = launches[0]["target"];
    // Tile "none" together with the target cell picks out the fish's own blast, so a vertical
    // explosion elsewhere doesn't count.
    bool lined = false;
    for (const Json& e : Events(lines, "explosion"))
        lined = lined || (e["tile"] == "none" && e["kind"] == "Vertical" && e["cell"] == target);
    EXPECT_TRUE(lined);
}

}  // namespace
