#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/ProtectedSettingsStore.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"

using Veldane::Core::ProtectedSettingsStore;
using Veldane::Engine::SettingsStore;

namespace {

// The child plays level after level as fast as it can, storing each result the way a win does
// (stars, score, next level) and saving; after each save it reports the level on the pipe.
[[noreturn]] void StoreResultsForever(const std::string& dir, int pipeFd) {
    auto store = SettingsStore::Open(dir);
    ProtectedSettingsStore::Attach(store.get());
    int level = ProtectedSettingsStore::GetInt("next_level", 1);
    for (;; ++level) {
        ProtectedSettingsStore::SetInt("level_stars_" + std::to_string(level), 1 + level % 3);
        ProtectedSettingsStore::SetInt("level_score_" + std::to_string(level), level * 1000 + 7);
        ProtectedSettingsStore::SetInt("next_level", level + 1);
        if (!ProtectedSettingsStore::Save()) _exit(3);
        const int committed = level;
        if (write(pipeFd, &committed, sizeof committed) != sizeof committed) _exit(4);
    }
}

}  // namespace

// Kills the game at random moments while it stores level results, and checks every reopen:
// the store opens as it was (never moved aside as damaged), every result reported as saved is
// there with a valid signature, and no level is half-written.
TEST(ProfileCrashSafety, KilledWhileStoringResultsLosesNothingCommitted) {
    const auto dir = std::filesystem::temp_directory_path() / ("veldane-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    Veldane::Engine::Random random(2024);
    int lastCommitted = 0;
    constexpr int kKills = 200;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            StoreResultsForever(dir.string(), fds[1]);
        }
        close(fds[1]);
        // Let it commit a little, then kill it at a random moment of its loop.
        int committed = 0;
        ASSERT_EQ(read(fds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
        std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 3000)));
        kill(child, SIGKILL);
        int value;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) committed = value;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with " << WEXITSTATUS(status);
        lastCommitted = std::max(lastCommitted, committed);

        auto store = SettingsStore::Open(dir.string());
        ASSERT_TRUE(store->IsPersistent());
        ProtectedSettingsStore::Attach(store.get());
        const int next = ProtectedSettingsStore::GetInt("next_level");
        ASSERT_GE(next, lastCommitted + 1) << "round " << round;
        // Every level below the stored next level is whole: both values present and signed.
        for (int level = std::max(1, next - 50); level < next; ++level) {
            EXPECT_EQ(ProtectedSettingsStore::GetInt("level_stars_" + std::to_string(level), -1), 1 + level % 3) << level;
            EXPECT_EQ(ProtectedSettingsStore::GetInt("level_score_" + std::to_string(level), -1), level * 1000 + 7) << level;
        }
        ProtectedSettingsStore::Attach(nullptr);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    std::filesystem::remove_all(dir);
}
