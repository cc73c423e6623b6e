/*
 * Builds and runs a private PostgreSQL server by composing shell commands. The constructor goes
 * through finding the programs, making a folder, starting the watcher, initdb, starting the server
 * and creating the database; the first step that fails leaves its reason in `why` and ends the
 * sequence. Afterwards Conninfo, ApplySchema and Psql reach the server through the socket in that
 * folder. Paths and SQL put into a command go through Quote, since a shell reads every command.
 */
#include "services/PostgresServer.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/ShellRun.h"

namespace Veldane::Testing {
namespace fs = std::filesystem;

namespace {

// Runs a shell command, collecting what it writes; its exit code.
int Run(const std::string& command, std::string* output) {
    ShellRun run = RunShell(command + " 2>&1");
    if (output) *output = std::move(run.output);
    return run.exitCode;
}

// Wraps text as one shell word. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The newest installed server's programs.
std::string FindServerPrograms() {
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code, a missing folder gives an empty listing instead of an exception, and
    // the caller sees an empty path.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(e.path() / "bin" / "initdb", ec) && fs::exists(e.path() / "bin" / "pg_ctl", ec))
            found.push_back((e.path() / "bin").string());
    if (found.empty()) return {};
    // Compares the version folder above bin as a number; as text, 9 would sort after 16.
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(fs::path(a).parent_path().filename().c_str()) <
               std::atoi(fs::path(b).parent_path().filename().c_str());
    });
    return found.back();
}

}  // namespace

PostgresServer::PostgresServer() {
    bin = FindServerPrograms();
    if (bin.empty()) {
        why = "no PostgreSQL server is installed (Debian: postgresql; scripts/bootstrap installs it)";
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "veldane-pg-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's, which is why it gets the string's own buffer.
    if (!mkdtemp(pattern.data())) {
        why = "cannot make a folder for the server";
        return;
    }
    dir = pattern;
    StartWatcher();
    if (geteuid() == 0) {
        // PostgreSQL will not run as root: the server and its files belong to nobody.
        const passwd* pw = getpwnam("nobody");
        if (!pw || chown(dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "running as root and cannot hand the server's folder to the user nobody";
            return;
        }
        owner = "nobody";
    }
    chmod(dir.c_str(), 0700);
    std::string out;
    // Trust authentication lets roles connect without a password, so Conninfo carries none.
    // Skipping the sync to disk is fine for data that is thrown away.
    if (!RunAsServerUser(Quote(bin + "/initdb") + " -D " + Quote(dir + "/data") +
                             " -U veldane_admin --auth=trust -E UTF8 --no-sync --no-instructions",
                         &out)) {
        why = "initdb failed: " + out;
        return;
    }
    if (!Start()) return;
    // Connects to the built-in postgres database because Psql() would name veldane, which does not
    // exist yet.
    if (Run(Quote(bin + "/psql") + " --no-psqlrc -q -h " + Quote(dir) +
                " -U veldane_admin -d postgres -c 'CREATE DATABASE veldane'",
            &out) != 0) {
        why = "cannot create the database: " + out;
        running = false;
    }
}

std::string PostgresServer::StopCommand() const {
    // An immediate stop skips the final checkpoint, which suits data about to be deleted. Stop()
    // uses a fast one instead, as its data must survive a restart.
    const std::string stop = Quote(bin + "/pg_ctl") + " -D " + Quote(dir + "/data") + " -m immediate -w stop";
    return owner.empty() ? stop : "runuser -u " + owner + " -- " + stop;
}

// A test killed half-way (a timeout, a crash) must not leave a server behind: a small process
// waits on a pipe that only this object holds open, and when it closes, stops the server and
// removes its folder.
void PostgresServer::StartWatcher() {
    int fds[2];
    // Close-on-exec keeps programs started later by the test from inheriting the write end; a copy
    // held by one of them would keep the pipe open after this object is gone.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    const std::string stop = StopCommand() + " >/dev/null 2>&1; rm -rf " + Quote(dir);
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (child == 0) {
        // The child's own copy of the write end has to go, or its read would never see the end of
        // the pipe.
        close(fds[1]);
        char c;
        // Nothing is written to the pipe, so read blocks until the last write end closes and then
        // returns 0.
        while (read(fds[0], &c, 1) > 0) {
        }
        execl("/bin/sh", "sh", "-c", stop.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    watcherPipe = fds[1];
    watcher = child;
}

PostgresServer::~PostgresServer() {
    // Closing the pipe sets the watcher off, and waitpid holds the destructor until its commands
    // have finished. Without a watcher, a running server is stopped directly.
    if (watcher > 0) {
        close(watcherPipe);
        waitpid(watcher, nullptr, 0);
    } else if (running) {
        Run(StopCommand(), nullptr);
    }
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
}

bool PostgresServer::RunAsServerUser(const std::string& command, std::string* output) const {
    const std::string wrapped = owner.empty() ? command : "runuser -u " + owner + " -- " + command;
    return Run(wrapped, output) == 0;
}

// Waits up to 60 seconds for the server to answer. With TCP off, port 5432 only becomes part of
// the socket's file name, so it cannot clash with another server using that number.
bool PostgresServer::Start() {
    std::string out;
    // A socket in the server's own folder and no TCP port: nothing else on the machine is touched.
    running = RunAsServerUser(Quote(bin + "/pg_ctl") + " -D " + Quote(dir + "/data") + " -l " +
                                  Quote(dir + "/server.log") + " -w -t 60 -o " +
                                  Quote("-k " + dir + " -c listen_addresses= -p 5432") + " start",
                              &out);
    if (!running) why = "the server did not start: " + out;
    return running;
}

bool PostgresServer::Stop() {
    // Stopping a stopped server counts as success. If pg_ctl fails, `running` stays true.
    if (!running) return true;
    running = !RunAsServerUser(Quote(bin + "/pg_ctl") + " -D " + Quote(dir + "/data") + " -m fast -w stop", nullptr);
    return !running;
}

std::string PostgresServer::Conninfo(const std::string& role) const {
    // A host that begins with a slash is taken by libpq as the folder of the socket.
    return "host=" + dir + " port=5432 dbname=veldane user=" + role;
}

bool PostgresServer::ApplySchema(std::string* output) const {
    const std::string script = std::string(VELDANE_TEST_ASSETS) + "/../tools/stats/apply-schema";
    return Run(Quote(script) + " " + Quote(AdminConninfo()), output) == 0;
}

int PostgresServer::Psql(const std::string& role, const std::string& sql, std::string* output) const {
    // Unaligned output without headers gives the bare values, and ON_ERROR_STOP turns a failed
    // statement into a nonzero exit code.
    return Run(Quote(bin + "/psql") + " --no-psqlrc -X -q -t -A -v ON_ERROR_STOP=1 -d " + Quote(Conninfo(role)) +
                   " -c " + Quote(sql),
               output);
}

}  // namespace Veldane::Testing
