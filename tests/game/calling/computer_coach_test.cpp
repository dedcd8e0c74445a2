/*
 * Runs the computer coach against scripted random draws and checks both the call it makes and the
 * exact number of draws it takes. Each test sets up the down, distance, clock and score on the
 * fixture's game, queues draws in the order the code will ask for them, then calls
 * computerOffenseCall, chooseBallCarrier, computerDefenseCall or drawBlitzLevel. The queue is
 * shared by the whole chain, so a draw added, dropped or moved in one step shifts the numbers that
 * later steps see. An offensive call takes u1 and u2 first, then the rule's own draw, then those
 * of the ball-carrier selection.
 */
#include "calling_fixture.hpp"

#include <cctype>
#include <ostream>
#include <vector>

using namespace duv;
using duv::testing::CallingTest;

namespace {

// Kept means that no rule fired and the earlier call stands. It still goes through the
// ball-carrier selection, unlike the kicks, the sneak and the kneel, which end with the call.
enum class Expect { Play, FieldGoal, Punt, Sneak, Kneel, Kept };

struct CoachCase {
    const char* name;
    float quarter, t, down, ytg, oyl;
    float lead; // the offence's (visitors') score minus the home score
    float runBias;
    float optionGrade;        // column 38 of the quarterback
    // The size of this list is also the base of the expected draw count, so a spare value here
    // makes the test fail even when the call is right.
    std::vector<float> draws; // u1, u2, then the rule's own draws
    Expect expect;
    int play = 0; // the expected offensivePlay for Expect::Play
};

// Google Test finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CoachCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CoachCase& c, std::ostream* os) {
    *os << c.name;
}

// Draws the ball-carrier selection takes in this fixture (every grade 5, so the first choice
// is accepted; filler draws of 0.3 pick slot 2 for a run, slot 3 for a dump, slot 4 else).
std::size_t carrierDraws(int play) {
    // A back's acceptance is settled by u2, which is already drawn, so a run needs the slot draw
    // alone: 0.3 * 4 + 0.5 = 1.7 rounds to slot 2, the RB.
    if (play >= 1 && play <= 8) return 1;   // the slot
    if (play >= 13 && play <= 15) return 3; // q, the slot, the acceptance
    return 2;                               // the slot, the acceptance
}

