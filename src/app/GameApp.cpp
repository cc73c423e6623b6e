#include "app/GameApp.h"
#include "app/ReminderIcon.h"

#ifdef VELDANE_BROWSER_PAGE
#include "app/PageSession.h"
#endif

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/FileUtils.h"
#include "core/ProtectedSettingsStore.h"
#include "core/WindowSettings.h"
#include "define/SceneNames.h"
#include "engine/Audio.h"
#include "engine/DataFile.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "game/common/board/GameAudio.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/Level.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/SessionRandom.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameScenes.h"
#include "logging/DebugLog.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"
#include "services/StatsServerDrain.h"
#include "services/PurchaseStore.h"
#include "services/SandboxPurchaseStore.h"
#include "services/StoredGameServices.h"
#include "services/ReminderProvider.h"
#include "services/ServicesSettings.h"
#include "sim/BoardRunner.h"
#include "sim/ScriptedPlay.h"
#include "sim/SimBot.h"
#include "sim/SimPlay.h"

#ifdef VELDANE_HAVE_SDL
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "engine/sdl/Window.h"
#endif

namespace Veldane::App {

namespace {

using Core::ProtectedSettingsStore;

// The level statistics of the run, in the data folder beside the profile, for as long as it lasts,
// sent on to the statistics server when one is configured.
class StatisticsScope {
public:
    explicit StatisticsScope(const std::string& dataDir) : store(Core::LevelStatsStore::Open(dataDir)) {
        previous = Core::FirebaseManager::SetStore(store.get());
        if (store->IsPersistent()) drain = Core::StatsServerDrain::StartConfigured(store->Path());
        previousListener = Core::FirebaseManager::SetListener(drain.get());
    }
    ~StatisticsScope() {
        // A moment for the last counts of the run; whatever is left goes with the next one.
        if (drain) drain->WaitUntilDrained(kQuitGraceSeconds);
        Core::FirebaseManager::SetListener(previousListener);
        Core::FirebaseManager::SetStore(previous);
    }
    StatisticsScope(const StatisticsScope&) = delete;
    StatisticsScope& operator=(const StatisticsScope&) = delete;

private:
    static constexpr double kQuitGraceSeconds = 2.0;
    std::unique_ptr<Core::LevelStatsStore> store;
    Core::LevelStatsStore* previous = nullptr;
    std::unique_ptr<Core::StatsServerDrain> drain;
    Core::StatsOutboxListener* previousListener = nullptr;
};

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

// The headless demo: the greedy bot plays the player's level and the two after it.
int PlayBotDemo(const Game::Common::BoardRunOptions& first) {
    int status = 0;
    for (int level = first.levelNumber; level < first.levelNumber + 3; ++level) {
        if (!Core::FileUtils::FileExists(Game::Common::LevelPath(level))) break;
        Game::Common::SimPlayOptions play;
        play.run = first;
        play.run.levelNumber = level;
        play.bot = Game::Common::SimBotKind::Greedy;
        const Game::Common::SimPlayResult result = Game::Common::RunSimPlay(play, nullptr, false);
        if (result.exitCode != 0) {
            std::fprintf(stderr, "veldane: level %d: %s\n", level, result.error.c_str());
            status = 1;
            continue;
        }
        std::printf("level %2d: %s with %d stars, score %d, %d moves used, %d left (%.1f s of play)\n", level,
                    result.state.c_str(), result.stars, result.score, result.movesUsed, result.movesLeft,
                    static_cast<double>(result.frames) * first.dt);
    }
    return status;
}

#ifdef VELDANE_HAVE_SDL
// The bot's moves played into the window as a player would: press, drag, release, each on its
// own frame, the next move once the board has settled again.
class DemoSwapper {
public:
    using BoardFinder = std::function<Game::Common::GameBoard*()>;
    using CellMapper = std::function<Engine::Vec2(int x, int y)>;
    DemoSwapper(BoardFinder findBoard, CellMapper cellOnScreen, int swaps, uint64_t seed)
        : board(std::move(findBoard)),
          cell(std::move(cellOnScreen)),
          left(swaps),
          bot(Game::Common::SimBotKind::Greedy, seed) {}

