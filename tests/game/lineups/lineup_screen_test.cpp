// The line-up screen: what each row shows, the line strength sums, and the commands.
#include "common/errors.hpp"
#include "game/screen/game_screen.hpp"
#include "tests/game/lineups/lineup_fixture.hpp"

using namespace duv;
using namespace duv::testing;

namespace {

// The fixture's lines as drawn, by slot (offence and defence in the 4-3-5) and by row of the
// reserve column.
const char* const offenceLine[13] = {"",
                                     " 1 QB   3 V1",
                                     " 2 RB   33 1  V2",
                                     " 3 F    3 V3",
                                     " 4 WB   3 V4",
                                     " 5 SB   3 V5",
                                     " 6 TE   3 V6",
                                     " 7 SE   3 V7",
                                     " 8 C   3 V8",
                                     " 9 G   3 V9",
                                     "10 G   3 V10",
                                     "11 T   3 V11",
                                     "12 T   3 V12"};
// Entry i is slot 12 + i, so that offenceLine[i] and defenceLine[i] stand side by side on screen
// row i + 2. Entry 0 is a filler.
const char* const defenceLine[13] = {"",
                                     "13 DE  3 V13",
                                     "14 DT  3 V14",
                                     "15 DT  3 V15",
                                     "16 DE  3 V16",
                                     "17 OLB 3 V17",
                                     "18 MLB 3 V18",
                                     "19 OLB 3 V19",
                                     "20 DH  3 V20",
                                     "21 CB  3 V21",
                                     "22 CB  3 V22",
                                     "23 DH  3 V23",
                                     "24 S   3 V24"};
// Entry i is slot 24 + i on screen row i. The first three are dressed; the last three are beyond
// the fixture's lineupCount of 27.
const char* const reserveLine[7] = {"",
                                    "25 QB  3 V25",
                                    "26 RB  33 1  V26",
                                    "27 DE  3 V27",
                                    "28 K   3 V28",
                                    "29 CB  3 V29",
                                    "30 WR  3 V30"};

// Builds the expected row r of the visitors' untouched line-up. It holds for rows 1 to 14 only,
// since r - 2 indexes the line tables: row 3 shows slots 1 and 13, row 14 slots 12 and 24.
// Reserves stand on rows 1 to 6 before the kick-off and on rows 1 to 3 after it.
std::string defaultRow(int r, bool beforeKickOff = true) {
    std::string reserve = r <= 6 && (r <= 3 || beforeKickOff) ? reserveLine[r] : "";
    if (r == 1) return atColumns({{17, "The Visitors"}, {52, reserve}});
    if (r == 2) return atColumns({{2, "OFFENCE"}, {26, "DEFENCE"}, {52, reserve}});
    return atColumns({{1, offenceLine[r - 2]}, {26, defenceLine[r - 2]}, {52, reserve}});
}

struct LineupScreen : ::testing::Test {
    LineupGame l;
    Game& g = l.g;
    TeamSide& v = l.g.visitor;
    const Screen& screen() const { return l.hp.screen; }
};

} // namespace

