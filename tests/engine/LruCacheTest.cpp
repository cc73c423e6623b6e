/*
 * Exercises a bounded key-value cache through Insert, Find and Erase, then the hash helpers for
 * strings. A successful Find counts as a use, so lookups as well as inserts decide which entry the
 * next Insert drops. Values are counted while alive, which shows that replaced, evicted and erased
 * ones are really destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/LruCache.h"

using namespace Veldane::Engine;

TEST(LruCache, StaysWithinItsBoundDroppingTheLeastRecentlyUsed) {
    LruCache<int, std::string> cache(3);
    cache.Insert(1, "one");
    cache.Insert(2, "two");
    cache.Insert(3, "three");
    ASSERT_NE(cache.Find(1), nullptr);  // 1 is now the most recent; 2 the least
    cache.Insert(4, "four");
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_EQ(*cache.Find(1), "one");
    EXPECT_EQ(*cache.Find(3), "three");
    EXPECT_EQ(*cache.Find(4), "four");
    EXPECT_EQ(cache.evictions(), 1u);

    for (int i = 100; i < 1100; ++i) cache.Insert(i, std::to_string(i));
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(*cache.Find(1099), "1099");
    // The bound of 3 leaves 1097, 1098 and 1099, so 1096 is the newest key that must be gone.
    EXPECT_EQ(cache.Find(1096), nullptr);
}

TEST(LruCache, ReplacingAKeyKeepsOneEntryAndDroppedValuesAreFreed) {
    auto counter = std::make_shared<int>(0);
    struct Owned {
        std::shared_ptr<int> count;
        explicit Owned(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        Owned(Owned&& o) noexcept = default;
        // A moved-from Owned holds a null pointer and must not count down, so the counter equals
        // the number of live values however often the cache moves them.
        ~Owned() {
            if (count) --*count;
        }
    };
    {
        LruCache<int, Owned> cache(2);
        cache.Insert(1, Owned(counter));
        cache.Insert(1, Owned(counter));
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_EQ(*counter, 1);
        cache.Insert(2, Owned(counter));
        cache.Insert(3, Owned(counter));
        EXPECT_EQ(*counter, 2) << "the dropped value was destroyed";
        EXPECT_TRUE(cache.Erase(2));
        EXPECT_FALSE(cache.Erase(2));
        EXPECT_EQ(*counter, 1);
    }
    EXPECT_EQ(*counter, 0);
}

TEST(LruCache, StringHashesDifferForNearbyKeys) {
    EXPECT_NE(HashBytes("Score 100"), HashBytes("Score 101"));
    EXPECT_NE(HashCombine(HashBytes("a"), 24), HashCombine(HashBytes("a"), 25));
    EXPECT_EQ(HashBytes("Level"), HashBytes(std::string("Level")));
}
