#pragma once
#include "game/common/tiles/TileEnums.h"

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
// stands on the target's former cell and `tileA` on the dragged piece's former cell. A combo
// lives until Resolve returns; what it starts runs on in the board's routines and waves.
class Combo {
public:
    Combo(Tile* a, Tile* b) : tileA(a), tileB(b) {}
    virtual ~Combo() = default;

    Tile* tileA;  // non-owning: the piece the player dragged onto
    Tile* tileB;  // non-owning: the dragged piece

    virtual ComboKind kind() const = 0;
    virtual void Resolve(GameBoard& board, FxPool* fxPool) = 0;
};

// A colour bomb with another piece: the bomb goes and a colour-bomb sequence runs from its cell
// over the other piece's colour.
class ColorBombCombo : public Combo {
public:
    using Combo::Combo;

    Tile* colorBomb = nullptr;  // filled by GetComboTile
    Tile* destTile = nullptr;

    void GetComboTile();
    void Resolve(GameBoard& board, FxPool* fxPool) override;

protected:
    // What the sequence turns the pieces of the colour into before they go off.
    virtual SpecialJewelKind SequenceKind() const = 0;
};

class TwoColorBombCombo final : public ColorBombCombo {
public:
    using ColorBombCombo::ColorBombCombo;
    ComboKind kind() const override { return ComboKind::TwoColorBomb; }
    void Resolve(GameBoard& board, FxPool* fxPool) override;

protected:
    SpecialJewelKind SequenceKind() const override { return SpecialJewelKind::None; }
};

class ColorBombWithCrashJewelCombo final : public ColorBombCombo {
public:
    using ColorBombCombo::ColorBombCombo;
    ComboKind kind() const override { return ComboKind::ColorBombWithCrashJewel; }

protected:
    SpecialJewelKind SequenceKind() const override { return SpecialJewelKind::Crash; }
};

class ColorBombWithLineJewelCombo final : public ColorBombCombo {
public:
    using ColorBombCombo::ColorBombCombo;
    ComboKind kind() const override { return ComboKind::ColorBombWithLineJewel; }

protected:
    SpecialJewelKind SequenceKind() const override { return SpecialJewelKind::Vertical; }
};

class ColorBombWithFishCombo final : public ColorBombCombo {
public:
    using ColorBombCombo::ColorBombCombo;
    ComboKind kind() const override { return ComboKind::ColorBombWithFish; }

protected:
    SpecialJewelKind SequenceKind() const override { return SpecialJewelKind::FishBomb; }
};

class ColorBombWithJewelCombo final : public ColorBombCombo {
public:
    using ColorBombCombo::ColorBombCombo;
    ComboKind kind() const override { return ComboKind::ColorBombWithJewel; }

protected:
    SpecialJewelKind SequenceKind() const override { return SpecialJewelKind::None; }
};

class TwoCrashJewelCombo final : public Combo {
public:
    using Combo::Combo;
    ComboKind kind() const override { return ComboKind::TwoCrashJewel; }
    void Resolve(GameBoard& board, FxPool* fxPool) override;
};

class CrashWithLineJewelCombo final : public Combo {
public:
    using Combo::Combo;
    ComboKind kind() const override { return ComboKind::CrashWithLineJewel; }
    void Resolve(GameBoard& board, FxPool* fxPool) override;
};

class TwoLineJewelCombo final : public Combo {
public:
    using Combo::Combo;
    ComboKind kind() const override { return ComboKind::TwoLineJewel; }
    void Resolve(GameBoard& board, FxPool* fxPool) override;
};

// The fish combos take both pieces off and send fish from the dragged piece's cell.
class FishCombo : public Combo {
public:
    using Combo::Combo;
    void Resolve(GameBoard& board, FxPool* fxPool) override;

protected:
    virtual void LaunchFish(GameBoard& board, bool hasHoney) = 0;
};

class TwoFishCombo final : public FishCombo {
public:
    using FishCombo::FishCombo;
    ComboKind kind() const override { return ComboKind::TwoFish; }

protected:
    void LaunchFish(GameBoard& board, bool hasHoney) override;
};

class FishWithLineCombo final : public FishCombo {
public:
    using FishCombo::FishCombo;
    ComboKind kind() const override { return ComboKind::FishWithLine; }

protected:
    void LaunchFish(GameBoard& board, bool hasHoney) override;
};

class FishWithCrashCombo final : public FishCombo {
public:
    using FishCombo::FishCombo;
    ComboKind kind() const override { return ComboKind::FishWithCrash; }

protected:
    void LaunchFish(GameBoard& board, bool hasHoney) override;
};

}  // namespace Veldane::Game::Common
