// The win: the board settles, every move left over becomes a special jewel (a line jewel, or a
// crash jewel for a crash award) worth clearMoveScore, every special jewel on the board is set off,
// and once the board is quiet the game scene opens the win popup (the turn completion does that,
// GameBoardCascade.cpp).
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/ComponentRef.h"
#include "game/common/board/BoardSoundPlayer.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/board/TurnHost.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
bool HasForwardElement(const LevelTile* record) {
    return record && record->fwdElementType != ForwardElementType::None;
}
}  // namespace

bool GameBoard::IsSpecialCandy(const Tile* tile) {
    if (!tile) return false;
    if (tile->tileType == TileType::ColorBomb) return true;
    const auto* jewel = AsJewel(tile);
    return jewel && jewel->IsSpecialJewel();
}

bool GameBoard::FindSpecialCandy() const {
    for (const Tile* tile : newTiles)
        if (tile && tile->IsActiveSelf() && IsSpecialCandy(tile)) return true;
    return false;
}

Tile* GameBoard::NextAwardExplosion() const {
    // Colour bombs first: they turn the most jewels.
    for (Tile* tile : newTiles)
        if (tile && tile->IsActiveSelf() && tile->tileType == TileType::ColorBomb) return tile;
    for (Tile* tile : newTiles)
        if (tile && tile->IsActiveSelf() && IsSpecialCandy(tile)) return tile;
    return nullptr;
}

void GameBoard::GameWinProcess(bool isAward) {
    inputLocked = true;
    clearMoveCount = currentLimit;
    if (suggestedMatchRoutine) StopRoutine(suggestedMatchRoutine);
    suggestedMatchRoutine = {};
    ClearSuggestedMatch();
    StartRoutine(GameWinAsync(isAward));
}

Engine::Routine GameBoard::GameWinAsync(bool isAward) {
    co_await WinWaveAsync();
    if (isAward) {
        co_await AwardSpecialCandiesAsync();
    } else {
        isGameFinished = true;
        StartRoutine(OnAwardAsync());
    }
}

Engine::Routine GameBoard::WinWaveAsync() {
    // The celebration waits for the last fall of the winning move.
    co_await Engine::WaitUntil{[this] {
        return tileDropTweenMoveCount <= 0 && fishMoveCount <= 0 &&
               !world().routines().IsRunning(gravityRoutine);
    }};
    if (turnHost) turnHost->PlayClear();
    currentlyAwarding = true;
    co_await Engine::WaitSeconds{winWaveDelay};
    if (soundPlayer) soundPlayer->DipMusic();
    winWaveComplete = false;
    Engine::ComponentRef<GameBoard> self(this);
    const auto onEndWave = [self] {
        GameBoard* board = self.get();
        if (!board) return;
        board->winWaveComplete = true;
        board->canSkipAward = true;
        if (board->skipText) board->skipText->SetActive(true);
    };
    if (turnHost)
        turnHost->CreateWinWave(onEndWave);
    else
        onEndWave();
    co_await Engine::WaitUntil{[this] { return winWaveComplete; }};
}

void GameBoard::CheckSkipAward() {
    Engine::Input& in = world().input();
    Engine::Time& time = world().time();
    in.ClaimNavigation();  // Enter held here speeds the award up rather than pressing a button
    if (in.pointerHeld() || in.keyHeld(Engine::NavKey::Confirm)) {
        // The scaled frame time: the speed-up gathers pace as it grows.
        if (timeScale < maxTimeScale) timeScale += time.deltaTime * skipTimeSpeed;
        timeScale = std::min(timeScale, maxTimeScale);
        time.timeScale = timeScale;
    } else if (timeScale != 1.0f) {
        timeScale = 1.0f;
        time.timeScale = 1.0f;
    }
}

void GameBoard::ResetSkipAward() {
    timeScale = 1.0f;
    canSkipAward = false;
    world().time().timeScale = 1.0f;
    if (skipText) skipText->SetActive(false);
}

Engine::Routine GameBoard::AwardSpecialCandiesAsync() {
    while (currentLimit > 0) {
        --currentLimit;
        UpdateLimitText();
        const int index = GetRandomTileIndex([this](const Tile& t) {
            return IsNormalJewel(&t) && !t.IsDropOrKeep() &&
                   !HasForwardElement(level.tiles[static_cast<size_t>(t.GetTileIndex(level.width))].get());
        });
        if (index < 0) {
            UpdateScore(
                scoreConst.clearMoveScore);  // no plain jewel free of ice and chains: the points alone
            continue;
        }
        const int x = index % level.width;
        const int y = index / level.width;
        DestroyTileNoneFX(newTiles[static_cast<size_t>(index)]);
        SpecialJewelKind kind = SpecialJewelKind::Crash;
        TileColor color = TileColor::None;
        if (level.awardedSpecialCandyType == AwardedSpecialJewelType::Crash) {
            // A crash award gives crash jewels, with the same points as a line award.
            color = GetRandomCandyColor();
            CreateCrash(x, y, color, false);
        } else {
            const LineDirection direction =
                random().Range(2) == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            kind = direction == LineDirection::Horizontal ? SpecialJewelKind::Horizontal : SpecialJewelKind::Vertical;
            color = GetRandomCandyColor();
            CreateLineJewel(x, y, color, direction, false);
        }
        if (trace) trace->OnAwardPlaced(kind, index, color);
        PlayKeepSounds();
        CreateScoreFont(scoreConst.clearMoveScore, index);
        UpdateScore(scoreConst.clearMoveScore);
        co_await Engine::WaitSeconds{gpGonst.TimeBetweenRewardedCandiesCreation};
    }

    // One by one while any special jewel is left; a piece still falling is set off once it lands.
    while (FindSpecialCandy()) {
        Tile* next = NextAwardExplosion();
        if (next && !next->IsDropOrKeep()) {
            ExplodeTile(next, true, false, false, false);
            PlayKeepSounds();
            co_await Engine::WaitSeconds{gpGonst.TimeBetweenRewardedCandiesExplosion};
        } else {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::WaitUntil{[this] { return fishMoveCount <= 0; }};
    if (!world().routines().IsRunning(gravityRoutine)) ApplyGravity();
    isGameFinished = true;
}

}  // namespace Veldane::Game::Common
