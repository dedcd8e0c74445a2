// new-season as one transaction: a kill at each step leaves the mark, every writer of the
// league's season refuses with the hint, and the rerun finishes it; duv season after history
// without a schedule; the human-coached teams' picks on the draft screen, the rest of the
// transaction after the last, and --auto.
#include "common/platform.hpp"
#include "common/team_file.hpp"
#include "game/batch/simulate.hpp"
#include "league/commands.hpp"
#include "league/draft_screen.hpp"
#include "league/new_season.hpp"
#include "season/history.hpp"
#include "season/new_season_mark.hpp"
#include "season/offseason_file.hpp"
#include "season/schedule.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/export.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct CommandRun {
    int status = 0;
    std::string out, err;
};

template <class F> CommandRun run(F f) {
    std::ostringstream out, err;
    CommandRun r;
    r.status = f(out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

CommandRun schedule(const TempDir& dir, int league = 1, std::vector<std::string> humans = {}) {
    ScheduleOptions o;
    o.league = league;
    o.seedText = "3";
    o.humans = std::move(humans);
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSchedule(o, dir.path, out, err); });
}

CommandRun season(const TempDir& dir, int league = 1, bool roundRobin = false) {
    SeasonOptions o;
    o.league = league;
    o.seedText = "4";
    o.winProbabilityRollouts = 0;
    o.progress = false;
    o.roundRobin = roundRobin;
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSeason(o, dir.path, out, err); });
}

CommandRun newSeason(const TempDir& dir, NewSeasonOptions o) {
    return run(
        [&](std::ostream& out, std::ostream& err) { return runNewSeason(dir.path, o, out, err); });
}

NewSeasonOptions fixtureOptions() {
    NewSeasonOptions o;
    o.keepRosters = true;
    o.seed = 11;
    return o;
}

int killAt = 0;

// Every writer of the league's season, run once: duv schedule, season (and --round-robin),
// playoffs, next, simulate --save, duvstats update and zero.
std::vector<CommandRun> writers(const TempDir& dir) {
    std::vector<CommandRun> runs = {schedule(dir), season(dir), season(dir, 1, true)};
    runs.push_back(run([&](std::ostream& out, std::ostream& err) {
        PlayoffsOptions o;
        o.winProbabilityRollouts = 0;
        return runPlayoffs(o, dir.path, out, err);
    }));
    runs.push_back(run([&](std::ostream& out, std::ostream& err) {
        return runNext(NextOptions{}, dir.path, out, err, [](const auto&) {
            ADD_FAILURE() << "duv next played a game";
            return 1;
        });
    }));
    runs.push_back(run([&](std::ostream& out, std::ostream& err) {
        SimulateOptions o;
        o.visitors = "A";
        o.home = "B";
        o.save = true;
        return runSimulate(o, dir.path, out, err);
    }));
    runs.push_back(run([&](std::ostream& out, std::ostream& err) {
        return runUpdateCommand(dir.path, true, true, out, err);
    }));
    runs.push_back(run([&](std::ostream& out, std::ostream& err) {
        ZeroOptions o;
        o.all = true;
        return runZero(dir.path, o, out, err);
    }));
    return runs;
}

} // namespace

TEST(NewSeasonTransaction, AKillAtEachStepIsRefusedByTheWritersAndFinishedByTheRerun) {
    TempDir dir("transaction-kill");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const Files played = duv::testing::snapshot(dir.path);
    // The run not killed, for what the rerun must give.
    ASSERT_EQ(newSeason(dir, fixtureOptions()).status, 0);
    const Files finished = duv::testing::snapshot(dir.path);
    EXPECT_FALSE(finished.count("ONE.NEWSEASON"));
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE("killed after step " + std::to_string(step));
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        for (const auto& [name, text] : played) {
            fs::create_directories((dir.path / name).parent_path());
            dir.write(name, text);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            killAt = step;
            setNewSeasonStepHookForTests([](int s) {
                if (s == killAt) ::raise(SIGKILL);
            });
            std::ostringstream out, err;
            runNewSeason(dir.path, fixtureOptions(), out, err);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        ASSERT_TRUE(fs::exists(dir.path / "ONE.NEWSEASON"));
        // Every writer refuses with the hint.
        const std::string hint = "ONE.LGE is between two seasons: duvstats new-season --league 1 "
                                 "stopped before it finished (ONE.NEWSEASON); run duvstats "
                                 "new-season --league 1, which finishes it";
        for (const CommandRun& r : writers(dir)) {
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.err.find(hint), std::string::npos) << r.err;
        }
        // A reader does not show the half-turned season either.
        TempDir out("transaction-kill-export");
        ExportOptions exportOptions;
        exportOptions.out = out.path;
        const CommandRun exported = run([&](std::ostream& o, std::ostream& e) {
            return runExport(dir.path, exportOptions, o, e);
        });
        EXPECT_EQ(exported.status, 1);
        EXPECT_NE(exported.err.find(hint), std::string::npos) << exported.err;
        // The rerun, given other options, finishes what the mark says.
        NewSeasonOptions again;
        again.seed = 99;
        const CommandRun rerun = newSeason(dir, again);
        ASSERT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_TRUE(duv::testing::snapshot(dir.path) == finished) << rerun.out;
        EXPECT_EQ(season(dir).status, 0);
    }
}

