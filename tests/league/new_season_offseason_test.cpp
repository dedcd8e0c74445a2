// `duvstats new-season` with the offseason: the shipped league's second league played through a
// season and turned, its finished rosters kept in the history, the new team files playing, the
// player register carried into the next season, --keep-rosters as before, a kill at each step
// finished the same way by the next run, and bad player data refused with nothing written.
#include "common/data_cache.hpp"
#include "common/datareader.hpp"
#include "common/files.hpp"
#include "game/batch/batch.hpp"
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "league/offseason_input.hpp"
#include "season/history.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

const char* const teamFiles[] = {"GULLHAVN.TEM", "SALTMRSH.TEM", "DRIFTWD.TEM", "FOGHORNB.TEM"};
const char* const seasonFiles[] = {"GULLHAVN.SEA", "SALTMRSH.SEA", "DRIFTWD.SEA", "FOGHORNB.SEA"};

struct CommandRun {
    int status = 0;
    std::string out, err;
};

CommandRun newSeason(const TempDir& dir, NewSeasonOptions o) {
    std::ostringstream out, err;
    CommandRun r;
    r.status = runNewSeason(dir.path, o, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

NewSeasonOptions coastal(std::optional<std::uint64_t> seed = 5) {
    NewSeasonOptions o;
    o.league = 2;
    o.seed = seed;
    return o;
}

// The shipped league's files with the COASTAL LEAGUE's season played (schedule seed 3, games
// and playoffs seed 7), made once and copied into each test's directory.
const Files& playedSeason() {
    static const Files files = [] {
        TempDir dir("offseason-played");
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir.path / entry.path().filename());
        std::ostringstream out, err;
        ScheduleOptions schedule;
        schedule.league = 2;
        schedule.seedText = "3";
        SeasonOptions season;
        season.winProbabilityRollouts = 0; // not what these tests are about, and slow
        season.oddsRuns = 0;
        season.league = 2;
        season.seedText = "7";
        season.progress = false;
        PlayoffsOptions playoffs;
        playoffs.winProbabilityRollouts = 0; // not what these tests are about, and slow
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

// `dir` made to hold exactly `files`.
void restore(const TempDir& dir, const Files& files) {
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    for (const auto& [name, text] : files) {
        fs::create_directories((dir.path / name).parent_path());
        dir.write(name, text);
    }
}

SeasonStatsFile seasonOf(const std::string& text, const std::string& name) {
    DataReader in = DataReader::fromText(text, name);
    return readSeasonStats(in);
}

Roster rosterOf(const TempDir& dir, const std::string& name) {
    return readRoster(dir.path / name);
}

// The player numbers of a team file's players, found in the register by team and name.
std::vector<int> idsOf(const PlayerRegister& reg, int team, const Roster& roster) {
    std::vector<int> ids;
    for (const RosterPlayer& p : roster.players)
        for (const RegisteredPlayer& r : reg.players)
            if (r.active() && r.team == team && r.name == p.name) ids.push_back(r.id);
    return ids;
}

int killStep = 0;

} // namespace

TEST(NewSeasonOffseason, TurnsTheLeagueAndKeepsTheFinishedRostersInTheHistory) {
    TempDir dir("offseason-new-season");
    restore(dir, playedSeason());
    const Files before = playedSeason();
    const CommandRun r = newSeason(dir, coastal());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Season 1 of COASTAL.LGE archived in HISTORY/COASTAL-1 (4 season files, "
                         "4 team files, the schedule, "),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\nThe offseason (seed 5): "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("; the team files and COASTAL.PLY are written for season 2 (every change "
                         "in HISTORY/COASTAL-1/OFFSEASON.TXT).\n"),
              std::string::npos)
        << r.out;

    // The history keeps the finished season's rosters and what the offseason did.
    for (const char* name : teamFiles)
        EXPECT_EQ(dir.read(std::string("HISTORY/COASTAL-1/") + name), before.at(name)) << name;
    EXPECT_FALSE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COASTAL.PLY")); // first use
    const OffseasonReport report =
        parseOffseason(dir.read("HISTORY/COASTAL-1/OFFSEASON.TXT"), "OFFSEASON.TXT");
    EXPECT_EQ(report.seed, 5u);
    EXPECT_EQ(report.season, 1);
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COMPLETE.TXT"));
    // The next season's schedule: as long as the finished one, the same teams coached by a
    // human, drawn from the schedule's stream of the seed.
    const Schedule finishedSchedule = parseSchedule(before.at("COASTAL.SCH"), "COASTAL.SCH");
    const Schedule nextSchedule = parseSchedule(dir.read("COASTAL.SCH"), "COASTAL.SCH");
    EXPECT_EQ(nextSchedule.gamesPerTeam, finishedSchedule.gamesPerTeam);
    EXPECT_EQ(nextSchedule.humans, finishedSchedule.humans);
    EXPECT_EQ(nextSchedule.seed, nextScheduleSeed(5));
    EXPECT_FALSE(nextSchedule.anyPlayed());
    EXPECT_FALSE(fs::exists(dir.path / "COASTAL.NEWSEASON"));

    // What the offseason of those files with that seed gives, in the league directory.
    TempDir old("offseason-old");
    restore(old, before);
    const LeagueFile league = readLeagueFile(old.path, "COASTAL.LGE", 14);
    const Offseason expected =
        runOffseason(readOffseasonLeague(old.path, old.path, "COASTAL.LGE", league, 1), 5);
    EXPECT_EQ(report, expected.report);
    const std::optional<PlayerRegister> reg = readPlayers(dir.path, "COASTAL.LGE", league);
    ASSERT_TRUE(reg);
    EXPECT_EQ(*reg, expected.players);
    EXPECT_EQ(reg->season, 2);
    for (std::size_t t = 0; t < 4; ++t) {
        SCOPED_TRACE(teamFiles[t]);
        EXPECT_EQ(dir.read(teamFiles[t]), rosterText(expected.rosters[t]));
        EXPECT_NE(dir.read(teamFiles[t]), before.at(teamFiles[t]));
        // The season file is zeroed with the new roster's players.
        const SeasonStatsFile s = seasonOf(dir.read(seasonFiles[t]), seasonFiles[t]);
        ASSERT_EQ(s.playerCount(), static_cast<int>(expected.rosters[t].players.size()));
        EXPECT_EQ(s.seasonWins, 0);
        for (int p = 1; p <= s.playerCount(); ++p)
            EXPECT_EQ(s.seasonPlayerName[static_cast<std::size_t>(p)],
                      expected.rosters[t].players[static_cast<std::size_t>(p - 1)].name);
    }
    // The other league is as it was.
    EXPECT_EQ(dir.read("RAVENHLT.TEM"), before.at("RAVENHLT.TEM"));
    EXPECT_FALSE(fs::exists(dir.path / "MAPLE.PLY"));

    // Every new team file loads and plays.
    DataCache cache;
    for (int visitors = 1; visitors <= 4; ++visitors) {
        const QuickGameResult game = playQuickGame(
            dir.path, cache, {2, visitors, visitors % 4 + 1, false, false}, 100 + visitors, true);
        EXPECT_TRUE(game.violations.empty()) << visitors;
    }

    // The next season's offseason reads the register: the players who stay keep their numbers.
    std::ostringstream out, err;
    ScheduleOptions schedule;
    schedule.league = 2;
    schedule.seedText = "4";
    ASSERT_EQ(runSchedule(schedule, dir.path, out, err), 0) << err.str();
    SeasonOptions season;
    season.winProbabilityRollouts = 0; // not what these tests are about, and slow
    season.oddsRuns = 0;
    season.league = 2;
    season.seedText = "8";
    season.progress = false;
    ASSERT_EQ(runScheduledSeason(season, dir.path, out, err), 0) << err.str();
    std::vector<std::vector<int>> firstIds;
    for (int t = 1; t <= 4; ++t)
        firstIds.push_back(idsOf(*reg, t, rosterOf(dir, teamFiles[t - 1])));
    const CommandRun second = newSeason(dir, coastal(6));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(dir.read("HISTORY/COASTAL-2/COASTAL.PLY"), playersText(*reg));
    const std::optional<PlayerRegister> next = readPlayers(dir.path, "COASTAL.LGE", league);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->season, 3);
    for (int t = 1; t <= 4; ++t) {
        for (int id : firstIds[static_cast<std::size_t>(t - 1)]) {
            const RegisteredPlayer* was = reg->find(id);
            const RegisteredPlayer* now = next->find(id);
            ASSERT_TRUE(was && now);
            EXPECT_EQ(now->name, was->name);
            EXPECT_EQ(now->team, t);
            if (now->active()) {
                EXPECT_EQ(now->age, was->age + 1);
            } else {
                EXPECT_EQ(now->retired, 2);
            }
        }
    }
}