TEST_F(LineupScreen, EveryRowOfTheVisitorsScreenBeforeTheKickOff) {
    // Stale sums: if the drawing added to them instead of starting from zero, row 15 would not
    // show 36 (twelve slots rated 3).
    v.lineSumA = 99;
    v.lineSumB = 99;
    l.keys("Q");
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    const std::vector<std::string> rows = {defaultRow(1),
                                           defaultRow(2),
                                           defaultRow(3),
                                           defaultRow(4),
                                           defaultRow(5),
                                           defaultRow(6),
                                           defaultRow(7),
                                           defaultRow(8),
                                           defaultRow(9),
                                           defaultRow(10),
                                           defaultRow(11),
                                           defaultRow(12),
                                           defaultRow(13),
                                           defaultRow(14),
                                           atColumns({{7, " 36"}, {32, " 36"}}),
                                           "",
                                           "KICKOFFS:      V28",
                                           "PUNTING:       V28",
                                           "PLACE KICKING: V28",
                                           "KO RETURNS:    V26   V29",
                                           "PUNT RETURNS:  V26   V30",
                                           "",
                                           visitorMenu,
                                           "",
                                           ""};
    // Shot 0 is the screen as it stood when the menu first waited for a key, before the Q was
    // read.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(l.shot(0, r), rows[r - 1]) << "row " << r;
    // The sums are worked out anew at every drawing.
    EXPECT_EQ(v.lineSumA, 36);
    EXPECT_EQ(v.lineSumB, 36);

    // The reference is taken only after the screen has returned, because each further key request
    // adds to shots and may move its elements.
    const Screen& s = l.kb.shots[0];
    EXPECT_EQ(s.at(1, 17).fg, 12);  // the title in the side's colour
    EXPECT_EQ(s.at(2, 2).fg, 15);   // OFFENCE
    EXPECT_EQ(s.at(3, 2).fg, 14);   // slot number
    EXPECT_EQ(s.at(3, 4).fg, 12);   // the rest of the line
    EXPECT_EQ(s.at(4, 53).fg, 14);  // a not-dressed player's slot number...
    EXPECT_EQ(s.at(4, 55).fg, 7);   // ...and the rest in grey
    EXPECT_EQ(s.at(15, 8).fg, 12);  // sum A
    EXPECT_EQ(s.at(17, 1).fg, 14);  // a specialty label
    EXPECT_EQ(s.at(17, 16).fg, 12); // and its player
    EXPECT_EQ(s.at(23, 1).fg, 15);  // the menu
    EXPECT_EQ(s.at(1, 17).bg, colour::black);
}

// Quarter 0 stands for the time before the kick-off. From quarter 1 on, the list of reserves ends
// at lineupCount, so slots 28 to 30 vanish from rows 4 to 6. Drawing directly needs no keys, so
// the rows are read from the live screen.
TEST_F(LineupScreen, AfterTheKickOffTheNotDressedAreNoLongerListed) {
    g.quarter = 1;
    drawLineupScreen(g, 1);
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(l.row(r), defaultRow(r, false)) << "row " << r;
}

TEST_F(LineupScreen, HomeScreenHasItsOwnTitleColourAndMenu) {
    // "The Home Team" has 13 characters: half of it rounds to 6 (ties to even), column 17.
    l.keys("Q");
    homeLineupScreen(g);
    EXPECT_EQ(l.shot(0, 1), atColumns({{17, "The Home Team"}, {52, "25 QB  3 H25"}}));
    EXPECT_EQ(l.shot(0, 3),
              atColumns({{1, " 1 QB   3 H1"}, {26, "13 DE  3 H13"}, {52, "27 DE  3 H27"}}));
    EXPECT_EQ(l.shot(0, 23), homeMenu);
    EXPECT_EQ(l.kb.shots[0].at(3, 4).fg, 11);
}

// Column 37 of the ratings gives the star and a nonzero column 0 the plus, in that order when both
// apply. The star is also shown for a player who is not dressed, the plus is not.
TEST_F(LineupScreen, ImportsAreStarredAndInjuredPlayersMarkedInWhite) {
    v.ratings[1][37] = 1;
    v.ratings[1][0] = 1;
    v.ratings[13][0] = 2;
    v.ratings[25][37] = 1;
    v.ratings[25][0] = 1;
    v.ratings[28][37] = 1;
    v.ratings[28][0] = 1; // not dressed: no injury mark
    drawLineupScreen(g, 1);
    EXPECT_EQ(l.row(1), atColumns({{17, "The Visitors"}, {52, "25 QB  3 V25*+"}}));
    EXPECT_EQ(l.row(3),
              atColumns({{1, " 1 QB   3 V1*+"}, {26, "13 DE  3 V13+"}, {52, "27 DE  3 V27"}}));
    EXPECT_EQ(l.row(4),
              atColumns({{1, offenceLine[2]}, {26, defenceLine[2]}, {52, "28 K   3 V28*"}}));
    // The line starts at column 1, so in " 1 QB   3 V1*+" the star falls on column 13 and the plus
    // on column 14.
    EXPECT_EQ(screen().at(3, 14).fg, 15); // "+"
    EXPECT_EQ(screen().at(3, 13).fg, 12); // "*"
    EXPECT_EQ(screen().at(3, 38).fg, 15);
}

