// The playoff chances `duv season` keeps after each week: one line a team a week in the
// league's odds file, none with --no-odds, the same file for the same seed, a week that an
// earlier run left without them made up, and the file archived by new-season.
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/odds_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Runs few enough to stay quick under the sanitizers; the figures are not what is tested.
constexpr int testRuns = 3;

void schedule(const TempDir& dir) {
    ScheduleOptions o;
    o.seedText = "3";
    std::ostringstream out, err;
    ASSERT_EQ(runSchedule(o, dir.path, out, err), 0) << err.str();
}

void season(const TempDir& dir, int weeks, int oddsRuns, const char* seed = "4") {
    SeasonOptions o;
    o.seedText = seed;
    o.weeks = weeks;
    o.winProbabilityRollouts = 0;
    o.oddsRuns = oddsRuns;
    std::ostringstream out, err;
    ASSERT_EQ(runSeason(o, dir.path, out, err), 0) << err.str();
}

// The fixture league (ONE.LGE: three teams) with its schedule of six weeks, a game a week.
void league(const TempDir& dir) {
    duv::testing::writeFixtureLeague(dir);
    schedule(dir);
}

OddsHistory kept(const TempDir& dir) {
    std::optional<OddsHistory> odds = readOddsFile(dir.path, "ONE.LGE");
    EXPECT_TRUE(odds) << "no ONE.ODD";
    return odds.value_or(OddsHistory{});
}

} // namespace

TEST(WeekOdds, OneLineATeamAWeekTheSameForTheSameSeed) {
    TempDir a("week-odds-a"), b("week-odds-b");
    league(a);
    league(b);
    season(a, 0, testRuns);
    const OddsHistory odds = kept(a);
    ASSERT_EQ(odds.lines.size(), 6u * 3u);
    for (int week = 1; week <= 6; ++week)
        for (int team = 1; team <= 3; ++team) {
            const WeekOdds* l = odds.find(week, team);
            ASSERT_NE(l, nullptr) << "week " << week << ", team " << team;
            EXPECT_EQ(l->runs, testRuns);
        }
    // Played in two runs of three weeks, the same seed gives the same file.
    season(b, 3, testRuns);
    EXPECT_EQ(kept(b).lastWeek(), 3);
    season(b, 0, testRuns);
    EXPECT_EQ(b.read("ONE.ODD"), a.read("ONE.ODD"));
}

TEST(WeekOdds, NoOddsKeepsNoFileAndALaterRunMakesUpTheLastWeek) {
    TempDir dir("week-odds-none");
    league(dir);
    season(dir, 2, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ONE.ODD"));
    // The next run with odds works out week 2's first, then the week it plays.
    season(dir, 1, testRuns);
    const OddsHistory odds = kept(dir);
    EXPECT_EQ(odds.lines.size(), 2u * 3u);
    EXPECT_NE(odds.find(2, 1), nullptr);
    EXPECT_NE(odds.find(3, 3), nullptr);
    EXPECT_EQ(odds.find(1, 1), nullptr);
}

TEST(WeekOdds, ABadOddsFileStopsTheSeasonNamingIt) {
    TempDir dir("week-odds-bad");
    league(dir);
    dir.write("ONE.ODD", "DUV ODDS 1\r\n1,1,x\r\n");
    SeasonOptions o;
    o.seedText = "4";
    o.weeks = 1;
    o.winProbabilityRollouts = 0;
    o.oddsRuns = testRuns;
    std::ostringstream out, err;
    EXPECT_EQ(runSeason(o, dir.path, out, err), 1);
    EXPECT_NE(err.str().find("ONE.ODD: line 2"), std::string::npos) << err.str();
    EXPECT_EQ(dir.read("ONE.ODD"), "DUV ODDS 1\r\n1,1,x\r\n");
}

TEST(WeekOdds, NewSeasonArchivesTheFileWithTheSeason) {
    TempDir dir("week-odds-archive");
    league(dir);
    season(dir, 1, testRuns);
    const std::string text = dir.read("ONE.ODD");
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(dir.path, 1, out, err), 0) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path / "ONE.ODD"));
    EXPECT_EQ(dir.read("HISTORY/ONE-1/ONE.ODD"), text);
}
