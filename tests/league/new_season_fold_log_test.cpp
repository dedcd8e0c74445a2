// The fold log kept per season: new-season moves the finished league's lines into the season's
// folder and their fingerprints into HISTORY/FOLDS.IDX, keeping another league's lines; the
// numbers go on rising; a game of an archived season is still refused as folded; a log of an
// earlier version holding several seasons is moved whole; a kill at any step is finished the
// same by the next run.
#include "common/files.hpp"
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/fingerprint.hpp"
#include "season/fold_index.hpp"
#include "season/fold_log.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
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

CommandRun schedule(const TempDir& dir) {
    ScheduleOptions o;
    o.seedText = "3";
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSchedule(o, dir.path, out, err); });
}

CommandRun season(const TempDir& dir, const char* seed = "4") {
    SeasonOptions o;
    o.seedText = seed;
    o.winProbabilityRollouts = 0;
    o.progress = false;
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSeason(o, dir.path, out, err); });
}

CommandRun newSeason(const TempDir& dir, std::uint64_t seed) {
    NewSeasonOptions o;
    o.keepRosters = true;
    o.seed = seed;
    return run(
        [&](std::ostream& out, std::ostream& err) { return runNewSeason(dir.path, o, out, err); });
}

CommandRun update(const TempDir& dir, bool again = false) {
    return run([&](std::ostream& out, std::ostream& err) {
        return runUpdateCommand(dir.path, again, true, out, err);
    });
}

// A fold of the second league's one team against itself, as another league's line.
std::string otherLeagueLine(long number) {
    return std::to_string(number) + "\t" +
           statsFingerprint("league two " + std::to_string(number)) +
           "\tDL.SEA\t10\tDL.SEA\t7\t2026-01-02T03:04:05Z\n";
}

bool sameLines(const std::vector<FoldLogEntry>& a, const std::vector<FoldLogEntry>& b) {
    return foldLogText(a) == foldLogText(b);
}

int killAt = 0;

} // namespace

TEST(NewSeasonFoldLog, EachSeasonsLinesMoveToItsFolderAndStayKnown) {
    TempDir dir("fold-log-seasons");
    duv::testing::writeFixtureLeague(dir);
    dir.write("FOLDS.LOG", otherLeagueLine(1));
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const std::vector<FoldLogEntry> first = readFoldLog(dir.path);
    ASSERT_GT(first.size(), 2u);
    const std::vector<FoldLogEntry> firstSeason(first.begin() + 1, first.end());
    const long lastOfFirst = first.back().number;
    // duv season leaves its last game in the league directory: the season's last fold.
    const std::string lastGame = dir.read("STATS.DAT");
    ASSERT_EQ(firstSeason.back().fingerprint, statsFingerprint(lastGame));

    ASSERT_EQ(newSeason(dir, 11).status, 0);
    EXPECT_TRUE(
        sameLines(readArchivedFoldLog(dir.path / "HISTORY" / "ONE-1", "ONE-1"), firstSeason));
    EXPECT_EQ(dir.read("FOLDS.LOG"), otherLeagueLine(1)); // the other league's line kept
    FoldIndex index = readFoldIndex(dir.path);
    EXPECT_EQ(index.lastFold, lastOfFirst);
    ASSERT_EQ(index.folds.size(), firstSeason.size());
    for (const ArchivedFold& f : index.folds) EXPECT_EQ(f.season, "ONE-1");
    // The saved game of the archived season is known as folded, and its season named.
    CommandRun u = update(dir);
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.err, "duvstats update: This game is already in the statistics of an archived "
                     "season (HISTORY/ONE-1, fold " +
                         std::to_string(lastOfFirst) + "); --again adds it again\n");

    // The next season's folds number on from the archived ones.
    ASSERT_EQ(season(dir, "5").status, 0);
    const std::vector<FoldLogEntry> second = readFoldLog(dir.path);
    ASSERT_GT(second.size(), 2u);
    EXPECT_EQ(second[1].number, lastOfFirst + 1);
    const std::vector<FoldLogEntry> secondSeason(second.begin() + 1, second.end());
    ASSERT_EQ(newSeason(dir, 12).status, 0);
    EXPECT_TRUE(
        sameLines(readArchivedFoldLog(dir.path / "HISTORY" / "ONE-2", "ONE-2"), secondSeason));
    EXPECT_TRUE(
        sameLines(readArchivedFoldLog(dir.path / "HISTORY" / "ONE-1", "ONE-1"), firstSeason));
    EXPECT_EQ(dir.read("FOLDS.LOG"), otherLeagueLine(1));
    index = readFoldIndex(dir.path);
    EXPECT_EQ(index.lastFold, second.back().number);
    EXPECT_EQ(index.folds.size(), firstSeason.size() + secondSeason.size());

    // A game of the first archived season, two seasons on, is still refused; --again folds it
    // with the next number, after another league's fold.
    dir.write("STATS.DAT", lastGame);
    fs::remove(dir.path / "STATS.JSON");
    u = update(dir);
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.err.find("(HISTORY/ONE-1, fold " + std::to_string(lastOfFirst) + ")"),
              std::string::npos)
        << u.err;
    u = update(dir, true);
    ASSERT_EQ(u.status, 0) << u.err;
    EXPECT_EQ(u.out, "Folded STATS.DAT into the season files (fold " +
                         std::to_string(second.back().number + 1) + ").\n");
}

