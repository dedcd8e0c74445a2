/*
 * Checks what afterDown does with a kick-off still owed after a safety when a new half or overtime
 * opens, when play simply goes on, and when the game is over. The fixture sets quarter, score and
 * the safetyChoice flag and supplies fixed random draws. Each test then calls afterDown and reads
 * back the flag, the ball or clock, and the number of draws taken, which shows whether a kick-off
 * was played.
 */
#include "game/flow/flow.hpp"

#include "game/clock/clock.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TestGame;

namespace {

// A quick game whose last down was a kneel-down safety touch (the kick-off it brings is
// pending) or the same down without the safety.
struct AfterSafety {
    TestGame t;
    AfterSafety(bool safetyPending, float quarter, float visitorScore, float homeScore) {
        Game& g = t.g;
        g.computerRole = 4;
        g.quarter = quarter;
        g.quarterElapsed = 0;
        g.visitorScore = visitorScore;
        g.homeScore = homeScore;
        g.overtimeRule = 1;
        g.openingReceiver = 2;
        g.possession = 2;
        // kickoffSpot depends on possession, so possession has to be assigned first.
        g.ballOn = kickoffSpot(g);
        g.offensivePlay = 0;
        g.kickType = 1;
        g.safetyChoice = safetyPending ? 1 : 0;
        // The draws run 0.7, 0.3, 0.7 and so on in every fixture, so two games built with the same
        // quarter and score differ only in safetyChoice.
        for (int i = 0; i < 400; ++i) t.hp.scripted.push(i % 2 ? 0.3f : 0.7f);
    }
};

} // namespace

TEST(AfterDown, TheKickOffOpeningTheSecondHalfOrOvertimeReplacesAPendingSafetyKickOff) {
    struct Case {
        const char* name;
        float quarter, visitorScore, homeScore;
    } cases[] = {{"half time", 3, 2, 0}, {"overtime", 5, 9, 9}};
    for (const auto& c : cases) {
        for (bool firstDown : {true, false}) {
            AfterSafety withSafety(true, c.quarter, c.visitorScore, c.homeScore);
            AfterSafety without(false, c.quarter, c.visitorScore, c.homeScore);
            EXPECT_FALSE(afterDown(withSafety.t.g, firstDown)) << c.name;
            afterDown(without.t.g, firstDown);
            const Game& a = withSafety.t.g;
            const Game& b = without.t.g;
            EXPECT_EQ(a.safetyChoice, 0) << c.name;
            // Exactly the one kick-off was played: the same draws, the same ball.
            EXPECT_GT(without.t.hp.scripted.taken(), 0u) << c.name;
            EXPECT_EQ(withSafety.t.hp.scripted.taken(), without.t.hp.scripted.taken()) << c.name;
            EXPECT_EQ(a.ballOn, b.ballOn) << c.name;
            EXPECT_EQ(a.possession, b.possession) << c.name;
            EXPECT_EQ(a.quarterElapsed, b.quarterElapsed) << c.name;
        }
    }
}

TEST(AfterDown, ASafetyKickOffIsStillPlayedWhenPlayGoesOn) {
    AfterSafety a(true, 2, 2, 0);
    // With 400 already elapsed the quarter is under way, so no opening kick-off can stand in for
    // the one owed.
    a.t.g.quarterElapsed = 400;
    a.t.g.possession = 1;
    a.t.g.ballOn = kickoffSpot(a.t.g);
    EXPECT_FALSE(afterDown(a.t.g, false));
    EXPECT_EQ(a.t.g.safetyChoice, 0);
    EXPECT_GT(a.t.g.quarterElapsed, 400); // the kick-off ran the clock
}

TEST(AfterDown, AGameEndedOnASafetyLeavesNoKickOffForTheNextGame) {
    for (bool firstDown : {true, false}) {
        AfterSafety a(true, 5, 2, 0);
        Game& g = a.t.g;
        g.gameOverFlag = 1;
        // afterDown reads this key itself, so it must be queued before the call.
        a.t.keys("4"); // the post-game menu: play another game
        EXPECT_TRUE(afterDown(g, firstDown));
        EXPECT_EQ(g.safetyChoice, 0) << firstDown;
        EXPECT_EQ(a.t.hp.scripted.taken(), 0u) << firstDown << ": no kick-off played";
    }
}
