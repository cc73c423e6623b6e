/*
 * Builds the daily-gift and come-back reminders from the device's local time and passes them to
 * the current notifier. Start registers the channel and then clears away a reminder that opened
 * the game; the senders name that channel but do not register it, so Start or CreateChannel comes
 * first. The notifier is looked up on each call rather than kept.
 */
#include "services/NotificationManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "logging/JLog.h"
#include "logging/JTags.h"

namespace Veldane::Core {

namespace {

constexpr int64_t kDaySeconds = 24 * 60 * 60;

std::string Stamp(const Engine::LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

}  // namespace

NotificationManager& NotificationManager::instance() {
    static NotificationManager manager;
    return manager;
}

// Setting the lowest bit keeps the clock-derived seed from being zero.
NotificationManager::NotificationManager()
    : random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u) {}

Engine::LocalDateTime NotificationManager::AddSeconds(const Engine::LocalDateTime& time, int64_t seconds) {
    // Worked on the wall clock as written: "four hours later" reads four hours on the clock face.
    std::tm tm{};
    tm.tm_year = time.year - 1900;
    tm.tm_mon = time.month - 1;
    tm.tm_mday = time.day;
    tm.tm_hour = time.hour;
    tm.tm_min = time.minute;
    tm.tm_sec = time.second;
    // Writing and reading the fields as universal time keeps daylight-saving changes out of the
    // sum, and the round trip carries over days, months and leap years: 2024-02-28 22:30 plus
    // 14400 seconds becomes 2024-02-29 02:30.
    const std::time_t moved = timegm(&tm) + static_cast<std::time_t>(seconds);
    std::tm out{};
    gmtime_r(&moved, &out);
    return Engine::LocalDateTime::From(out);
}

void NotificationManager::Start() {
    if (started) return;
    started = true;
    CreateChannel();
    CheckLastNotification();
}

void NotificationManager::CreateChannel() {
    if (isCreatedChannel) return;
    Notifier::Current().RegisterChannel({channelId, "Default Chanel", "Generic notifications", 4});
    isCreatedChannel = true;
}

void NotificationManager::CheckLastNotification() {
    Notifier& notifier = Notifier::Current();
    const int opened = notifier.LastNotificationIntent();
    // Negative means no reminder opened the game; the tray is then left as it is.
    if (opened < 0) return;
    Logging::JLog::LogFormat(Logging::JTags::NOTIFICATION, "opened from reminder %d; clearing the tray", opened);
    notifier.CancelNotification(opened);
    notifier.CancelAllDisplayedNotifications();
}

std::string NotificationManager::GetRandomReconnectionText() {
    // The bound comes from the array, so a title added to RECONNECTION is drawn without a change
    // here.
    return RECONNECTION[static_cast<size_t>(random.Range(static_cast<int>(RECONNECTION.size())))];
}

NotificationRecord NotificationManager::CreateNotification(const std::string& text,
                                                           const Engine::LocalDateTime& fireTime) const {
    return NotificationRecord{text, SMALL_ICON, fireTime};
}

void NotificationManager::SendDailyNotification() {
    const Engine::LocalDateTime now = Engine::Device::Current().LocalTime();
    const NotificationRecord record = CreateNotification(DAILY_TEXT, AddSeconds(now, kDaySeconds));
    // The service gives each its own id: daily reminders pile up, one per gift.
    const int id = Notifier::Current().SendNotification(record, channelId, -1);
    Logging::JLog::LogFormat(Logging::JTags::NOTIFICATION, "daily gift reminder %d for %s", id,
                             Stamp(record.fireTime).c_str());
}

void NotificationManager::SendReconnectionNotification() {
    const Engine::LocalDateTime now = Engine::Device::Current().LocalTime();
    // Whole hours are compared, so 18:59 still passes and 19:00 does not; with four hours added,
    // reminders fall due between 10:00 and 22:59.
    if (now.hour < 6 || now.hour > 18) return;  // nobody is reminded in the night
    const NotificationRecord record =
        CreateNotification(GetRandomReconnectionText(), AddSeconds(now, int64_t{kComebackHours} * 3600));
    Notifier& notifier = Notifier::Current();
    switch (notifier.CheckScheduledNotificationStatus(reconnectionId)) {
        case NotificationStatus::Delivered:
            // The last one is still showing: take it away and let that be the reminder.
            notifier.CancelNotification(reconnectionId);
            return;
        case NotificationStatus::Scheduled:
            // Withdrawn so that the one sent below, counted from this closing, takes its place
            // under the same id; only one come-back reminder waits at a time.
            notifier.CancelNotification(reconnectionId);
            break;
        case NotificationStatus::Unavailable:
        case NotificationStatus::Unknown:
            break;
    }
    notifier.SendNotification(record, channelId, reconnectionId);
    Logging::JLog::LogFormat(Logging::JTags::NOTIFICATION, "come-back reminder for %s",
                             Stamp(record.fireTime).c_str());
}

}  // namespace Veldane::Core
