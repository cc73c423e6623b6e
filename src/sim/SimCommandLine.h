#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "sim/BoardRunner.h"
#include "sim/SimBot.h"

namespace Veldane::Game::Common {

// What `veldane sim` was asked to do.
struct SimArguments {
    int level = 0;                      // --level N
    std::string levelFile;              // --level-file PATH
    uint64_t seed = 1;                  // --seed S
    float dt = 1.0f / 60.0f;            // --dt SECONDS
    bool dtGiven = false;
    SimClock clock = SimClock::Frames;  // --clock frames|instant
    std::string dumpPath;               // --dump PATH, "-" for standard output
    std::string tracePath;              // --trace PATH, "-" for standard output
    std::vector<SimSwap> swaps;         // --swap X1,Y1,X2,Y2, repeated
    std::vector<SimStep> steps;         // --swap and --booster steps, in the order given
    int stock = -1;                     // --stock N: every booster's stock at each play's start; -1: as stored
    SimBotKind bot = SimBotKind::None;  // --bot random|greedy
    int moves = -1;                     // --moves K; -1: until the level ends
    int plays = 1;                      // --plays P
    bool playsGiven = false;
    std::string dataDir;  // --data-dir DIR: the profile's folder; empty: a profile in memory
    bool help = false;
};

// Reads the arguments after "sim". False, with `error` set, for an unknown flag, a missing or
// malformed value, or neither or both of --level and --level-file.
bool ParseSimArguments(const std::vector<std::string>& args, SimArguments& out, std::string& error);

// "TYPE,X,Y" with TYPE a booster of the bar by member or shown name (Lollipop or Hook, Bomb or
// CrossBomb, ColorBomb or RainbowBomb). False, with `error` set, otherwise (Switch has no button).
bool ParseBoosterStep(const std::string& text, SimBooster& out, std::string& error);

// The usage text of `veldane sim`.
const char* SimUsage();

// Plays the level headless until the board settles and writes what was asked for. Exit codes:
// 0 done, 1 the board never settled, 2 a bad argument or an unreadable level (message on `err`).
int RunSimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Veldane::Game::Common
