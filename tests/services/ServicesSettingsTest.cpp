// The operator's services file and a run's flags: every entry read, every problem reported with
// the entry's default kept, and the program refusing a bad flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ScratchDir.h"
#include "engine/ShellRun.h"
#include "services/ServicesSettings.h"

using Veldane::Core::AdsKind;
using Veldane::Core::ServicesSettings;
using Veldane::Core::StoreKind;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) previous = old, had = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had) setenv(name, previous.c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    std::string previous;
    bool had = false;
};

}  // namespace

TEST(ServicesSettings, ReadsEveryEntry) {
    std::vector<std::string> problems;
    const ServicesSettings s = ServicesSettings::Parse(R"({
        "store": "sandbox", "ads": "none", "video_seconds": 2.5,
        "ad_networks": {
            "primary":   {"fill_rate": 0.25, "failure_rate": 0.5, "delay_seconds": 2},
            "secondary": {"fill_rate": 0, "failure_rate": 1, "delay_seconds": 0},
            "video":     {"fill_rate": 1, "failure_rate": 0.125, "delay_seconds": 60}
        }})",
                                                       "services.json", problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    EXPECT_EQ(s.store, StoreKind::Sandbox);
    EXPECT_EQ(s.ads, AdsKind::None);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 2.5);
    EXPECT_DOUBLE_EQ(s.primary.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.primary.failureRate, 0.5);
    EXPECT_DOUBLE_EQ(s.primary.delaySeconds, 2.0);
    EXPECT_DOUBLE_EQ(s.secondary.fillRate, 0.0);
    EXPECT_DOUBLE_EQ(s.secondary.failureRate, 1.0);
    EXPECT_DOUBLE_EQ(s.secondary.delaySeconds, 0.0);
    EXPECT_DOUBLE_EQ(s.video.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(s.video.failureRate, 0.125);
    EXPECT_DOUBLE_EQ(s.video.delaySeconds, 60.0);
}

