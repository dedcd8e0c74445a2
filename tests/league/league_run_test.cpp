// A league run week by week: `duv schedule`, the scheduled season, `duv next` and the playoffs
// on the small fixture league.
#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/league_lock.hpp"
#include "league/commands.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Reads the file through the program's own parser, so the tests see what a later command would see
// and not just the text that was written.
Schedule readBack(const TempDir& dir, const std::string& name = "ONE.SCH") {
    return parseSchedule(dir.read(name), name);
}

// Calls the command's function directly, without a command line. The options are taken by value,
// so a test can change its own copy between calls. Each call replaces the two texts, and they are
// filled in before the status is returned, so a failed run can be examined too.
int schedule(const TempDir& dir, ScheduleOptions o, std::string* outText = nullptr,
             std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int status = runSchedule(o, dir.path, out, err);
    if (outText) *outText = out.str();
    if (errText) *errText = err.str();
    return status;
}

} // namespace

TEST(LeagueSchedule, WritesTheLeaguesScheduleFileAndShowsItsWeeks) {
    TempDir dir("schedule");
    duv::testing::writeFixtureLeague(dir);
    ScheduleOptions o;
    o.seedText = "5";
    // Both names mean the same team: "b" is found without regard to case and by its beginning. The
    // schedule must hold that team once, as number 2, since teams are counted from 1.
    o.humans = {"b", "Bton"};
    std::string out, err;
    ASSERT_EQ(schedule(dir, o, &out, &err), 0) << err;
    const Schedule s = readBack(dir);
    EXPECT_EQ(s.leagueFile, "ONE.LGE");
    EXPECT_EQ(s.teams, (std::vector<std::string>{"Aville", "Bton", "Cford"}));
    EXPECT_EQ(s.seed, 5u);
    EXPECT_EQ(s.gamesPerTeam, 4);
    EXPECT_EQ(s.humans, std::vector<int>{2});
    // Three teams with 4 games each make 3 * 4 / 2 = 6 games, and with one game a week that takes
    // 6 weeks.
    EXPECT_EQ(s.weeks.size(), 6u); // three teams: one game and a bye a week
    EXPECT_TRUE(out.starts_with("Wrote ONE.SCH: 6 weeks, 4 games a team (seed 5).\nWeek 1: "))
        << out;
    EXPECT_NE(out.find("; bye: "), std::string::npos) << out;
    EXPECT_NE(out.find("Coached by a human (duv next plays their games): Bton\n"),
              std::string::npos)
        << out;
    // The same seed draws the same schedule.
    const std::string first = dir.read("ONE.SCH");
    // The whole file is compared, so it must hold nothing that differs between runs, such as the
    // time of writing.
    ASSERT_EQ(schedule(dir, o), 0);
    EXPECT_EQ(dir.read("ONE.SCH"), first);
}

