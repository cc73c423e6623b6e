#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/ScratchDir.h"
#include "engine/ShellRun.h"

namespace {

// Every recorded walkthrough plays through headless (its pictures skipped), so a change to the
// game that breaks one shows here rather than when the pictures are next taken.
TEST(Walkthroughs, EveryRecordedWalkthroughPlaysThroughHeadless) {
    const std::filesystem::path dir =
        std::filesystem::path(VELDANE_TEST_ASSETS) / ".." / "tools" / "walkthroughs";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".play") continue;
        // The level and seed it was recorded with, from its "# veldane ... --script" line.
        std::FILE* f = std::fopen(entry.path().c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::string args;
        bool slow = false;
        char line[512];
        while (std::fgets(line, sizeof line, f)) {
            const std::string text = line;
            slow |= text.rfind("# slow:", 0) == 0;
            const std::string head = "# veldane ";
            const size_t script = text.find(" --script");
            if (text.rfind(head, 0) == 0 && script != std::string::npos) {
                args = text.substr(head.size(), script - head.size());
                break;
            }
        }
        std::fclose(f);
        if (slow) continue;
        Veldane::Testing::ScratchDir data;
        const std::string cmd = std::string(VELDANE_BINARY) + " --headless --data-dir " + data.Path() + " " +
                                args + " --script " + entry.path().string() + " 2>&1";
        const Veldane::Testing::ShellRun run = Veldane::Testing::RunShell(cmd);
        EXPECT_EQ(run.exitCode, 0) << entry.path() << "\n" << run.output;
        ++played;
    }
    EXPECT_GE(played, 2);
}

}  // namespace