// Many rows come in pairs on either side of a limit, so that a changed comparison shows up: on
// third down t 877 punts and t 878 kneels, and third and two punts from oyl 44 but kicks a field
// goal from oyl 43. Rows expecting a Play carry a third draw for the rule itself; the others stop
// at u1 and u2.
const CoachCase coachCases[] = {
    // The clock-and-score rules for every down.
    {"kneel on first down at t 860", 4, 860, 1, 10, 70, 3, 0, 1, {0.5f, 0.5f}, Expect::Kneel},
    {"no kneel at t 853: protect the lead",
     4,
     853,
     1,
     10,
     70,
     3,
     0,
     1,
     {0.5f, 0.5f, 0.5f},
     Expect::Play,
     6},
    {"kneel on second down at t 856", 4, 856, 2, 10, 70, 1, 0, 1, {0.5f, 0.5f}, Expect::Kneel},
    {"no kneel on third down at t 877", 4, 877, 3, 5, 70, 1, 0, 1, {0.5f, 0.5f}, Expect::Punt},
    {"kneel on third down at t 878", 4, 878, 3, 5, 70, 1, 0, 1, {0.5f, 0.5f}, Expect::Kneel},
    {"no kneel from oyl 100", 4, 860, 1, 10, 100, 3, 0, 1, {0.5f, 0.5f, 0.5f}, Expect::Play, 6},
    {"end of half field goal at oyl 21",
     2,
     895,
     1,
     10,
     21,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"end of half field goal at oyl 53 on third down",
     2,
     895,
     3,
     5,
     53,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"no end of half field goal at oyl 20",
     2,
     895,
     1,
     10,
     20,
     0,
     0,
     1,
     {0.5f, 0.5f, 0.5f},
     Expect::Play,
     14},
    {"last-play field goal trailing by 3",
     4,
     895,
     1,
     10,
     53,
     -3,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"no last-play field goal trailing by 4",
     4,
     895,
     1,
     10,
     53,
     -4,
     0,
     1,
     {0.5f, 0.5f, 0.9f},
     Expect::Play,
     15},
    // First down.
    {"long yardage never gives 21",
     1,
     100,
     1,
     11,
     70,
     0,
     0,
     1,
     {0.5f, 0.5f, 0.999f},
     Expect::Play,
     20},
    {"long yardage, u1 exactly 0.2",
     1,
     100,
     1,
     11,
     70,
     0,
     0,
     1,
     {0.2f, 0.5f, 0.999f},
     Expect::Play,
     21},
    {"first and ten run by the run bias",
     1,
     100,
     1,
     10,
     70,
     0,
     0.5f,
     1,
     {0.5f, 0.5f, 0.5f},
     Expect::Play,
     4},
    {"first and ten option", 1, 100, 1, 10, 70, 0, 0, 5, {0.85f, 0.5f, 0.5f}, Expect::Play, 22},
    {"grade 0 counts as 1: no option",
     1,
     100,
     1,
     10,
     70,
     0,
     0,
     0,
     {0.95f, 0.5f, 0.5f},
     Expect::Play,
     10},
    {"first and seven", 1, 100, 1, 7, 70, 0, 0, 1, {0.6f, 0.5f, 0.5f}, Expect::Play, 11},
    {"a draw of exactly 0 never calls play 0",
     1,
     100,
     1,
     3,
     70,
     0,
     0.5f,
     1,
     {0.5f, 0.5f, 0.0f},
     Expect::Play,
     1},
    // Second down.
    {"second down late, tied: field goal",
     4,
     875,
     2,
     7,
     40,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"second and twelve", 1, 100, 2, 12, 70, 0, 0, 1, {0.5f, 0.5f, 0.5f}, Expect::Play, 17},
    {"second and ten, u2 0.05", 1, 100, 2, 10, 70, 0, 0, 1, {0.5f, 0.05f, 0.5f}, Expect::Play, 11},
    {"second and eight, u1 0.9", 1, 100, 2, 8, 70, 0, 0, 1, {0.9f, 0.5f, 0.99f}, Expect::Play, 15},
    {"second and five, u1 exactly 0.5 late in the half",
     2,
     895,
     2,
     5,
     15,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"second and five, u1 exactly 0.5 keeps the call",
     1,
     100,
     2,
     5,
     15,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::Kept},
    {"second and three option", 1, 100, 2, 3, 70, 0, 0, 4, {0.9f, 0.5f, 0.5f}, Expect::Play, 22},
    // Third down.
    {"goal line run", 1, 100, 3, 2, 2, 0, 0.5f, 1, {0.5f, 0.3f, 0.5f}, Expect::Play, 4},
    {"goal line pass", 1, 100, 3, 2, 2, 0, 0.5f, 1, {0.5f, 0.6f, 0.9f}, Expect::Play, 14},
    {"third and one at the 1: no sneak",
     1,
     100,
     3,
     1,
     1,
     0,
     0.5f,
     1,
     {0.5f, 0.3f, 0.99f},
     Expect::Play,
     7},
    {"late and trailing by 7", 4, 820, 3, 5, 50, -7, 0, 1, {0.5f, 0.5f, 0.5f}, Expect::Play, 12},
    {"late and trailing by 2 in range",
     4,
     820,
     3,
     5,
     50,
     -2,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"late and trailing by 2 out of range",
     4,
     820,
     3,
     5,
     60,
     -2,
     0,
     1,
     {0.5f, 0.5f, 0.5f},
     Expect::Play,
     17},
    {"third and two at oyl 44: punt", 1, 100, 3, 2, 44, 0, 0, 1, {0.5f, 0.5f}, Expect::Punt},
    {"third and two at oyl 43: field goal",
     1,
     100,
     3,
     2,
     43,
     0,
     0,
     1,
     {0.5f, 0.5f},
     Expect::FieldGoal},
    {"third and one at oyl 30: sneak", 1, 100, 3, 1, 30, 0, 0, 1, {0.5f, 0.5f}, Expect::Sneak},
    {"third and inches at oyl 50", 1, 100, 3, 0, 50, 0, 0, 1, {0.5f, 0.5f, 0.5f}, Expect::Play, 6},
    {"third and inches at oyl 70: punt", 1, 100, 3, 0, 70, 0, 0, 1, {0.5f, 0.5f}, Expect::Punt},
    // Overtime turns the clock-and-score rules off.
    {"overtime: no desperation play", 5, 895, 3, 5, 30, -7, 0, 1, {0.5f, 0.5f}, Expect::FieldGoal},
    {"overtime: no late second-down field goal",
     5,
     880,
     2,
     10,
     40,
     0,
     0,
     1,
     {0.5f, 0.6f, 0.5f},
     Expect::Play,
     13},
    {"overtime: no kneel", 5, 860, 1, 10, 70, 3, 0, 1, {0.5f, 0.5f, 0.5f}, Expect::Play, 14},
    // A down outside 1..3 keeps the old call.
    {"down 4 keeps the call", 1, 100, 4, 10, 70, 0, 0, 1, {0.5f, 0.5f}, Expect::Kept},
};

