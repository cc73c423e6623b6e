#pragma once
#include <optional>
#include <string>

#include "engine/Device.h"

namespace Veldane::Core {

// The date a public web server reports, so the daily gift does not trust the device clock alone.
// The game ships offline: the default source has no network and the device's local time is used.
class NetworkTime {
public:
    virtual ~NetworkTime() = default;
    // The "date" header of a response from the server, or nothing when it cannot be had.
    virtual std::optional<std::string> FetchDateHeader() = 0;

    // Now, in local time: the server's date when it answers with a readable header, else the
    // device's local time.
    static Engine::LocalDateTime Now();
    // Reads "ddd, dd MMM yyyy HH:mm:ss GMT" (universal time) and converts it to local time;
    // false for anything else.
    static bool ParseHttpDate(const std::string& header, Engine::LocalDateTime& local);

    static NetworkTime& Current();
    // Installs `source` (not owned), or the offline one for nullptr; returns the previous one.
    static NetworkTime* SetCurrent(NetworkTime* source);
};

class OfflineNetworkTime final : public NetworkTime {
public:
    std::optional<std::string> FetchDateHeader() override { return std::nullopt; }
};

}  // namespace Veldane::Core
