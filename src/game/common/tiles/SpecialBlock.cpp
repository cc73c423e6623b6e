/*
 * Sets up a special block, switches its sprite between coloured and default looks, and answers
 * movement questions from its block type alone.
 */
#include "game/common/tiles/SpecialBlock.h"

#include "engine/SpriteRenderer.h"
#include "game/common/fx/FxPool.h"

namespace Veldane::Game::Common {

void SpecialBlock::OnAwake() {
    tileType = TileType::SpecialBlock;
    // Tile::Awake looks up the renderer before this call, so the template's sprite is saved before
    // ShowColorSprite can replace it.
    if (spriteRenderer) defaultSprite = spriteRenderer->sprite;
}

void SpecialBlock::ShowColorSprite(TileColor spriteColor, const char* stem) {
    if (!spriteRenderer) return;
    const int c = static_cast<int>(spriteColor);
    // The range test relies on the real colours lying together in the enum from Blue to Yellow.
    if (stem && c >= static_cast<int>(TileColor::Blue) && c <= static_cast<int>(TileColor::Yellow)) {
        spriteRenderer->sprite.assign(Engine::EnumToName(spriteColor));
        spriteRenderer->sprite.append(stem);
    } else {
        spriteRenderer->sprite = defaultSprite;
    }
}

bool SpecialBlock::IsUnmovable() const {
    return IsUnmovableBlockType(type);
}

bool SpecialBlock::IsUndroppable() const {
    return IsUndroppableBlockType(type);
}

void SpecialBlock::ShowExplosionFx(FxPool& pool) { FxPool::Spawn(pool.GetSpecialBlockExplosion(type), Position()); }

}  // namespace Veldane::Game::Common
