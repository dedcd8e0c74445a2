// The team statistics screens and the standings, compared row by row.
#include "common/errors.hpp"
#include "common/files.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// A screen row built from texts at their columns, trailing blanks removed.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    // Columns count from 1, so a part at column 15 starts at index 14. The blanks let a part begin
    // at any column up to 80 without filling the gap before it.
    std::string r(80, ' ');
    // Each part overwrites as many characters as it has, so the columns after it stay where they
    // are. Where two parts overlap, the later one wins.
    for (const auto& [col, text] : parts) r.replace(std::size_t(col - 1), text.size(), text);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

// Takes the season through the text form and the reader, so the screens get the values as they
// come out of a season file, though none is written. The name given is just a label for the
// reader.
SeasonStatsFile seasonOf(const SeasonSpec& season) {
    DataReader in = DataReader::fromText(season.text(), "TEST.SEA");
    return readSeasonStats(in);
}

// Joins the test base with the fixture, so each test starts with its own directory, keyboard and
// screen.
struct DisplayTest : ::testing::Test, StatsFixture {
    // Shows the screens with `screenKeys` keys: the screen after the last key stays up.
    void show(const SeasonStatsFile& season, std::string_view screenKeys) {
        // The number of keys picks the screen: none stops at the first, "x" at the second, "xx" at
        // the third.
        keys(screenKeys);
        // The screens run out of keys while waiting at a pause, and the exception leaves the
        // current screen standing for row() to read. A return without it would mean that fewer
        // screens had paused than the test counts on.
        EXPECT_THROW(showTeamStatisticsScreens(io, season), EndOfInput);
    }
};

// The five zeros are wins, losses, ties, points for and points against; these screens show none of
// them. Several players are there for one edge: N. Nocarry has rushing yards below zero and no
// carries, L. Longshot a try without a goal, S. Sacker sacks without tackles.
const SeasonSpec team{
    "Team",
    0,
    0,
    0,
    0,
    0,
    {{"Q. Passer",
      {{st::passAttempts, 24},
       {st::passCompletions, 14},
       {st::passYards, 210},
       {st::passTouchdowns, 2},
       {st::passIntercepted, 1}}},
     {"R. Runner",
      {{st::rushCarries, 10},
       {st::rushYards, 45},
       {st::rushLong, 12},
       {st::rushTouchdowns, 1},
       {st::fumbles, 2}}},
     {"N. Nocarry", {{st::rushYards, -5}}},
     {"W. Catcher", {{st::receptions, 3}, {st::receivingYards, 40}, {st::receivingLong, 20}}},
     {"K. Kicker",
      {{st::kickoffs, 5},
       {st::kickoffYards, 300},
       {st::kickoffLong, 70},
       {st::kickoffSingles, 1},
       {st::fgAttemptsUnder20, 1},
       {st::fgGoodUnder20, 1},
       {st::fgAttempts30to39, 2},
       {st::fgGood30to39, 1},
       {st::fgLong, 35},
       {st::convertAttempts, 4},
       {st::convertsGood, 4}}},
     {"L. Longshot", {{st::fgAttempts50Plus, 1}}},
     {"S. Sacker", {{st::sacks, 2}}},
     {"T. Tackler", {{st::tackles, 7}, {st::interceptions, 1}, {st::interceptionYards, 12}}}}};

TEST_F(DisplayTest, ScreenOneListsPassingRushingReceivingAndFumbles) {
    show(seasonOf(team), "");
    EXPECT_EQ(row(1), rowOf({{1, "PASSING"},
                             {15, "ATT COMP PCTG.  YDS TD INT"},
                             {43, "RECEIVING"},
                             {57, " NO  YDS  AVG  LONG TD"}}));
    // The derived columns come from the raw counts: 14 completions in 24 attempts give 0.583, and
    // 40 yards on 3 catches give 13.3. Passing and receiving stand side by side, so one screen row
    // holds a player of each table.
    EXPECT_EQ(row(2), rowOf({{1, "Q. Passer     24  14   0.583  210  2  1"},
                             {43, "W. Catcher      3   40 13.3   20  0"}}));
    // One player has passing or receiving figures, so a second entry here would be someone with
    // nothing to show.
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(7), rowOf({{1, "RUSHING"}, {15, " NO  YDS  AVG LONG TD"}}));
    EXPECT_EQ(row(8), "R. Runner      10   45  4.5  12  1"); // no row for negative yards
    EXPECT_EQ(row(9), "");
    EXPECT_EQ(row(15), rowOf({{43, "FUMBLES"}, {58, "NO."}}));
    EXPECT_EQ(row(16), rowOf({{43, "R. Runner      2"}}));
    // Headings are drawn in colour 2 and players in colour 14; at() takes the row first, then the
    // column.
    EXPECT_EQ(hp.screen.at(1, 1).fg, 2);
    EXPECT_EQ(hp.screen.at(1, 15).fg, 2);
    EXPECT_EQ(hp.screen.at(2, 1).fg, 14);
}

