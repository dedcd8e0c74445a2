/*
 * Checks field goals and converts, from the chance of the kick to the score, the statistics and
 * who has the ball next. Each test places the ball, fixes ratings and return yardages, queues the
 * random draws in the order the code takes them, then runs one kick. The number of draws left over
 * shows which path was taken, so a change in the order or number of draws breaks these tests even
 * when the result is the same. Side 1, the visitors, attacks towards ballOn 110, and side 2
 * towards 0.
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

// The place kicker's column 27 is his convert chance, and columns 28 to 32 are his field goal
// chances by distance. A kick is good when its draw is below the chance, so with a draw of 0.5 a
// value of 1 makes it and 0 misses it.
void setPlaceKicker(KickGame& k, int s, int column, float value) {
    k.g.side(s).ratings[KickGame::placeKicker][column] = value;
}

// The visitors try a field goal with `yardsToGoal` to go.
void lineUpFieldGoal(KickGame& k, int yardsToGoal) {
    // The visitors' goal line is at 110, so 38 yards to go puts the ball on 72.
    k.setPossession(1, 110 - yardsToGoal);
    k.g.offensivePlay = 0;
    k.g.kickType = 3;
}

} // namespace

// The kick is 7 yards longer than yardsToGoal, and the cases sit on the edges of the bands: 12 to
// go is a 19-yard kick in column 28, 13 is 20 yards in column 29, and 53 is 60 yards, the longest
// allowed.
TEST(FieldGoal, DistanceBandChoosesTheKickersColumn) {
    struct Case {
        int yardsToGoal, column;
    } cases[] = {{12, 28}, {13, 29}, {22, 29}, {23, 30}, {32, 30},
                 {33, 31}, {42, 31}, {43, 32}, {53, 32}};
    for (const auto& c : cases) {
        KickGame k;
        lineUpFieldGoal(k, c.yardsToGoal);
        // Only the band's own column makes the kick.
        for (int col = 28; col <= 32; ++col) setPlaceKicker(k, 1, col, col == c.column ? 1 : 0);
        // Clock, the kick's draw, the receivers' choice; a miss would take the spare draws.
        k.draws({clockDraw, plain, plain, plain, plain, plain, plain, plain});
        fieldGoal(k.g);
        EXPECT_EQ(k.g.visitorScore, 3) << "yardsToGoal " << c.yardsToGoal;
        // Eight draws were queued and a good kick takes three, which leaves five.
        EXPECT_EQ(k.drawsLeft(), 5u) << "yardsToGoal " << c.yardsToGoal;
        EXPECT_EQ(k.g.fieldGoalFlag, 1);
    }
}

TEST(FieldGoal, KickerWithNoLongRangeNeverMakesFiftyYards) {
    for (int yardsToGoal : {43, 48, 53}) {
        KickGame k;
        lineUpFieldGoal(k, yardsToGoal);
        // Column 31 is made certain, so reading the neighbouring band by mistake would score.
        setPlaceKicker(k, 1, 31, 1);
        setPlaceKicker(k, 1, 32, 0);
        // Even 0.0, the lowest draw, misses against a chance of 0, because the draw must be
        // strictly below it. The miss then flies 41 yards; from 43 to go, ballOn 67, it lands at
        // 108, short of the goal line.
        k.draws({clockDraw, 0.0f, pickDraw(1, 12), plain, plain, plain});
        fieldGoal(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << yardsToGoal;
        EXPECT_EQ(k.g.visitorScore, 0) << yardsToGoal;
        EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgMissedKicks), 1) << yardsToGoal;
    }
    KickGame k;
    lineUpFieldGoal(k, 42);
    // The same 0.0 draw beats a chance of just 0.01, so the misses above come from the zero rating
    // and not from the draw.
    setPlaceKicker(k, 1, 31, 0.01f);
    k.draws({clockDraw, 0.0f, plain});
    fieldGoal(k.g);
    EXPECT_EQ(k.g.visitorScore, 3) << "a 49-yard kick uses column 31";
}

TEST(FieldGoal, OutOfRangeAttemptIsNotPossible) {
    KickGame k;
    lineUpFieldGoal(k, 54);
    // 54 to go would be a 61-yard kick. The clock still runs, from 100 to 129, and a second draw
    // is still taken, but ball and possession stay where they were.
    k.draws({clockDraw, 0.0f});
    fieldGoal(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.row(24), "NOT POSSIBLE");
    EXPECT_EQ(k.g.quarterElapsed, 129);
    EXPECT_EQ(k.g.fieldGoalFlag, 1);
    EXPECT_EQ(k.g.visitorScore, 0);
    EXPECT_EQ(k.g.possession, 1);
    EXPECT_EQ(k.g.ballOn, 56);
}

TEST(FieldGoal, ComputerScoredUponChoosesToReceiveOrTakeTheBall) {
    // The computer takes the ball on a draw up to and including 0.1 and otherwise receives.
    // Receiving leaves possession with the scoring side, now set to kick off from its own 35:
    // ballOn 35 for the visitors, 110 - 35 = 75 for the home side.
    struct Case {
        const char* name;
        int kicker;
        float choiceDraw;
        const char* message;
        float possession;
        int ballOn;
        float kickAgain;
        i16 kickType;
    } cases[] = {
        {"visitors kicked, home receives", 1, 0.11f, "HOMETEAM ELECTS TO RECIEVE KICK OFF", 1, 35,
         1, 1},
        {"home kicked, visitors receive", 2, 0.9f, "VISITORS ELECTS TO RECEIVE KICK OFF", 2, 75, 1,
         1},
        {"visitors kicked, home takes the ball", 1, 0.1f, "HOMETEAM TAKES THE BALL AT THEIR 35", 2,
         75, 0, 3},
        {"home kicked, visitors take the ball", 2, 0.0f, "VISITORS TAKES THE BALL AT THEIR 35", 1,
         35, 0, 3},
    };
    for (const auto& c : cases) {
        KickGame k;
        // Mirrored spots: the visitors at 80 and the home side at 30 both have 30 yards to go.
        k.setPossession(c.kicker, c.kicker == 1 ? 80 : 30); // 30 yards to go
        k.g.offensivePlay = 0;
        k.g.kickType = 3;
        k.draws({clockDraw, plain, c.choiceDraw});
        fieldGoal(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(k.row(24), c.message) << c.name;
        EXPECT_EQ(k.g.score(c.kicker), 3) << c.name;
        EXPECT_EQ(k.g.possession, c.possession) << c.name;
        EXPECT_EQ(k.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(k.g.kickAgainFlag, c.kickAgain) << c.name;
        EXPECT_EQ(k.g.kickType, c.kickType) << c.name;
        EXPECT_EQ(k.g.offensivePlay, 0) << c.name;
        // Only a side that takes the ball starts a series here. Its own 35 is 75 yards from the
        // goal for either side.
        if (c.kickAgain == 0) {
            EXPECT_EQ(k.g.down, 1) << c.name;
            EXPECT_EQ(k.g.yardsToGo, 10) << c.name;
            EXPECT_EQ(k.g.yardsToGoal, 75) << c.name;
        }
    }
}

TEST(FieldGoal, HumanScoredUponIsAskedUntilHeAnswers) {
    KickGame k;
    k.g.computerRole = 1; // the home side is human
    // The blank passes the pause after the good kick, x is refused and 2 takes the ball, which
    // makes three key requests. A human answers by key, so no third draw is queued.
    k.keys(" x2");
    lineUpFieldGoal(k, 30);
    k.draws({clockDraw, plain});
    fieldGoal(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    ASSERT_EQ(k.kb.shots.size(), 3u);
    EXPECT_EQ(k.shot(0, 24), "FIELD GOAL GOOD!");
    EXPECT_EQ(k.shot(1, 24), "(1) KO AFTER FG   (2) TAKE BALL AT 35");
    EXPECT_EQ(k.shot(2, 24), "(1) KO AFTER FG   (2) TAKE BALL AT 35");
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75);
    EXPECT_EQ(k.g.kickAgainFlag, 0);
}

TEST(FieldGoal, GoodKickIsFollowedByExactlyOneKickOff) {
    KickGame k;
    lineUpFieldGoal(k, 30);
    k.kickoffLength(1, 60);
    k.kickoffReturn(2, 20);
    k.draws({clockDraw, plain, plain});                      // the field goal, home receives
    k.draws({clockDraw, plain, plain, plain, plain, plain}); // the kick-off
    // fieldGoal only sets kickAgainFlag; dispatchKick goes on to the kick-off, which clears it.
    // The kick goes 35 + 60 = 95 and comes back 20 to 75. Taking the ball at the 35 would end on
    // 75 too, so the emptied draw queue is what shows that the kick-off took place.
    dispatchKick(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.g.visitorScore, 3);
    EXPECT_EQ(k.g.kickAgainFlag, 0);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75);
}

TEST(FieldGoal, MissedKickLandsFortyOneToFiftyTwoYardsDownfield) {
    struct Case {
        const char* name;
        int missLength;
        bool returned; // the computer returns from up to 5 yards deep
    } cases[] = {
        {"shortest miss lands at 113", 41, true},
        {"longest miss lands at 124", 52, false},
    };
    for (const auto& c : cases) {
        KickGame k;
        lineUpFieldGoal(k, 38); // ballOn 72, a 45-yard attempt
        setPlaceKicker(k, 1, 31, 0);
        k.puntReturn(2, 0);
        // The miss flies 40 plus a pick from 1 to 12. Length 41 therefore needs pick 1, and 72 +
        // 41 = 113, while length 52 needs pick 12 and lands at 124.
        k.draws({clockDraw, plain, pickDraw(c.missLength - 40, 12), plain, plain});
        // A ball 3 yards deep is run back, which takes one more draw; one 14 yards deep is
        // conceded.
        if (c.returned) k.draws({plain});
        fieldGoal(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(k.g.fgWork, c.missLength) << c.name;
        EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgMissedKicks), 1) << c.name;
        EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgMissedYards), c.missLength)
            << c.name;
        // Either way the ball ends in the home end zone: a single for the place kicker.
        EXPECT_EQ(k.g.visitorScore, 1) << c.name;
        // A miss is played on as a punt, with kickType 2, yet its single must go to the place
        // kicker. singleChoiceFlag has to be back at 0 afterwards, or a later punt single would be
        // credited to him.
        EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgSingles), 1) << c.name;
        EXPECT_EQ(k.stat(1, KickGame::punter, duv::stat::puntSingles), 0) << c.name;
        EXPECT_EQ(k.g.singleChoiceFlag, 0) << c.name;
        EXPECT_EQ(k.g.kickType, 2) << c.name;
        EXPECT_EQ(k.g.fieldGoalFlag, 1) << c.name;
        EXPECT_EQ(k.g.possession, 2) << c.name;
        EXPECT_EQ(k.g.ballOn, 85) << c.name;
        EXPECT_EQ(k.g.puntSingleFlag, c.returned ? 0 : 1) << c.name;
    }
}

TEST(FieldGoal, MissedKickShowsItsMessageBeforeTheReturn) {
    KickGame k;
    k.g.computerRole = 1;   // the pauses wait for keys
    lineUpFieldGoal(k, 50); // a 57-yard attempt from ballOn 60
    setPlaceKicker(k, 1, 32, 0);
    k.puntReturn(2, 40);
    k.draws({clockDraw, plain, pickDraw(1, 12), plain, plain, plain}); // lands at 101
    fieldGoal(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    ASSERT_EQ(k.kb.shots.size(), 2u);
    EXPECT_EQ(k.shot(0, 24), "FIELD GOAL NOT GOOD!");
    EXPECT_EQ(k.shot(1, 24), "FIELDED BY H31 FOR A RETURN OF  40");
    EXPECT_EQ(k.g.possession, 2);
    // No keys are queued, so each pause gets a blank. The miss lands at 60 + 41 = 101 and the
    // 40-yard return brings it to 61.
    EXPECT_EQ(k.g.ballOn, 61);
    EXPECT_EQ(k.g.visitorScore, 0);
}

TEST(FieldGoal, AMissReturnedOutOfTheEndZoneLeavesTheNextSingleToThePunter) {
    KickGame k;
    lineUpFieldGoal(k, 38);
    setPlaceKicker(k, 1, 31, 0);
    k.puntReturn(2, 40);
    k.draws({clockDraw, plain, pickDraw(1, 12), plain, plain, plain});
    fieldGoal(k.g);
    // 72 + 41 = 113, less a 40-yard return, is 73: out of the end zone, so no single is scored on
    // the miss.
    ASSERT_EQ(k.g.ballOn, 73);
    EXPECT_EQ(k.g.singleChoiceFlag, 0);

    // Later the visitors punt into the home end zone and the returner is tackled there.
    k.setPossession(1, 115);
    // This replaces the 40-yard return set above. From 115 a 3-yard return ends at 112, still
    // behind the goal line, so the visitors score one point.
    k.puntReturn(2, 3);
    k.draws({plain, plain, plain});
    returnKick(k.g);
    EXPECT_EQ(k.g.visitorScore, 1);
    EXPECT_EQ(k.stat(1, KickGame::punter, duv::stat::puntSingles), 1);
    EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgSingles), 0);
}

TEST(Convert, ComputerGoesForTwoOnlyWhenItTiesTheGameInTheLastMinute) {
    // The last minute begins after 840 seconds of the fourth quarter, so 841 counts and 840 does
    // not. Two points are tried only from exactly two behind: 20 becomes 22, whereas 21 needs only
    // a normal convert.
    struct Case {
        const char* name;
        float quarter, elapsed, own, other;
        bool twoPoint;
    } cases[] = {
        {"20 against 22 in the last minute", 4, 841, 20, 22, true},
        {"21 against 22 in the last minute", 4, 841, 21, 22, false},
        {"20 against 22 at 14:00", 4, 840, 20, 22, false},
        {"20 against 22 in the third quarter", 3, 899, 20, 22, false},
        {"20 against 22 in overtime", 5, 899, 20, 22, false},
        {"leading 24 to 22", 4, 899, 24, 22, false},
    };
    for (int scorer = 1; scorer <= 2; ++scorer) {
        for (const auto& c : cases) {
            KickGame k;
            k.g.quarter = c.quarter;
            k.g.quarterElapsed = c.elapsed;
            k.g.possession = static_cast<float>(scorer);
            k.g.score(scorer) = c.own;
            // 3 - scorer is the other side: 2 for 1, and 1 for 2.
            k.g.score(3 - scorer) = c.other;
            k.g.kickType = 4;
            k.draws({0.4f}); // good either way
            convertChoice(k.g);
            EXPECT_EQ(k.g.score(scorer), c.own + (c.twoPoint ? 2 : 1))
                << c.name << ", side " << scorer;
            EXPECT_EQ(k.row(24), c.twoPoint ? "Two point convert is good!" : "CONVERT IS GOOD!")
                << c.name;
        }
    }
}

TEST(Convert, HumanChoosesTheKindOfConvert) {
    // The two kinds treat a draw of 0.5 differently: a normal convert with chance 0.5 misses on
    // it, while a two-point try is good up to and including 0.5.
    struct Case {
        const char* keys;
        float draw, kickerChance;
        const char* message;
        float points;
    } cases[] = {
        {"x1", 0.4f, 0.5f, "CONVERT IS GOOD!", 1},
        {"x1", 0.5f, 0.5f, "CONVERT MISSED", 0},
        {"x2", 0.5f, 0.5f, "Two point convert is good!", 2},
        {"x2", 0.51f, 0.5f, "Two point convert is not good!", 0},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.g.computerRole = 2; // the visitors are human
        k.g.possession = 1;
        k.g.visitorScore = 6;
        k.g.kickType = 4;
        setPlaceKicker(k, 1, 27, c.kickerChance);
        k.keys(c.keys);
        k.draws({c.draw});
        convertChoice(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u);
        // The prompt appears twice because x is refused, and the result then pauses on a blank
        // from the empty key queue.
        ASSERT_EQ(k.kb.shots.size(), 3u) << c.message;
        EXPECT_EQ(k.shot(0, 24), "1 Normal Convert  2 Two Point Convert");
        EXPECT_EQ(k.shot(1, 24), "1 Normal Convert  2 Two Point Convert");
        EXPECT_EQ(k.shot(2, 24), c.message);
        EXPECT_EQ(k.g.visitorScore, 6 + c.points) << c.message;
        EXPECT_EQ(k.g.kickAgainFlag, 0) << c.message;
        EXPECT_EQ(k.g.homeScore, 0);
    }
}
