/*
 * Recolours a jewel from the board's available colours and then matches its sprite to the result.
 */
#include "game/common/tiles/RandomJewel.h"

#include <algorithm>
#include <string>

#include "engine/SpriteRenderer.h"
#include "game/common/board/GameBoard.h"

namespace Veldane::Game::Common {

void RandomJewel::SetRandomColor() {
    if (board) {
        // Erasing happens in the board's shared scratch list, whose earlier contents are
        // overwritten here.
        std::vector<TileColor>& candidates = board->colorScratch;
        candidates = board->AvailableColors();
        auto own = std::find(candidates.begin(), candidates.end(), color);
        // Removed before the draw: with three different colours including its own, the pick is
        // between the other two.
        if (own != candidates.end()) candidates.erase(own);
        if (!candidates.empty())
            color = candidates[static_cast<size_t>(board->random().Range(static_cast<int>(candidates.size())))];
    }
    SetSpriteJewelColor();
}

void RandomJewel::SetSpriteJewelColor() {
    if (!spriteRenderer) return;
    spriteRenderer->sprite.assign("Random");
    spriteRenderer->sprite.append(Engine::EnumToName(color));
}

}  // namespace Veldane::Game::Common
