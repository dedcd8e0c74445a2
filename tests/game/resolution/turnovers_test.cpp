/*
 * Drives fumbleCheck, interceptionCheck and resolvePass with scripted random draws and compares
 * the resulting ball position, possession, flags, screen row 24 and credited statistics. The
 * fixtures set up a play that has just been run or thrown; a test then queues its draws in the
 * order the check consumes them, so an added, dropped or reordered draw shifts the later outcomes
 * or leaves some in the queue. The expected positions use one field axis: visitors advance towards
 * ballOn 110, the home team towards 0, so a turnover reverses the direction of yardsToGoal.
 * Touchdown returns also run the convert, which takes its draws from a seeded generator.
 */
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "game/resolution/resolution.hpp"
#include "game/stats/accumulate.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::half;
using duv::testing::PlayFixture;
using duv::testing::row5;
using duv::testing::StatCell;
using duv::testing::statsDiff;

namespace {

// A run by V3 that gained `gain` from the visitors' 30 and may be fumbled (column 17 = 0.5);
// the home slot-18 player (pick(12) = 6 from a draw of 0.5) recovers with return column 84.
struct FumbleFixture : PlayFixture {
    explicit FumbleFixture(int gain, float possession = 1, i16 ballOn = 30) {
        // Possession has to be set before offenseSide() and defenseSide() are used below, because
        // the fumble and return ratings must land on the right teams when a case gives the ball to
        // the home side.
        g.possession = possession;
        g.ballOn = ballOn;
        // Must follow both possession and ballOn, since the distance to goal depends on the two
        // together.
        updateYardsToGoal(g);
        g.offensivePlay = 4;
        g.ballCarrier = 3;
        g.tacklerSlot = 13;
        g.playGain = static_cast<i16>(gain);
        g.offenseSide().ratings[3][17] = 0.5f;
        // Row 10 of the gain table gives 84 + 10 - 6 = 88 yards, longer than the tests' limits, so
        // the cap under test decides the length of the return.
        g.defenseSide().ratings[18][18] = 84; // returns 88 on row 10
        g.defenseSide().ratings[18][19] = 99;
    }
    // Fumbled, the defence recovers with the slot-18 player, return row 10.
    void defenceRecovers() { draws({0.1f, 0.5f, half, 0.99f}); }
};

// The convert after a return touchdown is the kicking game's; its cells of the scoring side's
// place kicker are left out of the comparisons.
void dropConvertCells(Game& g, int side) {
    // Whether the convert is good depends on the seeded draws, so these two cells cannot have
    // fixed expected values. Call this before statsDiff; the kicker's other cells stay under
    // comparison.
    int kicker = g.side(side).specialists[3];
    g.side(side).gameStats[kicker][duv::stat::convertAttempts] = 0;
    g.side(side).gameStats[kicker][duv::stat::convertsGood] = 0;
}

} // namespace

// The two ways to keep the ball: a carrier whose column 17 is 0, and a draw just above his chance
// of 0.5. The second uses one draw and stops there, leaving the statistics untouched.
TEST(FumbleCheck, NoFumble) {
    FumbleFixture never(5);
    never.vis().ratings[3][17] = 0;
    fumbleCheck(never.g); // no draw at all
    EXPECT_EQ(never.g.fumbleLostFlag, 0);

    FumbleFixture missed(5);
    missed.draws({0.51f});
    fumbleCheck(missed.g);
    EXPECT_EQ(missed.g.fumbleLostFlag, 0);
    EXPECT_EQ(missed.drawsLeft(), 0u);
    EXPECT_EQ(statsDiff(missed.g, {}), "");
}

