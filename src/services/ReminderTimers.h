#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Device.h"
#include "services/CommandRunner.h"

namespace Veldane::Core {

// The per-user service manager's timers that show reminders when they are due, whether the game
// is still running or long closed: one transient timer per reminder, made by systemd-run, that
// runs the game's own `notify` command. The come-back reminder always has the same unit, so a new
// one replaces the last and cancelling stops it; each daily-gift reminder has its own.
// Every command is a fixed argument vector built here: the unit name, the time, the game's path
// and its data folder are checked against strict patterns before they go in one.
class ReminderTimers {
public:
    struct Paths {
        std::string systemdRun = "/usr/bin/systemd-run";
        std::string systemctl = "/usr/bin/systemctl";
        std::string gameBinary;  // absolute: what the timer runs
        std::string dataDir;     // absolute: where the schedule is kept
    };
    static constexpr const char* kDefaultPrefix = "veldane-reminder";

    // `prefix` names every unit ("<prefix>-comeback", "<prefix>-daily-<id>"); tests use their own
    // so they never touch the player's reminders.
    ReminderTimers(Paths paths, CommandRunner& runner, std::string prefix = kDefaultPrefix);
    ~ReminderTimers();
    ReminderTimers(const ReminderTimers&) = delete;
    ReminderTimers& operator=(const ReminderTimers&) = delete;

    // From now on Schedule and Cancel hand their commands to a thread of their own, run there in
    // the order given, so the game's frame never waits on the service manager. Schedule then
    // answers true at once; a refusal comes later to `onRefused` (on that thread) with the
    // reminder's id, its time and the manager's words.
    using RefusalHandler = std::function<void(int id, const std::string& due, const std::string& problem)>;
    void RunInBackground(RefusalHandler onRefused);
    // Waits until every handed-over command has run.
    void Drain();

    // The unit of reminder `id`: the come-back one for the fixed come-back id, else a daily one.
    std::string UnitName(int id, bool comeback) const;
    // Whether `unit` is one of ours: the prefix, then "-comeback" or "-daily-" and 1 to 9 digits.
    bool IsReminderUnit(std::string_view unit) const;
    // A path the commands may carry: absolute, no "." or ".." part, only letters, digits, spaces
    // and "/._+-" (nothing systemd or a reader of its logs could take for syntax).
    static bool IsSafePath(std::string_view path);
    // "YYYY-MM-DD HH:MM:SS", the local wall clock the timer is due at.
    static std::string CalendarTime(const Engine::LocalDateTime& time);
    static bool IsCalendarTime(std::string_view text);
    // Whether a prefix can name units (letters, digits and "-", starting with a letter).
    static bool IsSafePrefix(std::string_view prefix);

    // The command that starts the timer of reminder `id` due at `due`; empty when any part fails
    // its check.
    std::vector<std::string> ScheduleCommand(int id, bool comeback, const Engine::LocalDateTime& due) const;
    // The command that stops a reminder's timer and its run (closing a reminder it is showing).
    std::vector<std::string> CancelCommand(int id, bool comeback) const;
    // The command that asks which of `units` (their timers) are waiting: "Id=…" and
    // "ActiveState=…" lines for each, in order.
    std::vector<std::string> StateCommand(const std::vector<std::pair<int, bool>>& reminders) const;
    // The command that starts the game, as a press on a reminder does, outside the reminder's run.
    std::vector<std::string> OpenGameCommand(int id) const;

    // Run the commands above; false (with the manager's words in `problem`) when it refused.
    bool Schedule(int id, bool comeback, const Engine::LocalDateTime& due, std::string* problem);
    // Stopping what is not there is no failure: the reminder may have been shown already.
    void Cancel(int id, bool comeback);
    bool OpenGame(int id, std::string* problem);
    // Which of `reminders` (id, come-back) have a waiting timer; false when the manager could not
    // be asked. A restart of the machine or the session loses every timer.
    bool Waiting(const std::vector<std::pair<int, bool>>& reminders, std::vector<bool>* waiting);

    const Paths& GetPaths() const { return paths; }

private:
    bool RunChecked(const std::vector<std::string>& argv, std::string* problem);
    struct Job {
        std::vector<std::string> argv;
        int id = 0;           // a schedule's reminder, 0 for a stop
        std::string due;
    };
    void Hand(Job job);
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    RefusalHandler onRefused;
    std::thread worker;

    Paths paths;
    CommandRunner& runner;
    std::string prefix;
};

}  // namespace Veldane::Core
