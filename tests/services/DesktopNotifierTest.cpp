/*
 * Checks how reminders travel from the game to the desktop, with recorders at both outer ends so
 * that no command is run and nothing is really shown. The notifier chooses between a timer and
 * showing at once, the schedule on disk remembers what waits or is showing, and the timers turn
 * each choice into a command line. A case typically sets the device's clock, closes or starts the
 * game, then compares the commands, the desktop ids closed and the rows left in the schedule. The
 * last case opens the schedule file alone, over contents it cannot use.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/ScratchDir.h"
#include "services/DesktopNotifier.h"
#include "services/NotificationManager.h"
#include "services/ReminderFixture.h"
#include "services/ReminderSchedule.h"
#include "services/ReminderTimers.h"

using namespace Veldane;
using Core::DesktopNotifier;
using Core::NotificationManager;
using Core::NotificationStatus;
using Core::ReminderSchedule;
using Engine::LocalDateTime;

namespace {

// Plays the service manager: it keeps each argv and answers from scheduleStatus and waitingAnswer.
// The mutex covers both the gate and the list, because in the background case Run is called on a
// different thread from the one that holds and releases it.
class RecordingRunner final : public Core::CommandRunner {
public:
    // Waits at the gate before recording, so a held command is not in the list yet. Only a "show"
    // gets waitingAnswer as its output, and only a command with "--unit=" at index 4 returns
    // scheduleStatus; a stop or a question returns 0 even while scheduling is set to fail.
    int Run(const std::vector<std::string>& argv, std::string* output, int) override {
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return !held; });
        commands.push_back(argv);
        if (argv.size() > 2 && argv[2] == "show" && output) *output = waitingAnswer;
        return argv.size() > 4 && argv[4].rfind("--unit=", 0) == 0 ? scheduleStatus : 0;
    }
    // "schedule <unit> <time>" or "stop <unit>", enough to read a test by.
    std::vector<std::string> Summary() const {
        // No lock is taken here, so call this only when no command can still be running, as after
        // Drain in the background case.
        std::vector<std::string> out;
        for (const auto& c : commands) {
            // Works by position: the unit follows the 7 characters of "--unit=" at index 4, and
            // the time follows a 14-character prefix at index 6. A stop names its unit at index 4
            // too, and loses the 6 characters of ".timer".
            if (c.size() > 6 && c[4].rfind("--unit=", 0) == 0)
                out.push_back("schedule " + c[4].substr(7) + " " + c[6].substr(14));
            else if (c.size() > 4 && c[3] == "stop")
                out.push_back("stop " + c[4].substr(0, c[4].size() - 6));
            else if (c.size() > 4 && c[2] == "show") {
                // Units asked about start at index 4 and keep their ".timer" ending, so a question
                // reads differently from a stop.
                std::string asked = "ask";
                for (size_t i = 4; i < c.size(); ++i) asked += " " + c[i];
                out.push_back(asked);
            }
        }
        return out;
    }
    // While held, every command waits, as on a service manager that is slow to answer.
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex);
        held = true;
    }
    void Release() {
        {
            // The inner scope gives the lock back before the notify, so a woken command can take
            // it straight away.
            std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        released.notify_all();
    }
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::vector<std::vector<std::string>> commands;
    int scheduleStatus = 0;
    std::string waitingAnswer;  // what the manager says of the timers it is asked about
};

class RecordingDisplay final : public Core::ReminderDisplay {
public:
    // Answers with the id it was asked to replace, or a new one when that is 0. Two fresh
    // reminders get 100 and 101; showing again over 100 stays 100.
    uint32_t Show(const std::string& title, uint32_t replaces) override {
        shown.push_back({title, replaces});
        return replaces != 0 ? replaces : nextId++;
    }
    void Close(uint32_t id) override { closed.push_back(id); }
    struct Shown {
        std::string title;
        uint32_t replaces;
    };
    std::vector<Shown> shown;
    std::vector<uint32_t> closed;
    uint32_t nextId = 100;
};

// A moment in March 2024. January and February had 31 + 29 = 60 days that leap year, so the 15th
// is day 75.
LocalDateTime At(int day, int hour, int minute) { return {2024, 3, day, hour, minute, 0, 60 + day}; }

// Builds the real notifier, timers and schedule over the two recorders. Until a case calls
// RunInBackground, a command has been recorded by the time the call that caused it returns, so
// Summary can be read directly.
class DesktopReminders : public Testing::ReminderTest {
protected:
    void SetUp() override {
        std::string problem;
        schedule = ReminderSchedule::Open(dir.Path(), &problem);
        ASSERT_TRUE(schedule) << problem;
        ReminderTimers::Paths paths;
        paths.gameBinary = "/usr/games/veldane";
        paths.dataDir = dir.Path();
        timers = std::make_unique<Core::ReminderTimers>(paths, runner);
        desktop = std::make_unique<DesktopNotifier>(*schedule, *timers, display);
        // From here on what NotificationManager sends arrives at this notifier, which is why cases
        // can act through CloseAt and the manager's singleton.
        Use(desktop.get(), 3);
    }
    using ReminderTimers = Core::ReminderTimers;
    // Members are destroyed in reverse order, so the notifier and timers go before the recorders
    // and the schedule they were built on, and the directory goes last.
    Testing::ScratchDir dir;
    std::unique_ptr<ReminderSchedule> schedule;
    RecordingRunner runner;
    RecordingDisplay display;
    std::unique_ptr<Core::ReminderTimers> timers;
    std::unique_ptr<DesktopNotifier> desktop;
};

}  // namespace

// The reminder is due four hours after closing: 17:30 gives 21:30 and 18:00 gives 22:00, while
// 19:10 would give 23:10 and sets nothing. That second close still stops the first timer, so the
// third finds none to stop and the list holds a single stop.
TEST_F(DesktopReminders, TheComeBackReminderHasOneTimerThatEachCloseReplaces) {
    CloseAt(At(15, 17, 30));
    CloseAt(At(15, 19, 10));  // too late in the day: nothing
    CloseAt(At(15, 18, 0));
    EXPECT_EQ(runner.Summary(), (std::vector<std::string>{"schedule veldane-reminder-comeback 2024-03-15 21:30:00",
                                                          "stop veldane-reminder-comeback",
                                                          "schedule veldane-reminder-comeback 2024-03-15 22:00:00"}));
    const std::vector<ReminderSchedule::Entry> all = schedule->All();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, 1234);
    EXPECT_EQ(all[0].due, "2024-03-15 22:00:00");
    EXPECT_EQ(all[0].kind, ReminderSchedule::Kind::Comeback);
    EXPECT_FALSE(DesktopNotifier::TitleOf(all[0]).empty());
    EXPECT_TRUE(display.shown.empty()) << "nothing is on the desktop before its time";
}

// Closing at 15:00 would mean 19:00, an hour that is otherwise accepted, so it is the reminder
// already shown that keeps a new one from being set. Its desktop id, 77, is the one closed.
TEST_F(DesktopReminders, AComeBackReminderItsTimerShowedIsTakenAwayAndNoneScheduled) {
    CloseAt(At(15, 10, 0));
    schedule->MarkShown(1234, 77);  // as the timer's run records it at 14:00
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(1234), NotificationStatus::Delivered);
    CloseAt(At(15, 15, 0));
    EXPECT_EQ(runner.Summary(), (std::vector<std::string>{"schedule veldane-reminder-comeback 2024-03-15 14:00:00",
                                                          "stop veldane-reminder-comeback"}));
    EXPECT_EQ(display.closed, std::vector<uint32_t>{77});
    EXPECT_TRUE(schedule->All().empty());
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(1234), NotificationStatus::Unknown);
}

// Each is due 24 hours after it is sent and takes the next number for its unit. The first is
// already half an hour past due when the second is sent, yet its row stays, since nothing has
// marked it shown or tidied it.
TEST_F(DesktopReminders, DailyGiftRemindersEachHaveTheirOwnTimerAndPileUp) {
    device.SetLocalTime(At(15, 9, 0));
    NotificationManager::instance().SendDailyNotification();
    device.SetLocalTime(At(16, 9, 30));
    NotificationManager::instance().SendDailyNotification();
    EXPECT_EQ(runner.Summary(), (std::vector<std::string>{"schedule veldane-reminder-daily-1 2024-03-16 09:00:00",
                                                          "schedule veldane-reminder-daily-2 2024-03-17 09:30:00"}));
    ASSERT_EQ(schedule->All().size(), 2u);
    EXPECT_EQ(DesktopNotifier::TitleOf(schedule->All()[0]), "We have prepare a gift for you!");
}

TEST_F(DesktopReminders, OpenedFromAReminderEveryShownOneGoesAndTheWaitingOnesStay) {
    // The last value of a row is the id the desktop gave it, 0 while it still waits; 5 and 6 come
    // back below as the ids closed.
    schedule->Put({3, ReminderSchedule::Kind::Daily, 0, "2024-03-14 09:00:00", ReminderSchedule::State::Shown, 5});
    schedule->Put({1234, ReminderSchedule::Kind::Comeback, 2, "2024-03-14 15:00:00", ReminderSchedule::State::Shown, 6});
    schedule->Put({4, ReminderSchedule::Kind::Daily, 0, "2024-03-15 12:00:00", ReminderSchedule::State::Scheduled, 0});
    device.SetLocalTime(At(14, 16, 0));
    desktop->SetOpenedFrom(1234);
    NotificationManager::instance().Start();
    // The come-back reminder goes first, although the daily one was due six hours before it.
    EXPECT_EQ(display.closed, (std::vector<uint32_t>{6, 5}));
    EXPECT_EQ(runner.Summary(),
              (std::vector<std::string>{"stop veldane-reminder-comeback", "stop veldane-reminder-daily-3"}));
    const std::vector<ReminderSchedule::Entry> left = schedule->All();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, 4);
}

TEST_F(DesktopReminders, AtStartWhatCameDueUnseenAndWhatWasShownLongAgoIsForgotten) {
    using K = ReminderSchedule::Kind;
    using S = ReminderSchedule::State;
    schedule->Put({1, K::Daily, 0, "2024-03-10 08:00:00", S::Scheduled, 0});        // its timer was lost
    schedule->Put({2, K::Daily, 0, "2024-03-15 11:55:00", S::Scheduled, 0});        // its timer runs right now
    schedule->Put({3, K::Daily, 0, "2024-03-12 08:00:00", S::Shown, 9});            // shown days ago
    schedule->Put({1234, K::Comeback, 1, "2024-03-15 16:00:00", S::Scheduled, 0});  // still to come
    schedule->Put({5, K::Daily, 0, "2024-03-16 09:00:00", S::Scheduled, 0});        // still to come
    // The two blocks give their properties in opposite order, and only the first ends in a blank
    // line, so the answer has to be read block by block and not by line position.
    runner.waitingAnswer = "Id=veldane-reminder-daily-5.timer\nActiveState=active\n\n"
                           "ActiveState=inactive\nId=veldane-reminder-comeback.timer\n";
    device.SetLocalTime(At(15, 12, 0));
    desktop->Tidy();
    std::vector<int> left;
    for (const auto& e : schedule->All()) left.push_back(e.id);
    // At 12:00 the row due at 11:55 is kept, as its timer may be showing it at this moment; the
    // one five days overdue is dropped. What is left comes in order of due time, not of id.
    EXPECT_EQ(left, (std::vector<int>{2, 1234, 5}));
    // The one whose timer a restart lost is set again; the one still waiting is left alone.
    EXPECT_EQ(runner.Summary(),
              (std::vector<std::string>{"stop veldane-reminder-daily-1", "stop veldane-reminder-daily-3",
                                        "ask veldane-reminder-comeback.timer veldane-reminder-daily-5.timer",
                                        "schedule veldane-reminder-comeback 2024-03-15 16:00:00"}));
    // Asked about later, one that slipped by unseen is not waiting any more.
    device.SetLocalTime(At(15, 12, 30));
    // Now 35 minutes overdue and never marked shown, so it no longer counts as waiting.
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(2), NotificationStatus::Unknown);
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(1234), NotificationStatus::Scheduled);
}

TEST_F(DesktopReminders, WhatCannotBeSetOrIsNotTheGamesOwnIsNotRecorded) {
    runner.scheduleStatus = 1;
    CloseAt(At(15, 10, 0));
    EXPECT_TRUE(schedule->All().empty()) << "a reminder whose timer was refused is not kept as waiting";
    runner.scheduleStatus = 0;
    // The refused attempt was recorded as well, so the list is emptied to let the next check see
    // only what follows.
    runner.commands.clear();
    device.SetLocalTime(At(15, 10, 0));
    // The time is an hour ahead and timers are accepted again, so only the text, which is not one
    // of the game's own, can be the reason for the -1.
    EXPECT_EQ(desktop->SendNotification({"Buy coins now!", "icon_0", At(15, 11, 0)}, "channel_id", -1), -1);
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_TRUE(schedule->All().empty());
}

TEST_F(DesktopReminders, OneAlreadyDueIsShownAtOnceAndReplacesTheOneOfItsIdStillShowing) {
    device.SetLocalTime(At(15, 10, 0));
    const char* title = NotificationManager::RECONNECTION[1];
    EXPECT_EQ(desktop->SendNotification({title, "icon_0", At(15, 9, 0)}, "channel_id", 1234), 1234);
    // Due exactly now counts as already due, like the hour-old one before it. The first showing
    // got id 100, and the second replaces that one instead of adding another.
    EXPECT_EQ(desktop->SendNotification({title, "icon_0", At(15, 10, 0)}, "channel_id", 1234), 1234);
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0].title, title);
    EXPECT_EQ(display.shown[0].replaces, 0u);
    EXPECT_EQ(display.shown[1].replaces, 100u);
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_EQ(desktop->CheckScheduledNotificationStatus(1234), NotificationStatus::Delivered);
}

TEST_F(DesktopReminders, InTheGameTheServiceManagerIsAskedOnAThreadOfItsOwnInOrder) {
    // The refusal carries the due time besides the id, because each close uses 1234 again and the
    // id alone could not tell an older reminder from a newer one.
    timers->RunInBackground([this](int id, const std::string& due, const std::string& problem) {
        desktop->OnTimerRefused(id, due, problem);
    });
    runner.Hold();
    // The manager answers nothing yet, and the game goes on all the same.
    CloseAt(At(15, 10, 0));
    CloseAt(At(15, 11, 0));
    ASSERT_TRUE(schedule->Find(1234));
    // The schedule already has the second close's time, 11:00 plus four hours, while the first
    // command is still held at the gate.
    EXPECT_EQ(schedule->Find(1234)->due, "2024-03-15 15:00:00");
    // The gate must open before Drain, which would otherwise wait for a command that cannot
    // finish.
    runner.Release();
    timers->Drain();
    EXPECT_EQ(runner.Summary(), (std::vector<std::string>{"schedule veldane-reminder-comeback 2024-03-15 14:00:00",
                                                          "stop veldane-reminder-comeback",
                                                          "schedule veldane-reminder-comeback 2024-03-15 15:00:00"}));
    // A refusal arriving later takes back what it refused, and only that.
    runner.scheduleStatus = 1;
    device.SetLocalTime(At(15, 12, 0));
    const int daily = desktop->SendNotification({NotificationManager::DAILY_TEXT, "icon_0", At(16, 12, 0)},
                                                "channel_id", -1);
    // A real id comes back before the manager has answered, so it promises only that the row was
    // written; the refusal takes that row away by the time Drain returns.
    EXPECT_GT(daily, 0) << "handed over";
    timers->Drain();
    EXPECT_FALSE(schedule->Find(daily));
    EXPECT_TRUE(schedule->Find(1234)) << "the come-back reminder set earlier stays";
}

// Each round has a directory of its own, so the file set aside is always number 1. The closing Put
// shows that the new file can be written, not merely opened.
TEST(ReminderScheduleFile, ADamagedOrForeignFileIsMovedAsideAndTheScheduleStartsEmpty) {
    const char* contents[] = {"this is not a database, just some bytes that happen to be here",
                              nullptr /* a database of someone else's */};
    for (const char* content : contents) {
        Testing::ScratchDir dir;
        const std::string file = dir / ReminderSchedule::kFileName;
        if (content) {
            dir.Write(ReminderSchedule::kFileName, std::string(content) + std::string(4096, 'x'));
        } else {
            std::string problem;
            // Opening and closing a proper schedule first leaves a valid database, so the second
            // round fails on its columns and not on its format.
            auto other = ReminderSchedule::Open(dir.Path(), &problem);
            ASSERT_TRUE(other);
            other.reset();
            // Same table name, other columns.
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_exec(db, "DROP TABLE reminders; CREATE TABLE reminders (x TEXT);", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        std::string problem;
        auto schedule = ReminderSchedule::Open(dir.Path(), &problem);
        ASSERT_TRUE(schedule) << problem;
        EXPECT_TRUE(schedule->All().empty());
        EXPECT_TRUE(std::filesystem::exists(file + ".corrupt-1"));
        EXPECT_TRUE(schedule->Put({1, ReminderSchedule::Kind::Daily, 0, "2024-03-15 10:00:00",
                                   ReminderSchedule::State::Scheduled, 0}));
    }
    // A link planted where the file goes is never followed.
    Testing::ScratchDir dir;
    std::filesystem::create_symlink("/etc/passwd", dir / ReminderSchedule::kFileName);
    std::string problem;
    // Unlike a damaged file, a link is not moved aside for a fresh start: Open gives nothing back
    // and names the link in the problem.
    EXPECT_FALSE(ReminderSchedule::Open(dir.Path(), &problem));
    EXPECT_NE(problem.find("link"), std::string::npos) << problem;
}