// Each case gives one player new codes with ratings 4 (first) and 2 (second) in place of his 3,
// and compares the sums before and after. A counted first code therefore adds 4 - 3 = 1, a second
// code 2 - 3 = -1, no fit 1 - 3 = -2, and a lineman with both codes fitting 4 + 2 - 3 = 3.
TEST_F(LineupScreen, EachSlotRuleDecidesWhatIsShownAndCounted) {
    struct Case {
        const char* name;
        float formation;
        int slot;
        const char* first;
        const char* second;
        const char* shown;
        // The change is relative because the base depends on the formation. In the 4-2-6 slot 19
        // asks for an S, so the fixture's OLB there counts 1 and sum B starts at 11 * 3 + 1 = 34
        // instead of 36.
        float changeA, changeB; // against the same formation without the change
    } cases[] = {
        {"first code fits the quarterback slot", 4, 1, "QB", "-", " 1 QB   4 V1", 1, 0},
        {"a running back shows his extras", 4, 2, "RB", "-", " 2 RB   43 1  V2", 1, 0},
        {"second code fits: its rating", 4, 4, "TE", "WB", " 4 WB   2 V4", -1, 0},
        {"a WR in the SB slot keeps his code and column 1", 4, 5, "WR", "SE", " 5 WR   4 V5", 1, 0},
        {"an RB out of his slot still shows the extras", 4, 6, "RB", "-", " 6 RB   43 1  V6", 1, 0},
        {"a back's second code", 4, 6, "K", "SE", " 6 SE   2 V6", -1, 0},
        {"a QB in slot 3 is shown as RB rated 1", 4, 3, "QB", "DT", " 3 RB   1 V3", -2, 0},
        {"slots 4..7 fall back to R", 4, 7, "DT", "DE", " 7 R    1 V7", -2, 0},
        {"the quarterback slot shows no code", 4, 1, "RB", "F", " 1      1 V1", -2, 0},
        {"a lineman whose two codes fit counts both", 4, 8, "C", "C", " 8 C   4 2 V8", 3, 0},
        {"a lineman's second code", 4, 11, "G", "T", "11 T   2 V11", -1, 0},
        {"a lineman out of place", 4, 9, "T", "C", " 9 G   1 V9", -2, 0},
        {"defender at his first code", 4, 13, "DE", "-", "13 DE  4 V13", 0, 1},
        {"the second code wins over the first", 4, 18, "MLB", "MLB", "18 MLB 2 V18", 0, -1},
        {"defender out of place", 4, 21, "S", "DH", "21 CB  1 V21", 0, -2},
        {"4-3-5: an OLB in the MLB slot counts his second code", 4, 18, "OLB", "MLB",
         "18 MLB 2 V18", 0, -1},
        {"4-2-6: an OLB in slot 18 counts fully", 8, 18, "OLB", "MLB", "18 MLB 4 V18", 0, 1},
        {"4-2-6: an MLB in slot 17 counts fully", 8, 17, "MLB", "-", "17 OLB 4 V17", 0, 1},
        {"3-3-6: a CB in slot 23 counts fully", 6, 23, "CB", "-", "23 OLB 4 V23", 0, 1},
        {"4-3-5: a CB in slot 23 does not", 4, 23, "CB", "-", "23 DH  1 V23", 0, -2},
    };
    for (const Case& c : cases) {
        LineupGame fresh;
        Game& fg = fresh.g;
        TeamSide& t = fg.visitor;
        t.formation = c.formation;
        drawLineupScreen(fg, 1);
        const float baseA = t.lineSumA, baseB = t.lineSumB;
        // Slots 1 to 12 are on rows 3 to 14, and slots 13 to 24 on the same rows in the next
        // column: slot 13 is on row 13 - 10 = 3.
        const std::string baseRow = fresh.row(c.slot <= 12 ? c.slot + 2 : c.slot - 10);

        t.playerText.edit(c.slot)[2] = c.first;
        t.playerText.edit(c.slot)[3] = c.second;
        t.ratings[c.slot][1] = 4;
        t.ratings[c.slot][2] = 2;
        drawLineupScreen(fg, 1);
        std::string want;
        if (c.slot <= 12) {
            const int r = c.slot + 2;
            // The other two columns of the row must stay as the fixture draws them. The reserve
            // table ends at row 6, hence the test on r before it is indexed.
            want = atColumns(
                {{1, c.shown}, {26, defenceLine[c.slot]}, {52, r <= 6 ? reserveLine[r] : ""}});
        } else {
            const int r = c.slot - 10;
            want = atColumns(
                {{1, offenceLine[c.slot - 12]}, {26, c.shown}, {52, r <= 6 ? reserveLine[r] : ""}});
        }
        // Makes sure the case really changes the row; otherwise a drawing that ignored the new
        // codes could still match.
        EXPECT_NE(want, baseRow) << c.name;
        EXPECT_EQ(fresh.row(c.slot <= 12 ? c.slot + 2 : c.slot - 10), want) << c.name;
        EXPECT_EQ(t.lineSumA - baseA, c.changeA) << c.name;
        EXPECT_EQ(t.lineSumB - baseB, c.changeB) << c.name;
        // The sums on the screen must agree with the stored ones, not only change by the right
        // amount.
        EXPECT_EQ(fresh.row(15),
                  atColumns({{7, numberText(t.lineSumA)}, {32, numberText(t.lineSumB)}}))
            << c.name;
    }
}

