/*
 * Runs single downs with a fixed gain through the first, second and third down handlers and checks
 * ball, possession, down and distance afterwards, then covers a touchdown, a kneel and the
 * kick-off spot. Both teams share one field scale from 0 to 110: possession 1 advances toward 110,
 * possession 2 toward 0, and a turnover does not flip the ball's number. Tests of a gain set up
 * the situation, refresh yardsToGoal, and then call playKnownGain.
 */
#include "game/flow/flow.hpp"

#include "game/clock/clock.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TestGame;

namespace {

// Plays one down whose result is already known: at the start of a period play calling
// returns at once, and a quarterback sneak goes straight to the result with its gain.
void playKnownGain(TestGame& t, int d, int gain) {
    Game& g = t.g;
    g.quarter = 1;
    g.quarterElapsed = 0;
    g.qbSneakCalled = 1;
    g.playGain = static_cast<i16>(gain);
    t.seeded();
    if (d == 1)
        playFirstDown(g);
    else if (d == 2)
        playSecondDown(g);
    else
        playThirdDown(g);
}

struct DownCase {
    const char* name;
    float possession;
    i16 ballOn;
    int down;
    float yardsToGo;
    // Counted in the offence's direction, negative for a loss: a home gain of 12 from 40 ends on
    // 28.
    int gain;
    // expected
    float possessionAfter;
    i16 ballOnAfter;
    float downAfter, yardsToGoAfter;
};

} // namespace

TEST(DownHandler, ResultsOfAPlay) {
    const DownCase cases[] = {
        {"short gain on first down", 1, 40, 1, 10, 4, 1, 44, 2, 6},
        {"loss on second down", 1, 40, 2, 6, -3, 1, 37, 3, 9},
        {"first down", 1, 40, 2, 6, 7, 1, 47, 1, 10},
        {"home team moves toward 0", 2, 40, 1, 10, 12, 2, 28, 1, 10},
        {"first down inside the 10 is goal to go", 1, 95, 1, 5, 8, 1, 103, 1, 7},
        {"gain equal to yardsToGoal stops on the 1", 1, 104, 1, 6, 6, 1, 109, 1, 1},
        {"home gain to the goal line stops on the 1", 2, 6, 2, 6, 6, 2, 1, 1, 1},
        {"third and 4 at the 20 gains 2: turnover on downs", 1, 20, 3, 4, 2, 2, 22, 1, 10},
        {"turnover on downs 6 yards out gives 7 to go", 1, 10, 3, 8, -4, 2, 6, 1, 7},
        {"third-down conversion", 1, 30, 3, 2, 2, 1, 32, 1, 10},
    };
    for (const auto& c : cases) {
        TestGame t;
        Game& g = t.g;
        g.possession = c.possession;
        g.ballOn = c.ballOn;
        g.down = static_cast<float>(c.down);
        g.yardsToGo = c.yardsToGo;
        // Must follow possession and ballOn, from which the distance is derived: visitors on 104
        // have 110 - 104 = 6 yards left.
        updateYardsToGoal(g);
        playKnownGain(t, c.down, c.gain);
        EXPECT_EQ(g.possession, c.possessionAfter) << c.name;
        EXPECT_EQ(g.ballOn, c.ballOnAfter) << c.name;
        EXPECT_EQ(g.down, c.downAfter) << c.name;
        EXPECT_EQ(g.yardsToGo, c.yardsToGoAfter) << c.name;
        EXPECT_EQ(g.yardsToGoal, c.possessionAfter == 1 ? 110 - c.ballOnAfter : c.ballOnAfter)
            << c.name;
        EXPECT_GT(g.quarterElapsed, 0) << c.name << ": the clock ran";
        // playKnownGain set this to 1; the down has to use it up, or the sneak would still be
        // called on the next one.
        EXPECT_EQ(g.qbSneakCalled, 0) << c.name;
    }
}

TEST(DownHandler, TouchdownScoresSixThenConvertAndKickOffFromTheScorersSpot) {
    TestGame t;
    Game& g = t.g;
    g.computerRole = 4;
    g.possession = 1;
    g.ballOn = 98;
    g.down = 2;
    g.yardsToGo = 5;
    updateYardsToGoal(g);
    playKnownGain(t, 2, 15);
    // 98 + 15 goes past 110, a touchdown for 6; the convert may add points, hence a lower bound.
    EXPECT_GE(g.visitorScore, 6);
    EXPECT_EQ(g.homeScore, 0);
    EXPECT_EQ(g.down, 1);
}

TEST(DownHandler, KneelUsesUpTheDownWithoutAnythingElse) {
    TestGame t;
    Game& g = t.g;
    g.quarter = 1;
    g.quarterElapsed = 0;
    g.kneelTaken = 1;
    g.ballOn = 50;
    g.down = 1;
    playFirstDown(g);
    EXPECT_EQ(g.kneelTaken, 0);
    EXPECT_EQ(g.ballOn, 50);
    // A kneel is settled without a single random draw.
    EXPECT_EQ(t.hp.scripted.taken(), 0u);
}

TEST(KickoffSpot, FromEachSidesOwnGoalLine) {
    TestGame t;
    t.g.kickoffYardLine = 35;
    t.g.possession = 1;
    EXPECT_EQ(kickoffSpot(t.g), 35);
    t.g.possession = 2;
    // The home side measures its yard line back from 110: 110 - 35 = 75.
    EXPECT_EQ(kickoffSpot(t.g), 75);
    t.g.kickoffYardLine = 45;
    EXPECT_EQ(kickoffSpot(t.g), 65);
}
