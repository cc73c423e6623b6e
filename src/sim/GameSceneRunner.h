#pragma once
#include <memory>
#include <string>

#include "sim/BoardRunner.h"
#include "game/common/tiles/TileEnums.h"
#include "sim/HeadlessGamePopups.h"

namespace Veldane::Engine {
class SettingsStore;
}
namespace Veldane::Core {
class LevelStatsStore;
}

namespace Veldane::Game::Scenes {

class GameScene;

struct GameSceneRunOptions {
    Common::BoardRunOptions run;
    std::string dataDir;  // the profile's and statistics' folder; empty: both in memory, gone with the runner
    int continues = 0;    // continues the out-of-moves popup takes before it gives up
    int stock = -1;       // every booster's stock, set before the level is built; -1: as stored
};

// Plays one level headless as the game scene plays it: the profile (settings store, persistent
// manager), the board and the game scene with headless popups. The level ends by the game's own
// rules and its result is stored in the profile and counted in the level statistics.
class GameSceneRunner {
public:
    explicit GameSceneRunner(GameSceneRunOptions options);
    ~GameSceneRunner();
    GameSceneRunner(const GameSceneRunner&) = delete;
    GameSceneRunner& operator=(const GameSceneRunner&) = delete;

    // Opens the profile, builds the scene and the level, dismisses the start popup and starts the
    // game. False, with `error` set, when the level or the configuration is unreadable.
    bool Load(std::string& error);
    // Runs until the board is settled with input unlocked, or the level has ended (its win or
    // lose popup is open). False when neither came within the runner's frame budget.
    bool RunUntilSettled();
    // The player's swap through the pointer, then RunUntilSettled.
    bool PlaySwap(int x1, int y1, int x2, int y2);
    // The player's booster: its button on the bar pressed, then a touch on the centre of (x, y),
    // then RunUntilSettled. The caller checks the cell, the stock and the level's offer first.
    bool PlayBooster(Common::BoosterType type, int x, int y);
    void Step() { boardRunner->Step(); }

    bool ended() const;
    const char* state() const;  // "playing", "won", "lost"
    int stars() const;          // stars of a win; 0 otherwise
    std::string DumpJson() const;

    Common::BoardRunner& runner() { return *boardRunner; }
    Common::GameBoard& board() { return boardRunner->board(); }
    GameScene& scene() { return *gameScene; }
    HeadlessGamePopups& popups() { return headlessPopups; }
    Engine::SettingsStore& store() { return *profile; }
    Core::LevelStatsStore& statistics() { return *stats; }

private:
    GameSceneRunOptions runOptions;
    std::unique_ptr<Engine::SettingsStore> profile;
    Engine::SettingsStore* previousProfile = nullptr;
    std::unique_ptr<Core::LevelStatsStore> stats;
    Core::LevelStatsStore* previousStats = nullptr;
    HeadlessGamePopups headlessPopups;
    std::unique_ptr<Common::BoardRunner> boardRunner;  // its world writes to the profile
    GameScene* gameScene = nullptr;
};

}  // namespace Veldane::Game::Scenes
