#pragma once
#include <string>

#include "engine/Device.h"

namespace Veldane::Core {

// The one channel reminders go out on.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 4;  // 4: high, shown at once with a sound where the desktop allows
};

// A reminder: a title without a body, the small icon, and when it is due (local time).
struct NotificationRecord {
    std::string title;
    std::string smallIcon;
    Engine::LocalDateTime fireTime;
};

enum class NotificationStatus {
    Unavailable,  // there is no notification service
    Unknown,      // nothing is known of that id
    Scheduled,    // waiting for its time
    Delivered,    // shown, and still in the tray
};

// The desktop's notification service, as the reminders need it. A provider where there is none
// (no session bus, no per-user service manager) makes every call a no-op.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual bool Available() const = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Sends `record` on `channelId` with `id`, or with an id of the service's choosing when `id`
    // is negative; the id used, or -1 when nothing was sent.
    virtual int SendNotification(const NotificationRecord& record, const std::string& channelId, int id) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    // Cancels a scheduled one, or removes it from the tray when shown.
    virtual void CancelNotification(int id) = 0;
    virtual void CancelAllDisplayedNotifications() = 0;
    // The reminder whose press opened the game this time, or -1.
    virtual int LastNotificationIntent() = 0;

    // The provider in use: the null one unless another was installed.
    static Notifier& Current();
    // Installs `notifier` (not owned; must outlive its use), or the null one for nullptr.
    static Notifier* SetCurrent(Notifier* notifier);
};

class NullNotifier final : public Notifier {
public:
    bool Available() const override { return false; }
    void RegisterChannel(const NotificationChannel&) override {}
    int SendNotification(const NotificationRecord&, const std::string&, int) override { return -1; }
    NotificationStatus CheckScheduledNotificationStatus(int) override { return NotificationStatus::Unavailable; }
    void CancelNotification(int) override {}
    void CancelAllDisplayedNotifications() override {}
    int LastNotificationIntent() override { return -1; }
};

}  // namespace Veldane::Core