class ComputerOffenceTable : public CallingTest, public ::testing::WithParamInterface<CoachCase> {};

} // namespace

TEST_P(ComputerOffenceTable, CallsByTheRules) {
    const CoachCase& c = GetParam();
    g.quarter = c.quarter;
    g.quarterElapsed = c.t;
    g.down = c.down;
    g.yardsToGo = c.ytg;
    // Goes through ballAt so that the yards to goal are recomputed along with the spot. The
    // visitors attack towards 110, so oyl 70 puts the ball on 40.
    ballAt(c.oyl);
    g.homeScore = 20;
    g.visitorScore = 20 + c.lead;
    g.visitor.runBias = c.runBias;
    g.visitor.ratings[1][38] = c.optionGrade;
    // Play 13 is a pass, so a kept call takes three carrier draws. One row also expects 13 as a
    // fresh call; there the draw count tells the two apart, 3 + 3 = 6 for a new call against 2 + 3
    // = 5 for a kept one.
    g.offensivePlay = 13; // the previous call
    const i16 ballBefore = g.ballOn;
    for (float r : c.draws) t.hp.scripted.push(r);
    // Queued after the case's own draws because the selection runs last. Four are enough for the
    // longest selection, which takes three, and the leftovers do no harm since only draws taken
    // are counted.
    t.draws({0.3f, 0.3f, 0.3f, 0.3f}); // the ball-carrier selection

    computerOffenseCall(g);

    // Stays at the case's own draws for a kick, sneak or kneel: none of these may reach the
    // ball-carrier selection.
    std::size_t expectedDraws = c.draws.size();
    switch (c.expect) {
    case Expect::Play:
        EXPECT_EQ(g.offensivePlay, c.play);
        EXPECT_EQ(g.qbSneakCalled, 0);
        expectedDraws += carrierDraws(c.play);
        break;
    case Expect::Kept:
        EXPECT_EQ(g.offensivePlay, 13);
        expectedDraws += carrierDraws(13);
        break;
    case Expect::FieldGoal:
        // Play 0 stands for any kick, so kickType has to be checked as well: 3 for the field goal
        // here, 2 for the punt below.
        EXPECT_EQ(g.offensivePlay, 0);
        EXPECT_EQ(g.kickType, 3);
        break;
    case Expect::Punt:
        EXPECT_EQ(g.offensivePlay, 0);
        EXPECT_EQ(g.kickType, 2);
        break;
    case Expect::Sneak:
        EXPECT_EQ(g.offensivePlay, 4);
        // A sneak shares play number 4 with an ordinary run, and only this flag separates them.
        // That is why the Play branch also checks that it is 0.
        EXPECT_EQ(g.qbSneakCalled, 1);
        break;
    case Expect::Kneel:
        EXPECT_EQ(g.kneelTaken, 1);
        // The kneel moves the ball by itself, away from the goal the visitors attack: from oyl 70
        // it goes from 40 to 38.
        EXPECT_EQ(g.ballOn, ballBefore - 2);
        break;
    }
    if (c.expect != Expect::Kneel) {
        EXPECT_EQ(g.kneelTaken, 0);
    }
    // Catches a rule that gives the right call but consumes too many or too few random numbers,
    // which would change every later draw of a game.
    EXPECT_EQ(drawsTaken(), expectedDraws);
}

// Google Test accepts only letters, digits and underscores in these names and needs them unique,
// so two cases whose names differ only in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Situations, ComputerOffenceTable, ::testing::ValuesIn(coachCases),
                         [](const ::testing::TestParamInfo<CoachCase>& info) {
                             // "no kneel at t 853: protect the lead" gives
                             // no_kneel_at_t_853_protect_the_lead.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     n += *p;
                                 else if (!n.empty() && n.back() != '_')
                                     n += '_';
                             }
                             // Punctuation at the end of a name would otherwise leave an
                             // underscore hanging there.
                             if (!n.empty() && n.back() == '_') n.pop_back();
                             return n;
                         });

