// Whole computer-against-computer games on the installation's league data, checking that the
// statistics the plays credit add up on the right side.
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "game/flow/flow.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace duv;
using duv::testing::TempDir;
using duv::testing::TestGame;

namespace {

// Column totals of one side's game statistics.
struct Totals {
    long c[61] = {};
    explicit Totals(const TeamSide& t) {
        for (int p = 1; p <= maxPlayers; ++p)
            for (int s = 1; s <= 60; ++s) c[s] += t.gameStats[p][s];
    }
    long operator[](int s) const { return c[s]; }
};

// The smallest score the side's credited plays account for: touchdowns of every kind,
// converts, field goals and singles (two-point converts and safety touches are not credited
// to anyone).
long creditedPoints(const Totals& t) {
    using namespace duv::stat;
    long touchdowns = t[rushTouchdowns] + t[passTouchdowns] + t[fumbleReturnTouchdowns] +
                      t[interceptionTouchdowns] + t[kickoffReturnTouchdowns] +
                      t[puntReturnTouchdowns];
    long fieldGoals =
        t[fgGoodUnder20] + t[fgGood20to29] + t[fgGood30to39] + t[fgGood40to49] + t[fgGood50Plus];
    return 6 * touchdowns + t[convertsGood] + 3 * fieldGoals + t[kickoffSingles] + t[puntSingles] +
           t[fgSingles];
}

void playQuickGame(std::uint64_t seed, TestGame& t, const TempDir& dir) {
    for (const auto& e : std::filesystem::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file())
            std::filesystem::copy_file(e.path(), dir.path / e.path().filename());
    t.g.io.dir = dir.path;
    t.seeded(seed);
    t.keys("x");     // title screen
    t.keys("VAHBP"); // the league's first two teams, computer against computer
    t.keys("QQ");    // both line-up screens
    t.keys("5");     // post-game menu: leave
    try {
        runProgram(t.g);
        FAIL() << "the program returned instead of leaving";
    } catch (const ProgramExit&) {
    }
}

} // namespace

TEST(QuickGameStatistics, EveryCreditLandsOnTheRightSide) {
    using namespace duv::stat;
    for (std::uint64_t seed : {3u, 41u, 2024u}) {
        TempDir dir("plays-quick");
        TestGame t;
        playQuickGame(seed, t, dir);
        Game& g = t.g;
        ASSERT_EQ(g.gameOverFlag, 1) << "seed " << seed;

        for (int s = 1; s <= 2; ++s) {
            const Totals own(g.side(s)), other(g.side(3 - s));
            const std::string who = "seed " + std::to_string(seed) + " side " + std::to_string(s);

            // A plausible game: both offences ran and threw a fair number of plays.
            EXPECT_GE(own[rushCarries], 8) << who;
            EXPECT_GE(own[passAttempts], 5) << who;
            EXPECT_LE(own[rushCarries] + own[passAttempts], 150) << who;
            EXPECT_LE(own[passCompletions] + own[passIntercepted], own[passAttempts]) << who;
            EXPECT_EQ(own[receptions], own[passCompletions]) << who;
            EXPECT_EQ(own[receivingYards], own[passYards]) << who;
            EXPECT_EQ(own[receivingTouchdowns], own[passTouchdowns]) << who;
            EXPECT_LE(own[fumbleReturnTouchdowns], own[fumbleRecoveries]) << who;
            EXPECT_LE(own[fumbleRecoveries], own[fumbles] + other[fumbles]) << who;

            // Credits of the other side's plays land in this side's table.
            EXPECT_EQ(own[interceptions], other[passIntercepted]) << who;
            EXPECT_EQ(own[tackles], other[rushCarries] - other[rushTouchdowns] + other[receptions] -
                                        other[receivingTouchdowns])
                << who;
            // A kick-off is returned or goes through the end zone for a single; a return
            // tackled in the returner's end zone is a single as well.
            EXPECT_LE(other[kickoffReturns], own[kickoffs]) << who;
            EXPECT_LE(own[kickoffs], other[kickoffReturns] + own[kickoffSingles]) << who;
            EXPECT_LE(own[kickoffSingles], own[kickoffs]) << who;

            // Every point scored by the side is accounted for by its own credits.
            const long points = static_cast<long>(g.score(s));
            EXPECT_GE(points, creditedPoints(own)) << who;
            EXPECT_LE(points - creditedPoints(own), 12) << who;
        }
        EXPECT_EQ(Totals(g.visitor)[fumbles] + Totals(g.home)[fumbles],
                  Totals(g.visitor)[fumbleRecoveries] + Totals(g.home)[fumbleRecoveries])
            << "seed " << seed << ": every fumble is recovered by somebody";
    }
}
