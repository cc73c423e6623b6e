/*
 * Runs a program directly from an argument list, collects what it prints and reduces its end to
 * one number. A single pipe carries both output streams to a read loop bounded by a deadline,
 * after which the child is killed if it ran out of time, then reaped. No state is kept between
 * runs.
 */
#include "services/CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace Veldane::Core {

namespace {

constexpr size_t kOutputLimit = 4096;

class SystemRunner final : public CommandRunner {
public:
    int Run(const std::vector<std::string>& argv, std::string* output, int timeoutSeconds) override {
        if (output) output->clear();
        if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
        int pipeFds[2];
        // Close-on-exec keeps the raw pipe ends out of the new program; the copies made on 1 and 2
        // below stay open across the exec.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its write end, or the read loop would never see end of file.
        close(pipeFds[1]);
        if (spawned != 0) {
            close(pipeFds[0]);
            return -1;
        }
        // Read until the program closes its output or its time is up; a program that hangs is
        // killed rather than waited on for ever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        bool timedOut = false;
        char buffer[512];
        for (;;) {
            // Recomputed on every pass, so neither steady output nor interrupted calls extend the
            // deadline. A timeout of 0 or less expires before the first read.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                break;
            }
            pollfd pfd{pipeFds[0], POLLIN, 0};
            const int ready = poll(&pfd, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                timedOut = ready == 0;
                break;
            }
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // With 3900 bytes kept and 512 read, only 196 are appended. Past the limit reading
            // goes on and the bytes are dropped, so the program does not block on a full pipe.
            if (output && output->size() < kOutputLimit)
                output->append(buffer, static_cast<size_t>(n) < kOutputLimit - output->size()
                                           ? static_cast<size_t>(n)
                                           : kOutputLimit - output->size());
        }
        close(pipeFds[0]);
        if (timedOut) kill(pid, SIGKILL);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Exit statuses run from 0 to 255, so -1 cannot be mistaken for one.
        if (timedOut || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

}  // namespace

CommandRunner& CommandRunner::System() {
    static SystemRunner runner;
    return runner;
}

}  // namespace Veldane::Core
