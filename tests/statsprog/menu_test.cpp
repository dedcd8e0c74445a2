// Program start, the main menu and the league and team choosers, driven by scripted keys.
#include "common/errors.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

struct MenuTest : ::testing::Test, StatsFixture {
    void SetUp() override {
        writeLeague(2, 1);
        // The season starts with one tackle for Pat and one sack for Lee, and STATS.DAT adds 2 and
        // 1. The sums 3 and 2 differ from both the old values and the game's own, so adding can be
        // told from overwriting.
        writeSeason(1, {"Visiting Vipers", 0, 0, 0, 0, 0, {{"Pat", {{st::tackles, 1}}}}});
        writeSeason(2, {"Home Hawks", 0, 0, 0, 0, 0, {{"Lee", {{st::sacks, 1}}}}});
        dir.write("STATS.DAT", statsDatText({"S1.SEA", "W", 7, 3, {{"Pat", {{st::tackles, 2}}}}},
                                            {"S2.SEA", "L", 3, 7, {{"Lee", {{st::sacks, 1}}}}}));
    }
};

TEST_F(MenuTest, TitleScreenWaitsForAKey) {
    // No keys are queued, so the wait for the first key throws and the title stays on the screen
    // to be checked.
    EXPECT_THROW(runStatsProgram(io), EndOfInput);
    EXPECT_EQ(hp.screen.textAt(12, 32, 17), "DUV Stats Program");
    EXPECT_EQ(hp.screen.at(12, 32).fg, 14);
    EXPECT_EQ(hp.screen.textAt(14, 35, 12), "Version 1.10");
    EXPECT_EQ(hp.screen.at(14, 35).fg, 11);
    EXPECT_EQ(hp.screen.at(17, 32).fg, 10);
    EXPECT_EQ(hp.screen.at(18, 29).fg, 10);
    EXPECT_EQ(hp.screen.textAt(23, 30, 25), "Press Any Key To Continue");
    EXPECT_EQ(hp.screen.at(23, 30).fg, 12);
}

TEST_F(MenuTest, UpdatesOnceAndRefusesASecondUpdateUntilTheProgramEnds) {
    // Title key, 9 and 0 only redraw the menu, 1 updates, 1 again is refused (then a key),
    // 8 leaves.
    keys("x901"
         "1k"
         "8");
    try {
        // Choice 8 leaves by throwing ProgramExit, so reaching the next line is a failure.
        runStatsProgram(io);
        FAIL() << "the program should end with ProgramExit";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 0);
    }
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    // One win and 7-3 in points come from the game, and 1 + 2 tackles make 3. A second addition by
    // the refused update would give 5. The text is kept to compare with after the next run.
    const std::string once =
        SeasonSpec{"Visiting Vipers", 1, 0, 0, 7, 3, {{"Pat", {{st::tackles, 3}}}}}.text();
    EXPECT_EQ(dir.read("S1.SEA"), once);
    EXPECT_EQ(dir.read("S2.SEA"),
              (SeasonSpec{"Home Hawks", 0, 1, 0, 3, 7, {{"Lee", {{st::sacks, 2}}}}}.text()));
    // The menu is on the screen again.
    const char* menu[] = {"(1) UPDATE STATISTICS",      "(2) DISPLAY TEAM STATISTICS",
                          "(3) DISPLAY STANDINGS",      "(4) DISPLAY LEAGUE LEADERS",
                          "(5) RETURN TO DUV FOOTBALL", "(6) ZERO STATS FILE",
                          "(7) EDIT TEAM STATISTICS",   "(8) EXIT TO DOS"};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(row(r), menu[r - 1]);
    EXPECT_EQ(hp.screen.at(1, 1).fg, 14);

    // A new run of the program finds the game in the fold log: it says so and asks; any key
    // but Y adds nothing.
    StatsProgram again;
    // This key answers the question about adding the game again; the menu choice itself is passed
    // as an argument. The new StatsProgram starts without the update flag of the first run, so
    // only the log on disk can reveal the repeat.
    keys("1");
    runMenuChoice(io, again, '1');
    EXPECT_EQ(row(22), "This game is already in the season statistics");
    EXPECT_EQ(row(23), "Add it again? (Y/N)");
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(dir.read("S1.SEA"), once);
    const std::string firstLog = dir.read("FOLDS.LOG");
    // Each fold takes one line in the log, and a declined one leaves no line.
    EXPECT_EQ(std::count(firstLog.begin(), firstLog.end(), '\n'), 1);
    // Y adds it again, as a second fold.
    StatsProgram third;
    keys("y");
    runMenuChoice(io, third, '1');
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    // The same game counted twice: 2 wins, points 14-6 and 3 + 2 = 5 tackles.
    EXPECT_EQ(
        dir.read("S1.SEA"),
        (SeasonSpec{"Visiting Vipers", 2, 0, 0, 14, 6, {{"Pat", {{st::tackles, 5}}}}}.text()));
    const std::string log = dir.read("FOLDS.LOG");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
    // A log line starts with the number of the fold and a tab. The second number is searched for
    // after a line end, so a 2 inside another field can't match.
    EXPECT_EQ(log.substr(0, 2), "1\t");
    EXPECT_NE(log.find("\n2\t"), std::string::npos);
}

