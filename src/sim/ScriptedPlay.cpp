/*
 * Plays a script of one step per line against the running world, through the same input queue for
 * pointer and keys. Parse checks the words; OnFrame then runs steps through RunStep until one
 * needs another frame, queues input or asks for a screenshot. A step that spans frames keeps its
 * place in phase and swapFrame, which OnFrame resets when a step starts. Board moves go through
 * BoardMove or KeyMove, and PlayLevels adds the popups and the map between levels. A failure
 * stores its text and sets done, which ends the script.
 */
#include "sim/ScriptedPlay.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
#include "game/scenes/GameScene.h"

namespace Veldane::Game::Scenes {

namespace {

// Seconds a waiting step gets when the script names no limit; wait-event gets three times as much.
constexpr float kDefaultTimeout = 20.0f;

// Word counts leave out the verb itself. RunStep reads args[0] unchecked for verbs with a minimum
// of 1, so lowering a minimum here means adding a check there.
struct VerbShape {
    const char* verb;
    size_t minArgs;
    size_t maxArgs;
};
constexpr VerbShape kVerbs[] = {
    {"wait", 1, 1},       {"wait-scene", 1, 2}, {"wait-popup", 1, 2},  {"wait-no-popup", 0, 1},
    {"tap", 1, 2},        {"tap-at", 2, 2},     {"back", 0, 0},        {"swap", 4, 4},
    {"bot-moves", 1, 2},  {"bot-finish", 0, 1}, {"screenshot", 1, 1},  {"log", 0, 64},
    {"wait-event", 1, 2}, {"bot-until", 1, 2},  {"play-levels", 1, 2},  {"key", 1, 2},
    {"focus", 1, 2},      {"key-bot-moves", 1, 2}, {"key-bot-finish", 0, 1},
};

// The keys a script presses by name, as the window's keyboard sends them.
struct KeyName {
    const char* name;
    Engine::InputEventType type;
    Engine::NavKey key;
};
constexpr KeyName kKeys[] = {
    {"up", Engine::InputEventType::Key, Engine::NavKey::Up},
    {"down", Engine::InputEventType::Key, Engine::NavKey::Down},
    {"left", Engine::InputEventType::Key, Engine::NavKey::Left},
    {"right", Engine::InputEventType::Key, Engine::NavKey::Right},
    {"enter", Engine::InputEventType::Key, Engine::NavKey::Confirm},
    {"space", Engine::InputEventType::Key, Engine::NavKey::Confirm},
    {"tab", Engine::InputEventType::Key, Engine::NavKey::Next},
    {"shift-tab", Engine::InputEventType::Key, Engine::NavKey::Previous},
    {"escape", Engine::InputEventType::Back, Engine::NavKey::None},
};
// Null for an unknown name. Parse turns such names away, which is why RunStep uses the result
// without a test.
const KeyName* FindKey(const std::string& name) {
    for (const KeyName& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}
constexpr int kMaxFocusPresses = 64;  // more Tabs than any screen has buttons: the name is not there

// What a player presses on each popup to keep sailing: on to the next level, give up a lost
// level, try it again, start it, take the gift. Any other popup hears the back key.
struct PopupAnswer {
    const char* popup;
    const char* button;
};
constexpr PopupAnswer kAnswers[] = {
    {"WinPopup", "NextButton"},        {"GameOutOfMovesPopUp", "ExitButton"},
    {"GameOverPopUp", "ReplayButton"}, {"GameStartPopUp", "PlayButton"},
    {"GameTutorialPopUp", "TapToClose"},
    {"DailyGiftPopUp", "GetButton"},
};
constexpr double kReadSeconds = 1.2;  // a popup is read (and done growing in) before it is answered
// These spellings are also the keys under which EventCount looks up the observer's counts.
constexpr const char* kEvents[] = {"combo", "colorBomb", "fishLaunch", "fishStrike", "reshuffle", "hint"};

// The whole word has to be consumed: "1.5" and "1e3" pass, while "1.5s" stops at the s and fails.
bool IsNumber(const std::string& word) {
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && end && *end == '\0';
}

// Tries the known scene names in order; an object found without a BaseScene on it is passed over.
// Null when no name yields one, which callers have to expect.
Core::BaseScene* CurrentScene(Engine::World& world) {
    for (const char* name : {Define::SceneName::HOME, Define::SceneName::LEVEL, Define::SceneName::GAME})
        if (Engine::GameObject* o = world.Find(name))
            if (auto* scene = o->GetComponent<Core::BaseScene>()) return scene;
    return nullptr;
}

// The wave between scenes takes every press while it runs.
bool TransitionRunning(Engine::World& world) {
    return world.Find("SceneChange") != nullptr;
}

GameScene* CurrentGameScene(Engine::World& world) {
    Engine::GameObject* o = world.Find(Define::SceneName::GAME);
    return o ? o->GetComponent<GameScene>() : nullptr;
}

// The newest open popup of the scene on screen; null when none is open.
Core::Popup* NewestPopup(Engine::World& world) {
    Core::BaseScene* scene = CurrentScene(world);
    if (!scene) return nullptr;
    // The list can still hold null entries and popups already closed, so both are skipped on the
    // way back from the newest.
    for (auto it = scene->currentPopups.rbegin(); it != scene->currentPopups.rend(); ++it)
        if (Core::Popup* p = it->get())
            if (!p->isClose) return p;
    return nullptr;
}

// An empty key matches whichever popup is open, which is how wait-no-popup asks.
bool PopupOpen(Engine::World& world, const std::string& key) {
    Core::BaseScene* scene = CurrentScene(world);
    if (!scene) return false;
    for (const auto& entry : scene->currentPopups)
        if (Core::Popup* p = entry.get())
            if (!p->isClose && (key.empty() || p->popupKey == key)) return true;
    return false;
}

// Depth-first search in child order. An inactive object hides its whole subtree. A matching name
// without a RectTransform does not count, but the search goes on among its children.
Engine::GameObject* FindIn(Engine::GameObject& object, const std::string& name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name && object.GetComponent<Engine::RectTransform>()) return &object;
    for (Engine::Transform* child : object.transform().children())
        if (Engine::GameObject* found = FindIn(child->gameObject(), name)) return found;
    return nullptr;
}

// The object must have a RectTransform, as those returned by FindIn do. A rectangle at (100, 40)
// of 60 by 20 gives (130, 50).
Engine::Vec2 Centre(Engine::GameObject& object) {
    const Engine::RectF r = object.GetComponent<Engine::RectTransform>()->ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

}  // namespace

bool ScriptedPlay::TakesScreenshots() const {
    return std::any_of(script.begin(), script.end(), [](const ScriptStep& s) { return s.verb == "screenshot"; });
}

// On failure `out` still holds the steps read before the bad line, so the return value has to be
// checked before they are used.
bool ScriptedPlay::Parse(const std::string& text, std::vector<ScriptStep>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        // The cut comes before the words are split, so a # ends the line inside a log text or a
        // file name too.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptStep step;
        step.line = number;
        // Blank and comment-only lines make no step but still advance the number, so errors point
        // at the line in the script's text.
        if (!(words >> step.verb)) continue;
        for (std::string word; words >> word;) step.args.push_back(word);
        const VerbShape* shape = nullptr;
        for (const VerbShape& v : kVerbs)
            if (step.verb == v.verb) shape = &v;
        if (!shape) {
            error = "line " + std::to_string(number) + ": unknown step '" + step.verb + "'";
            return false;
        }
        if (step.args.size() < shape->minArgs || step.args.size() > shape->maxArgs) {
            error = "line " + std::to_string(number) + ": '" + step.verb + "' takes " +
                    std::to_string(shape->minArgs) +
                    (shape->maxArgs == shape->minArgs ? "" : " to " + std::to_string(shape->maxArgs)) +
                    " words";
            return false;
        }
        // Every word after the name of a scene, popup or object is a number, except for log and screenshot.
        const bool named = step.verb == "wait-scene" || step.verb == "wait-popup" || step.verb == "tap" ||
                           step.verb == "wait-event" || step.verb == "bot-until" || step.verb == "key" ||
                           step.verb == "focus";
        if (step.verb == "key" && !FindKey(step.args[0])) {
            error = "line " + std::to_string(number) + ": no key '" + step.args[0] +
                    "' (up, down, left, right, enter, space, tab, shift-tab, escape)";
            return false;
        }
        if ((step.verb == "wait-event" || step.verb == "bot-until") &&
            std::none_of(std::begin(kEvents), std::end(kEvents),
                         [&](const char* e) { return step.args[0] == e; })) {
            error = "line " + std::to_string(number) + ": no board event '" + step.args[0] + "'";
            return false;
        }
        // For "tap PlayButton 5" the check starts at the 5; for "swap 1 2 1 3" it covers all four
        // words. Number relies on this, as it converts without reporting errors.
        if (step.verb != "log" && step.verb != "screenshot")
            for (size_t i = named ? 1 : 0; i < step.args.size(); ++i)
                if (!IsNumber(step.args[i])) {
                    error = "line " + std::to_string(number) + ": '" + step.args[i] + "' is not a number";
                    return false;
                }
        out.push_back(std::move(step));
    }
    return true;
}

ScriptedPlay::ScriptedPlay(std::vector<ScriptStep> steps, uint64_t botSeed)
    : script(std::move(steps)), bot(Common::SimBotKind::Greedy, botSeed) {
    // OnFrame reads script[current] without a bounds check, so an empty script must be done from
    // the start.
    done = script.empty();
}

// Unhooks the counter so the board is not left pointing at a destroyed observer. An observer that
// has since taken its place stays.
void BoardEventCounter::OnDestroy() {
    if (Common::GameBoard* b = board.get())
        if (b->trace == this) b->trace = nullptr;
}

// Runs at every call of RunStep, so a board already watched returns early. When another board
// appears, it gets a counter of its own and EventCount reads from that one.
void ScriptedPlay::WatchBoard(Engine::World& world) {
    GameScene* scene = CurrentGameScene(world);
    Common::GameBoard* board = scene ? scene->board : nullptr;
    if (!board) return;
    if (BoardEventCounter* current = watcher.get(); current && current->board.get() == board) return;
    auto& counter = board->gameObject().AddComponent<BoardEventCounter>();
    counter.board = Engine::ComponentRef<Common::GameBoard>(board);
    // A board that already reports elsewhere keeps its observer.
    if (!board->trace) board->trace = &counter;
    watcher = Engine::ComponentRef<BoardEventCounter>(&counter);
}

// Zero means either that no counter is alive or that the event has not been seen, so callers
// compare against a count taken earlier.
int ScriptedPlay::EventCount(const std::string& name) const {
    const BoardEventCounter* counter = watcher.get();
    if (!counter) return 0;
    auto it = counter->counts.find(name);
    return it == counter->counts.end() ? 0 : it->second;
}

Engine::GameObject* ScriptedPlay::FindUiObject(Engine::World& world, const std::string& name) {
    // Popups and scene canvases hang under the canvas roots; the first hit in drawing order wins.
    for (const char* root : {"Canvas", "SceneCanvas"})
        if (Engine::GameObject* r = world.Find(root))
            if (Engine::GameObject* found = FindIn(*r, name)) return found;
    return nullptr;
}

// An optional word the script left out yields the fallback; the index counts from the first word
// after the verb.
float ScriptedPlay::Number(const ScriptStep& step, size_t index, float fallback) {
    return index < step.args.size() ? std::strtof(step.args[index].c_str(), nullptr) : fallback;
}

// Setting done also ends the step: waiting verbs finish with `return done`, which is false while
// they wait and true once this has run.
void ScriptedPlay::Fail(const ScriptStep& step, const std::string& why) {
    errorText = "script line " + std::to_string(step.line) + " (" + step.verb + "): " + why;
    done = true;
}

// Several steps can pass in one frame: a log line or a wait already satisfied flows straight into
// the next step.
void ScriptedPlay::OnFrame(Engine::World& world) {
    while (!done) {
        const ScriptStep& step = script[current];
        // Each step starts with its own clock, phase 0 and no swap under way; the verbs count on
        // this for their first call.
        if (!stepStarted) {
            stepStarted = true;
            stepStart = world.time().unscaledTime;
            phase = 0;
            swapFrame = -1;
            std::string line = std::to_string(step.line) + ": " + step.verb;
            for (const std::string& a : step.args) line += " " + a;
            progressLines.push_back(line);
        }
        // False keeps the step current, and the next frame calls it again.
        if (!RunStep(world, step)) return;
        if (done) return;  // failed
        stepStarted = false;
        if (++current >= script.size()) done = true;
        // A step that queued input or asked for a picture ends this frame's work.
        if (world.input().hasQueued() || !screenshot.empty()) return;
    }
}

// Spreads one swap over three calls: press on the first cell, move to the second, release.
// swapFrame is -1 before the press, 0 after it and 1 after the move. True comes with the release;
// false means either waiting for the board or being in mid-swap, and swapFrame tells the two
// apart. With no `wanted` swap the bot chooses.
bool ScriptedPlay::BoardMove(Engine::World& world, const Common::SimSwap* wanted) {
    GameScene* scene = CurrentGameScene(world);
    Common::GameBoard* board = scene ? scene->board : nullptr;
    if (!board) return false;
    Engine::Input& input = world.input();
    if (byKeys) return KeyMove(world, *scene, *board, wanted);
    auto at = [&](int x, int y) { return scene->tileCamera.WorldToScreen(board->GetTilePosition(x, y)); };
    switch (swapFrame) {
        case -1:
            // The press waits until the board is at rest and unlocked and nothing covers it;
            // swapFrame stays -1, so the next call asks again.
            if (!board->IsSettled() || board->inputLocked || scene->gameFinished() || !scene->canPopup() ||
                TransitionRunning(world))
                return false;
            if (wanted)
                swap = *wanted;
            else if (!bot.Choose(*board, swap))
                return false;
            // The bot steps compare movesMade with this value to learn whether the board counted
            // the swap.
            movesBefore = board->movesMade;
            input.Queue({Engine::InputEventType::PointerDown, at(swap.x1, swap.y1)});
            swapFrame = 0;
            return false;
        case 0:
            input.Queue({Engine::InputEventType::PointerMove, at(swap.x2, swap.y2)});
            swapFrame = 1;
            return false;
        default:
            input.Queue({Engine::InputEventType::PointerUp, at(swap.x2, swap.y2)});
            swapFrame = -1;
            return true;
    }
}

// The keyboard's counterpart of BoardMove, with the same meaning of true and false. It sends one
// key per call and reads the cursor back from the board each time, so a key that had no effect is
// simply decided again. Here swapFrame counts the keys sent.
bool ScriptedPlay::KeyMove(Engine::World& world, GameScene& scene, Common::GameBoard& board,
                           const Common::SimSwap* wanted) {
    if (swapFrame < 0) {
        if (!board.IsSettled() || board.inputLocked || scene.gameFinished() || !scene.canPopup() ||
            TransitionRunning(world))
            return false;
        if (wanted)
            swap = *wanted;
        else if (!bot.Choose(board, swap))
            return false;
        movesBefore = board.movesMade;
        swapFrame = 0;
    }
    ++swapFrame;
    // One key a frame, decided from what the board shows: bring the cursor to the first cell,
    // pick, then the arrow toward the second.
    const auto toward = [](int dx, int dy) {
        // A horizontal difference goes before a vertical one, and rows grow downward, so a
        // positive dy means Down.
        return dx > 0 ? Engine::NavKey::Right : dx < 0 ? Engine::NavKey::Left
               : dy > 0 ? Engine::NavKey::Down : Engine::NavKey::Up;
    };
    Engine::NavKey key = Engine::NavKey::Right;
    bool last = false;
    const int w = board.level.width;
    // On a board 7 wide, cursor index 17 is column 3, row 2.
    const int cx = board.keyCursorIndex % w, cy = board.keyCursorIndex / w;
    if (!board.keyCursorShown())
        key = Engine::NavKey::Right;  // the first arrow only shows the cursor
    else if (board.keyPicked) {
        key = toward(swap.x2 - swap.x1, swap.y2 - swap.y1);
        last = true;
    } else if (cx != swap.x1 || cy != swap.y1) {
        // The column is settled before the row: from (1, 4) to (3, 2) the cursor goes Right twice,
        // then Up twice.
        key = toward(swap.x1 - cx, cx != swap.x1 ? 0 : swap.y1 - cy);
    } else {
        key = Engine::NavKey::Confirm;
    }
    world.input().Queue({Engine::InputEventType::Key, {}, key});
    // The key limit keeps a cursor that does not follow from holding the step forever: on an 8 by
    // 8 board it is passed at the 73rd key. This also returns true, and the caller's check of
    // movesMade then shows whether a move was made.
    if (last || swapFrame > 4 * (w + board.level.height) + 8) {
        swapFrame = -1;
        return true;
    }
    return false;
}

// Does one frame's work of a step and returns true when the step is finished. The verb and its
// words have been checked by Parse, so only the state of the world can make it wait or fail.
bool ScriptedPlay::RunStep(Engine::World& world, const ScriptStep& step) {
    const double elapsed = world.time().unscaledTime - stepStart;
    const std::string& v = step.verb;
    Engine::Input& input = world.input();
    // The index says where the verb keeps its optional limit: 1 after a name, 0 where the limit is
    // the first word.
    auto timedOut = [&](float fallback, size_t index) { return elapsed > Number(step, index, fallback); };

    // The board is watched before any verb runs, so its events are counted during steps that do
    // not ask for them.
    WatchBoard(world);
    if (v == "wait") return elapsed >= Number(step, 0, 0.0f);
    if (v == "wait-event") {
        const int seen = EventCount(step.args[0]);
        // Earlier events do not satisfy the wait: with 3 seen when the step starts, the fourth
        // ends it.
        if (phase == 0) {
            eventsAtStart = seen;
            phase = 1;
        }
        if (seen > eventsAtStart) return true;
        if (timedOut(kDefaultTimeout * 3, 1)) Fail(step, "the board never showed '" + step.args[0] + "'");
        return done;
    }
    if (v == "log") return true;
    if (v == "screenshot") {
        // The request stays set until TakeScreenshotRequest collects it, and OnFrame stops after
        // this step so that later steps do not change the picture.
        screenshot = step.args[0];
        return true;
    }
    if (v == "back") {
        input.Queue({Engine::InputEventType::Back, {}});
        return true;
    }
    if (v == "key") {
        const KeyName* key = FindKey(step.args[0]);
        input.Queue({key->type, {}, key->key});
        // One press a frame: "key down 3" returns false twice and true on the third. A count of 0
        // still presses once.
        return ++phase >= static_cast<int>(Number(step, 1, 1.0f));
    }
    if (v == "focus") {
        // Tab until the ring is on the button of that name.
        const Engine::EventSystem* events = Engine::EventSystem::current(world);
        // A focused button counts only while the ring is shown.
        const Engine::Button* focused = events && events->focusShown() ? events->focusedButton() : nullptr;
        if (focused && focused->gameObject().name() == step.args[0]) return true;
        // During a transition the increment is skipped, so waiting uses up none of the presses.
        if (TransitionRunning(world) || (phase++ % 2) == 1) return false;  // one Tab every other frame
        // The nth press finds phase at 2n - 1, so 64 Tabs are sent and the 65th turn, at 129,
        // fails.
        if (phase > 2 * kMaxFocusPresses || timedOut(kDefaultTimeout, 1)) {
            Fail(step, "the focus ring never reached '" + step.args[0] + "'");
            return true;
        }
        input.Queue({Engine::InputEventType::Key, {}, Engine::NavKey::Next});
        return false;
    }
    if (v == "wait-scene") {
        Core::BaseScene* scene = CurrentScene(world);
        // The name alone is not enough: the scene object must be there and its change finished, so
        // that the next step finds something to act on.
        if (world.activeSceneName() == step.args[0] && scene && !scene->isSceneChanging() &&
            !TransitionRunning(world))
            return true;
        if (timedOut(kDefaultTimeout, 1)) Fail(step, "scene is still '" + world.activeSceneName() + "'");
        return done;
    }
    if (v == "wait-popup") {
        if (PopupOpen(world, step.args[0])) return true;
        if (timedOut(kDefaultTimeout, 1)) Fail(step, "no popup '" + step.args[0] + "' opened");
        return done;
    }
    if (v == "wait-no-popup") {
        if (!PopupOpen(world, "")) return true;
        if (timedOut(kDefaultTimeout, 0)) Fail(step, "a popup is still open");
        return done;
    }
    if (v == "tap" || v == "tap-at") {
        // The release follows a frame after the press, at the stored point, even if the target has
        // moved or gone by then.
        if (phase == 1) {
            input.Queue({Engine::InputEventType::PointerUp, tapPoint});
            return true;
        }
        // These are the coordinates of tap-at; for tap the target's centre replaces them below.
        Engine::Vec2 point{Number(step, 0, 0.0f), Number(step, 1, 0.0f)};
        if (v == "tap") {
            Engine::GameObject* target = FindUiObject(world, step.args[0]);
            const auto* button = target ? target->GetComponent<Engine::Button>() : nullptr;
            // A target without a Button can be tapped as well. A button that is not interactable
            // is waited for, like one that has not appeared yet.
            if (!target || (button && !button->IsInteractable()) || TransitionRunning(world)) {
                if (timedOut(kDefaultTimeout, 1))
                    Fail(step, target ? "'" + step.args[0] + "' cannot be pressed"
                                      : "no '" + step.args[0] + "' on screen");
                return done;
            }
            point = Centre(*target);
        }
        input.Queue({Engine::InputEventType::PointerDown, point});
        tapPoint = point;
        phase = 1;
        return false;
    }
    if (v == "swap") {
        GameScene* scene = CurrentGameScene(world);
        Common::GameBoard* board = scene ? scene->board : nullptr;
        // There is no waiting for a board here, so the script has to wait for the game scene
        // first.
        if (!board) {
            Fail(step, "no board on screen");
            return true;
        }
        // Fractions are cut off, so 2.7 means cell 2.
        const Common::SimSwap wanted{
            static_cast<int>(Number(step, 0, 0)), static_cast<int>(Number(step, 1, 0)),
            static_cast<int>(Number(step, 2, 0)), static_cast<int>(Number(step, 3, 0))};
        auto onBoard = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < board->level.width && y < board->level.height;
        };
        if (!onBoard(wanted.x1, wanted.y1) || !onBoard(wanted.x2, wanted.y2)) {
            Fail(step, "a cell is off the board");
            return true;
        }
        byKeys = false;
        if (BoardMove(world, &wanted)) return true;
        // The limit covers the wait for the board only; once the press is out, the swap is carried
        // through. The step ends with the release and does not wait for the board to settle.
        if (swapFrame < 0 && elapsed > kDefaultTimeout) Fail(step, "the board never took input");
        return done;
    }
    if (v == "play-levels") {
        byKeys = false;
        return PlayLevels(world, step);
    }
    if (v == "bot-moves" || v == "bot-finish" || v == "bot-until" || v == "key-bot-moves" ||
        v == "key-bot-finish") {
        // True when the verb starts with "key-"; the flag decides whether BoardMove hands over to
        // KeyMove.
        byKeys = v.rfind("key-", 0) == 0;
        GameScene* scene = CurrentGameScene(world);
        if (!scene || !scene->board) {
            Fail(step, "no board on screen");
            return true;
        }
        if (phase == 0) {
            // For the finish and until verbs, 1 << 30 stands for no limit on moves.
            movesLeft = v == "bot-moves" || v == "key-bot-moves" ? static_cast<int>(Number(step, 0, 0)) : 1 << 30;
            if (v == "bot-until") eventsAtStart = EventCount(step.args[0]);
            phase = 1;
        }
        if (v == "bot-until" && EventCount(step.args[0]) > eventsAtStart) return true;
        const bool over = scene->outcome() != GameScene::Outcome::Playing || scene->gameFinished();
        if (over && v == "bot-until") Fail(step, "the level ended without '" + step.args[0] + "'");
        // Phase 1 means no released swap is awaiting confirmation, so the last one is confirmed
        // before the step ends. "bot-moves 0" ends here without a swap.
        if (phase == 1 && (movesLeft <= 0 || over)) return true;
        if (phase == 2) {
            // The swap must reach the board as a move before the next one is chosen.
            if (scene->board->movesMade > movesBefore) {
                --movesLeft;
                phase = 1;
            } else if (world.time().unscaledTime - releasedAt > 1.0) {
                Fail(step, "the board did not take the swap");
            }
            return done;
        }
        if (BoardMove(world)) {
            phase = 2;
            releasedAt = world.time().unscaledTime;
        }
        const bool finish = v == "bot-finish" || v == "key-bot-finish";
        // The finish verbs carry their limit as the first word and get 600 seconds by default; the
        // others carry it second and get 300.
        if (timedOut(finish ? 600.0f : 300.0f, finish ? 0 : 1))
            Fail(step, finish ? "the level did not end in time" : "the moves were not played in time");
        return done;
    }
    Fail(step, "unknown step");
    return true;
}

