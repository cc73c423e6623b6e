#include "game/scenes/GameScene.h"

#include "core/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/GameBoard.h"
#include "game/common/PuzzleMatchManager.h"
#include "game/scenes/GameScenePopups.h"
#include "game/scenes/RewardedAds.h"

namespace Veldane::Game::Scenes {

namespace {
constexpr const char* kBoosterSprites[] = {"LineBooster", "CrashBooster", "FishBooster", "ColorBomb"};
}

Common::PuzzleMatchManager* GameScene::manager() const {
    return Common::PuzzleMatchManager::instance;
}

void GameScene::PlayMusic(const char* name) {
    if (Core::SoundManager::Instance) Core::SoundManager::Instance->PlayBGM(name);
}

void GameScene::OnLevelLoaded() {
    level = gameBoard ? &gameBoard->level : nullptr;
    if (Common::PuzzleMatchManager* m = manager()) {
        m->isGameStarted = true;
        m->unlockedNextLevel = false;
    }
}

void GameScene::OnStartGameScene() {
    PlayMusic("GameMusic");
    if (gameBoard) gameBoard->inputLocked = true;
    const bool hasTutorial =
        level && world().HasTemplate("Popups/Tutorial/Tutorial" + std::to_string(level->id));
    if (popups)
        popups->OpenGameStartPopup(*this, hasTutorial, [this] { StartGame(); });
    else
        StartGame();
}

void GameScene::StartGame() {
    gameStarted = true;
    if (gameBoard) gameBoard->StartGame();
}

void GameScene::RestartGame() {
    if (world().HasScene(SCENE_NAME)) world().LoadScene(SCENE_NAME);
}

void GameScene::StartNextLevelGame() {
    if (Common::PuzzleMatchManager* m = manager()) ++m->lastSelectedLevel;
    RestartGame();
}

void GameScene::Update() {
    if (!gameBoard || !gameStarted || finished || (popups && popups->IsAnyPopupOpen())) return;
    if (!boosterMode) gameBoard->HandleInput();
    if (world().input().backPressed()) {
        if (boosterMode)
            DisableBoosterMode();
        else
            OnPauseButtonPressed();
    }
}

void GameScene::OnPauseButtonPressed() {
    if (!gameBoard || gameBoard->inputLocked || gameBoard->CurrentlyAwarding() || !popups) return;
    if (popups->IsAnyPopupOpen())
        popups->CloseTopPopup();
    else
        popups->OpenPausePopup(*this);
}

void GameScene::DisableBoosterMode() {
    boosterMode = false;
}

void GameScene::SetBoosterBarData(const Common::Level& /*level*/) {
    // The booster bar is a part of the game UI; the board hands it the level's boosters here.
}

int GameScene::GetRandomBoosterSprite(std::string& spriteName) {
    const int index = gameBoard ? gameBoard->random().Range(4) : 0;
    spriteName = kBoosterSprites[index];
    return index;
}

void GameScene::SetAdsBoosterType() {
    std::string sprite;
    adsBoosterTypeIndex = GetRandomBoosterSprite(sprite);
}

void GameScene::OnAdButtonPressed() {
    if (!gameBoard || gameBoard->inputLocked || gameBoard->CurrentlyAwarding()) return;
    // The button goes with its reward, so a level grants at most one booster for a video.
    if (adBoosterGranted) return;
    adFinishedAction = [this] {
        adBoosterGranted = true;
        if (adBoosterButton) world().Destroy(*adBoosterButton);
        adBoosterButton = nullptr;
        gameBoard->CreateBombRandomMap(adsBoosterTypeIndex);
    };
    if (ads) ads->StartAdvertiseReward([this](AdResult result) { HandleAdResult(result); });
}

void GameScene::HandleAdResult(AdResult result) {
    std::function<void()> action = std::move(adFinishedAction);
    adFinishedAction = nullptr;
    // A skipped or failed video grants nothing.
    if (result == AdResult::Finished && action) action();
}

void GameScene::AddMoveStart(int moveCount) {
    if (gameBoard) gameBoard->AddMoveStart(moveCount);
}

void GameScene::OpenLimitAlert() {
    // The low-moves alert is drawn by the game UI; the sound marks it.
    if (Core::SoundManager::Instance) Core::SoundManager::Instance->PlaySound("LimitAlert");
}

void GameScene::ShowComplimentText(Common::ComplimentType /*type*/) {
    // The compliment words are drawn by the game UI's effect pools; a finished game shows none.
    if (finished) return;
    if (Core::SoundManager::Instance) Core::SoundManager::Instance->PlaySound("ComplimentText");
}

}  // namespace Veldane::Game::Scenes
