/*
 * Examines a level without playing it and lists what would make it unreadable, unfair or
 * impossible to win. CheckFile loads the text, CheckText parses it and collects the reader's
 * messages, and CheckRules adds the findings of the rules. Header rules run on any level object,
 * but board rules run only when the cells fill width x height, because they index cells by
 * position. Within the board rules the gold bars are worked out first; their result and the counts
 * of what lies on the board then decide which goals can be met. Findings go through one Report and
 * do not stop the later checks.
 */
#include "game/common/level/LevelChecker.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "game/common/level/LevelLimits.h"

namespace Veldane::Game::Common {
namespace {

using Engine::JsonMessage;

// Stamps each finding with the source name and appends it to the caller's list, so the order of
// the checks is the order of the messages.
class Report {
public:
    Report(const std::string& source, std::vector<JsonMessage>& out) : source(source), out(out) {}
    void Add(std::string path, std::string text) {
        out.push_back({source, std::move(path), std::move(text)});
    }

private:
    // Both members are references: the source string and the list must outlive the report, which
    // CheckRules ensures by keeping it local.
    const std::string& source;
    std::vector<JsonMessage>& out;
};

// The board checks run only once the cells number width x height, which the file size bounds, so
// the count fits an int there.
int CellCount(const Level& level) {
    return static_cast<int>(level.CellCount());
}

// Builds the JSON path of a cell, so a message points at the entry to edit; index 12 gives
// "tiles[12]".
std::string CellPath(int index) {
    return "tiles[" + std::to_string(index) + "]";
}
std::string GoalPath(std::size_t index) {
    return "goals[" + std::to_string(index) + "]";
}

// Turns a cell index back into board coordinates: on a board 9 wide, index 12 is (x 3, y 1). The
// width must not be 0, which CheckRules makes sure of before any board check.
std::string Where(const Level& level, int index) {
    return "(x " + std::to_string(index % level.width) + ", y " + std::to_string(index / level.width) + ")";
}

bool IsHoleAt(const Level& level, int x, int y) {
    return level.TileAt(x, y)->IsHole();
}

// Null when the cell holds another kind of record, so callers test the result before using it.
const SpecialBlockTile* BlockAt(const Level& level, int index) {
    return dynamic_cast<const SpecialBlockTile*>(level.tiles[static_cast<std::size_t>(index)].get());
}

// Blocks that never leave their cell: nothing falls through them and nothing refills them.
bool IsPermanentBlock(const LevelTile* tile) {
    // A jewel, collectable or hole fails this cast and so never counts as permanent; holes are
    // handled separately by the callers.
    const auto* block = dynamic_cast<const SpecialBlockTile*>(tile);
    if (!block) return false;
    switch (block->type) {
        case SpecialBlockType::Unbreakable:
        case SpecialBlockType::LampOn:
        case SpecialBlockType::LampOff:
        case SpecialBlockType::SilverCoinBox:
            return true;
        default:
            return false;
    }
}

// The colour a fixed piece brings to a match at the start, or None. An iced piece takes no part in
// a match, as on the board.
TileColor FixedMatchColor(const LevelTile* tile) {
    if (tile->fwdElementType == ForwardElementType::Ice1 || tile->fwdElementType == ForwardElementType::Ice2)
        return TileColor::None;
    if (const auto* jewel = dynamic_cast<const JewelTile*>(tile)) {
        if (jewel->type == JewelType::RandomJewel) {
            // A piece whose colour is Random has none until the board draws it, so it cannot be
            // blamed for a match at the start.
            return jewel->jewelColor == TileColor::Random ? TileColor::None : jewel->jewelColor;
        }
        // The other jewel types carry their colour in the type itself, so jewelColor is not
        // consulted.
        return ColorOfJewelType(jewel->type);
    }
    if (const auto* special = dynamic_cast<const SpecialJewelTile*>(tile))
        return ColorOfSpecialJewelType(special->type);
    return TileColor::None;
}

// A gold bar found on the board, known by its top-left cell. CheckGoldBars fills it in; `cells`
// lists the covered indices row by row, and `freeable` ends up false for a bar with a covered
// hole, honey or an overlap, whatever else lies over it.
struct GoldBar {
    int firstIndex = 0;
    GoldBarType type = GoldBarType::None;
    std::vector<int> cells;
    bool freeable = false;  // some covering syrup or dust will call the bar's check when cleared
};

// What the board holds at the start, for judging goals.
struct BoardFacts {
    // Cells that are not holes; this bounds how far honey can spread.
    int boardCells = 0;
    std::map<ElementType, int> elements;
    std::map<ForwardElementType, int> forwards;
    std::map<SpecialBlockType, int> blocks;
    std::map<CollectableType, int> collectables;
    // Kept apart from `blocks` because it depends on two properties of one cell: the orange and
    // the ice over it.
    int icedOranges = 0;
    int freeableGoldBars = 0;

