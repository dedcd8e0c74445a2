/*
 * Checks how many seconds advanceClock charges for a play, and what happens when they carry the
 * quarter past 900. Each case builds a new TestGame, sets the play's result on it and scripts the
 * draws, so the seconds can be worked out by hand. The clock counts up, from 0 to 900 within a
 * quarter.
 */
#include "game/flow/flow.hpp"

#include "game/clock/clock.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TestGame;

namespace {

// The values of the play just finished, as advanceClock finds them on the game, with the draws it
// should take and the seconds it should add.
struct ClockCase {
    const char* name;
    float kneel, down, incomplete, noHuddle;
    i16 play, gain;
    std::vector<float> draws;
    float expectedSeconds;
};

} // namespace

// A run costs 25 + pick(7), so 26 to 32 seconds, and a gain of 25 adds 3 + pick(4): 32 + 7 = 39 at
// the longest. For an incomplete or out-of-bounds play the second draw alone sets the time, yet
// the first is still taken: out right with 0.01 and 0.999 costs 27.
TEST(AdvanceClock, ChargesTheTimeOfEachKindOfPlay) {
    // pick(n) of a draw r is r*n + 0.5 rounded half to even; r = 0.999 gives n, r = 0.01 gives 1.
    const ClockCase cases[] = {
        {"kneel on first down", 1, 1, 0, 0, 3, 0, {}, 2},
        {"kneel on second down", 1, 2, 0, 0, 3, 0, {}, 22},
        {"kneel on third down", 1, 3, 0, 0, 3, 0, {}, 22},
        {"run of 5, longest draw", 0, 1, 0, 0, 3, 5, {0.999f}, 32},
        {"run of 5, shortest draw", 0, 1, 0, 0, 3, 5, {0.01f}, 26},
        {"incomplete pass", 0, 1, 1, 0, 16, 0, {0.999f, 0.999f}, 27},
        {"out left", 0, 1, 0, 0, 14, 8, {0.999f, 0.01f}, 23},
        {"out right", 0, 1, 0, 0, 15, 8, {0.01f, 0.999f}, 27},
        {"20-yard run gets no bonus", 0, 1, 0, 0, 3, 20, {0.999f}, 32},
        {"25-yard run gets the bonus", 0, 1, 0, 0, 3, 25, {0.999f, 0.999f}, 39},
        {"25-yard run, shortest", 0, 1, 0, 0, 3, 25, {0.01f, 0.01f}, 30},
        {"kick gets no bonus", 0, 1, 0, 0, 0, 40, {0.5f}, 29},
        {"no-huddle incomplete", 0, 1, 1, 1, 16, 0, {0.5f, 0.5f, 0.999f}, 6},
        {"no-huddle out pass", 0, 1, 0, 1, 14, 3, {0.5f, 0.5f, 0.01f}, 4},
        {"no-huddle gain of 30", 0, 1, 0, 1, 3, 30, {0.5f, 0.5f, 0.999f}, 11},
        {"no-huddle gain of 20", 0, 1, 0, 1, 3, 20, {0.5f, 0.01f}, 7},
        {"no-huddle kick", 0, 1, 0, 1, 0, 5, {0.5f, 0.999f}, 12},
        {"no-huddle run", 0, 1, 0, 1, 3, 4, {0.5f, 0.999f}, 10},
    };
    for (const auto& c : cases) {
        TestGame t;
        Game& g = t.g;
        g.quarter = 1;
        g.quarterElapsed = 100;
        g.possession = 1;
        g.kneelTaken = c.kneel;
        g.down = c.down;
        g.incompleteFlag = c.incomplete;
        g.visitorNoHuddle = c.noHuddle;
        g.offensivePlay = c.play;
        g.playGain = c.gain;
        for (float r : c.draws) t.hp.scripted.push(r);
        advanceClock(g);
        EXPECT_EQ(g.quarterElapsed - 100, c.expectedSeconds) << c.name;
        // Together with the seconds this fixes the number of draws, including those whose value
        // makes no difference to the result.
        EXPECT_EQ(t.hp.scripted.remaining(), 0u) << c.name << ": every scripted draw is taken";
        EXPECT_EQ(g.incompleteFlag, c.kneel == 1 ? c.incomplete : 0) << c.name;
    }
}