// A draw equal to the fumble chance still fumbles, so 0.5 loses the ball here while 0.51 does not
// in the test above. When the offence recovers, the fumble is credited at once, and gain, ballOn
// and possession stay as they were.
TEST(FumbleCheck, OffenceRecovers) {
    FumbleFixture t(5);
    Game& g = t.g;
    g.soundOption = "Y";
    t.draws({0.5f, 0.81f, half}); // r = f fumbles; the offence's slot 6
    fumbleCheck(g);
    EXPECT_EQ(t.row(24), "FUMBLE!  RECOVERED BY OFFENCE...V6");
    EXPECT_EQ(t.hp.speaker.beeps, 2);
    EXPECT_EQ(g.fumbleLostFlag, 0);
    EXPECT_EQ(g.possession, 1);
    EXPECT_EQ(g.playGain, 5);
    EXPECT_EQ(g.ballOn, 30);
    EXPECT_EQ(statsDiff(g, {{1, 3, duv::stat::fumbles, 1}, {1, 6, duv::stat::fumbleRecoveries, 1}}),
              "");
    EXPECT_EQ(t.drawsLeft(), 0u);
}

// The return starts where the run ended but its cap comes from the line of scrimmage, one yard
// more than its distance from the offence's own goal. Visitors at 30 gaining 5 fumble at 35, and
// 35 - 31 = 4. For the home team at 80 the distance is 110 - 80 = 30, so again 31 yards: 80 - 5 =
// 75, then 75 + 31 = 106. With a gain of 1 the return reaches exactly 0 and is moved to the 1, not
// scored.
TEST(FumbleCheck, DefenceReturnsLimitedByTheLineOfScrimmage) {
    struct {
        const char* name;
        float possession;
        i16 ballOn;
        int gain;
        float longest;
        int returned;
        i16 ballOnAfter;
        float yardsToGo;
    } cases[] = {
        {"visitors fumble at their 30: at most 31", 1, 30, 5, 99, 31, 4, 4},
        {"then at most the recoverer's column 19", 1, 30, 5, 20, 20, 15, 10},
        {"home fumble at its 30 (ballOn 80): at most 31", 2, 80, 5, 99, 31, 106, 4},
        {"a return ending on the goal line is placed on the 1", 1, 30, 1, 99, 31, 1, 1},
    };
    for (const auto& c : cases) {
        FumbleFixture t(c.gain, c.possession, c.ballOn);
        Game& g = t.g;
        // Column 19 is a second cap on the return: 20 cuts the 31 yards to 20, ending at 35 - 20 =
        // 15, while 99 leaves the scrimmage cap in charge.
        g.defenseSide().ratings[18][19] = c.longest;
        t.defenceRecovers();
        fumbleCheck(g);
        // The side that did not have the ball; the credits must move with it when the home team
        // fumbles.
        const int recovering = c.possession == 1 ? 2 : 1;
        EXPECT_EQ(g.returnYards, c.returned) << c.name;
        EXPECT_EQ(g.possession, recovering) << c.name;
        EXPECT_EQ(g.ballOn, c.ballOnAfter) << c.name;
        EXPECT_EQ(g.down, 1) << c.name;
        EXPECT_EQ(g.yardsToGo, c.yardsToGo) << c.name;
        EXPECT_EQ(g.fumbleLostFlag, 1) << c.name;
        EXPECT_EQ(t.row(24), "RETURN OF  " + std::to_string(c.returned) + "  YARDS") << c.name;
        // The carrier's fumble and the play are credited with the down's statistics.
        EXPECT_EQ(statsDiff(g, {{recovering, 18, duv::stat::fumbleRecoveries, 1},
                                {recovering, 18, duv::stat::fumbleReturnYards, c.returned},
                                {recovering, 18, duv::stat::fumbleReturnLong, c.returned}}),
                  "")
            << c.name;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// After a touchdown the state is already that of the coming kick-off, so the run, the fumble and
// the tackle have to be credited inside fumbleCheck, before offensivePlay is cleared. The spot
// works out as 30 - 5 - 31 = -6, past the goal line.
TEST(FumbleCheck, ReturnTouchdownCreditsTheLostFumbleNotAKickOff) {
    FumbleFixture t(-5); // the loss puts the ball at the 25: a 31-yard return scores
    Game& g = t.g;
    t.seeded(); // the convert's own draws, if any
    t.defenceRecovers();
    fumbleCheck(g);
    // Six for the touchdown; the convert may add to it depending on the seeded draws, hence no
    // exact score.
    EXPECT_GE(g.homeScore, 6);
    EXPECT_EQ(g.visitorScore, 0);
    EXPECT_EQ(g.possession, 2);
    EXPECT_EQ(g.fumbleLostFlag, 1);
    EXPECT_EQ(g.convertPending, 1);
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 1);
    EXPECT_EQ(g.ballOn, 75) << "the home team kicks off from its spot";

    const std::vector<StatCell> expected = {
        {2, 18, duv::stat::fumbleRecoveries, 1},
        {2, 18, duv::stat::fumbleReturnYards, 31},
        {2, 18, duv::stat::fumbleReturnLong, 31},
        {2, 18, duv::stat::fumbleReturnTouchdowns, 1},
        {1, 3, duv::stat::rushCarries, 1},
        {1, 3, duv::stat::rushYards, -5},
        {1, 3, duv::stat::fumbles, 1},
        {2, 13, duv::stat::tackles, 1},
    };
    dropConvertCells(g, 2);
    EXPECT_EQ(statsDiff(g, expected), "");

    // The down's statistics step that follows credits nothing for the kick-off to come.
    accumulateStats(g);
    // The same list must still match: a second credit of the run, fumble or tackle would show up
    // here.
    EXPECT_EQ(statsDiff(g, expected), "");
}

namespace {

// A visitors' pass from `ballOn` covered by H20 (hands 5, return column 1: a 0-yard return
// on row 5); interception chance (0.6 - 0.4) * 1.5 = 0.3.
struct InterceptionFixture : PlayFixture {
    // The cover man's ratings go to whichever side is defending, so possession is set first.
    // Passing possession 2 makes the interceptor a visitor and reverses the field.
    InterceptionFixture(int play, i16 ballOn, float possession = 1) {
        g.possession = possession;
        g.ballOn = ballOn;
        updateYardsToGoal(g);
        g.offensivePlay = static_cast<i16>(play);
        g.ballCarrier = 5;
        g.coverPlayer = 20;
        g.passChance = 0.4f;
        g.passChance2 = 0.6f;
        g.defenseSide().ratings[20][24] = 5;
        g.defenseSide().ratings[20][25] = 1;
    }
};

} // namespace

TEST(InterceptionCheck, ChanceFromTheQuarterbacksColumns) {
    struct {
        const char* name;
        float qb3, qb4, noHuddle, r1;
        bool intercepted;
    } cases[] = {
        {"below the chance", 0.4f, 0.6f, 0, 0.29f, true},
        {"above the chance", 0.4f, 0.6f, 0, 0.31f, false},
        {"no-huddle adds 0.03", 0.4f, 0.6f, 1, 0.32f, true},
        {"column 4 not above column 3: never, even on a draw of 0", 0.6f, 0.6f, 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        InterceptionFixture t(16, 40);
        Game& g = t.g;
        g.passChance = c.qb3;
        g.passChance2 = c.qb4;
        g.visitorNoHuddle = c.noHuddle;
        // Both draws are consumed even when the first already rules out an interception, so the
        // pair is queued for each case.
        t.draws({c.r1, 0.1f});
        if (c.intercepted) t.draws({0.5f, half, row5});
        interceptionCheck(g);
        EXPECT_EQ(g.interceptionFlag, c.intercepted ? 1 : 0) << c.name;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// The highest draw that holds the ball follows (hands + 1) / 10 in the rows for 1, 7 and 8: 0.2,
// 0.8 and 0.9. Fractions are rounded first, so 1.6 acts as 2 and holds at 0.3, while 0.4 acts as 0
// and drops even a draw of 0. A rating of -1 holds at 0.99.
TEST(InterceptionCheck, HandsDecideWhetherTheBallIsHeld) {
    struct {
        float hands, r2;
        bool held;
    } cases[] = {
        {0, 0.0f, false},  {1, 0.2f, true},     {1, 0.21f, false},  {7, 0.8f, true},
        {7, 0.81f, false}, {8, 0.9f, true},     {8, 0.91f, false},  {12, 0.9f, true},
        {-1, 0.99f, true}, {0.4f, 0.0f, false}, {1.6f, 0.3f, true},
    };
    for (const auto& c : cases) {
        InterceptionFixture t(16, 40);
        Game& g = t.g;
        g.home.ratings[20][24] = c.hands;
        // The third draw, which chooses the interceptor, is used up even when the ball is then
        // dropped.
        t.draws({0.1f, c.r2, 0.5f});
        if (c.held) t.draws({half, row5});
        interceptionCheck(g);
        EXPECT_EQ(g.interceptionFlag, c.held ? 1 : 0) << c.hands << " " << c.r2;
        EXPECT_EQ(g.possession, c.held ? 2 : 1) << c.hands << " " << c.r2;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.hands << " " << c.r2;
    }
}

// The catch point is the line of scrimmage plus a base and a pick whose sizes depend on the play
// number. The expected values fit pick(n) as n * draw + 0.5 rounded with ties to even: play 15
// gives 15 * 0.99 + 0.5 = 15.35, so 15, plus 10, and 30 + 25 = 55.
TEST(InterceptionCheck, CatchPointByKindOfPass) {
    struct {
        int play;
        float catchDraw;
        i16 ballOn;
    } cases[] = {
        {9, half, 35},                   // pick(5) + 2 = 5
        {12, 0.0f, 32},                  // a draw of 0: pick gives 0, + 2
        {13, half, 48},                  // pick(15) + 10 = 18
        {15, 0.99f, 55}, {16, half, 58}, // pick(15) + 20 = 28
        {19, 0.99f, 65}, {20, half, 83}, // pick(25) + 40 = 53
        {21, 0.02f, 71}, {22, half, 46}, // pick(10) + 10 = 16 (5.5 to even 6)
    };
    for (const auto& c : cases) {
        InterceptionFixture t(c.play, 30);
        Game& g = t.g;
        t.draws({0.1f, 0.1f, 0.5f, c.catchDraw, row5}); // 0-yard return
        interceptionCheck(g);
        EXPECT_EQ(g.ballOn, c.ballOn) << "play " << c.play;
        EXPECT_EQ(g.possession, 2) << "play " << c.play;
        EXPECT_EQ(g.down, 1) << "play " << c.play;
        EXPECT_EQ(g.yardsToGoal, c.ballOn) << "play " << c.play;
        EXPECT_EQ(g.yardsToGo, 10) << "play " << c.play;
        EXPECT_EQ(t.drawsLeft(), 0u) << "play " << c.play;
    }
}

// The pass travels 11 + 40 = 51 yards from 60 to 111, beyond the goal line at 110. No return row
// is drawn, and the home team starts at ballOn 85, its own 25.
TEST(InterceptionCheck, BombFromTheVisitors60CaughtInTheEndZoneIsDownedThere) {
    InterceptionFixture t(20, 60);
    Game& g = t.g;
    // A ball downed in the end zone must clear this, or the old return length would survive into
    // the new play.
    g.returnYards = 44;                 // left over from an earlier return
    t.draws({0.1f, 0.1f, 0.5f, 0.42f}); // pick(25) = 11: caught at ballOn 111
    interceptionCheck(g);
    EXPECT_EQ(t.row(24), "TACKLED IN END ZONE");
    EXPECT_EQ(g.possession, 2);
    EXPECT_EQ(g.ballOn, 85);
    EXPECT_EQ(g.down, 1);
    EXPECT_EQ(g.yardsToGo, 10);
    EXPECT_EQ(g.yardsToGoal, 85);
    EXPECT_EQ(g.returnYards, 0);
    EXPECT_EQ(g.interceptionFlag, 1);
    EXPECT_EQ(statsDiff(g, {{1, 1, duv::stat::passAttempts, 1},
                            {1, 1, duv::stat::passIntercepted, 1},
                            {2, 20, duv::stat::interceptions, 1}}),
              "");
    EXPECT_EQ(t.drawsLeft(), 0u);

    // pick(25) = 10 (10.5 to even): caught on the goal line, returned for 0: put on the 1.
    InterceptionFixture line(20, 60);
    // One yard shorter than the catch above: 60 + 10 + 40 = 110 is the goal line itself, which
    // counts as in play, so a return row is needed.
    line.draws({0.1f, 0.1f, 0.5f, 0.4f, row5});
    interceptionCheck(line.g);
    EXPECT_EQ(line.g.ballOn, 109);
    EXPECT_EQ(line.g.yardsToGoal, 109);
}

// Caught at 60 + 5 = 65 and brought back 10 + 5 - 6 = 9 yards to 56. The second part mirrors this
// for a visiting interceptor, whose return adds to ballOn and whose distance to goal is 110 - 54 =
// 56.
TEST(InterceptionCheck, ReturnsTheBall) {
    InterceptionFixture t(9, 60);
    Game& g = t.g;
    g.home.ratings[20][25] = 10; // 9 yards on row 5
    t.draws({0.1f, 0.1f, 0.5f, half, row5});
    interceptionCheck(g);
    EXPECT_EQ(t.row(24), "RETURNS THE BALL  9  YARDS");
    EXPECT_EQ(g.ballOn, 56);
    EXPECT_EQ(g.possession, 2);
    EXPECT_EQ(g.yardsToGoal, 56);
    EXPECT_EQ(statsDiff(g, {{1, 1, duv::stat::passAttempts, 1},
                            {1, 1, duv::stat::passIntercepted, 1},
                            {2, 20, duv::stat::interceptions, 1},
                            {2, 20, duv::stat::interceptionYards, 9},
                            {2, 20, duv::stat::interceptionLong, 9}}),
              "");

    // The home team's pass from its 50 (ballOn 50): caught at 45, returned to 54.
    InterceptionFixture home(9, 50, 2);
    home.vis().ratings[20][25] = 10;
    home.draws({0.1f, 0.1f, 0.5f, half, row5});
    interceptionCheck(home.g);
    EXPECT_EQ(home.g.ballOn, 54);
    EXPECT_EQ(home.g.possession, 1);
    EXPECT_EQ(home.g.yardsToGoal, 56);
    EXPECT_EQ(home.stat(1, 20, duv::stat::interceptionYards), 9);
    EXPECT_EQ(home.stat(2, 1, duv::stat::passIntercepted), 1);

    // A return that loses ground into the interceptor's own end zone scores for nobody.
    InterceptionFixture back(9, 104);
    // The return of 1 + 1 - 6 = -4 yards would end at 113, behind the home goal line; the ball is
    // placed on the 1 at 109 instead.
    back.draws({0.1f, 0.1f, 0.5f, half, 0.05f}); // caught at 109; return column 1 row 1: -4
    interceptionCheck(back.g);
    EXPECT_EQ(back.g.visitorScore, 0);
    EXPECT_EQ(back.g.homeScore, 0);
    EXPECT_EQ(back.g.ballOn, 109);
    EXPECT_EQ(back.g.possession, 2);
    EXPECT_EQ(back.g.convertPending, 0);
}

// Role 3 brings back the key pause that the fixture's role 4 skips. With no key queued, the pause
// throws and freezes the screen before the return overwrites row 24. The spot is shown as a yard
// line, 110 - 65 = 45.
TEST(InterceptionCheck, NamesTheInterceptorAndTheSpotBeforeThePause) {
    InterceptionFixture t(9, 60);
    t.g.computerRole = 3;
    t.g.soundOption = "Y";
    t.draws({0.1f, 0.1f, 0.5f, half});
    t.hp.screen.locate(24, 1);                        // where the pass left the cover line
    EXPECT_THROW(interceptionCheck(t.g), EndOfInput); // no key for the pause
    EXPECT_EQ(t.row(24), "...INTERCEPTED BY H20 AT THE 45");
    EXPECT_EQ(t.hp.speaker.beeps, 2);
}

// The boundary is exact: a third draw of 0.98 goes to the front defender and 0.9799 stays with the
// cover man. The front path takes one more draw for the slot, 12 + 2 = 14, and uses a short catch
// distance in place of the play's own, ending at 62 instead of 88.
TEST(InterceptionCheck, TwoPercentAreMadeByAFrontDefender) {
    InterceptionFixture t(16, 60);
    Game& g = t.g;
    // A number different from the slot shows that the player is looked up through the line-up; he
    // also replaces the original cover man in coverPlayer.
    g.home.lineup[14] = 33;
    g.home.ratings[33][24] = 5;
    g.home.ratings[33][25] = 1;
    // r = 0.98: not the cover man; pick(4) = 2 (2.5 to even): slot 14; pick(3) = 2 yards.
    t.draws({0.1f, 0.1f, 0.98f, half, half, row5});
    interceptionCheck(g);
    EXPECT_EQ(g.coverPlayer, 33);
    EXPECT_EQ(g.ballOn, 62);
    EXPECT_EQ(t.stat(2, 33, duv::stat::interceptions), 1);
    EXPECT_EQ(t.stat(2, 20, duv::stat::interceptions), 0);
    EXPECT_EQ(t.drawsLeft(), 0u);

    InterceptionFixture cover(16, 60);
    cover.draws({0.1f, 0.1f, 0.9799f, half, row5});
    interceptionCheck(cover.g);
    EXPECT_EQ(cover.g.coverPlayer, 20);
    EXPECT_EQ(cover.g.ballOn, 88);
}

// Unlike a fumble return, this one is not held to the line of scrimmage, and the full 88 yards are
// credited although only 65 were needed to score. The attempt and interception are already in the
// table when the state is set up for the kick-off.
TEST(InterceptionCheck, ReturnTouchdownCreditsTheInterceptionNotAKickOff) {
    InterceptionFixture t(9, 60);
    Game& g = t.g;
    g.home.ratings[20][25] = 84; // 88 yards on row 10: from 65 to -23
    t.seeded();
    t.draws({0.1f, 0.1f, 0.5f, half, 0.99f});
    interceptionCheck(g);
    EXPECT_GE(g.homeScore, 6);
    EXPECT_EQ(g.possession, 2);
    EXPECT_EQ(g.interceptionFlag, 1);
    EXPECT_EQ(g.convertPending, 1);
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 1);
    EXPECT_EQ(g.ballOn, 75);
    EXPECT_EQ(g.down, 1);
    dropConvertCells(g, 2);
    EXPECT_EQ(statsDiff(g, {{1, 1, duv::stat::passAttempts, 1},
                            {1, 1, duv::stat::passIntercepted, 1},
                            {2, 20, duv::stat::interceptions, 1},
                            {2, 20, duv::stat::interceptionYards, 88},
                            {2, 20, duv::stat::interceptionLong, 88},
                            {2, 20, duv::stat::interceptionTouchdowns, 1}}),
              "");
}

// The completion draw of 0 would favour a catch, yet the interception is settled first and wins.
// The quarterback's chances come from his ratings here, not from preset fields, and the text
// continues the cover line already on row 24.
TEST(ResolvePass, InterceptionComesBeforeTheCompletion) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 9;
    g.ballCarrier = 5;
    g.ballOn = 60;
    updateYardsToGoal(g);
    g.visitor.ratings[1][3] = 0.4f;
    g.visitor.ratings[1][4] = 0.6f;
    g.home.ratings[17][25] = 10;
    g.computerRole = 3;
    // completion, cover man (slot 17), rusher, interception pair, interceptor, catch point
    t.draws({0.0f, half, 0.92f, 0.1f, 0.1f, 0.5f, half});
    // The queue ends at the catch point because the pause comes before the return row is drawn.
    EXPECT_THROW(resolvePass(g), EndOfInput); // stops at the pause after the interception
    EXPECT_EQ(t.row(24), "COVERED BY..H17...INTERCEPTED BY H17 AT THE 45");
    EXPECT_EQ(t.drawsLeft(), 0u);
}
