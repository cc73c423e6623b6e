#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/ComponentRef.h"
#include "game/common/board/BoardTrace.h"
#include "sim/SimBot.h"

namespace Veldane::Engine {
class World;
class GameObject;
}  // namespace Veldane::Engine

namespace Veldane::Game::Common {
class GameBoard;
}

namespace Veldane::Game::Scenes {

class GameScene;

// Counts what the board of the level on screen reports, for the script's waits. It sits on the
// board's object, so it lives exactly as long as the board it watches, whatever outlives what.
class BoardEventCounter final : public Engine::Component, public Common::BoardTrace {
public:
    BoardEventCounter() { SetReceivesUpdates(false); }
    Engine::ComponentRef<Common::GameBoard> board;
    std::map<std::string, int> counts;

    void OnDestroy() override;
    void OnCombo(std::string_view, int, int) override { ++counts["combo"]; }
    void OnExplosion(std::string_view tileClass, Common::SpecialJewelKind, int,
                     const std::vector<int>&) override {
        if (tileClass == "ColorBomb") ++counts["colorBomb"];
    }
    void OnFishLaunch(int, int, int) override { ++counts["fishLaunch"]; }
    void OnFishStrike(int, int) override { ++counts["fishStrike"]; }
    void OnReshuffle(int, bool) override { ++counts["reshuffle"]; }
    void OnHint(const std::vector<int>&) override { ++counts["hint"]; }
};

// One line of a play script: a verb and its words.
struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Plays the game from a script, as a player would, through pointer, keyboard and back-key input:
// taps on named buttons, swaps and bot moves on the board, waits for scenes and popups, and
// screenshots. It drives the window for recorded walkthroughs and the headless world in tests.
//
//   wait SECONDS                 wait-scene NAME [TIMEOUT]      wait-popup KEY [TIMEOUT]
//   wait-no-popup [TIMEOUT]      tap NAME [TIMEOUT]             tap-at X Y
//   back                         swap X1 Y1 X2 Y2               bot-moves N [TIMEOUT]
//   bot-finish [TIMEOUT]         screenshot PATH                log TEXT...
//   play-levels N [TIMEOUT]      (wins N levels: the bot plays, every popup is answered as a
//                                player keeping on would; a lost level is tried again)
//   bot-until EVENT [TIMEOUT]    wait-event EVENT [TIMEOUT]     (events on the board: combo, colorBomb,
//   fishLaunch, fishStrike, reshuffle, hint)
//   key NAME [COUNT]             (up, down, left, right, enter, space, tab, shift-tab, escape;
//                                one press a frame)
//   focus NAME [TIMEOUT]         (Tab until the focus ring is on the button NAME)
//   key-bot-moves N [TIMEOUT]    key-bot-finish [TIMEOUT]       (the bot's moves, played with the
//                                board's cursor: arrows, Enter to pick, an arrow to swap)
//
// Lines may hold a '#' comment. A step that times out stops the script with an error naming its line.
class ScriptedPlay {
public:
    static bool Parse(const std::string& text, std::vector<ScriptStep>& out, std::string& error);

    ScriptedPlay(std::vector<ScriptStep> steps, uint64_t botSeed);

    // Before every frame: advances the script and queues this frame's input.
    void OnFrame(Engine::World& world);
    // After the frame is drawn: the screenshot asked for by this frame's step, once; else empty.
    std::string TakeScreenshotRequest();

    // Whether some step takes a screenshot, which needs a window.
    bool TakesScreenshots() const;
    bool finished() const { return done; }
    bool failed() const { return !errorText.empty(); }
    const std::string& error() const { return errorText; }
    // One line per step begun, for the run's log.
    const std::vector<std::string>& progress() const { return progressLines; }

    // The first active object called `name` that has a rectangle on screen; null when none.
    static Engine::GameObject* FindUiObject(Engine::World& world, const std::string& name);

private:
    void WatchBoard(Engine::World& world);
    int EventCount(const std::string& name) const;

    // Runs the current step for this frame; true when it is over.
    bool RunStep(Engine::World& world, const ScriptStep& step);
    // One swap pressed, dragged and released over three frames, once the board takes input: the
    // one `wanted`, else the bot's choice. True on the frame of the release.
    bool BoardMove(Engine::World& world, const Common::SimSwap* wanted = nullptr);
    // The same swap played with the keys, one a frame; true on the frame of the swapping arrow.
    bool KeyMove(Engine::World& world, GameScene& scene, Common::GameBoard& board, const Common::SimSwap* wanted);
    // Wins levels through the scenes and their popups (play-levels); true once enough are won.
    bool PlayLevels(Engine::World& world, const ScriptStep& step);
    void Fail(const ScriptStep& step, const std::string& why);
    float Number(const ScriptStep& step, size_t index, float fallback);

    std::vector<ScriptStep> script;
    size_t current = 0;
    bool stepStarted = false;
    double stepStart = 0.0;
    int phase = 0;
    int movesLeft = 0;
    int movesBefore = 0;
    double releasedAt = 0.0;
    Common::SimBot bot;
    Common::SimSwap swap;
    Engine::Vec2 tapPoint{};
    const void* answeredPopup = nullptr;  // only compared, never followed
    double popupSeenAt = 0.0;
    int swapFrame = -1;  // -1: no swap under way; else frames into the press, drag and release
    bool byKeys = false;  // the bot's moves go through the keyboard
    Engine::ComponentRef<BoardEventCounter> watcher;
    int eventsAtStart = 0;
    std::string screenshot;
    std::string errorText;
    std::vector<std::string> progressLines;
    bool done = false;
};

}  // namespace Veldane::Game::Scenes
