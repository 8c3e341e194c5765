// SPDX-License-Identifier: MIT
#include "phrases/clock_random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(UnitSingleTest, LargestBitsStayBelowOne) {
    EXPECT_LT(UnitSingle(0xFFFFFFFFu), 1.0f);
    // The largest float below 1. Dividing all 32 bits by 2^32 in float would round up to 1.0.
    EXPECT_EQ(UnitSingle(0xFFFFFFFFu), 1.0f - 0x1p-24f);
}

TEST(UnitSingleTest, SpansFromZeroInStepsOfTwoToTheMinus24) {
    EXPECT_EQ(UnitSingle(0), 0.0f);
    EXPECT_EQ(UnitSingle(0x80000000u), 0.5f);
    // 0x100 is the lowest of the top 24 bits: 2^8 / 2^32 = 2^-24.
    EXPECT_EQ(UnitSingle(0x100u), 0x1p-24f);
}

TEST(ClockRandomTest, SeededValuesLieInUnitIntervalAndVary) {
    ClockRandom random;
    random.SeedFromClock();
    std::set<float> values;
    for (int i = 0; i < 10000; ++i) {
        const float r = random.NextSingle();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        values.insert(r);
    }
    // Uniform draws from 2^24 steps would repeat only about three times in 10000, so 9000 leaves
    // ample room for chance.
    EXPECT_GT(values.size(), 9000u);
}

}  // namespace
