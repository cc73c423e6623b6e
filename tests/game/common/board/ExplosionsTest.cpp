/*
 * Loads small boards written as rows of letters, hits them with a match or with a line or crash
 * wave, and compares what is left in chosen cells. A match is resolved within one call, but a wave
 * travels over several frames, so the wave tests launch it, step the board until its count of
 * running explosions is back at zero, and only then read the cells. Table-driven tests cover
 * single hits on each layer and block; the later ones cover repeated hits, honey, shielding and
 * wave timing. Cells are compared as short texts, so a failure shows the whole state.
 */
#include <gtest/gtest.h>

#include "engine/JsonEnum.h"
#include "engine/World.h"
#include "game/common/BoardFixture.h"
#include "game/common/TurnTestSupport.h"
#include "game/common/board/GameBoard.h"
#include "game/common/match/SequentialExplodeSystem.h"
#include "game/common/tiles/SpecialBlock.h"
#include "game/common/tiles/Tile.h"

namespace {

using namespace Veldane::Game::Common;
using BoardFixture::LevelText;
using Veldane::Engine::EnumToName;

// Without a colour the jewelColor key is left out altogether instead of being written as null.
nlohmann::json Block(const char* type, const char* color = nullptr) {
    nlohmann::json j{{"$type", "Veldane.Game.Common.SpecialBlockTile"}, {"type", type}};
    if (color) j["jewelColor"] = color;
    return j;
}

// The cell as the tests read it: its layers and what stands in it.
std::string Describe(const GameBoard& b, int x, int y) {
    const LevelTile* r = b.level.TileAt(x, y);
    const Tile* t = b.GetNewTile(x, y);
    std::string piece = "empty";
    // One class stands behind all special blocks, so they are told apart by their type, such as
    // Barrel1 or Barrel2. Other pieces give only their class name, which means a jewel's colour
    // never shows in the result.
    if (t)
        piece = t->tileType == TileType::SpecialBlock
                    ? std::string(EnumToName(static_cast<const SpecialBlock*>(t)->type))
                    : std::string(t->ClassName());
    // The order is fixed: front layer, back layer, piece. A plain jewel with no layers reads "None
    // None Jewel".
    return std::string(EnumToName(r->fwdElementType)) + " " + std::string(EnumToName(r->elementType)) + " " +
           piece;
}

// A wave needs frames to travel, so cells read before this returns could still be waiting for
// their hit. The cap of 240 steps, 4 seconds at 60 a second, turns a wave that never ends into a
// failure instead of a hang. The assertion leaves only this helper; the calling test carries on.
void RunWaves(BoardRunner& runner) {
    for (int i = 0; i < 240 && runner.board().explodedSpecialJewelCount > 0; ++i) runner.Step();
    ASSERT_EQ(runner.board().explodedSpecialJewelCount, 0);
}

enum class Hit { Match, Line, Crash };

// What cell (1, y) holds after `hit`: the level's matches handled, a line wave fired along row
// `waveRow` from its left end, or a crash wave centred on (1, waveRow).
std::string AfterHit(const LevelText& text, Hit hit, int waveRow, int y) {
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    if (hit == Hit::Match) {
        // This text matches no expected description, so a level whose match fails to form shows up
        // as a failure of that case. waveRow plays no part in this branch, and the cell is read
        // with no frame stepped after the match.
        if (!b.HandleMatches(false)) return "no match";
    } else {
        b.ExplodeSpecialAffectNoneTile(
            hit == Hit::Line ? SpecialJewelKind::Horizontal : SpecialJewelKind::Crash,
            hit == Hit::Line ? 0 : 1, waveRow);
        RunWaves(*runner);
    }
    return Describe(b, 1, y);
}

struct LayerCase {
    const char* field;  // "fwdElementType" or "elementType"
    const char* layer;
    // Null marks a layer that keeps its jewel out of the match; the loop then skips the match hit
    // for that case.
    const char* afterMatch;
    const char* afterBlast;  // line and crash waves alike
};

// Row 0 holds a red three; the layer lies under the middle jewel (1, 0).
TEST(Explosions, EachLayerUnderAHitJewelLosesOneStep) {
    // Ice and chains take the hit in place of the jewel, which stays: Chain2 becomes Chain1 with
    // the jewel still there. Syrup and dust do not shield it, so one hit both removes the jewel
    // and thins the layer: Syrup2 becomes Syrup1 under an empty cell.
    const LayerCase cases[] = {
        // An iced jewel takes part in no match; ice beside a match is tested below.
        {"fwdElementType", "Ice1", nullptr, "None None Jewel"},
        {"fwdElementType", "Ice2", nullptr, "Ice1 None Jewel"},
        {"fwdElementType", "Chain1", "None None Jewel", "None None Jewel"},
        {"fwdElementType", "Chain2", "Chain1 None Jewel", "Chain1 None Jewel"},
        {"elementType", "Syrup1", "None None empty", "None None empty"},
        {"elementType", "Syrup2", "None Syrup1 empty", "None Syrup1 empty"},
        {"elementType", "Dust1", "None None empty", "None None empty"},
        {"elementType", "Dust2", "None Dust1 empty", "None Dust1 empty"},
    };
    for (const LayerCase& c : cases) {
        for (Hit hit : {Hit::Match, Hit::Line, Hit::Crash}) {
            if (hit == Hit::Match && !c.afterMatch) continue;
            SCOPED_TRACE(std::string(c.layer) + " hit " + std::to_string(static_cast<int>(hit)));
            LevelText text("RRRGB / BGBGY / GYGYB");
            text.Cell(1, 0)[c.field] = c.layer;
            EXPECT_EQ(AfterHit(text, hit, 0, 0), hit == Hit::Match ? c.afterMatch : c.afterBlast);
        }
    }
}

struct BlockCase {
    nlohmann::json block;
    const char* afterMatch;  // beside a red match
    const char* afterBlast;  // reached by a line or crash wave
};

// The block stands at (1, 1), right below the middle jewel of the red three in row 0.
TEST(Explosions, EachBlockTakesItsHitBesideAMatchAndUnderAWave) {
    // A hit moves some blocks on by one state, as CrystalOff to CrystalOn and CrystalOn to empty,
    // while a lit lamp, a closed shell and an orange stay as they were. SilverCoinBox looks
    // untouched as well, yet it does take the hit; that shows only in the trace, which a later
    // test counts.
    const BlockCase cases[] = {
        {Block("Barrel1"), "None None empty", "None None empty"},
        {Block("Barrel2"), "None None Barrel1", "None None Barrel1"},
        {Block("WoodenBox1"), "None None empty", "None None empty"},
        {Block("WoodenBox2"), "None None WoodenBox1", "None None WoodenBox1"},
        {Block("CrystalOff"), "None None CrystalOn", "None None CrystalOn"},
        {Block("CrystalOn"), "None None empty", "None None empty"},
        {Block("LampOff"), "None None LampOn", "None None LampOn"},
        {Block("LampOn"), "None None LampOn", "None None LampOn"},
        {Block("SeaShellOn"), "None None empty", "None None empty"},
        {Block("SeaShellOff"), "None None SeaShellOff", "None None SeaShellOff"},
        {Block("SilverCoinBox"), "None None SilverCoinBox", "None None SilverCoinBox"},
        {Block("Unbreakable"), "None None Unbreakable", "None None Unbreakable"},
        {Block("Orange"), "None None Orange", "None None Orange"},
        // A coloured block reacts to matches of its own colour only, but to every blast.
        {Block("Barrel1", "Blue"), "None None Barrel1", "None None empty"},
        {Block("Barrel1", "Red"), "None None empty", "None None empty"},
    };
    for (const BlockCase& c : cases) {
        for (Hit hit : {Hit::Match, Hit::Line, Hit::Crash}) {
            SCOPED_TRACE(c.block.dump() + " hit " + std::to_string(static_cast<int>(hit)));
            LevelText text("RRRGB / BGBGY / GYGYB");
            text.Cell(1, 1) = c.block;
            // The wave runs through row 1, the block's own row, and the crash is centred on the
            // block, so a blast hits it directly. The match in row 0 touches it only as a
            // neighbour.
            EXPECT_EQ(AfterHit(text, hit, 1, 1), hit == Hit::Match ? c.afterMatch : c.afterBlast);
        }
    }
}

// The wave runs along row 0 and passes right above the iced jewel at (1, 1). A crash centred on
// (1, 0) has no place here, because (1, 1) is one cell from its centre and would be hit directly.
// Ice2 leaves a layer to read in both outcomes.
TEST(Explosions, IceBesideAMatchLosesALayerButIceBesideABlastDoesNot) {
    for (Hit hit : {Hit::Match, Hit::Line}) {
        LevelText text("RRRGB / BGBGY / GYGYB");
        text.Cell(1, 1)["fwdElementType"] = "Ice2";
        EXPECT_EQ(AfterHit(text, hit, 0, 1), hit == Hit::Match ? "Ice1 None Jewel" : "Ice2 None Jewel");
    }
}

TEST(Explosions, AChainedJewelInAMatchStaysAndSparesItsNeighbours) {
    LevelText text("RRRGB / BGBGY / GYGYB");
    text.Cell(1, 0)["fwdElementType"] = "Chain1";
    // Of the three matched cells only the chained (1, 0) touches the barrel. That jewel is not
    // destroyed, so no hit is passed on, whereas the same barrel below an unchained jewel is gone
    // after the match.
    text.Cell(1, 1) = Block("Barrel1");
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    ASSERT_TRUE(b.HandleMatches(false));
    EXPECT_EQ(Describe(b, 1, 0), "None None Jewel");
    EXPECT_EQ(Describe(b, 1, 1), "None None Barrel1");
    // The unchained end of the three is cleared, which proves that the match was carried out and
    // the barrel was not spared for lack of one.
    EXPECT_EQ(Describe(b, 0, 0), "None None empty");
}

TEST(Explosions, ACellsBlockTakesOneHitBetweenRefillsAndACoinBoxCountsEveryHit) {
    LevelText text("BGYGB / RGYGR / GYGYB");
    text.Cell(2, 1) = Block("Barrel2");
    text.Cell(4, 1) = Block("SilverCoinBox");
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    TurnTest::RecordingTrace trace(b.Width());
    b.trace = &trace;
    // Both waves are launched before any frame runs, so they cross the same row together and reach
    // each block twice within one refill period.
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 0, 1);
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 0, 1);
    RunWaves(*runner);
    EXPECT_EQ(Describe(b, 2, 1), "None None Barrel1");  // the second wave found the cell already hit
    // The coin box also counts the two waves as one hit; it counts again only after the list of
    // hit cells is cleared.
    EXPECT_EQ(trace.Count("pick SilverCoinBox"), 1);
    b.twoStepTileList.clear();  // as the next refill does
    // Starting at the top of column 4, the wave reaches the box one cell further down and raises
    // its count from 1 to 2.
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Vertical, 4, 0);
    RunWaves(*runner);
    EXPECT_EQ(Describe(b, 4, 1), "None None SilverCoinBox");
    EXPECT_EQ(trace.Count("pick SilverCoinBox"), 2);
}

