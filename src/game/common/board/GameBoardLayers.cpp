// What a hit does to a cell: the forward layer (ice, chain), special blocks on and around it, the
// piece, and the element layer under it (syrup, dust), with honey spreading behind honey waves.
#include <algorithm>
#include <memory>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/fx/FxPool.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"
#include "game/common/tiles/TilePool.h"

namespace Veldane::Game::Common {

namespace {

bool Listed(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A null object, or one without the pool marker, is left as it is.
void ReturnObjectToPool(Engine::GameObject* o) {
    if (!o) return;
    if (auto* marker = o->GetComponent<Core::PooledObject>()) marker->ReturnObject();
}

}  // namespace

// A world nobody looks at (a bot's on the instant clock, which makes no particles) gets no
// effects or score labels at all: they only draw, and nothing on the board reads them back.
bool GameBoard::EffectsShown() const { return world().effectsShown(); }

// A null pool is accepted, so callers can pass on whatever the lookup gave them.
void GameBoard::ShowFx(Core::ObjectPool* pool, Engine::Vec2 position) {
    if (pool && EffectsShown()) FxPool::Spawn(pool, position);
}

// The values travel as plain ints so that one method serves both enums. The flag has to match the
// enum they came from, or the names in the trace will be those of the wrong layer kind.
void GameBoard::ReportLayer(int idx, bool forward, int from, int to) {
    if (!trace) return;
    if (forward)
        trace->OnLayerChange(idx, "forward", Engine::EnumToName(static_cast<ForwardElementType>(from)),
                             Engine::EnumToName(static_cast<ForwardElementType>(to)));
    else
        trace->OnLayerChange(idx, "element", Engine::EnumToName(static_cast<ElementType>(from)),
                             Engine::EnumToName(static_cast<ElementType>(to)));
}

// The object lists are indexed by cell. The old object is returned and its slot cleared before the
// next stage is placed; a null target list means the last stage is gone and nothing replaces it. A
// cell beyond the end of a list is skipped, so the picture may lack an object while the level
// record is still right.
void GameBoard::ReplaceLayerObject(std::vector<Engine::GameObject*>& from,
                                   std::vector<Engine::GameObject*>* to, Core::ObjectPool* toPool, int idx) {
    const size_t i = static_cast<size_t>(idx);
    if (i < from.size()) {
        ReturnObjectToPool(from[i]);
        from[i] = nullptr;
    }
    if (to && i < to->size()) (*to)[i] = PlaceLayer(toPool, idx);
}

// One hit on a piece, worked from the top layer down. Ice or a chain takes the whole hit;
// otherwise blocks on and around the cell are hit, then the piece goes, then the element below it.
// A jewel under Chain2 thus needs one hit to reach Chain1, another to free it and a third to be
// destroyed.
void GameBoard::DestroyTile(Tile* tile, bool didAnySpecialCandyExplode, TileColor jewelColor, bool hasHoney) {
    if (!tile) return;
    AddKeepSoundKey("JewelMatch");
    // Read now because the element layer is handled last, when the piece has already been given
    // up.
    const int index = tile->GetTileIndex(level.width);
    const LevelTile* record = level.tiles[static_cast<size_t>(index)].get();
    if (record && record->fwdElementType != ForwardElementType::None) {
        DestroyForward(tile, index);
        return;  // the piece stays; it is freed once the layer is gone
    }
    DestroySpecialBlocks(tile, didAnySpecialCandyExplode, jewelColor);
    // A special block has had its hit in the call above, so it must not be destroyed again here.
    // For it and for indestructible pieces the element layer stays untouched too.
    if (tile->tileType == TileType::SpecialBlock || !tile->destructable) return;
    PickCandyMission(*tile);  // a jewel of a goal's colour flies to its goal
    if (fxPool && EffectsShown()) tile->ShowExplosionFx(*fxPool);
    // A colour bomb is only hidden at this point, while other pieces take the full removal.
    DestroyTileNoneFX(tile, tile->tileType == TileType::ColorBomb);
    DestroyElements(index, hasHoney);
}

void GameBoard::DestroyTileNoneFX(Tile* tile, bool onlyFX) {
    if (!tile) return;
    if (!onlyFX) {
        DestroyTileNoneFX(tile);
        return;
    }
    // The cell keeps its reference until the colour bomb's sequence clears it; the piece is
    // hidden but stays out of its pool's free list meanwhile, so no other cell can receive it.
    tile->ExecuteDropComplete(false);
    tile->Object().SetActive(false);
}

// The shorter route: it asks nothing of the forward layer or the neighbours, counts no jewel goal
// and shows no piece explosion. The elements go first because the cell index comes from the piece.
void GameBoard::DestroyTileNoneFXWithHoney(Tile* tile, bool hasHoney) {
    if (!tile) return;
    DestroyElements(tile->GetTileIndex(level.width), hasHoney);
    DestroyTileNoneFX(tile);
}

// Takes one stage off the ice or chain. The cell is entered in twoStepTileList, and while it is
// listed further calls do nothing: two hits on Ice2 in that time leave Ice1, not a bare cell.
void GameBoard::DestroyForward(Tile* tile, int idx) {
    if (idx < 0 || idx >= CellCount()) return;
    LevelTile* record = level.tiles[static_cast<size_t>(idx)].get();
    if (!record || record->fwdElementType == ForwardElementType::None || Listed(twoStepTileList, idx)) return;
    twoStepTileList.push_back(idx);
    // Kept because the record changes below, while the effect and the trace need the stage that
    // was hit.
    const ForwardElementType layer = record->fwdElementType;
    const Engine::Vec2 at = GetTilePosition(idx);
    switch (layer) {
        case ForwardElementType::Ice1: {
            record->fwdElementType = ForwardElementType::None;
            ReplaceLayerObject(ices1, nullptr, nullptr, idx);
            PickForwardElementMission(ForwardElementType::Ice1, idx);
            auto* orange = AsSpecialBlock(tile);
            // An orange is collected by the hit that breaks its last ice. The piece handed in must
            // still be the one in the cell, so that a piece no longer on the board is not
            // collected.
            if (orange && orange->type == SpecialBlockType::Orange && GetNewTileDirect(idx) == orange) {
                if (fxPool && EffectsShown()) orange->ShowExplosionFx(*fxPool);
                PickSpecialBlockMission(SpecialBlockType::Orange, idx);
                AddKeepSoundKey("CommonMissionGet");
                if (trace) trace->OnBlockChange(idx, SpecialBlockType::Orange, SpecialBlockType::None);
                DestroyTileNoneFX(orange);
            }
            AddKeepSoundKey("Ice");
            break;
        }
        case ForwardElementType::Ice2:
            record->fwdElementType = ForwardElementType::Ice1;
            ReplaceLayerObject(ices2, &ices1, tilePool ? tilePool->ice1Pool : nullptr, idx);
            // Both stages count towards the Ice1 goal, so a cell that starts as Ice2 gives two
            // picks in all. Chains are counted the same way.
            PickForwardElementMission(ForwardElementType::Ice1, idx);
            AddKeepSoundKey("Ice");
            break;
        case ForwardElementType::Chain1:
            record->fwdElementType = ForwardElementType::None;
            ReplaceLayerObject(chain1, nullptr, nullptr, idx);
            PickForwardElementMission(ForwardElementType::Chain1, idx);
            AddKeepSoundKey("Chain");
            break;
        case ForwardElementType::Chain2:
            record->fwdElementType = ForwardElementType::Chain1;
            ReplaceLayerObject(chain2, &chain1, tilePool ? tilePool->chain1Pool : nullptr, idx);
            PickForwardElementMission(ForwardElementType::Chain1, idx);
            AddKeepSoundKey("Chain");
            break;
        case ForwardElementType::None:
            break;
    }
    if (fxPool) ShowFx(fxPool->GetForwardElementExplosion(layer), at);
    ReportLayer(idx, true, static_cast<int>(layer), static_cast<int>(record->fwdElementType));
}

void GameBoard::DestroySpecialBlocks(Tile* tile, bool didAnySpecialCandyExplode, TileColor jewelColor) {
    if (!tile) return;
    // When a special piece caused the hit the neighbours are spared, and only the struck piece
    // itself is tested.
    if (!didAnySpecialCandyExplode) DestroySpecialBlocks(tile->x, tile->y, jewelColor);
    DestroySpecialBlocksInternal(tile, jewelColor);
}

// Only the four orthogonal neighbours are asked, never the diagonals. At column 0 this asks for
// column -1; a null result is ignored by the callee.
void GameBoard::DestroySpecialBlocks(int x, int y, TileColor jewelColor) {
    DestroySpecialBlocksInternal(GetNewTile(x - 1, y), jewelColor);
    DestroySpecialBlocksInternal(GetNewTile(x + 1, y), jewelColor);
    DestroySpecialBlocksInternal(GetNewTile(x, y - 1), jewelColor);
    DestroySpecialBlocksInternal(GetNewTile(x, y + 1), jewelColor);
}

// Puts another stage of a block in the same cell. Position and type are copied first, because the
// old block goes back to its pool on the way and must not be used by the caller afterwards. If no
// replacement can be had, the old block stays where it is.
void GameBoard::ReplaceBlock(SpecialBlock* block, SpecialBlockType newType, bool playExplode) {
    const int x = block->x, y = block->y;
    const SpecialBlockType oldType = block->type;
    auto* replacement =
        tilePool ? dynamic_cast<SpecialBlock*>(TakeTile(tilePool->GetSpecialBlockPool(newType), x, y))
                 : nullptr;
    if (!replacement) return;
    replacement->color = TileColor::None;
    replacement->isLastChanged = false;
    replacement->ShowColorSprite(TileColor::None, nullptr);
    StoreTile(replacement, x, y);  // the old block goes back to its pool
    if (playExplode) replacement->ExecuteExplodeTween();
    if (trace) trace->OnBlockChange(x + y * level.width, oldType, newType);
}

// Gives one hit to whatever stands in the cell. Ice is asked about first and shields the block
// below; a plain jewel under ice also loses a stage when something beside it is hit. Chains do not
// react here.
void GameBoard::DestroySpecialBlocksInternal(Tile* tile, TileColor jewelColor) {
    if (!tile) return;
    const int idx = tile->GetTileIndex(level.width);
    if (idx < 0 || idx >= CellCount()) return;
    LevelTile* record = level.tiles[static_cast<size_t>(idx)].get();
    if (!record) return;
    const bool iced = record->fwdElementType == ForwardElementType::Ice1 ||
                      record->fwdElementType == ForwardElementType::Ice2;
    auto* block = AsSpecialBlock(tile);
    // Nearly every piece beside a hit is a plain jewel under no ice, which takes nothing: asked
    // before the cell's other questions (all of which only ask).
    if (!iced && !block) return;
    // A cell already hit, or one that now holds a different piece, takes nothing.
    if (Listed(twoStepTileList, idx) || newTiles[static_cast<size_t>(idx)] != tile) return;
    if (iced) {
        DestroyForward(tile, idx);  // the block below the ice is untouched
        return;
    }
    // A coloured block reacts only to jewels of its own colour, and one with colour None to any
    // hit.
    if (block->color != TileColor::None && block->color != jewelColor) return;
    const Engine::Vec2 at = block->Position();
    // Doubles as the sign that the hit counted: it stays null for blocks that take none, and their
    // cells are then not listed.
    const char* sound = nullptr;
    auto effect = [&](SpecialBlockType type) {
        if (fxPool) ShowFx(fxPool->GetSpecialBlockExplosion(type), at);
    };
    // The trace is written before the block is given up.
    auto remove = [&](SpecialBlockType type) {
        if (trace) trace->OnBlockChange(idx, type, SpecialBlockType::None);
        DestroyTileNoneFX(block);
    };
    switch (block->type) {
        case SpecialBlockType::Barrel1:
            PickSpecialBlockMission(SpecialBlockType::Barrel1, idx);
            effect(SpecialBlockType::Barrel1);
            remove(SpecialBlockType::Barrel1);
            sound = "Barrel";
            break;
        case SpecialBlockType::Barrel2:
            // Each stage counts as a Barrel1, so a Barrel2 adds two to that goal over its two
            // hits. The wooden boxes work alike.
            PickSpecialBlockMission(SpecialBlockType::Barrel1, idx);
            effect(SpecialBlockType::Barrel2);
            ReplaceBlock(block, SpecialBlockType::Barrel1, false);
            sound = "Barrel";
            break;
        case SpecialBlockType::WoodenBox1:
            PickSpecialBlockMission(SpecialBlockType::WoodenBox1, idx);
            effect(SpecialBlockType::WoodenBox1);
            remove(SpecialBlockType::WoodenBox1);
            sound = "Barrel";
            break;
        case SpecialBlockType::WoodenBox2:
            PickSpecialBlockMission(SpecialBlockType::WoodenBox1, idx);
            effect(SpecialBlockType::WoodenBox2);
            ReplaceBlock(block, SpecialBlockType::WoodenBox1, false);
            sound = "Barrel";
            break;
        case SpecialBlockType::CrystalOn:
            PickSpecialBlockMission(SpecialBlockType::CrystalOn, idx);
            remove(SpecialBlockType::CrystalOn);
            sound = "CommonMissionGet";
            break;
        case SpecialBlockType::CrystalOff: {
            ReplaceBlock(block, SpecialBlockType::CrystalOn, false);
            // ReplaceBlock clears this flag on the new block, so it has to be set afterwards, on
            // the block fetched again from the cell. Lighting a crystal counts for no goal; the
            // later hit that removes it does.
            if (auto* lit = AsSpecialBlock(GetNewTileDirect(idx))) lit->isLastChanged = true;
            sound = "CrystalOn";
            break;
        }
        case SpecialBlockType::LampOff:
            // A lamp counts when it is lit, and it then stays on the board, taking no more hits.
            PickSpecialBlockMission(SpecialBlockType::LampOn, idx);
            ReplaceBlock(block, SpecialBlockType::LampOn, false);
            sound = "LampOn";
            break;
        case SpecialBlockType::SeaShellOn:
            PickSpecialBlockMission(SpecialBlockType::SeaShellOn, idx);
            effect(SpecialBlockType::SeaShellOn);
            remove(SpecialBlockType::SeaShellOn);
            sound = "CommonMissionGet";
            break;
        case SpecialBlockType::SilverCoinBox:
            // The coin box is never used up: each hit that gets here counts again, and the trace
            // shows the same type before and after.
            block->ExecuteExplodeTween();
            PickSpecialBlockMission(SpecialBlockType::SilverCoinBox, idx);
            effect(SpecialBlockType::SilverCoinBox);
            if (trace)
                trace->OnBlockChange(idx, SpecialBlockType::SilverCoinBox, SpecialBlockType::SilverCoinBox);
            sound = "SilverCoinBox";
            break;
        default:
            break;  // oranges, unbreakable blocks, lit lamps and closed shells take no hit
    }
    if (sound) {
        AddKeepSoundKey(sound);
        // The entry is for the cell, not the block, so it also protects a replacement. A Barrel2
        // beside two matched jewels becomes Barrel1 on the first call and is left alone on the
        // second.
        twoStepTileList.push_back(idx);
    }
}

void GameBoard::DestroyElements(Tile* tile, bool hasHoney) {
    if (tile) DestroyElements(tile->GetTileIndex(level.width), hasHoney);
}

// Takes one stage off the syrup or dust, then lays honey if the hit carries it. Unlike the forward
// layer, this does not consult twoStepTileList, so two calls for one cell take off two stages.
void GameBoard::DestroyElements(int idx, bool hasHoney) {
    if (idx < 0 || idx >= CellCount()) return;
    std::unique_ptr<LevelTile>& slot = level.tiles[static_cast<size_t>(idx)];
    if (!slot) return;
    LevelTile* record = slot.get();
    const ElementType before = record->elementType;
    const Engine::Vec2 at = GetTilePosition(idx);
    // Honey needs a cell with no syrup or dust left. With honey in the hit, Syrup1 is cleared and
    // covered at once, while Syrup2 only drops to Syrup1 and waits for another hit.
    bool honeyMayFollow = true;
    switch (before) {
        case ElementType::Syrup1:
            record->elementType = ElementType::None;
            ReplaceLayerObject(syrups1, nullptr, nullptr, idx);
            PickElementMission(ElementType::Syrup1, idx);
            if (fxPool) ShowFx(fxPool->GetElementExplosion(ElementType::Syrup1), at);
            AddKeepSoundKey("Syrup");
            ReportLayer(idx, false, static_cast<int>(before), static_cast<int>(record->elementType));
            // Asked only once the last stage is gone and the record already says None.
            CheckGoldBar(idx);
            break;
        case ElementType::Syrup2:
            record->elementType = ElementType::Syrup1;
            ReplaceLayerObject(syrups2, &syrups1, tilePool ? tilePool->syrup1Pool : nullptr, idx);
            PickElementMission(ElementType::Syrup1, idx);
            if (fxPool) ShowFx(fxPool->GetElementExplosion(ElementType::Syrup2), at);
            AddKeepSoundKey("Syrup");
            ReportLayer(idx, false, static_cast<int>(before), static_cast<int>(record->elementType));
            honeyMayFollow = false;
            break;
        case ElementType::Dust1:
            record->elementType = ElementType::None;
            ReplaceLayerObject(dust1, nullptr, nullptr, idx);
            PickElementMission(ElementType::Dust1, idx);
            if (fxPool) ShowFx(fxPool->GetElementExplosion(ElementType::Dust1), at);
            AddKeepSoundKey("Dust");
            ReportLayer(idx, false, static_cast<int>(before), static_cast<int>(record->elementType));
            CheckGoldBar(idx);
            break;
        case ElementType::Dust2:
            record->elementType = ElementType::Dust1;
            ReplaceLayerObject(dust2, &dust1, tilePool ? tilePool->dust1Pool : nullptr, idx);
            PickElementMission(ElementType::Dust2, idx);
            if (fxPool) ShowFx(fxPool->GetElementExplosion(ElementType::Dust2), at);
            AddKeepSoundKey("Dust");
            ReportLayer(idx, false, static_cast<int>(before), static_cast<int>(record->elementType));
            honeyMayFollow = false;
            break;
        // A hit does not remove honey, and an empty cell has nothing to lose; both go straight on
        // to the honey test.
        case ElementType::Honey:
        case ElementType::None:
            break;
    }
    // A cell that already has honey is not counted a second time, and holes never get any.
    if (!hasHoney || !honeyMayFollow || record->elementType == ElementType::Honey || IsHole(idx)) return;
    PickElementMission(ElementType::Honey, idx);
    // Taken after the switch, so a cleared Syrup1 is reported in two steps: Syrup1 to None, then
    // None to Honey.
    const ElementType was = record->elementType;
    record->elementType = ElementType::Honey;
    if (static_cast<size_t>(idx) < honeys.size())
        honeys[static_cast<size_t>(idx)] = PlaceLayer(tilePool ? tilePool->honeyPool : nullptr, idx);
    if (fxPool) ShowFx(fxPool->GetElementExplosion(ElementType::Honey), at);
    AddKeepSoundKey("Honey");
    isHoneyStage = true;
    ReportLayer(idx, false, static_cast<int>(was), static_cast<int>(ElementType::Honey));
}

}  // namespace Veldane::Game::Common
