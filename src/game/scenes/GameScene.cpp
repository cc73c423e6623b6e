#include "game/scenes/GameScene.h"

#include <algorithm>
#include <string>

#include "core/SceneAudio.h"
#include "core/SceneChanger.h"
#include "core/SceneServices.h"
#include "core/SoundManager.h"
#include "core/UiKit.h"
#include "define/SceneNames.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/common/board/BoardScene.h"
#include "game/common/board/GameAudio.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/Loader.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/SessionRandom.h"
#include "game/popups/AlertPopup.h"
#include "game/popups/InGameSettingsPopup.h"
#include "game/popups/LevelTutorial.h"
#include "game/popups/PopupTemplates.h"
#include "game/scenes/WindowGamePopups.h"
#include "game/scenes/WinWave.h"
#include "game/ui/BuyBoosterButton.h"
#include "game/ui/GameUi.h"
#include "game/ui/GameUiBuilder.h"
#include "logging/DebugLog.h"
#include "presentation/PellaraAnimation.h"
#include "services/AdvertiseManager.h"

namespace Veldane::Game::Scenes {

using Common::PuzzleMatchManager;
using Core::UiKit;
using Engine::GameObject;

namespace {
constexpr const char* kBoosterSprites[] = {"LineBooster", "CrashBooster", "FishBooster", "ColorBomb"};
constexpr const char* kPausePopup = "Popups/InGameSettingsPopup";
}  // namespace

PuzzleMatchManager* GameScene::manager() const {
    return PuzzleMatchManager::instance;
}

void GameScene::PlayMusic(const char* name) {
    if (Core::SoundManager::Instance) Core::SoundManager::Instance->PlayBGM(name);
}

// --- building and loading -------------------------------------------------------------------------

void GameScene::OnHomeButtonPressed() {
    LoadSceneAfterInterstitial(Define::SceneName::LEVEL);
}

void GameScene::LoadBoard() {
    PuzzleMatchManager* m = manager();
    handOver.lastSelectedLevel = m ? m->lastSelectedLevel : 1;
    handOver.startBoosterTypeIndex = m ? m->startBoosterTypeIndex : -1;
    if (!board) return;
    board->handOver = &handOver;
    board->soundPlayer = &Common::GameAudio::Shared();
    board->gameScene = this;
    board->turnHost = this;
    board->reshuffleHost = this;
    if (!board->randomSource) board->randomSource = &Common::SessionRandom();
    board->InitializeObjectPools();
    levelLoaded = board->LoadLevel();
    if (!levelLoaded) {
        loadError = board->loadError();
        Logging::DebugLog::Error("level " + std::to_string(handOver.lastSelectedLevel) + ": " + loadError);
        return;
    }
    // The pre-level booster is used once, by this board.
    if (m) m->startBoosterTypeIndex = handOver.startBoosterTypeIndex;
    if (levelText) levelText->text = "Level " + std::to_string(handOver.lastSelectedLevel);
    OnLevelLoaded();
    FitWorldToBoard();
}

void GameScene::OnLevelLoaded() {
    levelLoaded = board != nullptr;
    level = board ? &board->level : nullptr;
    if (PuzzleMatchManager* m = manager()) {
        m->isGameStarted = true;
        m->unlockedNextLevel = false;
    }
}

void GameScene::Start() {
    BaseScene::Start();
    if (PuzzleMatchManager* m = manager()) m->isGameStarted = true;
    if (levelLoaded) {
        Core::AdvertiseManager::StartBanner();  // the banner shows while the level is played
        return;
    }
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

void GameScene::LateUpdate() {
    FitWorldToBoard();
}

// --- the start and play -----------------------------------------------------------------------------

void GameScene::OnStartGameScene() {
    PlayMusic("GameMusic");
    if (board) board->inputLocked = true;
    const bool hasTutorial =
        level && world().HasTemplate(Popups::LevelTutorial::TEMPLATE_PREFIX + std::to_string(level->id));
    if (popups)
        popups->OpenGameStartPopup(*this, hasTutorial, [this] { StartGame(); });
    else
        StartGame();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (board) board->StartGame();
}

void GameScene::RestartGame() {
    LoadSceneAfterInterstitial(Define::SceneName::GAME);
}

void GameScene::StartNextLevelGame() {
    if (PuzzleMatchManager* m = manager()) ++m->lastSelectedLevel;
    RestartGame();
}

void GameScene::OnWindowFocusLost() {
    // Never over a popup (the pause button there would close it) or while the board is busy.
    if (!board || !gameStarted || finished || !canPopup() || boosterMode || isSceneChanging()) return;
    if (board->inputLocked || board->CurrentlyAwarding()) return;
    OnPauseButtonPressed();
}

void GameScene::Update() {
    const bool playing = board && gameStarted && !finished && canPopup();
    if (playing) HandleWindowFocus();
    if (!playing) {
        BaseScene::Update();  // open popups hear the back key
        return;
    }
    if (boosterMode) {
        // The overlay takes every press, so the board reads the pointer itself: a touch on it
        // picks the target, anywhere else cancels.
        if (!isSceneChanging() && !board->HandleBoosterInput(currentBoosterButton)) DisableBoosterMode();
    } else if (!isSceneChanging()) {
        // Presses the UI took (the bar, a popup) never reach the board; its keys always do.
        board->HandleKeys();
        if (!world().input().pointerConsumed()) board->HandleInput();
    }
    if (world().input().backPressed()) {
        if (boosterMode)
            DisableBoosterMode();
        else
            OnPauseButtonPressed();
    }
}

void GameScene::OnPauseButtonPressed() {
    if (!board || board->inputLocked || board->CurrentlyAwarding()) return;
    if (!canPopup()) {
        // Once raised, the pause button sits above every popup; it closes its own menu only, never
        // the end of the level or a question the player has to answer.
        if (dynamic_cast<Popups::InGameSettingsPopup*>(TopPopup())) CloseCurrentPopup();
        return;
    }
    // Without the in-game settings the way out of a level is back to the map.
    if (world().HasTemplate(kPausePopup))
        OpenPopup<Core::Popup>(kPausePopup, [this](Core::Popup&) { OpenNativeBanner(); });
    else
        OnHomeButtonPressed();
}

int GameScene::GetRandomBoosterSprite(std::string& spriteName) {
    const int index = board ? board->random().Range(4) : 0;
    spriteName = kBoosterSprites[index];
    return index;
}

void GameScene::SetAdsBoosterType() {
    std::string sprite;
    adsBoosterTypeIndex = GetRandomBoosterSprite(sprite);
    if (adsBoosterIcon) adsBoosterIcon->sprite = sprite;
}

void GameScene::OnAdButtonPressed() {
    if (!board || board->inputLocked || board->CurrentlyAwarding()) return;
    // The button goes with its reward, so a level grants at most one booster for a video.
    if (adBoosterGranted) return;
    adFinishedAction = [this] {
        adBoosterGranted = true;
        if (adBoosterButton) world().Destroy(*adBoosterButton);
        adBoosterButton = nullptr;
        adsBoosterIcon = nullptr;
        board->CreateBombRandomMap(adsBoosterTypeIndex);
    };
    Engine::ComponentRef<GameScene> self(this);
    Core::AdvertiseManager::StartAdvertiseReward([self](Core::AdResult result) {
        if (GameScene* s = self.get()) s->HandleAdResult(result);
    });
}

void GameScene::AddMoveStart(int moveCount) {
    if (board) board->AddMoveStart(moveCount);
}

void GameScene::OpenLimitAlert() {
    if (gameUi) gameUi->ShowLimitAlert();
    if (mascot) mascot->SetSadMood();
    Core::SceneAudio::Current().PlaySound("LimitAlert");
}

void GameScene::ShowComplimentText(Common::ComplimentType type) {
    // A finished game shows no praise.
    if (finished) return;
    if (gameUi) gameUi->ShowCompliment(type);
    Core::SceneAudio::Current().PlaySound("ComplimentText");
    if (mascot) mascot->PlayCheers();
}

void GameScene::PlayCheers() {
    if (mascot && !finished) mascot->PlayCheers();
}

void GameScene::PlayClear() {
    if (mascot) mascot->PlayClear();
}

void GameScene::CreateWinWave(std::function<void()> onEndWave) {
    if (!sceneContent) {
        if (onEndWave) onEndWave();
        return;
    }
    WinWave::Create(world(), *sceneContent, std::move(onEndWave));
}

// --- the scene --------------------------------------------------------------------------------------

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

    scene.sceneContent = canvas.content;
    // The HUD is in place before the level loads: the board fills it while it builds.
    UI::GameUi& hud = UI::GameUiBuilder::Build(
        world, *canvas.content,
        [self] {
            if (GameScene* s = self.get()) s->OnHomeButtonPressed();
        },
        [self] {
            if (GameScene* s = self.get()) s->OnPauseButtonPressed();
        });
    hud.worldCamera = scene.worldCamera;
    hud.boardCamera = &scene.tileCamera;
    scene.gameUi = &hud;
    scene.levelText = hud.levelText;
    if (scene.board) {
        scene.board->gameUi = &hud;
        scene.board->topBarPixels = UI::GameUiBuilder::HUD_HEIGHT * canvas.contentCanvas->scaleFactor();
    }

    // The free booster for a video, in the corner under the board; it goes once it has paid.
    GameObject& adButton =
        UiKit::MakeRect(world, *canvas.content, "AdBoosterButton", {0, 0}, {0, 0}, {96, 110}, {136, 136});
    UiKit::AddImage(adButton, "booster_slot");
    UiKit::AddButton(adButton, [self] {
        if (GameScene* s = self.get()) s->OnAdButtonPressed();
    });
    Engine::Image& icon = UiKit::AddImage(UiKit::MakeCentered(world, adButton, "Icon", {0, 4}, {92, 92}), "");
    icon.raycastTarget = false;
    UiKit::MakeImage(world, adButton, "VideoMark", "button_video", {44, -42}, {58, 58})
        .GetComponent<Engine::Image>()
        ->raycastTarget = false;
    scene.adBoosterButton = &adButton;
    scene.adsBoosterIcon = &icon;

    // Pellara keeps watch from the sand on the right.
    GameObject& pellara =
        UiKit::MakeRect(world, *canvas.content, "Mascot", {1, 0}, {1, 0}, {-92, 104}, {160, 160}, {0.5f, 0.0f});
    Engine::Image& pose = UiKit::AddImage(pellara, "pellara_idle");
    pose.raycastTarget = false;
    scene.mascot = &pellara.AddComponent<Presentation::PellaraAnimation>();
    scene.mascot->image = &pose;

    // Shown once the award may be sped up.
    GameObject& skip = UiKit::MakeRect(world, *canvas.content, "SkipText", {0.5f, 0}, {0.5f, 0}, {0, 250},
                                       {520, 64});
    UiKit::AddText(skip, "Hold to speed up", 40, UiKit::CREAM, true);
    skip.GetComponent<Engine::Text>()->raycastTarget = false;
    skip.SetActive(false);
    scene.BuildBoosterUi(world, *canvas.content);

    scene.ownPopups = std::make_unique<WindowGamePopups>();
    scene.popups = scene.ownPopups.get();
    if (scene.board) {
        scene.board->skipText = &skip;
        // A held award of a typical level is over in a few seconds.
        scene.board->skipTimeSpeed = SKIP_TIME_SPEED;
        scene.board->maxTimeScale = MAX_TIME_SCALE;
    }
    scene.LoadBoard();
    controller.SetActive(true);
    if (scene.levelLoaded) scene.OnStartGameScene();
    Core::SceneChanger::CreateReveal(world, *canvas.root);
}

}  // namespace Veldane::Game::Scenes
