#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Veldane::Engine {
class World;
}

namespace Veldane::App {

struct GameOptions {
    std::string dataDir;         // empty: the default profile folder
    bool headless = false;       // the bot demo without a window
    std::string screenshotPath;  // write a PNG of frame `frames` and stop
    int64_t frames = 0;          // frames to run (0: until the window closes)
    int level = 0;               // 0: the player's current level
    std::string scene;           // the scene the window opens ("HomeScene" when empty)
    uint64_t seed = 0;           // 0: from the clock
    int demoSwaps = 0;           // moves the greedy bot makes in the window, through the pointer
    std::string scriptPath;      // a play script to follow (see ScriptedPlay); the run ends with it
    // "--store" / "--ads" and their values, laid over the services settings file, in order.
    std::vector<std::pair<std::string, std::string>> serviceFlags;
    int openedFromReminder = -1;  // the reminder whose press started the game
};

// The game's scenes in `world`, opened at the title (or the scene or level asked for). False, with
// a message, when the scene asked for does not exist.
bool OpenScenes(Engine::World& world, const GameOptions& options);

// Opens the profile and plays: in a window, or headless when asked (or when no window opens).
int RunGame(const GameOptions& options);

// The folder holding the build's generated sounds, next to the executable.
std::string GeneratedSoundsDir();

}  // namespace Veldane::App