    void OnFrame(Engine::World& world) {
        Engine::Input& input = world.input();
        Game::Common::GameBoard* b = board();
        if (!b) return;
        switch (step) {
            case 0:
                if (left <= 0 || !b->IsSettled() || b->inputLocked || !bot.Choose(*b, swap)) return;
                input.Queue({Engine::InputEventType::PointerDown, cell(swap.x1, swap.y1)});
                break;
            case 1:
                input.Queue({Engine::InputEventType::PointerMove, cell(swap.x2, swap.y2)});
                break;
            case 2:
                input.Queue({Engine::InputEventType::PointerUp, cell(swap.x2, swap.y2)});
                --left;
                break;
            default:
                break;
        }
        step = (step + 1) % 4;  // one quiet frame after the release, so the swap has begun
    }

private:
    BoardFinder board;
    CellMapper cell;
    int left;
    Game::Common::SimBot bot;
    Game::Common::SimSwap swap;
    int step = 0;
};

// The board alone in the window with the greedy bot playing `demoSwaps` moves through the
// pointer: for looking at matches, blasts and falls, and for screenshots of them.
int RunBoardDemoInWindow(const GameOptions& options) {
    Game::Common::BoardRunOptions run;
    run.levelNumber = ChooseLevel(options.level);
    run.seed = ChooseSeed(options.seed);
    Game::Common::BoardRunner runner(run);
    std::string error;
    if (!runner.Load(error)) {
        std::fprintf(stderr, "veldane: cannot open level %d: %s\n", run.levelNumber, error.c_str());
        return 1;
    }
    Engine::Sdl::WindowOptions window;
    window.screenshotPath = options.screenshotPath;
    window.frames = options.frames;
    DemoSwapper demo([&runner] { return &runner.board(); },
                     [&runner](int x, int y) { return runner.CellOnScreen(x, y); }, options.demoSwaps,
                     run.seed);
    window.onFrame = [&demo](Engine::World& w) { demo.OnFrame(w); };
    if (!options.screenshotPath.empty()) window.fixedStep = run.dt;  // the same frame every time
    window.view = [&runner](Engine::World&) {
        const auto& camera = runner.tileCamera();
        return Engine::RenderView{camera.position, camera.orthographicSize};
    };
    return Engine::Sdl::RunWindow(runner.world(), window);
}

#endif

}  // namespace

bool OpenScenes(Engine::World& world, const GameOptions& options) {
    Game::Common::SeedSession(ChooseSeed(options.seed));
    Game::Common::GameAudio::EnsurePlayers(world);
    Game::Scenes::RegisterGameScenes(world);
    std::string first = options.scene.empty() ? Define::SceneName::HOME : options.scene;
    if (!world.HasScene(first)) {
        std::fprintf(stderr, "veldane: no scene '%s' (HomeScene, LevelScene, GameScene)\n", first.c_str());
        return false;
    }
    if (options.level > 0) {
        // The manager comes first, so the level scene finds the level it is asked to open.
        world.CreateObject("Boot").AddComponent<Game::Common::Loader>();
        if (auto* manager = Game::Common::PuzzleMatchManager::instance)
            manager->lastSelectedLevel = ChooseLevel(options.level);
        if (options.scene.empty()) first = Define::SceneName::GAME;
    }
    world.LoadScene(first);
    return true;
}

namespace {

// The play script named in the options, or none. False, with a message, when it cannot be read.
bool LoadScript(const GameOptions& options, std::unique_ptr<Game::Scenes::ScriptedPlay>& play) {
    if (options.scriptPath.empty()) return true;
    std::string text;
    std::string error;
    if (!Engine::DataFile::Read(options.scriptPath, text, &error)) {
        std::fprintf(stderr, "veldane: cannot read script '%s': %s\n", options.scriptPath.c_str(), error.c_str());
        return false;
    }
    std::vector<Game::Scenes::ScriptStep> steps;
    if (!Game::Scenes::ScriptedPlay::Parse(text, steps, error)) {
        std::fprintf(stderr, "veldane: %s: %s\n", options.scriptPath.c_str(), error.c_str());
        return false;
    }
    if (steps.empty()) {
        std::fprintf(stderr, "veldane: %s: the script has no steps\n", options.scriptPath.c_str());
        return false;
    }
    play = std::make_unique<Game::Scenes::ScriptedPlay>(std::move(steps), ChooseSeed(options.seed));
    return true;
}

#ifdef VELDANE_HAVE_SDL
// Whether the script's steps need a window: its screenshots cannot be taken without one.
bool ScriptNeedsWindow(const GameOptions& options) {
    std::unique_ptr<Game::Scenes::ScriptedPlay> play;
    return LoadScript(options, play) && play->TakesScreenshots();
}
#endif

// How a scripted run ended: 0 when the script was played through, 1 with its error.
int ScriptResult(const Game::Scenes::ScriptedPlay& play) {
    if (play.failed()) {
        std::fprintf(stderr, "veldane: %s\n", play.error().c_str());
        return 1;
    }
    if (!play.finished()) {
        std::fputs("veldane: the script did not finish\n", stderr);
        return 1;
    }
    return 0;
}

// A script played without a window, on the virtual clock; its screenshots are skipped.
int RunScriptHeadless(const GameOptions& options) {
    std::unique_ptr<Game::Scenes::ScriptedPlay> play;
    if (!LoadScript(options, play)) return 2;
    Engine::World world;
    if (!OpenScenes(world, options)) return 2;
    const int64_t maxFrames = options.frames > 0 ? options.frames : 60LL * 60 * 30;
    for (int64_t frame = 0; frame < maxFrames && !play->finished(); ++frame) {
        play->OnFrame(world);
        world.Step(Engine::Time::kDefaultStep);
        const std::string shot = play->TakeScreenshotRequest();
        if (!shot.empty()) std::printf("screenshot %s skipped: no window\n", shot.c_str());
    }
    for (const std::string& line : play->progress()) std::printf("%s\n", line.c_str());
    ProtectedSettingsStore::Save();
    return ScriptResult(*play);
}

#ifdef VELDANE_HAVE_SDL
// The game in its window: the title first (or the scene asked for), then wherever the player goes.
int RunScenesInWindow(const GameOptions& options) {
    std::unique_ptr<Game::Scenes::ScriptedPlay> play;
    if (!LoadScript(options, play)) return 2;
    // The sound device, or silence when there is none; the game never fails for lack of it.
    std::unique_ptr<Engine::AudioSystem> audio = Engine::Sdl::OpenAudio();
    audio->AddSoundFolder(GeneratedSoundsDir());
    Engine::AudioSystem* previousAudio = Engine::AudioSystem::SetCurrent(audio.get());
    Engine::World world;
    if (!OpenScenes(world, options)) {
        Engine::AudioSystem::SetCurrent(previousAudio);
        return 2;
    }
    Engine::Sdl::WindowOptions window;
    window.screenshotPath = options.screenshotPath;
    window.frames = options.frames;
    if (play) {
        // Scripted runs step a fixed 60th of a second, so a script replays frame for frame, and
        // keep the canvas size, so its pictures are full-size whatever the display.
        window.fixedStep = Engine::Time::kDefaultStep;
        window.width = 720;
        window.height = 1280;
        window.onFrame = [&play](Engine::World& w) {
            play->OnFrame(w);
            if (play->finished()) Engine::Device::Current().Quit();
        };
        window.screenshotRequest = [&play](Engine::World&) {
            std::string path = play->TakeScreenshotRequest();
            if (!path.empty()) {
                std::error_code ec;
                const auto parent = std::filesystem::path(path).parent_path();
                if (!parent.empty()) std::filesystem::create_directories(parent, ec);
                std::printf("screenshot %s\n", path.c_str());
            }
            return path;
        };
    }
    if (!play && options.screenshotPath.empty() && options.frames == 0) {
        // A played window opens where the player left it, full screen if it was.
        window.startGeometry = Core::WindowSettings::Load();
        window.onGeometryChanged = [](const Engine::WindowGeometry& g) { Core::WindowSettings::Store(g); };
    }
    window.view = [](Engine::World&) {
        Engine::RenderView view;
        if (const Engine::Camera* camera = Engine::Camera::main()) {
            view.center = camera->transform().position();
            view.orthographicSize = camera->orthographicSize;
        }
        return view;
    };
    // Asked for with the game scene, the bot plays the scene's own board, HUD and all.
    DemoSwapper demo(
        [&world]() -> Game::Common::GameBoard* {
            Engine::GameObject* o = world.Find(Define::SceneName::GAME);
            auto* scene = o ? o->GetComponent<Game::Scenes::GameScene>() : nullptr;
            // Presses made while the scene's reveal wave still covers it would be lost.
            constexpr int kRevealFrames = 90;
            const bool ready = scene && scene->gameStarted && world.time().frameCount > kRevealFrames;
            return ready ? scene->board : nullptr;
        },
        [&world](int x, int y) {
            Engine::GameObject* o = world.Find(Define::SceneName::GAME);
            auto* scene = o ? o->GetComponent<Game::Scenes::GameScene>() : nullptr;
            const Engine::Camera* camera = Engine::Camera::main();
            if (!scene || !scene->board || !camera) return Engine::Vec2{};
            return camera->WorldToScreen(scene->board->GetTilePosition(x, y));
        },
        options.demoSwaps, ChooseSeed(options.seed));
    if (options.demoSwaps > 0 && !play) window.onFrame = [&demo](Engine::World& w) { demo.OnFrame(w); };
    if (!options.screenshotPath.empty() && options.demoSwaps > 0)
        window.fixedStep = Engine::Time::kDefaultStep;
    int status = Engine::Sdl::RunWindow(world, window);
    ProtectedSettingsStore::Save();
    Engine::AudioSystem::SetCurrent(previousAudio);
    if (play && status == 0) status = ScriptResult(*play);
    return status;
}
#endif

// The operator's services file with this run's flags on top; its problems go to stderr, and
// the game goes on with the defaults for what could not be read.
void ChooseServices(const GameOptions& options, const std::string& dataDir) {
    std::vector<std::string> problems;
    Core::ServicesSettings settings = Core::ServicesSettings::Load(Core::ServicesSettings::DefaultPath(), problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "veldane: %s\n", problem.c_str());
    for (const auto& [flag, value] : options.serviceFlags) {
        std::string error;
        settings.ApplyFlag(flag, value, error);  // checked when the command line was read
    }
    Core::ServicesSettings::SetCurrent(settings);
    std::string accountProblem;
    if (auto account = Core::GameAccountDatabase::Open(dataDir, &accountProblem)) {
        if (!settings.playerName.empty()) account->SetPlayerName(settings.playerName);
        static std::unique_ptr<Core::StoredGameServices> services;
        services = std::make_unique<Core::StoredGameServices>(std::move(account));
        Core::GameServices::SetCurrent(services.get());
    } else {
        // Without the account file, signing in fails quietly and achievements are not kept.
        std::fprintf(stderr, "veldane: %s\n", accountProblem.c_str());
        static Core::LocalGameServices offline;
        offline.signInSucceeds = false;
        Core::GameServices::SetCurrent(&offline);
    }
    if (settings.store == Core::StoreKind::Sandbox) {
        std::string problem;
        std::unique_ptr<Core::StoreDatabase> orders = Core::StoreDatabase::Open(dataDir, &problem);
        if (!orders) {
            // The closed store stays: nothing can be bought, nothing is granted unpaid.
            std::fprintf(stderr, "veldane: %s\n", problem.c_str());
            return;
        }
        static std::unique_ptr<Core::SandboxPurchaseStore> sandbox;
        sandbox = std::make_unique<Core::SandboxPurchaseStore>(std::move(orders));
        Core::PurchaseStore::SetCurrent(sandbox.get());
    }
}

// Reminders reach the desktop only from a player's own run of the game: a scripted, timed or
// headless run (tests, screenshots, demos) never leaves timers behind on the machine.
class ReminderScope {
public:
    ReminderScope(const GameOptions& options, const std::string& dataDir) {
        const char* setting = std::getenv("VELDANE_REMINDERS");
        if (setting && std::string(setting) == "none") {
            Logging::DebugLog::Info("reminders: none (VELDANE_REMINDERS=none)");
        } else if (options.headless || !options.screenshotPath.empty() || options.frames > 0 ||
                   !options.scriptPath.empty() || options.demoSwaps > 0) {
            Logging::DebugLog::Info("reminders: none for a scripted, timed or headless run");
        } else {
            Core::ReminderProvider::Install(dataDir, ReminderIconPath(), options.openedFromReminder);
        }
    }
    ~ReminderScope() { Drop(); }
    ReminderScope(const ReminderScope&) = delete;
    ReminderScope& operator=(const ReminderScope&) = delete;
    void Drop() { Core::ReminderProvider::Uninstall(); }
};

}  // namespace

std::string GeneratedSoundsDir() {
    // Installed beside the assets; in the build tree where the synthesiser wrote them.
    const std::string installed = ExecutableDir() + "/../share/veldane/sounds";
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return ExecutableDir() + "/generated/Sounds";
}

int RunGame(const GameOptions& options) {
    // Routine notes (vibration pulses and the like) go to the log only when asked for.
    if (!std::getenv("VELDANE_VERBOSE")) Logging::DebugLog::SetMinimumLevel(Logging::LogLevel::Warning);
    const std::string dataDir =
        options.dataDir.empty() ? Engine::SettingsStore::DefaultDataDir() : options.dataDir;
    std::unique_ptr<Engine::SettingsStore> store = Engine::SettingsStore::Open(dataDir);
    ProtectedSettingsStore::ConfigureFromEnvironment();
    ProtectedSettingsStore::Attach(store.get());
    StatisticsScope statistics(dataDir);
    Engine::AudioSystem::Current().AddSoundFolder(GeneratedSoundsDir());
    ChooseServices(options, dataDir);
    ReminderScope reminders(options, dataDir);
#ifdef VELDANE_HAVE_SDL
    // Texts are wrapped and cut by the font's own measures, with or without a window.
    Engine::Sdl::ScopedTtfTextMetrics fontMeasures;
#endif

    if (!options.scriptPath.empty() && options.headless) {
        const int status = RunScriptHeadless(options);
        ProtectedSettingsStore::Attach(nullptr);
        return status;
    }
#ifdef VELDANE_BROWSER_PAGE
    if (!options.headless) {
        // The browser runs the frames from here on and this call never returns: the store stays
        // open for the life of the page.
        StartPageSession(options, std::move(store));
        return 0;
    }
#endif
#ifdef VELDANE_HAVE_SDL
    if (!options.headless) {
        const bool boardDemo = options.demoSwaps > 0 && options.scene != Define::SceneName::GAME;
        const int status = boardDemo ? RunBoardDemoInWindow(options) : RunScenesInWindow(options);
        if (status != Engine::Sdl::WINDOW_UNAVAILABLE) {
            ProtectedSettingsStore::Attach(nullptr);
            return status;
        }
        // Without a window only what needs none may go on: a picture asked for cannot be made,
        // and a script is played headless only when it takes no screenshots.
        int fallback = -1;
        if (!options.screenshotPath.empty()) {
            std::fprintf(stderr, "veldane: no window could be opened, so '%s' was not written\n",
                         options.screenshotPath.c_str());
            fallback = 1;
        } else if (!options.scriptPath.empty() && ScriptNeedsWindow(options)) {
            std::fputs("veldane: no window could be opened, and the script takes screenshots; nothing was played\n",
                       stderr);
            fallback = 1;
        } else if (!options.scriptPath.empty()) {
            std::fputs("veldane: no window could be opened; playing the script headless instead\n", stderr);
            fallback = RunScriptHeadless(options);
        }
        if (fallback >= 0) {
            ProtectedSettingsStore::Attach(nullptr);
            return fallback;
        }
        std::fputs("veldane: no window could be opened; playing headless instead\n", stderr);
        reminders.Drop();  // the bot's demo is no player's visit
    }
#endif

    Game::Common::BoardRunOptions run;
    run.levelNumber = ChooseLevel(options.level);
    run.seed = ChooseSeed(options.seed);
    const int status = PlayBotDemo(run);
    ProtectedSettingsStore::Save();
    ProtectedSettingsStore::Attach(nullptr);
    return status;
}

}  // namespace Veldane::App