    // The count is tested first because at() throws for a missing key, and a kind absent from the
    // board has no entry.
    int Element(ElementType t) const { return elements.count(t) ? elements.at(t) : 0; }
    int Forward(ForwardElementType t) const { return forwards.count(t) ? forwards.at(t) : 0; }
    int Block(SpecialBlockType t) const { return blocks.count(t) ? blocks.at(t) : 0; }
    int Collectable(CollectableType t) const { return collectables.count(t) ? collectables.at(t) : 0; }
};

// Negative so it cannot be mistaken for a real supply; 0 already means that the goal can never be
// met.
constexpr int kUnlimited = -1;

// How many times a level can report each goal type, from the hit rules: a double layer or block is
// reported under its single form when it thins, so double forms are never counted themselves.
int ElementSupply(ElementType type, const BoardFacts& f) {
    switch (type) {
        case ElementType::Honey:
            // Honey counts as it spreads onto cells that were not honey.
            return f.Element(ElementType::Honey) > 0 ? f.boardCells - f.Element(ElementType::Honey) : 0;
        case ElementType::Syrup1:
            // A double layer counts twice, once when it thins and once when the single layer goes:
            // 3 Syrup1 and 2 Syrup2 cells supply 3 + 2 x 2 = 7.
            return f.Element(ElementType::Syrup1) + 2 * f.Element(ElementType::Syrup2);
        case ElementType::Dust1:
            // Dust differs from syrup: a Dust2 cell supplies one count here and one under its own
            // name. With 3 Dust1 and 2 Dust2 cells, a Dust1 goal can reach 5 and a Dust2 goal 2.
            return f.Element(ElementType::Dust1) + f.Element(ElementType::Dust2);
        case ElementType::Dust2:
            return f.Element(ElementType::Dust2);
        default:
            return 0;
    }
}

int ForwardSupply(ForwardElementType type, const BoardFacts& f) {
    switch (type) {
        case ForwardElementType::Ice1:
            // The same doubling as for syrup; Ice2 and Chain2 fall to the default and give 0,
            // which CheckSupply explains by naming the counted form.
            return f.Forward(ForwardElementType::Ice1) + 2 * f.Forward(ForwardElementType::Ice2);
        case ForwardElementType::Chain1:
            return f.Forward(ForwardElementType::Chain1) + 2 * f.Forward(ForwardElementType::Chain2);
        default:
            return 0;
    }
}

int BlockSupply(SpecialBlockType type, const BoardFacts& f) {
    using B = SpecialBlockType;
    switch (type) {
        case B::Barrel1:
            return f.Block(B::Barrel1) + 2 * f.Block(B::Barrel2);
        case B::WoodenBox1:
            return f.Block(B::WoodenBox1) + 2 * f.Block(B::WoodenBox2);
        case B::Orange:
            return f.icedOranges;  // an orange goes only with the ice over it
        case B::CrystalOn:
            // Both states add one each, since a crystal counts as CrystalOn whichever state it
            // starts in.
            return f.Block(B::CrystalOn) + f.Block(B::CrystalOff);
        case B::LampOn:
            // Only lamps that start off can supply a count; a lamp that is on from the start adds
            // nothing.
            return f.Block(B::LampOff);
        case B::SeaShellOn:
            return f.Block(B::SeaShellOn) + f.Block(B::SeaShellOff);
        case B::SilverCoinBox:
            // The box stays on its cell, as IsPermanentBlock says, so a single one can serve any
            // amount.
            return f.Block(B::SilverCoinBox) > 0 ? kUnlimited : 0;
        default:
            return 0;
    }
}

// The goal type the player probably meant when a level asks for one that is never counted.
const char* CountedFormOf(std::string_view name) {
    // Dust2 has no row because ElementSupply counts it under its own name. A new double form that
    // is counted as its single form needs a row here, or CheckSupply gives a less helpful message.
    static const std::pair<std::string_view, const char*> forms[] = {
        {"Syrup2", "Syrup1"},         {"Ice2", "Ice1"},
        {"Chain2", "Chain1"},         {"Barrel2", "Barrel1"},
        {"WoodenBox2", "WoodenBox1"}, {"CrystalOff", "CrystalOn"},
        {"LampOff", "LampOn"},        {"SeaShellOff", "SeaShellOn"},
    };
    for (const auto& [from, to] : forms) {
        if (from == name) return to;
    }
    // Null sends CheckSupply on to ask whether the type is at least present on the board.
    return nullptr;
}

template <typename E>
void CheckSupply(Report& report, const std::string& goalPath, const char* typeField, E type, int amount,
                 int supply, bool present) {
    const std::string name = ToString(type);
    // With no supply the amount no longer matters, so one message gives the most specific reason.
    // The order counts: None comes first because plain cells are tallied under None and would make
    // `present` true, and the counted form comes before presence because its message tells how to
    // mend the goal.
    if (supply == 0) {
        if (!Engine::IsEnumMember(type) || name == "None") {
            report.Add(goalPath + "." + typeField, "a goal needs a type other than None");
        } else if (const char* counted = CountedFormOf(name)) {
            report.Add(goalPath + "." + typeField,
                       name + " is never counted for goals (it is counted as " + counted + ")");
        } else if (present) {
            // Reached, for example, by a LampOn goal on a board whose lamps are all on: they are
            // there, but the supply comes from LampOff and is 0.
            report.Add(goalPath + "." + typeField, name + " on the board can never be taken for this goal");
        } else {
            report.Add(goalPath + "." + typeField, "no " + name + " on the board");
        }
        return;
    }
    // The unlimited mark must be ruled out first, since any positive amount is greater than -1.
    // Asking for 8 Ice1 where 3 Ice1 and 2 Ice2 lie is reported, as they supply 7.
    if (supply != kUnlimited && amount > supply) {
        report.Add(goalPath + ".amount", std::to_string(amount) + " asked, the board holds at most " +
                                             std::to_string(supply) + " " + name);
    }
}

// Rules on the level's own numbers, which need no cells and therefore run even when the board
// cannot be checked. An `expectedId` of -1 means the source name holds no level number, and the
// comparison is skipped.
void CheckHeader(const Level& level, const GamePlayConstants& limits, int expectedId, Report& report) {
    if (expectedId >= 0 && level.id != expectedId) {
        report.Add("id", "level " + std::to_string(level.id) + " in the file of level " +
                             std::to_string(expectedId));
    } else if (level.id <= 0) {
        report.Add("id", "a level number starts at 1");
    }
    for (LevelLimits::Problem& problem : LevelLimits::Check(level, limits))
        report.Add(std::move(problem.field), std::move(problem.text));
    if (level.limit <= 0)
        report.Add("limit", "the level starts with " + std::to_string(level.limit) + " moves");

    if (level.availableColors.empty()) report.Add("availableColors", "no colour to draw jewels from");
    // A set, so a colour listed twice counts once: three entries with two different colours still
    // fall short of three.
    std::set<TileColor> distinct;
    for (std::size_t i = 0; i < level.availableColors.size(); ++i) {
        const TileColor color = level.availableColors[i];
        if (color == TileColor::None || color == TileColor::Random) {
            report.Add("availableColors[" + std::to_string(i) + "]", ToString(color) + " is no jewel colour");
        } else {
            distinct.insert(color);
        }
    }
    // An empty set is passed over because the empty list or its unusable entries have been
    // reported already.
    if (!distinct.empty() && distinct.size() < 3) {
        report.Add("availableColors", "fewer than 3 colours: new jewels cannot avoid making matches");
    }

    // The thresholds must rise strictly, so 1000, 2000, 2000 is reported at score3. The maximum
    // may equal score3: the bar is then full exactly at three stars.
    if (level.score1 <= 0) report.Add("score1", "one star needs a score above 0");
    if (level.score2 <= level.score1) report.Add("score2", "two stars must need more than one star");
    if (level.score3 <= level.score2) report.Add("score3", "three stars must need more than two stars");
    if (level.maxScore < level.score3) {
        report.Add("maxScore", "the score bar is full at " + std::to_string(level.maxScore) +
                                   ", below the three-star score " + std::to_string(level.score3));
    }
    // Both ends are allowed: 0 turns the chance off, and CheckGoals relies on that meaning when it
    // judges collectable goals.
    if (level.collectableChance < 0 || level.collectableChance > 100) {
        report.Add("collectableChance", "a chance is a percentage, 0 to 100");
    }
    if (level.randomJewelChance < 0 || level.randomJewelChance > 100) {
        report.Add("randomJewelChance", "a chance is a percentage, 0 to 100");
    }
}

// Cell records whose values the board cannot build as meant.
void CheckCellKinds(const Level& level, Report& report) {
    for (int i = 0; i < CellCount(level); ++i) {
        const LevelTile* tile = level.tiles[static_cast<std::size_t>(i)].get();
        const std::string path = CellPath(i);
        // A hole has no piece to build, so after its layers are looked at the remaining checks of
        // the cell are skipped.
        if (tile->IsHole()) {
            if (tile->elementType != ElementType::None)
                report.Add(path + ".elementType", "layers on a hole are ignored");
            if (tile->fwdElementType != ForwardElementType::None) {
                report.Add(path + ".fwdElementType", "layers on a hole are ignored");
            }
            continue;
        }
        if (const auto* block = dynamic_cast<const SpecialBlockTile*>(tile)) {
            if (block->type == SpecialBlockType::None)
                report.Add(path + ".type", "a block cell needs a block type");
            if (block->jewelColor == TileColor::Random)
                report.Add(path + ".jewelColor", "Random is no block colour");
        } else if (const auto* collectable = dynamic_cast<const CollectableTile*>(tile)) {
            if (collectable->type == CollectableType::None) {
                report.Add(path + ".type", "a collectable cell needs a collectable type");
            }
        } else if (const auto* jewel = dynamic_cast<const JewelTile*>(tile)) {
            // Only None is refused here; Random leaves the colour to be drawn, and a named colour
            // fixes it.
            if (jewel->type == JewelType::RandomJewel && jewel->jewelColor == TileColor::None) {
                report.Add(path + ".jewelColor", "a RandomJewel needs a colour, or Random");
            }
        }
    }
}

// Finds each bar from its marked cells and decides whether it can be freed. Faulty bars that fit
// the board stay in the result, so later cells can still be matched to them, but they are not
// freeable and add nothing for a gold bar goal.
std::vector<GoldBar> CheckGoldBars(const Level& level, Report& report) {
    std::vector<GoldBar> bars;
    // For each cell the index in `bars` of the bar that claims it, or -1 while it is free.
    std::vector<int> barOfCell(static_cast<std::size_t>(CellCount(level)), -1);
    for (int i = 0; i < CellCount(level); ++i) {
        const LevelTile* tile = level.tiles[static_cast<std::size_t>(i)].get();
        if (tile->goldBarType == GoldBarType::None) continue;
        // Cells are visited row by row, so a bar's top-left cell is met before the others; a mark
        // on a claimed cell belongs to that bar and does not start a new one.
        const int owner = barOfCell[static_cast<std::size_t>(i)];
        if (owner >= 0) {
            // Marking every cell of a bar is as good as marking its top-left cell, if the marks agree.
            const GoldBar& bar = bars[static_cast<std::size_t>(owner)];
            if (tile->goldBarType != bar.type) {
                report.Add(CellPath(i) + ".goldBarType", "marks " + ToString(tile->goldBarType) +
                                                             " inside the " + ToString(bar.type) +
                                                             " starting at " + CellPath(bar.firstIndex));
            }
            continue;
        }
        const int x = i % level.width;
        const int y = i / level.width;
        const int columns = GoldBarColumns(tile->goldBarType);
        const int rows = GoldBarRows(tile->goldBarType);
        const std::string path = CellPath(i) + ".goldBarType";
        // The sum is one past the last column, so equality still fits: on a board 9 wide, a bar of
        // 2 columns fits at x 7 (7 + 2 = 9) but not at x 8. Skipping it here also keeps the loops
        // below from indexing outside the board.
        if (x + columns > level.width || y + rows > level.height) {
            report.Add(path,
                       ToString(tile->goldBarType) + " starting at " + Where(level, i) + " leaves the board");
            continue;
        }
        GoldBar bar{i, tile->goldBarType, {}, false};
        bool sound = true;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // One row down adds the width: from index 12 on a board 9 wide, c 1 and r 1 give
                // 12 + 1 + 9 = 22, which is (x 4, y 2).
                const int cell = i + c + r * level.width;
                const LevelTile* covered = level.tiles[static_cast<std::size_t>(cell)].get();
                if (covered->IsHole()) {
                    report.Add(path, "the gold bar covers the hole " + CellPath(cell));
                    sound = false;
                }
                const int other = barOfCell[static_cast<std::size_t>(cell)];
                if (other >= 0) {
                    report.Add(path, "the gold bar overlaps the one starting at " +
                                         CellPath(bars[static_cast<std::size_t>(other)].firstIndex));
                    sound = false;
                }
                const ElementType e = covered->elementType;
                if (e == ElementType::Syrup1 || e == ElementType::Syrup2 || e == ElementType::Dust1 ||
                    e == ElementType::Dust2) {
                    // One such cell is enough, because clearing its layer is what triggers the
                    // bar's check.
                    bar.freeable = true;
                }
                // A single honey cell spoils the whole bar, even when syrup or dust covers the
                // rest.
                if (e == ElementType::Honey) {
                    report.Add(path, "honey on " + CellPath(cell) + " keeps the gold bar covered for good");
                    sound = false;
                }
                bar.cells.push_back(cell);
            }
        }
        if (!bar.freeable) report.Add(path, "no syrup or dust over the gold bar, so it can never be freed");
        // Done after the message above, so a bar with syrup that is spoilt by a hole or honey is
        // not also said to lack a cover.
        if (!sound) bar.freeable = false;
        // Cells already claimed keep their first owner, so an overlap is blamed on the later bar.
        // The bar is not in the list yet, so bars.size() is the index it is about to get.
        for (const int cell : bar.cells) {
            if (barOfCell[static_cast<std::size_t>(cell)] < 0)
                barOfCell[static_cast<std::size_t>(cell)] = static_cast<int>(bars.size());
        }
        bars.push_back(std::move(bar));
    }
    return bars;
}