// The order of the steps matters, since each one changes the same options and builds on the file
// the last one left. Bad choices end with status 2; a schedule that must not be replaced ends with
// 1.
TEST(LeagueSchedule, RefusesBadChoicesAndKeepsPlayedGamesUnlessForced) {
    TempDir dir("schedule-refused");
    duv::testing::writeFixtureLeague(dir);
    std::string out, err;
    ScheduleOptions o;
    o.seedText = "1";
    // Three games for each of three teams would be 9 / 2 games, which is no whole number.
    o.games = 3; // three teams: odd
    EXPECT_EQ(schedule(dir, o, &out, &err), 2);
    EXPECT_EQ(err, "duv schedule: ONE.LGE: with an odd number of teams (3) every team can play "
                   "the same number of games only when it is even\n");
    // Here 0 leaves the number of games to the command, and the successful runs below use it.
    // Typed as --games 0 it is a usage error.
    o.games = 0;
    o.humans = {"Zed"};
    EXPECT_EQ(schedule(dir, o, &out, &err), 2);
    EXPECT_NE(err.find("--human \"Zed\": no such team in league 1"), std::string::npos) << err;
    // Cleared so that the next refusal can only come from the league's number of teams.
    o.humans.clear();
    o.league = 2;
    EXPECT_EQ(schedule(dir, o, &out, &err), 2); // one team
    EXPECT_EQ(err, "duv schedule: TWO.LGE: a schedule needs two teams at least\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "TWO.SCH"));

    o.league = 1;
    ASSERT_EQ(schedule(dir, o), 0);
    // Unplayed: drawn again freely.
    o.seedText = "2";
    ASSERT_EQ(schedule(dir, o), 0);
    Schedule s = readBack(dir);
    EXPECT_EQ(s.seed, 2u);
    // One result is enough to make the schedule count as played. It is put in by hand and written
    // back with scheduleText, which saves playing a game.
    s.weeks[0].games[0].result = GameOutcome{7, 3, "game-0001.json"};
    dir.write("ONE.SCH", scheduleText(s));
    const std::string played = dir.read("ONE.SCH");
    o.seedText = "3";
    EXPECT_EQ(schedule(dir, o, &out, &err), 1);
    EXPECT_EQ(err, "duv schedule: ONE.SCH holds 1 played game; --force replaces it (the season "
                   "files keep those games: duvstats new-season starts a season afresh)\n");
    // A refused run must leave the file exactly as it was.
    EXPECT_EQ(dir.read("ONE.SCH"), played);
    // A damaged schedule is not replaced silently either.
    dir.write("ONE.SCH", "junk\r\n");
    // From a file that cannot be read, nobody can tell whether it holds played games, so it is
    // kept until --force is given.
    EXPECT_EQ(schedule(dir, o, &out, &err), 1);
    EXPECT_NE(err.find("ONE.SCH: line 1: not a schedule file"), std::string::npos) << err;
    o.force = true;
    ASSERT_EQ(schedule(dir, o, &out, &err), 0) << err;
    // The seed text is still "3" from the refused runs, so reading 3 shows that the forced run
    // wrote a new schedule.
    EXPECT_EQ(readBack(dir).seed, 3u);
}

TEST(LeagueSchedule, CommandLineOptions) {
    BatchOptions options;
    CommandLineParser parser(duvProgram(options));
    CommandLine cl = parser.parse(
        {"schedule", "--league", "2", "--games", "6", "--human", "A", "--human", "c", "--force"});
    ASSERT_EQ(cl.action, CommandLine::Action::run) << cl.error;
    EXPECT_EQ(cl.subcommand, "schedule");
    EXPECT_EQ(options.schedule.league, 2);
    EXPECT_EQ(options.schedule.games, 6);
    // Repeated --human options are collected in order and as typed. Parsing does not look for the
    // teams; an unknown one is refused when the command runs.
    EXPECT_EQ(options.schedule.humans, (std::vector<std::string>{"A", "c"}));
    EXPECT_TRUE(options.schedule.force);
    // No games at all, a league that is no number, and an option without its value are all caught
    // before anything is run.
    for (std::vector<std::string> bad : {std::vector<std::string>{"schedule", "--games", "0"},
                                         {"schedule", "--league", "x"},
                                         {"schedule", "--human"}}) {
        BatchOptions o;
        CommandLineParser p(duvProgram(o));
        EXPECT_EQ(p.parse(bad).action, CommandLine::Action::usageError) << bad[1];
    }
}

TEST(LeagueSchedule, RefusedWhileAnotherProgramHoldsTheLeague) {
    TempDir dir("schedule-locked");
    duv::testing::writeFixtureLeague(dir);
    std::string holder;
    // The lock is kept in a variable so that it is still held while the schedule is attempted
    // below.
    std::optional<LeagueLock> other = LeagueLock::tryAcquire(dir.path, "duv season", holder);
    // Without the lock the refusal expected below would have no cause, so the test stops here.
    ASSERT_TRUE(other);
    std::string out, err;
    // The lock is held by this same process and still refuses a second holder. The message passes
    // on the name given when it was taken.
    EXPECT_EQ(schedule(dir, ScheduleOptions{}, &out, &err), 1);
    EXPECT_NE(err.find("The league directory is in use by duv season"), std::string::npos) << err;
    // The lock has to be asked for before anything is written, so no schedule file may exist after
    // the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ONE.SCH"));
}
