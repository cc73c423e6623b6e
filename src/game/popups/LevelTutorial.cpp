/*
 * Holds the table of tutorial lessons and turns each row into a template named after its level id.
 * A row pairs a sentence with up to two tests: one judges the match a swap would make, the other
 * picks board cells to light. Either test may be null when the lesson has no use for it. Creating
 * a template copies the sentence and the tests into a LevelTutorial component. Levels() draws its
 * ids from the same table, so the list and the templates stay in step.
 */
#include "game/popups/LevelTutorial.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/board/GameBoard.h"
#include "game/common/level/LevelTile.h"
#include "game/common/match/Match.h"
#include "game/common/tiles/Collectable.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace Veldane::Game::Popups {

using Common::ElementType;
using Common::ForwardElementType;
using Common::GameBoard;
using Common::Match;
using Common::MatchType;
using Common::SpecialBlockType;

namespace {

// --- shapes a swap should make --------------------------------------------------------------------

bool AnyMatch(const Match&) {
    // The first lesson takes whatever match the board offers, so no shape is turned down.
    return true;
}
// Exactly four: a line of five fails here and passes FiveInARow instead.
bool FourInARow(const Match& m) {
    return (m.type == MatchType::Horizontal || m.type == MatchType::Vertical) && m.count() == 4;
}
// A cross is accepted as well, though the lesson's sentence speaks of T and L shapes.
bool TeeOrEll(const Match& m) {
    return m.type == MatchType::TShaped || m.type == MatchType::LShaped || m.type == MatchType::Cross;
}
bool Square(const Match& m) {
    return m.type == MatchType::Square;
}
// A match typed Colorbomb passes whatever its count, while a plain line needs five or more. A
// horizontal match of four fails here.
bool FiveInARow(const Match& m) {
    return m.type == MatchType::Colorbomb ||
           ((m.type == MatchType::Horizontal || m.type == MatchType::Vertical) && m.count() >= 5);
}

// --- cells to light ------------------------------------------------------------------------------

const Common::LevelTile* Record(const GameBoard& board, int index) {
    // The index must lie within the level's tiles, as it is not checked. The entry itself can be
    // null, so callers test it.
    return board.level.tiles[static_cast<size_t>(index)].get();
}
// Looks at the piece now on the board and compares its class name. A cell without a piece gives
// false.
bool PieceIs(const GameBoard& board, int index, std::string_view kind) {
    const Common::Tile* t = board.GetNewTileDirect(index);
    return t && t->ClassName() == kind;
}
// Tests a special block against one or two types. With b left at None the second comparison is
// skipped; otherwise Orange, which passes a single type, would also accept a block whose type is
// None.
bool BlockIs(const GameBoard& board, int index, SpecialBlockType a,
             SpecialBlockType b = SpecialBlockType::None) {
    const auto* block = dynamic_cast<const Common::SpecialBlock*>(board.GetNewTileDirect(index));
    return block && (block->type == a || (b != SpecialBlockType::None && block->type == b));
}
// Reads the level's record of the cell and not the piece standing on it. Callers after a single
// type pass it twice.
bool ForwardIs(const GameBoard& board, int index, ForwardElementType a, ForwardElementType b) {
    const Common::LevelTile* r = Record(board, index);
    return r && (r->fwdElementType == a || r->fwdElementType == b);
}
bool ElementIs(const GameBoard& board, int index, ElementType a, ElementType b) {
    const Common::LevelTile* r = Record(board, index);
    return r && (r->elementType == a || r->elementType == b);
}

bool LineJewel(const GameBoard& b, int i) {
    return PieceIs(b, i, "LineJewel");
}
bool CrashJewel(const GameBoard& b, int i) {
    return PieceIs(b, i, "CrashJewel");
}
bool FishBomb(const GameBoard& b, int i) {
    return PieceIs(b, i, "FishBomb");
}
// Lights a cell for either half of the lesson: a colour bomb piece, or ice of the first strength.
// Ice2 is left to ThickIce.
bool ColorBombOrThinIce(const GameBoard& b, int i) {
    return PieceIs(b, i, "ColorBomb") || ForwardIs(b, i, ForwardElementType::Ice1, ForwardElementType::Ice1);
}
bool ThickIce(const GameBoard& b, int i) {
    return ForwardIs(b, i, ForwardElementType::Ice2, ForwardElementType::Ice2);
}
// Both chain strengths count here, and so do holes. The record is tested for null before IsHole is
// called on it.
bool ChainsAndHoles(const GameBoard& b, int i) {
    return ForwardIs(b, i, ForwardElementType::Chain1, ForwardElementType::Chain2) ||
           (Record(b, i) && Record(b, i)->IsHole());
}
// Narrower than ChainsAndHoles: a cell with Chain1 stays unlit.
bool DoubleChain(const GameBoard& b, int i) {
    return ForwardIs(b, i, ForwardElementType::Chain2, ForwardElementType::Chain2);
}
bool Barrel(const GameBoard& b, int i) {
    return BlockIs(b, i, SpecialBlockType::Barrel1, SpecialBlockType::Barrel2);
}
bool WoodenBox(const GameBoard& b, int i) {
    return BlockIs(b, i, SpecialBlockType::WoodenBox1, SpecialBlockType::WoodenBox2);
}
bool Syrup(const GameBoard& b, int i) {
    return ElementIs(b, i, ElementType::Syrup1, ElementType::Syrup2);
}
bool Dust(const GameBoard& b, int i) {
    return ElementIs(b, i, ElementType::Dust1, ElementType::Dust2);
}
// Goes by the class name alone, so a piece named "Collectable" is lit whichever collectable it is.
bool Anchor(const GameBoard& b, int i) {
    return PieceIs(b, i, "Collectable");
}
bool Honey(const GameBoard& b, int i) {
    return ElementIs(b, i, ElementType::Honey, ElementType::Honey);
}
bool Orange(const GameBoard& b, int i) {
    return BlockIs(b, i, SpecialBlockType::Orange);
}
// Two calls, because BlockIs takes at most two types. Both states of each block count, so a lamp
// stays a target whether it is lit or not.
bool CrystalOrLamp(const GameBoard& b, int i) {
    return BlockIs(b, i, SpecialBlockType::CrystalOn, SpecialBlockType::CrystalOff) ||
           BlockIs(b, i, SpecialBlockType::LampOn, SpecialBlockType::LampOff);
}
bool ShellOrCoinBox(const GameBoard& b, int i) {
    return BlockIs(b, i, SpecialBlockType::SeaShellOn, SpecialBlockType::SeaShellOff) ||
           BlockIs(b, i, SpecialBlockType::SilverCoinBox);
}

// One row of the table. The level id becomes part of the template name, so it must be unique, and
// rows must stay in ascending order because Levels() returns them as they stand.
struct Lesson {
    int level;
    const char* sentence;
    TutorialAsk ask;
};

// One lesson wherever the voyage brings something new, in the order the levels bring it.
const Lesson kLessons[] = {
    {1, "Swap two neighbouring jewels to line up three of one colour.", {&AnyMatch, nullptr}},
    {2, "Line up four to make a line jewel: it clears its whole row or column.", {&FourInARow, &LineJewel}},
    {4,
     "Match in a T or an L shape to make a crash jewel that blasts all around it.",
     {&TeeOrEll, &CrashJewel}},
    {5, "Match four in a square to make a fish bomb that swims off to a goal.", {&Square, &FishBomb}},
    {6,
     "Five in a row makes a rainbow bomb; a match on thin ice breaks it.",
     {&FiveInARow, &ColorBombOrThinIce}},
    {7, "Thick ice takes two matches to break.", {nullptr, &ThickIce}},
    {8,
     "Chained jewels cannot move but still match, which breaks the chain; jewels fall through the gaps.",
     {nullptr, &ChainsAndHoles}},
    {9, "A double chain takes two matches to break.", {nullptr, &DoubleChain}},
    {11, "Match beside a barrel to break it; a double barrel takes two hits.", {nullptr, &Barrel}},
    {12, "Wooden boxes stand fast: match beside them to break them open.", {nullptr, &WoodenBox}},
    {13, "Match on the syrup to wash it away and uncover the gold bars beneath.", {nullptr, &Syrup}},
    {14, "Match on the dust to sweep it away and uncover the gold bars beneath.", {nullptr, &Dust}},
    {15, "Clear the jewels below an anchor to bring it down to the bottom.", {nullptr, &Anchor}},
    {16, "A match that touches honey spreads it: cover the deck with honey.", {nullptr, &Honey}},
    {17, "Break the ice around an orange to set it free.", {nullptr, &Orange}},
    {18,
     "Match beside lamps to light them; a crystal lights when hit and breaks on the next hit.",
     {nullptr, &CrystalOrLamp}},
    {19,
     "Hit sea shells while they are open for their pearls; coin boxes pay on every hit.",
     {nullptr, &ShellOrCoinBox}},
};

}  // namespace

void LevelTutorial::RegisterTemplates(Engine::World& world) {
    for (const Lesson& lesson : kLessons) {
        // The row for level 4 registers "Popups/Tutorial/Tutorial4". Ids missing from the table,
        // such as 3 and 10, get no template. The lambda holds its own copy of the row.
        world.RegisterTemplate(TEMPLATE_PREFIX + std::to_string(lesson.level),
                               [lesson](Engine::World& w, Engine::GameObject* parent) -> Engine::GameObject& {
                                   Engine::GameObject& o =
                                       w.CreateObject("Tutorial" + std::to_string(lesson.level), parent);
                                   // Fills its parent, so the lesson's object takes on the size of
                                   // whatever it is placed in.
                                   o.AddComponent<Engine::RectTransform>().Stretch();
                                   auto& tutorial = o.AddComponent<LevelTutorial>();
                                   tutorial.sentence = lesson.sentence;
                                   tutorial.ask = lesson.ask;
                                   return o;
                               });
    }
}

const std::vector<int>& LevelTutorial::Levels() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<int> levels = [] {
        std::vector<int> out;
        for (const Lesson& lesson : kLessons) out.push_back(lesson.level);
        return out;
    }();
    return levels;
}

}  // namespace Veldane::Game::Popups