// --- Commands ---

TEST_F(LineupScreen, OtherKeysShowTheMenuAgain) {
    // Four keys make four requests. The first three are not commands and leave the menu waiting;
    // the small q is accepted like the capital.
    l.keys("x1 q");
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(l.shot(i, 23), visitorMenu) << i;
}

TEST_F(LineupScreen, SubstitutionSwapsAnyTwoSlots) {
    // A starter with a reserve, a slot with itself, two players not dressed.
    l.keys("S1\r25\rs26\r26\rS28\r30\rQ");
    // The numbers typed are slots, not player numbers. Every typed character is one key request:
    // shot 0 waits for S, shots 1 and 2 for "1" and Return, and shot 3 for the first digit of the
    // second number.
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.shot(1, 24), "NUMBER OF FIRST Player?");
    EXPECT_EQ(l.shot(3, 24), "NUMBER OF SECOND Player?");
    EXPECT_EQ(l.shot(3, 25), "");
    EXPECT_EQ(v.lineup[1], 25);
    EXPECT_EQ(v.lineup[25], 1);
    EXPECT_EQ(v.lineup[26], 26);
    EXPECT_EQ(v.lineup[28], 30);
    EXPECT_EQ(v.lineup[30], 28);
    // The screen is drawn again with the new line-up.
    EXPECT_EQ(l.row(1), atColumns({{17, "The Visitors"}, {52, "25 QB  3 V1"}}));
    // The ratings and codes belong to the player and move with him, while the slot keeps its
    // number and its place on the screen.
    EXPECT_EQ(l.row(3),
              atColumns({{1, " 1 QB   3 V25"}, {26, defenceLine[1]}, {52, reserveLine[3]}}));
    EXPECT_EQ(l.row(4),
              atColumns({{1, offenceLine[2]}, {26, defenceLine[2]}, {52, "28 WR  3 V30"}}));
}

TEST_F(LineupScreen, SubstitutionAsksForBothAgainUntilBothAreSlots) {
    // 0, 31 (beyond the 30 players), a fraction and a negative number are refused; a text
    // is answered with "Redo from start".
    l.keys("S0\r5\r5\r31\r2.5\r5\r5\r-1\rabc\r5\r6\rQ");
    // Both numbers are read before either is judged, so the refused pairs are 0 and 5, 5 and 31,
    // 2.5 and 5, 5 and -1. The text is different: only the number being asked for is typed again,
    // and 5 and 6 then form the accepted pair.
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(v.lineup[5], 6);
    EXPECT_EQ(v.lineup[6], 5);
    // After the text: "Redo from start" below the prompt, and the screen has not scrolled.
    EXPECT_EQ(l.shot(25, 24), "NUMBER OF FIRST Player?");
    EXPECT_EQ(l.shot(25, 25), "Redo from start");
    EXPECT_EQ(l.shot(25, 1), defaultRow(1));
    EXPECT_EQ(l.shot(25, 23), visitorMenu);
    // A refused pair must not leave half an exchange behind.
    for (int s = 1; s <= 30; ++s) {
        if (s != 5 && s != 6) {
            EXPECT_EQ(v.lineup[s], s);
        }
    }
}

