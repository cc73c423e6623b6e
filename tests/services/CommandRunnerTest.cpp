/*
 * Runs real system programs through the command runner and checks the exit status, the captured
 * output, and the -1 given for a command that cannot be run or outlasts its limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "services/CommandRunner.h"

using Veldane::Core::CommandRunner;

TEST(CommandRunner, RunsByArgumentVectorReportsTheStatusAndNeverWaitsForEver) {
    CommandRunner& runner = CommandRunner::System();
    std::string output;
    // Each word reaches the program as it is: nothing is read as shell syntax.
    EXPECT_EQ(runner.Run({"/usr/bin/printf", "%s|", "a b", "$(id)", ";true"}, &output), 0);
    // printf repeats its format for the words left over, so three arguments give three pieces,
    // each ending in a bar.
    EXPECT_EQ(output, "a b|$(id)|;true|");
    EXPECT_EQ(runner.Run({"/usr/bin/false"}, &output), 1);
    EXPECT_EQ(runner.Run({"false"}, &output), -1) << "only an absolute path is run";
    EXPECT_EQ(runner.Run({"/nonexistent/program"}, &output), -1);
    EXPECT_EQ(runner.Run({}, &output), -1);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(runner.Run({"/usr/bin/sleep", "30"}, &output, 1), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "a hanging program is killed";
}