TEST(Explosions, AColourBombInAWavesPathSurvivesAndClearingIceOverAnOrangeTakesTheOrange) {
    LevelText text("BGYGB / RoYGR / GYGYB");
    text.Cell(3, 1) = Block("Orange");
    text.Cell(3, 1)["fwdElementType"] = "Ice1";
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    TurnTest::RecordingTrace trace(b.Width());
    b.trace = &trace;
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 0, 1);
    RunWaves(*runner);
    EXPECT_EQ(Describe(b, 1, 1), "None None ColorBomb");
    // An orange without ice ignores a blast, but here a single hit clears the ice and the orange
    // together, hence one pick of each below.
    EXPECT_EQ(Describe(b, 3, 1), "None None empty");
    EXPECT_EQ(trace.Count("pick Orange"), 1);
    EXPECT_EQ(trace.Count("pick Ice1"), 1);
}

TEST(Explosions, AHoneyWaveSpreadsWhereItDestroysJewelsOnly) {
    // Honey under (0, 1) makes the row's wave a honey wave.
    LevelText text("BGYGBG / RRYGRB / GYGYBY");
    text.Cell(0, 1)["elementType"] = "Honey";
    // From here to column 5 each cell has something of its own in the way of the honey, while (1,
    // 1) is left as the plain case. Honey settles only where a jewel was destroyed and no back
    // layer remains.
    text.Cell(2, 1)["elementType"] = "Syrup1";
    text.Cell(3, 1)["elementType"] = "Syrup2";
    text.Cell(4, 1)["fwdElementType"] = "Ice1";
    text.Cell(5, 1) = Block("Barrel1");
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 0, 1);
    RunWaves(*runner);
    EXPECT_EQ(Describe(b, 1, 1), "None Honey empty");
    EXPECT_EQ(Describe(b, 2, 1), "None Honey empty");   // its syrup removed, then honey
    EXPECT_EQ(Describe(b, 3, 1), "None Syrup1 empty");  // double syrup only thinned
    EXPECT_EQ(Describe(b, 4, 1), "None None Jewel");    // the hit went to the ice
    EXPECT_EQ(Describe(b, 5, 1), "None None empty");    // the hit went to the barrel
    // Index 1 + 6 is cell (1, 1) on this board six cells wide. Spreading has to fill the board's
    // own honey list as well as the level's layer, which the description above already showed.
    EXPECT_TRUE(b.honeys[static_cast<size_t>(1 + 6)] != nullptr);
    // Only complaints that mention honey fail the test; anything else in the report is let
    // through.
    EXPECT_EQ(TurnTest::CheckBoardConsistency(b).find("honey"), std::string::npos)
        << TurnTest::CheckBoardConsistency(b);
}

