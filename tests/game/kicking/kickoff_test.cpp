/*
 * Plays kick-offs and onside kicks against scripted random draws and checks the score, field
 * position, messages and statistics that result. A test sets the kicking side and spot, fixes the
 * length and the return, queues the draws in the order the game takes them, then calls kickOff,
 * onsideKick or dispatchKick. Branches take different numbers of draws, so the count left over
 * shows which one ran. The ball position runs from 0 at the visitors' goal line to 110 at the home
 * goal line, with end zones 20 yards deep beyond each: the visitors kick upwards and the home side
 * downwards, so the home 35 is 75.
 */
#include "game/flow/flow.hpp"
#include "game/kicking/kicking.hpp"
#include "tests/game/kicking/kick_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::clockDraw;
using duv::testing::KickGame;
using duv::testing::pickDraw;
using duv::testing::plain;

namespace {

// The draws of a kick-off that is fielded and returned, without boomer or breakaway:
// clock, length row, boomer check, returner, return row, breakaway check.
void fieldedKickDraws(KickGame& k, float returnerDraw = plain) {
    // The order must match the order in which the game draws, because a value is used by whichever
    // check comes next. With plain neither the boomer nor the breakaway check fires, so no extra
    // draw is taken, and the first returner gets the ball.
    k.draws({clockDraw, plain, plain, returnerDraw, plain, plain});
}

} // namespace

TEST(KickOff, SixtyYardKickFromTheVisitors35IsFieldedAtTheHome15) {
    KickGame k;
    k.g.computerRole = 1; // the computer kicks for the visitors; the pauses wait for keys
    k.setPossession(1, 35);
    k.kickoffLength(1, 60);
    k.kickoffReturn(2, 20);
    fieldedKickDraws(k);
    kickOff(k.g);

    EXPECT_EQ(k.drawsLeft(), 0u);
    // The clock draw charges 29 seconds, so the quarter stood at 100 before the kick.
    EXPECT_EQ(k.g.quarterElapsed, 129) << "the clock runs first";
    // There is one screen for each pause: the first after the length is announced, the second
    // after the return. Row 24 is blank again once the kick is over.
    ASSERT_EQ(k.kb.shots.size(), 2u);
    EXPECT_EQ(k.shot(0, 24), "KO IS  60  YDS...");
    EXPECT_EQ(k.shot(0, 25), "Press Any Key");
    EXPECT_EQ(k.shot(1, 24), "FIELDED AT THE  15  BY H28...RETURN OF  20  TO THE  35");
    EXPECT_EQ(k.row(24), "");
    EXPECT_EQ(k.g.possession, 2);
    // The kick lands at 35 + 60 = 95, the home 15. The home side returns toward 0, so 95 - 20 =
    // 75, which the message shows as 110 - 75 = 35.
    EXPECT_EQ(k.g.ballOn, 75);
    EXPECT_EQ(k.g.down, 1);
    EXPECT_EQ(k.g.yardsToGo, 10);
    EXPECT_EQ(k.g.yardsToGoal, 75);
    EXPECT_EQ(k.g.ballCarrier, KickGame::koReturner1);
    EXPECT_EQ(k.g.playGain, 20);
    EXPECT_EQ(k.g.kickStatA, 0);
    EXPECT_EQ(k.g.kickStatB, 0);
}

