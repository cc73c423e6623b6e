// The win: the board settles, every move left over becomes a special jewel (a line jewel, or a
// crash jewel for a crash award) worth clearMoveScore, and the game scene opens the win popup.
#include "engine/World.h"
#include "game/common/GameBoard.h"
#include "game/common/GameSceneLink.h"
#include "game/common/GameUiView.h"
#include "game/common/ScoreFontPool.h"
#include "game/common/Tile.h"

namespace Veldane::Game::Common {

namespace {
bool HasForwardElement(const LevelTile* record) {
    return record && record->fwdElementType != ForwardElementType::None;
}
}  // namespace

void GameBoard::GameWinProcess(bool isAward) {
    inputLocked = true;
    clearMoveCount = currentLimit;
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    ClearSuggestedMatch();
    StartRoutine(GameWinAsync(isAward));
}

Engine::Routine GameBoard::GameWinAsync(bool isAward) {
    // The celebration waits for the last fall of the winning move.
    co_await Engine::WaitUntil{[this] { return IsSettled(); }};
    currentlyAwarding = true;
    co_await Engine::WaitSeconds{winWaveDelay};
    if (isAward) co_await AwardSpecialCandiesAsync();
    isGameFinished = true;
    if (gameScene) gameScene->StartOpenWinPopup();
}

Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    while (currentLimit > 0) {
        --currentLimit;
        UpdateLimitText();
        const int index = GetRandomTileIndex([this](const Tile& t) {
            return IsNormalJewel(&t) &&
                   !HasForwardElement(level.tiles[static_cast<size_t>(t.GetTileIndex(level.width))].get());
        });
        gameState.score += scoreConst.clearMoveScore;
        if (gameUi) gameUi->SetScore(gameState.score);
        if (index < 0) continue;  // no plain jewel free of ice and chains: the points alone
        const int x = index % level.width;
        const int y = index / level.width;
        DestroyTileNoneFX(newTiles[static_cast<size_t>(index)]);
        if (level.awardedSpecialCandyType == AwardedSpecialJewelType::Crash) {
            // A crash award gives crash jewels, with the same points as a line award.
            CreateCrash(x, y, GetRandomCandyColor());
        } else {
            const LineDirection direction =
                random().Range(2) == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            CreateLineJewel(x, y, GetRandomCandyColor(), direction);
        }
        PlayKeepSounds();
        if (scoreFontPool) scoreFontPool->CreateScore(scoreConst.clearMoveScore, GetTilePosition(index));
        co_await Engine::WaitSeconds{gpGonst.TimeBetweenRewardedCandiesCreation};
    }
}

}  // namespace Veldane::Game::Common
