// The computer's substitution after an injury.
#include "game/lineups/lineups.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TestGame;

namespace {

// The home team with injuries enforced, 30 dressed players (reserves in slots 25..30).
struct AutoSubstitute : ::testing::Test {
    TestGame t;
    Game& g = t.g;
    TeamSide& home = t.g.home;
    AutoSubstitute() {
        g.injuryRule = 2;
        g.lineupCount = 30;
        for (int p = 1; p <= 40; ++p) home.playerText.edit(p)[2] = home.playerText.edit(p)[3] = "X";
    }
    void positions(int p, const char* first, const char* second) {
        home.playerText.edit(p)[2] = first;
        home.playerText.edit(p)[3] = second;
    }
    void hurt(int p, float n = 2) { home.ratings[p][0] = n; }
    int slotOf(int p) const {
        for (int s = 1; s <= maxPlayers; ++s)
            if (home.lineup[s] == p) return s;
        return 0;
    }
};

} // namespace

TEST_F(AutoSubstitute, FirstPositionBeforeSecondAmongHealthyDressedReserves) {
    positions(7, "SE", "WR");
    positions(26, "WR", "SE"); // second position fits, earlier in the reserves
    positions(27, "SE", "TE"); // injured
    positions(29, "SE", "WR"); // first position fits
    positions(33, "SE", "WR"); // not dressed
    hurt(7);
    hurt(27);
    autoSubstitute(g, 2);
    EXPECT_EQ(home.lineup[7], 29);
    EXPECT_EQ(home.lineup[29], 7);
    EXPECT_EQ(home.ratings[7][0], 2) << "he stays injured, among the reserves";

    // With no first-position reserve, the second-position one is taken.
    home.lineup[7] = 7;
    home.lineup[29] = 29;
    positions(29, "QB", "QB");
    autoSubstitute(g, 2);
    EXPECT_EQ(home.lineup[7], 26);
    EXPECT_EQ(home.lineup[26], 7);
}

TEST_F(AutoSubstitute, WithoutAFittingReserveThePlayerPlaysOnHealthy) {
    positions(3, "F", "RB"); // nobody else plays F
    positions(15, "DT", "DE");
    positions(28, "DT", "DE");
    positions(30, "DT", "DE");
    hurt(3);
    hurt(15);
    hurt(30);
    autoSubstitute(g, 2);
    EXPECT_EQ(home.ratings[3][0], 0) << "healthy again";
    EXPECT_EQ(home.lineup[3], 3);
    EXPECT_EQ(home.lineup[15], 28) << "the search went on with the next slot";
    EXPECT_EQ(home.lineup[28], 15);
    EXPECT_EQ(home.ratings[15][0], 2);
}

TEST_F(AutoSubstitute, OneExchangePerCall) {
    positions(5, "SB", "WR");
    positions(9, "G", "T");
    positions(25, "SB", "WR");
    positions(26, "G", "T");
    hurt(5);
    hurt(9);
    autoSubstitute(g, 2);
    EXPECT_EQ(slotOf(5), 25);
    EXPECT_EQ(slotOf(9), 9);
    autoSubstitute(g, 2);
    EXPECT_EQ(slotOf(9), 26);
}

TEST_F(AutoSubstitute, NothingWhenInjuriesAreOnlyReported) {
    g.injuryRule = 1;
    positions(5, "SB", "WR");
    positions(25, "SB", "WR");
    hurt(5);
    autoSubstitute(g, 2);
    EXPECT_EQ(home.lineup[5], 5);
    EXPECT_EQ(home.ratings[5][0], 2);
}

TEST_F(AutoSubstitute, OnlyTheGivenSide) {
    positions(5, "SB", "WR");
    positions(25, "SB", "WR");
    hurt(5);
    g.visitor.ratings[5][0] = 3;
    autoSubstitute(g, 1);
    EXPECT_EQ(home.lineup[5], 5);
    EXPECT_EQ(g.visitor.lineup[5], 25);
}

TEST_F(AutoSubstitute, TheSearchStopsAtTheRosterWhenTheLeagueDressesMore) {
    // 28 players on the roster, 30 dressed by the league: slots 29 and 30 hold what an earlier
    // team left behind, never a substitute of this team.
    home.playerCount = 28;
    positions(7, "SE", "WR");
    positions(29, "SE", "WR");
    hurt(7);
    autoSubstitute(g, 2);
    EXPECT_EQ(home.lineup[7], 7);
    EXPECT_EQ(home.ratings[7][0], 0) << "nobody fits: he plays on, healthy again";
}
