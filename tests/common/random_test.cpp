#include "common/random.hpp"
#include "common/rounding.hpp"

#include <gtest/gtest.h>

using namespace duv;

TEST(Rounding, HalfToEven) {
    struct Case {
        double in;
        long out;
    } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2},  {0.5, 0},  {1.5, 2},
                 {67.5, 68}, {66.5, 66}, {2.4999, 2}, {-0.6, -1}};
    for (auto c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(Pick, DrawOfZeroGivesZeroAndTiesGoToEven) {
    EXPECT_EQ(pickFrom(0.0f, 10), 0);
    EXPECT_EQ(pickFrom(0.05f, 10), 1);  // 0.5 + 0.5 = 1.0
    EXPECT_EQ(pickFrom(0.1f, 10), 2);   // 1.5 -> 2 (tie to even)
    EXPECT_EQ(pickFrom(0.2f, 10), 2);   // 2.5 -> 2 (tie to even)
    EXPECT_EQ(pickFrom(0.3f, 10), 4);   // 3.5 -> 4
    EXPECT_EQ(pickFrom(0.99f, 10), 10); // 10.4 -> 10
    EXPECT_EQ(pickFrom(0.999999f, 7), 7);
}

TEST(Pick, SeededDrawsStayInRangeAndRepeat) {
    SeededRandom a(42), b(42);
    for (int i = 0; i < 10000; ++i) {
        float r = a.draw();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ASSERT_EQ(r, b.draw());
    }
    SeededRandom c(42);
    int counts[11] = {};
    for (int i = 0; i < 70000; ++i) counts[pick(c, 10)]++;
    for (int v = 1; v <= 10; ++v) EXPECT_GT(counts[v], 5000) << v;
}

TEST(ScriptedRandom, FailsWhenMoreDrawsAreTakenThanScripted) {
    ScriptedRandom r({0.25f, 0.5f});
    EXPECT_EQ(r.draw(), 0.25f);
    EXPECT_EQ(r.draw(), 0.5f);
    EXPECT_THROW(r.draw(), ScriptExhausted);
}