// With the no-huddle wrongly applied, the play would ask for a second draw and cost far less than
// the full 32 seconds.
TEST(AdvanceClock, TheNoHuddleBelongsToTheSideInPossession) {
    TestGame t;
    t.g.quarter = 1;
    t.g.quarterElapsed = 0;
    t.g.possession = 2;
    t.g.visitorNoHuddle = 1; // the visitors' no-huddle does not apply to the home offence
    t.g.offensivePlay = 3;
    t.g.playGain = 4;
    t.draws({0.999f});
    advanceClock(t.g);
    EXPECT_EQ(t.g.quarterElapsed, 32);
}

TEST(AdvanceClock, QuarterEndDropsTheTimeBeyond900) {
    TestGame t;
    Game& g = t.g;
    g.quarter = 1;
    g.quarterElapsed = 890;
    g.offensivePlay = 3;
    g.playGain = 25;
    t.draws({0.5f, 0.999f}); // 29 + 7 = 36 seconds: 926
    t.seeded();              // the computer's line-up changes at the quarter end
    advanceClock(g);
    EXPECT_EQ(g.quarter, 2);
    // The 26 seconds past 900 are lost, not carried into the second quarter.
    EXPECT_EQ(g.quarterElapsed, 0);
    EXPECT_EQ(g.clockMinutes, 0);
    EXPECT_EQ(g.clockSeconds, 0);
    EXPECT_EQ(g.gameOverFlag, 0);
}

TEST(AdvanceClock, EndOfRegulationAndOvertime) {
    struct Case {
        const char* name;
        float quarter, visitor, home, overtime, expectedOver;
    } cases[] = {
        {"lead after the fourth ends the game", 4, 10, 7, 1, 1},
        {"tie with overtime off ends the game tied", 4, 7, 7, 0, 1},
        {"tie with overtime on goes to quarter 5", 4, 7, 7, 1, 0},
        {"tied fifth period goes on", 5, 14, 14, 1, 0},
        {"tied fifth period goes on even with the rule off", 5, 14, 14, 0, 0},
        {"lead after the sixth period ends it", 6, 17, 14, 1, 1},
        {"third quarter end never ends the game", 2, 30, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TestGame t;
        Game& g = t.g;
        g.quarter = c.quarter;
        // One second short of the end, so the 29-second run finishes the period in every case.
        g.quarterElapsed = 899;
        g.visitorScore = c.visitor;
        g.homeScore = c.home;
        g.overtimeRule = c.overtime;
        g.offensivePlay = 3;
        g.playGain = 2;
        t.draws({0.5f});
        t.seeded(); // the computer's line-up changes when the game goes on
        advanceClock(g);
        // The quarter moves on even when the game is over, so a finished game stands one past its
        // last period.
        EXPECT_EQ(g.quarter, c.quarter + 1) << c.name;
        EXPECT_EQ(g.gameOverFlag, c.expectedOver) << c.name;
    }
}

TEST(AdvanceClock, ScoreboardShowsTheClockOfThePreviousDrawThenTheNewValues) {
    TestGame t;
    Game& g = t.g;
    g.quarter = 2;
    g.quarterElapsed = 420; // 7:00
    // The scoreboard prints these two fields, not quarterElapsed, so they are set to match 420
    // seconds.
    g.clockMinutes = 7;
    g.clockSeconds = 0;
    g.offensivePlay = 3;
    g.playGain = 1;
    t.draws({0.5f}); // 29 seconds: 449 = 7:29
    advanceClock(g);
    EXPECT_EQ(g.clockMinutes, 7);
    EXPECT_EQ(g.clockSeconds, 29);
    // The screen is drawn before the fields are updated, so it still shows 7:00 while they already
    // hold 7:29. Swapping the two steps would break this.
    EXPECT_EQ(t.hp.screen.textAt(4, 45, 5), " 7:00");
}
