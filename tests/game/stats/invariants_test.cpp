// The box-score checks: a consistent game passes, and each kind of broken figure is named.
#include "common/statcolumns.hpp"
#include "game/stats/invariants.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace duv;

namespace {

// Visitors score a rushing touchdown and the convert (7); the home team kicks a field goal and
// a single (4). Everything else is consistent with that.
struct BoxScoreGame {
    HeadlessPlatform hp;
    Game g{hp.platform()};
    BoxScoreGame() {
        g.leagueTeams[1] = {"AVILLE", "Aville Anchors", "AV.TM", "AV.SEA"};
        g.leagueTeams[2] = {"BTON", "Bton Badgers", "BT.TM", "BT.SEA"};
        g.visitorTeamIndex = 1;
        g.homeTeamIndex = 2;
        for (int s = 1; s <= 2; ++s) {
            TeamSide& t = g.side(s);
            t.name = g.leagueTeams[static_cast<std::size_t>(s)][0];
            t.playerCount = 3;
            for (int p = 1; p <= 3; ++p)
                t.playerText.edit(static_cast<std::size_t>(p))[1] =
                    (s == 1 ? "Ava" : "Bob") + std::to_string(p);
        }
        auto& v = g.visitor.gameStats;
        auto& h = g.home.gameStats;
        v[1][duv::stat::rushCarries] = 12;
        v[1][duv::stat::rushYards] = 60;
        v[1][duv::stat::rushLong] = 25;
        v[1][duv::stat::rushTouchdowns] = 1;
        v[2][duv::stat::passAttempts] = 10;
        v[2][duv::stat::passCompletions] = 6;
        v[2][duv::stat::passYards] = 80;
        v[3][duv::stat::receptions] = 6;
        v[3][duv::stat::receivingYards] = 80;
        v[3][duv::stat::convertAttempts] = 1;
        v[3][duv::stat::convertsGood] = 1;
        v[3][duv::stat::fumbles] = 1;
        h[1][duv::stat::tackles] = 16; // with the one below: 12 carries + 6 catches - 1 touchdown
        h[2][duv::stat::tackles] = 1;
        h[2][duv::stat::fumbleRecoveries] = 1;
        h[3][duv::stat::fgAttempts30to39] = 1;
        h[3][duv::stat::fgGood30to39] = 1;
        h[3][duv::stat::puntSingles] = 1;
        g.visitorScore = 7;
        g.homeScore = 4;
    }
};

} // namespace

TEST(BoxScore, AConsistentGameHasNoViolations) {
    BoxScoreGame t;
    EXPECT_EQ(boxScoreViolations(t.g), std::vector<std::string>{});
    // A safety touch or two-point convert adds 2 points no player is credited with.
    t.g.visitorScore = 9;
    EXPECT_EQ(boxScoreViolations(t.g), std::vector<std::string>{});
}

TEST(BoxScore, EachBrokenFigureIsNamed) {
    struct Case {
        const char* what;
        std::function<void(Game&)> spoil;
        const char* message;
    } cases[] = {
        {"a point nobody scored", [](Game& g) { g.visitorScore = 8; }, "visitors AVILLE: score 8"},
        {"fewer points than credited", [](Game& g) { g.homeScore = 3; }, "home BTON: score 3"},
        {"a completion nobody caught",
         [](Game& g) { g.visitor.gameStats[2][duv::stat::passCompletions] = 7; },
         "receptions 6, completions 7"},
        {"receiving yards not thrown",
         [](Game& g) { g.visitor.gameStats[3][duv::stat::receivingYards] = 81; },
         "receiving yards 81, passing yards 80"},
        {"a touchdown pass nobody caught",
         [](Game& g) { g.visitor.gameStats[2][duv::stat::passTouchdowns] = 1; },
         "receiving touchdowns 0, passing touchdowns 1"},
        {"a missing tackle", [](Game& g) { g.home.gameStats[2][duv::stat::tackles] = 0; },
         "carries and catches short of a touchdown 17, tackles by the other side 16"},
        {"a negative long gain",
         [](Game& g) { g.home.gameStats[1][duv::stat::puntReturnLong] = -3; },
         "Bob1 puntReturnLong -3"},
        {"a fumble nobody recovered",
         [](Game& g) { g.home.gameStats[2][duv::stat::fumbleRecoveries] = 0; },
         "fumbles 1, recoveries 0"},
    };
    for (const Case& c : cases) {
        BoxScoreGame t;
        c.spoil(t.g);
        std::vector<std::string> found = boxScoreViolations(t.g);
        ASSERT_EQ(found.size(), 1u) << c.what << ": " << ::testing::PrintToString(found);
        EXPECT_NE(found[0].find(c.message), std::string::npos) << c.what << ": " << found[0];
    }
}

// A kick-off is returned or goes through the end zone for a single; a return tackled in the
// returner's own end zone is a single too, so returns and singles may add up to one more than
// the kick-offs for each such return. An onside kick is neither a kick-off nor a return.
TEST(BoxScore, KickOffsAreReturnedOrSingles) {
    struct Case {
        const char* what;
        int kickoffs, returns, singles;
        bool holds;
    } cases[] = {
        {"every kick-off returned", 3, 3, 0, true},
        {"one through the end zone", 3, 2, 1, true},
        {"one return tackled in the end zone", 3, 3, 1, true},
        {"one through, one tackled in the end zone", 3, 2, 2, true},
        {"all through the end zone", 2, 0, 2, true},
        {"onside kicks only", 0, 0, 0, true},
        {"a return of no kick-off", 3, 4, 0, false},
        {"a kick-off neither returned nor a single", 3, 1, 1, false},
        {"more singles than kick-offs", 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        BoxScoreGame t;
        t.g.visitor.gameStats[1][duv::stat::kickoffs] = static_cast<i16>(c.kickoffs);
        t.g.visitor.gameStats[1][duv::stat::kickoffSingles] = static_cast<i16>(c.singles);
        t.g.home.gameStats[3][duv::stat::kickoffReturns] = static_cast<i16>(c.returns);
        t.g.visitorScore += static_cast<float>(c.singles);
        std::vector<std::string> found = boxScoreViolations(t.g);
        if (c.holds) {
            EXPECT_EQ(found, std::vector<std::string>{}) << c.what;
        } else {
            ASSERT_EQ(found.size(), 1u) << c.what << ": " << ::testing::PrintToString(found);
            EXPECT_NE(found[0].find("visitors AVILLE: kick-offs " + std::to_string(c.kickoffs) +
                                    ", returned by the other side " + std::to_string(c.returns)),
                      std::string::npos)
                << c.what << ": " << found[0];
        }
    }
}
