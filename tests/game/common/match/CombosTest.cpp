/*
 * Plays swaps of two special pieces on a real board and compares the cells left empty with the
 * shape each combo should clear. The fixture's Build places the pieces on a pattern without
 * matches, loads the board, attaches a recording trace and lets it settle. SwapAndWaitForBlasts
 * then drags one piece onto the other and stops once the blasts are over but before gravity
 * refills the holes, because only then do the empty cells show the blast. Expected shapes come
 * from the set helpers or, where the game chooses at random, from what the trace recorded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/board/BoardTrace.h"
#include "game/common/board/GameBoard.h"
#include "game/common/tiles/ColorBomb.h"
#include "game/common/tiles/FishBomb.h"
#include "game/common/tiles/Jewel.h"
#include "game/common/tiles/LineJewel.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using Cells = std::set<int>;

constexpr int W = 7;
constexpr int H = 7;

// Four colours repeating along the rows, shifted by two from one row to the next: no line, no
// square and no swap that makes one, so only the pair placed on it can be played.
char PatternAt(int x, int y) {
    // Row 0 reads RGBYRGB and row 1 reads BYRGBYR. At (3,3) the sum is 9, remainder 1, so the
    // pattern is green there; at (4,3) it is 10, remainder 2, so blue. The expectations below
    // depend on these two cells.
    return "RGBY"[(x + 2 * y) % 4];
}
const char* ColorName(char c) {
    switch (c) {
        case 'R':
            return "Red";
        case 'G':
            return "Green";
        case 'B':
            return "Blue";
        default:
            return "Yellow";
    }
}

// Joins the rows with " / ", the separator the level text uses, giving "RGBYRGB / BYRGBYR / ..."
// from the top row down.
std::string PatternRows() {
    std::string rows;
    for (int y = 0; y < H; ++y) {
        if (y) rows += " / ";
        for (int x = 0; x < W; ++x) rows += PatternAt(x, y);
    }
    return rows;
}

// Records what the board reports through its trace hooks, in order of arrival. It only stores, so
// a test can read everything after the blasts have ended.
struct ComboTrace final : BoardTrace {
    struct Blast {
        std::string tile;
        SpecialJewelKind kind;
        int cell;
        std::vector<int> cells;
    };
    std::vector<std::string> combos;
    std::vector<Blast> blasts;
    std::vector<std::pair<SpecialJewelKind, int>> created;
    std::vector<std::pair<int, int>> fishLaunches;  // kind, target
    std::vector<std::pair<int, int>> fishStrikes;
    void OnCombo(std::string_view combo, int, int) override { combos.emplace_back(combo); }
    void OnExplosion(std::string_view tile, SpecialJewelKind kind, int cell,
                     const std::vector<int>& cells) override {
        // The hook receives the cells by reference, so they are copied to be readable after the
        // call.
        blasts.push_back({std::string(tile), kind, cell, cells});
    }
    void OnSpecialCreated(SpecialJewelKind kind, int cell, TileColor) override {
        created.emplace_back(kind, cell);
    }
    void OnFishLaunch(int kind, int, int target) override { fishLaunches.emplace_back(kind, target); }
    void OnFishStrike(int kind, int cell) override { fishStrikes.emplace_back(kind, cell); }
};

// Cells are numbered row by row: (4,3) is 4 + 3 * 7 = 25.
int Cell(int x, int y) {
    return x + y * W;
}
// A row off the board gives an empty set, so a band may be written past the edge without bounds
// checks by the caller.
Cells Row(int y) {
    Cells out;
    if (y >= 0 && y < H)
        for (int x = 0; x < W; ++x) out.insert(Cell(x, y));
    return out;
}
Cells Column(int x) {
    Cells out;
    if (x >= 0 && x < W)
        for (int y = 0; y < H; ++y) out.insert(Cell(x, y));
    return out;
}
// Cells within r steps counted along the axes, clipped to the board because only board cells are
// visited. Around (4,3) a radius of 3 gives 24 cells, the full 25 less (7,3), which lies off the
// right edge.
Cells Diamond(int cx, int cy, int r) {
    Cells out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (std::abs(x - cx) + std::abs(y - cy) <= r) out.insert(Cell(x, y));
    return out;
}
Cells Union(std::initializer_list<Cells> parts) {
    Cells out;
    for (const Cells& p : parts) out.insert(p.begin(), p.end());
    return out;
}
// Reads the pattern and not the board, so it knows nothing of the pieces a case has placed. Where
// those change a colour, the caller adds or removes the cells itself.
Cells AllOf(char color) {
    Cells out;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (PatternAt(x, y) == color) out.insert(Cell(x, y));
    return out;
}

// A piece a case puts on the pattern: "hR" line across in red, "vG" line down, "xB" crash, "fY"
// fish bomb, "o" colour bomb, or a plain colour letter.
struct Piece {
    const char* code;
    int x;
    int y;
};

// One fixture object serves several cases in a loop: each Build replaces the runner and its board,
// while the trace stays the same object and must be reset by the test.
class Combos : public ::testing::Test {
protected:
    void Build(std::initializer_list<Piece> pieces, uint64_t seed = 1) {
        LevelText text(PatternRows());
        std::vector<Piece> fish;
        for (const Piece& p : pieces) {
            const std::string code = p.code;
            // The reference points into the level text, so the assignments below replace the
            // pattern's letter at that cell.
            nlohmann::json& cell = text.Cell(p.x, p.y);
            if (code == "o") {
                cell = {{"$type", "Veldane.Game.Common.SpecialJewelTile"}, {"type", "ColorBomb"}};
            } else if (code[0] == 'h' || code[0] == 'v' || code[0] == 'x') {
                // The type name is the colour followed by the kind: "hR" becomes RedHorizontal and
                // "xG" becomes GreenCrash.
                const char* kind = code[0] == 'h' ? "Horizontal" : code[0] == 'v' ? "Vertical" : "Crash";
                cell = {{"$type", "Veldane.Game.Common.SpecialJewelTile"},
                        {"type", std::string(ColorName(code[1])) + kind}};
            } else if (code[0] == 'f') {
                fish.push_back(p);  // no level cell holds a fish bomb: it is made on the board
            } else {
                cell = {{"$type", "Veldane.Game.Common.JewelTile"},
                        {"type", std::string(ColorName(code[0])) + "Jewel"}};
            }
        }
        runner = BoardFixture::Load(text, seed);
        board = &runner->board();
        // This has to follow the load, since the fish are made on the live board and replace what
        // the pattern put there.
        for (const Piece& p : fish) {
            const char c = p.code[1];
            const TileColor color = c == 'R'   ? TileColor::Red
                                    : c == 'G' ? TileColor::Green
                                    : c == 'B' ? TileColor::Blue
                                               : TileColor::Yellow;
            ASSERT_NE(board->CreateFishBomb(p.x, p.y, color, true), nullptr);
        }
        // Attached only after the fish are placed, so their making leaves nothing in the trace
        // that a test would count.
        board->trace = &trace;
        // The drag must start from a board at rest, with nothing still falling.
        ASSERT_TRUE(runner->RunUntilSettled());
    }

    // The player drags (x1, y1) onto (x2, y2); steps until every blast, fish and sequence the swap
    // set off is over and gravity has been asked for, before anything falls. The empty cells then.
    Cells SwapAndWaitForBlasts(int x1, int y1, int x2, int y2) {
        // Each pointer event gets a frame of its own, so the board sees a press, then a move, then
        // a release. The release is handled by the first step of the waiting loop.
        Veldane::Engine::Input& input = runner->world().input();
        input.Queue({Veldane::Engine::InputEventType::PointerDown, runner->CellOnScreen(x1, y1)});
        runner->Step();
        input.Queue({Veldane::Engine::InputEventType::PointerMove, runner->CellOnScreen(x2, y2)});
        runner->Step();
        input.Queue({Veldane::Engine::InputEventType::PointerUp, runner->CellOnScreen(x2, y2)});
        const GameBoard& b = *board;
        // The counters are also zero before the swap has begun, so they cannot show the end alone.
        // The request for gravity marks that something was cleared, and the counters then show
        // that no blast, fish or colour bomb sequence is still running.
        auto quiet = [&b] {
            const bool asked = b.waitGravity || static_cast<bool>(b.gravityRoutine);
            return asked && !b.currentlySwapping && b.explodedSpecialJewelCount == 0 &&
                   b.fishMoveCount == 0 && b.runningColorbombCount == 0 && b.crashLineExplosionCount == 0 &&
                   b.fishDataList.empty();
        };
        // At 60 steps a second this allows 30 seconds. The expectation after the loop tells a real
        // end from a timeout.
        for (int frame = 0; frame < 60 * 30 && !quiet(); ++frame) runner->Step();
        EXPECT_TRUE(quiet()) << "the blasts never ended";
        Cells empty;
        // A cleared cell holds a null pointer until gravity refills it.
        for (int i = 0; i < board->CellCount(); ++i)
            if (!board->newTiles[static_cast<size_t>(i)]) empty.insert(i);
        return empty;
    }

    // Declared before the runner, so it is destroyed after it and the pointer held by the board
    // stays valid while the board lives.
    ComboTrace trace;
    std::unique_ptr<BoardRunner> runner;
    GameBoard* board = nullptr;
};

// The dragged piece starts at (3,3) and lands on (4,3), the centre of every blast below.
TEST_F(Combos, EachPairOfSpecialPiecesFiresItsCombo) {
    struct Case {
        const char* name;
        const char* dragged;  // at (3,3)
        const char* target;   // at (4,3)
        const char* combo;
        // A function and not a set, so the shape is worked out only when its case runs.
        std::function<Cells()> expected;
    };
    const Case cases[] = {
        {"line across with line down", "hR", "vG", "TwoLineJewel",
         [] {
             // The cross stands on the landing cell and not on the start: 7 + 7 - 1 = 13 cells.
             // The start (3,3) is covered because it lies in the same row.
             return Union({Row(3), Column(4)});
         }},
        {"two lines across", "hR", "hG", "TwoLineJewel",
         [] {
             // Two lines of the same direction still clear one row and one column.
             return Union({Row(3), Column(4)});
         }},
        {"two crash jewels", "xR", "xG", "TwoCrashJewel", [] { return Diamond(4, 3, 3); }},
        // A band three rows high along the line jewel, then three columns wide across it.
        {"crash with line across", "xR", "hG", "CrashWithLineJewel",
         [] {
             // Three full rows are 21 cells, and the three columns add 3 in each of the four other
             // rows, 33 in all.
             return Union({Row(2), Row(3), Row(4), Column(3), Column(4), Column(5)});
         }},
        {"crash with line down", "vR", "xG", "CrashWithLineJewel",
         [] {
             // Neither the line's direction nor which of the two pieces is dragged changes the
             // shape.
             return Union({Row(2), Row(3), Row(4), Column(3), Column(4), Column(5)});
         }},
        {"two colour bombs", "o", "o", "TwoColorBomb", [] { return Diamond(4, 3, 100); }},
        // The jewel at (4,3) is green: every green goes, the bomb's cell with them.
        {"colour bomb with a jewel", "o", "G", "ColorBombWithJewel",
         [] {
             // After the swap the jewel stands at (3,3), which is green in the pattern too, so
             // only the bomb's landing cell has to be added.
             return Union({AllOf('G'), {Cell(4, 3)}});
         }},
        {"jewel dragged onto a colour bomb", "R", "o", "ColorBombWithJewel",
         [] {
             // Here the red jewel lands on (4,3) and the bomb goes to (3,3). The pattern has
             // neither cell as red, so both are added by hand.
             return Union({AllOf('R'), {Cell(3, 3)}, {Cell(4, 3)}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build does not clear the trace, so records of the previous case would be counted again.
        trace = {};
        Build({{c.dragged, 3, 3}, {c.target, 4, 3}});
        const Cells empty = SwapAndWaitForBlasts(3, 3, 4, 3);
        // Exactly one combo, and a fatal check because the first entry is read next.
        ASSERT_EQ(trace.combos.size(), 1u);
        EXPECT_EQ(trace.combos[0], c.combo);
        Cells want = c.expected();
        EXPECT_EQ(empty, want);
        // Then the board refills and plays on to a quiet, full board.
        ASSERT_TRUE(runner->RunUntilSettled());
        for (int i = 0; i < board->CellCount(); ++i)
            EXPECT_NE(board->newTiles[static_cast<size_t>(i)], nullptr) << i;
    }
}

// The bomb is dragged from (3,3) onto a green special at (4,3). Line directions and fish targets
// are drawn at random, so the cells expected to be empty are put together from the trace and not
// from a fixed shape.
TEST_F(Combos, AColourBombTurnsEveryJewelOfTheColourIntoTheOtherKindAndSetsThemOff) {
    struct Case {
        const char* name;
        const char* special;  // at (4,3): green
        SpecialJewelKind turnedInto;
    };
    const Case cases[] = {
        {"crash", "xG", SpecialJewelKind::Crash},
        {"line", "hG", SpecialJewelKind::Vertical},  // either direction
        {"fish", "fG", SpecialJewelKind::FishBomb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace = {};
        Build({{"o", 3, 3}, {c.special, 4, 3}});
        const Cells empty = SwapAndWaitForBlasts(3, 3, 4, 3);
        // Every green (the swapped special included) was turned, each on its own cell.
        const Cells greens = AllOf('G');
        Cells turned;
        for (const auto& [kind, cell] : trace.created) {
            turned.insert(cell);
            // Vertical in the table stands for a line of either direction, since each turned piece
            // draws its own.
            if (c.turnedInto == SpecialJewelKind::Vertical)
                EXPECT_TRUE(kind == SpecialJewelKind::Vertical || kind == SpecialJewelKind::Horizontal);
            else
                EXPECT_EQ(kind, c.turnedInto);
        }
        EXPECT_EQ(turned, greens);
        for (int cell : greens) EXPECT_TRUE(empty.count(cell)) << cell;
        // What went off is exactly what the turned pieces cover, and the bomb's own cell.
        Cells want{Cell(4, 3)};
        for (const ComboTrace::Blast& b : trace.blasts) {
            // The bomb's own blast is left out, so the expected cells come from the turned pieces
            // alone.
            if (b.tile == "ColorBomb") continue;
            want.insert(b.cells.begin(), b.cells.end());
        }
        for (const auto& [kind, target] : trace.fishLaunches) want.insert(target);
        if (c.turnedInto == SpecialJewelKind::FishBomb) {
            // Each turned fish must launch once and strike once, and the set shows that no target
            // was drawn twice.
            EXPECT_EQ(trace.fishLaunches.size(), greens.size());
            EXPECT_EQ(trace.fishStrikes.size(), greens.size());
            Cells targets;
            for (const auto& [kind, target] : trace.fishLaunches) targets.insert(target);
            EXPECT_EQ(targets.size(), greens.size()) << "two fish aimed at one cell";
        }
        EXPECT_EQ(empty, want);
    }
}

TEST_F(Combos, EachLineTurnedByAColourBombGetsItsOwnDirection) {
    std::set<SpecialJewelKind> seen;
    // The direction is random, so up to four boards are tried, and the loop ends as soon as both
    // directions have been seen.
    for (uint64_t seed = 1; seed <= 4 && seen.size() < 2; ++seed) {
        trace = {};
        Build({{"o", 3, 3}, {"hG", 4, 3}}, seed);
        SwapAndWaitForBlasts(3, 3, 4, 3);
        for (const auto& [kind, cell] : trace.created) seen.insert(kind);
    }
    EXPECT_EQ(seen, (std::set<SpecialJewelKind>{SpecialJewelKind::Vertical, SpecialJewelKind::Horizontal}));
}

// Each case checks how many fish leave and of which kind, then works out the cleared cells from
// the targets in the trace, because the targets are random.
TEST_F(Combos, FishCombosSendTheirFishAndStrikeWhereTheyLand) {
    struct Case {
        const char* name;
        const char* dragged;
        const char* target;
        const char* combo;
        std::vector<int> kinds;  // fish sent
    };
    const Case cases[] = {
        {"two fish",
         "fR",
         "fG",
         "TwoFish",
         {GameBoard::FISH_SOLO, GameBoard::FISH_SOLO, GameBoard::FISH_SOLO}},
        {"fish with line down", "fR", "vG", "FishWithLine", {GameBoard::FISH_VERTICAL}},
        {"fish with line across", "hR", "fG", "FishWithLine", {GameBoard::FISH_HORIZONTAL}},
        {"fish with crash", "xR", "fG", "FishWithCrash", {GameBoard::FISH_CRASH}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace = {};
        Build({{c.dragged, 3, 3}, {c.target, 4, 3}});
        // Taken before the drag, so the measured time covers the swap as well as the flight.
        const double start = runner->world().time().time;
        const Cells empty = SwapAndWaitForBlasts(3, 3, 4, 3);
        ASSERT_EQ(trace.combos.size(), 1u);
        EXPECT_EQ(trace.combos[0], c.combo);
        std::vector<int> kinds;
        // Both swapped pieces are used up by the combo, so their cells are empty wherever the fish
        // land.
        Cells want{Cell(3, 3), Cell(4, 3)};
        Cells targets;
        for (const auto& [kind, target] : trace.fishLaunches) {
            kinds.push_back(kind);
            targets.insert(target);
            // The reverse of Cell: target 25 gives column 4 and row 3.
            const int tx = target % W, ty = target / W;
            // The kind of fish decides what it clears on landing: its column, its row, a diamond
            // of radius 2 with at most 13 cells, or just the target.
            if (kind == GameBoard::FISH_VERTICAL)
                want.merge(Column(tx));
            else if (kind == GameBoard::FISH_HORIZONTAL)
                want.merge(Row(ty));
            else if (kind == GameBoard::FISH_CRASH)
                want.merge(Diamond(tx, ty, 2));
            else
                want.insert(target);
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(targets.size(), kinds.size()) << "two fish aimed at one cell";
        EXPECT_EQ(trace.fishStrikes.size(), kinds.size());
        EXPECT_EQ(empty, want);
        // A flight takes a second at least.
        EXPECT_GE(runner->world().time().time - start, 1.0);
    }
}

// The level is written by hand here because the piece codes of Build have no way to put ice on a
// cell.
TEST_F(Combos, BlastsSpareOtherColourBombsAndIceTakesTheHitForItsJewel) {
    // Two lines through (4,3): a colour bomb in the row survives, an iced jewel in the column
    // keeps its piece and loses the ice.
    LevelText text(PatternRows());
    text.Cell(3, 3) = {{"$type", "Veldane.Game.Common.SpecialJewelTile"}, {"type", "RedHorizontal"}};
    text.Cell(4, 3) = {{"$type", "Veldane.Game.Common.SpecialJewelTile"}, {"type", "GreenVertical"}};
    text.Cell(0, 3) = {{"$type", "Veldane.Game.Common.SpecialJewelTile"}, {"type", "ColorBomb"}};
    text.Cell(4, 0)["fwdElementType"] = "Ice1";
    runner = BoardFixture::Load(text);
    board = &runner->board();
    board->trace = &trace;
    ASSERT_TRUE(runner->RunUntilSettled());
    // The pointers are kept to prove that the very same pieces are still there, not new ones that
    // took their cells.
    const Tile* bomb = board->GetNewTile(0, 3);
    const Tile* iced = board->GetNewTile(4, 0);
    const Cells empty = SwapAndWaitForBlasts(3, 3, 4, 3);
    EXPECT_EQ(board->GetNewTile(0, 3), bomb);
    EXPECT_EQ(board->GetNewTile(4, 0), iced);
    // The ice belongs to the level's tile and not to the piece, so it is read from there. One hit
    // takes Ice1 to None.
    EXPECT_EQ(board->level.TileAt(4, 0)->fwdElementType, ForwardElementType::None);
    Cells want = Union({Row(3), Column(4)});
    // The cross has 13 cells; without the two survivors 11 are left empty.
    want.erase(Cell(0, 3));
    want.erase(Cell(4, 0));
    EXPECT_EQ(empty, want);
}

TEST_F(Combos, ACrashWithLineBandAtTheEdgeIsStillThreeWideOnTheBoard) {
    // Centre (0,1): the bands run along rows 0..2 and columns -1..1, the first of which is off the board.
    Build({{"xR", 1, 1}, {"hG", 0, 1}});
    const Cells empty = SwapAndWaitForBlasts(1, 1, 0, 1);
    // Three rows give 21 cells and two columns add 2 in each of the four rows below, 29 in all.
    EXPECT_EQ(empty, Union({Row(0), Row(1), Row(2), Column(0), Column(1)}));
}

TEST_F(Combos, TheBoardWaitsForEveryColourBombSequenceBeforeItFalls) {
    Build({{"o", 3, 3}, {"xG", 4, 3}});
    // The drag is written out instead of using SwapAndWaitForBlasts, because the board must be
    // looked at in each frame while the sequence runs.
    Veldane::Engine::Input& input = runner->world().input();
    input.Queue({Veldane::Engine::InputEventType::PointerDown, runner->CellOnScreen(3, 3)});
    runner->Step();
    input.Queue({Veldane::Engine::InputEventType::PointerMove, runner->CellOnScreen(4, 3)});
    runner->Step();
    input.Queue({Veldane::Engine::InputEventType::PointerUp, runner->CellOnScreen(4, 3)});
    int framesRunning = 0;
    bool fellDuring = false;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        runner->Step();
        // A count of zero has two meanings: before any running frame the sequence has not started
        // yet, and after one it is over.
        if (board->runningColorbombCount <= 0) {
            if (framesRunning > 0) break;
            continue;
        }
        ++framesRunning;
        EXPECT_TRUE(board->inputLocked);
        // Cleared cells are null while the sequence runs, so they are skipped.
        for (const Tile* t : board->newTiles) fellDuring = fellDuring || (t && t->IsDropOrKeep());
    }
    // Start delay, twelve lasers, the pause and twelve detonations: about four seconds.
    EXPECT_GT(framesRunning, 60 * 3);
    EXPECT_FALSE(fellDuring);
    ASSERT_TRUE(runner->RunUntilSettled());
    EXPECT_FALSE(board->inputLocked);
    EXPECT_EQ(board->currentLimit, 19);  // the combo spent one move
}

}  // namespace
