// Refill: new tiles above every column whose top cell is free, their kind and colour, and the
// copies that come out below a hole.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/RandomJewel.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"

namespace Veldane::Game::Common {

namespace {
constexpr TileColor kSixColors[] = {TileColor::Blue,   TileColor::Green, TileColor::Cyan,
                                    TileColor::Purple, TileColor::Red,   TileColor::Yellow};
}  // namespace

void GameBoard::CorCheckCreateTileDrop() {
    RefreshHoleMask();
    const int w = level.width, h = level.height;
    for (int& n : dropTileCount) n = 0;
    const float gap = std::sqrt(tileH / sstvtConst.gravity) * sstvtConst.tileCreateGapTick;
    for (int x = 0; x < w; ++x) {
        const int c = ceilingIndexes[static_cast<size_t>(x)];
        if (newTiles[static_cast<size_t>(x + c * w)]) continue;
        int r = c;
        while (r < h && !newTiles[static_cast<size_t>(x + r * w)] && !Hole(x + r * w)) ++r;
        const Engine::Vec2 top = GetTilePosition(x, 0);
        const Engine::Vec2 start{top.x, top.y + tileH * static_cast<float>(2 - c)};
        for (int a = r - 1; a >= c; --a) {
            Tile* tile = CreateTile_Runtime();
            if (!tile) continue;
            tile->Initialize(*this, x, a);
            if (auto* randomJewel = AsRandomJewel(tile)) randomJewel->SetRandomColor();
            tile->SetPosition(start);
            tile->StartFadeUp(start.y - tileH, tileFadeSpeed);
            // It comes in under the frame's top edge, never over the frame or the sea above it.
            const float ceilingTop = GetTilePosition(x, c).y + tileH * 0.5f;
            tile->SetClip(true, BoardClip(GetTilePosition(x, h - 1).y - tileH * 0.5f, ceilingTop));
            ++tileDropTweenMoveCount;
            const float delay = gap * static_cast<float>(dropTileCount[static_cast<size_t>(x)]);
            tile->SetDropDelay(delay, GetTilePosition(x, a), sstvtConst.gravity, standardDropCallback);
            ++dropTileCount[static_cast<size_t>(x)];
            Tile*& slot = newTiles[static_cast<size_t>(x + a * w)];
            if (slot && slot != tile) ReturnTile(*slot);
            slot = tile;
        }
    }
}

Engine::RectF GameBoard::BoardClip(float bottomY, float topY) const {
    const float left = GetTilePosition(0, 0).x - tileW * 0.5f;
    const float right = GetTilePosition(level.width - 1, 0).x + tileW * 0.5f;
    return {left, bottomY, right - left, std::max(0.0f, topY - bottomY)};
}

Tile* GameBoard::CreateTile_Runtime() {
    if (!tilePool) return nullptr;
    if (!eligibleCollectables.empty()) {
        // Entries whose type is already on the board wait: one collectable of a type at a time.
        // Every entry of `collectables` is a collectable, and only collectables are of that tile
        // type, so the type says what a run-time cast would. A goal lists its type once per piece
        // to bring down, so the types on the board are gathered once, as bits.
        auto isOfType = [](const Tile* c, CollectableType type) {
            return c && c->tileType == TileType::Collectable && static_cast<const Collectable*>(c)->type == type;
        };
        constexpr int kTypeBits = 32;
        uint32_t typesOnBoard = 0;
        for (const Tile* c : collectables)
            if (c && c->tileType == TileType::Collectable)
                if (const int t = static_cast<int>(static_cast<const Collectable*>(c)->type); t >= 0 && t < kTypeBits)
                    typesOnBoard |= 1u << t;
        auto onBoard = [&](CollectableType type) {
            const int t = static_cast<int>(type);
            if (t >= 0 && t < kTypeBits) return ((typesOnBoard >> t) & 1u) != 0;
            return std::any_of(collectables.begin(), collectables.end(), [&](const Tile* c) { return isOfType(c, type); });
        };
        // How many entries may come is asked only once the chance says one comes.
        auto mayCome = [&](CollectableType type) { return !onBoard(type); };
        if (std::any_of(eligibleCollectables.begin(), eligibleCollectables.end(), mayCome) &&
            random().Range(100) < level.collectableChance) {
            const auto unmarked = std::count_if(eligibleCollectables.begin(), eligibleCollectables.end(), mayCome);
            int pick = random().Range(static_cast<int>(unmarked));
            for (size_t i = 0; i < eligibleCollectables.size(); ++i) {
                const CollectableType type = eligibleCollectables[i];
                if (onBoard(type) || pick-- > 0) continue;
                Tile* tile = TakeTile(tilePool->GetCollectablePool(type), 0, 0);
                if (!tile) return nullptr;
                eligibleCollectables.erase(eligibleCollectables.begin() + static_cast<std::ptrdiff_t>(i));
                collectables.push_back(tile);
                return tile;
            }
        }
    }
    if (random().Range(100) < level.randomJewelChance)
        return TakeTile(tilePool->GetCandyPool(TileColor::Random), 0, 0);
    return TakeTile(tilePool->GetCandyPool(GetRandomTileColor(!currentlyAwarding)), 0, 0);
}

TileColor GameBoard::GetRandomTileColor(bool isAvailable) {
    if (isAvailable && !level.availableColors.empty())
        return level.availableColors[static_cast<size_t>(
            random().Range(static_cast<int>(level.availableColors.size())))];
    return kSixColors[random().Range(6)];
}

Tile* GameBoard::CreateTile_InGame(Tile& oriTile) {
    // The copy is a fresh instance of the same template from the same pool, given the
    // original's changing state, so a fall through a hole allocates nothing once pools are warm.
    auto* marker = oriTile.Object().GetComponent<Core::PooledObject>();
    if (!marker || !marker->pool) return nullptr;
    Engine::GameObject* o = marker->pool->GetObject();
    Tile* copy = o ? o->GetComponent<Tile>() : nullptr;
    if (!copy) return nullptr;
    copy->color = oriTile.color;
    if (auto* block = AsSpecialBlock(copy))
        if (auto* source = AsSpecialBlock(&oriTile))
            block->isLastChanged = source->isLastChanged;
    if (copy->spriteRenderer && oriTile.spriteRenderer)
        copy->spriteRenderer->sprite = oriTile.spriteRenderer->sprite;
    copy->Initialize(*this, oriTile.x, oriTile.y);
    return copy;
}

}  // namespace Veldane::Game::Common
