// A game saved outside a league's schedule (a quick game of `duv simulate --save`, a game
// played at the terminal) is folded into the scheduled season only when the user asks.
#include "common/app.hpp"
#include "common/platform.hpp"
#include "league/commands.hpp"
#include "league/stats_commands.hpp"
#include "season/schedule.hpp"
#include "statsprog/stats_program.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace duv;
using duv::testing::TempDir;

namespace {

struct Ran {
    int status = 0;
    std::string out, err;
};

// `args` of `duv` (stats: `duvstats`) run in `dir` as its command table runs them.
Ran run(const TempDir& dir, bool stats, const std::vector<std::string>& args) {
    BatchOptions duvOptions;
    StatsOptions statsOptions;
    CommandLineParser parser(stats ? duvstatsProgram(statsOptions) : duvProgram(duvOptions));
    const CommandLine cl = parser.parse(args);
    EXPECT_EQ(cl.action, CommandLine::Action::run) << cl.error;
    const TerminalRunner noTerminal = [](const CommandLine&, const char*, const ProgramBody&,
                                         const RecordingOptions&) {
        ADD_FAILURE() << "the terminal was started";
        return 1;
    };
    std::ostringstream out, err;
    Ran r;
    r.status = parser.run(cl, CommandContext{cl, LeagueDir{dir.path, LeagueDir::Source::option},
                                             nullptr, out, err, noTerminal});
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string letter(int team) {
    return std::string(1, static_cast<char>('A' + team - 1));
}

// The fixture league with a schedule of two games a team (each pair of its three teams meets
// once) and a quick game saved between the first two teams: the other way round from their
// scheduled game when `scheduled` is false, as scheduled otherwise.
struct ScheduledLeague {
    TempDir dir{"unscheduled"};
    ScheduledGame game; // the teams' game in the schedule
    explicit ScheduledLeague(bool scheduled) {
        duv::testing::writeFixtureLeague(dir);
        const Ran drawn = run(dir, false, {"schedule", "--games", "2", "--seed", "4"});
        EXPECT_EQ(drawn.status, 0) << drawn.err;
        const Schedule s = parseSchedule(dir.read("ONE.SCH"), "ONE.SCH");
        for (const ScheduleWeek& w : s.weeks)
            for (const ScheduledGame& g : w.games)
                if (g.visitors + g.home == 3) game = g;
        EXPECT_NE(game.visitors, 0);
        const int visitors = scheduled ? game.visitors : game.home;
        const int home = scheduled ? game.home : game.visitors;
        const Ran saved = run(dir, false,
                              {"simulate", "--visitors", letter(visitors), "--home", letter(home),
                               "--seed", "11", "--save", "--quiet"});
        EXPECT_EQ(saved.status, 0) << saved.err;
    }
    std::string teamName(int t) const { return t == 1 ? "Aville" : "Bton"; }
};

} // namespace

TEST(UnscheduledGame, UpdateRefusesItWithoutUnscheduledAndFoldsItWith) {
    ScheduledLeague league(false);
    const duv::testing::Files saved = duv::testing::snapshot(league.dir.path);
    const std::string schedule = league.dir.read("ONE.SCH");

    const Ran refused = run(league.dir, true, {"update"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "duvstats update: the saved game, " + league.teamName(league.game.home) +
                               " at " + league.teamName(league.game.visitors) +
                               " is not an unplayed game of ONE.SCH, was not folded (no file was "
                               "changed); --unscheduled folds it into the season all the same\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(duv::testing::snapshot(league.dir.path) == saved);

    const Ran folded = run(league.dir, true, {"update", "--unscheduled"});
    EXPECT_EQ(folded.status, 0) << folded.err;
    EXPECT_EQ(folded.out, "Folded STATS.DAT into the season files (fold 1).\n");
    EXPECT_NE(league.dir.read("AV.SEA"), saved.at("AV.SEA"));
    EXPECT_NE(league.dir.read("BT.SEA"), saved.at("BT.SEA"));
    // The game's own save and the schedule are as they were.
    EXPECT_EQ(league.dir.read("STATS.DAT"), saved.at("STATS.DAT"));
    EXPECT_EQ(league.dir.read("ONE.SCH"), schedule);
}

TEST(UnscheduledGame, AGameTheScheduleHoldsUnplayedOrALeagueWithoutOneFoldsAsBefore) {
    ScheduledLeague league(true);
    const Ran folded = run(league.dir, true, {"update"});
    EXPECT_EQ(folded.status, 0) << folded.err;
    EXPECT_EQ(folded.out, "Folded STATS.DAT into the season files (fold 1).\n");

    TempDir plain("unscheduled-plain");
    duv::testing::writeFixtureLeague(plain);
    ASSERT_EQ(run(plain, false, {"simulate", "--visitors", "A", "--home", "B", "--save"}).status,
              0);
    EXPECT_EQ(run(plain, true, {"update"}).status, 0);
}

TEST(UnscheduledGame, TheMenusUpdateAsksAndNoLeavesEveryFileAsItWas) {
    ScheduledLeague league(false);
    const duv::testing::Files saved = duv::testing::snapshot(league.dir.path);
    HeadlessPlatform hp;
    hp.dir = league.dir.path;
    Platform io = hp.platform();
    StatsProgram sp;

    hp.keyboard.type("n");
    EXPECT_FALSE(updateStatistics(io, sp));
    EXPECT_EQ(hp.screen.rowTrimmed(22), league.teamName(league.game.home) + " at " +
                                            league.teamName(league.game.visitors) +
                                            " is not an unplayed game of ONE.SCH");
    EXPECT_EQ(hp.screen.rowTrimmed(23), "Add it to the season all the same? (Y/N)");
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_TRUE(duv::testing::snapshot(league.dir.path) == saved);

    hp.keyboard.type("y");
    EXPECT_TRUE(updateStatistics(io, sp));
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_NE(league.dir.read("AV.SEA"), saved.at("AV.SEA"));
    EXPECT_NE(league.dir.read("BT.SEA"), saved.at("BT.SEA"));
    EXPECT_EQ(league.dir.read("ONE.SCH"), saved.at("ONE.SCH"));
}
