#include "game/scenes/GameScene.h"

#include <algorithm>
#include <string>

#include "core/SceneChanger.h"
#include "core/SceneServices.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/common/BoardScene.h"
#include "game/common/GameBoard.h"
#include "game/common/Loader.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/PopupTemplates.h"
#include "logging/DebugLog.h"

namespace Veldane::Game::Scenes {

using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

void GameScene::OnHomeButtonPressed() {
    LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
}

void GameScene::LoadBoard() {
    PuzzleMatchManager* manager = PuzzleMatchManager::instance;
    handOver.lastSelectedLevel = manager ? manager->lastSelectedLevel : 1;
    handOver.startBoosterTypeIndex = manager ? manager->startBoosterTypeIndex : -1;
    if (!board) return;
    board->handOver = &handOver;
    board->InitializeObjectPools();
    levelLoaded = board->LoadLevel();
    if (!levelLoaded) {
        loadError = board->loadError();
        Logging::DebugLog::Error("level " + std::to_string(handOver.lastSelectedLevel) + ": " + loadError);
        return;
    }
    // The pre-level booster is used once, by this board.
    if (manager) manager->startBoosterTypeIndex = handOver.startBoosterTypeIndex;
    if (levelText) levelText->text = "Level " + std::to_string(handOver.lastSelectedLevel);
    board->StartGame();
    FitWorldToBoard();
}

void GameScene::Start() {
    BaseScene::Start();
    if (PuzzleMatchManager* manager = PuzzleMatchManager::instance) manager->isGameStarted = true;
    if (!levelLoaded) {
        Engine::ComponentRef<GameScene> self(this);
        auto* alert = OpenPopup<Popups::AlertPopup>(
            Popups::AlertPopup::TEMPLATE_PATH,
            [](Popups::AlertPopup& popup) { popup.SetText("This level could not be read."); });
        // Nothing to play here: the map takes over once the notice is read.
        if (alert)
            alert->onClose.AddListener([self] {
                if (GameScene* s = self.get()) s->CreateSceneTransition(Define::SceneName::LEVEL);
            });
        else
            CreateSceneTransition(Define::SceneName::LEVEL);
    }
}

void GameScene::FitWorldToBoard() {
    if (worldCamera) {
        worldCamera->transform().localPosition = tileCamera.position;
        worldCamera->orthographicSize = tileCamera.orthographicSize;
    }
    if (background && worldCamera) {
        // The sea fills the view whatever the window's shape.
        const Engine::Vec2 view = worldCamera->viewSize();
        const float scale = std::max(view.x / 720.0f, view.y / 1280.0f);
        background->size = {720.0f * scale, 1280.0f * scale};
        background->transform().localPosition = tileCamera.position;
    }
}

void GameScene::Update() {
    BaseScene::Update();
    // Presses the UI took (the bar, a popup) never reach the board.
    if (board && levelLoaded && canPopup() && !isSceneChanging() && !world().input().pointerConsumed())
        board->HandleInput();
}

void GameScene::LateUpdate() {
    FitWorldToBoard();
}

void GameScene::BuildScene(Engine::World& world) {
    world.CreateObject("Loader").AddComponent<Common::Loader>();
    Core::SceneServices::Ensure(world);
    Popups::RegisterPopupTemplates(world);
    Core::SceneCanvas canvas = BaseScene::BuildSceneCanvas(world);

    GameObject& controller = world.CreateObject("GameScene");
    controller.SetActive(false);
    GameScene& scene = controller.AddComponent<GameScene>();
    scene.Attach(canvas);
    Engine::ComponentRef<GameScene> self(&scene);
    scene.tileCamera.screenWidth = static_cast<float>(Engine::Screen::width());
    scene.tileCamera.screenHeight = static_cast<float>(Engine::Screen::height());

    scene.worldCamera = world.Find("Main Camera")->GetComponent<Engine::Camera>();
    GameObject& sea = world.CreateObject("Background");
    auto& backdrop = sea.AddComponent<Engine::SpriteRenderer>();
    backdrop.sprite = "game_background";
    backdrop.sortingLayer = 0;  // under every board layer
    scene.background = &backdrop;

    Common::BoardSceneObjects boardObjects = Common::BuildBoardScene(world, scene.tileCamera);
    scene.board = boardObjects.board;

    GameObject& ui = *canvas.content;
    GameObject& bar = UiKit::MakeRect(world, ui, "TopBar", {0, 1}, {1, 1}, {0, 10}, {16, 130}, {0.5f, 1});
    UiKit::AddImage(bar, "panel_hud");
    GameObject& level = UiKit::MakeRect(world, bar, "Level", {0.5f, 1}, {0.5f, 1}, {0, -70}, {360, 70});
    scene.levelText = &UiKit::AddText(level, "Level", 48, UiKit::CREAM, true);
    GameObject& home = UiKit::MakeRect(world, bar, "HomeButton", {0.5f, 1}, {0.5f, 1}, {-290, -70}, {96, 96});
    UiKit::AddImage(home, "button_home");
    UiKit::AddButton(home, [self] {
        if (GameScene* s = self.get()) s->OnHomeButtonPressed();
    });

    scene.LoadBoard();
    controller.SetActive(true);
    Core::SceneChanger::CreateReveal(world, *canvas.root);
}

}  // namespace Veldane::Game::Scenes
