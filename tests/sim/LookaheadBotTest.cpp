#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sim/SimTestSupport.h"

namespace {

using Veldane::Testing::JsonLines;
using Veldane::Testing::Sim;
using Veldane::Testing::SimResult;

// The summary line of a --plays run.
nlohmann::json Summary(const SimResult& r) {
    const auto lines = JsonLines(r.out);
    return lines.empty() ? nlohmann::json() : lines.back();
}

TEST(LookaheadBot, IsSeededAndPlaysTheSameGameTwice) {
    const std::vector<std::string> args = {"--level", "3", "--seed", "5", "--bot", "lookahead", "--clock",
                                           "instant", "--moves", "4", "--dump", "-"};
    const SimResult a = Sim(args), b = Sim(args);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    const auto dump = nlohmann::json::parse(a.out);
    EXPECT_EQ(dump["state"], "playing");
    // Four moves made, as asked; the moves left show them spent.
    EXPECT_EQ(dump["movesLeft"].get<int>(), 15 - 4);
}

TEST(LookaheadBot, ASwapOffTheBoardIsStillAnError) {
    const SimResult r = Sim({"--level", "1", "--bot", "lookahead", "--swap", "0,0,-1,0"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("leaves the"), std::string::npos) << r.err;
}

// The thoughtful player wins clearly more often than the careless one on a level whose goals
// reward planning (chains to break before the honey spreads): the same eight seeds for both.
TEST(LookaheadBot, WinsMoreThanTheGreedyBotWhereGoalsAskForPlanning) {
    auto rate = [](const char* bot) {
        const SimResult r =
            Sim({"--level", "45", "--seed", "1", "--plays", "8", "--bot", bot, "--clock", "instant"});
        EXPECT_EQ(r.code, 0) << r.err;
        return Summary(r).value("winRate", -1.0);
    };
    const double greedy = rate("greedy"), lookahead = rate("lookahead");
    EXPECT_GE(lookahead, greedy + 0.25) << "greedy " << greedy << ", lookahead " << lookahead;
}

}  // namespace
