/*
 * Checks the systemd commands with which ReminderTimers sets, stops and queries reminder timers.
 * Most tests use a runner that records argument lists and answers with a status and text of the
 * test's choosing, so exact commands and refusals can be compared without a service manager. The
 * last test runs real timers in the user's session under a unit prefix of its own, and is skipped
 * where no user manager is present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "services/ReminderProvider.h"
#include "services/ReminderTimers.h"

using namespace Veldane;
using Core::ReminderTimers;

namespace {

// Keeps every command it is given and runs none.
class RecordingRunner final : public Core::CommandRunner {
public:
    // `status` and `answer` are set by a test before the call, to play a service manager that
    // accepts or refuses.
    int Run(const std::vector<std::string>& argv, std::string* output, int) override {
        commands.push_back(argv);
        if (output) *output = answer;
        return status;
    }
    std::vector<std::vector<std::string>> commands;
    int status = 0;
    std::string answer;
};

// Sets only the game's binary and data folder; the systemd program paths keep their defaults,
// which the expected commands below spell out.
ReminderTimers::Paths TestPaths() {
    ReminderTimers::Paths p;
    p.gameBinary = "/opt/veldane/bin/veldane";
    p.dataDir = "/home/sailor/.local/share/veldane";
    return p;
}

const Engine::LocalDateTime kDue{2026, 12, 26, 21, 30, 0, 360};

}  // namespace

TEST(ReminderTimers, SchedulingReschedulingAndCancellingRunExactlyTheseCommands) {
    RecordingRunner runner;
    ReminderTimers timers(TestPaths(), runner);
    std::string problem;
    // The flag selects the kind of reminder. With true the unit has the one fixed come-back name,
    // and 1234 appears only as the argument to notify; with false the id is part of the unit name.
    ASSERT_TRUE(timers.Schedule(1234, true, kDue, &problem)) << problem;
    timers.Cancel(1234, true);
    ASSERT_TRUE(timers.Schedule(1234, true, {2026, 12, 26, 22, 5, 0, 360}, &problem));
    ASSERT_TRUE(timers.Schedule(7, false, {2026, 12, 27, 9, 0, 0, 361}, &problem));
    timers.Cancel(7, false);
    // Each cancel stops the timer and also the service it starts. The -- ends systemd-run's own
    // options, so what follows belongs to the game's command line.
    const std::vector<std::vector<std::string>> expected = {
        {"/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=veldane-reminder-comeback",
         "--description=Veldane reminder", "--on-calendar=2026-12-26 21:30:00", "--", "/opt/veldane/bin/veldane",
         "notify", "--reminder", "1234", "--data-dir", "/home/sailor/.local/share/veldane"},
        {"/usr/bin/systemctl", "--user", "--quiet", "stop", "veldane-reminder-comeback.timer",
         "veldane-reminder-comeback.service"},
        {"/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=veldane-reminder-comeback",
         "--description=Veldane reminder", "--on-calendar=2026-12-26 22:05:00", "--", "/opt/veldane/bin/veldane",
         "notify", "--reminder", "1234", "--data-dir", "/home/sailor/.local/share/veldane"},
        {"/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=veldane-reminder-daily-7",
         "--description=Veldane reminder", "--on-calendar=2026-12-27 09:00:00", "--", "/opt/veldane/bin/veldane",
         "notify", "--reminder", "7", "--data-dir", "/home/sailor/.local/share/veldane"},
        {"/usr/bin/systemctl", "--user", "--quiet", "stop", "veldane-reminder-daily-7.timer",
         "veldane-reminder-daily-7.service"},
    };
    // Comparing the whole list also catches an extra command or a changed order.
    EXPECT_EQ(runner.commands, expected);
    // A single show call asks about several timers, named in the order the reminders were given.
    EXPECT_EQ(timers.StateCommand({{1234, true}, {7, false}}),
              (std::vector<std::string>{"/usr/bin/systemctl", "--user", "show", "--property=Id,ActiveState",
                                        "veldane-reminder-comeback.timer", "veldane-reminder-daily-7.timer"}));
    // Has neither a unit name nor a calendar time, so systemd picks a name and starts the game at
    // once.
    EXPECT_EQ(timers.OpenGameCommand(1234),
              (std::vector<std::string>{"/usr/bin/systemd-run", "--user", "--quiet", "--collect",
                                        "--description=Veldane", "--", "/opt/veldane/bin/veldane", "--from-reminder",
                                        "1234", "--data-dir", "/home/sailor/.local/share/veldane"}));
}

TEST(ReminderTimers, ARefusalOfTheServiceManagerIsReportedWithItsWords) {
    RecordingRunner runner;
    runner.status = 1;
    runner.answer = "Failed to connect to bus: No medium found\n";
    ReminderTimers timers(TestPaths(), runner);
    std::string problem;
    // A nonzero status makes Schedule return false. The message joins the program, its status and
    // its output, without the newline that ended it.
    EXPECT_FALSE(timers.Schedule(3, false, kDue, &problem));
    EXPECT_EQ(problem, "/usr/bin/systemd-run answered 1: Failed to connect to bus: No medium found");
}

TEST(ReminderTimers, OnlyCheckedNamesTimesAndPathsEverReachACommand) {
    struct PathCase {
        const char* path;
        bool safe;
    };
    // An accepted path is absolute, has no part that is just . or .., and keeps to a small set of
    // ASCII characters, in which space, plus, dash and dot are allowed. The percent sign is
    // refused because systemd expands it in unit settings, and the newline because it could begin
    // another setting.
    const PathCase paths[] = {
        {"/home/sailor/.local/share/veldane", true},
        {"/home/John Smith/.local/share/veldane", true},
        {"/opt/veldane-1.0+git/bin/veldane", true},
        {"relative/data", false},
        {"", false},
        {"/home/sailor/../root", false},
        {"/home/./sailor", false},
        {"/home/sailor/%h", false},
        {"/home/$USER/data", false},
        {"/home/sailor;rm -rf ~", false},
        {"/home/sailor\n--on-active=1", false},
        {"/home/s\xc3\xa4ilor", false},
        {"/home/`id`", false},
    };
    for (const PathCase& c : paths) EXPECT_EQ(ReminderTimers::IsSafePath(c.path), c.safe) << c.path;

    RecordingRunner runner;
    ReminderTimers timers(TestPaths(), runner);
    struct UnitCase {
        const char* unit;
        bool ours;
    };
    // A daily unit ends in a number of one to nine digits with no leading zero: 999999999 is
    // accepted, while 0, 01 and 1234567890 are not. The whole name has to match, so a suffix such
    // as .timer is refused too.
    const UnitCase units[] = {
        {"veldane-reminder-comeback", true},  {"veldane-reminder-daily-1", true},
        {"veldane-reminder-daily-999999999", true}, {"veldane-reminder-daily-0", false},
        {"veldane-reminder-daily-01", false}, {"veldane-reminder-daily-1234567890", false},
        {"veldane-reminder-daily-", false},   {"veldane-reminder-daily-1.timer", false},
        {"veldane-reminder-comeback2", false}, {"other-comeback", false},
    };
    for (const UnitCase& c : units) EXPECT_EQ(timers.IsReminderUnit(c.unit), c.ours) << c.unit;

    // Any part failing its check: no command at all, and nothing is run.
    ReminderTimers::Paths bad = TestPaths();
    // One unacceptable path is enough: ScheduleCommand then gives an empty list, and Schedule has
    // to fail instead of running it.
    bad.dataDir = "/home/sailor/%t";
    ReminderTimers refused(bad, runner);
    std::string problem;
    EXPECT_TRUE(refused.ScheduleCommand(5, false, kDue).empty());
    EXPECT_FALSE(refused.Schedule(5, false, kDue, &problem));
    // The same holds for id 0, a five-digit year and a prefix with a space in it.
    EXPECT_TRUE(timers.ScheduleCommand(0, false, kDue).empty());
    EXPECT_TRUE(timers.ScheduleCommand(5, false, {20260, 1, 1, 0, 0, 0, 1}).empty());
    EXPECT_TRUE(ReminderTimers(TestPaths(), runner, "bad prefix").ScheduleCommand(5, false, kDue).empty());
    // All the timers in this test share this runner, so an empty list shows that neither the
    // refused Schedule nor any of the command builders ran something.
    EXPECT_TRUE(runner.commands.empty());
}

TEST(ReminderTimers, OnTheSessionsOwnServiceManagerATimerIsSetReplacedAndStopped) {
    std::string why;
    if (!Core::ReminderProvider::UserManagerPresent(&why)) GTEST_SKIP() << why;
    // Units of the test's own, so the player's reminders on this machine are never touched.
    const std::string prefix = "veldane-test-" + std::to_string(getpid());
    ReminderTimers::Paths paths = Core::ReminderProvider::DesktopPaths("/tmp");
    // Were a timer to fire, it would run a program that does nothing.
    paths.gameBinary = "/usr/bin/true";
    ReminderTimers timers(paths, Core::CommandRunner::System(), prefix);
    const auto active = [&](const std::string& unit) {
        std::string output;
        Core::CommandRunner::System().Run({paths.systemctl, "--user", "is-active", unit + ".timer"}, &output);
        // is-active prints one word, and inactive contains active, so the match has to be at the
        // start of the output.
        return output.rfind("active", 0) == 0;
    };
    // Far enough ahead that the timers cannot elapse during the test.
    const Engine::LocalDateTime later{2099, 1, 1, 12, 0, 0, 1};
    std::string problem;
    ASSERT_TRUE(timers.Schedule(1234, true, later, &problem)) << problem;
    EXPECT_TRUE(active(prefix + "-comeback"));
    timers.Cancel(1234, true);
    EXPECT_FALSE(active(prefix + "-comeback"));
    // Works only if the cancel really removed the unit, since systemd-run refuses a name that
    // still exists.
    ASSERT_TRUE(timers.Schedule(1234, true, later, &problem)) << problem;
    ASSERT_TRUE(timers.Schedule(1, false, later, &problem)) << problem;
    EXPECT_TRUE(active(prefix + "-comeback"));
    EXPECT_TRUE(active(prefix + "-daily-1"));
    std::vector<bool> waiting;
    // Answers come in the order asked. Id 2 was never scheduled, so the middle one is false.
    ASSERT_TRUE(timers.Waiting({{1, false}, {2, false}, {1234, true}}, &waiting));
    EXPECT_EQ(waiting, (std::vector<bool>{true, false, true}));
    timers.Cancel(1234, true);
    timers.Cancel(1, false);
    EXPECT_FALSE(active(prefix + "-comeback"));
    EXPECT_FALSE(active(prefix + "-daily-1"));
}
