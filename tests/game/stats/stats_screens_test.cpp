/*
 * Checks the on-screen statistics as a player sees them, row by row and in places by colour. Each
 * test starts from the same finished game; most draw one screen directly with drawStatsScreen,
 * given the side (1 visitors, 2 home) and the screen number (1 to 3), then compare the text rows
 * of the headless screen. Further tests overfill the lists to fix which text wins where they
 * collide. The last one runs showStatsScreens, which shows a side's screens in turn, and looks at
 * the screen at each key wait.
 */
#include "game/stats/stats_output.hpp"
#include "tests/game/stats/stats_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

// g refers into t, so t has to be declared first: members are initialised in the order of
// declaration. Every test gets a fresh fixture object, so changes to the game do not carry over.
struct StatsScreens : ::testing::Test {
    TestGame t;
    Game& g = t.g;
    void SetUp() override { fillFinishedGame(g); }

    // Compares the whole screen, not just the given rows: a row beyond the end of the list must be
    // blank, so stray output at the bottom fails too. Rows count from 1 on the screen and from 0
    // in the list. Entries past the last screen row would go unchecked.
    void expectRows(const std::vector<std::string>& rows) {
        for (int r = 1; r <= screenRows; ++r) {
            std::string want = r <= static_cast<int>(rows.size()) ? rows[r - 1] : "";
            EXPECT_EQ(t.row(r), want) << "row " << r;
        }
    }
};

TEST_F(StatsScreens, VisitorsScreenOne) {
    // Headings stand at fixed rows: RUSHING at 5 and RECEIVING at 13 on the left, PUNTS at 3, KO
    // RETURNS at 6, PUNT RETURNS at 10 and FIELD GOALS at 14 on the right. Short lists therefore
    // leave gaps instead of pulling up what follows. Unlike the printout, KICKOFFS has an S column
    // here, and the row for Ned Farrow shows 1 in it.
    drawStatsScreen(g, 1, 1);
    expectRows({
        atColumns({{1, "PASSING"},
                   {15, "ATT COMP PCTG. YDS TD INT"},
                   {45, "KICKOFFS"},
                   {60, "NO YDS LONG S AVG."}}),
        atColumns({{1, "Arlo Penningt"
                       " 25"
                       " "
                       " 14"
                       "   "
                       "0.560"
                       " 187"
                       "  2"
                       "  1"},
                   {45, "Ned Farrow     "
                        " 4"
                        " 238"
                        "  67"
                        "  1"
                        " 59.5"}}),
        atColumns({{1, "Dex Marlow   "
                       "  1"
                       " "
                       "  0"
                       "   "
                       "0.000"
                       "   0"
                       "  0"
                       "  0"},
                   {45, "PUNTS"},
                   {60, "NO YDS LONG S AVG."}}),
        atColumns({{45, "Osgood Plum    "
                        " 5"
                        " 212"
                        "  51"
                        "  0"
                        " 42.4"}}),
        // The place kicker punted too: his own row under the punter's.
        atColumns({{1, "RUSHING"},
                   {15, "NO YDS AVG LONG TD"},
                   {45, "Quincy Vale    "
                        " 1"
                        "  30"
                        "  30"
                        "  0"
                        " 30.0"}}),
        atColumns({{1, "Cole Brandt  "
                       "12"
                       "  47"
                       "  3.9"
                       "  11"
                       "   1"},
                   {45, "KO RETURNS"},
                   {60, "NO YDS LONG TD AVG."}}),
        atColumns({{1, "Jules Okafor "
                       " 3"
                       "  -4"
                       " -1.3"
                       "   0"
                       "   0"},
                   {45, "Rafe Dunmore  "
                        " 3"
                        "  61"
                        "   29"
                        "  0"
                        "  20.3"}}),
        "",
        "",
        atColumns({{45, "PUNT RETURNS"}, {60, "NO YDS LONG TD AVG."}}),
        atColumns({{45, "Sid Kettle    "
                        " 4"
                        "  38"
                        "   15"
                        "  0"
                        "  9.5"}}),
        "",
        atColumns({{1, "RECEIVING"}, {15, "NO YDS  AVG.  LONG TD"}}),
        atColumns({{1, "Tavin Rusk   "
                       " 6"
                       "  88"
                       "   14.7"
                       "   31"
                       "  1"},
                   {45, "FIELD GOALS"},
                   {60, "TRIED GOOD LONG S"}}),
        atColumns({{1, "Bo Lindqvist "
                       " 8"
                       "  99"
                       "   12.4"
                       "   22"
                       "  1"},
                   {45, "Quincy Vale    "
                        "  3  "
                        "  2  "
                        "  44"
                        "  1"}}),
        atColumns({{45, "FG MISSED"}, {60, "NO YDS AVG."}}),
        atColumns({{45, "Quincy Vale    "
                        " 1"
                        "  18"
                        " 18.0"}}),
        atColumns({{45, "CONVERTS"}, {60, "TRIED GOOD"}}),
        atColumns({{45, "Quincy Vale    "
                        "  3  "
                        "  3"}}),
    });
    // Headings in bright white, rows in the team's colour.
    EXPECT_EQ(t.hp.screen.at(1, 1).fg, 15);
    // A heading is drawn in two parts, the title and the column names, so the colour is checked at
    // the start of both.
    EXPECT_EQ(t.hp.screen.at(1, 15).fg, 15);
    EXPECT_EQ(t.hp.screen.at(1, 60).fg, 15);
    EXPECT_EQ(t.hp.screen.at(2, 1).fg, 12);
    EXPECT_EQ(t.hp.screen.at(2, 45).fg, 12);
}

