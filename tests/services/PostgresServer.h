#pragma once
#include <string>

namespace Veldane::Testing {

// A throwaway PostgreSQL server for one test: initdb into a fresh folder, listening only on a
// Unix socket in that folder, stopped and removed when the object goes. Run as root, the server
// runs as the unprivileged user "nobody" (PostgreSQL refuses to run as root). Where no server
// can be made (no PostgreSQL installed), Running() is false and Why() says why. A watching process
// stops the server and removes its folder even when the test is killed.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    bool Running() const { return running; }
    const std::string& Why() const { return why; }

    // A connection string for `role` on the statistics database.
    std::string Conninfo(const std::string& role) const;
    std::string AdminConninfo() const { return Conninfo("veldane_admin"); }
    // Runs the game's own tools/stats/apply-schema against the statistics database.
    bool ApplySchema(std::string* output) const;
    // Runs `sql` through psql as `role`; the exit code, with psql's output in `output`.
    int Psql(const std::string& role, const std::string& sql, std::string* output) const;
    // Stops and starts the same server again (the data stays).
    bool Stop();
    bool Start();

private:
    bool RunAsServerUser(const std::string& command, std::string* output) const;
    void StartWatcher();
    std::string StopCommand() const;
    int watcherPipe = -1;  // its other end is read by a process that cleans up once we are gone
    int watcher = -1;
    std::string dir;
    std::string bin;
    std::string owner;  // the user the server runs as; empty for the current one
    bool running = false;
    std::string why;
};

}  // namespace Veldane::Testing
