#pragma once
#include <string>

#include "services/Notifier.h"
#include "services/ReminderDisplay.h"
#include "services/ReminderSchedule.h"
#include "services/ReminderTimers.h"

namespace Veldane::Core {

// Reminders on a Linux desktop: one already due is shown at once through the desktop's
// notification service; one due later gets a per-user timer that shows it when its time comes,
// whether the game still runs or not. What was asked for is kept in the schedule, so the
// come-back reminder's state (waiting, shown) is known across runs and a reminder whose time
// passed unseen (its timer lost with a restart of the machine) is dropped, never repeated.
// Only the game's own titles are carried. Main thread.
class DesktopNotifier final : public Notifier {
public:
    DesktopNotifier(ReminderSchedule& schedule, ReminderTimers& timers, ReminderDisplay& display);

    // At start: forgets what can no longer come (due and never shown) and what was shown long ago,
    // and sets again the timers of those still to come that a restart of the machine lost.
    void Tidy();
    // The timer of reminder `id` due at `due` was refused: it is not waiting after all (unless a
    // newer one has taken its id since). Any thread.
    void OnTimerRefused(int id, const std::string& due, const std::string& problem);
    // The game was started by a press on reminder `id`.
    void SetOpenedFrom(int id) { openedFrom = id; }

    bool Available() const override { return true; }
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const NotificationRecord& record, const std::string& channelId, int id) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void CancelNotification(int id) override;
    void CancelAllDisplayedNotifications() override;
    int LastNotificationIntent() override { return openedFrom; }

    // The title of a stored reminder, from the game's own texts; empty for an unknown one.
    static std::string TitleOf(const ReminderSchedule::Entry& entry);
    // Which of the game's own texts `title` is, for `kind`; -1 for any other.
    static int TextIndexOf(const std::string& title, ReminderSchedule::Kind kind);

private:
    std::string Now() const;
    static bool IsComeback(int id);

    ReminderSchedule& schedule;
    ReminderTimers& timers;
    ReminderDisplay& display;
    int openedFrom = -1;
};

}  // namespace Veldane::Core
