/*
 * Exercises the static logging facade: how messages are stamped, given a context suffix, mapped to
 * a level and filtered by tag. A sink installed by the fixture collects what gets through as level
 * and text pairs, which the tests compare in order. The facade object supplies the stamp setting,
 * while the tag table is static and must be sized before any tag can be switched on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logging/JLog.h"
#include "logging/JTags.h"

using namespace Veldane::Logging;

namespace {

// One message as the sink received it. The defaulted equality lets whole vectors be compared, so
// extra, missing or reordered messages also fail.
struct Line {
    LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

// The logging state is global: each test starts from a known state (every level heard, no
// facade, no tags) whatever ran before it in the process, and leaves the state it found.
class JLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text arrives as a view, so it is copied into a string that can be kept until the
        // checks.
        previousSink = DebugLog::SetSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
        previousLevel = DebugLog::SetMinimumLevel(LogLevel::Info);
        // A fixed time with single digits makes stamps predictable and shows the zero padding: 9,
        // 5, 3 becomes 09:05:03.
        previousClock = JLog::SetClock([] { return ClockTime{9, 5, 3}; });
        previousInstance = std::exchange(JLog::instance, nullptr);
        previousTags = std::exchange(JLog::enableLogTags, {});
    }
    // The sink's lambda holds a pointer to this fixture, so it must be replaced before the fixture
    // is destroyed.
    void TearDown() override {
        DebugLog::SetSink(std::move(previousSink));
        DebugLog::SetMinimumLevel(previousLevel);
        JLog::SetClock(std::move(previousClock));
        JLog::instance = previousInstance;
        JLog::enableLogTags = std::move(previousTags);
    }

    std::vector<Line> lines;
    DebugLog::Sink previousSink;
    LogLevel previousLevel = LogLevel::Info;
    JLog::Clock previousClock;
    JLog* previousInstance = nullptr;
    std::vector<bool> previousTags;
};

}  // namespace

TEST_F(JLogTest, TimeStampPrefixesEveryFormWhenRecorded) {
    JLog log(true);
    ASSERT_EQ(JLog::instance, &log);
    // Tagged calls log nothing until the table exists and their tag is on, so both steps come
    // before the tagged messages below.
    JLog::InitializeLogTags(7);
    JLog::IsEnabledTagAll(true);

    JLog::Log("harbour reached");
    JLog::LogWarningFormat("coins %d of %s", 12, "chest");
    JLog::LogError("sunk", LogContext{"GameBoard"});
    JLog::LogFormat(JTag::UI, LogContext{"Popup"}, "%.2f", 1.5);
    JLog::Log(JTags::TILEDROP, "drop");

    // The stamp goes in front and the context goes behind in brackets. A tag only decides whether
    // the message passes; it adds nothing to the text.
    const std::vector<Line> expected = {
        {LogLevel::Info, "[09:05:03] harbour reached"},
        {LogLevel::Warning, "[09:05:03] coins 12 of chest"},
        {LogLevel::Error, "[09:05:03] sunk [GameBoard]"},
        {LogLevel::Info, "[09:05:03] 1.50 [Popup]"},
        {LogLevel::Info, "[09:05:03] drop"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(JLogTest, WithoutStampOrInstanceMessagesPassThroughUnchanged) {
    JLog::Log("no facade yet");
    {
        // The inner scope destroys this facade and so frees the instance slot. Otherwise the later
        // one would count as a duplicate and its stamp setting would not apply.
        JLog log(false);
        JLog::Log("stamps off");
        JLog::Log("", LogContext{""});
    }
    JLog::SetClock([] { return ClockTime{23, 59, 7}; });
    JLog log(true);
    JLog::Log("late");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Info, "no facade yet"},
                                        {LogLevel::Info, "stamps off"},
                                        {LogLevel::Info, ""},
                                        {LogLevel::Info, "[23:59:07] late"}}));
}

TEST_F(JLogTest, EachFamilyMapsToItsLevel) {
    // The argument counts only the tags numbered after the JTag range, hence the subtraction.
    JLog::InitializeLogTags(JTags::JTagsEnd - static_cast<int>(JTag::END));
    JLog::IsEnabledTagAll(true);
    const LogContext ctx{"c"};
    JLog::Log("a");
    JLog::LogWarning("b", ctx);
    JLog::LogErrorFormat(ctx, "%s", "c");
    JLog::LogWarning(JTag::DEV, "d");
    JLog::LogErrorFormat(JTag::GAME_MODE, "%c", 'e');
    JLog::LogFormat(JTags::IAP, ctx, "%d", 6);
    JLog::LogError(JTags::REGENERATE, "g", ctx);
    JLog::LogWarningFormat(JTags::ADVERTISE, "%s", "h");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Info, "a"},
                                        {LogLevel::Warning, "b [c]"},
                                        {LogLevel::Error, "c [c]"},
                                        {LogLevel::Warning, "d"},
                                        {LogLevel::Error, "e"},
                                        {LogLevel::Info, "6 [c]"},
                                        {LogLevel::Error, "g [c]"},
                                        {LogLevel::Warning, "h"}}));
}

TEST_F(JLogTest, TagGateLetsOnlySwitchedOnTagsThrough) {
    JLog::InitializeLogTags(7);
    // The table is larger than the argument: 7 extra tags on top of the 6 entries of the JTag
    // range make 13.
    ASSERT_EQ(JLog::enableLogTags.size(), 13u);
    EXPECT_FALSE(JLog::IsEnabledTagAll());

    // Even errors are dropped when their tag is off, while an untagged error does not pass through
    // the gate at all.
    JLog::IsEnabledTagAll(false);
    JLog::LogError(JTag::INGAME_PLAY, "tagged error");
    JLog::LogErrorFormat(JTags::IAP, "tagged %s", "format");
    JLog::LogError("untagged error");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Error, "untagged error"}}));
    lines.clear();

    JLog::enableLogTags[JTags::ADVERTISE] = true;
    JLog::enableLogTags[static_cast<unsigned>(JTag::UI)] = true;
    JLog::Log(JTags::ADVERTISE, "ad shown");
    JLog::Log(JTags::NOTIFICATION, "not this");
    JLog::LogFormat(JTag::UI, "button %d", 3);
    JLog::LogFormat(JTag::DEV, "nor %d", 4);
    // Tag 200 lies outside the 13 entries, so it must be dropped rather than used as an index.
    JLog::Log(200u, "tag beyond the table");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Info, "ad shown"}, {LogLevel::Info, "button 3"}}));
    EXPECT_FALSE(JLog::IsEnabledTagAll());

    JLog::IsEnabledTagAll(true);
    EXPECT_TRUE(JLog::IsEnabledTagAll());
    // The query is true only while every entry is on, so clearing a single one is enough to turn
    // it false.
    JLog::enableLogTags[JTags::REGENERATE] = false;
    EXPECT_FALSE(JLog::IsEnabledTagAll());

    // Re-initialising starts over with every tag off.
    JLog::InitializeLogTags(7);
    // ADVERTISE was still on before the second initialisation, so finding it off shows that old
    // values are not carried over.
    EXPECT_FALSE(JLog::enableLogTags[JTags::ADVERTISE]);
}

// With an empty table every tagged form stays silent, whether the tag is an enumerator or a plain
// number. An empty table also does not count as having all tags on.
TEST_F(JLogTest, TaggedCallsBeforeInitialisationLogNothing) {
    JLog::Log(JTag::PLATFORM_LOGIN, "x");
    JLog::LogWarning(JTags::IAP, "x", LogContext{"y"});
    JLog::LogErrorFormat(JTag::CLINET_DATA, "%d", 1);
    JLog::LogFormat(0u, "%d", 2);
    EXPECT_FALSE(JLog::IsEnabledTagAll());
    JLog::IsEnabledTagAll(true);  // nothing to switch on yet
    JLog::Log(JTag::UI, "still nothing");
    EXPECT_TRUE(lines.empty());
}

TEST_F(JLogTest, SecondInstanceIsADuplicateAndTheFirstStaysInCharge) {
    auto first = std::make_unique<JLog>(true);
    JLog second(false);
    EXPECT_FALSE(first->IsDuplicate());
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_EQ(JLog::instance, first.get());
    // Creating the duplicate logs one warning of its own, which is cleared before the stamps are
    // compared.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("duplicate"), std::string::npos);
    lines.clear();

    // The second facade was made later and with stamps off, yet the stamp appears because the
    // first one's setting still applies.
    JLog::Log("stamped by the first");
    first.reset();
    EXPECT_EQ(JLog::instance, nullptr);  // the duplicate never takes over
    JLog::Log("no stamp now");
    EXPECT_EQ(lines, (std::vector<Line>{{LogLevel::Info, "[09:05:03] stamped by the first"},
                                        {LogLevel::Info, "no stamp now"}}));
}

TEST_F(JLogTest, LongFormattedMessagesAreNotTruncated) {
    // The result is 5004 characters long, so a formatter that cuts off at a smaller fixed buffer
    // would lose the end marker.
    const std::string big(5000, 'k');
    JLog::LogFormat("%s|%s", big.c_str(), "end");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, big + "|end");
}
