/*
 * Scripts keys and random draws for the play-calling code, then checks the text left on the screen
 * and the fields left in the game state. The tests queue input with t.keys and t.draws and then
 * run callPlay, humanDefenseMenu, takeKnee or editSituation. When the keys run out at a prompt,
 * EndOfInput is thrown, and the tests use that to stop there and inspect the screen a player would
 * be looking at. The state in g survives the throw, but the next callPlay starts its cycle from
 * the top and so needs fresh keys and draws. drawsTaken counts over the whole test, keysLeft shows
 * whether the script was used up.
 */
#include "calling_fixture.hpp"

#include "common/errors.hpp"

#include <string>

using namespace duv;
using duv::testing::CallingTest;

namespace {

// Compared with the whole of row 24, so spacing matters. The text is 80 characters long, which is
// why the last item is cut to "(K)D".
const std::string offenceLine =
    "1 RUN  2 SHORT PASS  3 MED. PASS  4 LONG PASS  5 OPTION  6 QB SNEAK  7 KICK (K)D";
// 69 characters long. With " [HUO]" added, the bracket lands in column 71, the column whose colour
// the no-huddle test checks.
const std::string offenceCommands =
    "(S)tats (O)ptions (H)ome Line-up (V)isitor Line-up (Q)uit (N)o Huddle";
const std::string defenceLine =
    "DEFENSE:  1 RUN  2 SHORT PASS  3 MED PASS  4 LONG PASS  5 BLITZ  6 KICK";
const std::string defenceCommands = "(S)tats  (O)ptions  (H)ome Line-up  (V)isitor Line-up  (Q)uit";

// A human coaches the visitors' offence against the computer's home defence. The computer's
// first-and-10 call at u 0.5 is a medium-pass defence: one draw, no blitz.
class HumanOffence : public CallingTest {
  protected:
    HumanOffence() {
        // Role 2 gives the computer the home side. Elsewhere in these tests 1 gives it the
        // visitors, 3 leaves both sides to humans and 4 gives it both.
        g.computerRole = 2;
        t.draws({0.5f});
    }
};

} // namespace

// An attempt to read a key would end in EndOfInput and fail the test, so a normal return shows
// that callPlay left before any menu. Both menu rows must stay empty.
TEST_F(CallingTest, NothingIsCalledBeforeTheKickOffOfPeriods1And3And5) {
    g.computerRole = 3;
    g.quarterElapsed = 0;
    for (float q : {1.0f, 3.0f, 5.0f}) {
        g.quarter = q;
        callPlay(g); // no key and no draw is scripted
        EXPECT_EQ(row(24), "");
        EXPECT_EQ(row(25), "");
    }
}

TEST_F(HumanOffence, MenuShowsBothLinesAndNoHuddleTogglesWithN) {
    t.keys("n");
    EXPECT_THROW(callPlay(g), EndOfInput); // waiting for the next key
    // The toggle is stored in the game state, so it is still set when the second callPlay begins,
    // and "N" then clears it. Either letter case works.
    EXPECT_EQ(g.visitorNoHuddle, 1);
    EXPECT_EQ(row(24), offenceLine);
    EXPECT_EQ(screen().at(24, 1).fg, 12); // the visitors' colour
    EXPECT_EQ(row(25), offenceCommands + " [HUO]");
    EXPECT_EQ(screen().at(25, 1).fg, 13);
    EXPECT_EQ(screen().at(25, 71).fg, 15);

    // The constructor's draw went to the first callPlay. This one calls the computer's defence
    // again and needs a draw of its own.
    t.draws({0.5f});
    t.keys("N");
    EXPECT_THROW(callPlay(g), EndOfInput);
    EXPECT_EQ(g.visitorNoHuddle, 0);
    EXPECT_EQ(row(25), offenceCommands);
}

TEST_F(HumanOffence, SubMenuRefusesZeroAndNine) {
    // "2" opens the short-pass menu. 0 and 9 are ignored there, so the keys run out with that menu
    // still on row 24.
    t.keys("209");
    EXPECT_THROW(callPlay(g), EndOfInput);
    EXPECT_EQ(row(24), "1 SCREEN LEFT   2 SCREEN RIGHT   3 DUMP LEFT   4 DUMP RIGHT");
    EXPECT_EQ(screen().at(24, 1).fg, 12);
    EXPECT_EQ(row(25), "");

    t.keys("2"
           "3" /* DUMP LEFT */ "4" /* receiver */);
    t.draws({0.5f});
    callPlay(g);
    // Short passes start at play 9, so the third choice gives 9 + 3 - 1 = 11.
    EXPECT_EQ(g.offensivePlay, 11);
    EXPECT_EQ(g.ballCarrier, 4);
    EXPECT_EQ(row(24), "RECEIVER 4");
}