TEST_F(DisplayTest, ScreenTwoListsEveryKickerWithAnAttempt) {
    show(seasonOf(team), "x");
    EXPECT_EQ(row(1), rowOf({{1, "KICKOFFS"},
                             {15, "NO   YDS  LONG S  AVG."},
                             {43, "KO RETURNS"},
                             {58, "NO  YDS LONG TD AVG."}}));
    // The average is yards by kickoffs: 300 / 5 = 60.0.
    EXPECT_EQ(row(2), "K. Kicker       5   300  70  1  60.0");
    EXPECT_EQ(row(10), rowOf({{1, "FIELD GOALS"}, {15, "TRIED GOOD LONG S"}}));
    // The distance groups are added up: 1 try under 20 and 2 from 30 to 39 make 3 tries, and 1 + 1
    // make 2 good.
    EXPECT_EQ(row(11), "K. Kicker         3    2   35  0");
    // A try is enough for a row, even with no goal and so no longest one.
    EXPECT_EQ(row(12), "L. Longshot       1    0    0  0");
    EXPECT_EQ(row(18), rowOf({{1, "CONVERTS"}, {15, "TRIED GOOD"}}));
    EXPECT_EQ(row(19), "K. Kicker        4    4");
}

TEST_F(DisplayTest, ScreensThreeAndFour) {
    show(seasonOf(team), "xx");
    EXPECT_EQ(row(1), rowOf({{17, "TACKLES  SACKS"}}));
    EXPECT_EQ(row(2), "S. Sacker          0      2"); // sacks without tackles
    EXPECT_EQ(row(3), "T. Tackler         7      0");

    // The first run has used up its keys and drawn its screen. A second fixture brings a new
    // keyboard and screen, so three keys lead from the first screen to the fourth.
    StatsFixture f;
    f.keys("xxx");
    EXPECT_THROW(showTeamStatisticsScreens(f.io, seasonOf(team)), EndOfInput);
    EXPECT_EQ(f.row(1), rowOf({{1, "INTERCEPTIONS"},
                               {15, "NO. YDS  LONG TD AVG."},
                               {45, "FUMBLE REC."},
                               {60, "NO. YDS LONG TD"}}));
    EXPECT_EQ(f.row(2), "T. Tackler     1   12    0   0 12.0");
    EXPECT_EQ(f.row(24), "Any Key");
}

TEST_F(DisplayTest, TeamWithoutPlayersShowsHeadingsAndStillPauses) {
    // One key for each of the four screens. The call returns instead of throwing, and no key is
    // left over, so an empty table neither skips its pause nor adds one.
    keys("abcd");
    showTeamStatisticsScreens(io, seasonOf({"Empty", 0, 0, 0, 0, 0, {}}));
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    // Nothing is cleared after the last pause, so the fourth screen can still be read once the
    // call has returned.
    EXPECT_EQ(row(1), rowOf({{1, "INTERCEPTIONS"},
                             {15, "NO. YDS  LONG TD AVG."},
                             {45, "FUMBLE REC."},
                             {60, "NO. YDS LONG TD"}}));
    EXPECT_EQ(row(24), "Any Key");
}

TEST_F(DisplayTest, StandingsOrderGroupsByPointsKeepingFileOrderAmongEquals) {
    // Four teams, the first three in EAST and the last in WEST.
    writeLeague(4, 3);
    writeSeason(1, {"Aces", 3, 1, 0, 40, 30, {}}); // 6 points
    writeSeason(2, {"Bees", 4, 0, 0, 50, 20, {}}); // 8 points
    writeSeason(3, {"Cats", 2, 0, 2, 30, 30, {}}); // 6 points
    // A win counts 2 and a tie 1, so this is 3 * 2 + 1 = 7 points. That is more than Aces have,
    // yet the team stays below them, since sorting is done within a division.
    writeSeason(4, {"Dogs", 3, 0, 1, 1000, 5, {}});
    keys("1k");
    displayStandings(io, sp);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(row(1), "EAST");
    EXPECT_EQ(hp.screen.at(1, 1).fg, 15);
    EXPECT_EQ(row(2), rowOf({{1, "Bees"}, {15, "  4   0   0  50  20   8"}}));
    // Aces and Cats both have 6 points, so the order of the league file decides, not the better
    // points difference or the number of ties.
    EXPECT_EQ(row(3), rowOf({{1, "Aces"}, {15, "  3   1   0  40  30   6"}}));
    EXPECT_EQ(row(4), rowOf({{1, "Cats"}, {15, "  2   0   2  30  30   6"}}));
    EXPECT_EQ(hp.screen.at(2, 1).fg, 14);
    EXPECT_EQ(row(5), "WEST");
    // 1000 is too wide for its three-character field, so it is printed whole behind a percent sign
    // and pushes the later columns two places right.
    EXPECT_EQ(row(6), rowOf({{1, "Dogs"}, {15, "  3   0   1 %1000   5   7"}}));
    EXPECT_EQ(row(24), "Any Key");
}

