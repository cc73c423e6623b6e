/*
 * Checks how NetworkTime turns an HTTP Date header into local time, and what Now() answers when no
 * readable header comes. ParseHttpDate is fed text directly, while Now() runs against a substitute
 * server and a recording device, both installed as process-wide currents. Those globals, like the
 * time zone, must be put back before a test ends, or later tests would run on them and on objects
 * already gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "services/NetworkTime.h"

using namespace Veldane;
using Core::NetworkTime;

namespace {

// Sets the process's time zone for one test and puts the old one back.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned. An
        // empty optional means TZ was not set at all.
        if (const char* old = std::getenv("TZ")) previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous)
            setenv("TZ", previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous;
};

class FixedHeader final : public NetworkTime {
public:
    std::optional<std::string> header;
    std::optional<std::string> FetchDateHeader() override { return header; }
};

}  // namespace

TEST(NetworkTime, ReadsTheServerDateAsLocalTime) {
    struct Case {
        const char* zone;
        const char* header;
        Engine::LocalDateTime local;
    };
    // POSIX zone strings count hours west of Greenwich, so JST-9 is nine hours ahead: 20:30:05
    // becomes 05:30:05 on the 16th, day 31+28+16 = 75. EST5 goes the other way, back over the new
    // year to day 365 of 2021.
    const Case cases[] = {
        {"UTC0", "Tue, 15 Mar 2022 10:30:00 GMT", {2022, 3, 15, 10, 30, 0, 74}},
        {"JST-9", "Tue, 15 Mar 2022 20:30:05 GMT", {2022, 3, 16, 5, 30, 5, 75}},
        {"EST5", "Sat, 01 Jan 2022 03:00:00 GMT", {2021, 12, 31, 22, 0, 0, 365}},
    };
    for (const Case& c : cases) {
        TimeZone zone(c.zone);
        Engine::LocalDateTime local;
        ASSERT_TRUE(NetworkTime::ParseHttpDate(c.header, local)) << c.header;
        EXPECT_EQ(local, c.local) << c.zone << " " << c.header;
    }
}

TEST(NetworkTime, RefusesAnythingButTheExactForm) {
    // Apart from the empty and the ISO strings, each entry departs in one place from a header that
    // would parse.
    const char* bad[] = {
        "",
        "Tue 15 Mar 2022 10:30:00 GMT",
        "Tue, 15 Mar 2022 10:30:00 UTC",
        "Tue, 15 March 2022 10:30:00 GMT",
        "Xyz, 15 Mar 2022 10:30:00 GMT",
        "Tue, 32 Mar 2022 10:30:00 GMT",
        "Tue, 15 Mar 2022 24:30:00 GMT",
        "Tue, 15 Mar 2022 10:30:00 GMT trailing",
        "2022-03-15T10:30:00Z",
    };
    for (const char* header : bad) {
        Engine::LocalDateTime local{1999, 1, 1, 0, 0, 0, 1};
        EXPECT_FALSE(NetworkTime::ParseHttpDate(header, local)) << header;
    }
}

TEST(NetworkTime, FallsBackToTheDeviceClockWhenTheServerGivesNothingReadable) {
    TimeZone zone("UTC0");
    Engine::RecordingDevice device;
    device.SetLocalTime({2024, 7, 1, 8, 15, 0, 183});
    Engine::Device* previousDevice = Engine::Device::SetCurrent(&device);
    FixedHeader server;
    NetworkTime* previous = NetworkTime::SetCurrent(&server);

    EXPECT_EQ(NetworkTime::Now(), (Engine::LocalDateTime{2024, 7, 1, 8, 15, 0, 183})) << "offline";
    server.header = "garbage";
    // Day 1 can only be the device's answer; the readable header below gives day 8.
    EXPECT_EQ(NetworkTime::Now().day, 1);
    server.header = "Mon, 08 Jul 2024 09:00:00 GMT";
    EXPECT_EQ(NetworkTime::Now(), (Engine::LocalDateTime{2024, 7, 8, 9, 0, 0, 190}));

    NetworkTime::SetCurrent(previous);
    Engine::Device::SetCurrent(previousDevice);
}