// Each script is a main menu digit, a sub-menu digit and a line-up slot, with refused keys mixed
// in. Runs are plays 1 to 8, short passes start at 9, medium at 13 and long at 16, so "46" gives
// 16 + 6 - 1 = 21. The option is play 22 and has no sub-menu: in its script the "1" is already a
// refused receiver.
TEST_F(CallingTest, HumanPlaysAndBallCarriers) {
    struct Case {
        const char* keys;
        int play;
        int carrier; // the player number
    } cases[] = {
        {"11"
         "1",
         1, 1}, // a run may go to the quarterback
        {"14"
         "3",
         4, 17}, // slot 3 holds player 17
        {"18"
         "0"
         "8"
         "7",
         8, 7}, // rusher 0 and 8 refused
        {"41"
         "1"
         "x"
         "5",
         16, 5}, // receiver 1 (the quarterback) refused
        {"46"
         "2",
         21, 2},
        {"33"
         "6",
         15, 6},
        {"5"
         "1"
         "7",
         22, 7}, // the option asks for a receiver
    };
    // Puts a player whose number differs from his slot into slot 3, so the second case can tell
    // the two apart. No other case picks slot 3.
    g.visitor.lineup[3] = 17;
    g.computerRole = 3;
    for (const Case& c : cases) {
        t.draws({0.5f});
        t.keys(c.keys);
        callPlay(g);
        EXPECT_EQ(g.offensivePlay, c.play) << c.keys;
        EXPECT_EQ(g.ballCarrier, c.carrier) << c.keys;
        // Nothing may be left over: the refused keys must have been read and dropped, and no extra
        // prompt may have been skipped.
        EXPECT_EQ(keysLeft(), 0u) << c.keys;
    }
}

// The limit lies between ballAt values 53 and 54. At 53 the "3" is refused and "2" gives kick type
// 3, the field goal. At 54 the same "2" leads to a message, a pause and kick type 2, the punt.
// Both kicks are play 0, so kickType alone tells them apart.
TEST_F(HumanOffence, FieldGoalRange) {
    ballAt(53);
    t.keys("7"
           "3"
           "2");
    callPlay(g);
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 3);
    EXPECT_EQ(row(24), "1 PUNT   2 FIELD GOAL");

    ballAt(54);
    t.draws({0.5f});
    t.keys("72");
    EXPECT_THROW(callPlay(g), EndOfInput); // at the pause
    EXPECT_EQ(row(24), "TOO FAR FOR A FG ATTEMPT - YOU MUST PUNT");
    EXPECT_EQ(row(25), "Press Any Key");

    // The same choice again, now with a blank to answer the pause, after which the call is turned
    // into a punt without asking again.
    t.draws({0.5f});
    t.keys("72 ");
    callPlay(g);
    EXPECT_EQ(g.kickType, 2);

    t.draws({0.5f});
    t.keys("71");
    callPlay(g);
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 2);
}

TEST_F(HumanOffence, SneakIsResolvedAtOnceWithoutABallCarrierPrompt) {
    t.keys("6      "); // spare keys and draws for the sneak's own pause and draw
    t.draws({0.5f, 0.5f, 0.5f});
    callPlay(g);
    EXPECT_EQ(g.offensivePlay, 4);
    // Play 4 is also what the run menu's fourth choice gives, so this flag is what marks the call
    // as a sneak.
    EXPECT_EQ(g.qbSneakCalled, 1);
    // rfind with position 0 returns 0 only when the row begins with "RUSHER", so this says that
    // the prompt is not there.
    EXPECT_NE(row(24).rfind("RUSHER", 0), 0u);
}

// The four draws are: 0.85 for the blitz, 0.1 for its first level, 0.3 when the menu is first
// shown and 0.9 when it is shown again after the ignored "x". The last one counts, giving level 5.
// A change in the number of redisplays shifts every later draw.
TEST_F(CallingTest, BlitzLevelIsDrawnAgainAtEveryRedisplay) {
    g.computerRole = 2;
    g.yardsToGo = 11;
    // The defence: u 0.85 is a blitz, then its level; the menu draws again on each pass.
    t.draws({0.85f, 0.1f, 0.3f, 0.9f});
    t.keys("x"
           "21"
           "3");
    callPlay(g);
    EXPECT_EQ(g.defensiveCall, 5);
    EXPECT_EQ(g.blitzLevel, 5);
    EXPECT_EQ(drawsTaken(), 4u);
}

