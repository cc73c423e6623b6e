#include "services/DesktopNotifier.h"

#include <string>
#include <utility>
#include <vector>

#include "logging/DebugLog.h"
#include "services/NotificationManager.h"

namespace Veldane::Core {

namespace {

using Logging::DebugLog;
using Kind = ReminderSchedule::Kind;
using State = ReminderSchedule::State;

// A timer may be running its reminder right now: one this little overdue is still on its way.
constexpr int64_t kLateGraceSeconds = 10 * 60;
// A reminder shown this long ago has left the tray or been forgotten there.
constexpr int64_t kShownLifetimeSeconds = 2 * 24 * 60 * 60;

bool ParseCalendarTime(const std::string& text, Engine::LocalDateTime& out) {
    if (!ReminderTimers::IsCalendarTime(text)) return false;
    const auto field = [&text](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    out.year = field(0, 4);
    out.month = field(5, 2);
    out.day = field(8, 2);
    out.hour = field(11, 2);
    out.minute = field(14, 2);
    out.second = field(17, 2);
    return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= 31 && out.hour < 24 && out.minute < 60 &&
           out.second < 60;
}

std::string Shifted(const Engine::LocalDateTime& now, int64_t seconds) {
    return ReminderTimers::CalendarTime(NotificationManager::AddSeconds(now, seconds));
}

}  // namespace

DesktopNotifier::DesktopNotifier(ReminderSchedule& schedule, ReminderTimers& timers, ReminderDisplay& display)
    : schedule(schedule), timers(timers), display(display) {}

bool DesktopNotifier::IsComeback(int id) { return id == NotificationManager::reconnectionId; }

std::string DesktopNotifier::Now() const {
    return ReminderTimers::CalendarTime(Engine::Device::Current().LocalTime());
}

int DesktopNotifier::TextIndexOf(const std::string& title, Kind kind) {
    if (kind == Kind::Daily) return title == NotificationManager::DAILY_TEXT ? 0 : -1;
    for (size_t i = 0; i < NotificationManager::RECONNECTION.size(); ++i)
        if (title == NotificationManager::RECONNECTION[i]) return static_cast<int>(i);
    return -1;
}

std::string DesktopNotifier::TitleOf(const ReminderSchedule::Entry& e) {
    if (e.kind == Kind::Daily) return e.text == 0 ? NotificationManager::DAILY_TEXT : "";
    if (e.text < 0 || e.text >= static_cast<int>(NotificationManager::RECONNECTION.size())) return "";
    return NotificationManager::RECONNECTION[static_cast<size_t>(e.text)];
}

void DesktopNotifier::Tidy() {
    const Engine::LocalDateTime now = Engine::Device::Current().LocalTime();
    const std::string missedBefore = Shifted(now, -kLateGraceSeconds);
    const std::string shownBefore = Shifted(now, -kShownLifetimeSeconds);
    int missed = 0;
    for (const ReminderSchedule::Entry& e : schedule.All()) {
        const bool unseen = e.state == State::Scheduled && e.due < missedBefore;
        const bool old = e.state == State::Shown && e.due < shownBefore;
        if (!unseen && !old) continue;
        // Its timer is gone with a restart, or it ran and failed: the player is back anyway.
        if (unseen) ++missed;
        timers.Cancel(e.id, e.kind == Kind::Comeback);
        schedule.Remove(e.id);
    }
    if (missed > 0)
        DebugLog::Info("reminders: " + std::to_string(missed) +
                       " reminder(s) came due while the game was closed and were never shown; dropped");

    // Timers live with the session: after a restart those still to come are set again.
    const std::string nowText = ReminderTimers::CalendarTime(now);
    std::vector<ReminderSchedule::Entry> coming;
    std::vector<std::pair<int, bool>> units;
    for (const ReminderSchedule::Entry& e : schedule.All()) {
        if (e.state != State::Scheduled || e.due <= nowText) continue;
        coming.push_back(e);
        units.emplace_back(e.id, e.kind == Kind::Comeback);
    }
    std::vector<bool> waiting;
    if (coming.empty() || !timers.Waiting(units, &waiting)) return;
    for (size_t i = 0; i < coming.size(); ++i) {
        if (waiting[i]) continue;
        Engine::LocalDateTime due;
        std::string problem;
        if (!ParseCalendarTime(coming[i].due, due) || !timers.Schedule(units[i].first, units[i].second, due, &problem)) {
            DebugLog::Warning("reminders: the reminder for " + coming[i].due + " could not be set again (" + problem +
                              ")");
            schedule.Remove(coming[i].id);
        }
    }
}

void DesktopNotifier::RegisterChannel(const NotificationChannel&) {
    // The desktop has no channels: every reminder goes out under the game's name.
}

int DesktopNotifier::SendNotification(const NotificationRecord& record, const std::string&, int id) {
    const Kind kind = id < 0 ? Kind::Daily : (IsComeback(id) ? Kind::Comeback : Kind::Daily);
    const int text = TextIndexOf(record.title, kind);
    if (text < 0) {
        DebugLog::Warning("reminders: a reminder with a title that is not the game's own was not sent");
        return -1;
    }
    if (id < 0) id = schedule.NextDailyId(NotificationManager::reconnectionId);
    ReminderSchedule::Entry entry{id, kind, text, ReminderTimers::CalendarTime(record.fireTime),
                                  State::Scheduled, 0};
    const std::optional<ReminderSchedule::Entry> earlier = schedule.Find(id);
    if (entry.due <= Now()) {
        // Already due: on the desktop now, in place of the one of the same id still showing.
        const uint32_t replaces =
            earlier && earlier->state == State::Shown ? static_cast<uint32_t>(earlier->serverId) : 0;
        if (earlier && earlier->state == State::Scheduled) timers.Cancel(id, kind == Kind::Comeback);
        const uint32_t shown = display.Show(record.title, replaces);
        if (shown == 0) {
            schedule.Remove(id);
            return -1;
        }
        entry.state = State::Shown;
        entry.serverId = shown;
        schedule.Put(entry);
        return id;
    }
    // One come-back reminder at a time: a new one replaces the last, waiting or shown.
    if (earlier) {
        timers.Cancel(id, kind == Kind::Comeback);
        if (earlier->state == State::Shown) display.Close(static_cast<uint32_t>(earlier->serverId));
    }
    // Written before the timer exists, so the timer always finds what it is to show.
    if (!schedule.Put(entry)) return -1;
    std::string problem;
    if (!timers.Schedule(id, kind == Kind::Comeback, record.fireTime, &problem)) {
        OnTimerRefused(id, entry.due, problem);
        return -1;
    }
    return id;
}

void DesktopNotifier::OnTimerRefused(int id, const std::string& due, const std::string& problem) {
    DebugLog::Warning("reminders: the reminder for " + due + " could not be set (" + problem + ")");
    const std::optional<ReminderSchedule::Entry> e = schedule.Find(id);
    if (e && e->state == State::Scheduled && e->due == due) schedule.Remove(id);
}

NotificationStatus DesktopNotifier::CheckScheduledNotificationStatus(int id) {
    const std::optional<ReminderSchedule::Entry> e = schedule.Find(id);
    if (!e) return NotificationStatus::Unknown;
    if (e->state == State::Shown) return NotificationStatus::Delivered;
    if (e->due >= Shifted(Engine::Device::Current().LocalTime(), -kLateGraceSeconds))
        return NotificationStatus::Scheduled;
    // Due long ago and never shown: it will not come any more.
    schedule.Remove(id);
    return NotificationStatus::Unknown;
}

void DesktopNotifier::CancelNotification(int id) {
    const std::optional<ReminderSchedule::Entry> e = schedule.Find(id);
    if (!e) return;
    // Stopping its run also takes away what that run is showing; the close covers a run gone.
    timers.Cancel(id, e->kind == Kind::Comeback);
    if (e->state == State::Shown && e->serverId > 0) display.Close(static_cast<uint32_t>(e->serverId));
    schedule.Remove(id);
}

void DesktopNotifier::CancelAllDisplayedNotifications() {
    for (const ReminderSchedule::Entry& e : schedule.All())
        if (e.state == State::Shown) CancelNotification(e.id);
}

}  // namespace Veldane::Core
