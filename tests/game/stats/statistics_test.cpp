/*
 * Checks accumulateStats by writing the outcome of one play straight into a Game and comparing the
 * credited statistics with a list of expected cells. Each case gets a new PlayFixture, so no
 * totals carry over; its setUp runs first, then accumulateStats once, then statsDiff, where an
 * empty text means a match. The helpers fill in the fields of a plain run, pass or kick, and a
 * case then adds flags or overrides fields. A second test starts a total close to either end of
 * the 16-bit range to see that sums stop there.
 */
#include "common/statcolumns.hpp"
#include "game/resolution/resolution.hpp"
#include "game/stats/accumulate.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace duv;
using duv::testing::PlayFixture;
using duv::testing::StatCell;
using duv::testing::statsDiff;

namespace {

// The visitors are in possession at their 40 (70 to the goal line) unless a case says
// otherwise; V3 runs, V5 catches, H13 tackles and H20 covers. Specialists are players 25..31.
struct StatsCase {
    const char* name;
    std::function<void(Game&)> setUp;
    // Each cell is side (1 visitors, 2 home), player, column and value. The list gives the table
    // after the play, not the change, so a value preset by setUp must be listed too. An empty list
    // means nothing may be credited.
    std::vector<StatCell> expected;
};

// Overwrites the carrier and the tackler, so a case that wants others must set them after this
// call.
void run(Game& g, int gain) {
    g.offensivePlay = 2;
    g.ballCarrier = 3;
    g.tacklerSlot = 13;
    g.playGain = static_cast<i16>(gain);
}

// Describes a completed catch unless the case raises the incomplete, interception or sack flag.
// The tackle is then expected for coverPlayer, not for a tacklerSlot.
void pass(Game& g, int gain) {
    g.offensivePlay = 16;
    g.ballCarrier = 5;
    g.coverPlayer = 20;
    g.playGain = static_cast<i16>(gain);
}

// The field is 110 yards long, so 12 yards to the goal puts ballOn at 98. The update must follow
// the assignment, or the stored distance would still belong to the old spot.
void goalAt(Game& g, float yardsToGoal) {
    g.ballOn = static_cast<i16>(110 - yardsToGoal);
    updateYardsToGoal(g);
}

// The cases use type 1 for a kick-off, 2 for a punt, 3 for a field goal and 4 for a convert. The
// gain is the length of the kick or of its return, depending on the flags the case adds.
void kick(Game& g, int type, int gain) {
    g.offensivePlay = 0;
    g.kickType = static_cast<i16>(type);
    g.playGain = static_cast<i16>(gain);
}

} // namespace

