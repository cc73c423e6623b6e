// Boosters on the board: the touch that picks a target, which targets each booster takes, the
// hook that carries it there and what it does when it strikes. A booster is no move: it spends
// none and the end-of-turn changes do not follow it.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/ProtectedSettingsStore.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/BoosterButtonLink.h"
#include "game/common/board/BoosterHookAnimation.h"
#include "game/common/board/GameBoard.h"
#include "game/common/profile/PuzzleMatchManager.h"
#include "game/common/tiles/CrashJewel.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/Tile.h"
#include "presentation/ObjectShaker.h"
#include "services/FirebaseManager.h"

namespace Veldane::Game::Common {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kWobbleSeconds = 0.36f;
constexpr float kWobbleDegrees = 14.0f;

bool HasForwardLayerAt(const Level& level, int index) {
    const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
    return record && record->fwdElementType != ForwardElementType::None;
}
}  // namespace

std::string GameBoard::BoosterStockKey(BoosterType type) {
    return "num_boosters_" + std::to_string(static_cast<int>(type));
}

int GameBoard::BoosterStock(BoosterType type) {
    return Core::ProtectedSettingsStore::GetInt(BoosterStockKey(type));
}

void GameBoard::MakeBoosterHook() {
    if (boosterUseHookAnim || !world().HasTemplate(BoosterHookAnimation::TEMPLATE_PATH)) return;
    Engine::GameObject* hook = world().Instantiate(BoosterHookAnimation::TEMPLATE_PATH, &gameObject());
    if (!hook) return;
    boosterUseHookAnim = hook->GetComponent<BoosterHookAnimation>();
    hook->SetActive(false);
}

bool GameBoard::IsValidBoosterTarget(BoosterType type, int index) const {
    if (index < 0 || index >= CellCount() || newTiles.empty()) return false;
    const Tile* t = newTiles[static_cast<size_t>(index)];
    if (!t || !t->IsActiveSelf()) return false;
    const bool block = t->tileType == TileType::SpecialBlock;
    switch (type) {
        case BoosterType::ColorBomb:
            return t->destructable && !block && !HasForwardLayerAt(level, index);
        case BoosterType::Bomb:
            return !block && !HasForwardLayerAt(level, index);
        case BoosterType::Lollipop:
            return t->destructable;
        case BoosterType::Switch:
            break;
    }
    return false;
}

bool GameBoard::HandleBoosterInput(BoosterButtonLink* button) {
    const Engine::Input& in = world().input();
    if (!in.pointerDown()) return true;
    if (!button) return false;
    const BoosterType type = button->GetBoosterType();
    // A board that is busy takes no booster; the touch only ends booster mode.
    if (inputLocked || currentlySwapping || currentlyAwarding) {
        if (trace) trace->OnBooster(type, -1, false);
        return false;
    }
    int index = -1;
    if (!GetTileIndexCurrentMousePos(index)) {
        if (trace) trace->OnBooster(type, -1, false);
        return false;
    }
    Tile* t = newTiles[static_cast<size_t>(index)];
    if (!t) {
        if (trace) trace->OnBooster(type, index, false);
        return false;
    }
    if (!IsValidBoosterTarget(type, index)) {
        RefuseBoosterTarget(index);
        if (trace) trace->OnBooster(type, index, false);
        return false;
    }
    if (trace) trace->OnBooster(type, index, true);
    PlayBoosterHook(type, t);
    PlayKeepSounds();
    ConsumeBooster(*button);
    return false;
}

void GameBoard::RefuseBoosterTarget(int index) {
    PlaySound("BoosterRefused");
    Tile* t = newTiles[static_cast<size_t>(index)];
    if (!t) return;
    Engine::Transform* piece = &t->Object().transform();
    // A quick shake of the head: side to side, dying out, and exactly upright at the end.
    world().tweens().Value(&t->Object(), 0.0f, 1.0f, kWobbleSeconds, [piece](float v) {
        piece->localRotation = kWobbleDegrees * std::sin(v * 4.0f * kPi) * (1.0f - v);
    });
}

void GameBoard::ConsumeBooster(BoosterButtonLink& button) {
    const BoosterType type = button.GetBoosterType();
    // A stock tampered below zero still never goes further down.
    const int left = std::max(0, BoosterStock(type) - 1);
    Core::ProtectedSettingsStore::SetInt(BoosterStockKey(type), left);
    Core::ProtectedSettingsStore::Save();
    ++boostersUsed;
    button.UpdateAmount(left);
    if (PuzzleMatchManager* manager = PuzzleMatchManager::instance)
        manager->ExecuteUpdateBoosterAmount(static_cast<int>(type), left);
}

