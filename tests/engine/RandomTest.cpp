/*
 * Pins down the random generator in two ways: exact sequences that must not change, and properties
 * that hold for its draws, such as half-open ranges, even spread and shuffles that lose nothing.
 * Every draw advances the same state, so within a test the order and number of calls decide the
 * later values. All seeds are fixed, which makes even the statistical checks give the same result
 * on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/Random.h"

using Veldane::Engine::Random;

TEST(Random, RawOutputMatchesThePublishedPcg32Sequence) {
    // Reference output of PCG32 for state 42, stream 54.
    Random r(42);
    const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(r.NextUInt(), e);
}

TEST(Random, RangesAndShuffleAreIdenticalOnEveryBuild) {
    // Golden values recorded once: a change here changes every replay and level layout.
    Random a(2024);
    std::vector<int> dice;
    // The dice, the signed range and the two Value calls share one generator. If one of them used
    // a different number of draws, the values after it would shift as well.
    for (int i = 0; i < 12; ++i) dice.push_back(a.Range(6));
    EXPECT_EQ(dice, (std::vector<int>{4, 2, 5, 0, 4, 2, 3, 3, 5, 3, 3, 2}));
    std::vector<int> signedRange;
    for (int i = 0; i < 6; ++i) signedRange.push_back(a.Range(-5, 5));
    EXPECT_EQ(signedRange, (std::vector<int>{0, 0, -4, 2, -5, 1}));
    EXPECT_FLOAT_EQ(a.Value(), 0.038113296f);
    EXPECT_FLOAT_EQ(a.Value(), 0.743671834f);

    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A generator of its own keeps the shuffle's expected order independent of the draws above.
    Random s(7);
    s.Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{7, 1, 3, 8, 2, 4, 5, 6, 0, 9}));
}

TEST(Random, ReseedingRestartsTheSequenceAndSeedsDiffer) {
    Random a(99);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.Range(1000));
    // Twenty draws have moved the state on; seeding again must return to the start, not continue
    // from there.
    a.Seed(99);
    std::vector<int> again;
    for (int i = 0; i < 20; ++i) again.push_back(a.Range(1000));
    EXPECT_EQ(first, again);

    Random b(100);
    std::vector<int> other;
    for (int i = 0; i < 20; ++i) other.push_back(b.Range(1000));
    EXPECT_NE(first, other);
}

TEST(Random, EdgeArguments) {
    Random r(5);
    // Repeating the calls keeps a lucky draw from hiding a wrong bound.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(r.Range(0), 0);
        EXPECT_EQ(r.Range(-7), 0);
        EXPECT_EQ(r.Range(1), 0);
        EXPECT_EQ(r.Range(3, 3), 3);
        // A reversed or empty range gives its first argument back.
        EXPECT_EQ(r.Range(3, -2), 3);
        // The upper bound is excluded, so 4 is the only value between 4 and 5.
        EXPECT_EQ(r.Range(4, 5), 4);
        EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
        EXPECT_EQ(r.Range(2.5f, 1.0f), 2.5f);
        // The span of this range is 2^32 - 1, which does not fit in an int, so the width has to be
        // worked out in a wider or unsigned type.
        const int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float big = r.Range(-1e30f, 1e30f);
        EXPECT_GE(big, -1e30f);
        EXPECT_LT(big, 1e30f);
    }
    // Degenerate arguments make no draw, so they do not shift the sequence.
    Random x(11), y(11);
    x.Range(0);
    x.Range(5, 5);
    x.Range(1.0f, 1.0f);
    EXPECT_EQ(x.NextUInt(), y.NextUInt());
}

TEST(Random, DrawsAreRoughlyUniformAndStayInTheirInterval) {
    Random r(123);
    constexpr int kBuckets = 7;
    constexpr int kDraws = 70000;
    int counts[kBuckets] = {};
    int valueHalves[2] = {};
    // Both start at the opposite end, so the first draw replaces them.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const int v = r.Range(kBuckets);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, kBuckets);
        ++counts[v];
        const float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        ++valueHalves[f < 0.5f ? 0 : 1];
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        const int m = r.Range(-3, 4);
        ASSERT_GE(m, -3);
        ASSERT_LT(m, 4);
        const float g = r.Range(-2.0f, 3.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LT(g, 3.0f);
    }
    // Chi-square with 6 degrees of freedom: 22.5 is the 0.1% critical value.
    double chi = 0;
    // Each bucket expects 70000 / 7 = 10000 draws. A bucket with 10100 adds 100 * 100 / 10000 = 1
    // to the sum.
    const double expected = static_cast<double>(kDraws) / kBuckets;
    for (int c : counts) chi += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chi, 22.5);
    // The margin is 1400 around 35000. One standard deviation is about 132, so only a real skew
    // fails.
    EXPECT_NEAR(valueHalves[0], kDraws / 2, kDraws / 50);
    // About 70 of the 70000 draws should fall below 0.001, and as many above 0.999.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(Random, ShuffleKeepsTheEntriesAndHandlesTinyLists) {
    Random r(3);
    std::vector<int> empty;
    r.Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{42};
    r.Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});

    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) list[i] = i;
    std::vector<int> shuffled = list;
    r.Shuffle(shuffled);
    EXPECT_NE(shuffled, list);
    // Sorting must give 0 to 49 again, which proves that no entry was lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, list);
}