TEST_F(HumanOffence, SituationEditorRestartsTheCycle) {
    // "T", "6", 845: the clock shows 14:05; the defence is called anew (u 0.85: a blitz).
    t.keys("T6845\r"
           "21"
           "3");
    // The constructor's 0.5 called the first defence, which was no blitz and took no level. After
    // the edit come 0.85 for the new call, one draw for its level and one for the menu's
    // redisplay: 1 + 3 = 4 in all.
    t.draws({0.85f, 0.5f, 0.5f});
    callPlay(g);
    EXPECT_EQ(g.quarterElapsed, 845);
    // The clock counts up: 845 elapsed seconds are 14 * 60 + 5, shown as 14:05.
    EXPECT_EQ(g.clockMinutes, 14);
    EXPECT_EQ(g.clockSeconds, 5);
    EXPECT_EQ(screen().textAt(4, 45, 5), "14:05");
    EXPECT_EQ(g.defensiveCall, 5);
    EXPECT_EQ(drawsTaken(), 4u);
    EXPECT_EQ(g.offensivePlay, 9);
}

TEST_F(HumanOffence, QuitAsksForConfirmation) {
    t.keys("q");
    EXPECT_THROW(callPlay(g), EndOfInput);
    EXPECT_EQ(row(24), "TYPE 'Y' TO CONFIRM EXIT");
    EXPECT_EQ(screen().at(24, 1).fg, 15);

    // "n" returns to the main menu, where the run is called as usual. After it, "Qy" shows that a
    // small "y" confirms too, although the prompt names a capital.
    t.draws({0.5f});
    t.keys("qn"
           "11"
           "2");
    callPlay(g);
    EXPECT_EQ(g.offensivePlay, 1);

    t.draws({0.5f});
    t.keys("Qy");
    EXPECT_THROW(callPlay(g), ProgramExit);
}

TEST_F(HumanOffence, LineUpAndStatisticsKeysRedrawTheGameScreen) {
    // Q leaves a line-up screen; spare blanks for the statistics screens' own pauses, the
    // menu ignores the rest.
    for (const char* key : {"VQ", "HQ", "S            "}) {
        // Marks a row that the menus do not use. It can only come out empty if the whole game
        // screen was drawn again.
        g.io.screen.locate(23, 1);
        g.io.screen.print("LEFT OVER");
        t.draws({0.5f});
        t.keys(key);
        EXPECT_THROW(callPlay(g), EndOfInput);
        EXPECT_EQ(row(23), "") << key;
        EXPECT_EQ(screen().textAt(1, 34, 8), "VISITORS") << key;
        EXPECT_EQ(screen().textAt(16, 9, 4), "1 V1") << key;
        EXPECT_EQ(row(24), offenceLine) << key;
    }
}

// --- takeKnee ---

TEST_F(CallingTest, KneelDowns) {
    struct Case {
        float possession, down;
        int ballOn;
        float afterPossession, afterDown, afterYardsToGo;
        int afterBallOn;
        float afterYardsToGoal, seconds;
    } cases[] = {
        {1, 1, 40, 1, 2, 12, 38, 72, 2},
        {2, 2, 60, 2, 3, 12, 62, 62, 22},
        {1, 3, 70, 2, 1, 10, 68, 68, 22}, // the home team takes over on downs
        {1, 1, 2, 1, 2, 12, 0, 110, 2},   // on the goal line: no safety touch
    };
    for (const Case& c : cases) {
        g.possession = c.possession;
        g.down = c.down;
        g.yardsToGo = 10;
        g.ballOn = static_cast<i16>(c.ballOn);
        g.quarterElapsed = 100;
        // Cleared for each case, so that the 1 expected below must come from this call.
        g.kneelTaken = 0;
        takeKnee(g);
        EXPECT_EQ(g.kneelTaken, 1);
        EXPECT_EQ(g.possession, c.afterPossession) << c.ballOn;
        EXPECT_EQ(g.down, c.afterDown) << c.ballOn;
        EXPECT_EQ(g.yardsToGo, c.afterYardsToGo) << c.ballOn;
        EXPECT_EQ(g.ballOn, c.afterBallOn) << c.ballOn;
        EXPECT_EQ(g.yardsToGoal, c.afterYardsToGoal) << c.ballOn;
        EXPECT_EQ(g.quarterElapsed, 100 + c.seconds) << c.ballOn;
    }
}

