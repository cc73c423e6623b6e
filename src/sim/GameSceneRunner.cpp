/*
 * Plays a level with the whole game scene around the board, including a profile and statistics.
 * The constructor puts its own stores in place of the ones attached through static calls and the
 * destructor puts the old ones back, so nested runners must be destroyed in reverse order. Load
 * hooks the scene into the board runner's loading and then starts it; plays go through the booster
 * buttons and the pointer, and the result is read from the scene's outcome.
 */
#include "sim/GameSceneRunner.h"

#include "core/ProtectedSettingsStore.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/common/board/BoardScene.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/scenes/GameScene.h"
#include "services/FirebaseManager.h"
#include "services/LevelStatsStore.h"
#include "game/ui/BoosterBar.h"
#include "game/ui/BuyBoosterButton.h"
#include "sim/BoardDump.h"

namespace Veldane::Game::Scenes {

using Core::ProtectedSettingsStore;

GameSceneRunner::GameSceneRunner(GameSceneRunOptions options)
    : runOptions(std::move(options)),
      profile(runOptions.dataDir.empty() ? Engine::SettingsStore::InMemory()
                                         : Engine::SettingsStore::Open(runOptions.dataDir)),
      boardRunner(std::make_unique<Common::BoardRunner>(runOptions.run)) {
    stats = runOptions.dataDir.empty() ? Core::LevelStatsStore::InMemory()
                                       : Core::LevelStatsStore::Open(runOptions.dataDir);
    // SetStore hands back the store it replaces, which the destructor needs; only a plain pointer
    // is given, so `stats` has to stay alive until then.
    previousStats = Core::FirebaseManager::SetStore(stats.get());
    // Has to be read before Attach, or it would name this runner's own profile.
    previousProfile = ProtectedSettingsStore::Attached();
    ProtectedSettingsStore::Attach(profile.get());
    // Signing draws its salts from a source of its own; seeded, a play stores the same bytes.
    ProtectedSettingsStore::SeedSaltChoice(runOptions.run.seed);
    headlessPopups.continues = runOptions.continues;
}

GameSceneRunner::~GameSceneRunner() {
    // The board's world (with the persistent manager) goes before the profile it writes to.
    boardRunner.reset();
    // Saved while this runner's profile is still attached; after the next line the call would go
    // to the previous one.
    ProtectedSettingsStore::Save();
    ProtectedSettingsStore::Attach(previousProfile);
    // Members are destroyed after this body, so the statistics store is detached before it is
    // freed.
    Core::FirebaseManager::SetStore(previousStats);
}

bool GameSceneRunner::Load(std::string& error) {
    // A profile asked for must be kept: results that would vanish at exit are no result.
    if (!runOptions.dataDir.empty() && !profile->IsPersistent()) {
        error = "the profile cannot be kept: " + profile->OpenProblem();
        return false;
    }
    // Only stored here; it runs inside boardRunner->Load below, when the board's objects exist but
    // the level does not.
    boardRunner->onSceneBuilt = [this](Common::BoardSceneObjects& objects) {
        Engine::World& world = boardRunner->world();
        // As in every scene: the loader makes sure the persistent manager exists first.
        world.CreateObject("Loader").AddComponent<Common::Loader>();
        if (Common::PuzzleMatchManager* manager = Common::PuzzleMatchManager::instance)
            manager->lastSelectedLevel = runOptions.run.levelNumber;
        // A negative stock leaves the profile's counts alone; 0 empties all four booster types and
        // 3 sets each of them to 3.
        if (runOptions.stock >= 0)
            for (int type = 0; type < 4; ++type)
                ProtectedSettingsStore::SetInt(
                    Common::GameBoard::BoosterStockKey(static_cast<Common::BoosterType>(type)), runOptions.stock);
        Engine::GameObject& sceneObject = world.CreateObject(Define::SceneName::GAME, objects.root);
        gameScene = &sceneObject.AddComponent<GameScene>();
        gameScene->boosterBar = &UI::BoosterBar::BuildBare(world, sceneObject, *gameScene);
        gameScene->board = objects.board;
        gameScene->popups = &headlessPopups;
        // Scene and board point at each other. Through turnHost the board runner learns that the
        // game is finished, which lets it settle while input stays locked.
        objects.board->gameScene = gameScene;
        objects.board->turnHost = gameScene;
    };
    if (!boardRunner->Load(error)) return false;
    // With the hook set the board runner does not start the game, so the scene is told here, first
    // that the level is there and then to start.
    gameScene->OnLevelLoaded();
    gameScene->OnStartGameScene();
    return true;
}

bool GameSceneRunner::RunUntilSettled() {
    if (!boardRunner->RunUntilSettled()) return false;
    // A decided level plays out its ending (the award, the popup delays) before its result is read.
    for (int frame = 0; gameScene->gameFinished() && !ended(); ++frame) {
        // The ending has a frame budget of its own, on top of the one spent on settling. With a
        // limit of 3 it steps three times and fails if the outcome is still open.
        if (frame >= boardRunner->options().maxSettleFrames) return false;
        Step();
    }
    return true;
}

bool GameSceneRunner::PlaySwap(int x1, int y1, int x2, int y2) {
    // The second wait steps at least once more and then plays out a decided level; it is skipped
    // when the board did not settle.
    return boardRunner->PlaySwap(x1, y1, x2, y2) && RunUntilSettled();
}

bool GameSceneRunner::PlayBooster(Common::BoosterType type, int x, int y) {
    if (UI::BuyBoosterButton* button = gameScene->BoosterButton(type)) button->OnButtonPressed();
    // If the press did not switch on booster mode, no tap is sent, as it would reach the board as
    // ordinary input. The result then still tells only whether the board settled, not that a
    // booster was used.
    if (!gameScene->boosterMode) return RunUntilSettled();
    Engine::Input& input = boardRunner->world().input();
    const Engine::Vec2 at = boardRunner->CellOnScreen(x, y);
    input.Queue({Engine::InputEventType::PointerDown, at});
    Step();
    // Press and release fall on the same point in separate frames, the release in the first step
    // of the wait.
    input.Queue({Engine::InputEventType::PointerUp, at});
    return RunUntilSettled();
}

bool GameSceneRunner::ended() const {
    // Before Load there is no scene, and the game counts as not ended.
    return gameScene && gameScene->outcome() != GameScene::Outcome::Playing;
}

const char* GameSceneRunner::state() const {
    if (!gameScene) return "playing";
    switch (gameScene->outcome()) {
        case GameScene::Outcome::Won:
            return "won";
        case GameScene::Outcome::Lost:
            return "lost";
        case GameScene::Outcome::Playing:
            break;
    }
    return "playing";
}

int GameSceneRunner::stars() const {
    // gameStars counts only for a win; a lost or running game reports 0 whatever it holds.
    return gameScene && gameScene->outcome() == GameScene::Outcome::Won ? gameScene->gameStars : 0;
}

std::string GameSceneRunner::DumpJson() const {
    return boardRunner->DumpJson(state(), stars());
}

}  // namespace Veldane::Game::Scenes
