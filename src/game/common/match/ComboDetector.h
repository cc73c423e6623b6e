#pragma once
#include <cstdint>
#include <memory>

#include "game/common/match/Combo.h"

namespace Veldane::Game::Common {

class Tile;

// Classifies a pair of swapped pieces; stateless.
class ComboDetector {
public:
    // A new combo for the pair, or none (two plain jewels, anything with a block or a collectable).
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
    // The same classification without making the combo.
    static bool Classify(const Tile* tileA, const Tile* tileB, ComboKind& kind);
    // What Classify first asks of each piece, as bits: a search over many pairs reads each piece
    // once, and only pairs that pass MayCombo need Classify.
    static constexpr uint8_t kColorBombRole = 1;
    static constexpr uint8_t kSpecialJewelRole = 2;
    static uint8_t ComboRole(const Tile* tile);
    static bool MayCombo(uint8_t roleA, uint8_t roleB) {
        return ((roleA | roleB) & kColorBombRole) != 0 || ((roleA & roleB) & kSpecialJewelRole) != 0;
    }
};

}  // namespace Veldane::Game::Common
