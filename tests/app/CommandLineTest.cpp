/*
 * Runs the built program through a shell and checks the exit code and a fragment of the text for
 * help, version, wrong arguments and level checking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ShellRun.h"

namespace {

struct RunResult {
    int exitCode;
    std::string out;
};

RunResult RunVeldane(const std::string& args) {
    // Standard error is folded into the output, so one search finds a message on either stream.
    // The arguments are pasted in unquoted, so the shell splits them into words.
    const std::string cmd = std::string(VELDANE_BINARY) + " " + args + " 2>&1";
    const Veldane::Testing::ShellRun run = Veldane::Testing::RunShell(cmd);
    return {run.exitCode, run.output};
}

}  // namespace

TEST(CommandLine, HelpVersionAndUnknownFlags) {
    struct Case { const char* args; int exitCode; const char* mustContain; };
    const Case cases[] = {
        {"--help", 0, "usage: veldane"},
        {"--version", 0, "veldane 0."},
        {"--no-such-flag", 2, "unknown argument '--no-such-flag'"},
        {"check-level", 2, "usage: veldane check-level"},
        {"check-level " VELDANE_TEST_FIXTURES "/levels/broken_goals.json", 1, "goals[4]: no gold bar"},
        {"check-level " VELDANE_TEST_ASSETS "/Levels/1.json", 0, "1.json: ok"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunVeldane(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        EXPECT_NE(r.out.find(c.mustContain), std::string::npos) << c.args << "\n" << r.out;
    }
}