TEST(AccumulateStats, CreditsEachKindOfPlay) {
    using namespace duv::stat;
    const StatsCase cases[] = {
        {"a 12-yard touchdown run from the 12 credits 13",
         [](Game& g) {
             // A gain of 13 with 12 to go passes the goal line: it counts as a touchdown, the full
             // 13 yards are credited and no tackle is.
             goalAt(g, 12);
             run(g, 13);
         },
         {{1, 3, rushCarries, 1},
          {1, 3, rushYards, 13},
          {1, 3, rushLong, 13},
          {1, 3, rushTouchdowns, 1}}},
        {"a run to the 1 is no touchdown",
         [](Game& g) {
             // The same spot with a gain of exactly 12 stays short. A touchdown needs a gain
             // greater than the distance, so the tackle counts again.
             goalAt(g, 12);
             run(g, 12);
         },
         {{1, 3, rushCarries, 1},
          {1, 3, rushYards, 12},
          {1, 3, rushLong, 12},
          {2, 13, tackles, 1}}},
        {"a back's loss: negative yards, no longest",
         [](Game& g) { run(g, -3); },
         {{1, 3, rushCarries, 1}, {1, 3, rushYards, -3}, {2, 13, tackles, 1}}},
        {"the quarterback losing yards is credited nothing",
         [](Game& g) {
             // Player 1 is the quarterback. With a loss, even the carry and the tackle of player
             // 13 are left out, while a gain of 0 in the next case brings both back.
             run(g, -3);
             g.ballCarrier = 1;
         },
         {}},
        {"the quarterback without a loss gets the carry",
         [](Game& g) {
             run(g, 0);
             g.ballCarrier = 1;
         },
         {{1, 1, rushCarries, 1}, {2, 13, tackles, 1}}},
        {"the longest run only grows",
         [](Game& g) {
             run(g, 10);
             // The preset 20 is longer than this run of 10, so the longest run must stay 20 while
             // carries and yards still add up.
             g.visitor.gameStats[3][rushLong] = 20;
         },
         {{1, 3, rushCarries, 1},
          {1, 3, rushYards, 10},
          {1, 3, rushLong, 20},
          {2, 13, tackles, 1}}},
        {"a slot without a tackler credits no tackle",
         [](Game& g) {
             run(g, 3);
             g.tacklerSlot = 0;
         },
         {{1, 3, rushCarries, 1}, {1, 3, rushYards, 3}, {1, 3, rushLong, 3}}},
        {"a lost fumble on a run, after the change of possession",
         [](Game& g) {
             run(g, 5);
             // Possession has already passed to the home side, yet the carry and the fumble must
             // go to the visitors' player 3 and the tackle to the home side.
             g.possession = 2;
             g.fumbleLostFlag = 1;
         },
         {{1, 3, rushCarries, 1},
          {1, 3, rushYards, 5},
          {1, 3, rushLong, 5},
          {1, 3, fumbles, 1},
          {2, 13, tackles, 1}}},
        {"an incomplete pass is only an attempt",
         [](Game& g) {
             pass(g, 0);
             g.incompleteFlag = 1;
         },
         {{1, 1, passAttempts, 1}}},
        {"a completed pass",
         [](Game& g) { pass(g, 9); },
         {{1, 1, passAttempts, 1},
          {1, 1, passCompletions, 1},
          {1, 1, passYards, 9},
          {1, 5, receptions, 1},
          {1, 5, receivingYards, 9},
          {1, 5, receivingLong, 9},
          {2, 20, tackles, 1}}},
        {"a touchdown pass credits no tackle",
         [](Game& g) {
             goalAt(g, 12);
             pass(g, 13);
         },
         {{1, 1, passAttempts, 1},
          {1, 1, passCompletions, 1},
          {1, 1, passYards, 13},
          {1, 1, passTouchdowns, 1},
          {1, 5, receptions, 1},
          {1, 5, receivingYards, 13},
          {1, 5, receivingLong, 13},
          {1, 5, receivingTouchdowns, 1}}},
        {"a lost fumble after a catch",
         [](Game& g) {
             pass(g, 9);
             g.possession = 2;
             g.fumbleLostFlag = 1;
         },
         {{1, 1, passAttempts, 1},
          {1, 1, passCompletions, 1},
          {1, 1, passYards, 9},
          {1, 5, receptions, 1},
          {1, 5, receivingYards, 9},
          {1, 5, receivingLong, 9},
          {1, 5, fumbles, 1},
          {2, 20, tackles, 1}}},
        {"an interception",
         [](Game& g) {
             pass(g, 0);
             g.possession = 2;
             g.interceptionFlag = 1;
             // The return length comes from returnYards, as playGain is 0 here; the interceptor is
             // coverPlayer on the side now in possession.
             g.returnYards = 7;
         },
         {{1, 1, passAttempts, 1},
          {1, 1, passIntercepted, 1},
          {2, 20, interceptions, 1},
          {2, 20, interceptionYards, 7},
          {2, 20, interceptionLong, 7}}},
        {"a sack: nothing more",
         [](Game& g) {
             pass(g, 0);
             g.sackFlag = 1;
         },
         {}},
        {"a kick-off through the end zone",
         [](Game& g) {
             kick(g, 1, 100);
             g.kickStatB = 1;
         },
         {{1, 25, kickoffs, 1},
          {1, 25, kickoffYards, 100},
          {1, 25, kickoffLong, 100},
          {1, 25, kickoffSingles, 1}}},
        {"a kick-off return",
         [](Game& g) {
             kick(g, 1, 20);
             // Here playGain is the length of the return, credited to the carrier on the side now
             // in possession. The kicker gets nothing from this call.
             g.possession = 2;
             g.kickStatA = 1;
             g.ballCarrier = 28;
         },
         {{2, 28, kickoffReturns, 1},
          {2, 28, kickoffReturnYards, 20},
          {2, 28, kickoffReturnLong, 20}}},
        {"a punt",
         [](Game& g) { kick(g, 2, 45); },
         {{1, 26, punts, 1}, {1, 26, puntYards, 45}, {1, 26, puntLong, 45}}},
        {"a punt return",
         [](Game& g) {
             kick(g, 2, 8);
             g.puntFlag = 1;
             g.ballCarrier = 30;
         },
         {{1, 30, puntReturns, 1}, {1, 30, puntReturnYards, 8}, {1, 30, puntReturnLong, 8}}},
        {"a good 47-yard field goal",
         [](Game& g) {
             // The credited length is the distance to the goal line plus 7: 40 gives 47. The cases
             // below use 12, 13, 32 and 53 for 19, 20, 39 and 60 yards, which test the edges of
             // the distance groups. kickAgainFlag marks the kick as good; without it just the
             // attempt is counted.
             goalAt(g, 40);
             kick(g, 3, 0);
             g.kickAgainFlag = 1;
         },
         {{1, 27, fgYards, 47},
          {1, 27, fgLong, 47},
          {1, 27, fgAttempts40to49, 1},
          {1, 27, fgGood40to49, 1}}},
        {"a missed 19-yard field goal",
         [](Game& g) {
             goalAt(g, 12);
             kick(g, 3, 0);
         },
         {{1, 27, fgAttemptsUnder20, 1}}},
        {"a good 20-yard field goal",
         [](Game& g) {
             goalAt(g, 13);
             kick(g, 3, 0);
             g.kickAgainFlag = 1;
         },
         {{1, 27, fgYards, 20},
          {1, 27, fgLong, 20},
          {1, 27, fgAttempts20to29, 1},
          {1, 27, fgGood20to29, 1}}},
        {"a good 39-yard field goal",
         [](Game& g) {
             goalAt(g, 32);
             kick(g, 3, 0);
             g.kickAgainFlag = 1;
         },
         {{1, 27, fgYards, 39},
          {1, 27, fgLong, 39},
          {1, 27, fgAttempts30to39, 1},
          {1, 27, fgGood30to39, 1}}},
        {"a missed 60-yard field goal",
         [](Game& g) {
             goalAt(g, 53);
             kick(g, 3, 0);
         },
         {{1, 27, fgAttempts50Plus, 1}}},
        {"a good convert",
         [](Game& g) {
             kick(g, 4, 0);
             g.kickAgainFlag = 1;
         },
         {{1, 27, convertAttempts, 1}, {1, 27, convertsGood, 1}}},
        {"a missed convert", [](Game& g) { kick(g, 4, 0); }, {{1, 27, convertAttempts, 1}}},
        {"the kick-off still to come after a return touchdown",
         [](Game& g) {
             kick(g, 1, 0);
             // With this flag set, a kick-off of length 0 must not be counted as a kick.
             g.convertPending = 1;
         },
         {}},
    };
    for (const auto& c : cases) {
        PlayFixture t;
        Game& g = t.g;
        c.setUp(g);
        accumulateStats(g);
        EXPECT_EQ(statsDiff(g, c.expected), "") << c.name;
    }
}

TEST(AccumulateStats, SumsSaturateAtTheLimitsOfTheTable) {
    PlayFixture t;
    Game& g = t.g;
    run(g, 50);
    // 32760 + 50 is 32810, which would wrap to -32726 in 16 bits; the total must stop at 32767
    // instead. The loss below mirrors it: -32810 must stop at -32768.
    g.visitor.gameStats[3][duv::stat::rushYards] = 32760;
    accumulateStats(g);
    EXPECT_EQ(g.visitor.gameStats[3][duv::stat::rushYards], 32767);

    PlayFixture loss;
    run(loss.g, -50);
    loss.g.visitor.gameStats[3][duv::stat::rushYards] = -32760;
    accumulateStats(loss.g);
    EXPECT_EQ(loss.g.visitor.gameStats[3][duv::stat::rushYards], -32768);
    EXPECT_EQ(loss.g.visitor.gameStats[3][duv::stat::rushLong], 0); // a loss is no long gain
}