TEST_F(LineupScreen, DefenceKeyChoosesTheFormation) {
    struct Case {
        char key;
        float formation;
        const char* slot19;
    } cases[] = {{'A', 4, "19 OLB 3 V19"},
                 {'b', 3, "19 OLB 3 V19"},
                 {'C', 8, "19 S   1 V19"},
                 {'d', 6, "19 S   1 V19"}};
    for (const Case& c : cases) {
        LineupGame fresh;
        // Starts from the 3-4-5 so that A, C and D each have to change the value. The x typed
        // first is no choice, and the prompt goes on waiting.
        fresh.g.visitor.formation = 3;
        fresh.keys(std::string("Dx") + c.key + "Q");
        visitorLineupScreen(fresh.g);
        EXPECT_EQ(fresh.kb.remaining(), 0u);
        EXPECT_EQ(fresh.g.visitor.formation, c.formation) << c.key;
        EXPECT_EQ(fresh.shot(1, 24), "CHOOSE DEFENSE: (A)435 (B)345 (C)426 (D)336");
        EXPECT_EQ(fresh.kb.shots[1].at(24, 1).fg, colour::lightMagenta);
        EXPECT_EQ(fresh.shot(3, 24), ""); // cleared after the choice
        // Slot 19 is on row 9, and index 25 of the string is column 26, where the defence begins.
        // The 4-2-6 and the 3-3-6 want an S there, so the fixture's OLB drops to 1.
        EXPECT_EQ(fresh.row(9).substr(25), c.slot19) << c.key;
    }
}

TEST_F(LineupScreen, ViewShowsThePlayerInTheChosenSlot) {
    // Slot numbers outside the roster are asked for again; the detail screen waits for a key.
    l.keys("V0\r31\r2\r Q");
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.shot(1, 24), "ENTER PLAYER # TO SHOW DETAILS FOR?");
    // Counted from the end, so that the refused slot numbers before it do not matter: the last
    // request is the menu's Q, and the one before it is the pause on the detail screen.
    const std::size_t detail = l.kb.shots.size() - 2;
    // The three numbers after RB are rating columns 1, 40 and 39 (3, 3 and 1). The second position
    // is the fixture's "-" with its rating of 2.
    EXPECT_EQ(l.shot(detail, 1),
              atColumns({{1, "#2 V2"}, {15, "POSITION 1 RB 3  3  1"}, {43, "POSITION 2 - 2"}}));
    EXPECT_EQ(l.shot(detail, 2), "REMARK 2");
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(l.shot(detail, r), "") << r;
    EXPECT_EQ(l.shot(detail, 25), "Press Any Key");
    const Screen& s = l.kb.shots[detail];
    EXPECT_EQ(s.at(1, 1).fg, 12);
    EXPECT_EQ(s.at(1, 15).fg, 14);
    EXPECT_EQ(s.at(1, 26).fg, 12);
    EXPECT_EQ(s.at(2, 1).fg, 14);
}

TEST_F(LineupScreen, HomeViewPromptAndAPlayerWithoutExtras) {
    // Slot 7 now holds player 29, so the screen has to go from the slot through the line-up to the
    // player. A CB has no running-back extras, and only his one rating follows the code.
    g.home.lineup[7] = 29;
    l.keys("V7\r Q");
    homeLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.shot(1, 24), "PLAYER NUMBER TO VIEW ?");
    EXPECT_EQ(l.shot(3, 1),
              atColumns({{1, "#29 H29"}, {15, "POSITION 1 CB 3"}, {43, "POSITION 2 - 2"}}));
    EXPECT_EQ(l.shot(3, 2), "REMARK 29");
}

TEST_F(LineupScreen, ThePrefixIsCutOnlyWhereTheLineRunsOut) {
    // A prefix longer than four characters is shown whole ("No. 17", not "No. "); one that
    // would push the name past the line is cut where the name still fits.
    g.home.lineup[7] = 29;
    g.home.playerText.edit(29)[0] = "No. 17";
    l.keys("V7\r Q");
    homeLineupScreen(g);
    EXPECT_EQ(l.shot(3, 1).substr(0, 11), "No. 17 H29 ");
    // The line has 80 columns and " H29" needs four of them, so 76 characters of the prefix
    // remain.
    g.home.playerText.edit(29)[0] = std::string(90, 'x');
    l.keys("V7\r Q");
    homeLineupScreen(g);
    // The keyboard still holds the shots of the first viewing, so a fixed index such as the 3
    // above would find the old screen.
    const std::size_t detail = l.kb.shots.size() - 2;
    EXPECT_EQ(l.shot(detail, 1), std::string(76, 'x') + " H29");
}

