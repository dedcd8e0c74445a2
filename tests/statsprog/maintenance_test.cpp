// Zeroing and editing a team's season file.
#include "common/errors.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <regex>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// Columns count from 1, as on the screen, so col - 1 is the index. With " 1 Able" at 1 and " 2
// Baker" at 15, the text covers columns 1-7 and 15-22 with blanks between. Trailing blanks are cut
// because the rows compared with it carry none.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string r(80, ' ');
    for (const auto& [col, text] : parts) r.replace(std::size_t(col - 1), text.size(), text);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

struct MaintenanceTest : ::testing::Test, StatsFixture {
    // Totals and statistics are all non-zero, so a value that zeroing or a failed write should
    // have changed or kept shows up in the comparison.
    SeasonSpec original{"Able's Team",
                        3,
                        2,
                        1,
                        99,
                        88,
                        {{"Able", {{st::rushYards, 40}, {st::rushLong, 22}, {st::spareStat, 5}}},
                         {"Baker", {{st::tackles, 9}}}}};
    // The same content in a layout the program never writes, so any rewrite shows.
    std::string handWritten() const {
        // A match takes the line ends on both sides, so in a run of zero lines every second one
        // changes. That is enough to make the bytes differ from what text() gives.
        std::string t = original.text();
        return std::regex_replace(t, std::regex("\r\n 0 \r\n"), "\r\n0\r\n");
    }
    void SetUp() override {
        writeLeague(2, 1);
        writeSeason(1, original);
        writeSeason(2, {"Other", 0, 0, 0, 0, 0, {}});
    }
    // Keys left over mean the function returned before asking for everything in the script. A
    // script that is too short fails too, since reading past its end throws EndOfInput.
    void run(void (*function)(Platform&, StatsProgram&), std::string_view k) {
        keys(k);
        function(io, sp);
        EXPECT_EQ(hp.keyboard.remaining(), 0u);
    }
};

TEST_F(MaintenanceTest, ZeroingKeepsTheNamesAndCounts) {
    // The keys are league 1, team A and the confirmation; a small y counts as Y.
    run(zeroStatsFile, "1ay");
    EXPECT_EQ(dir.read("S1.SEA"),
              (SeasonSpec{"Able's Team", 0, 0, 0, 0, 0, {{"Able", {}}, {"Baker", {}}}}.text()));
    EXPECT_EQ(row(17), "ENTER 'Y' TO CONFIRM ZEROING OF STATS FOR TEAM1");
    EXPECT_EQ(hp.screen.at(17, 1).fg, 12);
    EXPECT_EQ(row(21), "WRITING STATS FILE...");
    EXPECT_EQ(hp.screen.at(21, 1).fg, 14);
}

TEST_F(MaintenanceTest, AnyKeyButYLeavesTheFileAlone) {
    dir.write("S1.SEA", handWritten());
    // Here n answers the confirmation. The odd layout of the file reveals a rewrite even if the
    // values were kept.
    run(zeroStatsFile, "1an");
    EXPECT_EQ(dir.read("S1.SEA"), handWritten());
}

TEST_F(MaintenanceTest, EditingAColumnNotOnTheScreen) {
    // League 1, team A, player 1 (Able), stat 58, value 123. The first 0 leaves the player and
    // saves, the second leaves the list. Stat 58 can be edited although the player screen stops at
    // 57.
    run(editTeamStatistics, "1a"
                            "1\r"
                            "58\r"
                            "123\r"
                            "0\r"
                            "0\r");
    SeasonSpec want = original;
    want.players[0].stats[st::fgMissedKicks] = 123;
    EXPECT_EQ(dir.read("S1.SEA"), want.text());
}

TEST_F(MaintenanceTest, EditorRefusesNumbersOutOfRangeAndAsksAgain) {
    // A refused entry repeats the same question, so the script stays in step: player 3 and then 2,
    // stats 61, -1 and x and then 8. Values must fit a signed 16-bit number: 40000 and -32769 are
    // refused, while -32768, the lowest that fits, is stored.
    run(editTeamStatistics, "1a"
                            "3\r" // only 2 players
                            "2\r" // Baker
                            "61\r"
                            "-1\r"
                            "x\r"
                            "8\r" // stat numbers
                            "40000\r"
                            "-32769\r"
                            "-32768\r" // values
                            "0\r"
                            "0\r");
    SeasonSpec want = original;
    want.players[1].stats[st::rushLong] = -32768;
    EXPECT_EQ(dir.read("S1.SEA"), want.text());
}