TEST(NewSeasonOffseason, KeepRostersIsTheNewSeasonOfBefore) {
    TempDir dir("offseason-kept");
    restore(dir, playedSeason());
    NewSeasonOptions o = coastal(std::nullopt);
    o.keepRosters = true;
    const CommandRun r = newSeason(dir, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("offseason"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(4 season files, the schedule, "), std::string::npos) << r.out;
    for (const char* name : teamFiles) {
        EXPECT_EQ(dir.read(name), playedSeason().at(name));
        EXPECT_FALSE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / name));
    }
    EXPECT_FALSE(fs::exists(dir.path / "COASTAL.PLY"));
    EXPECT_FALSE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "OFFSEASON.TXT"));

    // The same as the run with the rosters kept through the old call.
    TempDir other("offseason-kept-old");
    restore(other, playedSeason());
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(other.path, 2, out, err), 0) << err.str();
    // Both drew a schedule, each from a seed of the time of day: all else is the same.
    auto withoutSchedule = [](const std::string& text) {
        return text.substr(0, text.find("Drew COASTAL.SCH"));
    };
    EXPECT_EQ(withoutSchedule(out.str()), withoutSchedule(r.out));
    Files mine = duv::testing::snapshot(dir.path), theirs = duv::testing::snapshot(other.path);
    EXPECT_EQ(mine.erase("COASTAL.SCH"), 1u);
    EXPECT_EQ(theirs.erase("COASTAL.SCH"), 1u);
    EXPECT_TRUE(mine == theirs);
}