TEST_F(HumanOffence, KeyKTakesAKnee) {
    t.keys("k");
    callPlay(g);
    EXPECT_EQ(g.kneelTaken, 1);
    EXPECT_EQ(g.down, 2);
    EXPECT_EQ(g.ballOn, 38);
}

// The two lost yards carry the ball past 0 or 110: 1 becomes -1 and 109 becomes 111. The other
// side scores 2. With choice 1 the conceding side kicks off, with 2 the opponents do, and with 3
// the conceding side keeps the ball. The ball goes to the 35 of the side then in possession, which
// is 35 for the visitors and 110 - 35 = 75 for the home team.
TEST_F(CallingTest, KneelBehindOwnGoalLineIsASafetyTouch) {
    struct Case {
        float computerRole, possession;
        int ballOn;
        const char* keys;
        float visitorScore, homeScore, afterPossession, safetyChoice, down;
        int afterBallOn;
        const char* message;
    } cases[] = {
        // The computer concedes: the scoring side kicks off.
        {1, 1, 1, " ", 0, 2, 2, 1, 1, 75, "SAFETY TOUCH"},
        {2, 2, 109, " ", 2, 0, 1, 1, 1, 35, "SAFETY TOUCH"},
        // A human concedes and chooses.
        {2, 1, 1, "1", 0, 2, 1, 1, 1, 35, "SAFETY TOUCH - 1 KO   2 OPPONENT KO   3 TAKE Team 35"},
        {1, 2, 109, "2", 2, 0, 1, 1, 1, 35, "SAFETY TOUCH - 1 KO  2 OPPONENT KO  3 TAKE AT 35"},
        {3, 1, 0, "3", 0, 2, 1, 0, 1, 35, "SAFETY TOUCH - 1 KO   2 OPPONENT KO   3 TAKE Team 35"},
        {3, 2, 110, "3", 2, 0, 2, 0, 1, 75, "SAFETY TOUCH - 1 KO  2 OPPONENT KO  3 TAKE AT 35"},
    };
    for (const Case& c : cases) {
        g.computerRole = c.computerRole;
        g.possession = c.possession;
        g.ballOn = static_cast<i16>(c.ballOn);
        g.down = 2;
        g.yardsToGo = 10;
        g.visitorScore = g.homeScore = 0;
        g.safetyChoice = 0;
        // A value other than 0, so the check for play 0 proves that the kick-off was really set
        // up.
        g.offensivePlay = 5;
        t.keys(c.keys);
        takeKnee(g);
        SCOPED_TRACE(c.keys + std::to_string(c.ballOn));
        // The wording and spacing of the choices differ with the conceding side: "TAKE Team 35"
        // for the visitors, "TAKE AT 35" for the home team.
        EXPECT_EQ(row(24), c.message);
        EXPECT_EQ(g.kneelTaken, 1);
        EXPECT_EQ(g.visitorScore, c.visitorScore);
        EXPECT_EQ(g.homeScore, c.homeScore);
        EXPECT_EQ(g.possession, c.afterPossession);
        EXPECT_EQ(g.safetyChoice, c.safetyChoice);
        EXPECT_EQ(g.ballOn, c.afterBallOn);
        if (c.safetyChoice == 1) {
            EXPECT_EQ(g.offensivePlay, 0); // the kick-off the main loop plays after the down
            EXPECT_EQ(g.kickType, 1);
        } else {
            EXPECT_EQ(g.down, 1);
            EXPECT_EQ(g.yardsToGo, 10);
            // 75 for both sides: the visitors on 35 have 110 - 35 to go, and the home team on 75
            // has 75.
            EXPECT_EQ(g.yardsToGoal, 75);
        }
        EXPECT_EQ(keysLeft(), 0u);
    }
}

// --- The human defence ---

class HumanDefence : public CallingTest {
  protected:
    HumanDefence() {
        g.computerRole = 1; // the computer has the visitors' ball
        // Most tests here call humanDefenseMenu directly, so the computer's play has to be in
        // place already. It is the play that the message after the choice names.
        g.offensivePlay = 13;
    }
};