TEST_F(DisplayTest, StandingsOfAOneDivisionLeagueEndWithAnEmptyHeading) {
    dir.write("DUV.DAT", crlf({"1", "ONE.LGE"}));
    // The league has one division, named ONLY, with two teams. Each team takes four lines, the
    // last of which names its season file.
    dir.write("ONE.LGE", crlf({"ONE", "2", "1", "ONLY", "2", "36", "13", "A", "A", "A.TM", "A.SEA",
                               "B", "B", "B.TM", "B.SEA"}));
    dir.write("A.SEA", SeasonSpec{"Alpha", 1, 0, 0, 1, 0, {}}.text());
    dir.write("B.SEA", SeasonSpec{"Beta", 0, 0, 1, 0, 0, {}}.text());
    keys("1k");
    displayStandings(io, sp);
    EXPECT_EQ(row(1), "ONLY");
    // The name shown is the one in the season file, Alpha, not the A of the league file.
    EXPECT_EQ(row(2), rowOf({{1, "Alpha"}, {15, "  1   0   0   1   0   2"}}));
    EXPECT_EQ(row(3), rowOf({{1, "Beta"}, {15, "  0   0   1   0   0   1"}}));
    EXPECT_EQ(row(4), "");
    // The heading is a blank line, and nothing may follow it either.
    EXPECT_EQ(hp.screen.at(5, 1).ch, ' ');
}

// Stands for the death of the program. A type of its own lets EXPECT_THROW tell it from an error
// raised by the writing code.
struct Killed {};

TEST_F(DisplayTest, TheScreensReadAfterAnInterruptedFoldIsFinished) {
    // What each screen read of the second team, whose new season file waits beside it.
    struct Case {
        const char* name;
        std::string keys;
        void (*show)(Platform&, StatsProgram&);
        std::function<std::string(const DisplayTest&)> read;
    } cases[] = {
        {"the standings", "1k", displayStandings, [](const DisplayTest& t) { return t.row(3); }},
        {"the team's statistics", "1B", displayTeamStatistics,
         [](const DisplayTest& t) {
             return t.sp.season.seasonTeamName + " lost " +
                    std::to_string(static_cast<int>(t.sp.season.seasonLosses));
         }},
    };
    // Runs parallel to cases: entry i is what case i must read. Bees start at all zeros, so a loss
    // and a score of 3 to 7 can come just from the new file.
    const std::string expected[] = {rowOf({{1, "Bees"}, {15, "  0   1   0   3   7   0"}}),
                                    "Bees lost 1"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // The league is written anew for each case, because the case before has already finished
        // its fold and left the new season files in place.
        writeLeague(2, 2);
        writeSeason(1, {"Aces", 0, 0, 0, 0, 0, {}});
        writeSeason(2, {"Bees", 0, 0, 0, 0, 0, {}});
        // Killed in a fold once the journal and the first season file were in place.
        setWriteStepHookForTests([](int step) {
            // With two files, steps 1 and 2 are the new files, 3 is the journal and 4 the first
            // rename. S1.SEA is then new while S2.SEA is still old.
            if (step == 4) throw Killed{};
        });
        std::string error;
        EXPECT_THROW(writeFilesTogether(
                         dir.path,
                         {{dir.path / "S1.SEA", SeasonSpec{"Aces", 1, 0, 0, 7, 3, {}}.text()},
                          {dir.path / "S2.SEA", SeasonSpec{"Bees", 0, 1, 0, 3, 7, {}}.text()}},
                         error),
                     Killed);
        // The hook stays set until it is cleared. The screens finish the fold by writing files
        // themselves, so it has to go before they run.
        setWriteStepHookForTests(nullptr);
        keys(c.keys);
        try {
            c.show(io, sp);
        } catch (const EndOfInput&) {
            // The team's screens wait for more keys.
        }
        EXPECT_EQ(c.read(*this), expected[i]);
        // The journal is removed once the fold is complete; if it stayed, the next reader would
        // take the fold for unfinished.
        EXPECT_FALSE(std::filesystem::exists(dir.path / writeJournalName));
    }
}

TEST_F(DisplayTest, StandingsReportAMissingSeasonFile) {
    writeLeague(2, 1);
    // The league lists two teams but gets one season file, so S2.SEA is missing when the standings
    // come to it.
    writeSeason(1, {"Aces", 0, 0, 0, 0, 0, {}});
    keys("1k");
    displayStandings(io, sp);
    // The second key is used as well, so the message waits for a key before the call returns.
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(row(22), "File not found S2.SEA");
}

} // namespace