// Every board cell must be reachable by falling tiles: straight down from a column's top (through holes)
// or by a diagonal slide, past nothing that stays for good.
void CheckRefill(const Level& level, Report& report) {
    const int w = level.width;
    const int h = level.height;
    // Holes are not blocked: pieces pass through them, while permanent blocks stop the fall.
    auto blocked = [&](int x, int y) { return IsPermanentBlock(level.TileAt(x, y)); };
    std::vector<char> reached(static_cast<std::size_t>(CellCount(level)), 0);
    std::deque<int> open;
    // Marks a cell when it is queued, not when it is taken out, so each cell enters the queue at
    // most once and the search ends.
    auto reach = [&](int x, int y) {
        const int index = x + y * w;
        if (reached[static_cast<std::size_t>(index)]) return;
        reached[static_cast<std::size_t>(index)] = 1;
        open.push_back(index);
    };
    // New pieces enter at the first cell of each column that is not a hole. If a permanent block
    // sits there, the column gets nothing from above and depends on slides from its neighbours.
    for (int x = 0; x < w; ++x) {
        int top = 0;
        while (top < h && IsHoleAt(level, x, top)) ++top;
        if (top < h && !blocked(x, top)) reach(x, top);
    }
    while (!open.empty()) {
        const int index = open.front();
        open.pop_front();
        const int x = index % w;
        const int y = index / w;
        // The bottom row has nowhere to fall to, and the tests below would read past the board.
        if (y + 1 >= h) continue;
        // A straight fall skips any run of holes and lands on the next real cell, or nowhere if
        // the holes reach the bottom.
        int below = y + 1;
        while (below < h && IsHoleAt(level, x, below)) ++below;
        if (below < h && !blocked(x, below)) reach(x, below);
        // A slide goes exactly one row down and one column aside, without skipping holes. With a
        // permanent block at (1, 0), cell (1, 1) is still reached from (0, 0) or (2, 0).
        for (const int nx : {x - 1, x + 1}) {
            if (nx >= 0 && nx < w && !IsHoleAt(level, nx, y + 1) && !blocked(nx, y + 1)) reach(nx, y + 1);
        }
    }
    for (int i = 0; i < CellCount(level); ++i) {
        const LevelTile* tile = level.tiles[static_cast<std::size_t>(i)].get();
        // Holes and permanent blocks need no refill, so being unreached is no finding for them.
        if (reached[static_cast<std::size_t>(i)] || tile->IsHole() || IsPermanentBlock(tile)) continue;
        report.Add(CellPath(i), Where(level, i) + " can never be refilled: every way down to it is blocked");
    }
}

