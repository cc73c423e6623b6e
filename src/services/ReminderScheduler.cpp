/*
 * Routes the request for a daily gift reminder through one process-wide pointer that is never
 * null, so a test can swap in its own scheduler and afterwards put back the one SetCurrent
 * returned.
 */
#include "services/ReminderScheduler.h"

#include "services/NotificationManager.h"

namespace Veldane::Core {

namespace {
// The game's own reminders, unless a test installed another scheduler.
class NotificationReminders final : public ReminderScheduler {
public:
    void ScheduleDailyGiftReminder() override { NotificationManager::instance().SendDailyNotification(); }
};
NotificationReminders reminders;
ReminderScheduler* current = &reminders;
}  // namespace

ReminderScheduler& ReminderScheduler::Current() {
    return *current;
}

ReminderScheduler* ReminderScheduler::SetCurrent(ReminderScheduler* scheduler) {
    ReminderScheduler* previous = current;
    current = scheduler ? scheduler : &reminders;
    return previous;
}

}  // namespace Veldane::Core
