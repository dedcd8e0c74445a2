// A turnover returned for a touchdown, played through the down handler: the convert and the
// kick-off follow, and the turnover's flags are consumed.
#include "common/statcolumns.hpp"
#include "game/flow/flow.hpp"
#include "game/resolution/resolution.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::half;
using duv::testing::PlayFixture;

namespace {

// The visitors' first down at their 40; play calling returns at once (start of a period), so
// the play set here is the one resolved.
struct ReturnTouchdownDown : ::testing::Test, PlayFixture {
    ReturnTouchdownDown() { g.quarterElapsed = 0; }

    void expectKickOffByTheHomeTeam() {
        EXPECT_EQ(g.interceptionFlag, 0);
        EXPECT_EQ(g.fumbleLostFlag, 0);
        EXPECT_EQ(g.convertPending, 0);
        EXPECT_GE(g.homeScore, 6);
        EXPECT_EQ(g.visitorScore, 0);
        EXPECT_EQ(stat(2, g.home.specialists[1], duv::stat::kickoffs), 1)
            << "the home team kicked off";
        EXPECT_EQ(g.possession, 1) << "the visitors received";
        EXPECT_EQ(g.down, 1);
    }
};

} // namespace

TEST_F(ReturnTouchdownDown, InterceptionReturnIsFollowedByTheKickOff) {
    g.offensivePlay = 9;
    g.ballCarrier = 5;
    g.visitor.ratings[1][3] = 0.4f;
    g.visitor.ratings[1][4] = 0.6f;
    g.home.ratings[17][25] = 84; // 88 yards on row 10
    // completion, cover man (slot 17), rusher, interception pair, interceptor, catch point,
    // return row 10; then the convert and the kick-off
    draws({0.0f, half, 0.92f, 0.1f, 0.1f, 0.5f, half, 0.99f});
    seeded();
    playFirstDown(g);
    expectKickOffByTheHomeTeam();
    EXPECT_EQ(stat(2, 17, duv::stat::interceptionTouchdowns), 1);
}

TEST_F(ReturnTouchdownDown, FumbleReturnIsFollowedByTheKickOff) {
    g.offensivePlay = 4;
    g.ballCarrier = 3;
    g.defensiveCall = 1;
    g.visitor.ratings[3][6] = 1;
    g.visitor.ratings[3][17] = 0.5f;
    g.home.ratings[18][18] = 84; // 88 on row 10, held to 41 by the line of scrimmage
    g.home.ratings[18][19] = 99;
    // run: discarded draw, row 1 (a 4-yard loss), tackler, no breakaway; fumble, defence
    // recovers with slot 18, return row 10; then the convert and the kick-off
    draws({0.1f, 0.05f, half, half, 0.1f, 0.5f, half, 0.99f});
    seeded();
    playFirstDown(g);
    expectKickOffByTheHomeTeam();
    EXPECT_EQ(stat(2, 18, duv::stat::fumbleReturnTouchdowns), 1);
    EXPECT_EQ(stat(1, 3, duv::stat::fumbles), 1);
    EXPECT_EQ(stat(1, 3, duv::stat::rushCarries), 1);
}