// A match needs three cells in a row or column, or a square of four, that can hold jewels; a board
// without one (all holes, all unbreakable blocks) offers no move at all.
void CheckAnyMovePossible(const Level& level, Report& report) {
    const int w = level.width;
    const int h = level.height;
    // Breakable blocks count as open, since their cells can hold jewels once they are cleared.
    auto open = [&](int x, int y) {
        const LevelTile* tile = level.TileAt(x, y);
        return !tile->IsHole() && !IsPermanentBlock(tile);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!open(x, y)) continue;
            // Looking only right and down is enough: every run has a leftmost or topmost cell, and
            // every square a top-left one, and the scan visits them all. The first one found
            // settles the question.
            if (x + 2 < w && open(x + 1, y) && open(x + 2, y)) return;
            if (y + 2 < h && open(x, y + 1) && open(x, y + 2)) return;
            if (x + 1 < w && y + 1 < h && open(x + 1, y) && open(x, y + 1) && open(x + 1, y + 1)) return;
        }
    }
    report.Add("tiles",
               "no move is possible: no three cells in a row or column and no square of four can hold jewels");
}

void CheckStartMatches(const Level& level, Report& report) {
    const int w = level.width;
    const int h = level.height;
    auto color = [&](int x, int y) { return FixedMatchColor(level.TileAt(x, y)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const TileColor c = color(x, y);
            if (c == TileColor::None) continue;
            // The left neighbour must differ so that a run is reported once, at its start: four
            // equal jewels at x 2 to 5 are reported at x 2 only. The bound on x + 2 comes before
            // the reads to its right and keeps them inside the row.
            const bool startsRow =
                (x == 0 || color(x - 1, y) != c) && x + 2 < w && color(x + 1, y) == c && color(x + 2, y) == c;
            const bool startsColumn =
                (y == 0 || color(x, y - 1) != c) && y + 2 < h && color(x, y + 1) == c && color(x, y + 2) == c;
            // A cell that starts both a row and a column gets one message, not two.
            if (startsRow || startsColumn) {
                report.Add(CellPath(x + y * w), "fixed " + ToString(c) + " jewels from " +
                                                    Where(level, x + y * w) +
                                                    " already make a match at the start");
            }
        }
    }
}

