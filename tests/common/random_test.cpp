#include "common/random.hpp"
#include "common/rounding.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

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
    // The result is draw * n + 0.5 rounded half to even, so a draw of exactly 0 gives 0.5 and
    // rounds to 0, below the usual 1.
    EXPECT_EQ(pickFrom(0.0f, 10), 0);
    EXPECT_EQ(pickFrom(0.05f, 10), 1);  // 0.5 + 0.5 = 1.0
    EXPECT_EQ(pickFrom(0.1f, 10), 2);   // 1.5 -> 2 (tie to even)
    EXPECT_EQ(pickFrom(0.2f, 10), 2);   // 2.5 -> 2 (tie to even)
    EXPECT_EQ(pickFrom(0.3f, 10), 4);   // 3.5 -> 4
    EXPECT_EQ(pickFrom(0.99f, 10), 10); // 10.4 -> 10
    EXPECT_EQ(pickFrom(0.999999f, 7), 7);
}

// pick's rounding in line is roundInt's: every tie, its neighbours and the draws of a seeded
// generator for many n, and the values outside the usual range (scripted draws).
TEST(Pick, RoundsAsRoundIntDoes) {
    auto expectSame = [](float r, int n) {
        ASSERT_EQ(pickFrom(r, n), roundInt(r * static_cast<float>(n) + 0.5f)) << r << " " << n;
    };
    SeededRandom seeded(7);
    for (int n = 1; n <= 120; ++n) {
        // The draws k / 2^24 nearest to each tie, r * n a whole number.
        for (int whole = 0; whole <= n; ++whole) {
            const std::int64_t k = (std::int64_t{whole} << 24) / n;
            for (std::int64_t d = -2; d <= 2; ++d)
                if (k + d >= 0 && k + d < (std::int64_t{1} << 24))
                    expectSame(static_cast<float>(k + d) / 16777216.0f, n);
        }
        for (int i = 0; i < 2000; ++i) expectSame(seeded.next(), n);
    }
    for (float r :
         {-0.0f, -0.3f, -1.0f, 1.0f, 1.5f, 1e6f, 3e7f, -3e7f, 1e30f,
          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        for (int n : {1, 7, 10, 1000}) expectSame(r, n);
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
    // Slot 0 is there because a draw of 0 picks 0. With 70000 picks over 1 to 10, about 7000 are
    // expected in each slot, so 5000 leaves wide room.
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

// The generator's outputs are part of every stored seed's meaning (replays, the regression
// catalogue): pinned here, well past the first batch the generator makes ahead, and the same
// whether they are taken as bits or as draws, in any mix.
TEST(SeededRandom, OutputsArePinnedAndTheSameAsBitsOrDraws) {
    struct Case {
        std::uint64_t seed;
        std::uint32_t first[6];
    } cases[] = {
        {0, {3737715805u, 2584255861u, 2876756834u, 3286328325u, 1553311962u, 1625202774u}},
        {42, {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u, 2554630222u}},
        {0xFFFFFFFFFFFFFFFFull,
         {477689756u, 2493998634u, 555695776u, 607808419u, 61340979u, 301466976u}},
    };
    for (const Case& c : cases) {
        SeededRandom bits(c.seed), draws(c.seed), mixed(c.seed);
        for (std::uint32_t want : c.first) EXPECT_EQ(bits.nextBits(), want) << c.seed;
        // A draw is the top 24 bits divided by 2^24. A float holds these exactly, so even the
        // largest, 16777215 / 16777216, stays below 1.
        EXPECT_EQ(draws.draw(), static_cast<float>(c.first[0] >> 8) / 16777216.0f);
        EXPECT_EQ(pick(draws, 10), pickFrom(static_cast<float>(c.first[1] >> 8) / 16777216.0f, 10));
        SeededRandom reference(c.seed);
        for (int i = 0; i < 1000; ++i) {
            const std::uint32_t want = reference.nextBits();
            // Each call, in either form, must use up exactly one output, or mixed falls out of
            // step with reference.
            if (i % 3 == 0)
                ASSERT_EQ(mixed.draw(), static_cast<float>(want >> 8) / 16777216.0f) << i;
            else
                ASSERT_EQ(mixed.nextBits(), want) << i;
        }
    }
    // Further on in the sequence of seed 42 (outputs 200 to 202).
    SeededRandom r(42);
    for (int i = 0; i < 200; ++i) r.nextBits();
    const std::uint32_t later[] = {130998464u, 3740921390u, 4109982736u};
    for (std::uint32_t want : later) EXPECT_EQ(r.nextBits(), want);
}
