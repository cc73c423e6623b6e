#include <gtest/gtest.h>

#include "core/LogHost.h"
#include "engine/World.h"
#include "logging/DebugLog.h"
#include "logging/JTags.h"

using namespace Veldane;

TEST(LogHost, OneFacadeSurvivesScenesWithEveryGameTag) {
    Engine::World world;
    world.RegisterScene("A", [](Engine::World& w) { w.CreateObject("Log").AddComponent<Core::LogHost>(); });
    world.RegisterScene("B", [](Engine::World& w) { w.CreateObject("Log").AddComponent<Core::LogHost>(); });
    world.LoadScene("A");
    Logging::JLog* first = Logging::JLog::instance;
    ASSERT_NE(first, nullptr);
    world.LoadScene("B");
    world.Step();
    EXPECT_EQ(Logging::JLog::instance, first);

    std::vector<std::string> lines;
    auto previous = Logging::DebugLog::SetSink([&](Logging::LogLevel, std::string_view m) { lines.emplace_back(m); });
    Logging::JLog::Log(Logging::JTags::REGENERATE, "off by default");
    Logging::JLog::IsEnabledTagAll(true);
    Logging::JLog::Log(Logging::JTags::REGENERATE, "on");
    Logging::DebugLog::SetSink(previous);
    EXPECT_EQ(lines, (std::vector<std::string>{"on"}));
}