// Tallies the starting board once, so the goal rules need not scan the cells again for each goal.
BoardFacts GatherFacts(const Level& level, const std::vector<GoldBar>& bars) {
    BoardFacts f;
    for (int i = 0; i < CellCount(level); ++i) {
        const LevelTile* tile = level.tiles[static_cast<std::size_t>(i)].get();
        // Layers recorded on a hole are ignored by the board, so they must not add to the supply
        // either.
        if (tile->IsHole()) continue;
        ++f.boardCells;
        ++f.elements[tile->elementType];
        ++f.forwards[tile->fwdElementType];
        if (const SpecialBlockTile* block = BlockAt(level, i)) {
            ++f.blocks[block->type];
            const bool iced = tile->fwdElementType == ForwardElementType::Ice1 ||
                              tile->fwdElementType == ForwardElementType::Ice2;
            if (block->type == SpecialBlockType::Orange && iced) ++f.icedOranges;
        }
        if (const auto* collectable = dynamic_cast<const CollectableTile*>(tile))
            ++f.collectables[collectable->type];
    }
    // Relies on CheckGoldBars having cleared the flag on faulty bars; only those that can really
    // be freed are counted.
    for (const GoldBar& bar : bars) f.freeableGoldBars += bar.freeable ? 1 : 0;
    return f;
}