// The dead-ball lines lie at 130 and -20, and a ball landing exactly on one is still in play. The
// visitors' 35 + 95 = 130 is fielded and comes back 30 yards to 100, while 35 + 96 = 131 scores
// the single. After a single the receivers start at their own 35, which is 75 for the home side
// and 35 for the visitors.
TEST(KickOff, TheDeadBallLineDecidesBetweenFieldedAndSingle) {
    struct Case {
        const char* name;
        int kicker, spot, length;
        bool single;
        int ballOn; // where the receivers start (after a return of 30 when fielded)
    } cases[] = {
        {"visitors' kick landing at 130 is fielded", 1, 35, 95, false, 100},
        {"visitors' kick landing at 131 goes through", 1, 35, 96, true, 75},
        {"home kick landing at -20 is fielded", 2, 75, 95, false, 10},
        {"home kick landing at -21 goes through", 2, 75, 96, true, 35},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.setPossession(c.kicker, c.spot);
        k.kickoffLength(c.kicker, c.length);
        k.kickoffReturn(3 - c.kicker, 30);
        // A kick through the end zone has no returner, so the draws stop after the boomer check.
        if (c.single)
            k.draws({clockDraw, plain, plain});
        else
            fieldedKickDraws(k);
        kickOff(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(k.g.score(c.kicker), c.single ? 1 : 0) << c.name;
        EXPECT_EQ(k.g.possession, 3 - c.kicker) << c.name;
        EXPECT_EQ(k.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(k.g.down, 1) << c.name;
        EXPECT_EQ(k.g.yardsToGo, 10) << c.name;
        if (c.single) {
            EXPECT_EQ(k.row(24),
                      "Ball went through the endzone for a single point - what a boomer!")
                << c.name;
            EXPECT_EQ(k.g.kickStatB, 0) << c.name;
        }
    }
}

// A boomer takes one draw more than a normal kick, between the boomer check and the returner, and
// adds 10 + pick(25) yards. The kick lands at 35 + 65 = 100, and the return of 0 leaves the ball
// there, so the final spot shows the length directly.
TEST(KickOff, BoomerAddsTenTo35Yards) {
    KickGame k;
    k.setPossession(1, 35);
    k.kickoffLength(1, 30);
    k.kickoffReturn(2, 0);
    // The boomer check 0.99, then pick(25) = 25: 30 + 35 = 65 yards, fielded at the home 10.
    k.draws({clockDraw, plain, 0.99f, 0.999f, plain, plain, plain});
    kickOff(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.g.ballOn, 100);
    EXPECT_EQ(k.g.possession, 2);
}

// The returner's longest return works both as a cap and as the breakaway distance: 50 yards with a
// longest of 30 becomes 30, and so does a 10-yard return when the breakaway draw is above 0.98.
// Both limits are strict, so a draw of exactly 0.7 already goes to the second returner and exactly
// 0.98 is not a breakaway.
TEST(KickOff, ReturnerDrawCapAndBreakaway) {
    struct Case {
        const char* name;
        float returnerDraw, breakaway;
        int gain, longest, expected, returner;
    } cases[] = {
        {"draw below 0.7: first returner", 0.69f, plain, 10, 40, 10, KickGame::koReturner1},
        {"draw of 0.7: second returner", 0.7f, plain, 10, 40, 10, KickGame::koReturner2},
        {"a long return is held to the returner's longest", plain, plain, 50, 30, 30,
         KickGame::koReturner1},
        {"a breakaway goes the returner's longest", plain, 0.99f, 10, 30, 30,
         KickGame::koReturner1},
        {"0.98 is no breakaway", plain, 0.98f, 10, 30, 10, KickGame::koReturner1},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.setPossession(1, 35);
        k.kickoffLength(1, 60);
        k.kickoffReturn(2, c.gain, c.longest);
        k.draws({clockDraw, plain, plain, c.returnerDraw, plain, c.breakaway});
        kickOff(k.g);
        EXPECT_EQ(k.g.ballCarrier, c.returner) << c.name;
        EXPECT_EQ(k.g.playGain, c.expected) << c.name;
        // The 60-yard kick lands at 95 and the home side returns toward 0.
        EXPECT_EQ(k.g.ballOn, 95 - c.expected) << c.name;
    }
}

// A return must pass the goal line to score: 35 + 70 = 105, less 105, is 0 and is placed at the 1.
// Inside the 10 the distance to go shrinks to the distance to the goal, so 105 - 99 = 6 gives
// first and 6. From 125 a 10-yard return only reaches 115, still beyond the home goal line at 110,
// and the kickers get a single.
TEST(KickOff, ReturnNearTheGoalLines) {
    struct Case {
        const char* name;
        int length, ret;
        int ballOn, yardsToGo;
        float visitorScore;
    } cases[] = {
        // The visitors kick from their 35; the home team returns toward 0.
        {"return ending on the goal line is placed at the 1", 70, 105, 1, 1, 0},
        {"return to the kickers' 6 gives 6 to go", 70, 99, 6, 6, 0},
        {"return staying in the end zone is a single", 90, 10, 75, 10, 1},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.setPossession(1, 35);
        k.kickoffLength(1, c.length);
        // A longest return of 200 keeps the cap from shortening the returns under test.
        k.kickoffReturn(2, c.ret, 200);
        fieldedKickDraws(k);
        kickOff(k.g);
        EXPECT_EQ(k.g.possession, 2) << c.name;
        EXPECT_EQ(k.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(k.g.down, 1) << c.name;
        EXPECT_EQ(k.g.yardsToGo, c.yardsToGo) << c.name;
        EXPECT_EQ(k.g.visitorScore, c.visitorScore) << c.name;
        EXPECT_EQ(k.g.homeScore, 0) << c.name;
    }
}

TEST(KickOff, ReturnerTackledInHisEndZoneCreditsTheSingleToTheKicker) {
    KickGame k;
    k.g.computerRole = 1;
    k.setPossession(1, 35);
    k.kickoffLength(1, 90); // lands at 125, 15 yards deep in the home end zone
    k.kickoffReturn(2, 10);
    fieldedKickDraws(k);
    kickOff(k.g);
    ASSERT_EQ(k.kb.shots.size(), 2u);
    EXPECT_EQ(k.shot(1, 24), "Tackled in the endzone for a single point");
    EXPECT_EQ(k.g.visitorScore, 1);
    // The point also goes into the kicker's own statistics, not only on the scoreboard.
    EXPECT_EQ(k.stat(1, KickGame::koKicker, duv::stat::kickoffSingles), 1);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75);
    EXPECT_EQ(k.g.yardsToGoal, 75);
}

// kickOff itself plays the convert but not the next kick-off. It leaves the ball with the scoring
// side at its own 35, with the play and kick type set for a kick-off and convertPending still 1,
// so that the caller carries on from there.
TEST(KickOff, ReturnTouchdownPlaysTheConvertAndSetsUpTheScorersKickOff) {
    KickGame k;
    k.g.computerRole = 1; // the home side returns and is asked about the convert
    k.keys("  1");        // the two pauses, then a kicked convert
    k.setPossession(1, 35);
    k.kickoffLength(1, 60);
    k.kickoffReturn(2, 100, 200); // from 95 to -5
    fieldedKickDraws(k);
    k.draws({0.1f}); // the convert: the place kicker's 5 beats any draw
    kickOff(k.g);

    EXPECT_EQ(k.drawsLeft(), 0u);
    ASSERT_GE(k.kb.shots.size(), 3u);
    EXPECT_EQ(k.shot(0, 24), "KO IS  60  YDS...");
    EXPECT_EQ(k.shot(1, 24), "FIELDED AT THE  15  BY H28...RETURN OF  100 ...TOUCHDOWN!!!");
    EXPECT_EQ(k.shot(2, 24), "1 Normal Convert  2 Two Point Convert");
    // Six points for the touchdown and one for the kicked convert.
    EXPECT_EQ(k.g.homeScore, 7);
    EXPECT_EQ(k.stat(2, KickGame::koReturner1, duv::stat::kickoffReturnTouchdowns), 1);
    EXPECT_EQ(k.g.convertPending, 1);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75) << "the home side kicks off from its own 35";
    EXPECT_EQ(k.g.offensivePlay, 0);
    EXPECT_EQ(k.g.kickType, 1);
}

// Here dispatchKick drives the whole sequence, unlike the test above, which calls kickOff alone.
// The draws add up to 6 + 1 + 6 = 13, so a second convert or a third kick-off would need draws
// that were not queued, and a missing one would leave some over. Both flags must be back at 0 at
// the end, or another kick would follow.
TEST(KickOff, OneReturnTouchdownMeansOneConvertAndOneKickOff) {
    KickGame k;
    k.setPossession(1, 35);
    k.g.offensivePlay = 0;
    k.g.kickType = 1;
    k.kickoffLength(1, 60);
    k.kickoffReturn(2, 100, 200);
    k.kickoffLength(2, 60);
    k.kickoffReturn(1, 10, 200);
    fieldedKickDraws(k); // the visitors' kick, returned for a touchdown
    k.draws({0.1f});     // the convert
    fieldedKickDraws(k); // the home side's kick-off: 75 - 60 = 15, returned to 25
    dispatchKick(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u) << "exactly one convert and one more kick-off";
    EXPECT_EQ(k.g.homeScore, 7);
    EXPECT_EQ(k.g.convertPending, 0);
    EXPECT_EQ(k.g.kickAgainFlag, 0);
    EXPECT_EQ(k.g.possession, 1);
    EXPECT_EQ(k.g.ballOn, 25);
    EXPECT_EQ(k.g.down, 1);
}

TEST(KickOff, HumanIsAskedForTheKindOfKickUntilHeAnswers1Or2) {
    KickGame k;
    k.g.computerRole = 3;
    k.g.visitorColour = 12;
    // The x is refused and the prompt stays, which is why the first two screens are the same; the
    // 2 then chooses the onside kick.
    k.keys("x2");
    k.setPossession(1, 35);
    k.draws({clockDraw, 0.05f, pickDraw(2, 3)}); // the onside kick is recovered, 12 yards
    kickOff(k.g);
    ASSERT_GE(k.kb.shots.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Screen& s = k.kb.shots[i];
        EXPECT_EQ(s.rowTrimmed(24), "1 Normal KO  2 Onside KO");
        EXPECT_EQ(s.at(24, 1).fg, 15);
        EXPECT_EQ(s.at(24, 3).fg, 12) << "the kicking side's colour";
        EXPECT_EQ(s.at(24, 14).fg, 15);
        EXPECT_EQ(s.at(24, 16).fg, 12);
    }
    EXPECT_EQ(k.shot(2, 24), "Onside Kick Good!");
    EXPECT_EQ(k.shot(3, 24), "Ball recovered at the  47");
    EXPECT_EQ(k.kb.shots[3].at(24, 1).fg, 14) << "messages return to yellow after the prompt";
    EXPECT_EQ(k.drawsLeft(), 0u);
}

// The lead and the time are both tested at their edges: a deficit of 1 to 8 points, and more than
// 840 seconds gone in the fourth quarter. The time is judged after the clock has run, so 841 is
// set up as 812 + 29.
TEST(KickOff, ComputerKicksOnsideOnlyWhenTrailingBy1To8InTheLastMinute) {
    struct Case {
        const char* name;
        float quarter, elapsed, own, other;
        bool onside;
    } cases[] = {
        {"trailing by 8 in the last minute", 4, 841, 14, 22, true},
        {"trailing by 1 in the last minute", 4, 899, 21, 22, true},
        {"trailing by 9 kicks normally", 4, 841, 13, 22, false},
        {"tied kicks normally", 4, 841, 22, 22, false},
        {"leading kicks normally", 4, 841, 23, 22, false},
        {"at 14:00 exactly kicks normally", 4, 840, 14, 22, false},
        {"third quarter kicks normally", 3, 841, 14, 22, false},
        {"overtime never kicks onside", 5, 841, 14, 22, false},
    };
    for (int kicker = 1; kicker <= 2; ++kicker) {
        for (const auto& c : cases) {
            KickGame k;
            k.g.quarter = c.quarter;
            k.g.quarterElapsed = c.elapsed - 29; // the clock charges 29 seconds first
            k.g.score(kicker) = c.own;
            k.g.score(3 - kicker) = c.other;
            k.setPossession(kicker, kicker == 1 ? 35 : 75);
            k.kickoffLength(kicker, 50);
            k.kickoffReturn(3 - kicker, 10);
            // Onside: clock, recovery draw, pick(3). Normal: six draws.
            fieldedKickDraws(k);
            kickOff(k.g);
            // An onside kick uses only three of the six queued draws, so the three left over tell
            // the two kinds of kick apart.
            EXPECT_EQ(k.drawsLeft(), c.onside ? 3u : 0u) << c.name << ", kicker " << kicker;
        }
    }
}

// Called directly, onsideKick charges no clock, so only the recovery draw and pick(3) are queued.
// The kick travels 10 + pick(3) yards; a recovery draw of 0.1 still succeeds and 0.11 fails. A
// lost ball changes hands where it lies: the home side's 75 - 12 = 63 is shown as 110 - 63 = 47.
TEST(OnsideKick, RecoveredOrLostElevenToThirteenYardsDownfield) {
    struct Case {
        const char* name;
        int kicker, spot;
        float recovery;
        int yards;
        float possession;
        int ballOn;
        const char* first;
        const char* second;
    } cases[] = {
        {"recovered, 11 yards", 1, 35, 0.1f, 1, 1, 46, "Onside Kick Good!",
         "Ball recovered at the  46"},
        {"recovered, 12 yards", 1, 35, 0.0f, 2, 1, 47, "Onside Kick Good!",
         "Ball recovered at the  47"},
        {"recovered, 13 yards", 1, 35, 0.05f, 3, 1, 48, "Onside Kick Good!",
         "Ball recovered at the  48"},
        {"lost by the home side", 2, 75, 0.11f, 2, 1, 63, "Onside Kick failed!",
         "Ball recovered at the  47"},
        {"lost by the visitors", 1, 45, 0.9f, 1, 2, 56, "Onside Kick failed!",
         "Ball recovered at the  54"},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.g.computerRole = 3;
        k.setPossession(c.kicker, c.spot);
        k.draws({c.recovery, pickDraw(c.yards, 3)});
        onsideKick(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
        ASSERT_EQ(k.kb.shots.size(), 2u) << c.name;
        EXPECT_EQ(k.shot(0, 24), c.first) << c.name;
        EXPECT_EQ(k.shot(1, 24), c.second) << c.name;
        EXPECT_EQ(k.g.possession, c.possession) << c.name;
        EXPECT_EQ(k.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(k.g.down, 1) << c.name;
        EXPECT_EQ(k.g.yardsToGo, 10) << c.name;
        // The visitors attack toward 110 and the home side toward 0, so the distance is measured
        // from opposite ends.
        EXPECT_EQ(k.g.yardsToGoal, c.possession == 1 ? 110 - c.ballOn : c.ballOn) << c.name;
    }
}