// Plays on from wherever the game stands, with at most one action a frame. A pending release and a
// swap under way go first, so the pointer is not left down when a popup or another scene appears.
// Then come scene changes, the newest popup, the map and at last the board. movesLeft counts
// levels here, not moves.
bool ScriptedPlay::PlayLevels(Engine::World& world, const ScriptStep& step) {
    const double now = world.time().unscaledTime;
    if (phase == 0) {
        movesLeft = static_cast<int>(Number(step, 0, 1));  // levels still to win
        answeredPopup = nullptr;
        phase = 1;
    }
    if (now - stepStart > Number(step, 1, 1800.0f)) {
        Fail(step, std::to_string(movesLeft) + " levels still to win when time ran out");
        return true;
    }
    if (phase == 2) {  // the tap's release
        world.input().Queue({Engine::InputEventType::PointerUp, tapPoint});
        phase = 1;
        // The win was counted at the press, so the step ends only once the release is queued too.
        return movesLeft <= 0;
    }
    if (swapFrame >= 0) {
        BoardMove(world);
        return false;
    }
    Core::BaseScene* scene = CurrentScene(world);
    if (!scene || scene->isSceneChanging() || TransitionRunning(world)) return false;
    if (Core::Popup* popup = NewestPopup(world)) {
        // The pointer serves to recognise a popup already seen; a different one starts its reading
        // time afresh.
        if (popup != answeredPopup) {
            answeredPopup = popup;
            popupSeenAt = now;
        }
        if (now - popupSeenAt < kReadSeconds) return false;
        const char* button = nullptr;
        for (const PopupAnswer& a : kAnswers)
            if (popup->popupKey == a.popup) button = a.button;
        Engine::GameObject* target = button ? FindIn(popup->gameObject(), button) : nullptr;
        // Reached for a popup without an entry in kAnswers and also for one whose button is not
        // active at the moment.
        if (!target) {
            world.input().Queue({Engine::InputEventType::Back, {}});
            popupSeenAt = now;  // give the back key time to act before asking again
            return false;
        }
        // A level counts as won when its win popup is answered, not when the board is finished.
        if (popup->popupKey == "WinPopup") --movesLeft;
        tapPoint = Centre(*target);
        world.input().Queue({Engine::InputEventType::PointerDown, tapPoint});
        popupSeenAt = now + 60.0;  // answered: not again while it closes
        phase = 2;
        return false;
    }
    // With no popup open the pointer is dropped, so a later popup that happens to get the same
    // address is read in full.
    answeredPopup = nullptr;
    if (world.activeSceneName() == Define::SceneName::LEVEL) {
        // On the map: the bar's button sails to the level to play next.
        if (Engine::GameObject* play = FindUiObject(world, "PlayButton")) {
            tapPoint = Centre(*play);
            world.input().Queue({Engine::InputEventType::PointerDown, tapPoint});
            phase = 2;
        }
        return false;
    }
    // The result is not needed: the next frame looks at the board again, and BoardMove itself
    // waits until the board takes input.
    BoardMove(world);
    return false;
}

// Hands the request over once and clears it; the result is empty when none is waiting. While one
// is pending, OnFrame stops after each finished step.
std::string ScriptedPlay::TakeScreenshotRequest() {
    std::string out;
    out.swap(screenshot);
    return out;
}

}  // namespace Veldane::Game::Scenes