TEST(NewSeasonOffseason, AKillAtEachStepIsFinishedTheSameWayByTheNextRun) {
    TempDir dir("offseason-kill");
    restore(dir, playedSeason());
    ASSERT_EQ(newSeason(dir, coastal()).status, 0);
    const Files finished = duv::testing::snapshot(dir.path);

    // Killed before the season's folder was renamed into place: only the new folder is left,
    // and the next run starts again.
    restore(dir, playedSeason());
    fs::create_directories(dir.path / "HISTORY" / ".COASTAL-1.duvnew" / "GAMES");
    dir.write("HISTORY/.COASTAL-1.duvnew/GULLHAVN.TEM", "half");
    ASSERT_EQ(newSeason(dir, coastal()).status, 0);
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == finished);

    // Killed at each step of the group write (0: the folder in place, nothing else written);
    // the next run, without the seed, finishes with the seed the folder kept.
    for (int step = 0;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        restore(dir, playedSeason());
        const pid_t pid = ::fork();
        if (pid == 0) {
            killStep = step;
            setWriteStepHookForTests([](int s) {
                if (s == killStep) ::raise(SIGKILL);
            });
            std::ostringstream out, err;
            NewSeasonOptions o;
            o.league = 2;
            o.seed = 5;
            runNewSeason(dir.path, o, out, err);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (killed) {
            EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "OFFSEASON.TXT"));
            EXPECT_FALSE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COMPLETE.TXT"));
        }
        // Forced: after a run that was not killed, the season to archive has no game.
        NewSeasonOptions again = coastal(std::nullopt);
        again.force = true;
        const CommandRun rerun = newSeason(dir, again);
        ASSERT_EQ(rerun.status, 0) << rerun.err;
        if (killed) {
            EXPECT_NE(rerun.out.find("Finished the archive of season 1 of COASTAL.LGE in "
                                     "HISTORY/COASTAL-1; the season files are zeroed for the next "
                                     "season.\nThe offseason (seed 5): "),
                      std::string::npos)
                << rerun.out;
            EXPECT_TRUE(duv::testing::snapshot(dir.path) == finished);
        }
        if (!killed) break; // the group write has fewer steps than this
        ASSERT_LT(step, 100);
    }
}