TEST(NewSeasonTransaction, SeasonAfterHistoryWithoutAScheduleWantsOneOrRoundRobin) {
    TempDir dir("transaction-no-schedule");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    NewSeasonOptions o = fixtureOptions();
    o.schedule = false;
    const CommandRun turned = newSeason(dir, o);
    ASSERT_EQ(turned.status, 0) << turned.err;
    EXPECT_NE(turned.out.find("No schedule was drawn for season 2 (--no-schedule)"),
              std::string::npos)
        << turned.out;
    ASSERT_FALSE(fs::exists(dir.path / "ONE.SCH"));
    const CommandRun refused = season(dir);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ONE.LGE has finished seasons (HISTORY/) but no schedule: duv "
                               "schedule --league 1 draws one"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(duv::testing::fixtureSeasonFile("Aville", "Ava"), dir.read("AV.SEA"));
    const CommandRun roundRobin = season(dir, 1, true);
    EXPECT_EQ(roundRobin.status, 0) << roundRobin.err;
    EXPECT_NE(roundRobin.out.find("Folded 6 of 6 games"), std::string::npos) << roundRobin.out;
}

namespace {

// The shipped league's COASTAL LEAGUE with its first team coached by a human and two weeks
// of the computer's games played.
const Files& humanSeason() {
    static const Files files = [] {
        TempDir dir("transaction-human");
        for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir.path / entry.path().filename());
        if (schedule(dir, 2, {"A"}).status != 0) ADD_FAILURE() << "schedule";
        SeasonOptions o;
        o.league = 2;
        o.seedText = "7";
        o.weeks = 2;
        o.winProbabilityRollouts = 0;
        o.progress = false;
        std::ostringstream out, err;
        if (runSeason(o, dir.path, out, err) != 0) ADD_FAILURE() << err.str();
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

NewSeasonOptions coastal() {
    NewSeasonOptions o;
    o.league = 2;
    o.seed = 5;
    return o;
}

// The draft's picks: round, pick, team of each (who went where left out).
std::vector<std::string> pickOrder(const OffseasonReport& r) {
    std::vector<std::string> order;
    for (const auto& d : r.draft)
        order.push_back(std::to_string(d.pick.round) + "." + std::to_string(d.pick.pick) + ":" +
                        std::to_string(d.pick.team));
    return order;
}

} // namespace

TEST(NewSeasonTransaction, AHumanCoachedTeamPicksOnTheDraftScreen) {
    TempDir autoDir("transaction-auto");
    restore(autoDir, humanSeason());
    NewSeasonOptions all = coastal();
    all.autoDraft = true;
    const CommandRun computer = newSeason(autoDir, all);
    ASSERT_EQ(computer.status, 0) << computer.err;
    const OffseasonReport byComputer =
        parseOffseason(autoDir.read("HISTORY/COASTAL-1/OFFSEASON.TXT"), "OFFSEASON.TXT");

    TempDir dir("transaction-draft");
    restore(dir, humanSeason());
    const CommandRun stopped = newSeason(dir, coastal());
    ASSERT_EQ(stopped.status, 0) << stopped.err;
    EXPECT_NE(stopped.out.find("Run duvstats draft --league 2 to pick on the draft screen"),
              std::string::npos)
        << stopped.out;
    const Files atDraft = duv::testing::snapshot(dir.path);
    // Nothing but the mark is written, and the other writers refuse with the draft's hint.
    Files without = atDraft;
    without.erase("COASTAL.NEWSEASON");
    EXPECT_TRUE(without == humanSeason());
    const CommandRun refused = season(dir, 2);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("stopped at the draft (COASTAL.NEWSEASON); run duvstats draft "
                               "--league 2"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(newSeason(dir, coastal()).status, 1); // without --auto it waits for the draft

    // The first pick: by position, the first of the list, confirmed; then the draft is left.
    HeadlessPlatform hp;
    hp.dir = dir.path;
    Platform io = hp.platform();
    std::vector<int> picksShown;
    std::vector<std::string> taken;
    int turns = 0;
    auto screen = [&](const DraftTurn& turn) -> std::optional<std::size_t> {
        EXPECT_EQ(turn.team.team, 1);
        picksShown.push_back(turn.pick);
        if (++turns == 2) return std::nullopt; // leaves at the second turn
        hp.keyboard.type("PN");
        hp.keyboard.typeKey(key::enter);
        hp.keyboard.type("1\rn"); // not confirmed: asked again
        hp.keyboard.typeKey(key::enter);
        hp.keyboard.type("1\ry");
        const std::optional<std::size_t> chosen = showDraftTurn(io, turn);
        EXPECT_NE(hp.screen.rowText(1).find("DRAFT OF COASTAL.LGE   PICK "), std::string::npos);
        if (chosen) taken.push_back(turn.draftClass[*chosen].player.name);
        return chosen;
    };
    CommandRun left = run([&](std::ostream& out, std::ostream& err) {
        return runDraft(dir.path, coastal(), screen, out, err);
    });
    ASSERT_EQ(left.status, 0) << left.err;
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_NE(left.out.find("The draft stopped at pick"), std::string::npos) << left.out;
    ASSERT_TRUE(readNewSeasonMark(dir.path, "COASTAL.LGE"));
    EXPECT_EQ(readNewSeasonMark(dir.path, "COASTAL.LGE")->picks.size(), 1u);

    // Again: it goes on from the pick made, the human's picks on the screen to the last.
    turns = 10;
    const int firstAgain = static_cast<int>(picksShown.size());
    CommandRun finished = run([&](std::ostream& out, std::ostream& err) {
        return runDraft(dir.path, coastal(), screen, out, err);
    });
    ASSERT_EQ(finished.status, 0) << finished.err;
    ASSERT_GT(picksShown.size(), static_cast<std::size_t>(firstAgain));
    EXPECT_EQ(picksShown[static_cast<std::size_t>(firstAgain)], picksShown[1]);
    EXPECT_FALSE(fs::exists(dir.path / "COASTAL.NEWSEASON"));
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "COASTAL-1" / "COMPLETE.TXT"));
    const OffseasonReport byHuman =
        parseOffseason(dir.read("HISTORY/COASTAL-1/OFFSEASON.TXT"), "OFFSEASON.TXT");
    // The same order and the same class; the human's choices only moved players.
    EXPECT_EQ(pickOrder(byHuman), pickOrder(byComputer));
    EXPECT_EQ(byHuman.draft.size(), byComputer.draft.size());
    const std::string roster = dir.read("GULLHAVN.TEM");
    for (const std::string& name : taken) EXPECT_NE(roster.find(name), std::string::npos) << name;
    // Every roster refilled to the same size as the computer's draft refills it.
    for (const char* team : {"GULLHAVN.TEM", "SALTMRSH.TEM", "DRIFTWD.TEM", "FOGHORNB.TEM"})
        EXPECT_EQ(readRoster(dir.path / team).players.size(),
                  readRoster(autoDir.path / team).players.size())
            << team;
    // The next season's schedule names the same human-coached team.
    EXPECT_EQ(parseSchedule(dir.read("COASTAL.SCH"), "COASTAL.SCH").humans, std::vector<int>{1});
    EXPECT_EQ(schedule(dir, 2, {"A"}).status, 0);

    // duvstats draft with no draft under way says so.
    const CommandRun none = run([&](std::ostream& out, std::ostream& err) {
        return runDraft(dir.path, coastal(), screen, out, err);
    });
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no draft is under way in COASTAL.LGE"), std::string::npos) << none.err;
}

TEST(NewSeasonTransaction, AutoFinishesADraftThatStoppedAsTheComputerWould) {
    TempDir autoDir("transaction-auto-again");
    restore(autoDir, humanSeason());
    NewSeasonOptions all = coastal();
    all.autoDraft = true;
    ASSERT_EQ(newSeason(autoDir, all).status, 0);

    TempDir dir("transaction-auto-stopped");
    restore(dir, humanSeason());
    ASSERT_EQ(newSeason(dir, coastal()).status, 0);
    ASSERT_TRUE(fs::exists(dir.path / "COASTAL.NEWSEASON"));
    NewSeasonOptions later;
    later.league = 2;
    later.autoDraft = true; // its seed is the mark's
    const CommandRun r = newSeason(dir, later);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir.path / "COASTAL.NEWSEASON"));
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == duv::testing::snapshot(autoDir.path));
}