TEST(Explosions, WavesAdvanceAtTheirSpeeds) {
    // A line starts after its delay and reaches one more distance every 1/16 s; crash rings
    // follow each other every 1/10 s.
    LevelText text("RGBYRGBYR / GBYRGBYRG / BYRGBYRGB");
    auto runner = BoardFixture::Load(text);
    GameBoard& b = runner->board();
    b.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Horizontal, 0, 1);
    // Holds the seconds from launch until the cell is first seen empty. A cell the wave never
    // reaches keeps -1 and so fails the lower bound below.
    std::vector<double> goneAt(9, -1.0);
    const double start = runner->world().time().time;
    for (int i = 0; i < 120 && b.explodedSpecialJewelCount > 0; ++i) {
        runner->Step();
        for (int x = 0; x < 9; ++x)
            if (goneAt[static_cast<size_t>(x)] < 0 && !b.GetNewTile(x, 1))
                goneAt[static_cast<size_t>(x)] = runner->world().time().time - start;
    }
    const double delay = b.sstvtConst.lineExplosionDelay;
    const double step = 1.0 / 60.0;
    for (int x = 0; x < 9; ++x) {
        // For example, the cell at x = 4 is due 0.25 s after the delay and the one at x = 8 after
        // 0.5 s. Cells change only on whole frames, so one frame early and two late are accepted,
        // with 1e-6 for rounding in the clock.
        const double due = delay + x / 16.0;  // distance x reached at the wave front
        EXPECT_GE(goneAt[static_cast<size_t>(x)], due - step - 1e-6) << x;
        EXPECT_LE(goneAt[static_cast<size_t>(x)], due + 2 * step + 1e-6) << x;
    }

    auto crash = BoardFixture::Load(LevelText("RGBYR / GBYRG / BYRGB / YRGBY / RGBYR"));
    GameBoard& c = crash->board();
    c.ExplodeSpecialAffectNoneTile(SpecialJewelKind::Crash, 2, 2);
    int frames = 0;
    std::vector<int> ringGone(3, -1);
    for (; frames < 120 && c.explodedSpecialJewelCount > 0; ++frames) {
        crash->Step();
        // The probes go straight up from the centre, at distances 0, 1 and 2, so each index is
        // also the number of its ring.
        const int probes[3][2] = {{2, 2}, {2, 1}, {2, 0}};
        for (int r = 0; r < 3; ++r)
            if (ringGone[static_cast<size_t>(r)] < 0 && !c.GetNewTile(probes[r][0], probes[r][1]))
                ringGone[static_cast<size_t>(r)] = frames;
    }
    // Unlike the line, the crash has no starting delay: its centre is gone after the first step.
    EXPECT_EQ(ringGone[0], 0);
    // A tenth of a second is 6 frames at 60 a second, so the rings are expected near frames 0, 6
    // and 12, with one frame of play between neighbours.
    EXPECT_NEAR(ringGone[1] - ringGone[0], 6, 1);
    EXPECT_NEAR(ringGone[2] - ringGone[1], 6, 1);
    // Distance is counted as columns plus rows: (0, 0) is 2 + 2 = 4 from the centre at (2, 2),
    // while (0, 2) is 2 + 0 = 2 and falls with the last ring.
    EXPECT_NE(c.GetNewTile(0, 0), nullptr) << "four cells away: outside the diamond";
    EXPECT_EQ(c.GetNewTile(0, 2), nullptr) << "two cells away: ring 2";
}

}  // namespace
