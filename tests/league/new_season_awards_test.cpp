// `duvstats new-season` gives the finished season its awards: the shipped league's second
// league played through a season, its AWARDS.TXT in the season's folder what the season's files
// give, the same with --keep-rosters and after a kill and a rerun.
#include "common/league.hpp"
#include "league/awards.hpp"
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/awards.hpp"
#include "season/schedule.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// The COASTAL LEAGUE's season played (schedule seed 3, games and playoffs seed 7), made once.
const Files& playedSeason() {
    static const Files files = [] {
        TempDir dir("awards-played");
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir.path / entry.path().filename());
        std::ostringstream out, err;
        ScheduleOptions schedule;
        schedule.league = 2;
        schedule.seedText = "3";
        SeasonOptions season;
        season.winProbabilityRollouts = 0; // not what these tests are about, and slow
        season.league = 2;
        season.seedText = "7";
        season.progress = false;
        PlayoffsOptions playoffs;
        playoffs.winProbabilityRollouts = 0;
        playoffs.league = 2;
        playoffs.seedText = "7";
        if (runSchedule(schedule, dir.path, out, err) != 0 ||
            runScheduledSeason(season, dir.path, out, err) != 0 ||
            runPlayoffs(playoffs, dir.path, out, err) != 0)
            ADD_FAILURE() << err.str();
        return duv::testing::snapshot(dir.path);
    }();
    return files;
}

void restore(const TempDir& dir, const Files& files) {
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    for (const auto& [name, text] : files) {
        fs::create_directories((dir.path / name).parent_path());
        dir.write(name, text);
    }
}

NewSeasonOptions coastal(bool keepRosters) {
    NewSeasonOptions o;
    o.league = 2;
    o.keepRosters = keepRosters;
    if (!keepRosters) o.seed = 5;
    return o;
}

int newSeason(const TempDir& dir, const NewSeasonOptions& o, std::string* outText = nullptr) {
    std::ostringstream out, err;
    const int status = runNewSeason(dir.path, o, out, err);
    if (outText) *outText = out.str();
    EXPECT_EQ(err.str(), "");
    return status;
}

} // namespace

TEST(NewSeasonAwards, TheFinishedSeasonsAwardsGoIntoItsFolder) {
    TempDir dir("awards-new-season");
    restore(dir, playedSeason());
    const LeagueFile league = readLeagueFile(dir.path, "COASTAL.LGE", maxScheduleTeams);
    const SeasonAwards expected =
        computeAwards(readAwardsSeason(dir.path, dir.path, "COASTAL.LGE", league, 1));
    // The season had its final: every award has a winner.
    for (Award a : {Award::outstandingPlayer, Award::defensivePlayer, Award::nationalPlayer,
                    Award::specialTeamsPlayer, Award::championshipGame})
        EXPECT_NE(expected.winner(a), nullptr) << awardName(a);
    EXPECT_FALSE(expected.allLeague().empty());

    std::string out;
    ASSERT_EQ(newSeason(dir, coastal(false), &out), 0);
    const std::string awards = dir.read("HISTORY/COASTAL-1/AWARDS.TXT");
    EXPECT_EQ(awards, awardsText(expected));
    EXPECT_NE(out.find(awardsSummary(expected, league) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Most outstanding player of season 1: " +
                       expected.winner(Award::outstandingPlayer)->name + " ("),
              std::string::npos)
        << out;
    EXPECT_EQ(leagueAwards(dir.path, "COASTAL.LGE", league.teamCount),
              std::vector<SeasonAwards>{expected});
    // What another part reads of a player: his awards by his register number.
    const AwardWinner& best = *expected.winner(Award::outstandingPlayer);
    const std::vector<AwardWon> won = awardsOfPlayer({expected}, best.player);
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won[0].season, 1);
    EXPECT_EQ(won[0].winner, best);

    // Without the offseason: the same season, the same awards.
    restore(dir, playedSeason());
    ASSERT_EQ(newSeason(dir, coastal(true)), 0);
    EXPECT_EQ(dir.read("HISTORY/COASTAL-1/AWARDS.TXT"), awards);

    // Killed before the folder was renamed into place: the next run makes the same file.
    restore(dir, playedSeason());
    fs::create_directories(dir.path / "HISTORY" / ".COASTAL-1.duvnew");
    dir.write("HISTORY/.COASTAL-1.duvnew/AWARDS.TXT", "half");
    ASSERT_EQ(newSeason(dir, coastal(false)), 0);
    EXPECT_EQ(dir.read("HISTORY/COASTAL-1/AWARDS.TXT"), awards);

    // Killed in the group write after the folder is in place: the rerun keeps the file.
    restore(dir, playedSeason());
    const pid_t pid = ::fork();
    if (pid == 0) {
        setWriteStepHookForTests([](int step) {
            if (step == 1) ::raise(SIGKILL);
        });
        std::ostringstream o, e;
        runNewSeason(dir.path, coastal(false), o, e);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COMPLETE.TXT"));
    EXPECT_EQ(dir.read("HISTORY/COASTAL-1/AWARDS.TXT"), awards);
    NewSeasonOptions again = coastal(false);
    again.seed.reset();
    ASSERT_EQ(newSeason(dir, again), 0);
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COMPLETE.TXT"));
    EXPECT_EQ(dir.read("HISTORY/COASTAL-1/AWARDS.TXT"), awards);
}

TEST(NewSeasonAwards, ABadChampionshipRecordStopsTheRunBeforeAnythingIsWritten) {
    TempDir dir("awards-bad-final");
    restore(dir, playedSeason());
    const LeagueFile league = readLeagueFile(dir.path, "COASTAL.LGE", maxScheduleTeams);
    const std::string final =
        readSchedule(dir.path, "COASTAL.LGE", league)->playoffs.back().result->record;
    ASSERT_FALSE(final.empty());
    dir.write("GAMES/" + final, "{\"league\": \"COASTAL.LGE\"");
    const Files before = duv::testing::snapshot(dir.path);
    std::ostringstream out, err;
    EXPECT_EQ(runNewSeason(dir.path, coastal(false), out, err), 1);
    EXPECT_NE(err.str().find(final), std::string::npos) << err.str();
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
}