TEST_F(MenuTest, SecondUpdateShowsTheRefusal) {
    // Setting the flag by hand puts the program in the state after an update, without running one.
    // The refusal then depends on the flag alone, as no fold log has been written here.
    sp.gameUpdatedFlag = 1;
    keys("k");
    runMenuChoice(io, sp, '1');
    EXPECT_EQ(row(1), "Stats already updated!");
    EXPECT_EQ(hp.screen.at(1, 1).fg, 12);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(dir.read("S1.SEA"),
              (SeasonSpec{"Visiting Vipers", 0, 0, 0, 0, 0, {{"Pat", {{st::tackles, 1}}}}}.text()));
}

TEST_F(MenuTest, ChoiceFiveStartsTheGame) {
    try {
        // The test launcher throws instead of starting a program, which lets the test see the name
        // asked for. A plain return means that no launch was tried.
        runMenuChoice(io, sp, '5');
        FAIL() << "the launch should leave the program";
    } catch (const RecordingLauncher::LaunchRequestForTest& r) {
        EXPECT_EQ(r.program, "duv");
    }
}

TEST_F(MenuTest, ChoiceFiveReportsAFailedStartAndReturns) {
    // With succeed off the launcher reports failure, so control comes back to the menu code, which
    // shows the message and waits for the key k.
    hp.launcher.succeed = false;
    keys("k");
    runMenuChoice(io, sp, '5');
    EXPECT_EQ(row(22), "Cannot start duv");
    EXPECT_EQ(row(24), "Any Key");
    EXPECT_EQ(hp.screen.at(24, 1).fg, 10);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
}

TEST_F(MenuTest, LeagueZeroReturnsFromEveryFunctionThatAsksForALeague) {
    // The same program state serves all five choices, so leaving one chooser must not disturb the
    // next. Choices 1, 5 and 8 don't ask for a league.
    for (int choice : {'2', '3', '4', '6', '7'}) {
        SCOPED_TRACE(static_cast<char>(choice));
        keys("50"); // 5 is past the last league: asked again
        runMenuChoice(io, sp, choice);
        EXPECT_EQ(hp.keyboard.remaining(), 0u);
        EXPECT_EQ(row(1), " 1  TEST.LGE");
        EXPECT_EQ(hp.screen.at(1, 2).fg, 15);
        EXPECT_EQ(hp.screen.at(1, 5).fg, 14);
        EXPECT_EQ(row(20), "ENTER LEAGUE (or 0 to exit):");
    }
    EXPECT_EQ(dir.read("S1.SEA"),
              (SeasonSpec{"Visiting Vipers", 0, 0, 0, 0, 0, {{"Pat", {{st::tackles, 1}}}}}.text()));
}

TEST_F(MenuTest, TeamLettersAreTakenInEitherCase) {
    // League 1 first, then the team letters. The league has two teams, so z and c are refused and
    // asked again, and b picks team 2. Small letters work although the list shows capitals.
    keys("1"
         "zc"
         "b");
    // The league has to be chosen before the team, since the team list comes from it. Choosing the
    // team also loads its season file, which the name below confirms.
    ASSERT_TRUE(chooseLeague(io, sp));
    ASSERT_TRUE(chooseTeam(io, sp));
    EXPECT_EQ(sp.teamChoice, 2);
    EXPECT_EQ(sp.season.seasonTeamName, "Home Hawks");
    EXPECT_EQ(row(1), "A TEAM1");
    EXPECT_EQ(row(2), "B TEAM2");
    EXPECT_EQ(row(20), "ENTER TEAM:");
    EXPECT_EQ(row(15), ""); // "LOADING..." is cleared again
}

TEST_F(MenuTest, MissingFilesAreReportedAndTheMenuReturns) {
    struct Case {
        const char* remove;
        const char* keys;
        const char* message;
    } cases[] = {{"DUV.DAT", "k", "File not found DUV.DAT"},
                 {"TEST.LGE", "1k", "File not found TEST.LGE"},
                 {"S2.SEA", "1bk", "File not found S2.SEA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove);
        std::string saved = dir.read(c.remove);
        std::filesystem::remove(dir.path / c.remove);
        keys(c.keys);
        runMenuChoice(io, sp, '2');
        EXPECT_EQ(hp.keyboard.remaining(), 0u);
        EXPECT_EQ(row(22), c.message);
        EXPECT_EQ(row(24), "Any Key");
        // The file is put back so that the next case fails on its own file and not on this one.
        dir.write(c.remove, saved);
    }
}

} // namespace
