/*
 * Runs the check-level command in-process on fixture files and compares exit code, output and
 * error stream. Results come out in argument order, and one bad file makes the whole run exit 1
 * without stopping the files after it, which is why the missing file is listed first.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CheckLevelCommand.h"

namespace {

const std::string kFixtures = std::string(VELDANE_TEST_FIXTURES) + "/levels/";

TEST(CheckLevelCommand, PrintsOkOrEveryProblemAndExitsByTheWorstFile) {
    struct Case {
        std::vector<std::string> files;
        int exitCode;
        std::string out;
    };
    const std::string plain = kFixtures + "plain_5x5.json";
    const std::string broken = kFixtures + "broken_cell_count.json";
    const std::string missing = kFixtures + "no_such_level.json";
    const Case cases[] = {
        {{plain}, 0, plain + ": ok\n"},
        {{plain, broken},
         1,
         plain + ": ok\n" + broken + ": tiles: 3 x 3 board needs 9 cell entries, 8 could be read\n"},
        {{missing, plain}, 1, missing + ": cannot open file\n" + plain + ": ok\n"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(Veldane::App::RunCheckLevel(c.files, out, err), c.exitCode);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "");
    }
    // An empty file list is a usage error: exit 2, with the usage text on the error stream and
    // nothing on the output stream.
    std::ostringstream out, err;
    EXPECT_EQ(Veldane::App::RunCheckLevel({}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("usage: veldane check-level FILE..."), std::string::npos);
}

}  // namespace
