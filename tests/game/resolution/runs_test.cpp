/*
 * Exercises how a single running play is resolved: ratings, defensive call, formation, blitz and
 * line sums are turned into a gain-table column, and queued random draws supply the row, the
 * tackler and a possible breakaway. The tests build a fixture, write the ratings and calls that
 * matter, queue draws in the order the resolver consumes them, call it, and read the gain, the
 * screen rows or the statistics back from the game. Tackler choice and the quarterback sneak are
 * also driven directly. Because draws are matched by position, a change in how many the resolver
 * takes, or when, shifts the meaning of the later ones.
 */
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "game/resolution/resolution.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace duv;
using duv::testing::half;
using duv::testing::PlayFixture;
using duv::testing::row5;
using duv::testing::statsDiff;

namespace {

// A run by the visitors from their 40; the tackler is the home slot-13 player.
struct RunCase {
    // The defaults give column 10 + 5 - 5 - 5 = 5 (runner, blocker, tackler, run call), a gain of
    // 4, so a case names only what it moves away from that.
    const char* name;
    int play = 4;
    int runner = 3;
    float base = 10;   // the runner's columns 6 and 7
    float blocker = 5; // column 1 of the play's blocking slot (runs 2..6)
    float sumA = 0;    // visitors' line sum A
    float sumB = 0;    // home line sum B
    float tackle = 5;  // the tackler's column 1
    int call = 1;      // defensive call
    float formation = 4;
    float blitz = 0;
    float longest = 99; // the runner's column 8
    float lead3 = 0;    // column 39 of the slot-3 and slot-4 players
    float lead4 = 0;
    // Taken in order: a discarded draw, the table row, the tackler, then r1 for the breakaway. A
    // fifth value is needed only when the play asks for more, as with r1 = 0.99 or a draw play
    // against a blitz.
    std::vector<float> draws{0.1f, row5, half, half};
    int gain = 0;
};

// The slot whose column 1 must hold the blocker rating for this play. Zero means the play has no
// single blocking slot (the sweeps and the draw), and the caller then leaves the ratings alone.
int blockingSlotOf(int play) {
    switch (play) {
    case 2: return 11;
    case 3: return 9;
    case 4: return 8;
    case 5: return 10;
    case 6: return 12;
    default: return 0;
    }
}

} // namespace

