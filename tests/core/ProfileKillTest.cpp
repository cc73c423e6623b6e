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
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "sim/GameSceneRunner.h"
#include "sim/SimBot.h"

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

namespace {

// The child plays level 1 to its end through the game scene, storing into `dir`; it sends 'W' on
// the pipe the first frame after the level is won and 'E' once the win popup is open and saved.
[[noreturn]] void PlayLevelOne(const std::string& dir, uint64_t seed, int pipeFd) {
    bool won = false;
    {
        Veldane::Game::Scenes::GameSceneRunOptions options;
        options.run.levelNumber = 1;
        options.run.seed = seed;
        options.dataDir = dir;
        Veldane::Game::Scenes::GameSceneRunner runner(options);
        std::string error;
        if (!runner.Load(error) || !runner.RunUntilSettled()) _exit(3);
        Veldane::Game::Common::SimBot bot(Veldane::Game::Common::SimBotKind::Greedy, seed);
        Veldane::Engine::Input& input = runner.runner().world().input();
        for (int move = 0; move < 60 && !runner.ended(); ++move) {
            Veldane::Game::Common::SimSwap s;
            if (!bot.Choose(runner.board(), s)) break;
            input.Queue({Veldane::Engine::InputEventType::PointerDown, runner.runner().CellOnScreen(s.x1, s.y1)});
            runner.Step();
            input.Queue({Veldane::Engine::InputEventType::PointerMove, runner.runner().CellOnScreen(s.x2, s.y2)});
            runner.Step();
            input.Queue({Veldane::Engine::InputEventType::PointerUp, runner.runner().CellOnScreen(s.x2, s.y2)});
            for (int frame = 0; frame < 20000 && !runner.ended(); ++frame) {
                runner.Step();
                if (!won && ProtectedSettingsStore::GetInt("next_level") >= 2) {
                    won = true;
                    if (write(pipeFd, "W", 1) != 1) _exit(4);
                }
                // After the win the award runs at a millisecond a frame at least, as a window's
                // would, so the parent's kill lands inside it however fast the headless game is.
                if (won) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (!won && runner.board().IsSettled() && !runner.board().inputLocked) break;
            }
        }
    }
    if (write(pipeFd, "E", 1) != 1) _exit(4);
    _exit(won ? 0 : 5);
}

}  // namespace

// Kills the game at random moments of a won level, many of them during the award that follows the
// win: whenever "next_level" has been raised, the level's stars and best score are there with it.
TEST(ProfileCrashSafety, AKillDuringAWonLevelNeverLeavesTheNextLevelWithoutTheResult) {
    const auto dir = std::filesystem::temp_directory_path() / ("veldane-win-kill-" + std::to_string(getpid()));
    Veldane::Engine::Random random(77);
    int killedAfterWin = 0;
    constexpr int kKills = 24;
    for (int round = 0; round < kKills; ++round) {
        std::filesystem::remove_all(dir);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayLevelOne(dir.string(), 1 + static_cast<uint64_t>(round % 3), fds[1]);
        }
        close(fds[1]);
        // Half the rounds die at any moment of the play, half at a moment of the award.
        char signal = 0;
        bool ended = false;
        if (round % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random.Range(0, 400)));
        } else {
            ASSERT_EQ(read(fds[0], &signal, 1), 1);
            ASSERT_EQ(signal, 'W');
            std::this_thread::sleep_for(std::chrono::microseconds(random.Range(0, 60000)));
        }
        kill(child, SIGKILL);
        while (read(fds[0], &signal, 1) == 1) ended = ended || signal == 'E';
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "round " << round << ": the player stopped with " << WEXITSTATUS(status);

        auto store = SettingsStore::Open(dir.string());
        ASSERT_TRUE(store->IsPersistent());
        ProtectedSettingsStore::Attach(store.get());
        if (ProtectedSettingsStore::GetInt("next_level") >= 2) {
            killedAfterWin += ended ? 0 : 1;
            EXPECT_GE(ProtectedSettingsStore::GetInt("level_stars_1"), 1) << "round " << round;
            EXPECT_GT(ProtectedSettingsStore::GetInt("level_score_1"), 0) << "round " << round;
        } else {
            EXPECT_FALSE(ProtectedSettingsStore::HasKey("level_stars_1")) << "round " << round;
        }
        ProtectedSettingsStore::Attach(nullptr);
    }
    EXPECT_GE(killedAfterWin, kKills / 2) << "too few kills landed between the win and its popup";
    std::filesystem::remove_all(dir);
}
