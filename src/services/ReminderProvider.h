#pragma once
#include <string>
#include <vector>

#include "services/ReminderTimers.h"

namespace Veldane::Core {

// How reminders reach the player on this machine: the desktop's notifications and per-user
// timers where the session has both, else nothing at all (the null provider: every call has no
// effect). Chosen once at start; the choice and its reason go to the log once.
class ReminderProvider {
public:
    // Checks the session (a notification service on the session bus, a per-user service manager,
    // a usable schedule in `dataDir`) and installs the desktop provider, or keeps the null one.
    // `openedFrom` is the reminder whose press started the game, or -1. True for the desktop.
    static bool Install(const std::string& dataDir, const std::string& iconPath, int openedFrom);
    // Goes back to the null provider (after the last reminder of the run was sent).
    static void Uninstall();
    // Whether a per-user service manager runs for this session; `why` says what is missing.
    static bool UserManagerPresent(std::string* why);
    // The paths the timers carry: the service manager's tools, this program and `dataDir`, made
    // absolute.
    static ReminderTimers::Paths DesktopPaths(const std::string& dataDir);

    // `veldane notify --reminder ID --data-dir D`: what a timer runs when reminder ID is due. It
    // shows the reminder if it is still wanted, records it as shown, and waits for the player:
    // a press starts the game, a dismissal forgets the reminder. 0 unless it went wrong.
    static int RunNotifyCommand(const std::vector<std::string>& args, const std::string& iconPath);
};

}  // namespace Veldane::Core
