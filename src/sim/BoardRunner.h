#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/common/board/BoardCamera.h"
#include "game/common/level/LevelHandOver.h"

namespace Veldane::Engine {
class World;
}

namespace Veldane::Game::Common {

class GameBoard;
class BoardInputRouter;
struct BoardSceneObjects;

// How the virtual clock runs. Frames: the game's own timing, `dt` seconds a frame. Instant: the
// same rules and board code, but each frame is long enough for every wait, tween, fall, flight and
// animation under way to end in it, so a move takes a handful of frames. Where timing decides
// (what a fish aims at while tiles fall, which wave reaches a cell first) plays may go otherwise.
enum class SimClock { Frames, Instant };

struct BoardRunOptions {
    int levelNumber = 1;    // read as "Levels/" + number when `levelFile` is empty
    std::string levelFile;  // a level file by file-system path
    std::string levelJson;  // a level given as its text (tests, tools); wins over the other two
    uint64_t seed = 1;
    int startBooster = -1;  // the booster chosen before the level: 0 line, 1 crash, 2 fish, 3 colour bomb
    float dt = Engine::Time::kDefaultStep;  // virtual seconds per frame on the frames clock
    SimClock clock = SimClock::Frames;
    int maxSettleFrames = 60 * 600;         // ten virtual minutes at the default step
};

// Plays the board of one level headless: a world of its own with the game scene's board, a
// virtual clock and one seeded random source. Same options, same frames, same board.
class BoardRunner {
public:
    // A frame of the instant clock: longer than anything the board waits for, tweens or flies.
    static constexpr float kInstantStepSeconds = 60.0f;

    explicit BoardRunner(BoardRunOptions options);
    ~BoardRunner();
    BoardRunner(const BoardRunner&) = delete;
    BoardRunner& operator=(const BoardRunner&) = delete;

    // Builds the board for the level and starts the game as the game scene does once its start
    // popups are gone. False, with `error` set, when the level or the configuration is unreadable.
    bool Load(std::string& error);
    // Called by Load once the board's objects exist, before the level is built, to put the scene
    // around the board (the game scene with its profile). With it set, that scene starts the game
    // and routes input, so the runner neither starts it nor makes an input router of its own.
    std::function<void(BoardSceneObjects&)> onSceneBuilt;
    // Steps at least one frame, then until the board is settled with input unlocked. False when
    // it did not settle within `maxSettleFrames`.
    bool RunUntilSettled();
    void Step();
    // The player's swap through the pointer, as the window gets it: press on the centre of
    // (x1, y1), drag onto the centre of (x2, y2), release; then runs until the board settles.
    // False when it did not settle. Cells off the board are the caller's to refuse.
    bool PlaySwap(int x1, int y1, int x2, int y2);
    // Where the centre of a cell appears on the screen, in pixels.
    Engine::Vec2 CellOnScreen(int x, int y) const;

    int64_t frameCount() const;
    Engine::World& world() { return *worldPtr; }
    GameBoard& board() { return *boardPtr; }
    const GameBoard& board() const { return *boardPtr; }
    const BoardRunOptions& options() const { return runOptions; }
    BoardCamera& tileCamera() { return camera; }
    LevelHandOver& levelHandOver() { return handOver; }
    std::string DumpJson() const;
    std::string DumpJson(const char* state, int stars) const;

private:
    BoardRunOptions runOptions;
    std::unique_ptr<Engine::World> worldPtr;
    BoardCamera camera;
    LevelHandOver handOver;
    Engine::Random random;
    GameBoard* boardPtr = nullptr;
    BoardInputRouter* inputRouter = nullptr;
};

}  // namespace Veldane::Game::Common
