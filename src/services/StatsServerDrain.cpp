/*
 * Moves counts from the local outbox to the statistics server on a background thread, so the game
 * does not wait for the network. Each pass reads a batch, sends it and removes what the server
 * took; an empty outbox or a failure leads to a wait. The thread and the StatsServerDrain object
 * share one Shared block, whose lock guards the flags and status and whose condition variable
 * carries signals both ways. Stopping is a request: the thread notices it between steps.
 */
#include "services/StatsServerDrain.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "logging/DebugLog.h"
#include "services/LevelStatsStore.h"
#include "services/StatsServer.h"

namespace Veldane::Core {

using Logging::DebugLog;

// Held by shared_ptr on both sides, so it outlives whichever ends first. `options` is filled
// before the thread starts and only read afterwards, so it needs no lock.
struct StatsServerDrain::Shared {
    Options options;
    mutable std::mutex lock;
    // Serves the sleeping thread and those waiting for it alike, hence notify_all throughout.
    std::condition_variable changed;
    bool stop = false;
    bool woken = false;
    bool drained = false;
    bool exited = false;
    Status status;

    // Waits up to `seconds` or until stopped (and, when `wakeable`, until woken).
    bool Sleep(double seconds, bool wakeable) {
        std::unique_lock<std::mutex> hold(lock);
        // The condition is tested before waiting, so a wake that came during a pass ends the next
        // wakeable sleep at once.
        changed.wait_for(hold, std::chrono::duration<double>(seconds), [&] { return stop || (wakeable && woken); });
        // A wake during a retry wait is used up here too; nothing is lost, as the loop then reads
        // the outbox again.
        woken = false;
        return !stop;
    }
    bool Stopping() const {
        std::lock_guard<std::mutex> hold(lock);
        return stop;
    }
};

void StatsServerDrain::Run(std::shared_ptr<Shared> shared) {
    Drain(*shared);
    // Everything the loop held (the database, the connection) is closed by now: once `exited` is
    // seen the process may fork, and a library lock held across a fork would hang the child.
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->exited = true;
    shared->changed.notify_all();
}

void StatsServerDrain::Drain(Shared& s) {
    const std::string where = StatsServer::Describe(s.options.conninfo);
    std::unique_ptr<LevelStatsStore> local;
    std::unique_ptr<StatsServer> server;
    double retry = s.options.firstRetrySeconds;
    bool awayReported = false;
    // Warns once per outage, not at each retry, but refreshes the status every time.
    const auto away = [&](const std::string& why) {
        if (!awayReported)
            DebugLog::Warning("statistics: " + why + "; the counts wait in the outbox and are sent later");
        awayReported = true;
        std::lock_guard<std::mutex> hold(s.lock);
        s.status.reachable = false;
        s.status.lastError = why;
    };
    while (!s.Stopping()) {
        if (!local) {
            std::string error;
            local = LevelStatsStore::OpenExisting(s.options.statsFile, &error);
            if (!local) {
                // Nothing counted yet: the game makes the file with its first increment.
                if (!s.Sleep(s.options.lastRetrySeconds, true)) break;
                continue;
            }
        }
        const std::vector<OutboxEntry> batch = local->PendingOutbox(s.options.batchSize);
        {
            std::lock_guard<std::mutex> hold(s.lock);
            // `pending` is the whole outbox, while the batch holds at most batchSize entries.
            s.status.pending = local->OutboxSize();
            s.drained = batch.empty();
        }
        if (batch.empty()) {
            s.changed.notify_all();
            if (!s.Sleep(s.options.lastRetrySeconds, true)) break;
            continue;
        }
        std::string error;
        // Connects only when there is something to send, and keeps the connection for later
        // passes.
        if (!server || !server->Healthy()) {
            server = StatsServer::Connect(s.options.conninfo, &error);
            if (!server) {
                away(error);
                // Not wakeable, so new increments cannot cut the back-off short. With a first wait
                // of 5 seconds and a last of 60, the waits run 5, 10, 20, 40, 60, 60.
                if (!s.Sleep(retry, false)) break;
                retry = std::min(retry * 2, s.options.lastRetrySeconds);
                continue;
            }
        }
        std::vector<int64_t> done;
        const bool sent = server->Send(batch, &done, &error);
        // Done before looking at `sent`, since a failed send may still have delivered some
        // entries.
        if (!done.empty() && !local->RemoveFromOutbox(done)) {
            // Sent but still listed: the next pass sends them again and the server skips them.
            DebugLog::Warning("statistics: could not clear sent entries from the outbox; they are resent");
        }
        // An error beside a successful send means an entry was refused for good and dropped.
        if (!error.empty() && sent) DebugLog::Warning("statistics: " + error);
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.status.sent += done.size();
            if (sent) s.status.reachable = true;
        }
        if (!sent) {
            // Dropped even if still healthy, so the next try starts on a new connection.
            server.reset();
            away(error.empty() ? "the statistics server (" + where + ") did not take the counts" : error);
            if (!s.Sleep(retry, false)) break;
            retry = std::min(retry * 2, s.options.lastRetrySeconds);
            continue;
        }
        if (awayReported) DebugLog::Info("statistics: the server (" + where + ") takes the counts again");
        awayReported = false;
        retry = s.options.firstRetrySeconds;
    }
}

// Null means no drain runs and the counts stay local, so callers must allow for it.
std::unique_ptr<StatsServerDrain> StatsServerDrain::StartConfigured(const std::string& statsFile) {
    const std::string conninfo = ConfiguredStatsServer();
    if (conninfo.empty() || statsFile.empty()) return nullptr;
    if (!StatsServer::Available()) {
        DebugLog::Warning("statistics: a server is configured, but this build has no PostgreSQL support");
        return nullptr;
    }
    DebugLog::Info("statistics: level statistics go to " + StatsServer::Describe(conninfo));
    Options options;
    options.statsFile = statsFile;
    options.conninfo = conninfo;
    return std::make_unique<StatsServerDrain>(std::move(options));
}

StatsServerDrain::StatsServerDrain(Options options) : shared(std::make_shared<Shared>()) {
    shared->options = std::move(options);
    // Detached because a connect can block for seconds and a join would hold up the exit.
    std::thread(Run, shared).detach();
}

// Waits at most one second for the thread. If it is still busy, its own reference keeps the shared
// state alive until it ends.
StatsServerDrain::~StatsServerDrain() {
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->stop = true;
    shared->changed.notify_all();
    shared->changed.wait_for(hold, std::chrono::seconds(1), [&] { return shared->exited; });
}

void StatsServerDrain::OnIncrementQueued() {
    {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->woken = true;
        shared->drained = false;
    }
    shared->changed.notify_all();
}

// Wakes an idle thread, but not one in a retry wait, so during an outage this can take the full
// `seconds`. If the thread exits first, the wait ends early and the result is still `drained`.
bool StatsServerDrain::WaitUntilDrained(double seconds) {
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->woken = true;
    shared->changed.notify_all();
    return shared->changed.wait_for(hold, std::chrono::duration<double>(seconds),
                                    [&] { return shared->drained || shared->exited; }) &&
           shared->drained;
}

StatsServerDrain::Status StatsServerDrain::status() const {
    // Copied under the lock, so the fields belong together. `lastError` keeps its text after the
    // server recovers; `reachable` tells the present state.
    std::lock_guard<std::mutex> hold(shared->lock);
    return shared->status;
}

}  // namespace Veldane::Core