TEST_F(MaintenanceTest, LeavingTheListWithoutSavingAPlayerWritesNothing) {
    dir.write("S1.SEA", handWritten());
    // Saving happens on leaving a player's screen, so a 0 at the list reaches no write.
    run(editTeamStatistics, "1a0\r");
    EXPECT_EQ(dir.read("S1.SEA"), handWritten());
    EXPECT_EQ(row(1), rowOf({{1, " 1 Able"}, {15, " 2 Baker"}}));
    EXPECT_EQ(hp.screen.at(1, 2).fg, 15);
    EXPECT_EQ(hp.screen.at(1, 4).fg, 14);
    EXPECT_EQ(row(24), "Player No. to Edit. (0 to Exit)? 0");
    EXPECT_EQ(hp.screen.at(24, 1).fg, 13);
}

TEST_F(MaintenanceTest, PlayerScreenShowsColumnsOneToFiftySevenOnce) {
    SeasonSpec all{"All", 0, 0, 0, 0, 0, {{"Every", {}}}};
    // Each value carries its column number (column 17 holds 117), so a label beside the wrong
    // value shows. Columns 58 to 60 are filled as well, to prove that they stay off the screen.
    for (int c = 1; c <= 60; ++c) all.players[0].stats[c] = 100 + c;
    writeSeason(1, all);
    keys("1a1\r");
    // The script ends at the stat question, and the exception leaves the player screen in place to
    // be read.
    EXPECT_THROW(editTeamStatistics(io, sp), EndOfInput);
    EXPECT_EQ(row(1),
              rowOf({{1, " 1  PA:  101"}, {25, " 17  Int:  117"}, {50, " 47  FGA50+:  147"}}));
    EXPECT_EQ(row(5), rowOf({{1, " 5  P Int:  105"}, {50, " 55  FG S:  155"}}));
    EXPECT_EQ(row(23), rowOf({{1, " 34  F TDS:  134"}, {25, " 46  FGG40-49:  146"}}));
    EXPECT_EQ(hp.screen.at(1, 2).fg, 15);
    EXPECT_EQ(hp.screen.at(1, 5).fg, 14);
    EXPECT_EQ(row(24), "Enter number of stat (0 to exit and save)?");
    // Each shown entry is " k  label:  (100 + k) "; count them.
    std::map<int, int> seen;
    // The pattern needs a blank after the value, hence rowText below and not row, whose result has
    // no trailing blanks.
    std::regex entry(" (\\d+)  [^:]+:  (\\d+) ");
    for (int r = 1; r <= 23; ++r) {
        std::string text = hp.screen.rowText(r);
        for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
            int k = std::stoi((*it)[1]);
            EXPECT_EQ(std::stoi((*it)[2]), 100 + k) << "row " << r;
            ++seen[k];
        }
    }
    for (int k = 1; k <= 57; ++k) EXPECT_EQ(seen[k], 1) << "stat " << k;
    // Looking up seen[k] adds a missing stat with count 0, which the loop above already reports.
    // The size therefore guards the other side: a number outside 1 to 57 would make it 58 or more.
    EXPECT_EQ(seen.size(), 57u);
}

} // namespace

namespace {

TEST_F(MaintenanceTest, AFailedWriteIsReportedAndTheFileKept) {
    // A directory with the name of the temporary file, which includes this process's id, blocks
    // the write before S1.SEA is touched.
    std::filesystem::create_directory(dir.path / ("S1.SEA.duvtmp" + std::to_string(::getpid())));
    // The last key, k, answers the "Any Key" prompt below the error message.
    run(zeroStatsFile, "1ayk");
    EXPECT_EQ(row(22), "Cannot write S1.SEA");
    EXPECT_EQ(row(24), "Any Key");
    EXPECT_EQ(dir.read("S1.SEA"), original.text());
}

} // namespace
