#pragma once
#include <memory>

namespace Veldane::Game::Common {

class GameBoard;
class FxPool;
class Tile;

// Which pair of special pieces a swap brought together, in the order the rules are tried.
enum class ComboKind {
    TwoColorBomb,
    ColorBombWithCrashJewel,
    ColorBombWithLineJewel,
    ColorBombWithFish,
    ColorBombWithJewel,
    TwoCrashJewel,
    CrashWithLineJewel,
    TwoLineJewel,
    TwoFish,
    FishWithLine,
    FishWithCrash,
};

const char* ComboKindName(ComboKind kind);

// A swap of two special pieces (or a colour bomb and any jewel): its effect replaces the usual
// match resolution. When Resolve runs the swap has been applied: `tileB`, the dragged piece,
// stands on the target's former cell and `tileA` on the dragged piece's former cell.
class Combo {
public:
    Combo(ComboKind comboKind, Tile* a, Tile* b) : kind(comboKind), tileA(a), tileB(b) {}
    virtual ~Combo() = default;

    ComboKind kind;
    Tile* tileA;  // non-owning: the piece the player dragged onto
    Tile* tileB;  // non-owning: the dragged piece

    virtual void Resolve(GameBoard& board, FxPool* fxPool);
};

// Classifies a pair of swapped pieces; stateless.
class ComboDetector {
public:
    // A combo for the pair, or none (two plain jewels, anything with a block or a collectable).
    std::unique_ptr<Combo> GetCombo(Tile* tileA, Tile* tileB) const;
    // The same classification without making the combo.
    static bool Classify(const Tile* tileA, const Tile* tileB, ComboKind& kind);
};

}  // namespace Veldane::Game::Common
