/*
 * Connects the game's reminders to the desktop, both inside the running game and in the notify
 * command that a timer starts. Install checks the session, opens the schedule and puts a
 * DesktopNotifier in place of the null one; Uninstall takes it apart again in a fixed order.
 * RunNotifyCommand works on the same schedule from a process of its own, so it reads an entry's
 * state afresh before showing or removing it.
 */
#include "services/ReminderProvider.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "logging/DebugLog.h"
#include "services/DesktopNotifications.h"
#include "services/DesktopNotifier.h"
#include "services/Notifier.h"

namespace Veldane::Core {

namespace {

namespace fs = std::filesystem;
using Logging::DebugLog;

// A reminder left on the desktop this long is left there; the run that showed it ends.
constexpr int kWaitSeconds = 8 * 60 * 60;

// The parts of the installed desktop provider, all null while none is installed. The notifier
// works on references to the other three, so they have to outlive its use.
struct Desktop {
    std::unique_ptr<ReminderSchedule> schedule;
    std::unique_ptr<ReminderTimers> timers;
    std::unique_ptr<DesktopNotifications> display;
    std::unique_ptr<DesktopNotifier> notifier;
    ~Desktop() { Reset(); }
    void Reset() {
        // Game code is sent back to the null notifier first, so nothing new is queued while the
        // timers drain.
        if (notifier) Notifier::SetCurrent(nullptr);
        // Every command handed over runs (a refusal reaches the notifier) before anything goes.
        if (timers) timers->Drain();
        // The timers go before the notifier because their refusal callback holds a bare pointer to
        // it; the display and the schedule go last because the notifier was built on them.
        timers.reset();
        notifier.reset();
        display.reset();
        schedule.reset();
    }
};

Desktop& Installed() {
    static Desktop desktop;
    return desktop;
}

// When neither can be run the first is returned anyway, and the access check in UserManagerPresent
// then reports it.
std::string FirstProgram(const char* a, const char* b) {
    return ::access(a, X_OK) == 0 ? a : (::access(b, X_OK) == 0 ? b : a);
}

// Nine digits at most keeps atoi within an int (999999999); a sign, a space or an id of 0 is
// refused, while "0012" gives 12.
bool ParseId(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::atoi(text.c_str());
    return out > 0;
}

}  // namespace

ReminderTimers::Paths ReminderProvider::DesktopPaths(const std::string& dataDir) {
    ReminderTimers::Paths paths;
    paths.systemdRun = FirstProgram("/usr/bin/systemd-run", "/bin/systemd-run");
    paths.systemctl = FirstProgram("/usr/bin/systemctl", "/bin/systemctl");
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) paths.gameBinary = exe.string();
    // A timer's command may start in another working directory, so the path is made absolute;
    // "saves/" with the game run from /home/p becomes /home/p/saves, the trailing slash being
    // dropped below.
    const fs::path dir = fs::absolute(dataDir, ec);
    if (!ec) paths.dataDir = dir.lexically_normal().string();
    while (paths.dataDir.size() > 1 && paths.dataDir.back() == '/') paths.dataDir.pop_back();
    return paths;
}

bool ReminderProvider::UserManagerPresent(std::string* why) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') {
        *why = "no per-user service manager (XDG_RUNTIME_DIR is unset)";
        return false;
    }
    struct stat info {};
    if (::stat((std::string(runtime) + "/systemd/private").c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
        *why = "no per-user service manager (systemd --user) runs for this session";
        return false;
    }
    const ReminderTimers::Paths paths = DesktopPaths(".");
    if (::access(paths.systemdRun.c_str(), X_OK) != 0 || ::access(paths.systemctl.c_str(), X_OK) != 0) {
        *why = "systemd-run or systemctl is not installed";
        return false;
    }
    return true;
}

