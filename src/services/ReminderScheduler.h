#pragma once

namespace Veldane::Core {

// Local reminders the level map asks for: the game's NotificationManager unless a test installs
// another (the counting one below).
class ReminderScheduler {
public:
    virtual ~ReminderScheduler() = default;
    // The reminder that the next daily gift is ready, a day after the one just handed out.
    virtual void ScheduleDailyGiftReminder() = 0;

    static ReminderScheduler& Current();
    // Installs `scheduler` (not owned), or the game's own for nullptr; returns the previous one.
    static ReminderScheduler* SetCurrent(ReminderScheduler* scheduler);
};

class CountingReminderScheduler final : public ReminderScheduler {
public:
    void ScheduleDailyGiftReminder() override { ++dailyGiftRequests; }
    int dailyGiftRequests = 0;
};

}  // namespace Veldane::Core
