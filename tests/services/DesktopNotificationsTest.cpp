/*
 * Sends reminders over a session bus to a test notification server and checks both ends: what the
 * server received, and what the caller or the stored schedule holds afterwards. The fixture sets
 * up bus and server and skips the test when either is unavailable. Where the call under test
 * blocks until its reminder ends, a second thread plays the part of the player.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "engine/ScratchDir.h"
#include "services/DesktopNotifications.h"
#include "services/NotificationManager.h"
#include "services/PrivateSessionBus.h"
#include "services/ReminderProvider.h"
#include "services/ReminderSchedule.h"
#include "services/TestNotificationServer.h"

using namespace Veldane;
using Core::DesktopNotifications;
using Core::ReminderSchedule;
using Testing::TestNotificationServer;

namespace {

// Every test here talks to a notification service of its own on a session bus of its own.
class DesktopBus : public ::testing::Test {
protected:
    // A skip here also keeps the test body from running, so the tests can use the server without
    // checking the pointer.
    void SetUp() override {
        if (!DesktopNotifications::Built()) GTEST_SKIP() << "this build has no desktop notifications (libnotify)";
        std::string why;
        const std::string address = Testing::PrivateSessionBus::Address(&why);
        if (address.empty()) GTEST_SKIP() << "no private session bus: " << why;
        server = std::make_unique<TestNotificationServer>(address);
        if (!server->Ready()) GTEST_SKIP() << "the test's notification service could not take its name on the bus";
    }
    std::unique_ptr<TestNotificationServer> server;
};

}  // namespace

TEST_F(DesktopBus, AReminderArrivesWithItsTitleNoBodyAndTheGamesIconAndCanBeReplacedAndTakenAway) {
    std::string why;
    ASSERT_TRUE(DesktopNotifications::Probe(&why)) << why;
    DesktopNotifications desktop("/tmp/veldane-icons/icon_0.png");
    // The 0 means there is no earlier reminder to replace; the id that comes back is passed to the
    // next call for that purpose.
    const uint32_t first = desktop.Show(Core::NotificationManager::RECONNECTION[0], 0);
    ASSERT_NE(first, 0u);
    const uint32_t second = desktop.Show("Captain we are ready to sail!", first);
    EXPECT_EQ(second, first) << "the same reminder is replaced, not shown twice";
    desktop.Close(second);

    const std::vector<TestNotificationServer::Received> sent = server->Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].summary, "Captain, it is time to collect treasures! ");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].icon, "/tmp/veldane-icons/icon_0.png");
    EXPECT_EQ(sent[0].appName, "Veldane");
    EXPECT_EQ(sent[0].replaces, 0u);
    EXPECT_EQ(sent[1].summary, "Captain we are ready to sail!");
    EXPECT_EQ(sent[1].replaces, first);
    // Only one id is expected, since the replacement kept the id of the first reminder.
    EXPECT_EQ(server->Closed(), std::vector<uint32_t>{first});
    EXPECT_TRUE(server->Displayed().empty());
}

TEST_F(DesktopBus, AShownReminderWaitsForThePlayerOrForTheGameToStopIt) {
    using Outcome = DesktopNotifications::Outcome;
    struct Case {
        const char* what;
        Outcome expected;
    };
    const Case cases[] = {{"dismiss", Outcome::Closed}, {"press", Outcome::Pressed}, {"stop", Outcome::Stopped}};
    DesktopNotifications desktop("");
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server keeps what earlier cases sent, so the player waits for the first, second and
        // third reminder in turn.
        ++count;
        const std::string action = c.what;
        // Started before ShowAndWait, which blocks this thread until the reminder is dismissed,
        // pressed or stopped.
        std::thread player([&, action] {
            if (!server->WaitForSent(count)) return;
            const uint32_t id = server->Sent().back().id;
            if (action == "dismiss") server->Dismiss(id);
            if (action == "press") server->Press(id);
            // The signal goes to the whole test process, which SIGTERM would end by default, so
            // this case relies on ShowAndWait taking the signal over while it waits.
            if (action == "stop") kill(getpid(), SIGTERM);  // as stopping the timer's run does
        });
        uint32_t shownAs = 0;
        const Outcome outcome = desktop.ShowAndWait("We have prepare a gift for you!", 20,
                                                    [&](uint32_t id) { shownAs = id; });
        // Joined before the checks, since the thread uses locals of this loop by reference.
        player.join();
        EXPECT_EQ(outcome, c.expected);
        EXPECT_EQ(shownAs, server->Sent().back().id);
        EXPECT_EQ(server->Sent().back().actions, (std::vector<std::string>{"default", "Open"}));
        EXPECT_TRUE(server->Displayed().empty()) << "a stopped run takes its reminder away";
    }
    // Dismissing and pressing end the reminder from the server's side, so three cases leave one
    // close request from the game.
    EXPECT_EQ(server->Closed().size(), 1u) << "only the stopped one was closed by the game";
}

TEST_F(DesktopBus, TheTimersRunShowsAWantedReminderOnceAndForgetsItWhenDismissed) {
    Testing::ScratchDir dir;
    {
        // The inner block lets go of the schedule before the run and the player thread open the
        // same directory.
        std::string problem;
        auto schedule = ReminderSchedule::Open(dir.Path(), &problem);
        ASSERT_TRUE(schedule) << problem;
        schedule->Put({1234, ReminderSchedule::Kind::Comeback, 3, "2024-03-15 14:00:00",
                       ReminderSchedule::State::Scheduled, 0});
        // An entry already marked as shown, used further down to check that a second run does not
        // show it again.
        schedule->Put({8, ReminderSchedule::Kind::Daily, 0, "2024-03-15 09:00:00", ReminderSchedule::State::Shown, 4});
    }
    // Stays at -1 until the player thread has seen the entry marked as shown. It is read here only
    // after the join, so the two threads never touch it at once.
    int64_t recordedAs = -1;
    std::thread player([&] {
        if (!server->WaitForSent(1)) return;
        std::string problem;
        auto schedule = ReminderSchedule::Open(dir.Path(), &problem);
        // Recorded once the desktop has answered with its id.
        for (int i = 0; i < 500 && recordedAs < 0; ++i) {
            // Polls every 10 ms for at most 500 rounds, about 5 s, because the state is written a
            // little after the server receives the reminder.
            if (auto e = schedule->Find(1234); e && e->state == ReminderSchedule::State::Shown) recordedAs = e->serverId;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Dismissing makes the run forget the entry, so it has to wait until the id has been read.
        // It also happens when the polling gives up, which lets the blocked run end and the join
        // return.
        server->Dismiss(server->Sent().back().id);
    });
    const std::vector<std::string> args = {"--reminder", "1234", "--data-dir", dir.Path()};
    EXPECT_EQ(Core::ReminderProvider::RunNotifyCommand(args, "/icons/icon_0.png"), 0);
    player.join();
    ASSERT_EQ(server->Sent().size(), 1u);
    EXPECT_EQ(server->Sent()[0].summary, "Captain we are ready to sail!");
    EXPECT_EQ(server->Sent()[0].icon, "/icons/icon_0.png");
    EXPECT_EQ(recordedAs, static_cast<int64_t>(server->Sent()[0].id)) << "recorded as shown while it showed";

    // Dismissed, it is forgotten; run again (or for one already shown) nothing new appears.
    EXPECT_EQ(Core::ReminderProvider::RunNotifyCommand(args, ""), 0);
    // Having nothing to show is no error: the status is 0 for the forgotten entry and for the one
    // already shown.
    EXPECT_EQ(Core::ReminderProvider::RunNotifyCommand({"--reminder", "8", "--data-dir", dir.Path()}, ""), 0);
    EXPECT_EQ(server->Sent().size(), 1u);
    std::string problem;
    auto schedule = ReminderSchedule::Open(dir.Path(), &problem);
    EXPECT_FALSE(schedule->Find(1234));
    // Entry 8 was never dismissed, so it stays in the schedule.
    EXPECT_TRUE(schedule->Find(8));
    // An id that is not a number gives status 2, unlike the 0 for an id that is merely unknown.
    EXPECT_EQ(Core::ReminderProvider::RunNotifyCommand({"--reminder", "x1", "--data-dir", dir.Path()}, ""), 2);
}
