// The end of a level: the turn-end and goal checks, the win and its stored result, running out of
// moves, the continue and the lose popup.
//
// Every level ends soundly, whatever its goals: it is won at the turn end at which every goal has
// all its objects taken, as soon as their last icons have landed; it is lost only at a turn end
// with no move left and some goal still short. A score goal and a jewel goal are judged like the
// others, since both count their objects before they land.
#include <algorithm>

#include "core/ProtectedSettingsStore.h"
#include "engine/World.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/GameUiView.h"
#include "game/common/profile/CoinsSystem.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/profile/StarSystem.h"
#include "game/scenes/GameScene.h"

#include "services/AdvertiseManager.h"
#include "game/scenes/GameScenePopups.h"
#include "services/FirebaseManager.h"
#include "services/GameServices.h"

namespace Veldane::Game::Scenes {

using Core::ProtectedSettingsStore;

namespace {
constexpr int kFirstClearCoins = 5;
}

bool GameScene::AllGoalsPreComplete() const {
    for (const auto& goal : board->level.goals)
        if (goal && !goal->IsPreComplete(board->gameState)) return false;
    return true;
}

bool GameScene::AllGoalsComplete() const {
    for (const auto& goal : board->level.goals)
        if (goal && !goal->IsComplete(board->gameState)) return false;
    return true;
}

void GameScene::CheckEndGame() {
    if (!board || gameGravityFinished) return;
    if (AllGoalsPreComplete()) {
        gameGravityFinished = true;
        finished = true;
        // The goal check runs here as well: with nothing left in flight (a score goal, or icons
        // that landed during the turn) no landing would ever run it.
        if (gameMissionFinished)
            Win();
        else
            CheckEndGameMission();
        return;
    }
    if (board->currentLimit <= 0) {
        gameGravityFinished = true;
        finished = true;
        StartOutOfMoves();
    }
    // Otherwise the level goes on and the board unlocks input.
}

void GameScene::CheckEndGameMission() {
    if (!board || gameMissionFinished) return;
    // Only a win is decided here. A loss waits for the turn end: a cascade still running may take
    // the objects that are missing, and the moves left are known only then.
    if (!AllGoalsComplete() || board->activeMissionPickCount > 0) return;
    gameMissionFinished = true;
    finished = true;
    if (gameGravityFinished) Win();
}

void GameScene::Win() {
    if (!level) level = &board->level;
    const int stored = ProtectedSettingsStore::GetInt("next_level");
    const int nextLevel = stored == 0 ? 1 : stored;
    const bool unlocked = nextLevel == level->id;
    if (unlocked) ProtectedSettingsStore::SetInt("next_level", level->id + 1);
    if (Common::PuzzleMatchManager* m = manager()) m->unlockedNextLevel = unlocked;
    unlockedNextLevel = unlocked;
    StoreWinResult();
    // The next level, the stars, the best score and their coins go to disk together.
    ProtectedSettingsStore::Save();
    if (gameUi) gameUi->ShowWinBanner();
    board->GameWinProcess(level->awardSpecialCandies && board->currentLimit > 0);
}

void GameScene::StoreWinResult() {
    starsBeforeWin = ProtectedSettingsStore::GetInt("level_stars_" + std::to_string(level->id));
    int stars = 0, newStars = 0, coins = 0;
    GetGameData(stars, newStars, coins);
    Pay(newStars, coins);
}

void GameScene::Pay(int stars, int coins) {
    Common::PuzzleMatchManager* m = manager();
    if (stars > 0 && m && m->starSystem) m->starSystem->AddStar(stars);
    if (coins > 0 && m && m->coinsSystem) m->coinsSystem->BuyCoins(coins);
    paidStars += stars;
    paidGold += coins;
}

void GameScene::StartOpenWinPopup() {
    if (winPopupStarted) return;
    winPopupStarted = true;
    StartRoutine(StartOpenWinPopupAsync());
}

Engine::Routine GameScene::StartOpenWinPopupAsync() {
    PlayMusic("ClearMusic");
    co_await Engine::WaitSeconds{board->gpGonst.EndGamePopupDelay};
    Core::FirebaseManager::Instance().UpdateLevelClear(level->id, board->clearMoveCount, board->gameState.score);
    // A first clear of a milestone level completes its achievement.
    const char* milestone = AchievementId(level->id);
    if (unlockedNextLevel && milestone[0] != '\0')
        Core::GameServices::Current().ReportProgress(milestone, 100.0);
    GetGameData(gameStars, addStar, gainGold);
    OpenWinPopup(gameStars, addStar, gainGold);
}

int GameScene::StarsForScore(int score, int score1, int score2, int score3) {
    if (score >= score3) return 3;
    if (score >= score2) return 2;
    if (score >= score1) return 1;
    return 0;
}

void GameScene::GetGameData(int& outGameStars, int& outAddStar, int& outGainGold) {
    const int s = board->gameState.score;
    const std::string id = std::to_string(level->id);
    const std::string starsKey = "level_stars_" + id;
    const std::string scoreKey = "level_score_" + id;
    const int stored = ProtectedSettingsStore::GetInt(starsKey);
    // Stars are earned against what was stored before this win, however often it is stored.
    const int old = starsBeforeWin >= 0 ? starsBeforeWin : stored;

    outGameStars = StarsForScore(s, level->score1, level->score2, level->score3);
    outAddStar = 0;
    // The best stars are only ever raised.
    if (outGameStars > 0 && stored <= outGameStars) ProtectedSettingsStore::SetInt(starsKey, outGameStars);
    if (outGameStars > 0 && old <= outGameStars) outAddStar = outGameStars - old;
    if (ProtectedSettingsStore::GetInt(scoreKey) < s) ProtectedSettingsStore::SetInt(scoreKey, s);

    // 5 coins for a first clear, and 1, 3 and 5 coins for a first, second and third star.
    outGainGold = unlockedNextLevel ? kFirstClearCoins : 0;
    for (int k = old + 1; k <= old + outAddStar; ++k) outGainGold += 2 * k - 1;
}

void GameScene::OpenWinPopup(int stars, int newStars, int coins) {
    // The result is the player's whether or not the popup shows it, so it is stored first; what
    // the moment of the win already paid is not paid twice.
    Pay(std::max(0, newStars - paidStars), std::max(0, coins - paidGold));
    ProtectedSettingsStore::Save();
    currentOutcome = Outcome::Won;
    if (auto* ads = Core::AdvertiseManager::instance) ads->HideBanner(false);
    if (popups) popups->OpenWinPopup(*this, stars, newStars, coins);
}

void GameScene::StartOutOfMoves() {
    if (outOfMovesRoutine) StopRoutine(outOfMovesRoutine);
    outOfMovesRoutine = StartRoutine(OpenNoMovesOrTimePopupAsync());
}

Engine::Routine GameScene::OpenNoMovesOrTimePopupAsync() {
    co_await Engine::WaitSeconds{board->gpGonst.EndGamePopupDelay};
    // Icons still flying land first, so the popups show the final counts.
    co_await Engine::WaitUntil{[this] { return board->activeMissionPickCount <= 0; }};
    outOfMovesRoutine = {};
    OpenNoMovesOrTimePopup();
}

void GameScene::OpenNoMovesOrTimePopup() {
    if (!level) level = &board->level;
    if (auto* ads = Core::AdvertiseManager::instance) ads->HideBanner(false);
    Core::FirebaseManager::Instance().UpdateLevelFail(level->id);
    PlayMusic("FailMusic");
    if (popups)
        popups->OpenNoMovesOrTimePopup(*this);
    else
        OpenLosePopup();  // no popup to offer a continue: it is declined
}

void GameScene::Continue() {
    gameGravityFinished = false;
    finished = false;
    gameMissionFinished = false;
    ++addMovesPlayCount;
    Core::FirebaseManager::Instance().isPureRecordClear = false;
    currentOutcome = Outcome::Playing;
    board->Continue();
    Core::AdvertiseManager::StartBanner();
    PlayMusic("GameMusic");
}

void GameScene::OpenLosePopup() {
    currentOutcome = Outcome::Lost;
    if (popups) popups->OpenLosePopup(*this);
}

}  // namespace Veldane::Game::Scenes
