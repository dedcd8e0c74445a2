/*
 * Drives the resolution of a pass with a fixed queue of random draws and checks the chance, the
 * gain, the message line and the man in coverage. A test sets the ratings and the situation on the
 * game, queues the draws in the order the code takes them, resolves the play and reads the result
 * back from the game. A completed pass goes on drawing after the common five: the table row, a
 * bonus on some plays against the blitz, the breakaway and, with a fumble rating, the fumble. An
 * empty queue at the end is therefore as much a check as the result, since it shows which steps
 * were taken. The last test calls the choice of the cover man directly, with its own table.
 */
#include "game/resolution/resolution.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace duv;
using duv::testing::half;
using duv::testing::PlayFixture;
using duv::testing::row5;

namespace {

// Draws of a pass that nobody rushes (the slot-24 rusher has no pass-rush rating) and that
// is not intercepted (quarterback columns 3 and 4 equal): completion, cover man, rusher,
// interception pair.
std::vector<float> throwDraws(float completion) {
    // The values are used up strictly by position, so a step added to or moved within the pass
    // code shifts the meaning of each later draw, and this list must change with it.
    return {completion, half, 0.92f, half, half};
}

// The receiver is player 5 of the side with the ball, so tests put his ratings in row 5.
struct PassFixture : PlayFixture {
    explicit PassFixture(int play, float qb3 = 0.5f) {
        g.offensivePlay = static_cast<i16>(play);
        g.ballCarrier = 5;
        setQuarterback(qb3);
    }
    // Writes to whichever side has the ball at the time of the call. A test that changes
    // possession must call it again afterwards, or the new offence keeps the fixture's own
    // quarterback ratings.
    void setQuarterback(float qb3) {
        g.offenseSide().ratings[1][3] = qb3;
        g.offenseSide().ratings[1][4] = qb3;
    }
    // Adds to the end of the queue, so the draws of a completion are pushed after the five of the
    // throw.
    void push(const std::vector<float>& rs) {
        for (float r : rs) hp.scripted.push(r);
    }
};

} // namespace