TEST_F(HumanDefence, MenuAndBlitzPromptRefusingZeroAndSix) {
    g.visitorNoHuddle = 1;
    t.keys("x");
    EXPECT_THROW(humanDefenseMenu(g), EndOfInput);
    EXPECT_EQ(row(24), defenceLine);
    EXPECT_EQ(screen().at(24, 1).fg, 15);
    // Column 11 is the "1" of "1 RUN", just after "DEFENSE:" and two blanks, so the heading and
    // the choices have different colours.
    EXPECT_EQ(screen().at(24, 11).fg, 11); // the home (defending) side's colour
    EXPECT_EQ(row(25), defenceCommands + " [HUO]");

    t.keys("506");
    EXPECT_THROW(humanDefenseMenu(g), EndOfInput);
    EXPECT_EQ(row(24), "ENTER BLITZ LEVEL (1-5)");
    EXPECT_EQ(screen().at(24, 1).fg, 11);

    // The blank answers the pause after the offence's play is shown. Without it the call would end
    // in EndOfInput.
    t.keys("5063 ");
    humanDefenseMenu(g);
    EXPECT_EQ(g.defensiveCall, 5);
    EXPECT_EQ(g.blitzLevel, 3);
    EXPECT_EQ(row(24), "THE OFFENCE CHOSE....PLAY13");
    EXPECT_EQ(screen().at(24, 1).fg, 12);
    EXPECT_EQ(keysLeft(), 0u);

    // An ordinary call must reset the level, or an earlier blitz would carry over into this down.
    g.blitzLevel = 3;
    t.keys("4 ");
    humanDefenseMenu(g);
    EXPECT_EQ(g.defensiveCall, 4);
    EXPECT_EQ(g.blitzLevel, 0);
}

TEST_F(HumanDefence, LineUpKeysOpenTheNamedSidesScreenWhoeverCoachesIt) {
    // V and H from the defence menu: the line-up screen of that side is drawn (its line
    // strength sums are worked out) and left with Q; the other side's is not.
    for (const char* key : {"VQ", "HQ"}) {
        g.visitor.lineSumA = g.visitor.lineSumB = 0;
        g.home.lineSumA = g.home.lineSumB = 0;
        t.keys(key);
        EXPECT_THROW(humanDefenseMenu(g), EndOfInput);
        const bool visitors = key[0] == 'V';
        EXPECT_EQ(g.visitor.lineSumA != 0, visitors) << key;
        EXPECT_EQ(g.home.lineSumB != 0, !visitors) << key;
        EXPECT_EQ(row(25), defenceCommands) << key;
        EXPECT_EQ(screen().textAt(1, 34, 8), "VISITORS") << key;
    }
}

// Unlike the edit made from the offence menu, this one goes back to the defence menu without
// calling the other side's play anew, so play 13 stands.
TEST_F(HumanDefence, EditorKeepsTheComputerOffenceCall) {
    t.keys("T"
           "5"
           "3\r"
           "1 ");
    humanDefenseMenu(g);
    EXPECT_EQ(g.quarter, 3);
    EXPECT_EQ(g.offensivePlay, 13);
    EXPECT_EQ(g.defensiveCall, 1);
}

// The computer leads by three with 14:20 on the clock, which counts up. No key is scripted, so a
// defence menu or a pause would end the test in EndOfInput.
TEST_F(HumanDefence, ComputerKneelShowsNoDefenceMenu) {
    g.quarter = 4;
    g.quarterElapsed = 860;
    g.visitorScore = 20;
    g.homeScore = 17;
    ballAt(70);
    t.draws({0.5f, 0.5f});
    callPlay(g);
    EXPECT_EQ(g.kneelTaken, 1);
    EXPECT_EQ(row(24).find("THE OFFENCE CHOSE"), std::string::npos);
    EXPECT_EQ(row(24).find("DEFENSE"), std::string::npos);
}

TEST_F(HumanDefence, ComputerSneakIsShownAfterTheDefenceIsChosen) {
    g.down = 3;
    g.yardsToGo = 1;
    ballAt(30);
    t.draws({0.5f, 0.5f, 0.5f, 0.5f}); // u1, u2, spare for the sneak
    // The "1" has to reach the defence menu. A pause before it would swallow the key, and
    // defensiveCall could not become 1. The blanks are for the pauses that follow.
    t.keys("1"
           "      ");
    callPlay(g);
    EXPECT_EQ(g.defensiveCall, 1);
    EXPECT_EQ(g.qbSneakCalled, 1);
    EXPECT_EQ(g.offensivePlay, 4);
}