// The home side has its own spacing, so its rows are spelled out separately. An empty list shows
// its heading alone, and the headings below keep their rows: PUNTS stays at row 3 although nobody
// is listed under KICKOFFS. The number that does not fit is shown in full behind a "%", which
// pushes the rest of that row to the right; "%100" takes four columns where the picture has two.
TEST_F(StatsScreens, HomeScreenOneWithOverflowEmptyListsAndPunterKicking) {
    drawStatsScreen(g, 2, 1);
    expectRows({
        atColumns({{1, "PASSING"},
                   {15, "ATT COMP PCTG. YDS TD INT"},
                   {45, "KICKOFFS"},
                   {60, "NO YDS LONG S AVG."}}),
        // 100 attempts do not fit the home picture "##".
        atColumns({{1, "Marcus Teague "
                       "%100"
                       "   58"
                       "  0.580"
                       " 640"
                       " 3"
                       "   4"}}),
        atColumns({{45, "PUNTS"}, {60, "NO YDS LONG S AVG."}}),
        // The punter is also the place kicker: one row only.
        atColumns({{45, "Gus Ambler     "
                        " 6"
                        " 250"
                        "  52"
                        "  2"
                        " 41.7"}}),
        atColumns({{1, "RUSHING"}, {15, "NO YDS AVG. LONG TD"}}),
        atColumns({{45, "KO RETURNS"}, {60, "NO YDS  LONG TD  AVG."}}),
        atColumns({{45, "Wes Halloran   "
                        " 1"
                        "   45"
                        "  45"
                        "   0"
                        "  45.0"}}),
        "",
        "",
        atColumns({{45, "PUNT RETURNS"}, {60, "NO YDS  LONG TD  AVG."}}),
        "",
        "",
        atColumns({{1, "RECEIVING"}, {15, "NO YDS  AVG. LONG TD"}}),
        atColumns({{1, "Lonnie Vaughan"
                       "10"
                       " 134"
                       "  13.4"
                       "  45"
                       "  0"},
                   {45, "FIELD GOALS"},
                   {60, "TRIED GOOD LONG S"}}),
        // A kicker without attempts still has his rows; no average over no misses.
        atColumns({{45, "Gus Ambler     "
                        "  0  "
                        "  0 "
                        "    0"
                        "  0"}}),
        atColumns({{45, "FG MISSED"}, {60, "NO YDS AVG."}}),
        atColumns({{45, "Gus Ambler     "
                        " 0"
                        "   0"}}),
        atColumns({{45, "CONVERTS"}, {60, "TRIED GOOD"}}),
        atColumns({{45, "Gus Ambler     "
                        "  0  "
                        "  0"}}),
    });
    // The team's colour is bright white, so the headings are grey.
    EXPECT_EQ(t.hp.screen.at(1, 1).fg, 7);
    // Row 14 holds the first receiver on the left and the FIELD GOALS heading on the right, so one
    // row can carry both colours.
    EXPECT_EQ(t.hp.screen.at(14, 60).fg, 7);
    EXPECT_EQ(t.hp.screen.at(2, 1).fg, 15);
}

