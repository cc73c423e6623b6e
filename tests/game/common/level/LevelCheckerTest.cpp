/*
 * Feeds level files and level texts to LevelChecker and compares the problems it returns, as
 * printed lines, with those expected. Fixture tests go through CheckFixture and Lines, which drop
 * the folder so that the expectations do not depend on where the fixtures lie. The later tests
 * build small 3 x 3 levels as text with Small, WithCenter and Board3x3. Except in the last test
 * whole lists are compared, so an extra problem or a changed order fails as much as a wrong
 * wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/level/LevelChecker.h"

namespace {

using Veldane::Game::Common::LevelChecker;

const std::string kFixtures = std::string(VELDANE_TEST_FIXTURES) + "/levels/";

// Problems as "file: entry.field: problem" lines, the fixture folder left off.
std::vector<std::string> Lines(const std::vector<Veldane::Engine::JsonMessage>& problems) {
    std::vector<std::string> lines;
    for (const auto& p : problems) {
        std::string line = p.ToString();
        // rfind with position 0 can only match at the very start, which makes it a starts-with
        // test; a line without the folder in front is kept whole.
        if (line.rfind(kFixtures, 0) == 0) line.erase(0, kFixtures.size());
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> CheckFixture(const std::string& name) {
    return Lines(LevelChecker().CheckFile(kFixtures + name + ".json"));
}

TEST(LevelChecker, PlayableFixturesPass) {
    for (const char* name :
         {"plain_5x5", "plain_9x9", "fixed_5x5", "holes_5x5", "layers_6x6", "goldbar_5x5"}) {
        EXPECT_EQ(CheckFixture(name), std::vector<std::string>{}) << name;
    }
}

TEST(LevelChecker, ReportsWhatTheReaderLeftOutOrIgnored) {
    // A dropped tile gives two lines: the complaint about its class, then the count that no longer
    // adds up, 9 needed for 3 x 3 against 8 read, naming the dropped entry.
    EXPECT_EQ(
        CheckFixture("broken_unknown_type"),
        (std::vector<std::string>{
            "broken_unknown_type.json: tiles[7]: unknown class 'Veldane.Game.Common.GlassTile'; entry left "
            "out",
            "broken_unknown_type.json: tiles: 3 x 3 board needs 9 cell entries, 8 could be read; left out: "
            "tiles[7]",
        }));
    // Here no entry was dropped, so the count line names no left-out tiles.
    EXPECT_EQ(CheckFixture("broken_cell_count"),
              (std::vector<std::string>{
                  "broken_cell_count.json: tiles: 3 x 3 board needs 9 cell entries, 8 could be read"}));
    // An unreadable enumeration value costs only that value, not its cell, so no count problem
    // follows.
    EXPECT_EQ(CheckFixture("broken_enums"),
              (std::vector<std::string>{
                  "broken_enums.json: tiles[1].type: unknown JewelType name 'PinkJewel'; value ignored",
                  "broken_enums.json: tiles[5].goldBarType: 9 is not a GoldBarType value; value ignored",
                  "broken_enums.json: limitType: unknown LimitType name 'Turns'; value ignored",
              }));
}

TEST(LevelChecker, ReportsValuesOutsideWhatTheGameAccepts) {
    // Entries 1 and 2 of the colours name no colour, so a list of at least three entries still
    // counts as fewer than three. maxScore is held against score3: a bar full at 300 could not
    // show a three-star score of 400.
    EXPECT_EQ(
        CheckFixture("broken_values"),
        (std::vector<std::string>{
            "broken_values.json: width: 10 columns, the board holds at most 9",
            "broken_values.json: limit: the level starts with 0 moves",
            "broken_values.json: availableColors[1]: None is no jewel colour",
            "broken_values.json: availableColors[2]: Random is no jewel colour",
            "broken_values.json: availableColors: fewer than 3 colours: new jewels cannot avoid making "
            "matches",
            "broken_values.json: score2: two stars must need more than one star",
            "broken_values.json: score3: three stars must need more than two stars",
            "broken_values.json: maxScore: the score bar is full at 300, below the three-star score 400",
            "broken_values.json: collectableChance: a chance is a percentage, 0 to 100",
        }));
}

TEST(LevelChecker, ReportsGoalsTheBoardCannotSupply) {
    // Goals are judged against what the board can yield, not only on their own fields: goals[1]
    // asks for 4 where the board gives at most 1. goals[7] is absent from the list, so that entry
    // must pass.
    EXPECT_EQ(
        CheckFixture("broken_goals"),
        (std::vector<std::string>{
            "broken_goals.json: goals[0].specialBlockType: no WoodenBox1 on the board",
            "broken_goals.json: goals[1].amount: 4 asked, the board holds at most 1 Barrel1",
            "broken_goals.json: goals[2].specialBlockType: Barrel2 is never counted for goals (it is counted "
            "as Barrel1)",
            "broken_goals.json: goals[3].collectableType: no Anchor1 on the board and collectableChance is "
            "0, "
            "so none ever comes",
            "broken_goals.json: goals[4]: no gold bar on the board can be freed",
            "broken_goals.json: goals[5].amount: a goal needs an amount above 0",
            "broken_goals.json: goals[6].jewelType: Purple is not among the level's colours",
            "broken_goals.json: goals[8]: repeats an earlier CollectCandyGoal for Red",
            "broken_goals.json: goals[9].elementType: no Honey on the board",
        }));
}

TEST(LevelChecker, ReportsGoldBarsRefillAndStartMatches) {
    // Tile indexes run row by row: with five columns (x 4, y 3) is 3 * 5 + 4 = 19. The bar at
    // tiles[2] earns two lines, one for the hole and one for the missing cover, so one problem
    // does not hide another. The goal line counts only bars that can be freed, 1 against the 2
    // asked.
    EXPECT_EQ(
        CheckFixture("broken_gold_bars"),
        (std::vector<std::string>{
            "broken_gold_bars.json: tiles[1].goldBarType: marks Goldbar2x1 inside the Goldbar2x2 starting at "
            "tiles[0]",
            "broken_gold_bars.json: tiles[2].goldBarType: the gold bar covers the hole tiles[7]",
            "broken_gold_bars.json: tiles[2].goldBarType: no syrup or dust over the gold bar, so it can "
            "never "
            "be freed",
            "broken_gold_bars.json: tiles[19].goldBarType: Goldbar3x3 starting at (x 4, y 3) leaves the "
            "board",
            "broken_gold_bars.json: tiles[20].goldBarType: no syrup or dust over the gold bar, so it can "
            "never "
            "be freed",
            "broken_gold_bars.json: goals[0].amount: 2 asked, only 1 gold bar(s) on the board can be freed",
        }));
    EXPECT_EQ(
        CheckFixture("broken_refill"),
        (std::vector<std::string>{"broken_refill.json: tiles[5]: (x 0, y 1) can never be refilled: every way "
                                  "down to it is blocked"}));
    // Both matches are reported, each under the cell it starts from; (x 2, y 2) is 2 * 5 + 2 = 12.
    EXPECT_EQ(
        CheckFixture("broken_start_match"),
        (std::vector<std::string>{
            "broken_start_match.json: tiles[0]: fixed Red jewels from (x 0, y 0) already make a match at the "
            "start",
            "broken_start_match.json: tiles[12]: fixed Green jewels from (x 2, y 2) already make a match at "
            "the start",
        }));
}

// A 3 x 3 level text: `cells` replaces the nine default cells when given, `goals` the score goal.
std::string Small(const std::string& cells = "", const std::string& goals = "",
                  const std::string& extra = "") {
    std::string tiles = cells;
    if (tiles.empty()) {
        for (int i = 0; i < 9; ++i) {
            // The comma goes before each cell but the first, because JSON allows none after the
            // last.
            tiles += std::string(i ? "," : "") + R"({"$type": "Veldane.Game.Common.JewelTile", "type": 7})";
        }
    }
    // The extra keys are pasted in front of the goals key and must therefore end with a comma of
    // their own. A lone space given as goals is not empty, so it displaces the score goal and
    // leaves an empty list. Board3x3 searches for the limit text exactly as it is written here.
    return R"({"id": 3, "width": 3, "height": 3, "limit": 15, "availableColors": ["Red", "Blue", "Green"],
              "score1": 100, "score2": 200, "score3": 300, "maxScore": 400, )" +
           extra + R"( "goals": [)" +
           (goals.empty() ? R"({"$type": "Veldane.Game.Common.ReachScoreGoal",
              "score": 100})"
                          : goals) +
           R"(], "tiles": [)" + tiles + "]}";
}

// Nine cells: eight random jewels and `center` in the middle.
std::string WithCenter(const std::string& center) {
    std::string tiles;
    for (int i = 0; i < 9; ++i) {
        // Index 4 is row 1, column 1 of three columns (1 * 3 + 1), which is why the cases below
        // expect tiles[4].
        tiles += std::string(i ? "," : "") + (i == 4 ? center : R"({"$type": "Veldane.Game.Common.JewelTile",
            "type": 7})");
    }
    return tiles;
}

TEST(LevelChecker, SmallRulesOneAtATime) {
    struct Case {
        std::string source;
        std::string doc;
        std::vector<std::string> expected;
    };
    // An unclosed object: each case adds the type, any further fields and the closing brace.
    const std::string block = R"({"$type": "Veldane.Game.Common.SpecialBlockTile", )";
    // The id is compared with the number in the source name: 3 fits Levels/3.json but not
    // Levels/4.json, and a.json has no number to compare. The Orange goal fails on a bare block
    // and passes once Ice2 lies on it. One Dust2 cell is enough for a goal of one Dust1 but not of
    // two Dust2. Forty SilverCoinBox from one block is accepted, so the number of blocks is no cap
    // there, and Anchor2 with a chance of 15 needs none on the board.
    const Case cases[] = {
        {"Levels/3.json", Small(), {}},
        {"Levels/4.json", Small(), {"Levels/4.json: id: level 3 in the file of level 4"}},
        {"a.json",
         Small(WithCenter(block + R"("type": "None"})")),
         {"a.json: tiles[4].type: a block cell needs a block type"}},
        {"a.json",
         Small(WithCenter(block + R"("type": "Barrel1", "jewelColor": "Random"})")),
         {"a.json: tiles[4].jewelColor: Random is no block colour"}},
        {"a.json",
         Small(WithCenter(R"({"$type": "Veldane.Game.Common.CollectableTile"})")),
         {"a.json: tiles[4].type: a collectable cell needs a collectable type"}},
        {"a.json",
         Small(WithCenter(R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RandomJewel"})")),
         {"a.json: tiles[4].jewelColor: a RandomJewel needs a colour, or Random"}},
        {"a.json",
         Small(WithCenter(R"({"$type": "Veldane.Game.Common.HoleTile", "fwdElementType": "Ice1"})")),
         {"a.json: tiles[4].fwdElementType: layers on a hole are ignored"}},
        {"a.json",
         Small("", R"({"$type": "Veldane.Game.Common.ReachScoreGoal", "score": 50})"),
         {"a.json: goals[0].score: below score1: the level could be won without a star"}},
        {"a.json", Small("", ""), {}},
        {"a.json", Small("", " "), {"a.json: goals: the level has no goal"}},
        {"a.json", Small("", "", R"("widht": 3,)"), {"a.json: widht: unknown key; ignored"}},
        {"a.json",
         Small(WithCenter(R"({"elementType": "Dust2"})"),
               R"({"$type": "Veldane.Game.Common.CollectElementGoal", "elementType": "Dust1", "amount": 1},
                            {"$type": "Veldane.Game.Common.CollectElementGoal", "elementType": "Dust2", "amount": 2})"),
         {"a.json: goals[1].amount: 2 asked, the board holds at most 1 Dust2"}},
        {"a.json",
         Small(WithCenter(block + R"("type": "Orange"})"),
               R"({"$type": "Veldane.Game.Common.CollectSpecialBlockGoal", "specialBlockType": "Orange",
                             "amount": 1})"),
         {"a.json: goals[0].specialBlockType: Orange on the board can never be taken for this goal"}},
        {"a.json",
         Small(WithCenter(block + R"("type": "Orange", "fwdElementType": "Ice2"})"),
               R"({"$type": "Veldane.Game.Common.CollectSpecialBlockGoal", "specialBlockType": "Orange",
                             "amount": 1})"),
         {}},
        {"a.json",
         Small(WithCenter(block + R"("type": "SilverCoinBox"})"),
               R"({"$type": "Veldane.Game.Common.CollectSpecialBlockGoal",
                             "specialBlockType": "SilverCoinBox", "amount": 40})"),
         {}},
        {"a.json",
         Small("", R"({"$type": "Veldane.Game.Common.CollectCollectableGoal", "collectableType": "Anchor2",
                             "amount": 3})",
               R"("collectableChance": 15,)"),
         {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const auto& p : LevelChecker().CheckText(c.doc, c.source)) lines.push_back(p.ToString());
        EXPECT_EQ(lines, c.expected) << c.doc;
    }
}

// Marking only the top-left cell of a bar and marking all of its cells describe the same bar.
TEST(LevelChecker, GoldBarMarkedFullyOrByItsCornerIsTheSameBar) {
    // A Goldbar3x3 starting at cell 0 fills the whole 3 x 3 board. The element is put on every
    // cell, so the bar is covered everywhere or nowhere.
    auto board = [](bool markAll, const char* element) {
        std::string tiles;
        for (int i = 0; i < 9; ++i) {
            const bool marked = markAll || i == 0;
            tiles += std::string(i ? "," : "") + R"({"$type": "Veldane.Game.Common.JewelTile", "type": 7,
                "elementType": ")" +
                     element + "\"" + (marked ? R"(, "goldBarType": "Goldbar3x3")" : "") + "}";
        }
        return Small(tiles, R"({"$type": "Veldane.Game.Common.CollectGoldBarGoal", "amount": 1})");
    };
    for (const bool markAll : {false, true}) {
        EXPECT_TRUE(LevelChecker().CheckText(board(markAll, "Dust2"), "a.json").empty()) << markAll;
        std::vector<std::string> lines;
        for (const auto& p : LevelChecker().CheckText(board(markAll, "None"), "a.json"))
            lines.push_back(p.ToString());
        // There is one bar line even when all nine cells are marked, and it stands under tiles[0]:
        // the other eight marks belong to that bar and start none of their own. The goal fails as
        // well, because a bar that cannot be freed does not count towards it.
        EXPECT_EQ(
            lines,
            (std::vector<std::string>{
                "a.json: tiles[0].goldBarType: no syrup or dust over the gold bar, so it can never be freed",
                "a.json: goals[0]: no gold bar on the board can be freed"}))
            << markAll;
    }
}

}  // namespace

namespace {
// A 3 x 3 level text whose nine cells are `cell(i)`, with a move limit of `limit`.
template <typename CellOf>
std::string Board3x3(CellOf cell, int limit = 15) {
    std::string tiles;
    for (int i = 0; i < 9; ++i) tiles += std::string(i ? "," : "") + cell(i);
    std::string doc = Small(tiles);
    const std::string moves = "\"limit\": 15";
    // Small takes no limit, so its finished text is edited. The search text must match Small's
    // wording: if that changes, find returns npos and replace throws std::out_of_range.
    doc.replace(doc.find(moves), moves.size(), "\"limit\": " + std::to_string(limit));
    return doc;
}
}  // namespace

TEST(LevelChecker, RefusesBoardsWithoutAMoveAndMoreMovesThanTheAwardCanSpend) {
    const std::string jewel = R"({"$type": "Veldane.Game.Common.JewelTile", "type": 7})";
    // Unlike the other three cells this one has no closing brace, so a case can add a
    // fwdElementType before closing it.
    const std::string red = R"({"$type": "Veldane.Game.Common.JewelTile", "type": "RedJewel")";
    const std::string hole = R"({"$type": "Veldane.Game.Common.HoleTile"})";
    const std::string wall = R"({"$type": "Veldane.Game.Common.SpecialBlockTile", "type": "Unbreakable"})";
    const std::string noMove =
        "a.json: tiles: no move is possible: no three cells in a row or column and no square of four can "
        "hold jewels";
    struct Case {
        const char* name;
        std::string doc;
        std::vector<std::string> expected;
    };
    // The checkerboard leaves jewels at 0, 2, 4, 6 and 8, no two side by side, so neither a line
    // of three nor a square fits. Cells 1, 4 and 7 make a free column, and cells 0, 1, 3 and 4 a
    // free square. Ice on cell 2 leaves only two matchable reds in the top row, so that start is
    // accepted, while a chain does not stop a match. 999 and 1000 sit on either side of the move
    // limit.
    const Case cases[] = {
        {"all holes", Board3x3([&](int) { return hole; }), {noMove}},
        {"all unbreakable", Board3x3([&](int) { return wall; }), {noMove}},
        {"a checkerboard of walls", Board3x3([&](int i) { return i % 2 ? wall : jewel; }), {noMove}},
        {"one free column is enough", Board3x3([&](int i) { return i % 3 == 1 ? jewel : wall; }), {}},
        {"a free square is enough", Board3x3([&](int i) { return i == 0 || i == 1 || i == 3 || i == 4 ? jewel : hole; }),
         {}},
        // Ice keeps a jewel out of every match, so an iced row neither starts nor completes one.
        {"an iced red row", Board3x3([&](int i) { return i < 3 ? red + R"(, "fwdElementType": "Ice1"})" : jewel; }), {}},
        {"one iced jewel in a red row",
         Board3x3([&](int i) { return i == 2 ? red + R"(, "fwdElementType": "Ice2"})" : (i < 3 ? red + "}" : jewel); }),
         {}},
        {"a chained red row still matches", Board3x3([&](int i) { return i < 3 ? red + R"(, "fwdElementType": "Chain1"})" : jewel; }),
         {"a.json: tiles[0]: fixed Red jewels from (x 0, y 0) already make a match at the start"}},
        {"the most moves", Board3x3([&](int) { return jewel; }, 999), {}},
        {"one move too many",
         Board3x3([&](int) { return jewel; }, 1000),
         {"a.json: limit: the level starts with 1000 moves, at most 999 are allowed"}},
        {"a hundred million moves",
         Board3x3([&](int) { return jewel; }, 100000000),
         {"a.json: limit: the level starts with 100000000 moves, at most 999 are allowed"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const auto& p : LevelChecker().CheckText(c.doc, "a.json")) lines.push_back(p.ToString());
        EXPECT_EQ(lines, c.expected) << c.name;
    }
}

// Sizes whose product wraps round in 32 bits once matched the cells read and sent the board checks
// past the end of the cells.
TEST(LevelChecker, SizesWhoseProductWrapsRoundAreReportedNotWalkedInto) {
    struct Case {
        int width, height, cells;
        const char* countProblem;
    };
    // 65536 x 65536 is 2 to the 32nd, which wraps to 0 and would equal the 0 cells given. 65536 x
    // 65537 is 65536 more and wraps to exactly the 65536 cells given. 2147483647 x 2 still fits 32
    // unsigned bits but not a signed int. The messages show the full products, so the count must
    // be worked out in a wider type.
    const Case cases[] = {
        {65536, 65536, 0, "tiles: 65536 x 65536 board needs 4294967296 cell entries, 0 could be read"},
        {65536, 65537, 65536, "tiles: 65536 x 65537 board needs 4295032832 cell entries, 65536 could be read"},
        {2147483647, 2, 0, "tiles: 2147483647 x 2 board needs 4294967294 cell entries, 0 could be read"},
    };
    for (const Case& c : cases) {
        std::string tiles;
        for (int i = 0; i < c.cells; ++i) tiles += i ? ",{}" : "{}";
        const std::string doc = R"({"id": 1, "limit": 10, "width": )" + std::to_string(c.width) +
                                R"(, "height": )" + std::to_string(c.height) + R"(, "tiles": [)" + tiles + "]}";
        std::vector<std::string> lines;
        // Path and text are joined by hand, so these lines carry no source name, unlike those from
        // ToString.
        for (const auto& p : LevelChecker().CheckText(doc, "w.json")) lines.push_back(p.text.empty() ? "" : p.path + ": " + p.text);
        ASSERT_FALSE(lines.empty());
        // The count problem comes first and the width rule still speaks after it, so a wrong cell
        // count does not end the checks that need no cells.
        EXPECT_EQ(lines[0], c.countProblem);
        EXPECT_EQ(lines[1], "width: " + std::to_string(c.width) + " columns, the board holds at most 9");
    }
}
