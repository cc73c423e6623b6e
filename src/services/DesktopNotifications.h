#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/ReminderDisplay.h"

namespace Veldane::Core {

// The desktop's notification service (freedesktop notifications on the session bus, through
// libnotify). Titles only, no body, under the game's name and with its icon.
class DesktopNotifications final : public ReminderDisplay {
public:
    // Whether this build can talk to the desktop at all.
    static bool Built();
    // Whether a notification service answers on the session bus; `why` says what is missing.
    // Never starts a bus of its own.
    static bool Probe(std::string* why);

    explicit DesktopNotifications(std::string iconPath);

    uint32_t Show(const std::string& title, uint32_t replaces) override;
    void Close(uint32_t serverId) override;

    enum class Outcome { Failed, Closed, Pressed, Stopped, TimedOut };
    // Shows `title` with a press that opens the game, calls `onShown` with the desktop's id, and
    // waits until the player presses or dismisses it, SIGTERM or SIGINT arrives (it is then taken
    // away), or `maxSeconds` pass (it is left where it is).
    Outcome ShowAndWait(const std::string& title, int maxSeconds, const std::function<void(uint32_t)>& onShown);

private:
    std::string iconPath;
};

}  // namespace Veldane::Core
