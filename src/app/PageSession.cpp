#include "app/PageSession.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/BaseScene.h"
#include "core/Popup.h"
#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/Window.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/scenes/GameScene.h"
#include "logging/DebugLog.h"
#include "sim/ScriptedPlay.h"
#include "sim/SimBot.h"

namespace Veldane::App {
namespace {

struct PageSession {
    std::unique_ptr<Engine::SettingsStore> store;
    std::unique_ptr<Engine::AudioSystem> audio;
    Engine::World world;
    Engine::Sdl::WindowOptions window;
    std::string reply;  // the last answer handed to the page's script
};

PageSession* gSession = nullptr;

Core::BaseScene* CurrentScene(Engine::World& world) {
    for (const char* name : {Define::SceneName::GAME, Define::SceneName::LEVEL, Define::SceneName::HOME})
        if (Engine::GameObject* o = world.Find(name))
            if (auto* scene = o->GetComponent<Core::BaseScene>()) return scene;
    return nullptr;
}

Engine::GameObject* FindShown(Engine::GameObject& object, const std::string& name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name && object.GetComponent<Engine::RectTransform>()) return &object;
    for (Engine::Transform* child : object.transform().children())
        if (Engine::GameObject* found = FindShown(child->gameObject(), name)) return found;
    return nullptr;
}

// What a finger on `name` would press: the newest open popup's object first, as it is drawn on top.
Engine::GameObject* FindForTap(Engine::World& world, const std::string& name) {
    if (Core::BaseScene* scene = CurrentScene(world))
        for (auto it = scene->currentPopups.rbegin(); it != scene->currentPopups.rend(); ++it)
            if (Core::Popup* p = it->get())
                if (!p->isClose) {
                    if (Engine::GameObject* found = FindShown(p->gameObject(), name)) return found;
                    break;
                }
    return Game::Scenes::ScriptedPlay::FindUiObject(world, name);
}

nlohmann::json Point(Engine::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

nlohmann::json State(Engine::World& world) {
    nlohmann::json state;
    state["scene"] = world.activeSceneName();
    state["frame"] = world.time().frameCount;
    state["nextLevel"] = Core::ProtectedSettingsStore::GetInt("next_level", 1);
    nlohmann::json popups = nlohmann::json::array();
    if (Core::BaseScene* scene = CurrentScene(world))
        for (const auto& entry : scene->currentPopups)
            if (Core::Popup* p = entry.get())
                if (!p->isClose) popups.push_back(p->popupKey);
    state["popups"] = popups;
    state["level"] = nullptr;
    Engine::GameObject* o = world.Find(Define::SceneName::GAME);
    auto* scene = o ? o->GetComponent<Game::Scenes::GameScene>() : nullptr;
    if (scene && scene->board) {
        Game::Common::GameBoard& board = *scene->board;
        nlohmann::json level;
        if (auto* manager = Game::Common::PuzzleMatchManager::instance) level["number"] = manager->lastSelectedLevel;
        level["started"] = scene->gameStarted;
        level["movesLeft"] = board.currentLimit;
        level["settled"] = board.IsSettled();
        level["inputLocked"] = board.inputLocked;
        // A swap the game would keep, with where its two cells are on the canvas, so a test can
        // play it by dragging as a player does.
        Game::Common::SimSwap swap;
        const Engine::Camera* camera = Engine::Camera::main();
        Game::Common::SimBot bot(Game::Common::SimBotKind::Greedy, 1);
        if (camera && board.IsSettled() && !board.inputLocked && bot.Choose(board, swap)) {
            level["swap"] = {{"from", Point(camera->WorldToScreen(board.GetTilePosition(swap.x1, swap.y1)))},
                             {"to", Point(camera->WorldToScreen(board.GetTilePosition(swap.x2, swap.y2)))}};
        }
        state["level"] = level;
    }
    return state;
}

}  // namespace

void StartPageSession(const GameOptions& options, std::unique_ptr<Engine::SettingsStore> store) {
    auto* session = new PageSession;
    gSession = session;
    session->store = std::move(store);
    // The page's audio starts on the first touch or click (browsers allow no sound before).
    session->audio = Engine::Sdl::OpenAudio();
    session->audio->AddSoundFolder(GeneratedSoundsDir());
    Engine::AudioSystem::SetCurrent(session->audio.get());
    if (!OpenScenes(session->world, options)) return;
    session->window.view = [](Engine::World&) {
        Engine::RenderView view;
        if (const Engine::Camera* camera = Engine::Camera::main()) {
            view.center = camera->transform().position();
            view.orthographicSize = camera->orthographicSize;
        }
        return view;
    };
    // A page cannot close itself: when the player leaves the game, the page offers to sail again.
    Engine::Sdl::StartWindow(session->world, session->window, [](int status) {
        Core::ProtectedSettingsStore::Save();
        if (status != 0) Logging::DebugLog::Error("page: the game stopped with status " + std::to_string(status));
        EM_ASM({
            if (Module.veldaneEnded) Module.veldaneEnded();
        });
    });
}

}  // namespace Veldane::App

using Veldane::App::gSession;

// The game's state as JSON, for the page's script and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* veldane_page_state() {
    if (!gSession) return "null";
    gSession->reply = Veldane::App::State(gSession->world).dump();
    return gSession->reply.c_str();
}

// The centre, on the canvas (720 x 1280), of the shown UI object named `name` (in the newest open
// popup if it has one); "null" if none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* veldane_page_find(const char* name) {
    if (!gSession || !name) return "null";
    Veldane::Engine::GameObject* o = Veldane::App::FindForTap(gSession->world, name);
    auto* rect = o ? o->GetComponent<Veldane::Engine::RectTransform>() : nullptr;
    if (!rect) return "null";
    const Veldane::Engine::RectF r = rect->ScreenRect();
    gSession->reply = Veldane::App::Point({r.x + r.w * 0.5f, r.y + r.h * 0.5f}).dump();
    return gSession->reply.c_str();
}