TEST(NewSeasonOffseason, AnUnfinishedOffseasonWhoseFilesChangedIsRefused) {
    TempDir dir("offseason-changed");
    restore(dir, playedSeason());
    const pid_t pid = ::fork();
    if (pid == 0) {
        setWriteStepHookForTests([](int s) {
            if (s == 0) ::raise(SIGKILL);
        });
        std::ostringstream out, err;
        runNewSeason(dir.path, coastal(), out, err);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A team file edited since the archive.
    Roster roster = rosterOf(dir, "DRIFTWD.TEM");
    roster.players[0].remark = "EDITED";
    dir.write("DRIFTWD.TEM", rosterText(roster));
    // The killed run's lock files, which the next run clears.
    fs::remove(dir.path / "DUV.LCK");
    fs::remove(dir.path / "DUV.RUN");
    const Files before = duv::testing::snapshot(dir.path);
    const CommandRun r = newSeason(dir, coastal());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("COASTAL-1 is unfinished and DRIFTWD.TEM changed since it was archived"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
}

TEST(NewSeasonOffseason, BadPlayerDataIsNamedAndNothingIsWritten) {
    TempDir dir("offseason-bad");
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"COASTAL.PLY",
         "DUV PLAYERS 1\r\nLEAGUE,COASTAL.LGE\r\nSEASON,1\r\nPLAYER,1,9,30,3,0,-,-,X\r\n",
         "duvstats new-season: COASTAL.PLY: line 4: a team number must be a whole number 1..4"},
        {"COASTAL.PLY", "DUV PLAYERS 1\r\nLEAGUE,MAPLE.LGE\r\nSEASON,1\r\n",
         "COASTAL.PLY is the register of MAPLE.LGE, not of COASTAL.LGE"},
        {"DRIFTWD.TEM", "x\r\n", "DRIFTWD.TEM"},
        {"GAME.DAT", "1\r\n", "GAME.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        restore(dir, playedSeason());
        dir.write(c.file, c.text);
        const Files before = duv::testing::snapshot(dir.path);
        const CommandRun r = newSeason(dir, coastal());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
        EXPECT_FALSE(fs::exists(dir.path / "HISTORY"));
    }
}

TEST(NewSeasonOffseason, ALeagueOfHandMadeTeamFilesTurnsAndPlays) {
    // The fixture league: remarks without ages, defensive codes of its own, every rating 5.
    TempDir dir("offseason-fixture");
    duv::testing::writeFixtureLeague(dir);
    const Files before = duv::testing::snapshot(dir.path);
    NewSeasonOptions o;
    o.seed = 9;
    o.force = true; // the fixture league has played no game
    const CommandRun r = newSeason(dir, o);
    ASSERT_EQ(r.status, 0) << r.err;
    const LeagueFile league = readLeagueFile(dir.path, "ONE.LGE", 14);
    const std::optional<PlayerRegister> reg = readPlayers(dir.path, "ONE.LGE", league);
    ASSERT_TRUE(reg);
    for (const char* name : {"AV.TM", "BT.TM", "CF.TM"}) {
        SCOPED_TRACE(name);
        const Roster roster = rosterOf(dir, name);
        EXPECT_EQ(roster.players.size(), 40u);
        for (const RosterPlayer& p : roster.players) {
            const RegisteredPlayer* found = nullptr;
            for (const RegisteredPlayer& q : reg->players)
                if (q.active() && q.name == p.name) found = &q;
            ASSERT_NE(found, nullptr) << p.name;
            if (!found->draft) {
                EXPECT_EQ(found->age, assumedAge + 1);
                EXPECT_EQ(p.remark, "-"); // kept as it stood
            }
        }
    }
    EXPECT_EQ(dir.read("DL.TM"), before.at("DL.TM")); // the other league's team
    DataCache cache;
    const QuickGameResult game = playQuickGame(dir.path, cache, {1, 1, 2, false, false}, 3, true);
    EXPECT_TRUE(game.violations.empty());
}
