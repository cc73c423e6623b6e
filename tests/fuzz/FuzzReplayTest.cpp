// Replays every seed and every saved crash of the fuzz programs through the same code, so a crash
// the fuzzer once found stays fixed in every build, not only in the fuzz build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Device.h"
#include "logging/DebugLog.h"

// These names come from the replay form of VELDANE_FUZZ_TARGET and VELDANE_FUZZ_SETUP, which paste
// FuzzOne and FuzzSetUp onto the program's name. A changed name or signature here fails at link
// time.
int LevelReaderFuzzOne(const uint8_t* data, size_t size);
int ConfigurationReaderFuzzOne(const uint8_t* data, size_t size);
int ProtectedStoreFuzzOne(const uint8_t* data, size_t size);
int SettingsDbFuzzOne(const uint8_t* data, size_t size);
int BoardBuildFuzzOne(const uint8_t* data, size_t size);
void LevelReaderFuzzSetUp();
void ConfigurationReaderFuzzSetUp();
void ProtectedStoreFuzzSetUp();
void SettingsDbFuzzSetUp();
void BoardBuildFuzzSetUp();

namespace {

namespace fs = std::filesystem;
using namespace Veldane;

// The name does double duty: it is the folder looked up under corpus and regressions, and the
// source of the test's name.
struct Program {
    const char* name;
    void (*setUp)();
    int (*runOne)(const uint8_t*, size_t);
};

// Names the program in test listings instead of dumping its bytes.
void PrintTo(const Program& program, std::ostream* os) {
    *os << program.name;
}

const Program kPrograms[] = {
    {"fuzz_level_reader", LevelReaderFuzzSetUp, LevelReaderFuzzOne},
    {"fuzz_configuration_reader", ConfigurationReaderFuzzSetUp, ConfigurationReaderFuzzOne},
    {"fuzz_protected_store", ProtectedStoreFuzzSetUp, ProtectedStoreFuzzOne},
    {"fuzz_settings_db", SettingsDbFuzzSetUp, SettingsDbFuzzOne},
    {"fuzz_board_build", BoardBuildFuzzSetUp, BoardBuildFuzzOne},
};

// A folder that does not exist sets the error code and yields an empty range, so a program without
// saved crashes still replays its seeds. Directory order is unspecified; sorting makes the replay
// order repeatable.
std::vector<fs::path> InputsOf(const std::string& program) {
    std::vector<fs::path> files;
    for (const char* folder : {"corpus", "regressions"}) {
        const fs::path dir = fs::path(VELDANE_FUZZ_DIR) / folder / program;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        previousSink = Logging::DebugLog::SetSink({});
        // SetCurrent returns the device it replaces, so the current one is read by swapping in
        // null and putting it straight back.
        previousDevice = Engine::Device::SetCurrent(nullptr);
        Engine::Device::SetCurrent(previousDevice);
        // With a handler set, Require returns instead of aborting, so one broken rule is recorded
        // and the remaining inputs can still run.
        Fuzz::BrokenRuleHandler() = [this](const char* rule) {
            ADD_FAILURE() << current << ": broken rule: " << rule;
        };
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the fixture is destroyed.
        Fuzz::BrokenRuleHandler() = nullptr;
        Engine::Device::SetCurrent(previousDevice);
        Logging::DebugLog::SetSink(std::move(previousSink));
    }

    // Set before each run, so that the handler can name the input whose rule broke.
    std::string current;
    Logging::DebugLog::Sink previousSink;
    Engine::Device* previousDevice = nullptr;
};

TEST_P(FuzzReplay, EverySeedAndSavedCrashKeepsEveryRule) {
    const Program& program = GetParam();
    // Runs after SetUp has stored the old sink and device, because a program's set-up may replace
    // either one; TearDown puts them back.
    program.setUp();
    const std::vector<fs::path> inputs = InputsOf(program.name);
    // Without this check a wrong folder or a missing corpus would pass with nothing replayed.
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << program.name;
    for (const fs::path& input : inputs) {
        current = input.string();
        std::ifstream in(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(program.runOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << current;
    }
}

// Cuts the five characters of "fuzz_", so "fuzz_level_reader" is listed as "level_reader".
INSTANTIATE_TEST_SUITE_P(Programs, FuzzReplay, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name).substr(5); });

}  // namespace
