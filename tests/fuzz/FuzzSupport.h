#pragma once
// Shared by the fuzz programs: a quiet log, a scratch folder, and a way to stop on a broken rule.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "logging/DebugLog.h"

// A fuzz program is built twice: as a libFuzzer program (fuzz preset), and into the unit tests,
// which replay every seed and every saved crash through the same code (VELDANE_FUZZ_REPLAY).
#if defined(VELDANE_FUZZ_REPLAY)
#define VELDANE_FUZZ_TARGET(Name) int Name##FuzzOne(const uint8_t* data, size_t size)
#define VELDANE_FUZZ_SETUP(Name) void Name##FuzzSetUp()
#else
#define VELDANE_FUZZ_TARGET(Name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#define VELDANE_FUZZ_SETUP(Name)                         \
    static void Name##FuzzSetUp();                       \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        Name##FuzzSetUp();                               \
        return 0;                                        \
    }                                                    \
    static void Name##FuzzSetUp()
#endif

namespace Veldane::Fuzz {

// What a broken rule does: abort (the fuzzer's crash) unless the replay test reports it instead.
inline std::function<void(const char*)>& BrokenRuleHandler() {
    static std::function<void(const char*)> handler;
    return handler;
}

// The game reports bad input on its debug log; thousands of runs a second would drown the
// fuzzer's own output, so messages are dropped.
inline void SilenceLog() {
    Logging::DebugLog::SetSink([](Logging::LogLevel, std::string_view) {});
}

// A rule the game promises about any input, checked after each run; a broken rule is a crash
// for the fuzzer, with the rule on stderr.
inline void Require(bool holds, const char* rule) {
    if (holds) return;
    if (const auto& handler = BrokenRuleHandler()) {
        handler(rule);
        return;
    }
    std::fprintf(stderr, "broken rule: %s\n", rule);
    std::abort();
}

// One folder for the whole fuzz process, removed at exit. In memory (/dev/shm) where there is
// one: the settings store syncs every save, and a disk would make each run wait for it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "veldane-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        Require(!path.empty(), "a scratch folder can be made");
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path; }
    // Removes everything inside, keeping the folder.
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    std::string path;
};

}  // namespace Veldane::Fuzz