// Down 0 matches no rule, so the old call stands. As that call is a kick, no carrier is chosen and
// only u1 and u2 are drawn, whereas a kept pass would go on drawing.
TEST_F(CallingTest, ComputerOffenceKeepsAKickWhenNoRuleApplies) {
    g.down = 0;
    g.offensivePlay = 0;
    g.kickType = 2;
    t.draws({0.5f, 0.5f});
    computerOffenseCall(g);
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 2);
    EXPECT_EQ(drawsTaken(), 2u);
}

TEST_F(CallingTest, ComputerNoHuddleIsRecomputedEveryCall) {
    struct Case {
        float quarter, t, lead, expected;
    } cases[] = {{2, 741, 7, 1}, {2, 740, -7, 0}, {4, 741, 0, 1}, {4, 741, 1, 0}, {3, 800, -7, 0}};
    for (const Case& c : cases) {
        g.quarter = c.quarter;
        g.quarterElapsed = c.t;
        g.visitorScore = 20 + c.lead;
        g.homeScore = 20;
        // Starts the flag at the opposite of the expected value, so a call that left it alone
        // would fail in either direction. The cases put the limit just after t 740, in the second
        // quarter even with a lead, in the fourth only without one.
        g.visitorNoHuddle = 1 - c.expected;
        g.down = 0; // no rule: only the flag changes
        t.draws({0.5f, 0.5f});
        computerOffenseCall(g);
        EXPECT_EQ(g.visitorNoHuddle, c.expected) << c.quarter << " " << c.t << " " << c.lead;
    }
}

// Were the option's own draw left out, the 0.1 meant for it would pick the receiver instead,
// giving slot 2 rather than slot 6.
TEST_F(CallingTest, OptionTakesItsOwnDrawBeforeTheReceiver) {
    g.visitor.ratings[1][38] = 5;
    // u1, u2, the option's pick(6) + 1, then the receiver: pick(6) + 1 = slot 6, accepted.
    t.draws({0.85f, 0.5f, 0.1f, 0.8f, 0.1f});
    computerOffenseCall(g);
    EXPECT_EQ(g.offensivePlay, 22);
    EXPECT_EQ(g.ballCarrier, g.visitor.lineup[6]);
    EXPECT_EQ(drawsTaken(), 5u);
}

// --- Ball-carrier selection ---

TEST_F(CallingTest, ScreensNeverGoToSlots6Or7AndLongPassesNeverToSlot2) {
    // Players 31 to 37 stand in slots 1 to 7, so a slot number stored by mistake falls outside the
    // ranges checked below.
    for (int s = 1; s <= 7; ++s) g.visitor.lineup[s] = static_cast<i16>(30 + s);
    for (int slot3Receiver = 0; slot3Receiver <= 1; ++slot3Receiver) {
        g.visitor.playerText.edit(33)[2] = slot3Receiver ? "WR" : "RB";
        // Sweeps the slot draw over its range. The second draw of 0 accepts whoever is picked, so
        // each call uses exactly two draws and the queue stays in step.
        for (float r = 0.0f; r < 1.0f; r += 0.01f) {
            g.offensivePlay = 9;
            t.draws({r, 0.0f});
            chooseBallCarrier(g, 0.5f);
            EXPECT_GE(g.ballCarrier, 32) << r;
            EXPECT_LE(g.ballCarrier, 35) << r;

            g.offensivePlay = 21;
            t.draws({r, 0.0f});
            chooseBallCarrier(g, 0.5f);
            // A long pass may go to slot 3 only when a WR stands there; with an RB in it the
            // lowest slot is 4.
            EXPECT_GE(g.ballCarrier, slot3Receiver ? 33 : 34) << r;
            EXPECT_LE(g.ballCarrier, 37) << r;
        }
    }
}

TEST_F(CallingTest, ReceiverGradeUsesTheBacksExtraColumn) {
    // Slot 2 is graded by column 40: grade 4 there refuses q 0.9; slot 5 by column 1.
    g.visitor.ratings[2][40] = 4;
    // Grading slot 2 by this column would accept q 0.9 at once. The carrier would still be player
    // 2, so it is the count of four draws that proves the right column was read.
    g.visitor.ratings[2][1] = 5;
    g.offensivePlay = 11; // dump: q < 0.2 -> slot 2
    t.draws({0.1f, 0.9f, 0.1f, 0.5f});
    chooseBallCarrier(g, 0.5f);
    EXPECT_EQ(g.ballCarrier, 2);
    EXPECT_EQ(drawsTaken(), 4u); // refused once, accepted at q 0.5
}