TEST(ServicesSettings, EachBadEntryIsReportedAndKeepsItsDefault) {
    const ServicesSettings defaults;
    struct Case {
        const char* text;
        const char* message;  // must appear in the one problem reported
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"store\": ", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"store": "open"})", "store: \"open\" is not \"closed\" or \"sandbox\", keeping \"closed\""},
        {R"({"store": 1})", "store: 1 is not"},
        {R"({"ads": "all"})", "ads: \"all\" is not \"house\" or \"none\", keeping \"house\""},
        {R"({"stroe": "sandbox"})", "stroe: unknown entry, ignored"},
        {R"({"video_seconds": -1})", "video_seconds: -1 is outside 0..120"},
        {R"({"video_seconds": "5"})", "video_seconds: expected a number"},
        {R"({"ad_networks": 3})", "ad_networks: expected an object"},
        {R"({"ad_networks": {"tertiary": {}}})", "ad_networks.tertiary: unknown entry"},
        {R"({"ad_networks": {"video": []}})", "ad_networks.video: expected an object"},
        {R"({"ad_networks": {"video": {"fill_rate": 1.5}}})", "ad_networks.video.fill_rate: 1.5 is outside 0..1"},
        {R"({"ad_networks": {"primary": {"failure_rate": -0.1}}})", "ad_networks.primary.failure_rate"},
        {R"({"ad_networks": {"secondary": {"delay_seconds": 1e9}}})", "delay_seconds: 1000000000.0 is outside"},
        {R"({"ad_networks": {"secondary": {"delay": 1}}})", "ad_networks.secondary.delay: unknown entry"},
        {R"({"ad_networks": {"secondary": {"fill_rate": null}}})", "fill_rate: expected a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const ServicesSettings s = ServicesSettings::Parse(c.text, "cfg.json", problems);
        ASSERT_EQ(problems.size(), 1u) << c.text << "\n" << Joined(problems);
        EXPECT_EQ(problems[0].rfind("cfg.json: ", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.text << "\n" << problems[0];
        EXPECT_EQ(s.store, defaults.store) << c.text;
        EXPECT_EQ(s.ads, defaults.ads) << c.text;
        EXPECT_DOUBLE_EQ(s.videoSeconds, defaults.videoSeconds) << c.text;
        for (const auto* n : {&s.primary, &s.secondary, &s.video}) {
            EXPECT_DOUBLE_EQ(n->fillRate, defaults.primary.fillRate) << c.text;
            EXPECT_DOUBLE_EQ(n->failureRate, defaults.primary.failureRate) << c.text;
            EXPECT_DOUBLE_EQ(n->delaySeconds, defaults.primary.delaySeconds) << c.text;
        }
    }
}

TEST(ServicesSettings, AGoodEntryBesideABadOneIsStillRead) {
    std::vector<std::string> problems;
    const ServicesSettings s = ServicesSettings::Parse(
        R"({"store": "sandbox", "ads": 7, "ad_networks": {"video": {"fill_rate": 2, "failure_rate": 0.5}}})",
        "f", problems);
    EXPECT_EQ(problems.size(), 2u) << Joined(problems);
    EXPECT_EQ(s.store, StoreKind::Sandbox);
    EXPECT_EQ(s.ads, AdsKind::House);
    EXPECT_DOUBLE_EQ(s.video.fillRate, 1.0);
    EXPECT_DOUBLE_EQ(s.video.failureRate, 0.5);
}

TEST(ServicesSettings, LoadsFromDiskAndRefusesWhatIsNotASmallFile) {
    Veldane::Testing::ScratchDir dir;
    dir.Write("good.json", R"({"store": "sandbox"})");
    dir.Write("huge.json", "{\"store\": \"sandbox\", \"pad\": \"" +
                               std::string(ServicesSettings::kMaxFileBytes, 'x') + "\"}");
    dir.Write("folder.json/inside", "");
    struct Case {
        std::string path;
        StoreKind store;
        const char* message;  // nullptr: no problem at all
    };
    const Case cases[] = {
        {dir / "good.json", StoreKind::Sandbox, nullptr},
        {dir / "missing.json", StoreKind::Closed, nullptr},  // no file: quietly the defaults
        {dir / "missing/services.json", StoreKind::Closed, nullptr},
        {dir / "huge.json", StoreKind::Closed, "larger than 64 KiB"},
        {dir / "folder.json", StoreKind::Closed, "not a regular file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const ServicesSettings s = ServicesSettings::Load(c.path, problems);
        EXPECT_EQ(s.store, c.store) << c.path;
        if (!c.message) {
            EXPECT_TRUE(problems.empty()) << c.path << "\n" << Joined(problems);
        } else {
            ASSERT_EQ(problems.size(), 1u) << c.path << "\n" << Joined(problems);
            EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
            EXPECT_EQ(problems[0].rfind(c.path, 0), 0u) << problems[0];
        }
    }
}

TEST(ServicesSettings, TheFileIsFoundByTheBaseDirectoryRules) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(ServicesSettings::DefaultPath(), "/cfg/veldane/services.json");
    }
    ScopedEnv home("HOME", "/home/sailor");
    for (const char* ignored : {"relative/cfg", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv xdg("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(ServicesSettings::DefaultPath(), "/home/sailor/.config/veldane/services.json")
            << (ignored ? ignored : "(unset)");
    }
}

TEST(ServicesSettings, FlagsOverTheFileAndRefuseUnknownValues) {
    ServicesSettings s;
    std::string error;
    EXPECT_TRUE(s.ApplyFlag("--store", "sandbox", error));
    EXPECT_TRUE(s.ApplyFlag("--ads", "none", error));
    EXPECT_EQ(s.store, StoreKind::Sandbox);
    EXPECT_EQ(s.ads, AdsKind::None);
    EXPECT_TRUE(s.ApplyFlag("--store", "closed", error));
    EXPECT_TRUE(s.ApplyFlag("--ads", "house", error));
    EXPECT_EQ(s.store, StoreKind::Closed);
    EXPECT_EQ(s.ads, AdsKind::House);
    EXPECT_FALSE(s.ApplyFlag("--store", "Sandbox", error));
    EXPECT_EQ(error, "--store takes closed or sandbox, not 'Sandbox'");
    EXPECT_FALSE(s.ApplyFlag("--ads", "", error));
    EXPECT_EQ(error, "--ads takes house or none, not ''");
    EXPECT_EQ(s.store, StoreKind::Closed);
}

namespace {

struct RunOutcome {
    int exitCode = -1;
    std::string err;
};

RunOutcome RunVeldane(const std::string& env, const std::string& args) {
    const std::string cmd = env + " " + VELDANE_BINARY + " " + args + " 2>&1 >/dev/null";
    const Veldane::Testing::ShellRun run = Veldane::Testing::RunShell(cmd);
    return {run.exitCode, run.output};
}

}  // namespace

TEST(ServicesSettings, TheProgramRefusesBadFlagsAndReportsABrokenFileButPlaysOn) {
    Veldane::Testing::ScratchDir dir;
    dir.Write("config/veldane/services.json", R"({"store": "free"})");
    const std::string env = "HOME='" + dir.Path() + "' XDG_DATA_HOME='" + dir / "data" +
                            "' XDG_CONFIG_HOME='" + dir / "config" + "'";
    const struct {
        std::string args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"--headless --store gratis", 2, "--store takes closed or sandbox, not 'gratis'"},
        {"--headless --ads", 2, "--ads needs a provider"},
        {"--headless --ads all", 2, "--ads takes house or none"},
        // The last shipped level, so the headless demo plays one level.
        {"--headless --level 20 --store sandbox --ads none", 0,
         "services.json: store: \"free\" is not \"closed\" or \"sandbox\""},
    };
    for (const auto& c : cases) {
        const RunOutcome r = RunVeldane(env, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}