TEST_F(CallingTest, ShowOffenseChoiceNamesThePlay) {
    g.computerRole = 2;
    g.possession = 2;
    g.offensivePlay = 0;
    t.keys(" ");
    showOffenseChoice(g);
    EXPECT_EQ(row(24), "THE OFFENCE CHOSE....PLAY0");
    EXPECT_EQ(screen().at(24, 1).fg, 11);
    EXPECT_EQ(row(25), "Press Any Key");
}

// One draw is taken on each call even though both sides are human. The three keys cover the
// offence alone, so a defence menu would run out of input.
TEST_F(CallingTest, TwoHumansNeverSeeTheDefenceMenu) {
    g.computerRole = 3;
    for (float side : {1.0f, 2.0f}) {
        ballAt(50, static_cast<int>(side));
        t.draws({0.5f});
        t.keys("12"
               "2");
        callPlay(g);
        EXPECT_EQ(g.offensivePlay, 2);
        EXPECT_EQ(drawsTaken(), side == 1 ? 1u : 2u);
    }
}

TEST_F(CallingTest, QuickGameCallsBothSidesWithoutKeys) {
    g.computerRole = 4;
    g.yardsToGo = 11;
    // Offence: u1, u2, pick(13) + 7 = 14, then the receiver (three draws); defence: u.
    t.draws({0.5f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.5f});
    callPlay(g);
    EXPECT_EQ(g.offensivePlay, 14);
    EXPECT_EQ(g.defensiveCall, 3);
    EXPECT_EQ(drawsTaken(), 7u);
}

// --- The situation editor ---

TEST_F(CallingTest, EditorShowsTheCurrentValueAndAsksForTheNew) {
    t.keys("x3");
    EXPECT_THROW(editSituation(g), EndOfInput);
    EXPECT_EQ(row(24), "Current Value:  1 New Value ?");
}

// The first key picks the item. Each refused line is followed by another request, so the last line
// in a script is the one stored. The down, for example, refuses 5, 0 and 2.5 before taking 2.
TEST_F(CallingTest, EditorStoresValuesAndRefusesThoseOutOfRange) {
    struct Case {
        const char* keys;
        float GameState::*field;
        float value;
    } cases[] = {
        {"1"
         "2\r",
         &GameState::possession, 2},
        {"3"
         "5\r"
         "0\r"
         "2.5\r"
         "2\r",
         &GameState::down, 2},
        {"4"
         "-1\r"
         "7\r",
         &GameState::yardsToGo, 7},
        {"5"
         "0\r"
         "5\r",
         &GameState::quarter, 5},
        {"6"
         "900\r"
         "0\r",
         &GameState::quarterElapsed, 0},
        {"7"
         "abc\r"
         "21\r",
         &GameState::visitorScore, 21},
        {"8"
         "40000\r"
         "13\r",
         &GameState::homeScore, 13},
    };
    for (const Case& c : cases) {
        t.keys(c.keys);
        editSituation(g);
        EXPECT_EQ(g.*(c.field), c.value) << c.keys;
        EXPECT_EQ(keysLeft(), 0u) << c.keys;
    }
}

// These fields are not floats, so they cannot go through the member pointers of the table above.
// The position takes 0 to 110, the play at most 22 and the kick type 1 to 4.
TEST_F(CallingTest, EditorSixteenBitFields) {
    t.keys("2"
           "111\r"
           "-1\r"
           "30\r");
    editSituation(g);
    EXPECT_EQ(g.ballOn, 30);
    EXPECT_EQ(g.yardsToGoal, 80);
    t.keys("9"
           "23\r"
           "22\r");
    editSituation(g);
    EXPECT_EQ(g.offensivePlay, 22);
    t.keys("0"
           "0\r"
           "5\r"
           "4\r");
    editSituation(g);
    EXPECT_EQ(g.kickType, 4);
    EXPECT_EQ(keysLeft(), 0u);
}

// The ball stays on 30, but the home team attacks towards 0, so the distance to the goal becomes
// 30 instead of 110 - 30 = 80.
TEST_F(CallingTest, EditorTeamChangeRedrawsForTheNewOffence) {
    g.ballOn = 30;
    t.keys("1"
           "2\r");
    editSituation(g);
    EXPECT_EQ(g.possession, 2);
    EXPECT_EQ(g.yardsToGoal, 30);
    EXPECT_EQ(screen().textAt(16, 55, 4), "1 H1"); // the home offence on the right
    EXPECT_EQ(row(24), "");
}