TEST_F(CallingTest, RusherAcceptanceFollowsU2) {
    g.visitor.ratings[2][1] = 4; // RB grade 4
    g.visitor.ratings[3][1] = 2;
    g.visitor.playerText.edit(3)[2] = "RB";
    g.visitor.ratings[4][1] = 1;
    g.visitor.playerText.edit(4)[2] = "WB"; // counts as grade 2
    g.offensivePlay = 3;
    // u2 above 0.75: every graded back is refused; the quarterback is drawn and accepted.
    t.draws({0.3f, 0.6f, 0.9f, 0.05f, 0.1f});
    // The slot draws 0.3, 0.6, 0.9 and 0.05 give slots 2, 3, 4 and 1. Backs are judged by u2
    // without a further draw, while the quarterback takes one of his own, making five.
    chooseBallCarrier(g, 0.8f);
    EXPECT_EQ(g.ballCarrier, 1);
    EXPECT_EQ(drawsTaken(), 5u);
    // u2 of 0.1: the grade-1 back is taken at once, and so is a WB.
    g.visitor.playerText.edit(4)[2] = "RB";
    t.draws({0.9f});
    chooseBallCarrier(g, 0.1f);
    EXPECT_EQ(g.ballCarrier, 4);
    // A player who is not a QB, WB or RB is passed over.
    g.visitor.playerText.edit(2)[2] = "TE";
    t.draws({0.3f, 0.6f});
    chooseBallCarrier(g, 0.1f);
    EXPECT_EQ(g.ballCarrier, 3);
}

TEST_F(CallingTest, RusherIsTheLineUpsPlayerNotTheSlotNumber) {
    g.visitor.lineup[2] = 17;
    g.visitor.playerText.edit(17)[2] = "RB";
    g.offensivePlay = 1;
    t.draws({0.3f});
    chooseBallCarrier(g, 0.5f);
    EXPECT_EQ(g.ballCarrier, 17);
}

TEST_F(CallingTest, RusherSearchKeepsDrawingPast50WhileSomeoneCanBeAccepted) {
    // Backs of grade 4 are refused at u2 0.8; the quarterback in slot 1 (option grade 5)
    // can still be accepted, so the search goes on well past 50 draws until he is.
    for (int s = 2; s <= 4; ++s) g.visitor.ratings[s][1] = 4;
    g.visitor.playerText.edit(3)[2] = "RB";
    g.offensivePlay = 2;
    // Even steps draw 0.9 for slot 4 and odd steps 0.3 for slot 2. With the 2 + 1 + 2 draws that
    // follow, the total is 125.
    for (int i = 0; i < 120; ++i) t.draws({i % 2 ? 0.3f : 0.9f}); // slots 2 and 4: refused
    t.draws({0.05f, 0.95f});                                      // slot 1, q refuses
    t.draws({0.6f});                                              // slot 3: refused
    t.draws({0.1f, 0.8f});                                        // slot 1, q accepts
    chooseBallCarrier(g, 0.8f);
    EXPECT_EQ(g.ballCarrier, g.visitor.lineup[1]);
    EXPECT_EQ(drawsTaken(), 125u);
}

// The search repeats until someone is accepted, so it would never end if nobody could be. That has
// to be found out before drawing, which is why the fallback cases expect no draws at all.
TEST_F(CallingTest, RusherSearchFallsBackToSlot1OnlyWhenNobodyCanBeAccepted) {
    struct Case {
        const char* name;
        const char* positions[5]; // slots 1..4
        float grades[5];          // rating column 1 of slots 2..4
        float u2;
        std::vector<float> draws;
        int carrierSlot;
        std::size_t drawsTaken;
    } cases[] = {
        {"no rusher in slots 1..4", {"", "WR", "TE", "SE", "WR"}, {0, 0, 5, 5, 5}, 0.5f, {}, 1, 0},
        {"slot 1 not a rusher, every back refused at this u2",
         {"", "SB", "RB", "RB", "WB"},
         {0, 0, 4, 3, 1},
         0.8f,
         {},
         1,
         0},
        {"slot 1 not a rusher, the WB (grade 2) accepted at u2 0.35",
         {"", "SB", "RB", "TE", "WB"},
         {0, 0, 1, 5, 1},
         0.35f,
         {0.05f, 0.3f, 0.9f},
         4,
         3},
        {"slot 1 not a rusher, a back of another grade is always accepted",
         {"", "TE", "RB", "TE", "TE"},
         {0, 0, 7, 5, 5},
         0.99f,
         {0.05f, 0.6f, 0.3f},
         2,
         3},
        {"a quarterback is always acceptable: no fallback",
         {"", "QB", "TE", "TE", "TE"},
         {0, 0, 5, 5, 5},
         0.9f,
         {0.3f, 0.05f, 0.9f, 0.01f, 0.2f},
         1,
         5},
    };
    for (const Case& c : cases) {
        for (int s = 1; s <= 4; ++s) {
            g.visitor.playerText.edit(s)[2] = c.positions[s];
            g.visitor.lineup[s] = static_cast<i16>(10 + s);
            g.visitor.playerText.edit(10 + s)[2] = c.positions[s];
            g.visitor.ratings[10 + s][1] = c.grades[s];
        }
        g.offensivePlay = 2;
        // The count of draws taken runs on across the cases, so each one is measured from here.
        const std::size_t before = drawsTaken();
        for (float r : c.draws) t.draws({r});
        chooseBallCarrier(g, c.u2);
        EXPECT_EQ(g.ballCarrier, 10 + c.carrierSlot) << c.name;
        EXPECT_EQ(drawsTaken() - before, c.drawsTaken) << c.name;
    }
}

