/*
 * Drives NotificationManager at chosen local times and checks what it leaves with the notification
 * service. The fixture installs a recording device and a recording notifier; closing the game or
 * sending the daily gift passes through the manager into the notifier's maps, which the tests then
 * read. The manager is a singleton, so its state is reset around each test. The last test goes
 * through a real World and Loader instead of calling the manager's send methods.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/World.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "services/NotificationManager.h"
#include "services/Notifier.h"
#include "services/ReminderFixture.h"
#include "services/ReminderScheduler.h"

using namespace Veldane;
using Core::NotificationManager;
using Core::NotificationStatus;
using Engine::LocalDateTime;

namespace {

// A notification service that keeps what it is asked: scheduled reminders by id, the ones shown,
// and the one the game was opened from.
class RecordingNotifier final : public Core::Notifier {
public:
    struct Sent {
        int id;
        Core::NotificationRecord record;
        std::string channel;
    };
    std::vector<Core::NotificationChannel> channels;
    // A delivered reminder stays in this map and is also in `shown`, so the two overlap. `sent` is
    // a history that nothing shortens, which lets a test tell a replaced reminder from one that
    // was never sent again.
    std::map<int, Sent> scheduled;
    std::set<int> shown;
    std::vector<Sent> sent;
    int openedFrom = -1;
    int clearedAll = 0;
    int nextId = 1;

    bool Available() const override { return true; }
    void RegisterChannel(const Core::NotificationChannel& channel) override { channels.push_back(channel); }
    int SendNotification(const Core::NotificationRecord& record, const std::string& channel, int id) override {
        // A negative id asks for a fresh one, counted from 1. With a given id the entry in
        // `scheduled` is replaced, while `sent` still grows by one.
        if (id < 0) id = nextId++;
        scheduled[id] = {id, record, channel};
        sent.push_back({id, record, channel});
        return id;
    }
    NotificationStatus CheckScheduledNotificationStatus(int id) override {
        // Looked up first because a delivered id is usually still in `scheduled` and would
        // otherwise be reported as waiting.
        if (shown.count(id)) return NotificationStatus::Delivered;
        return scheduled.count(id) ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
    }
    void CancelNotification(int id) override {
        scheduled.erase(id);
        shown.erase(id);
    }
    void CancelAllDisplayedNotifications() override {
        ++clearedAll;
        // Takes out the reminders already in the tray; those still waiting for their time stay
        // scheduled.
        for (int id : shown) scheduled.erase(id);
        shown.clear();
    }
    int LastNotificationIntent() override { return openedFrom; }
    // The reminder's time came: it is in the tray now.
    void Deliver(int id) { shown.insert(id); }
};

// A time in March 2024. January and February of that leap year have 31+29 = 60 days, so day 15 is
// day 75 of the year.
LocalDateTime At(int day, int hour, int minute) { return {2024, 3, day, hour, minute, 0, 60 + day}; }

class Reminders : public Testing::ReminderTest {
protected:
    // The fixed seed keeps whatever the manager draws at random the same from run to run.
    void SetUp() override { Use(&notifier, 7); }
    RecordingNotifier notifier;
};

}  // namespace

TEST_F(Reminders, TheComeBackReminderFollowsTheClosingHour) {
    struct Case {
        LocalDateTime closed;
        bool scheduled;
        LocalDateTime due;
    };
    // The reminder comes four hours after closing, and only for closing hours from 6 to 18. So
    // 18:59 still gives 22:59 and 6:00 gives 10:00, while 5:59 and 19:10 give nothing. A case
    // without a reminder leaves `due` empty, as it is not read.
    const Case cases[] = {
        {At(15, 17, 30), true, At(15, 21, 30)},
        {At(15, 19, 10), false, {}},
        {At(15, 18, 59), true, At(15, 22, 59)},
        {At(15, 5, 59), false, {}},
        {At(15, 6, 0), true, At(15, 10, 0)},
        {At(31, 18, 0), true, {2024, 3, 31, 22, 0, 0, 91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.closed.hour) + ":" + std::to_string(c.closed.minute));
        // Emptied so the count below speaks for this close alone and not for the case before.
        notifier.scheduled.clear();
        CloseAt(c.closed);
        // Must stop the test on a mismatch, since at() below throws for a missing id.
        ASSERT_EQ(notifier.scheduled.count(NotificationManager::reconnectionId), c.scheduled ? 1u : 0u);
        if (!c.scheduled) continue;
        const auto& s = notifier.scheduled.at(NotificationManager::reconnectionId);
        EXPECT_EQ(s.record.fireTime.hour, c.due.hour);
        EXPECT_EQ(s.record.fireTime.minute, c.due.minute);
        EXPECT_EQ(s.record.fireTime.day, c.due.day);
        EXPECT_EQ(s.record.smallIcon, "icon_0");
        EXPECT_EQ(s.channel, "channel_id");
        bool known = false;
        for (const char* title : NotificationManager::RECONNECTION) known = known || s.record.title == title;
        EXPECT_TRUE(known) << s.record.title;
    }
}

TEST_F(Reminders, TwoClosesLeaveOneComeBackReminderTimedFromTheSecond) {
    CloseAt(At(15, 10, 0));
    CloseAt(At(15, 12, 45));
    // Both closes use the one fixed id, so the second takes the first one's place: 12:45 plus four
    // hours is 16:45.
    EXPECT_EQ(notifier.scheduled.size(), 1u);
    const auto& s = notifier.scheduled.at(NotificationManager::reconnectionId);
    EXPECT_EQ(s.record.fireTime.hour, 16);
    EXPECT_EQ(s.record.fireTime.minute, 45);
}

TEST_F(Reminders, AComeBackReminderStillShowingIsTakenAwayAndNoneScheduled) {
    CloseAt(At(15, 10, 0));
    notifier.Deliver(NotificationManager::reconnectionId);
    // 14:30 is within the hours that normally earn a reminder, so only the unread one in the tray
    // can be why none is scheduled.
    CloseAt(At(15, 14, 30));
    EXPECT_TRUE(notifier.scheduled.empty());
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(notifier.sent.size(), 1u) << "nothing new was sent";
}

TEST_F(Reminders, DailyGiftRemindersComeADayLaterAndPileUp) {
    // Ten minutes before the month ends, so the day added has to carry into April: day 91 becomes
    // day 92, 1 April at 23.
    device.SetLocalTime(At(31, 23, 50));
    NotificationManager::instance().SendDailyNotification();
    device.SetLocalTime({2024, 4, 2, 8, 0, 0, 93});
    NotificationManager::instance().SendDailyNotification();
    ASSERT_EQ(notifier.scheduled.size(), 2u);
    const auto& first = notifier.sent[0];
    EXPECT_EQ(first.record.title, "We have prepare a gift for you!");
    EXPECT_EQ(first.record.fireTime.month, 4);
    EXPECT_EQ(first.record.fireTime.day, 1);
    EXPECT_EQ(first.record.fireTime.hour, 23);
    EXPECT_EQ(first.record.fireTime.dayOfYear, 92);
    // Unlike the come-back reminder, each gift reminder needs an id of its own, or the second
    // would overwrite the first.
    EXPECT_NE(notifier.sent[0].id, notifier.sent[1].id);
}

TEST_F(Reminders, OpenedFromAReminderEveryShownOneIsClearedOnceAtTheStart) {
    // Passing -1 lets the notifier choose, and its first choice is 1, the id delivered on the next
    // line.
    notifier.SendNotification({"We have prepare a gift for you!", "icon_0", At(14, 9, 0)}, "channel_id", -1);
    notifier.Deliver(1);
    CloseAt(At(14, 11, 0));
    notifier.Deliver(NotificationManager::reconnectionId);
    notifier.openedFrom = NotificationManager::reconnectionId;
    // Two reminders are in the tray here, but the game was opened from one. Start() has to
    // register the channel and clear both with a single call.
    NotificationManager::instance().Start();
    ASSERT_EQ(notifier.channels.size(), 1u);
    EXPECT_EQ(notifier.channels[0].id, "channel_id");
    EXPECT_EQ(notifier.channels[0].name, "Default Chanel");
    EXPECT_EQ(notifier.channels[0].description, "Generic notifications");
    EXPECT_EQ(notifier.channels[0].importance, 4);
    EXPECT_TRUE(notifier.shown.empty());
    EXPECT_EQ(notifier.clearedAll, 1);
    NotificationManager::instance().Start();  // a later scene's loader: nothing again
    EXPECT_EQ(notifier.channels.size(), 1u);
    EXPECT_EQ(notifier.clearedAll, 1);

    // Opened the ordinary way, the tray is left as it is.
    NotificationManager::instance().Reset();
    // Reset() makes the manager forget that it has started, so the Start() below does its work
    // again, this time with -1, meaning no reminder opened the game.
    notifier.openedFrom = -1;
    notifier.Deliver(1);
    NotificationManager::instance().Start();
    EXPECT_EQ(notifier.shown.size(), 1u);
}

TEST_F(Reminders, WithoutANotificationServiceNothingHappens) {
    // Even with no notifier set, Current() must still return an object, one that says it is not
    // available. TearDown puts the earlier notifier back in any case.
    Core::Notifier::SetCurrent(nullptr);
    CloseAt(At(15, 10, 0));
    NotificationManager::instance().SendDailyNotification();
    NotificationManager::instance().Start();
    EXPECT_TRUE(notifier.sent.empty());
    EXPECT_TRUE(notifier.channels.empty());
    EXPECT_FALSE(Core::Notifier::Current().Available());
}

TEST_F(Reminders, TheGameClosingAndTheDailyGiftScheduleThroughTheGamesOwnObjects) {
    // Stays the local time throughout, so the reminder left at the end is due at 11:20 plus four
    // hours, which is hour 15.
    device.SetLocalTime(At(15, 11, 20));
    {
        // Held in a block of its own because destroying the world is what closes the game here;
        // the come-back reminder may appear only after the closing brace.
        Engine::World world;
        world.RegisterScene("A", [](Engine::World& w) { w.CreateObject("Loader").AddComponent<Game::Common::Loader>(); });
        world.LoadScene("A");
        world.Step();
        ASSERT_NE(Game::Common::PuzzleMatchManager::instance, nullptr);
        EXPECT_EQ(notifier.channels.size(), 1u) << "the first scene's loader made the channel";
        Core::ReminderScheduler::Current().ScheduleDailyGiftReminder();  // as the map does with a gift
        EXPECT_EQ(notifier.scheduled.size(), 1u);
        EXPECT_EQ(notifier.scheduled.count(NotificationManager::reconnectionId), 0u) << "not while playing";
    }
    // The persistent manager went with the world, as at the end of the run.
    ASSERT_EQ(notifier.scheduled.count(NotificationManager::reconnectionId), 1u);
    EXPECT_EQ(notifier.scheduled.at(NotificationManager::reconnectionId).record.fireTime.hour, 15);
}