// Worked example for the draw play: 10 for the runner, +2 for the rounded half of the line
// difference, -5 for the tackler, +5 for the blitz call and +5 for the extra draw make column 17,
// hence 16 yards. A run call takes 5 off the column where the pass call adds 5. The column is held
// to at least 1, and column 8 of the runner caps the result last, after the breakaway bonus.
TEST(ResolveRun, GainFromRatingsCallFormationBoundsAndBreakaways) {
    // Gain table: column + row - 6; the row draw gives row 5, so the gain is u - 1.
    const RunCase cases[] = {
        {.name = "sweep by B 23 against 3-3-6 and a pass call is held at 26",
         .play = 1,
         .base = 23,
         .tackle = 0,
         .call = 2,
         .formation = 6,
         .gain = 25},
        {.name = "sweep by B 24 against 3-3-6 and a pass call is held at 29",
         .play = 1,
         .base = 24,
         .tackle = 0,
         .call = 2,
         .formation = 6,
         .gain = 28},
        {.name = "weak runner against the run call reads column 1",
         .base = 1,
         .blocker = 0,
         .tackle = 10,
         .gain = 0},
        {.name = "MIDDLE reads slot 8", .play = 4, .blocker = 7, .gain = 6},
        {.name = "LT reads slot 11", .play = 2, .blocker = 9, .gain = 8},
        {.name = "LG reads slot 9", .play = 3, .blocker = 9, .gain = 8},
        {.name = "RG reads slot 10", .play = 5, .blocker = 9, .gain = 8},
        {.name = "RT reads slot 12", .play = 6, .blocker = 9, .gain = 8},
        {.name = "the team's second player gets the lead blocking",
         .runner = 2,
         .lead3 = 1,
         .lead4 = 2,
         .gain = 13},
        {.name = "lead blocking only for player 2", .runner = 3, .lead3 = 1, .lead4 = 2, .gain = 4},
        {.name = "sweep right blocks with half the line difference, 3.5 to even 4",
         .play = 7,
         .sumA = 9,
         .sumB = 2,
         .call = 2,
         .gain = 13},
        {.name = "formation 3 adds 3", .formation = 3, .gain = 7},
        {.name = "formation 8 adds 5", .formation = 8, .gain = 9},
        {.name = "an unknown formation adds nothing", .formation = 5, .gain = 4},
        {.name = "draw against a level-3 blitz: 2.5 rounds to 2, then + round(0.5*9+0.5)",
         .play = 8,
         .sumA = 7,
         .sumB = 2,
         .call = 5,
         .blitz = 3,
         .draws = {0.1f, row5, half, half, half},
         .gain = 16},
        {.name = "a blitz against another run draws nothing more",
         .blocker = 7,
         .call = 5,
         .blitz = 3,
         .gain = 16},
        {.name = "r1 above 0.99 breaks away to column 8",
         .longest = 40,
         .draws = {0.1f, row5, half, 0.995f},
         .gain = 40},
        {.name = "r1 exactly 0.99 adds round(r2 * 15): 1.5 to even 2",
         .blocker = 7,
         .draws = {0.1f, row5, half, 0.99f, 0.1f},
         .gain = 8},
        {.name = "r1 exactly 0.985 takes no bonus",
         .blocker = 7,
         .draws = {0.1f, row5, half, 0.985f},
         .gain = 6},
        {.name = "the bonus is held to column 8",
         .blocker = 7,
         .longest = 10,
         .draws = {0.1f, row5, half, 0.99f, 0.99f},
         .gain = 10},
        {.name = "a table gain above column 8 is held to it",
         .blocker = 7,
         .longest = 3,
         .gain = 3},
        {.name = "a negative column 8 turns the gain into it",
         .blocker = 7,
         .longest = -2,
         .gain = -2},
    };
    for (const auto& c : cases) {
        // A new game for each case keeps ratings, credits and unused draws of one case out of the
        // next.
        PlayFixture t;
        Game& g = t.g;
        g.offensivePlay = static_cast<i16>(c.play);
        g.ballCarrier = static_cast<float>(c.runner);
        g.defensiveCall = static_cast<i16>(c.call);
        g.blitzLevel = c.blitz;
        g.home.formation = c.formation;
        g.visitor.lineSumA = c.sumA;
        g.home.lineSumB = c.sumB;
        // Both columns get the same value, so the expected gain does not depend on which of them
        // the play reads.
        t.vis().ratings[c.runner][6] = c.base;
        t.vis().ratings[c.runner][7] = c.base;
        t.vis().ratings[c.runner][8] = c.longest;
        // Only the slot expected for this play is changed. If the resolver read another one, it
        // would find the ordinary rating there and the gain would differ.
        if (int s = blockingSlotOf(c.play)) t.vis().ratings[s][1] = c.blocker;
        t.vis().ratings[3][39] = c.lead3;
        t.vis().ratings[4][39] = c.lead4;
        t.hom().ratings[13][1] = c.tackle;
        // Needed for formation 5, which has no tackler table: the pick then keeps the slot already
        // set. For the other formations the draw selects slot 13 as well, so the rated tackler is
        // the same.
        g.tacklerSlot = 13;
        for (float r : c.draws) t.hp.scripted.push(r);
        resolveRun(g);
        EXPECT_EQ(g.playGain, c.gain) << c.name;
        // Catches a branch that skipped a draw it should have taken, such as r2 when r1 is 0.99,
        // even if the gain happens to agree.
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// The column is 10 + 7 - 5 - 5 = 7, so row 5 gives 6. The gain is printed two characters wide,
// which is why 6 has an extra space before it and -4 does not.
TEST(ResolveRun, PrintsThePlayLineOnRow24) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 4;
    g.ballCarrier = 3;
    g.defensiveCall = 1;
    t.vis().ratings[3][6] = 10;
    t.vis().ratings[8][1] = 7;
    t.draws({0.1f, row5, half, half});
    resolveRun(g);
    EXPECT_EQ(t.row(24), "V3 CARRIES FOR A GAIN OF  6 ...TACKLED BY H13");

    // The column would be 1 + 5 - 5 - 5 = -4 and is held at 1, so the loss comes from the low row
    // alone.
    PlayFixture loss;
    loss.g.offensivePlay = 4;
    loss.g.ballCarrier = 3;
    loss.g.defensiveCall = 1;
    loss.vis().ratings[3][6] = 1;
    loss.draws({0.1f, 0.05f, half, half}); // row 1: column 1 + 1 - 6
    resolveRun(loss.g);
    EXPECT_EQ(loss.row(24), "V3 CARRIES FOR A GAIN OF -4 ...TACKLED BY H13");
}

// The draw r becomes d = round(100r + 0.5), and the first entry j that reaches d selects slot 12 +
// j. Formations 4 and 8 read the first table column, 3 and 6 the second.
TEST(PickRunTackler, FirstCumulativePercentageReachingTheDraw) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 6;
    for (int j = 1; j <= 12; ++j) {
        // The two columns climb at different speeds, so the same draw ends at different slots and
        // shows which column was read.
        g.tables.runTable[6][j][1] = static_cast<i16>(j * 10);
        g.tables.runTable[6][j][2] = static_cast<i16>(j * 5);
    }
    // The result is the player found in the line-up at that slot, not the slot number, despite the
    // field's name.
    g.home.lineup[15] = 33; // slot 15 holds player 33
    g.home.lineup[18] = 34;
    struct {
        float formation, draw;
        float tackler;
    } cases[] = {
        {4, 0.25f, 33},                 // d = round(25.5) = 26: j = 3, slot 15
        {8, 0.25f, 33}, {3, 0.25f, 34}, // 26 reached at j = 6 (30): slot 18
        {6, 0.25f, 34}, {4, 0.0f, 13},  // a draw of 0 gives d = 0: the first slot
    };
    for (const auto& c : cases) {
        g.home.formation = c.formation;
        // Cleared first because the pick leaves the old value when nothing qualifies, and a
        // leftover from the previous case could pass for a result.
        g.tacklerSlot = 0;
        t.draws({c.draw});
        pickRunTackler(g);
        EXPECT_EQ(g.tacklerSlot, c.tackler) << c.formation << " " << c.draw;
    }
}

