/*
 * Checks the desktop device, which turns game requests into log lines, clipboard text, a started
 * program or pad rumble, and the recording device, which only notes what it was asked. The desktop
 * device reaches the outside through replaceable members (clipboard, opener, rumble and
 * rumbleAvailable), so the tests plug in lambdas or a small script and look at what arrives.
 * Device ids are made from temporary machine-id files. The log sink, the log level and the current
 * device are global, so each test that changes one saves or resets it before it ends.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include <filesystem>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Device.h"
#include "logging/DebugLog.h"

using namespace Veldane::Engine;
using Veldane::Logging::DebugLog;
using Veldane::Logging::LogLevel;

namespace {

// Creates a uniquely named file, fills it and returns its path; the caller removes it. mkstemp
// replaces the X's in the array, so the array must be writable. The unnamed stream closes at the
// end of its statement, so the content is on disk before the path is returned.
std::string WriteTempFile(const std::string& content) {
    char name[] = "/tmp/veldane-machine-id-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    std::ofstream(name) << content;
    return name;
}

// An empty string passes, so callers check the length as well. The casts are needed because the
// character functions are undefined for negative char values.
bool IsLowerHex(const std::string& s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}  // namespace

// Vibrations go to the log; a share reaches the window's clipboard when there is one, and says
// whether it did; quitting sets the flag.
TEST(DesktopDevice, ActionsReachTheLogTheClipboardAndQuitSetsTheFlag) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The sink copies each text, because a string_view does not keep the characters it points to
    // alive.
    auto previous =
        DebugLog::SetSink([&](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
    const LogLevel previousLevel = DebugLog::SetMinimumLevel(LogLevel::Info);
    DesktopDevice device("/nonexistent/machine-id");
    device.Vibrate(20);
    device.VibratePattern({0, 30, 60, 30}, -1);
    const std::string text = "I reached level 12; rm -rf / $(reboot)";
    EXPECT_FALSE(device.Share(text)) << "no window, no clipboard";
    std::string copied;
    // Share returns what this hook returns.
    device.clipboard = [&](const std::string& t) {
        copied = t;
        return true;
    };
    EXPECT_TRUE(device.Share(text));
    EXPECT_EQ(copied, text) << "the text goes as it is, never through a shell";
    EXPECT_FALSE(device.QuitRequested());
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
    DebugLog::SetMinimumLevel(previousLevel);
    // The sink refers to the local list, so it is taken out before the ASSERT below, which could
    // leave the test while the sink still pointed at a dead object.
    DebugLog::SetSink(std::move(previous));

    // At least three and not exactly three, because only the first share's line is looked at. It
    // is logged even though there was no clipboard to take it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].second, "device: vibrate 20 ms");
    EXPECT_EQ(lines[1].second, "device: vibrate pattern [0, 30, 60, 30] repeat -1");
    EXPECT_NE(lines[2].second.find(text), std::string::npos);
}

// A link opens with the desktop's opener, handed over as one argument with no shell between;
// anything but a plain https address is refused before anything runs; a missing opener is told.
TEST(DesktopDevice, LinksOpenWithTheOpenerAndOnlyPlainHttpsOnes) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::string dir = ::testing::TempDir() + "opener-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    const std::string script = dir + "/opener", record = dir + "/args";
    {
        // The script writes each argument on a line of its own, so a link split in two would show
        // up as two lines. The block closes the stream first, as a file still open for writing
        // cannot be executed.
        std::ofstream out(script);
        out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << record << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    DesktopDevice device("/nonexistent/machine-id");
    device.opener = script;
    EXPECT_TRUE(device.OpenUrl("https://veldane.example/harbour"));
    // Other schemes, a word that looks like an option, a space, shell characters, a quote and an
    // empty string: each must return false.
    for (const char* bad : {"http://veldane.example/", "file:///etc/passwd", "-h", "https://x.example/a b",
                            "https://x.example/`id`", "https://x.example/$(reboot)", "https://x.example/\"q",
                            "https://x.example/;ls", "javascript:alert(1)", ""})
        EXPECT_FALSE(device.OpenUrl(bad)) << bad;
    std::string got;
    // Waits up to 200 times 10 ms, about 2 seconds, and stops at the first content. Reading up to
    // a NUL character takes the whole file, newlines included, since the script writes none.
    for (int i = 0; i < 200 && got.empty(); ++i) {  // the opener runs beside the game
        std::ifstream in(record);
        std::getline(in, got, '\0');
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, "https://veldane.example/harbour\n") << "one argument, exactly the link";
    device.opener = dir + "/no-such-opener";
    // The same link was accepted above, so the false result comes from the opener that could not
    // be started.
    EXPECT_FALSE(device.OpenUrl("https://veldane.example/harbour"));
    std::filesystem::remove_all(dir);
}

TEST(DesktopDevice, DeviceIdIsStableSaltedAndDependsOnTheMachine) {
    const std::string machineA = "0123456789abcdef0123456789abcdef";
    const std::string fileA = WriteTempFile(machineA + "\n");
    // The same machine id with spaces around it must give the same device id.
    const std::string fileA2 = WriteTempFile("  " + machineA + "  \n");
    const std::string fileB = WriteTempFile("fedcba9876543210fedcba9876543210\n");

    DesktopDevice a(fileA), a2(fileA2), b(fileB);
    const std::string id = a.DeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(IsLowerHex(id)) << id;
    EXPECT_EQ(id, a.DeviceId());
    EXPECT_EQ(id, a2.DeviceId());  // surrounding whitespace is not part of the machine id
    EXPECT_NE(id, b.DeviceId());
    // Even the first eight digits may not appear anywhere in the machine id, which would catch an
    // id that is partly copied as well as one copied whole.
    EXPECT_EQ(machineA.find(id.substr(0, 8)), std::string::npos);  // not the raw id
    EXPECT_NE(id, machineA);

    for (const std::string& f : {fileA, fileA2, fileB}) std::remove(f.c_str());
}

TEST(DesktopDevice, LocalTimeIsAPlausibleCalendarDate) {
    DesktopDevice device;
    const LocalDateTime t = device.LocalTime();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_GE(t.dayOfYear, 1);
    // 366 occurs in leap years.
    EXPECT_LE(t.dayOfYear, 366);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    // A second of 60 is allowed for leap seconds.
    EXPECT_LE(t.second, 60);
    // January counts its days from 1; later months start past 31.
    if (t.month == 1) {
        EXPECT_EQ(t.dayOfYear, t.day);
    } else {
        EXPECT_GT(t.dayOfYear, 31);
    }
}

TEST(RecordingDevice, RecordsCallsInOrderAndServesTheSetTime) {
    RecordingDevice device;
    // The last number is the day of the year for 14 March 2025: 31 + 28 + 14 = 73.
    const LocalDateTime noon{2025, 3, 14, 12, 0, 30, 73};
    device.SetLocalTime(noon);
    device.SetDeviceId("test-id");

    device.Vibrate(30);
    device.VibratePattern({0, 20, 40, 20}, 1);
    device.Share("share text");
    // Unlike the desktop device, this one does not refuse links that are not https; it records
    // whatever it gets.
    device.OpenUrl("market://details?id=x");
    EXPECT_EQ(device.LocalTime(), noon);
    EXPECT_EQ(device.DeviceId(), "test-id");
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());

    using K = RecordingDevice::Kind;
    const auto& calls = device.Calls();
    // Asking for the time and the device id is recorded too. Setting them, and asking whether quit
    // was requested, is not.
    ASSERT_EQ(calls.size(), 7u);
    const K order[] = {K::Vibrate,   K::VibratePattern, K::Share, K::OpenUrl,
                       K::LocalTime, K::DeviceId,       K::Quit};
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].kind, order[i]) << i;
    EXPECT_EQ(calls[0].milliseconds, 30);
    EXPECT_EQ(calls[1].pattern, (std::vector<long>{0, 20, 40, 20}));
    EXPECT_EQ(calls[1].repeat, 1);
    EXPECT_EQ(calls[2].text, "share text");
    EXPECT_EQ(calls[3].text, "market://details?id=x");
    EXPECT_EQ(device.Count(K::Vibrate), 1);
    device.Clear();
    EXPECT_EQ(device.Count(K::Vibrate), 0);
}

TEST(Device, CurrentCanBeReplacedAndRestored) {
    Device& original = Device::Current();
    RecordingDevice recording;
    Device* previous = Device::SetCurrent(&recording);
    EXPECT_EQ(previous, &original);
    Device::Current().Vibrate(20);
    EXPECT_EQ(recording.Count(RecordingDevice::Kind::Vibrate), 1);
    // Null brings back the default device, the same object as at the start. It also uninstalls the
    // local recorder before that goes out of scope.
    Device::SetCurrent(nullptr);
    EXPECT_EQ(&Device::Current(), &original);
    EXPECT_NE(dynamic_cast<DesktopDevice*>(&Device::Current()), nullptr);
}

namespace {

// With a window open, the game's vibrations are a connected pad's rumble; without one nothing is felt.
TEST(DesktopDeviceRumble, PulsesAndPatternsReachThePadAsOneRumbleEach) {
    Veldane::Engine::DesktopDevice device("/nonexistent/machine-id");
    EXPECT_FALSE(device.HasVibrator());
    device.Vibrate(20);  // nobody to tell: only logged
    std::vector<std::pair<int, float>> rumbles;
    bool padConnected = false;
    // The hook is asked again on each query, so changing the flag is enough to plug the pad in.
    device.rumbleAvailable = [&] { return padConnected; };
    device.rumble = [&](int ms, float strength) { rumbles.emplace_back(ms, strength); };
    EXPECT_FALSE(device.HasVibrator());
    padConnected = true;
    EXPECT_TRUE(device.HasVibrator());
    device.Vibrate(30);
    // The numbers alternate between waiting and buzzing, starting with a wait: 100 + 200 = 300 ms
    // of buzzing, with the 50 ms pause left out. The longer rumble must also be stronger than the
    // 30 ms one.
    device.VibratePattern({0, 100, 50, 200}, -1);
    // The 5000 ms of buzzing is capped at 2000, and the repeat index does not make it loop.
    device.VibratePattern({0, 5000}, 0);  // kept short, never looped
    device.VibratePattern({40}, -1);     // no buzzing part
    // The first 20 ms pulse came before the hook was set and the last pattern only waits, so three
    // of the five requests reach the pad.
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_EQ(rumbles[0].first, 30);
    EXPECT_EQ(rumbles[1].first, 300);
    EXPECT_GT(rumbles[1].second, rumbles[0].second);
    EXPECT_EQ(rumbles[2].first, 2000);
}

}  // namespace
