/*
 * Runs one level's board without a window. Load builds the scene in a private world, hands the
 * board its random source and level choice, reads the level and starts the game; after that, swaps
 * go in as queued pointer events and the world is stepped until the board is still. Swaps,
 * settling and dumps use the board pointer unchecked, so Load has to come first.
 */
#include "sim/BoardRunner.h"

#include "engine/GameObject.h"
#include "engine/JsonReader.h"
#include "engine/World.h"
#include "game/common/board/BoardInputRouter.h"
#include "game/common/board/BoardScene.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/TurnHost.h"
#include "sim/BoardDump.h"

namespace Veldane::Game::Common {

// runOptions is declared before `random`, so the seed is read from the member already filled, not
// from the moved-from argument.
BoardRunner::BoardRunner(BoardRunOptions options)
    : runOptions(std::move(options)), worldPtr(std::make_unique<Engine::World>()), random(runOptions.seed) {
    // On the instant clock nothing is ever drawn, and effects are only drawn.
    if (runOptions.clock == SimClock::Instant) worldPtr->SetEffectsShown(false);
    // The portrait screen of the game: 720 x 1280.
    camera.screenWidth = 720.0f;
    camera.screenHeight = 1280.0f;
}

// Defined here because the header only declares World, and unique_ptr needs the full type to
// delete it.
BoardRunner::~BoardRunner() = default;

bool BoardRunner::Load(std::string& error) {
    BoardSceneObjects scene = BuildBoardScene(*worldPtr, camera);
    boardPtr = scene.board;
    // The board keeps pointers to members of this runner, so the runner must stay in place as long
    // as the board is in use.
    boardPtr->randomSource = &random;
    boardPtr->handOver = &handOver;
    handOver.lastSelectedLevel = runOptions.levelNumber;
    handOver.startBoosterTypeIndex = runOptions.startBooster;
    if (onSceneBuilt) onSceneBuilt(scene);
    boardPtr->InitializeObjectPools();
    bool loaded = false;
    // With neither a file nor a text the board finds its level itself. Otherwise the configuration
    // is loaded on its own first; if that fails, `loaded` stays false and the board's own error is
    // reported below.
    if (runOptions.levelFile.empty() && runOptions.levelJson.empty()) {
        loaded = boardPtr->LoadLevel();
    } else if (boardPtr->LoadConfiguration()) {
        Engine::JsonResult<Level> read =
            runOptions.levelJson.empty() ? Engine::ReadJsonFile<Level>(runOptions.levelFile)
                                         : Engine::ReadJsonText<Level>(runOptions.levelJson, "level text");
        if (read.value) {
            loaded = boardPtr->LoadLevel(std::move(*read.value));
        } else {
            error = read.ErrorText();
            return false;
        }
    }
    if (!loaded) {
        error = boardPtr->loadError();
        return false;
    }
    if (onSceneBuilt) return true;
    Engine::GameObject& routerObject = worldPtr->CreateObject("InputRouter", scene.root);
    inputRouter = &routerObject.AddComponent<BoardInputRouter>();
    inputRouter->board = boardPtr;
    boardPtr->StartGame();
    return true;
}

Engine::Vec2 BoardRunner::CellOnScreen(int x, int y) const {
    return camera.WorldToScreen(boardPtr->GetTilePosition(x, y));
}

bool BoardRunner::PlaySwap(int x1, int y1, int x2, int y2) {
    Engine::Input& input = worldPtr->input();
    const Engine::Vec2 from = CellOnScreen(x1, y1);
    const Engine::Vec2 to = CellOnScreen(x2, y2);
    // A step after the press and another after the move give each event a frame of its own; the
    // release is taken in the first step of RunUntilSettled.
    input.Queue({Engine::InputEventType::PointerDown, from});
    Step();
    input.Queue({Engine::InputEventType::PointerMove, to});
    Step();
    input.Queue({Engine::InputEventType::PointerUp, to});
    return RunUntilSettled();
}

void BoardRunner::Step() {
    worldPtr->Step(runOptions.clock == SimClock::Instant ? kInstantStepSeconds : runOptions.dt);
}

bool BoardRunner::RunUntilSettled() {
    for (int frame = 0; frame < runOptions.maxSettleFrames; ++frame) {
        // Stepping comes before the test: a board at rest would otherwise count as settled before
        // the queued input was even read.
        Step();
        // A finished game keeps input locked; its board is done once it is still.
        const bool finished = boardPtr->turnHost && boardPtr->turnHost->gameFinished();
        // Both only ask; the cheap one first, as the board is seldom settled while input is locked.
        if ((!boardPtr->inputLocked || finished) && boardPtr->IsSettled()) return true;
    }
    return false;
}

int64_t BoardRunner::frameCount() const {
    return worldPtr->time().frameCount;
}

std::string BoardRunner::DumpJson() const {
    // Takes the default state "playing" and 0 stars; a caller that knows the outcome uses the
    // other overload.
    return DumpBoardJson(*boardPtr, runOptions.seed);
}

std::string BoardRunner::DumpJson(const char* state, int stars) const {
    return DumpBoardJson(*boardPtr, runOptions.seed, state, stars);
}

}  // namespace Veldane::Game::Common