// Two ways to find nobody: a formation without a table, and a row whose percentages end below the
// draw. Neither may clear or replace the tackler set before.
TEST(PickRunTackler, KeepsThePreviousTacklerWhenNoneQualifies) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 1;
    g.tacklerSlot = 21;
    g.home.formation = 5; // no table for this formation
    t.draws({0.0f});
    pickRunTackler(g);
    EXPECT_EQ(g.tacklerSlot, 21);

    g.home.formation = 4;
    // With 90 in all twelve entries, a draw of 0.99 asks for more than the last one offers.
    for (int j = 1; j <= 12; ++j) g.tables.runTable[1][j][1] = 90; // row short of 100
    t.draws({0.99f});
    pickRunTackler(g);
    EXPECT_EQ(g.tacklerSlot, 21);
    EXPECT_EQ(t.drawsLeft(), 0u);
}

// The three plays share one game, so the sack total carries over: 0 after no loss, 1 after the
// forced loss, still 1 after the ordinary loss.
TEST(ResolveRun, ForcedRunLossCreditsTheTacklerWithASack) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 2;
    g.ballCarrier = 1;
    g.forcedRunFlag = 1;
    g.defensiveCall = 1;
    t.vis().ratings[1][6] = 1;
    t.draws({0.1f, row5, half, half}); // u 1 + 5 - 5 - 5 is held at 1: row 5 gives 0
    resolveRun(g);
    EXPECT_EQ(g.playGain, 0);
    EXPECT_EQ(t.stat(2, 13, stat::sacks), 0) << "no loss, no sack";

    // Relies on the forced-run flag set above still being up for this second play.
    t.draws({0.1f, 0.05f, half, half}); // row 1: -4
    resolveRun(g);
    EXPECT_EQ(g.playGain, -4);
    EXPECT_EQ(t.stat(2, 13, stat::sacks), 1);

    g.forcedRunFlag = 0;
    t.draws({0.1f, 0.05f, half, half});
    resolveRun(g);
    EXPECT_EQ(t.stat(2, 13, stat::sacks), 1) << "an ordinary run's loss is no sack";
}

