/*
 * Builds argument vectors for systemd-run and systemctl from checked parts and runs them through
 * the command runner. A builder answers an empty vector when a part fails its check, and no empty
 * vector reaches the runner. Schedule and Cancel run their commands in the caller's thread until
 * RunInBackground starts the worker; from then on they queue jobs that Work takes in order. The
 * mutex guards the queue and its two flags, and is released while a command runs. Waiting and
 * OpenGame stay in the caller's thread, Waiting after draining the queue.
 */
#include "services/ReminderTimers.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace Veldane::Core {

namespace {

constexpr size_t kMaxPath = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// An unsafe prefix is stored as empty. IsReminderUnit then refuses every name, so the schedule,
// cancel and state builders answer empty vectors.
ReminderTimers::ReminderTimers(Paths paths, CommandRunner& runner, std::string prefix)
    : paths(std::move(paths)), runner(runner), prefix(IsSafePrefix(prefix) ? std::move(prefix) : "") {}

ReminderTimers::~ReminderTimers() {
    if (!worker.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;  // what was handed over still runs: the last reminder of a run is set at its end
    }
    changed.notify_all();
    // Work returns only once the queue is empty, so the join also waits for the remaining commands
    // and their refusals. The runner, held by reference, must live until then.
    worker.join();
}

void ReminderTimers::RunInBackground(RefusalHandler handler) {
    if (worker.joinable()) return;
    // Set before the thread starts and not changed afterwards, since a second call returns above;
    // that is why Work may read it without the lock.
    onRefused = std::move(handler);
    worker = std::thread([this] { Work(); });
}

void ReminderTimers::Drain() {
    std::unique_lock<std::mutex> lock(mutex);
    // A job leaves the queue before it runs, so an empty queue alone does not mean the work is
    // done; `busy` covers the one in hand. Without a worker this returns at once. A refusal
    // handler must not call it: `busy` stays true until the handler returns.
    changed.wait(lock, [this] { return jobs.empty() && !busy; });
}

void ReminderTimers::Hand(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        jobs.push_back(std::move(job));
    }
    // The worker and callers of Drain wait on the same condition, so waking just one could wake
    // the wrong one.
    changed.notify_all();
}

void ReminderTimers::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return !jobs.empty() || stopping; });
        // Tested on the queue, not on `stopping`: with jobs left at shutdown the loop goes on
        // until the last has run.
        if (jobs.empty()) return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        // The lock is let go for the length of the command and its handler, so Hand can queue more
        // without waiting for the service manager.
        lock.unlock();
        std::string problem;
        const bool done = RunChecked(job.argv, &problem);
        // A stop carries id 0, so a failed one is dropped here; only a schedule is reported.
        if (!done && job.id > 0 && onRefused) onRefused(job.id, job.due, problem);
        lock.lock();
        busy = false;
        changed.notify_all();
    }
}

bool ReminderTimers::IsSafePrefix(std::string_view p) {
    if (p.empty() || p.size() > 64 || !std::isalpha(static_cast<unsigned char>(p[0]))) return false;
    for (char c : p)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

std::string ReminderTimers::UnitName(int id, bool comeback) const {
    if (comeback) return prefix + "-comeback";
    return prefix + "-daily-" + std::to_string(id);
}

bool ReminderTimers::IsReminderUnit(std::string_view unit) const {
    if (prefix.empty() || unit.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = unit.substr(prefix.size());
    if (rest == "-comeback") return true;
    constexpr std::string_view daily = "-daily-";
    if (rest.substr(0, daily.size()) != daily) return false;
    rest.remove_prefix(daily.size());
    // No leading zero, so each id has just one spelling: "-daily-12" passes, "-daily-012" and
    // "-daily-0" do not. Nine digits also make 999999999 the highest daily id that can be
    // scheduled.
    if (rest.empty() || rest.size() > 9 || rest[0] == '0') return false;
    for (char c : rest)
        if (!IsDigit(c)) return false;
    return true;
}

bool ReminderTimers::IsSafePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPath || path[0] != '/') return false;
    for (char c : path) {
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_' ||
                        c == '+' || c == '-' || c == ' ';
        if (!ok) return false;
    }
    // No "." or ".." part: the path says plainly where it leads.
    size_t start = 1;
    // Walks the parts between slashes. "/data/../x" gives "data" from 1 to 5, then ".." from 6 to
    // 8, and is refused. A doubled or trailing slash gives an empty part, which passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The widths are minimums, so a value that needs more digits makes the text longer: year 12345
// gives 20 characters, and IsCalendarTime refuses it.
std::string ReminderTimers::CalendarTime(const Engine::LocalDateTime& t) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

bool ReminderTimers::IsCalendarTime(std::string_view text) {
    static constexpr std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return false;
    // Compares shape only, a digit wherever the pattern has 'd' and the same character elsewhere;
    // month 13 would pass.
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !IsDigit(text[i]) : text[i] != shape[i]) return false;
    return true;
}