TEST_F(LineupScreen, TooManyImportsKeepTheCoachOnTheScreen) {
    for (int p : {1, 2, 3, 28}) v.ratings[p][37] = 1; // three dressed imports, quota 2
    // Q: refused; the coach swaps slot 1 with slot 28, another import: still refused; then
    // slot 2 with slot 29: two imports, and Q leaves.
    l.keys("Q 1\r28\rQ 2\r29\rQ");
    // Each refusal pauses for a key and then goes straight to the substitution prompts, without an
    // S. After the first exchange the dressed imports are 28, 2 and 3, still one too many; after
    // the second they are 28 and 3, which equals the quota and is allowed.
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.shot(1, 24), "ILLEGAL LINE UP...ONLY 2  ALLOWED");
    EXPECT_EQ(l.shot(1, 25), "Press Any Key");
    EXPECT_EQ(l.kb.shots[1].at(24, 1).fg, 15);
    EXPECT_EQ(l.shot(2, 24), "NUMBER OF FIRST Player?");
    EXPECT_EQ(l.shot(5, 23), visitorMenu); // drawn again, not left
    EXPECT_EQ(v.lineup[1], 28);
    EXPECT_EQ(v.lineup[2], 29);
}

// Rule 1 covers both sides, 2 the visitors, 3 the home team and 4 neither. Each case dresses three
// imports against a quota of 2 on the side being checked.
TEST_F(LineupScreen, QuotaRuleNamesTheSidesItCovers) {
    struct Case {
        float rule;
        int side;
        bool refused;
    } cases[] = {{1, 1, true},  {1, 2, true}, {2, 1, true},  {2, 2, false},
                 {3, 1, false}, {3, 2, true}, {4, 1, false}, {4, 2, false}};
    for (const Case& c : cases) {
        LineupGame fresh;
        fresh.g.quotaRule = c.rule;
        for (int p : {1, 2, 3}) fresh.g.side(c.side).ratings[p][37] = 1;
        // One key for the pause, then slot 1 exchanged with itself. A refusal uses all five keys,
        // while a check that passes or does not apply reads none, so the number left over tells
        // the two apart.
        fresh.keys(" 1\r1\r");
        EXPECT_EQ(checkImportQuota(fresh.g, c.side), !c.refused) << c.rule << " " << c.side;
        EXPECT_EQ(fresh.kb.remaining(), c.refused ? 0u : 5u) << c.rule << " " << c.side;
    }
    // Imports who are not dressed do not count.
    LineupGame fresh;
    // Five imports in all, but only players 1 and 2 are dressed, which just meets the quota of 2.
    for (int p : {1, 2, 28, 29, 30}) fresh.g.visitor.ratings[p][37] = 1;
    EXPECT_TRUE(checkImportQuota(fresh.g, 1));
}

TEST_F(LineupScreen, InjuredStarterKeepsTheCoachOnTheScreenWhenInjuriesAreEnforced) {
    v.ratings[5][0] = 1;
    v.ratings[26][0] = 1; // a hurt reserve does not matter
    // The first Q is refused without a message or a pause, so the next key, S, is already read by
    // the menu. Exchanging slots 5 and 25 moves the hurt player to the reserves, and the second Q
    // leaves.
    l.keys("QS5\r25\rQ");
    visitorLineupScreen(g);
    EXPECT_EQ(l.kb.remaining(), 0u);
    EXPECT_EQ(l.shot(1, 23), visitorMenu);
    // Slot 5 is on row 5 + 2 = 7, and the plus there is the only sign of what holds the coach
    // back.
    EXPECT_EQ(l.shot(1, 7), atColumns({{1, " 5 SB   3 V5+"}, {26, defenceLine[5]}}));
    EXPECT_EQ(v.lineup[25], 5);

    // Injuries reported but not enforced: the coach may leave with the hurt starter.
    LineupGame reported;
    reported.g.injuryRule = 1;
    reported.g.visitor.ratings[5][0] = 1;
    reported.keys("Q");
    visitorLineupScreen(reported.g);
    // A single key request means that the first Q left the screen.
    EXPECT_EQ(reported.kb.shots.size(), 1u);
}