// Judges each goal by its kind: score goals against the star thresholds, jewel goals against the
// level's colours, and the others against what the board can supply. Each branch except the score
// one sets `key`, which the repeat test at the end of the loop uses.
void CheckGoals(const Level& level, const BoardFacts& facts, Report& report) {
    if (level.goals.empty()) report.Add("goals", "the level has no goal");
    // Pairs of goal class and target, so the same target name in two kinds of goal is not taken
    // for a repeat.
    std::set<std::pair<std::string, std::string>> seen;
    for (std::size_t g = 0; g < level.goals.size(); ++g) {
        const Goal* goal = level.goals[g].get();
        const std::string path = GoalPath(g);
        std::string key;
        if (const auto* score = dynamic_cast<const ReachScoreGoal*>(goal)) {
            if (score->score <= 0) report.Add(path + ".score", "a score goal needs a score above 0");
            if (score->score < level.score1) {
                report.Add(path + ".score", "below score1: the level could be won without a star");
            }
        } else if (const auto* candy = dynamic_cast<const CollectCandyGoal*>(goal)) {
            key = ToString(candy->jewelType);
            if (candy->amount <= 0) report.Add(path + ".amount", "a goal needs an amount above 0");
            const auto& colors = level.availableColors;
            if (candy->jewelType == TileColor::None || candy->jewelType == TileColor::Random) {
                report.Add(path + ".jewelType", ToString(candy->jewelType) + " is no jewel colour");
            } else if (std::find(colors.begin(), colors.end(), candy->jewelType) == colors.end()) {
                report.Add(path + ".jewelType",
                           ToString(candy->jewelType) + " is not among the level's colours");
            }
        } else if (const auto* element = dynamic_cast<const CollectElementGoal*>(goal)) {
            key = ToString(element->elementType);
            if (element->amount <= 0) report.Add(path + ".amount", "a goal needs an amount above 0");
            // CheckSupply gets both the countable supply and the plain presence, since a type can
            // lie on the board and still never count.
            CheckSupply(report, path, "elementType", element->elementType, element->amount,
                        ElementSupply(element->elementType, facts), facts.Element(element->elementType) > 0);
        } else if (const auto* forward = dynamic_cast<const CollectForwardElementGoal*>(goal)) {
            key = ToString(forward->fwdElementType);
            if (forward->amount <= 0) report.Add(path + ".amount", "a goal needs an amount above 0");
            CheckSupply(report, path, "fwdElementType", forward->fwdElementType, forward->amount,
                        ForwardSupply(forward->fwdElementType, facts),
                        facts.Forward(forward->fwdElementType) > 0);
        } else if (const auto* block = dynamic_cast<const CollectSpecialBlockGoal*>(goal)) {
            key = ToString(block->specialBlockType);
            if (block->amount <= 0) report.Add(path + ".amount", "a goal needs an amount above 0");
            CheckSupply(report, path, "specialBlockType", block->specialBlockType, block->amount,
                        BlockSupply(block->specialBlockType, facts),
                        facts.Block(block->specialBlockType) > 0);
        } else if (const auto* bar = dynamic_cast<const CollectGoldBarGoal*>(goal)) {
            // Gold bars have no type, so the fixed key makes every second gold bar goal a repeat.
            key = "GoldBar";
            if (bar->amount <= 0) {
                report.Add(path + ".amount", "a goal needs an amount above 0");
            } else if (facts.freeableGoldBars == 0) {
                report.Add(path, "no gold bar on the board can be freed");
            } else if (bar->amount > facts.freeableGoldBars) {
                report.Add(path + ".amount", std::to_string(bar->amount) + " asked, only " +
                                                 std::to_string(facts.freeableGoldBars) +
                                                 " gold bar(s) on the board can be freed");
            }
        } else if (const auto* anchor = dynamic_cast<const CollectCollectableGoal*>(goal)) {
            key = ToString(anchor->collectableType);
            if (anchor->amount <= 0) {
                report.Add(path + ".amount", "a goal needs an amount above 0");
            } else if (anchor->collectableType == CollectableType::None) {
                report.Add(path + ".collectableType", "a goal needs a type other than None");
            } else if (level.collectableChance <= 0) {
                // Any chance above 0 lets refills bring more collectables, so the number placed is
                // a limit only when the chance is off.
                const int placed = facts.Collectable(anchor->collectableType);
                if (placed == 0) {
                    report.Add(path + ".collectableType",
                               "no " + key + " on the board and collectableChance is 0, so none ever comes");
                } else if (anchor->amount > placed) {
                    report.Add(path + ".amount", std::to_string(anchor->amount) + " asked, the board holds " +
                                                     std::to_string(placed) + " and collectableChance is 0");
                }
            }
        }
        // insert() reports false when the pair is already there, so the message lands on the later
        // goal. Score goals leave the key empty and are not compared.
        if (!key.empty() && !seen.insert({std::string(goal->TypeName()), key}).second) {
            report.Add(path, "repeats an earlier " + std::string(goal->TypeName()) + " for " + key);
        }
    }
    // Looks at the whole board, not only at covered cells, because honey that starts elsewhere can
    // spread onto a bar later.
    if (facts.Element(ElementType::Honey) > 0 && facts.freeableGoldBars > 0) {
        report.Add("tiles",
                   "honey and gold bars in one level: honey spreading over a cleared bar cell keeps "
                   "that bar covered for good");
    }
}