// The check depends on the gain against the yards to the goal line at 110: a gain equal to that
// distance is still short of a score, one yard more is a touchdown.
TEST(ResolveRun, FumbleCheckOnlyForGainsShortOfTheEndZone) {
    PlayFixture t;
    Game& g = t.g;
    g.offensivePlay = 4;
    g.ballCarrier = 3;
    g.defensiveCall = 1;
    t.vis().ratings[3][17] = 0.5f;
    t.vis().ratings[3][6] = 10;
    t.vis().ratings[8][1] = 7;
    g.ballOn = 104; // 6 to the goal line: a gain of 6 is checked
    // The distance is stored separately from the ball position, so it has to be refreshed whenever
    // a test moves the ball.
    updateYardsToGoal(g);
    t.draws({0.1f, row5, half, half, 0.9f}); // the fumble draw misses
    resolveRun(g);
    EXPECT_EQ(g.playGain, 6);
    EXPECT_EQ(t.drawsLeft(), 0u);

    // No fifth draw is queued here, since a scoring run must not ask for the fumble draw.
    g.ballOn = 105; // 5 to go: a gain of 6 scores and is not checked
    updateYardsToGoal(g);
    t.draws({0.1f, row5, half, half});
    resolveRun(g);
    EXPECT_EQ(g.playGain, 6);
    EXPECT_EQ(t.drawsLeft(), 0u);
}

// The draw is compared with a limit that rises with b, the slot-10 rating: at the 1, going from 0
// to 4 lifts it from 0.6 to 1.0. Above the limit the sneak gains nothing; otherwise it gains 2 at
// the 1 or on a draw below 0.05, and 1 elsewhere.
TEST(ResolveQbSneak, SuccessLimitAndGain) {
    struct {
        const char* name;
        i16 ballOn;
        float center;
        float draw;
        int gain;
    } cases[] = {
        {"at the 1 with b = 4 the limit is 1.0: always in for 2", 109, 4, 0.999f, 2},
        {"at the 1 with b = 0 fails above 0.6", 109, 0, 0.61f, 0},
        {"elsewhere b = 0 fails above 0.9", 60, 0, 0.91f, 0},
        {"r = 0.9 is not above the limit", 60, 0, 0.9f, 1},
        {"r below 0.05 gains 2", 60, 0, 0.04f, 2},
    };
    for (const auto& c : cases) {
        PlayFixture t;
        Game& g = t.g;
        g.offensivePlay = 4;
        g.ballOn = c.ballOn;
        g.yardsToGoal = 0; // recomputed by the sneak
        t.vis().ratings[10][1] = c.center;
        t.draws({c.draw});
        resolveQbSneak(g);
        EXPECT_EQ(g.playGain, c.gain) << c.name;
        // Neither the runner nor the tackler is set by the test: the sneak assigns both itself, on
        // failure as well as success.
        EXPECT_EQ(g.ballCarrier, 1) << c.name;
        EXPECT_EQ(g.tacklerSlot, 18) << c.name;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// A draw of 0.5 is under the 0.9 limit and not below 0.05, so the gain is 1 yard.
TEST(ResolveQbSneak, ShowsTheGainAndCreditsTheQuarterback) {
    PlayFixture t;
    Game& g = t.g;
    g.computerRole = 3; // the pause waits for a key
    g.offensivePlay = 4;
    g.ballOn = 60;
    t.vis().ratings[10][1] = 0;
    t.draws({0.5f});
    t.keys(" ");
    resolveQbSneak(g);
    // The lines are cleared after the pause; the text was on row 24 before that.
    EXPECT_EQ(t.row(24), "");
    // One key was queued and is gone, so the sneak paused exactly once; a second pause would have
    // thrown.
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
    EXPECT_EQ(statsDiff(g, {{1, 1, stat::rushCarries, 1},
                            {1, 1, stat::rushYards, 1},
                            {1, 1, stat::rushLong, 1},
                            {2, 18, stat::tackles, 1}}),
              "");

    // A second game stops inside the pause, the one moment when the play text and the prompt can
    // both be read.
    PlayFixture q;
    q.g.computerRole = 3;
    q.g.offensivePlay = 4;
    q.g.ballOn = 109;
    q.draws({0.1f});
    // No key is queued: the pause ends the input before the lines are cleared again.
    EXPECT_THROW(resolveQbSneak(q.g), EndOfInput);
    EXPECT_EQ(q.row(24), "QB FOLLOWS THE CENTER FOR A GAIN OF  2");
    EXPECT_EQ(q.row(25), "Press Any Key");
}