// --- The computer defence ---

TEST_F(CallingTest, ComputerDefenceTable) {
    struct Case {
        float down, ytg, runBias, u;
        int call;
    } cases[] = {
        {1, 11, 0, 0.85f, 5},     {1, 11, 0, 0.75f, 4},     {1, 11, 0, 0.5f, 3},
        {1, 11, 0, 0.15f, 2},     {1, 11, 0, 0.1f, 1},      {1, 10, 0.5f, 0.45f, 1},
        {1, 10, 0.42f, 0.45f, 3}, {1, 10, 0.42f, 0.65f, 1}, {1, 10, 0.4f, 0.65f, 3},
        {1, 10, 0, 0.85f, 5},     {1, 10, 0, 0.3f, 2},      {1, 10, 0, 0.2f, 1},
        {1, 5, 0, 0.75f, 3},      {1, 5, 0, 0.5f, 2},       {1, 5, 0, 0.4f, 1},
        {2, 10, 0, 0.75f, 5},     {2, 12, 0, 0.65f, 4},     {2, 10, 0, 0.3f, 3},
        {2, 10, 0, 0.15f, 2},     {2, 10, 0, 0.05f, 1},     {2, 4, 0, 0.6f, 3},
        {2, 4, 0, 0.3f, 2},       {2, 4, 0, 0.2f, 1},       {2, 3, 0.5f, 0.45f, 1},
        {2, 3, 0, 0.85f, 3},      {2, 3, 0, 0.6f, 2},       {2, 3, 0, 0.5f, 1},
        {3, 2, 0, 0.9f, 6},       {3, 1, 0, 0.9f, 1},       {3, 0, 0, 0.9f, 4},
        {0, 10, 0, 0.9f, 4},
    };
    for (const Case& c : cases) {
        g.down = c.down;
        g.yardsToGo = c.ytg;
        // The defence reads the run bias of the side with the ball, here the visitors. On first
        // and ten with u 0.65, a bias of 0.42 gives call 1 and 0.4 gives call 3.
        g.visitor.runBias = c.runBias;
        g.defensiveCall = 4; // the previous call
        const std::size_t before = drawsTaken();
        t.draws({c.u});
        if (c.call == 5) t.draws({0.5f});
        computerDefenseCall(g);
        EXPECT_EQ(g.defensiveCall, c.call) << c.down << " & " << c.ytg << " u " << c.u;
        // The first row leaves the level at 3 (0.5 * 5 + 0.5), so the second row also shows that a
        // call other than 5 clears it.
        EXPECT_EQ(g.blitzLevel, c.call == 5 ? 3 : 0);
        EXPECT_EQ(drawsTaken() - before, c.call == 5 ? 2u : 1u);
    }
}

TEST_F(CallingTest, BlitzLevelIsNeverZero) {
    g.defensiveCall = 5;
    // A draw of 0 gives 0 * 5 + 0.5, which rounds half to even to 0 and has to be raised to 1. The
    // top draw gives 5.495, which rounds to 5.
    t.draws({0.0f, 0.999f});
    drawBlitzLevel(g);
    EXPECT_EQ(g.blitzLevel, 1);
    drawBlitzLevel(g);
    EXPECT_EQ(g.blitzLevel, 5);
}
