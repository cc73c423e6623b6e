#include "app/GameApp.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/FileUtils.h"
#include "core/ProtectedSettingsStore.h"
#include "engine/Audio.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/common/BoardRunner.h"
#include "game/common/GameBoard.h"
#include "game/common/Level.h"
#include "logging/DebugLog.h"

#ifdef VELDANE_HAVE_SDL
#include "engine/sdl/Window.h"
#endif

namespace Veldane::App {

namespace {

using Core::ProtectedSettingsStore;

std::string ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// The level to open: the one asked for, else the player's next level, kept to the shipped set.
int ChooseLevel(int asked) {
    int level = asked > 0 ? asked : ProtectedSettingsStore::GetInt("next_level", 1);
    if (level < 1) level = 1;
    while (level > 1 && !Core::FileUtils::FileExists(Game::Common::LevelPath(level))) --level;
    return level;
}

uint64_t ChooseSeed(uint64_t asked) {
    if (asked) return asked;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

}  // namespace

std::string GeneratedSoundsDir() { return ExecutableDir() + "/generated/Sounds"; }

int RunGame(const GameOptions& options) {
    const std::string dataDir = options.dataDir.empty() ? Engine::SettingsStore::DefaultDataDir() : options.dataDir;
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::Open(dataDir);
    ProtectedSettingsStore::ConfigureFromEnvironment();
    ProtectedSettingsStore::Attach(store.get());
    Engine::AudioSystem::Current().AddSoundFolder(GeneratedSoundsDir());

    Game::Common::BoardRunOptions run;
    run.levelNumber = ChooseLevel(options.level);
    run.seed = ChooseSeed(options.seed);
    Game::Common::BoardRunner runner(run);
    std::string error;
    if (!runner.Load(error)) {
        std::fprintf(stderr, "veldane: cannot open level %d: %s\n", run.levelNumber, error.c_str());
        ProtectedSettingsStore::Attach(nullptr);
        return 1;
    }

    int status = 0;
    bool windowed = false;
#ifdef VELDANE_HAVE_SDL
    if (!options.headless) {
        Engine::Sdl::WindowOptions window;
        window.screenshotPath = options.screenshotPath;
        window.frames = options.frames;
        window.view = [&runner](Engine::World&) {
            const auto& camera = runner.tileCamera();
            return Engine::RenderView{camera.position, camera.orthographicSize};
        };
        status = Engine::Sdl::RunWindow(runner.world(), window);
        windowed = status == 0;
        if (status != 0 && options.screenshotPath.empty())
            std::fputs("veldane: no window could be opened; playing headless instead\n", stderr);
        if (!options.screenshotPath.empty()) windowed = true;  // a failed screenshot is the answer itself
    }
#endif
    if (!windowed) {
        const bool settled = runner.RunUntilSettled();
        const auto& board = runner.board();
        std::printf("level %d (%dx%d), %d moves, seed %llu: board %s after %lld frames\n", run.levelNumber,
                    board.level.width, board.level.height, board.currentLimit,
                    static_cast<unsigned long long>(run.seed), settled ? "settled" : "still moving",
                    static_cast<long long>(runner.frameCount()));
        status = settled ? 0 : 1;
    }
    ProtectedSettingsStore::Save();
    ProtectedSettingsStore::Attach(nullptr);
    return status;
}

}  // namespace Veldane::App
