// Bad command lines and a bad environment against the built program: a bad argument is refused
// with a message and exit code 2, a bad environment is reported and played through on defaults,
// and nothing ever crashes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/ScratchDir.h"
#include "engine/ShellRun.h"

namespace {

struct Outcome {
    bool exited = false;  // false: killed by a signal, or not run at all
    int exitCode = -1;
    std::string err;
};

// Runs `veldane ARGS` through the shell with `env` before it; keeps only standard error. The
// profile goes to a scratch folder, never the user's.
Outcome RunVeldane(const std::string& env, const std::string& args,
                   const Veldane::Testing::ScratchDir& data, const std::string& cwd = "") {
    // The order of the redirections matters: standard error takes over the captured output first,
    // and only then is standard output thrown away. `env` stands after XDG_DATA_HOME because the
    // shell lets the later of two assignments win, which is how a case can replace the scratch
    // folder. The && keeps the program from starting in the wrong folder if cd fails.
    const std::string cmd = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + "XDG_DATA_HOME='" + data.Path() +
                            "' " + env + " " + VELDANE_BINARY + " " + args + " 2>&1 >/dev/null";
    const Veldane::Testing::ShellRun run = Veldane::Testing::RunShell(cmd);
    return {run.exited, run.exitCode, run.output};
}

struct Case {
    // Shell text, not a list of arguments: `--level ''` passes one empty value, while `--level`
    // passes none. Paths need their own quotes.
    std::string args;
    const char* message;  // must appear on standard error
};

// Taking the array by reference keeps its length, so the loop covers the whole table without a
// count to maintain.
template <size_t N>
void ExpectRefused(const Case (&cases)[N], const Veldane::Testing::ScratchDir& data) {
    for (const Case& c : cases) {
        const Outcome r = RunVeldane("", c.args, data);
        // A crash ends the whole table, since ASSERT returns from this helper. A wrong code or
        // message is only recorded, and the next case still runs.
        ASSERT_TRUE(r.exited) << c.args << " crashed or did not run:\n" << r.err;
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
        // Looks for a piece of the output, so a case may name just the part that matters, such as
        // "not '7x'".
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace

TEST(BadCommandLine, EveryBadArgumentIsRefusedWithAMessageAndExitTwo) {
    // Some numbers are picked for their size. 4294967297 is 2^32 + 1 and would pass as level 1 if
    // cut to 32 bits; 99999999999999999999 does not fit in 64 bits. 99999 is a well-formed number
    // that fails only because there is no such level.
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
        {"--scene", "--scene needs a scene name"},
        {"--headless --demo-swaps 0", "--demo-swaps takes a whole number from 1"},
        {"gallery --page 0", "veldane gallery: bad argument '--page'"},
        {"gallery --page", "veldane gallery: bad argument '--page'"},
        {"gallery --frames x", "veldane gallery: bad argument '--frames'"},
        {"--headless --from-reminder", "--from-reminder needs a reminder id"},
        {"--headless --from-reminder 0", "--from-reminder takes a reminder id, not '0'"},
        {"--headless --from-reminder 12a", "not '12a'"},
        {"--headless --from-reminder 1234567890", "not '1234567890'"},
        {"notify", "usage: veldane notify --reminder ID --data-dir DIR"},
        {"notify --reminder 1234", "usage: veldane notify"},
        {"notify --reminder -3 --data-dir /tmp", "usage: veldane notify"},
        {"notify --reminder 5 --data-dir /tmp --shell 'id'", "usage: veldane notify"},
    };
    Veldane::Testing::ScratchDir data;
    ExpectRefused(cases, data);
}

TEST(BadCommandLine, EveryBadSimArgumentIsRefusedWithAMessageAndExitTwo) {
    Veldane::Testing::ScratchDir data;
    // The length is given because the text starts with a zero byte. Without it, the string would
    // end there and the file would be empty, which is a different case from malformed content.
    data.Write("binary.json", std::string("\x00\xff\x7f{\"id\"", 8));
    // The file inside matters only because it makes `folder` exist, for the case that passes a
    // folder as the level file.
    data.Write("folder/keep", "");
    const std::string fixtures = std::string(VELDANE_TEST_FIXTURES) + "/levels/";
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit seed can hold. The nan case
    // matters because every ordered comparison with nan is false, so a plain "not above 0" test
    // written as dt <= 0 would let it through. The off-board swap expects the size of level 1, 7 x
    // 8, and has to change if that level does.
    const Case cases[] = {
        {"sim", "give --level N or --level-file PATH"},
        {"sim --level", "--level needs a value"},
        {"sim --level 0", "not '0'"},
        {"sim --level 99999", "cannot play level 99999"},
        {"sim --level 1 --level-file x.json", "not both"},
        {"sim --level-file ''", "--level-file needs a value"},
        {"sim --level-file /nonexistent/level.json", "cannot open file"},
        {"sim --level-file '" + data / "folder" + "'", "is a folder, not a file"},
        {"sim --level-file '" + data / "binary.json" + "'", "malformed JSON"},
        {"sim --level-file " + fixtures + "broken_cell_count.json", "needs 9 cell entries, 8 could be read"},
        {"sim --level 1 --seed -1", "--seed needs a whole number"},
        {"sim --level 1 --seed 18446744073709551616", "--seed needs a whole number"},
        {"sim --level 1 --dt 0", "--dt needs seconds above 0"},
        {"sim --level 1 --dt nan", "--dt needs seconds above 0"},
        {"sim --level 1 --dt 1e30", "--dt needs seconds above 0"},
        {"sim --level 1 --swap 1,2,3", "--swap needs four whole numbers"},
        {"sim --level 1 --swap a,b,c,d", "--swap needs four whole numbers"},
        {"sim --level 1 --swap 100,0,101,0", "leaves the 7 x 8 board"},
        {"sim --level 1 --swap 0,0,1,0 --swap", "--swap needs a value"},
        {"sim --level 1 --bot smart", "--bot needs random, greedy or lookahead"},
        {"sim --level 1 --moves x", "--moves needs a whole number"},
        {"sim --level 1 --moves 99999999999", "--moves needs a whole number"},
        {"sim --level 1 --plays 0", "--plays needs a whole number of 1 or more"},
        {"sim --level 1 --dump ''", "--dump needs a value"},
        {"sim --level 1 --dump /nonexistent/dump.json", "cannot write the dump"},
        {"sim --level 1 --trace /nonexistent/trace.jsonl", "cannot write the trace"},
        {"sim --level 1 --data-dir ''", "--data-dir needs a value"},
        {"sim --level 1 --fast", "unknown argument '--fast'"},
    };
    ExpectRefused(cases, data);
}

TEST(BadCommandLine, ABadEnvironmentIsReportedAndTheGamePlaysOnDefaults) {
    Veldane::Testing::ScratchDir scratch;
    // Valid JSON with a number as the key, so it is the content and not the syntax that is
    // refused. The message expected is the same as for a file that does not exist.
    scratch.Write("secrets.json", "{\"privateKey\": 5}");
    // A plain file given as the data folder: nothing can be created beneath it, so the game has to
    // go on without a stored profile.
    scratch.Write("file", "not a folder");
    // Unlike Case, this has no refusal to expect: each run below must end with exit code 0.
    struct EnvCase {
        std::string env;
        std::string args;
        const char* message;
        const char* profile;  // where the profile must be written, under the scratch home; "" for nowhere
    };
    const EnvCase cases[] = {
        {"VELDANE_PROFILE_SECRETS='" + scratch / "secrets.json" + "'", "", "using the built-in secrets",
         "veldane/settings.db"},
        {"VELDANE_PROFILE_SECRETS=/nonexistent/secrets.json", "", "using the built-in secrets",
         "veldane/settings.db"},
        {"", "--data-dir '" + scratch / "file" + "'", "settings are kept in memory only", ""},
        // A relative XDG_DATA_HOME is ignored as the rules say: the home folder's default is used.
        {"XDG_DATA_HOME=relative/dir", "", "", ".local/share/veldane/settings.db"},
    };
    for (const EnvCase& c : cases) {
        // A new folder for each case, so a profile found below was written by this run and not
        // left by an earlier one.
        Veldane::Testing::ScratchDir data;
        // HOME and the working folder in the scratch folder too, so the relative XDG_DATA_HOME case
        // stays out of the user's. The last shipped level, so the headless demo plays one level.
        const Outcome r = RunVeldane("HOME='" + data.Path() + "' " + c.env, "--headless --level 20 " + c.args,
                                     data, data.Path());
        ASSERT_TRUE(r.exited) << c.env << c.args << " crashed:\n" << r.err;
        EXPECT_EQ(r.exitCode, 0) << c.env << c.args << "\n" << r.err;
        // An empty message is found at position 0 in any text, so the case without an expected
        // warning passes this check.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.env << c.args << "\n" << r.err;
        // An empty path skips the check, for the case whose settings stay in memory.
        if (*c.profile) {
            EXPECT_TRUE(std::filesystem::exists(data / c.profile)) << c.env << c.args << "\n" << r.err;
        }
        // The program runs inside `data`, so a relative XDG_DATA_HOME that was followed would
        // leave its folder right here.
        EXPECT_FALSE(std::filesystem::exists(data / "relative")) << c.env << c.args;
        EXPECT_FALSE(std::filesystem::exists(scratch / "file/veldane")) << c.env << c.args;
    }
}

// Runs that cannot do what was asked say so and exit non-zero; they never report success.
TEST(BadCommandLine, ARunThatCannotDoWhatWasAskedNeverExitsZero) {
    Veldane::Testing::ScratchDir data;
    // The file can be read and has no bad line, yet holds nothing to play. That must be an error
    // and not a play that succeeds at once.
    data.Write("empty.play", "# nothing but a comment\n");
    data.Write("folder/keep", "");
    // This script and the next differ in what they need: pictures require a window, while waiting
    // and logging do not. With no window, the first must fail and the second must still be played.
    data.Write("shots.play", "wait 0.1\nscreenshot " + data / "shot.png" + "\n");
    data.Write("plain.play", "wait 0.1\nlog sailing\n");
    // Opening a pipe to read waits until someone writes to it, and nobody does here. A program
    // that opened it before checking its kind would hang. ASSERT is used because the pipe case
    // means nothing if the pipe was not made.
    ASSERT_EQ(mkfifo((data / "pipe.play").c_str(), 0600), 0);
    struct ExitCase {
        std::string env;
        std::string args;
        int exitCode;
        const char* message;
    };
    // SDL has no driver of this name, so opening a window fails even on a machine with a display.
    const std::string noWindow = "SDL_VIDEODRIVER=no-such-driver";
    // Requests refused as given end with 2, and those that fail for want of a window end with 1.
    // The last case ends with 0, since its script can be played in full without one. /dev/zero has
    // no end, so reading it whole would never finish, and /proc does not let folders be created in
    // it.
    const ExitCase cases[] = {
        {"", "--headless --screenshot " + data / "x.png", 2, "--screenshot needs a window"},
        {"", "--screenshot /nonexistent/folder/x.png", 2, "cannot write the screenshot"},
        {"", "--screenshot " + data / "folder", 2, "it is a folder"},
        {"", "--headless --script " + data / "folder", 2, "is a folder, not a file"},
        {"", "--headless --script /dev/zero", 2, "is a character device, not a file"},
        {"", "--headless --script " + data / "pipe.play", 2, "is a pipe, not a file"},
        {"", "--headless --script " + data / "empty.play", 2, "the script has no steps"},
        {"", "sim --level 1 --moves 1 --data-dir /proc/veldane-profile", 2, "the profile cannot be kept"},
        {noWindow, "--screenshot " + data / "x.png", 1, "no window could be opened, so"},
        {noWindow, "--script " + data / "shots.play", 1, "the script takes screenshots; nothing was played"},
        {noWindow, "--script " + data / "plain.play", 0, "playing the script headless instead"},
    };
    for (const ExitCase& c : cases) {
        const Outcome r = RunVeldane(c.env, c.args, data);
        ASSERT_TRUE(r.exited) << c.args << " crashed or did not run:\n" << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.env << " " << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.env << " " << c.args << "\n" << r.err;
    }
    // Two cases name this file, one headless and one without a working video driver. Neither may
    // leave a picture behind.
    EXPECT_FALSE(std::filesystem::exists(data / "x.png"));
}