// Here too the headings are fixed, with FUMBLE REC. at row 12, INTERCEPTIONS at 17 and FUMBLES at
// 18, which is why the lists of empty strings between them must keep their exact length.
TEST_F(StatsScreens, ScreenTwoBothSides) {
    drawStatsScreen(g, 1, 2);
    expectRows({
        atColumns({{1, "TACKLES"}, {15, "NO."}, {45, "SACKS"}, {60, "NO."}}),
        atColumns({{1, "Hal Brisket    5"}, {45, "Ike Mortensen  2"}}),
        "Lev Ostrowski  3",
        "Moe Castellan  1",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        atColumns({{45, "FUMBLE REC."}, {60, "NO. YDS LONG  TD"}}),
        atColumns({{45, "Ned Quarry    "
                        " 1"
                        "   12"
                        "  12"
                        "    0"}}),
        "",
        "",
        "",
        atColumns({{1, "INTERCEPTIONS"}, {15, "NO. YDS LONG TD  AVG."}}),
        atColumns({{1, "Pip Lorimer   "
                       "1"
                       "   23"
                       "   23"
                       "   0"
                       "  23.0"},
                   {45, "FUMBLES"},
                   {60, "NO."}}),
        atColumns({{45, "Cole Brandt    1"}}),
    });
    EXPECT_EQ(t.hp.screen.at(1, 1).fg, 15);
    EXPECT_EQ(t.hp.screen.at(2, 1).fg, 12);

    // Drawn over the visitors' screen on purpose: rows 3 and 4 held tacklers a moment ago and must
    // be blank now, so this also shows that drawing clears what was there.
    drawStatsScreen(g, 2, 2);
    expectRows({
        atColumns({{1, "TACKLES"}, {15, "NO."}, {45, "SACKS"}, {60, "NO."}}),
        "Abe Fenwick    4",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        atColumns({{45, "FUMBLE REC."}, {60, "NO. YDS  LONG TD"}}),
        "",
        "",
        "",
        "",
        atColumns({{1, "INTERCEPTIONS"}, {15, "NO. YDS LONG  TD  AVG."}}),
        atColumns({{1, "Cy Darrow      "
                       "2"
                       "  -3"
                       "    0"
                       "    0"
                       "  -1.5"},
                   {45, "FUMBLES"},
                   {60, "NO."}}),
        atColumns({{45, "Marcus Teague  1"}}),
        atColumns({{45, "Lonnie Vaughan 2"}}),
    });
    // Taken from the right half, as the visitors' heading colour was checked on the left.
    EXPECT_EQ(t.hp.screen.at(1, 45).fg, 7);
}

// The two listed visitors cover both forms of a row, one with a number of games and one without.
TEST_F(StatsScreens, InjuryReportListsDressedPlayersOnly) {
    drawStatsScreen(g, 1, 3);
    expectRows({"INJURY REPORT", "Cole Brandt  2  games", "Tobin Reed ROG"});
    EXPECT_EQ(t.hp.screen.at(1, 1).fg, 15);
    EXPECT_EQ(t.hp.screen.at(2, 1).fg, 12);

    // With nobody to list, the heading remains and the visitors' two rows are gone.
    drawStatsScreen(g, 2, 3);
    expectRows({"INJURY REPORT"});
    EXPECT_EQ(t.hp.screen.at(1, 1).fg, 7);
}