// The order shows in the results: the hook is first held to 0.65 and still ends at 0.72, and the
// screen is held to 0.7 before the short call takes 0.05 off. The last limits act on the final
// sum, turning 0 into 0.05 and 1 or more into 0.95.
TEST(ResolvePass, CompletionChanceAdjustmentsInOrder) {
    struct Case {
        const char* name;
        int play;
        float qb3;
        // The calls used here are 1 run, 2 short, 3 medium, 4 long and 5 blitz. A case that names
        // none is played against the short call, which is already part of its expected chance.
        int call = 2;
        float blitz = 0;
        // Formation 3 is the 3-4-5, 6 the 3-3-6 and 8 the 4-2-6; cases about other adjustments
        // stay on 4.
        float formation = 4;
        const char* coverPosition = "";
        float coverRating = 5;
        float sumA = 0, sumB = 0;
        float chance = 0;
    };
    // For the cover and line cases the hook with a 0.5 quarterback starts from 0.51. Each point of
    // a CB, DH or S rating away from 3 moves that by 0.03: 5 gives 0.45, 4 gives 0.48, 2 gives
    // 0.54 and 1 gives 0.57. Ten points more in the offence's line sum also add 0.03.
    const Case cases[] = {
        {.name = "bomb capped at 0.3", .play = 20, .qb3 = 0.9f, .chance = 0.3f},
        {.name = "bomb floor 0.1, long call to 0, then 0.05",
         .play = 20,
         .qb3 = 0.2f,
         .call = 4,
         .chance = 0.05f},
        {.name = "flag left against the medium call",
         .play = 18,
         .qb3 = 0.6f,
         .call = 3,
         .chance = 0.42f},
        {.name = "flag right against the medium call",
         .play = 19,
         .qb3 = 0.6f,
         .call = 3,
         .chance = 0.5f},
        {.name = "post floor 0.2", .play = 16, .qb3 = 0.1f, .chance = 0.2f},
        {.name = "screen against a level-3 blitz from the 4-2-6",
         .play = 9,
         .qb3 = 0.5f,
         .call = 5,
         .blitz = 3,
         .formation = 8,
         .chance = 0.76f},
        {.name = "screen capped at 0.7 then the short call",
         .play = 10,
         .qb3 = 0.6f,
         .chance = 0.65f},
        {.name = "dump against the short call from the 3-3-6",
         .play = 11,
         .qb3 = 0.5f,
         .formation = 6,
         .chance = 0.6f},
        {.name = "hook capped at 0.65, run call, 3-4-5",
         .play = 13,
         .qb3 = 0.7f,
         .call = 1,
         .formation = 3,
         .chance = 0.72f},
        {.name = "hook against the medium call",
         .play = 13,
         .qb3 = 0.5f,
         .call = 3,
         .chance = 0.43f},
        {.name = "post against a level-2 blitz: no formation change",
         .play = 16,
         .qb3 = 0.5f,
         .call = 5,
         .blitz = 2,
         .formation = 6,
         .chance = 0.36f},
        {.name = "out against the 4-2-6", .play = 14, .qb3 = 0.5f, .formation = 8, .chance = 0.46f},
        {.name = "bomb against the 3-3-6",
         .play = 21,
         .qb3 = 0.5f,
         .formation = 6,
         .chance = 0.12f},
        {.name = "option: no formation change",
         .play = 22,
         .qb3 = 0.5f,
         .formation = 6,
         .chance = 0.6f},
        {.name = "option against a level-1 blitz",
         .play = 22,
         .qb3 = 0.5f,
         .call = 5,
         .blitz = 1,
         .chance = 0.58f},
        {.name = "CB rated 5",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "CB",
         .coverRating = 5,
         .chance = 0.45f},
        {.name = "DH rated 4",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "DH",
         .coverRating = 4,
         .chance = 0.48f},
        {.name = "S rated 2",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "S",
         .coverRating = 2,
         .chance = 0.54f},
        {.name = "S rated 1",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "S",
         .coverRating = 1,
         .chance = 0.57f},
        {.name = "CB rated 3: nothing",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "CB",
         .coverRating = 3,
         .chance = 0.51f},
        {.name = "a linebacker is no cover position",
         .play = 13,
         .qb3 = 0.5f,
         .coverPosition = "OLB",
         .coverRating = 5,
         .chance = 0.51f},
        {.name = "lines 50 against 40",
         .play = 13,
         .qb3 = 0.5f,
         .sumA = 50,
         .sumB = 40,
         .chance = 0.54f},
        {.name = "at least 1 becomes 0.95",
         .play = 11,
         .qb3 = 0.95f,
         .call = 1,
         .sumA = 100,
         .chance = 0.95f},
    };
    for (const auto& c : cases) {
        PassFixture t(c.play, c.qb3);
        Game& g = t.g;
        g.defensiveCall = static_cast<i16>(c.call);
        g.blitzLevel = c.blitz;
        g.home.formation = c.formation;
        // The passing side's A sum is set against the defending side's B sum.
        g.visitor.lineSumA = c.sumA;
        g.home.lineSumB = c.sumB;
        // Whoever covers (slot 17 or 16 from the table, slot 20 on the option) has these ratings.
        for (int p : {16, 17, 20}) {
            g.home.playerText.edit(p)[2] = c.coverPosition;
            g.home.ratings[p][1] = c.coverRating;
        }
        // 0.999 lies above the highest chance expected here, 0.95, so one set of draws serves
        // every case.
        t.push(throwDraws(0.999f)); // incomplete: no more draws
        resolvePass(g);
        // The chance is built up from float steps, so it is compared with a tolerance.
        EXPECT_NEAR(g.passChance, c.chance, 1e-5) << c.name;
        EXPECT_EQ(g.incompleteFlag, 1) << c.name;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// A pass is complete only when the draw is strictly below the chance: 0.3 against 0.3 fails,
// 0.2999 succeeds.
TEST(ResolvePass, DrawEqualToTheChanceIsIncomplete) {
    PassFixture t(20, 0.9f); // chance exactly 0.3
    t.push(throwDraws(0.3f));
    resolvePass(t.g);
    EXPECT_EQ(t.g.incompleteFlag, 1);
    EXPECT_EQ(t.g.playGain, 0);
    EXPECT_EQ(t.row(24), "COVERED BY..H17...PASS INCOMPLETE");

    PassFixture c(20, 0.9f);
    c.vis().ratings[5][15] = 20;
    c.push(throwDraws(0.2999f));
    // Row 5 of the gain table gives one yard less than the receiver's rating, so 20 becomes 19.
    // The second draw is the breakaway, which one half does not reach.
    c.push({row5, half});
    resolvePass(c.g);
    EXPECT_EQ(c.g.incompleteFlag, 0);
    EXPECT_EQ(c.g.playGain, 19);
    EXPECT_EQ(c.row(24), "COVERED BY..H17...PASS COMPLETE TO V5...FOR A GAIN OF 19");
    EXPECT_EQ(c.drawsLeft(), 0u);
}

// Each rating column holds a different number, so the gain tells which one was read: play 9 uses
// column 12, rated 22, and gains 21, while play 13 uses column 9, rated 19, and gains 18.
TEST(ResolvePass, ReceiverColumnByKindOfPass) {
    const std::pair<int, int> columnOf[] = {{9, 12},  {10, 12}, {11, 11}, {12, 11}, {13, 9},
                                            {14, 10}, {15, 10}, {16, 13}, {17, 13}, {18, 14},
                                            {19, 14}, {20, 15}, {21, 15}, {22, 12}};
    for (auto [play, column] : columnOf) {
        PassFixture t(play, 0.9f);
        for (int c = 9; c <= 15; ++c) t.vis().ratings[5][c] = static_cast<float>(10 + c);
        t.push(throwDraws(0.0001f));
        t.push({row5, half});
        resolvePass(t.g);
        EXPECT_EQ(t.g.playGain, 10 + column - 1) << "play " << play;
        EXPECT_EQ(t.drawsLeft(), 0u) << "play " << play;
    }
}

// A bonus is added to the table gain of 9. The visitors' screen draws 1 to 15 and adds 5, so it
// ends between 9 + 6 = 15 and 9 + 20 = 29; the home screen draws 1 to 20 and ends between 10 and
// 29. The post's middle draw gives 5 + 8, hence 22.
TEST(ResolvePass, BlitzBonusesCapAndBreakaway) {
    struct Case {
        const char* name;
        int play;
        float possession;
        int call;
        float blitz;
        // Goes to rating column 16, which works both ways: it cuts an ordinary gain of 9 down to
        // 7, and it is the length of a breakaway, 40.
        float longest;
        // Against the blitz these are row, bonus and breakaway; without it the bonus draw is not
        // taken, so the list is one shorter.
        std::vector<float> after; // draws after the interception pair
        int gain;
    };
    // Receiver column 12/13 = 10: the table gain on row 5 is 9.
    const Case cases[] = {
        {"visitors' screen against the blitz: pick(15) + 5, least",
         9,
         1,
         5,
         5,
         99,
         {row5, 0.02f, half},
         15},
        {"visitors' screen against the blitz: most", 10, 1, 5, 5, 99, {row5, 0.99f, half}, 29},
        {"home screen against the blitz: pick(20), least", 9, 2, 5, 5, 99, {row5, 0.02f, half}, 10},
        {"home screen against the blitz: most", 9, 2, 5, 5, 99, {row5, 0.99f, half}, 29},
        {"post against a level-4 blitz: pick(10) + 8", 16, 1, 5, 4, 99, {row5, row5, half}, 22},
        {"option against a level-1 blitz", 22, 1, 5, 1, 99, {row5, row5, half}, 16},
        {"no bonus without the blitz", 16, 1, 4, 4, 99, {row5, half}, 9},
        {"held to column 16", 16, 1, 2, 0, 7, {row5, half}, 7},
        {"visitors: 0.99 is no breakaway", 16, 1, 2, 0, 40, {row5, 0.99f}, 9},
        {"visitors: above 0.99 breaks away", 16, 1, 2, 0, 40, {row5, 0.995f}, 40},
        {"home: above 0.98 breaks away", 16, 2, 2, 0, 40, {row5, 0.985f}, 40},
        {"home: 0.98 is no breakaway", 16, 2, 2, 0, 40, {row5, 0.98f}, 9},
    };
    for (const auto& c : cases) {
        PassFixture t(c.play);
        Game& g = t.g;
        // Possession comes first, because the yards to goal, the quarterback's ratings and the
        // offence's side below all depend on it.
        g.possession = c.possession;
        // The middle of the 110-yard field leaves either side 55 yards, so even the 40-yard
        // breakaway stays short of the goal line.
        g.ballOn = 55;
        updateYardsToGoal(g);
        t.setQuarterback(0.9f);
        g.defensiveCall = static_cast<i16>(c.call);
        g.blitzLevel = c.blitz;
        TeamSide& off = g.offenseSide();
        // The screens and the option read column 12 and the post column 13, so both get the same
        // rating and one table gain fits all cases.
        off.ratings[5][12] = 10;
        off.ratings[5][13] = 10;
        off.ratings[5][16] = c.longest;
        t.push(throwDraws(0.0001f));
        t.push(c.after);
        resolvePass(g);
        EXPECT_EQ(g.playGain, c.gain) << c.name;
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
    }
}

// A gain of 9 with 9 to go still takes the fumble draw; with 8 to go it does not, and the gain
// stays 9 rather than being cut to the distance.
TEST(ResolvePass, FumbleCheckOnlyShortOfTheGoalLine) {
    PassFixture t(16, 0.9f);
    Game& g = t.g;
    t.vis().ratings[5][13] = 10; // gain 9
    t.vis().ratings[5][17] = 0.5f;
    g.ballOn = 101; // 9 to go: checked
    updateYardsToGoal(g);
    t.push(throwDraws(0.0001f));
    // The third draw is the fumble check: 0.9 against the 0.5 in column 17 keeps the ball.
    t.push({row5, half, 0.9f});
    resolvePass(g);
    EXPECT_EQ(g.playGain, 9);
    EXPECT_EQ(t.drawsLeft(), 0u);

    g.ballOn = 102; // 8 to go: a touchdown is not checked
    updateYardsToGoal(g);
    t.push(throwDraws(0.0001f));
    t.push({row5, half});
    resolvePass(g);
    EXPECT_EQ(g.playGain, 9);
    EXPECT_EQ(t.drawsLeft(), 0u);
}

TEST(PickCoverMan, FromThePassTableByFormation) {
    PlayFixture t;
    Game& g = t.g;
    // Player numbers differ from slot numbers here, so a result of 26 to 34 shows that the slot
    // was looked up in the line-up.
    for (int s = 16; s <= 24; ++s) g.home.lineup[s] = static_cast<i16>(s + 10);
    // Running upper limits out of 100: the first one that d does not exceed picks the candidate.
    // Formations 4 and 8 use this group of eight, slots 17 to 24; formations 3 and 6 use the group
    // of nine below, slots 16 to 24. With d = 31 the third limit, 37 or 33, is the first to reach
    // it, giving slot 19 or 18.
    const i16 group1[] = {12, 25, 37, 50, 62, 75, 87, 100};
    const i16 group2[] = {11, 22, 33, 44, 55, 66, 77, 88, 100};
    for (int k = 1; k <= 8; ++k) g.tables.passTable[8][k][1] = group1[k - 1];
    for (int k = 1; k <= 9; ++k) g.tables.passTable[8][k][2] = group2[k - 1];
    struct {
        int play;
        float formation, draw, cover;
    } cases[] = {
        {16, 4, 0.3f, 29},  // d = 31: third candidate, slot 19
        {16, 8, 0.99f, 34}, // d = 99: eighth, slot 24
        {16, 3, 0.3f, 28},  // third of nine, slot 18
        {16, 6, 0.99f, 34}, // ninth, slot 24
        {16, 6, 0.05f, 26}, // d = 6 (5.5 to even): first of nine, slot 16
        {22, 4, 0.99f, 34}, // option: pick(8) = 8, slot 24
        {22, 3, 0.05f, 27}, // option: pick(8) = 1, slot 17
        {16, 5, 0.3f, 1},   // no table for the formation: roster player 1
    };
    for (const auto& c : cases) {
        g.offensivePlay = static_cast<i16>(c.play);
        g.home.formation = c.formation;
        t.draws({c.draw});
        pickCoverMan(g);
        EXPECT_EQ(g.coverPlayer, c.cover) << c.play << " " << c.formation << " " << c.draw;
    }
    // One game serves all the cases and each takes a single draw, so one check after the loop
    // covers them.
    EXPECT_EQ(t.drawsLeft(), 0u);

    // Rows that stop short of 100: one more than the candidates, as a player number.
    for (int k = 1; k <= 9; ++k) g.tables.passTable[8][k][1] = g.tables.passTable[8][k][2] = 50;
    // The draw falls beyond 50, so no candidate matches: eight candidates give 9 and, for
    // formation 3, nine give 10. Neither number is in the line-up set above.
    g.offensivePlay = 16;
    g.home.formation = 4;
    t.draws({0.99f});
    pickCoverMan(g);
    EXPECT_EQ(g.coverPlayer, 9);
    g.home.formation = 3;
    t.draws({0.99f});
    pickCoverMan(g);
    EXPECT_EQ(g.coverPlayer, 10);
}
