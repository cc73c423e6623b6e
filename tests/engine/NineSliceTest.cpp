/*
 * Splits a destination rectangle and a source rectangle into up to nine matching pieces and
 * compares both halves of each pair with worked-out values. Pieces come row by row from the top
 * left, and a row or column without extent is left out, so the count can be 9, 6, 3, 1 or 0.
 * Source and destination borders are given separately, which lets one texture serve several sizes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/NineSlice.h"

using namespace Veldane::Engine;

namespace {

// The array holds nine pieces, the most a split can give; only the first n are copied, so the
// vector's size is the returned count.
std::vector<SlicePiece> Split(RectF dest, RectF src, SliceBorders srcBorders, SliceBorders destBorders) {
    SlicePiece out[9];
    const int n = SplitNineSlice(dest, src, srcBorders, destBorders, out);
    return std::vector<SlicePiece>(out, out + n);
}

}  // namespace

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    // A 100x100 source with 20-pixel borders drawn into 400x200 at (10, 30).
    const auto pieces = Split({10, 30, 400, 200}, {0, 0, 100, 100}, {20, 20, 20, 20}, {20, 20, 20, 20});
    ASSERT_EQ(pieces.size(), 9u);
    // The middle takes what the borders leave: 400 - 20 - 20 = 360 wide and 200 - 20 - 20 = 160
    // high.
    const RectF dest[9] = {{10, 30, 20, 20},  {30, 30, 360, 20},  {390, 30, 20, 20},
                           {10, 50, 20, 160}, {30, 50, 360, 160}, {390, 50, 20, 160},
                           {10, 210, 20, 20}, {30, 210, 360, 20}, {390, 210, 20, 20}};
    const RectF src[9] = {{0, 0, 20, 20},  {20, 0, 60, 20},  {80, 0, 20, 20},
                          {0, 20, 20, 60}, {20, 20, 60, 60}, {80, 20, 20, 60},
                          {0, 80, 20, 20}, {20, 80, 60, 20}, {80, 80, 20, 20}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(pieces[i].dest, dest[i]) << "piece " << i;
        EXPECT_EQ(pieces[i].src, src[i]) << "piece " << i;
    }
}

TEST(NineSlice, EdgeCasesByTable) {
    struct Case {
        const char* what;
        RectF dest;
        SliceBorders srcBorders, destBorders;
        size_t pieces;
        RectF first;  // dest of the first piece
        RectF firstSrc;
    };
    // Borders are listed left, top, right, bottom. In the narrow case left 30 and right 10 need 40
    // but only 20 is there, so both halve to 15 and 5; the source corner stays 20 wide and the
    // middle column vanishes, leaving 2 columns by 3 rows.
    const Case cases[] = {
        {"texture at twice the design size",
         {0, 0, 300, 300},
         {40, 40, 40, 40},
         {20, 20, 20, 20},
         9,
         {0, 0, 20, 20},
         {0, 0, 40, 40}},
        {"only left and right borders: three pieces",
         {0, 0, 300, 50},
         {10, 0, 10, 0},
         {10, 0, 10, 0},
         3,
         {0, 0, 10, 50},
         {0, 0, 10, 100}},
        {"narrower than its borders: they shrink in proportion",
         {0, 0, 20, 100},
         {20, 20, 20, 20},
         {30, 20, 10, 20},
         6,
         {0, 0, 15, 20},
         {0, 0, 20, 20}},
        {"exactly as wide as its borders: no middle column",
         {0, 0, 40, 100},
         {20, 20, 20, 20},
         {20, 20, 20, 20},
         6,
         {0, 0, 20, 20},
         {0, 0, 20, 20}},
        {"no borders: one stretched piece",
         {5, 5, 50, 70},
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         1,
         {5, 5, 50, 70},
         {0, 0, 100, 100}},
        {"empty destination: nothing", {0, 0, 0, 50}, {20, 20, 20, 20}, {20, 20, 20, 20}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const auto pieces = Split(c.dest, {0, 0, 100, 100}, c.srcBorders, c.destBorders);
        ASSERT_EQ(pieces.size(), c.pieces) << c.what;
        // With no pieces there is no first one to index, so the empty destination ends here.
        if (pieces.empty()) continue;
        EXPECT_EQ(pieces[0].dest, c.first) << c.what;
        EXPECT_EQ(pieces[0].src, c.firstSrc) << c.what;
        // Equal area catches a gap or an overlap in the pieces that are not compared one by one.
        float area = 0;
        for (const SlicePiece& p : pieces) area += p.dest.w * p.dest.h;
        EXPECT_FLOAT_EQ(area, c.dest.w * c.dest.h) << c.what << ": the pieces tile the destination";
    }
}