// The level number in a file name like "Levels/12.json", or -1.
int NumberInFileName(const std::string& source) {
    std::string name =
        source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    // At most six digits are accepted, so stoi cannot overflow or fail. "Levels/12.json" gives 12,
    // while "Levels/test.json" gives -1 and turns the id comparison off.
    if (name.empty() || name.size() > 6 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

// CheckGoldBars must run before CheckGoals, which needs its result through GatherFacts; the other
// checks do not depend on each other.
void CheckBoard(const Level& level, Report& report) {
    CheckCellKinds(level, report);
    const std::vector<GoldBar> bars = CheckGoldBars(level, report);
    CheckRefill(level, report);
    CheckAnyMovePossible(level, report);
    CheckStartMatches(level, report);
    CheckGoals(level, GatherFacts(level, bars), report);
}

}  // namespace

void LevelChecker::CheckRules(const Level& level, const std::string& source,
                              std::vector<JsonMessage>& out) const {
    Report report(source, out);
    CheckHeader(level, limits, NumberInFileName(source), report);
    // Guards every board check: a zero width would divide by zero in the coordinate sums, and too
    // few cells would be read past their end.
    if (level.width > 0 && level.height > 0 && static_cast<long long>(level.tiles.size()) == level.CellCount()) {
        CheckBoard(level, report);
    }
}

// Reads the text as a level and gathers the reader's messages and the rule findings in one list;
// an empty list means nothing was found.
std::vector<JsonMessage> LevelChecker::CheckText(std::string_view text, const std::string& source) const {
    Engine::JsonReadContext context(source);
    std::vector<JsonMessage> problems;
    const auto document = Engine::ParseJsonText(text, context);
    Level level;
    if (document) Engine::ReadJsonRoot(context, *document, level);
    // What the reader left out or ignored is a problem too; it comes first, in field order, and the
    // refusals it led to (a cell count that does not fit) after it.
    problems = context.Warnings();
    problems.insert(problems.end(), context.Errors().begin(), context.Errors().end());
    // Runs even after reading errors, so one pass shows as much as possible. Without an object at
    // the root, the level would keep its defaults and produce messages about values nobody wrote,
    // such as id 0.
    if (document && document->is_object()) CheckRules(level, source, problems);
    return problems;
}

std::vector<JsonMessage> LevelChecker::CheckFile(const std::string& path) const {
    std::string text;
    std::string error;
    // An unreadable file gives a single message with an empty path, as there is no field to point
    // to.
    if (!Engine::ReadTextFile(path, text, &error)) return {{path, "", error}};
    // The path doubles as the source name, from which CheckRules takes the expected level number.
    return CheckText(text, path);
}

}  // namespace Veldane::Game::Common
