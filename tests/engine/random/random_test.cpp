/*
 * Checks the bounds of Random's integer and float ranges, and that its draws depend on the seed
 * alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/Random.h"

namespace engine {
namespace {

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesIncludeIt) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
        const float f = random.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // The four values are 3, 4, 5 and 6. Over 2000 draws each should turn up, so a range that
    // never reaches 6 fails here.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(random.Range(5, 5), 5);  // an empty range gives its bottom
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedReplaysTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Single draws may agree by chance, so one difference in 100 is enough.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace engine
