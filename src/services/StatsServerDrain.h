#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "services/FirebaseManager.h"

namespace Veldane::Core {

// Sends the statistics outbox of one stats.db to the shared server, on a thread of its own, so
// that no frame ever waits on the network. Each entry is removed from the outbox only after the
// server has committed it (with its id, so a resend after a kill or a lost reply counts nothing).
// With the server away the entries stay and are tried again, waiting 1 s, 2 s, 4 s ... up to a
// minute between attempts; one message is logged when it goes away and one when it is back.
class StatsServerDrain final : public StatsOutboxListener {
public:
    struct Options {
        std::string statsFile;  // the stats.db to drain
        std::string conninfo;   // the operator's connection string; never logged
        int batchSize = 200;
        double firstRetrySeconds = 1.0;
        double lastRetrySeconds = 60.0;
    };
    struct Status {
        uint64_t sent = 0;     // entries the server took in this run
        int64_t pending = -1;  // entries left at the last look; -1 before the first
        bool reachable = false;
        std::string lastError;
    };

    explicit StatsServerDrain(Options options);
    // A drain of `statsFile` to the server the operator configured; none when there is none, or
    // when this build cannot reach one (said on the log).
    static std::unique_ptr<StatsServerDrain> StartConfigured(const std::string& statsFile);
    // Asks the thread to stop and waits a moment for it; a thread stuck in a slow network call is
    // left to finish on its own (it owns everything it touches), so quitting is never held up.
    ~StatsServerDrain() override;
    StatsServerDrain(const StatsServerDrain&) = delete;
    StatsServerDrain& operator=(const StatsServerDrain&) = delete;

    // An increment was queued: send it soon.
    void OnIncrementQueued() override;
    // For tools and for quitting: waits up to `seconds` for an empty outbox; true when it is.
    bool WaitUntilDrained(double seconds);
    Status status() const;

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);  // the thread
    static void Drain(Shared& shared);                // its loop
    std::shared_ptr<Shared> shared;
};

}  // namespace Veldane::Core
