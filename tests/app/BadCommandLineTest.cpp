// Bad command lines and a bad environment against the built program: a bad argument is refused
// with a message and exit code 2, a bad environment is reported and played through on defaults,
// and nothing ever crashes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "engine/ScratchDir.h"

namespace {

struct Outcome {
    bool exited = false;  // false: killed by a signal, or not run at all
    int exitCode = -1;
    std::string err;
};

// Runs `veldane ARGS` through the shell with `env` before it; keeps only standard error. The
// profile goes to a scratch folder, never the user's.
Outcome RunVeldane(const std::string& env, const std::string& args, const Veldane::Testing::ScratchDir& data) {
    const std::string cmd = "XDG_DATA_HOME='" + data.Path() + "' " + env + " " + VELDANE_BINARY + " " + args +
                            " 2>&1 >/dev/null";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.err.append(buf, n);
    const int status = pclose(p);
    r.exited = WIFEXITED(status);
    r.exitCode = r.exited ? WEXITSTATUS(status) : -1;
    return r;
}

struct Case {
    const char* args;
    const char* message;  // must appear on standard error
};

}  // namespace

TEST(BadCommandLine, EveryBadArgumentIsRefusedWithAMessageAndExitTwo) {
    const Case cases[] = {
        {"--level", "--level needs a number"},
        {"--level ''", "--level needs a number"},
        {"--level --headless", "--level needs a number"},
        {"--headless --level 0", "--level takes a whole number from 1, not '0'"},
        {"--headless --level -4", "not '-4'"},
        {"--headless --level 2.5", "not '2.5'"},
        {"--headless --level 7x", "not '7x'"},
        {"--headless --level 4294967297", "not '4294967297'"},
        {"--headless --level 99999", "there is no level 99999"},
        {"--headless --seed 0", "--seed takes a whole number from 1"},
        {"--headless --seed 99999999999999999999", "--seed takes a whole number"},
        {"--headless --frames -1", "--frames takes a whole number"},
        {"--data-dir", "--data-dir needs a folder"},
        {"--data-dir ''", "--data-dir needs a folder"},
        {"--data-dir --headless", "--data-dir needs a folder"},
        {"--screenshot", "--screenshot needs a file name"},
        {"--screenshot ''", "--screenshot needs a file name"},
        {"--headless --no-such-flag", "unknown argument '--no-such-flag'"},
        {"--headless --level=3", "unknown argument '--level=3'"},
        {"-", "unknown argument '-'"},
        {"''", "unknown argument ''"},
        {"sail", "unknown argument 'sail'"},
        {"check-level", "usage: veldane check-level"},
    };
    Veldane::Testing::ScratchDir data;
    for (const Case& c : cases) {
        const Outcome r = RunVeldane("", c.args, data);
        ASSERT_TRUE(r.exited) << c.args << " crashed or did not run:\n" << r.err;
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(BadCommandLine, ABadEnvironmentIsReportedAndTheGamePlaysOnDefaults) {
    Veldane::Testing::ScratchDir scratch;
    scratch.Write("secrets.json", "{\"privateKey\": 5}");
    scratch.Write("file", "not a folder");
    struct EnvCase {
        std::string env;
        std::string args;
        const char* message;
    };
    const EnvCase cases[] = {
        {"VELDANE_PROFILE_SECRETS='" + scratch / "secrets.json" + "'", "", "using the built-in secrets"},
        {"VELDANE_PROFILE_SECRETS=/nonexistent/secrets.json", "", "using the built-in secrets"},
        {"", "--data-dir '" + scratch / "file" + "'", "settings are kept in memory only"},
        {"XDG_DATA_HOME=relative/dir", "", ""},  // ignored as the rules say: the home folder is used
    };
    for (const EnvCase& c : cases) {
        Veldane::Testing::ScratchDir data;
        // HOME in the scratch folder too, so the relative XDG_DATA_HOME case stays out of the user's.
        const Outcome r = RunVeldane("HOME='" + data.Path() + "' " + c.env, "--headless " + c.args, data);
        ASSERT_TRUE(r.exited) << c.env << c.args << " crashed:\n" << r.err;
        EXPECT_EQ(r.exitCode, 0) << c.env << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.env << c.args << "\n" << r.err;
    }
}