TEST_F(StatsScreens, LongListsRunIntoTheSectionBelowAndStopAtTheBottom) {
    // Five passers: the fourth row lies under the rushing heading, which overwrites what it
    // covers, and the rushing list overwrites the fifth.
    for (int p = 1; p <= 5; ++p) g.visitor.gameStats[p][duv::stat::passAttempts] = 1;
    // Passers start at row 2, so the fourth lands on row 5 and the fifth on row 6, where the
    // rushing section begins.
    drawStatsScreen(g, 1, 1);
    // The title covers the first 7 characters of "Jules Okafor" and leaves "kafor". The column
    // names fill columns 15 to 32, so the passer's last two zeros, up to column 38, still show
    // behind them.
    EXPECT_EQ(t.row(5).substr(0, 38), "RUSHINGkafor  NO YDS AVG LONG TD  0  0");
    EXPECT_EQ(t.row(6).substr(0, 13), "Cole Brandt  ");

    // Thirty tacklers: rows past the bottom are not shown and the screen does not scroll.
    for (int p = 1; p <= 30; ++p) g.visitor.gameStats[p][duv::stat::tackles] = 1;
    drawStatsScreen(g, 1, 2);
    // An intact heading in row 1 is the proof that nothing scrolled.
    EXPECT_EQ(t.row(1), atColumns({{1, "TACKLES"}, {15, "NO."}, {45, "SACKS"}, {60, "NO."}}));
    // Tacklers 16 and 17 would stand in rows 17 and 18; the interceptions section is drawn over
    // them.
    EXPECT_EQ(t.row(17).substr(0, 13), "INTERCEPTIONS");
    EXPECT_EQ(t.row(18).substr(0, 14), "Pip Lorimer   ");
    // Tackler p stands in row p + 1, so the bottom row belongs to number 24, and 25 to 30 are
    // dropped.
    EXPECT_EQ(t.row(25), "V24            1");
}

// Each wait for a key is one snapshot, so the number of snapshots counts the waits and their
// content shows what was on the screen during each.
TEST_F(StatsScreens, ShowingASideWaitsAfterEveryScreen) {
    SnapshotKeyboard kb(t.hp.screen);
    Platform p = t.hp.platform();
    Game game{Platform{p.screen, kb, p.random, p.speaker, p.printer, p.launcher, p.dir}};
    // Brings over the finished game while the new object keeps the platform with the recording
    // keyboard.
    static_cast<GameState&>(game) = g;
    // One key for each of the three screens; which keys they are does not matter.
    kb.type("abc");
    showStatsScreens(game, 1);
    // Has to be an ASSERT, since the checks below index all three snapshots.
    ASSERT_EQ(kb.shots.size(), 3u);
    EXPECT_EQ(kb.shots[0].rowTrimmed(1).substr(0, 7), "PASSING");
    EXPECT_EQ(kb.shots[0].rowTrimmed(25), ""); // screen 1 waits without a prompt
    EXPECT_EQ(kb.shots[1].rowTrimmed(1).substr(0, 7), "TACKLES");
    EXPECT_EQ(kb.shots[1].rowTrimmed(25), "Press Any Key");
    EXPECT_EQ(kb.shots[2].rowTrimmed(1), "INJURY REPORT");
    EXPECT_EQ(kb.shots[2].rowTrimmed(25), "Press Any Key");

    // During a quick game only screen 1 waits.
    game.computerRole = 4;
    // Drops the visitors' three snapshots, so the count below covers the home side alone.
    kb.shots.clear();
    // A single key is enough here, because screens 2 and 3 should pass without asking for one.
    kb.type("x");
    showStatsScreens(game, 2);
    EXPECT_EQ(kb.shots.size(), 1u);
}

} // namespace
