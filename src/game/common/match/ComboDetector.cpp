/*
 * Turns a pair of pieces into a combo kind and builds the Combo object for it. Classify first
 * rejects pairs with the cheap role bits, then walks an ordered chain of tests in which the first
 * hit wins; GetCombo passes the kind it gets to a switch that constructs the class. Classification
 * ignores which piece comes first, but the combo keeps tileA and tileB as given, and its effect
 * depends on that order. A new kind needs an entry in the chain, in the name switch and in the
 * construction switch.
 */
#include "game/common/match/ComboDetector.h"

#include "game/common/tiles/CrashJewel.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Common {

namespace {
bool IsColorBomb(const Tile* t) {
    return t && t->tileType == TileType::ColorBomb;
}
bool IsCrash(const Tile* t) {
    return AsCrashJewel(t) != nullptr;
}
bool IsLine(const Tile* t) {
    return AsLineJewel(t) != nullptr;
}
bool IsFish(const Tile* t) {
    return AsFishBomb(t) != nullptr;
}
bool IsJewel(const Tile* t) {
    return t && t->tileType == TileType::Jewel;
}
// The type test must come first: it rejects null and guards the static_cast, which does no
// checking of its own.
bool IsSpecialJewel(const Tile* t) {
    return IsJewel(t) && static_cast<const Jewel*>(t)->IsSpecialJewel();
}
}  // namespace

// Null gives 0, as both tests reject it. Through MayCombo a bomb (1) with a plain jewel (0)
// passes, since 1 | 0 has the bomb bit; a special jewel (2) with a plain one fails, since 2 & 0 is
// 0; two special jewels pass.
uint8_t ComboDetector::ComboRole(const Tile* tile) {
    return static_cast<uint8_t>((IsColorBomb(tile) ? kColorBombRole : 0) | (IsSpecialJewel(tile) ? kSpecialJewelRole : 0));
}

const char* ComboKindName(ComboKind kind) {
    // There is no default case, so a compiler can warn when a new enumerator is missing; a value
    // outside the enum gets the empty string.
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

// `kind` is written only when the result is true; on false it keeps whatever the caller had in it.
bool ComboDetector::Classify(const Tile* a, const Tile* b, ComboKind& kind) {
    if (!a || !b) return false;
    // Most pairs a bot or a player tries hold no colour bomb and at most one special jewel.
    if (!MayCombo(ComboRole(a), ComboRole(b))) return false;
    // Accepts the pair in both orders, so each mixed combo needs just one test below.
    auto either = [&](bool (*p)(const Tile*), bool (*q)(const Tile*)) {
        return (p(a) && q(b)) || (q(a) && p(b));
    };
    // Order matters: IsJewel looks at the tile type alone, so it follows the crash, line and fish
    // tests, or it would claim any such piece that also has the Jewel type. The final else is
    // still reachable after MayCombo, for example by a colour bomb beside a piece that is no
    // jewel.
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
    // Left uninitialised on purpose of the contract above: it is read only after Classify has
    // returned true.
    ComboKind kind;
    if (!Classify(tileA, tileB, kind)) return nullptr;
    switch (kind) {
        case ComboKind::TwoColorBomb:
            return std::make_unique<TwoColorBombCombo>(tileA, tileB);
        case ComboKind::ColorBombWithCrashJewel:
            return std::make_unique<ColorBombWithCrashJewelCombo>(tileA, tileB);
        case ComboKind::ColorBombWithLineJewel:
            return std::make_unique<ColorBombWithLineJewelCombo>(tileA, tileB);
        case ComboKind::ColorBombWithFish:
            return std::make_unique<ColorBombWithFishCombo>(tileA, tileB);
        case ComboKind::ColorBombWithJewel:
            return std::make_unique<ColorBombWithJewelCombo>(tileA, tileB);
        case ComboKind::TwoCrashJewel:
            return std::make_unique<TwoCrashJewelCombo>(tileA, tileB);
        case ComboKind::CrashWithLineJewel:
            return std::make_unique<CrashWithLineJewelCombo>(tileA, tileB);
        case ComboKind::TwoLineJewel:
            return std::make_unique<TwoLineJewelCombo>(tileA, tileB);
        case ComboKind::TwoFish:
            return std::make_unique<TwoFishCombo>(tileA, tileB);
        case ComboKind::FishWithLine:
            return std::make_unique<FishWithLineCombo>(tileA, tileB);
        case ComboKind::FishWithCrash:
            return std::make_unique<FishWithCrashCombo>(tileA, tileB);
    }
    return nullptr;
}

}  // namespace Veldane::Game::Common
