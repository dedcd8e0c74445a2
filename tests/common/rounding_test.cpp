/*
 * Checks that doubles round to the nearest integer with ties going to the even neighbour, and that
 * out-of-range values stop at the target type's limits. One table feeds the same input to the
 * long, int and 16-bit forms and to the optional form, which comes back empty where the others
 * clamp.
 */
#include "common/rounding.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace duv;

TEST(Rounding, HalfToEvenAndNeverBeyondTheType) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        long asLong;
        int asInt;
        std::int16_t as16;
        // Judged on the rounded value, not the input: -32768.5 lies below the type's range, yet
        // ties to -32768 and fits.
        bool fits16;
    } cases[] = {
        {2.5, 2, 2, 2, true},
        {3.5, 4, 4, 4, true},
        {-2.5, -2, -2, -2, true},
        {-0.5, 0, 0, 0, true},
        {32767.4, 32767, 32767, 32767, true},
        {32767.5, 32768, 32768, 32767, false}, // ties to even: 32768
        {-32768.5, -32768, -32768, -32768, true},
        {-32769, -32769, -32769, -32768, false},
        {1e20, std::numeric_limits<long>::max(), std::numeric_limits<int>::max(), 32767, false},
        {-1e20, std::numeric_limits<long>::min(), std::numeric_limits<int>::min(), -32768, false},
        {3e9, 3000000000L, std::numeric_limits<int>::max(), 32767, false},
        {inf, std::numeric_limits<long>::max(), std::numeric_limits<int>::max(), 32767, false},
        {-inf, std::numeric_limits<long>::min(), std::numeric_limits<int>::min(), -32768, false},
        {nan, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfEven(c.v), c.asLong) << c.v;
        EXPECT_EQ(roundInt(c.v), c.asInt) << c.v;
        EXPECT_EQ(roundInt16(c.v), c.as16) << c.v;
        EXPECT_EQ(roundedIfFits<std::int16_t>(c.v).has_value(), c.fits16) << c.v;
        if (c.fits16) {
            EXPECT_EQ(*roundedIfFits<std::int16_t>(c.v), c.as16) << c.v;
        }
    }
    // The limits of a long themselves.
    EXPECT_FALSE(roundedIfFits<long>(9223372036854775808.0).has_value());
    // -2^63 is the lowest 64-bit long and fits, while 2^63 is one past the highest. That highest
    // value has no exact double and converts to 2^63, so a plain "not greater than max" test would
    // wrongly accept it.
    EXPECT_TRUE(roundedIfFits<long>(-9223372036854775808.0).has_value());
}
