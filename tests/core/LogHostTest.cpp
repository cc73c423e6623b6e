/*
 * Checks the logging facade that a scene object hosts: one shared instance lives across scene
 * loads, and a table of per-tag switches decides whether a tagged message reaches the sink. Tests
 * that look at output swap in a sink that collects lines into a local vector and put the previous
 * one back, because sink, clock and level are process-wide. The tag table is shared in the same
 * way, so each test sets up a host or resets the table before it reads any switches.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/LogHost.h"
#include "engine/World.h"
#include "game/common/profile/Loader.h"
#include "logging/DebugLog.h"
#include "logging/JTags.h"

using namespace Veldane;

TEST(LogHost, OneFacadeSurvivesScenesWithEveryGameTag) {
    Engine::World world;
    world.RegisterScene("A", [](Engine::World& w) { w.CreateObject("Log").AddComponent<Core::LogHost>(false); });
    world.RegisterScene("B", [](Engine::World& w) { w.CreateObject("Log").AddComponent<Core::LogHost>(false); });
    world.LoadScene("A");
    // Kept only to compare addresses: scene B brings a host of its own, which must not replace the
    // facade made in scene A.
    Logging::JLog* first = Logging::JLog::instance;
    ASSERT_NE(first, nullptr);
    world.LoadScene("B");
    world.Step();
    EXPECT_EQ(Logging::JLog::instance, first);

    std::vector<std::string> lines;
    auto previous = Logging::DebugLog::SetSink([&](Logging::LogLevel, std::string_view m) { lines.emplace_back(m); });
    // Pins the level filter for both calls below, so the tag switch is the one difference between
    // the dropped line and the kept one.
    const Logging::LogLevel previousLevel = Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Info);
    Logging::JLog::Log(Logging::JTags::REGENERATE, "off by default");
    Logging::JLog::IsEnabledTagAll(true);
    Logging::JLog::Log(Logging::JTags::REGENERATE, "on");
    Logging::DebugLog::SetMinimumLevel(previousLevel);
    // The sink writes to `lines` by reference, so it has to be removed before this test returns.
    Logging::DebugLog::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"on"}));
}

TEST(LogHost, EverySceneLoaderHostsTheFacadeWithTagsOffAndTimeStampsOn) {
    Engine::World world;
    world.RegisterScene("A", [](Engine::World& w) { w.CreateObject("Loader").AddComponent<Game::Common::Loader>(); });
    world.LoadScene("A");
    world.Step();
    ASSERT_NE(Logging::JLog::instance, nullptr);
    EXPECT_TRUE(Logging::JLog::instance->isRecordTimeStamp);
    // Fatal on purpose: over an empty table the loop below would pass without checking anything.
    ASSERT_EQ(Logging::JLog::enableLogTags.size(), static_cast<size_t>(Logging::JTags::JTagsEnd));
    for (bool on : Logging::JLog::enableLogTags) EXPECT_FALSE(on);

    std::vector<std::string> lines;
    // A fixed clock makes the prefix predictable: 9, 5, 3 is padded to two digits each and gives
    // [09:05:03].
    auto previousClock = Logging::JLog::SetClock([] { return Logging::ClockTime{9, 5, 3}; });
    auto previous = Logging::DebugLog::SetSink([&](Logging::LogLevel, std::string_view m) { lines.emplace_back(m); });
    // A switched-off tag silences errors too, while the untagged call below has no switch to
    // consult.
    Logging::JLog::LogError(Logging::JTags::NOTIFICATION, "tagged, off");
    Logging::JLog::Log("untagged");
    Logging::DebugLog::SetSink(previous);
    Logging::JLog::SetClock(previousClock);
    EXPECT_EQ(lines, (std::vector<std::string>{"[09:05:03] untagged"}));
}

TEST(LogHost, ChosenTagsAreSwitchedOnByNameOrNumber) {
    struct Case {
        const char* list;
        std::vector<unsigned> on;
        bool allKnown;
        const char* unknown;
    };
    // Names and numbers mix freely, and spaces around them are ignored. In the fourth row IAP
    // still switches on index 7, although 13 (one past the last tag, 12) and -1 are out of range
    // and are reported with the unknown name, in list order. An empty list switches on nothing and
    // counts as fully known.
    const Case cases[] = {
        {"NOTIFICATION", {11}, true, ""},
        {" ADVERTISE , 3,UI ", {3, 4, 8}, true, ""},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true, ""},
        {"IAP,Sparkles,13,-1", {7}, false, "Sparkles, 13, -1"},
        {"", {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Each row starts with all tags off; otherwise the "all" row would leave its thirteen
        // switches on for the next one.
        Logging::JLog::InitializeLogTags(Logging::JTags::JTagsEnd - static_cast<int>(Logging::JTag::END));
        std::string unknown;
        EXPECT_EQ(Core::LogHost::EnableTags(c.list, &unknown), c.allKnown);
        EXPECT_EQ(unknown, c.unknown);
        std::vector<unsigned> on;
        for (unsigned t = 0; t < Logging::JLog::enableLogTags.size(); ++t)
            if (Logging::JLog::enableLogTags[t]) on.push_back(t);
        EXPECT_EQ(on, c.on);
    }
}

TEST(LogHost, TheEnvironmentChoosesTagsForTheRun) {
    // Must come before the host is added, because the switches are checked straight after that.
    // The final 1 overwrites a value inherited from the shell.
    ASSERT_EQ(setenv(Core::LogHost::TAGS_VARIABLE, "NOTIFICATION,REGENERATE", 1), 0);
    {
        Engine::World world;
        world.CreateObject("Log").AddComponent<Core::LogHost>();
        ASSERT_EQ(Logging::JLog::enableLogTags.size(), static_cast<size_t>(Logging::JTags::JTagsEnd));
        EXPECT_TRUE(Logging::JLog::enableLogTags[Logging::JTags::NOTIFICATION]);
        EXPECT_TRUE(Logging::JLog::enableLogTags[Logging::JTags::REGENERATE]);
        EXPECT_FALSE(Logging::JLog::enableLogTags[Logging::JTags::IAP]);
    }
    unsetenv(Core::LogHost::TAGS_VARIABLE);
}
