// What reading the game's data costs: every shipped level and the configuration through the
// resource loader, and the signed profile's reads, writes and durable saves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/SettingsStore.h"
#include "game/common/level/GameConfiguration.h"
#include "game/common/level/Level.h"
#include "logging/DebugLog.h"

using namespace Veldane;
using Core::ProtectedSettingsStore;

namespace {

// Counts up from level 1 and stops at the first number without a file, so with levels 1, 2, 3 and
// 5 present it answers three paths.
std::vector<std::string> ShippedLevelPaths() {
    std::vector<std::string> paths;
    for (int n = 1; Core::FileUtils::FileExists(Game::Common::LevelPath(n)); ++n)
        paths.push_back(Game::Common::LevelPath(n));
    return paths;
}

void BM_LoadEveryShippedLevel(benchmark::State& state) {
    const std::vector<std::string> paths = ShippedLevelPaths();
    // Without this an empty list would time an empty loop and report it as a result.
    if (paths.empty()) {
        state.SkipWithError("no level files found");
        return;
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            auto level = Core::FileUtils::LoadJsonFile<Game::Common::Level>(path);
            if (!level.IsOk()) state.SkipWithError(level.ErrorText().c_str());
            // Nothing reads the loaded level, so this keeps the compiler from treating the result
            // as dead and dropping work.
            benchmark::DoNotOptimize(level);
        }
    }
    // One iteration loads the whole list, so 10 iterations over 20 levels count as 200 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
    state.counters["levels"] = static_cast<double>(paths.size());
    // kIsRate divides the levels loaded by the measured time and kInvert turns that into time per
    // level: 200 levels in 0.05 s are 4,000 a second, shown as 0.00025 s each.
    state.counters["us/level"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<int64_t>(paths.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_LoadEveryShippedLevel)->Unit(benchmark::kMillisecond);

void BM_LoadConfiguration(benchmark::State& state) {
    for (auto _ : state) {
        auto config = Core::FileUtils::LoadJsonFile<Game::Common::GameConfiguration>("game_configuration");
        if (!config.IsOk()) state.SkipWithError(config.ErrorText().c_str());
        benchmark::DoNotOptimize(config);
    }
}
BENCHMARK(BM_LoadConfiguration)->Unit(benchmark::kMicrosecond);

// A settings store in a folder of its own under /tmp, attached to the protected store.
class ProfileOnDisk {
public:
    // The protected store's calls are static and name no store, so the new one must be attached
    // before the first SetInt below. Benchmarks build this object ahead of their timed loop, which
    // keeps the filling and the first save out of the figures.
    ProfileOnDisk() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "veldane-bench-XXXXXX").string();
        // An empty dir records that no folder was made, and the destructor relies on that.
        dir = mkdtemp(pattern.data()) ? pattern : std::string();
        // The destructor does not put the old level back, so it stays in force for the benchmarks
        // that run afterwards.
        Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Error);
        store = Engine::SettingsStore::Open(dir);
        ProtectedSettingsStore::Attach(store.get());
        // A played profile: the keys the game writes, with twenty levels of results.
        for (const char* key : {"num_lives", "num_coins", "num_stars", "num_star_price", "sound_enabled",
                                "music_enabled", "vibe_enabled", "next_level"})
            ProtectedSettingsStore::SetInt(key, 5);
        // Two keys a level make 40; with the eight above and NoAds below the profile holds 49
        // keys. Scores run from 4001 to 4020.
        for (int level = 1; level <= 20; ++level) {
            ProtectedSettingsStore::SetInt("level_stars_" + std::to_string(level), 3);
            ProtectedSettingsStore::SetInt("level_score_" + std::to_string(level), 4000 + level);
        }
        ProtectedSettingsStore::SetString("NoAds", "False");
        ProtectedSettingsStore::Save();
    }
    // Detaches first, so the static store is not left pointing at a destroyed object, then
    // destroys the store before removing its folder.
    ~ProfileOnDisk() {
        ProtectedSettingsStore::Attach(nullptr);
        store.reset();
        // With an error code remove_all reports a failed removal instead of throwing, which a
        // destructor must not do.
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    bool persistent() const { return store && store->IsPersistent(); }

private:
    std::string dir;
    std::unique_ptr<Engine::SettingsStore> store;
};

void BM_ProfileGetInt(benchmark::State& state) {
    ProfileOnDisk profile;
    // The constructor stored 5 under this key, so the loop times a read that finds its value.
    for (auto _ : state) benchmark::DoNotOptimize(ProtectedSettingsStore::GetInt("num_coins"));
}
BENCHMARK(BM_ProfileGetInt);

void BM_ProfileGetString(benchmark::State& state) {
    ProfileOnDisk profile;
    for (auto _ : state) benchmark::DoNotOptimize(ProtectedSettingsStore::GetString("NoAds"));
}
BENCHMARK(BM_ProfileGetString);

void BM_ProfileSetInt(benchmark::State& state) {
    ProfileOnDisk profile;
    int coins = 0;
    // Counting up makes every write differ from the one before, so no iteration stores an
    // unchanged value.
    for (auto _ : state) ProtectedSettingsStore::SetInt("num_coins", ++coins);
}
BENCHMARK(BM_ProfileSetInt);

// What a won level stores: stars, score, next level and coins, then one durable save.
void BM_ProfileStoreLevelResultAndSave(benchmark::State& state) {
    ProfileOnDisk profile;
    // The figure is meant to include reaching the disk, so without a file the benchmark is skipped
    // rather than timed.
    if (!profile.persistent()) {
        state.SkipWithError("the settings store could not open a file under /tmp");
        return;
    }
    int score = 0;
    for (auto _ : state) {
        // Score and coins get a new value each round, while the stars stay 3 and the next level
        // stays 8, so every save has something changed to write.
        ++score;
        ProtectedSettingsStore::SetInt("level_stars_7", 3);
        ProtectedSettingsStore::SetInt("level_score_7", score);
        ProtectedSettingsStore::SetInt("next_level", 8);
        ProtectedSettingsStore::SetInt("num_coins", score);
        if (!ProtectedSettingsStore::Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_ProfileStoreLevelResultAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