// A league directory of an earlier version: its log holds several seasons of the league, and
// its history folders no fold log. It folds on as before, and the next new-season moves every
// line of the league into that season's folder.
TEST(NewSeasonFoldLog, AnOldLogOfManySeasonsIsReadAndMoved) {
    TempDir dir("fold-log-old");
    duv::testing::writeFixtureLeague(dir);
    const std::string older = "a game of an earlier season\r\n";
    std::string log = "1\t" + olderStatsFingerprint(older) +
                      "\tAV.SEA\t21\tBT.SEA\t14\t2025-01-02T03:04:05Z\n" + "2\t" +
                      statsFingerprint("another") +
                      "\tCF.SEA\t3\tAV.SEA\t6\t2025-01-09T03:04:05Z\n" + otherLeagueLine(3);
    dir.write("FOLDS.LOG", log);
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const std::vector<FoldLogEntry> all = readFoldLog(dir.path);
    EXPECT_EQ(all[3].number, 4);
    ASSERT_EQ(newSeason(dir, 11).status, 0);
    std::vector<FoldLogEntry> moved;
    for (const FoldLogEntry& e : all)
        if (e.visitorFile != "DL.SEA") moved.push_back(e);
    EXPECT_EQ(moved.size() + 1, all.size());
    EXPECT_TRUE(sameLines(readArchivedFoldLog(dir.path / "HISTORY" / "ONE-1", "ONE-1"), moved));
    EXPECT_EQ(dir.read("FOLDS.LOG"), otherLeagueLine(3));
    // The earlier season's game, known by the older form of its fingerprint.
    dir.write("STATS.DAT", older);
    fs::remove(dir.path / "STATS.JSON");
    const CommandRun u = update(dir);
    EXPECT_EQ(u.status, 1);
    EXPECT_NE(u.err.find("(HISTORY/ONE-1, fold 1)"), std::string::npos) << u.err;
}

// A damaged fold log or index stops new-season before anything is written, naming the line.
TEST(NewSeasonFoldLog, ADamagedLogOrIndexStopsTheRunFirst) {
    TempDir dir("fold-log-damaged");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const std::string log = dir.read("FOLDS.LOG");
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* message;
    };
    const Case cases[] = {
        {"the log", [&] { dir.write("FOLDS.LOG", log + "x\n"); }, "FOLDS.LOG is damaged: line "},
        {"the index",
         [&] {
             fs::create_directories(dir.path / "HISTORY");
             dir.write("HISTORY/FOLDS.IDX", std::string(63, 'x') + "\n");
         },
         "HISTORY/FOLDS.IDX is damaged: line 1 is not the index's first line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        const Files before = duv::testing::snapshot(dir.path);
        const CommandRun r = newSeason(dir, 11);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
        dir.write("FOLDS.LOG", log);
        fs::remove_all(dir.path / "HISTORY");
    }
}

// A kill after each step of new-season, and at each step of its group write, is finished by
// the next run to the same files: the lines in the folder, the index and the log.
TEST(NewSeasonFoldLog, AKillAtEachStepIsFinishedTheSame) {
    TempDir dir("fold-log-kill");
    duv::testing::writeFixtureLeague(dir);
    dir.write("FOLDS.LOG", otherLeagueLine(1));
    ASSERT_EQ(schedule(dir).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const Files played = duv::testing::snapshot(dir.path);
    ASSERT_EQ(newSeason(dir, 11).status, 0);
    const Files finished = duv::testing::snapshot(dir.path);
    ASSERT_TRUE(finished.count("HISTORY/FOLDS.IDX"));
    ASSERT_TRUE(finished.count("HISTORY/ONE-1/FOLDS.LOG"));
    auto restore = [&] {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        for (const auto& [name, text] : played) {
            fs::create_directories((dir.path / name).parent_path());
            dir.write(name, text);
        }
    };
    // Steps 1 to 5 of new-season (positive), then each step of the group write (0, -1, ...).
    for (int at = 1;; at = at == 5 ? 0 : at > 0 ? at + 1 : at - 1) {
        SCOPED_TRACE("killed at " + std::to_string(at));
        restore();
        const pid_t pid = ::fork();
        if (pid == 0) {
            killAt = at;
            if (at > 0)
                setNewSeasonStepHookForTests([](int s) {
                    if (s == killAt) ::raise(SIGKILL);
                });
            else
                setWriteStepHookForTests([](int s) {
                    if (-s == killAt) ::raise(SIGKILL);
                });
            std::ostringstream out, err;
            NewSeasonOptions o;
            o.keepRosters = true;
            o.seed = 11;
            runNewSeason(dir.path, o, out, err);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed) {
            EXPECT_LT(at, 0); // the group write has fewer steps than this
            break;
        }
        const CommandRun rerun = newSeason(dir, 99);
        ASSERT_EQ(rerun.status, 0) << rerun.err;
        EXPECT_TRUE(duv::testing::snapshot(dir.path) == finished) << rerun.out;
        ASSERT_GT(at, -100);
    }
}