std::vector<std::string> ReminderTimers::ScheduleCommand(int id, bool comeback,
                                                         const Engine::LocalDateTime& due) const {
    const std::string unit = UnitName(id, comeback);
    const std::string when = CalendarTime(due);
    // The id is tested by itself because the come-back unit's name does not contain it, yet it
    // goes into the command below.
    if (id <= 0 || !IsReminderUnit(unit) || !IsCalendarTime(when) || !IsSafePath(paths.systemdRun) ||
        !IsSafePath(paths.gameBinary) || !IsSafePath(paths.dataDir))
        return {};
    // The "--" ends systemd-run's own options, so the rest is the command the timer runs. With
    // --collect the unit is unloaded after its run even if that failed, which frees the name for a
    // later schedule.
    return {paths.systemdRun,
            "--user",
            "--quiet",
            "--collect",
            "--unit=" + unit,
            "--description=Veldane reminder",
            "--on-calendar=" + when,
            "--",
            paths.gameBinary,
            "notify",
            "--reminder",
            std::to_string(id),
            "--data-dir",
            paths.dataDir};
}

std::vector<std::string> ReminderTimers::CancelCommand(int id, bool comeback) const {
    const std::string unit = UnitName(id, comeback);
    if (id <= 0 || !IsReminderUnit(unit) || !IsSafePath(paths.systemctl)) return {};
    return {paths.systemctl, "--user", "--quiet", "stop", unit + ".timer", unit + ".service"};
}

std::vector<std::string> ReminderTimers::StateCommand(const std::vector<std::pair<int, bool>>& reminders) const {
    if (reminders.empty() || !IsSafePath(paths.systemctl)) return {};
    std::vector<std::string> argv = {paths.systemctl, "--user", "show", "--property=Id,ActiveState"};
    for (const auto& [id, comeback] : reminders) {
        const std::string unit = UnitName(id, comeback);
        // One bad id empties the whole command, so Waiting reports failure rather than a partial
        // answer.
        if (id <= 0 || !IsReminderUnit(unit)) return {};
        argv.push_back(unit + ".timer");
    }
    return argv;
}

std::vector<std::string> ReminderTimers::OpenGameCommand(int id) const {
    if (id <= 0 || !IsSafePath(paths.systemdRun) || !IsSafePath(paths.gameBinary) || !IsSafePath(paths.dataDir))
        return {};
    // A run of its own, so the game outlives the reminder's run that started it.
    return {paths.systemdRun, "--user", "--quiet", "--collect", "--description=Veldane",
            "--",             paths.gameBinary, "--from-reminder", std::to_string(id),
            "--data-dir",     paths.dataDir};
}

bool ReminderTimers::RunChecked(const std::vector<std::string>& argv, std::string* problem) {
    if (argv.empty()) {
        if (problem) *problem = "a name, time or path did not pass its check";
        return false;
    }
    std::string output;
    const int status = runner.Run(argv, &output);
    if (status == 0) return true;
    // A negative status means the command could not be started, a positive one is its answer.
    // Status 1 with output "Failed" and a newline reads "/usr/bin/systemd-run answered 1: Failed".
    if (problem)
        *problem = (status < 0 ? std::string("could not run ") + argv[0]
                               : argv[0] + " answered " + std::to_string(status)) +
                   (output.empty() ? "" : ": " + Trimmed(output));
    return false;
}

bool ReminderTimers::Schedule(int id, bool comeback, const Engine::LocalDateTime& due, std::string* problem) {
    std::vector<std::string> argv = ScheduleCommand(id, comeback, due);
    // A failed check is answered here even when the worker runs, so the caller learns of it at
    // once and not through the handler.
    if (argv.empty() || !worker.joinable()) return RunChecked(argv, problem);
    Hand({std::move(argv), id, CalendarTime(due)});
    return true;
}

void ReminderTimers::Cancel(int id, bool comeback) {
    std::vector<std::string> argv = CancelCommand(id, comeback);
    if (argv.empty()) return;
    if (worker.joinable()) {
        Hand({std::move(argv), 0, {}});
        return;
    }
    std::string output;
    runner.Run(argv, &output);
}

bool ReminderTimers::Waiting(const std::vector<std::pair<int, bool>>& reminders, std::vector<bool>* waiting) {
    // Sized before anything can fail, so the caller finds one entry per reminder even when the
    // answer is false.
    waiting->assign(reminders.size(), false);
    if (reminders.empty()) return true;
    Drain();  // asked after what was handed over, not before
    const std::vector<std::string> argv = StateCommand(reminders);
    std::string output;
    if (argv.empty() || runner.Run(argv, &output) != 0) return false;
    // One block per unit, blank lines between; read by name, whatever the order inside.
    std::string id, state;
    // Closes a block: "Id=veldane-reminder-daily-7.timer" with "ActiveState=active" marks reminder
    // 7 as waiting. Every entry with that unit gets the answer, as come-back entries share one
    // name. Clearing both strings keeps a block's state from leaking into the next.
    const auto finish = [&] {
        for (size_t i = 0; i < reminders.size(); ++i)
            if (!id.empty() && id == UnitName(reminders[i].first, reminders[i].second) + ".timer")
                (*waiting)[i] = state == "active";
        id.clear();
        state.clear();
    };
    size_t at = 0;
    while (at <= output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        if (line.empty()) finish();
        if (line.rfind("Id=", 0) == 0) id = line.substr(3);
        if (line.rfind("ActiveState=", 0) == 0) state = line.substr(12);
    }
    // Needed when the output does not end in a newline; otherwise the loop has already closed the
    // last block, and with an empty id this changes nothing.
    finish();
    return true;
}

bool ReminderTimers::OpenGame(int id, std::string* problem) { return RunChecked(OpenGameCommand(id), problem); }

}  // namespace Veldane::Core
