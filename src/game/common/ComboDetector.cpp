#include "game/common/ComboDetector.h"

#include "game/common/ColorBomb.h"
#include "game/common/CrashJewel.h"
#include "game/common/FishBomb.h"
#include "game/common/GameBoard.h"
#include "game/common/LineJewel.h"
#include "game/common/Tile.h"

namespace Veldane::Game::Common {

namespace {
bool IsColorBomb(const Tile* t) {
    return t && t->tileType == TileType::ColorBomb;
}
bool IsCrash(const Tile* t) {
    return dynamic_cast<const CrashJewel*>(t) != nullptr;
}
bool IsLine(const Tile* t) {
    return dynamic_cast<const LineJewel*>(t) != nullptr;
}
bool IsFish(const Tile* t) {
    return dynamic_cast<const FishBomb*>(t) != nullptr;
}
bool IsJewel(const Tile* t) {
    return t && t->tileType == TileType::Jewel;
}
}  // namespace

const char* ComboKindName(ComboKind kind) {
    switch (kind) {
        case ComboKind::TwoColorBomb:
            return "TwoColorBomb";
        case ComboKind::ColorBombWithCrashJewel:
            return "ColorBombWithCrashJewel";
        case ComboKind::ColorBombWithLineJewel:
            return "ColorBombWithLineJewel";
        case ComboKind::ColorBombWithFish:
            return "ColorBombWithFish";
        case ComboKind::ColorBombWithJewel:
            return "ColorBombWithJewel";
        case ComboKind::TwoCrashJewel:
            return "TwoCrashJewel";
        case ComboKind::CrashWithLineJewel:
            return "CrashWithLineJewel";
        case ComboKind::TwoLineJewel:
            return "TwoLineJewel";
        case ComboKind::TwoFish:
            return "TwoFish";
        case ComboKind::FishWithLine:
            return "FishWithLine";
        case ComboKind::FishWithCrash:
            return "FishWithCrash";
    }
    return "";
}

bool ComboDetector::Classify(const Tile* a, const Tile* b, ComboKind& kind) {
    if (!a || !b) return false;
    auto either = [&](bool (*p)(const Tile*), bool (*q)(const Tile*)) {
        return (p(a) && q(b)) || (q(a) && p(b));
    };
    if (IsColorBomb(a) && IsColorBomb(b))
        kind = ComboKind::TwoColorBomb;
    else if (either(IsColorBomb, IsCrash))
        kind = ComboKind::ColorBombWithCrashJewel;
    else if (either(IsColorBomb, IsLine))
        kind = ComboKind::ColorBombWithLineJewel;
    else if (either(IsColorBomb, IsFish))
        kind = ComboKind::ColorBombWithFish;
    else if (either(IsColorBomb, IsJewel))
        kind = ComboKind::ColorBombWithJewel;
    else if (IsCrash(a) && IsCrash(b))
        kind = ComboKind::TwoCrashJewel;
    else if (either(IsCrash, IsLine))
        kind = ComboKind::CrashWithLineJewel;
    else if (IsLine(a) && IsLine(b))
        kind = ComboKind::TwoLineJewel;
    else if (IsFish(a) && IsFish(b))
        kind = ComboKind::TwoFish;
    else if (either(IsLine, IsFish))
        kind = ComboKind::FishWithLine;
    else if (either(IsCrash, IsFish))
        kind = ComboKind::FishWithCrash;
    else
        return false;
    return true;
}

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const {
    ComboKind kind;
    if (!Classify(tileA, tileB, kind)) return nullptr;
    return std::make_unique<Combo>(kind, tileA, tileB);
}

// Until the combined effects of each pair are on the board, every combo sets off both of its
// pieces with their own effects, as two hits by a blast would. A colour bomb paired with a
// jewel takes that jewel's colour, as its combo will; with anything else it picks a colour of
// the level, as it does when a blast sets it off.
void Combo::Resolve(GameBoard& board, FxPool* /*fxPool*/) {
    Tile* bomb = tileA && tileA->tileType == TileType::ColorBomb ? tileA : tileB;
    Tile* other = bomb == tileA ? tileB : tileA;
    if (kind == ComboKind::ColorBombWithJewel && bomb && other) {
        const TileColor color = other->color;
        const int cell = bomb->GetTileIndex(board.Width());
        board.DestroyTileNoneFX(bomb, false);
        board.destroyComboTileIndexList.push_back(cell);
        // The sequence is centred on the bomb's cell (its piece is gone, its cell still known)
        // and collects the jewel's colour.
        board.StartSequentialColorBomb(bomb, SpecialJewelKind::None, color);
        return;
    }
    const bool honey = board.HasHoney(tileA ? tileA->x : -1, tileA ? tileA->y : -1) ||
                       board.HasHoney(tileB ? tileB->x : -1, tileB ? tileB->y : -1);
    board.ExplodeTile(tileA, true, honey, false, false);
    board.ExplodeTile(tileB, true, honey, false, false);
    board.ApplyGravity();
}

}  // namespace Veldane::Game::Common
