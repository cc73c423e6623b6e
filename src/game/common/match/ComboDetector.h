#pragma once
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
};

}  // namespace Veldane::Game::Common