void GameBoard::PlayBoosterHook(BoosterType boosterType, Tile* tile) {
    inputLocked = true;
    ClearSuggestedMatch();
    if (suggestedMatchRoutine) {
        StopRoutine(suggestedMatchRoutine);
        suggestedMatchRoutine = {};
    }
    const int cell = tile->GetTileIndex(level.width);
    AddKeepSoundKey("BoosterHook");
    auto strike = [this, boosterType, tile, cell] {
        // The hook took its time; a piece that left the cell meanwhile is not struck.
        Tile* there = newTiles[static_cast<size_t>(cell)];
        BoosterAction(boosterType, there == tile ? tile : nullptr);
    };
    if (!boosterUseHookAnim) {
        strike();
        return;
    }
    Engine::GameObject& hook = boosterUseHookAnim->gameObject();
    hook.SetActive(true);
    hook.transform().SetPosition(tile->Position());
    boosterUseHookAnim->cellSize = tileW;
    boosterUseHookAnim->RemoveAllListeners();
    boosterUseHookAnim->AddListener(std::move(strike));
    boosterUseHookAnim->Play();
}

void GameBoard::VibrateBoosterAction() {
    Vibrate(30);
}

void GameBoard::BoosterAction(BoosterType boosterType, Tile* tile) {
    inputLocked = true;
    if (tilesShaker) tilesShaker->ShakeObjectOnlyHorizontal();
    VibrateBoosterAction();
    Core::FirebaseManager::Instance().isPureRecordClear = false;  // a helped try, for the statistics
    if (!tile || !tile->IsActiveSelf()) {
        ApplyGravity();  // nothing to strike, but the turn still has to end
        return;
    }
    const int x = tile->x, y = tile->y;
    const int cell = x + y * level.width;
    const bool isJewel = tile->tileType == TileType::Jewel;
    const bool isColorBomb = tile->tileType == TileType::ColorBomb;
    switch (boosterType) {
        case BoosterType::Lollipop:
            if (isColorBomb) {
                StartSequentialColorBomb(tile, SpecialJewelKind::None, GetRandomCandyColor());
                DestroyTileNoneFX(tile, true);
            } else {
                ExplodeTile(tile, !IsNormalJewel(tile), false, false, false);
                PlayKeepSounds();
                ApplyGravity();
            }
            break;
        case BoosterType::Bomb:
            if (isColorBomb) {
                StartSequentialColorBomb(tile, SpecialJewelKind::Horizontal, GetRandomTileColor(true));
                DestroyTileNoneFX(tile, true);
            } else if (dynamic_cast<LineJewel*>(tile)) {
                const TileColor color = tile->color;
                // As a swapped pair of lines does: the piece goes, the layer under it with it.
                DestroyTileNoneFXWithHoney(tile, HasHoney(x, y));
                ExecuteLineWithLineCombo(x, y, color, color, false);
                ApplyGravity();
            } else if (dynamic_cast<CrashJewel*>(tile)) {
                StartCorCrahWithLineCombo(x, y, LineDirection::Horizontal, tile->color);
            } else if (dynamic_cast<FishBomb*>(tile)) {
                // The fish reads its colour and cell as it is queued, so it goes before its bomb.
                StartCorFishProcess(tile, tile->Position(), FISH_CROSSLINE, HasHoney(x, y));
                DestroyTileNoneFXWithHoney(tile, HasHoney(x, y));
            } else if (isJewel) {
                ExecuteLineWithLineCombo(x, y, tile->color, tile->color, false);
                ApplyGravity();
            } else {
                // Nothing here takes the blast, yet the turn must complete so play goes on.
                ApplyGravity();
            }
            break;
        case BoosterType::ColorBomb:
            if (isColorBomb) {
                ExecuteTwoColorbombCombo(x, y, HasHoneyAll());
                destroyComboTileIndexList.push_back(cell);
                // Back to its pool at once, as a swapped pair of bombs goes: the merge's blast
                // clears the cell but never returns a piece hidden in it.
                DestroyTileNoneFX(tile, false);
            } else if (isJewel && KindOf(tile) != SpecialJewelKind::None) {
                const SpecialJewelKind kind = dynamic_cast<CrashJewel*>(tile)  ? SpecialJewelKind::Crash
                                              : dynamic_cast<FishBomb*>(tile) ? SpecialJewelKind::FishBomb
                                                                               : SpecialJewelKind::Vertical;
                const TileColor color = tile->color;
                DestroyTileNoneFXWithHoney(tile, HasHoney(x, y));
                StartSequentialColorBombAt(cell, kind, color);
            } else if (isJewel) {
                StartSequentialColorBomb(tile, SpecialJewelKind::None, tile->color);
            } else {
                ApplyGravity();
            }
            break;
        case BoosterType::Switch:
            ApplyGravity();
            break;
    }
}

void GameBoard::OnBoosterModeDisabled() {
    selectedTile = nullptr;
    drag = false;
}

}  // namespace Veldane::Game::Common