bool ReminderProvider::Install(const std::string& dataDir, const std::string& iconPath, int openedFrom) {
    // Taken down before the checks, so a failed one does not leave the provider of an earlier call
    // in place.
    Uninstall();
    std::string why;
    const auto none = [&why]() {
        DebugLog::Warning("reminders: none will be shown: " + why);
        return false;
    };
    if (!DesktopNotifications::Probe(&why)) return none();
    if (!UserManagerPresent(&why)) return none();
    const ReminderTimers::Paths paths = DesktopPaths(dataDir);
    if (!ReminderTimers::IsSafePath(paths.gameBinary) || !ReminderTimers::IsSafePath(paths.dataDir)) {
        why = "the game's path or its data folder has characters a timer's command may not carry";
        return none();
    }
    std::string problem;
    std::unique_ptr<ReminderSchedule> schedule = ReminderSchedule::Open(dataDir, &problem);
    if (!schedule) {
        why = "the schedule cannot be kept (" + problem + ")";
        return none();
    }
    Desktop& d = Installed();
    d.schedule = std::move(schedule);
    d.timers = std::make_unique<ReminderTimers>(paths, CommandRunner::System());
    d.display = std::make_unique<DesktopNotifications>(iconPath);
    d.notifier = std::make_unique<DesktopNotifier>(*d.schedule, *d.timers, *d.display);
    d.notifier->Tidy();
    d.notifier->SetOpenedFrom(openedFrom);
    // From here on the service manager is asked on a thread of its own: a daily gift never
    // holds up a frame, and the run's last reminder is set before the game ends.
    d.timers->RunInBackground([notifier = d.notifier.get()](int id, const std::string& due, const std::string& problem) {
        notifier->OnTimerRefused(id, due, problem);
    });
    // Last of all, so game code meets the notifier only once it is tidied, knows what opened the
    // game and has its timers running in the background.
    Notifier::SetCurrent(d.notifier.get());
    DebugLog::Info("reminders: desktop notifications, and per-user timers for those due later "
                   "(systemctl --user list-timers 'veldane-reminder-*')");
    return true;
}

void ReminderProvider::Uninstall() { Installed().Reset(); }

int ReminderProvider::RunNotifyCommand(const std::vector<std::string>& args, const std::string& iconPath) {
    int id = 0;
    std::string dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--reminder" && i + 1 < args.size() && ParseId(args[i + 1], id)) {
            ++i;
        } else if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            dataDir = args[++i];
        } else {
            std::fputs("usage: veldane notify --reminder ID --data-dir DIR\n", stderr);
            return 2;
        }
    }
    // ParseId refuses 0, so an id still 0 means --reminder was not given.
    if (id == 0 || dataDir.empty()) {
        std::fputs("usage: veldane notify --reminder ID --data-dir DIR\n", stderr);
        return 2;
    }
    std::string problem;
    std::unique_ptr<ReminderSchedule> schedule = ReminderSchedule::Open(dataDir, &problem);
    if (!schedule) {
        std::fprintf(stderr, "veldane notify: %s\n", problem.c_str());
        return 1;
    }
    const std::optional<ReminderSchedule::Entry> entry = schedule->Find(id);
    // Cancelled, replaced or shown already: nothing is shown twice.
    if (!entry || entry->state != ReminderSchedule::State::Scheduled) return 0;
    const std::string title = DesktopNotifier::TitleOf(*entry);
    // No text belongs to this entry; its row is dropped so that it is not met again.
    if (title.empty()) {
        std::fprintf(stderr, "veldane notify: reminder %d is not one of the game's\n", id);
        schedule->Remove(id);
        return 1;
    }
    std::string why;
    if (!DesktopNotifications::Probe(&why)) {
        std::fprintf(stderr, "veldane notify: %s\n", why.c_str());
        return 1;
    }
    DesktopNotifications display(iconPath);
    uint32_t shownAs = 0;
    // The callback records the desktop's id while this process goes on waiting, so the game can
    // find the reminder as Shown and take it down.
    const DesktopNotifications::Outcome outcome = display.ShowAndWait(title, kWaitSeconds, [&](uint32_t serverId) {
        shownAs = serverId;
        schedule->MarkShown(id, serverId);
    });
    using Outcome = DesktopNotifications::Outcome;
    if (outcome == Outcome::Failed) {
        std::fprintf(stderr, "veldane notify: the desktop did not show reminder %d\n", id);
        return 1;
    }
    if (outcome == Outcome::Closed) {
        // Dismissed: no longer in the tray. Unless a newer one took its id meanwhile.
        const std::optional<ReminderSchedule::Entry> now = schedule->Find(id);
        // A row written anew under this id is Scheduled or carries another server id, so it fails
        // the comparison and stays.
        if (now && now->state == ReminderSchedule::State::Shown && now->serverId == shownAs) schedule->Remove(id);
    }
    // The row is left as Shown: the game is started with this id, and its opening check cancels
    // the reminder.
    if (outcome == Outcome::Pressed) {
        ReminderTimers timers(DesktopPaths(dataDir), CommandRunner::System());
        if (!timers.OpenGame(id, &problem)) {
            std::fprintf(stderr, "veldane notify: the game could not be started (%s)\n", problem.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace Veldane::Core
