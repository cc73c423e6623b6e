/*
 * Starts one dbus-daemon on the first request for its address and keeps it until the program ends.
 * The daemon prints its address into a pipe, and the parent reads that line, exports it to the
 * environment and remembers it, or remembers the reason for failing, for later calls.
 */
#include "services/PrivateSessionBus.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace Veldane::Testing {

namespace {

struct Bus {
    pid_t pid = -1;
    std::string address;
    std::string problem;
    ~Bus() {
        // The pid is -1 when nothing was forked, and kill(-1) would signal every process the user
        // may signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Bus& Started() {
    // A function-local static is initialised once, so a failed start is not tried again either.
    static Bus bus = [] {
        Bus b;
        const char* daemon = "/usr/bin/dbus-daemon";
        if (access(daemon, X_OK) != 0) {
            b.problem = "dbus-daemon is not installed (Debian: dbus-daemon)";
            return b;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            b.problem = "no pipe";
            return b;
        }
        b.pid = fork();
        if (b.pid == 0) {
            // The bus goes with the test program, even when that is killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            execl(daemon, daemon, "--session", "--nofork", "--nopidfile", "--print-address=1", nullptr);
            _exit(127);
        }
        // Must be closed before reading: with a write end still open here, a daemon that died
        // silently would leave the read below waiting for ever.
        close(fds[1]);
        if (b.pid < 0) {
            close(fds[0]);
            b.problem = "dbus-daemon could not be started";
            return b;
        }
        std::string line;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
        close(fds[0]);
        if (line.empty()) {
            b.problem = "dbus-daemon gave no address";
            return b;
        }
        b.address = line;
        setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
        return b;
    }();
    return bus;
}

}  // namespace

std::string PrivateSessionBus::Address(std::string* why) {
    Bus& bus = Started();
    if (bus.address.empty() && why) *why = bus.problem;
    return bus.address;
}

}  // namespace Veldane::Testing
