// `duv seasons`: two seasons of the shipped league's second league played unattended change the
// rosters, one seed gives the same output and league directory (whether played in one run or
// season by season), an unfinished archive is finished, and a step that cannot go on stops the
// run with a message.
#include "common/league_lock.hpp"
#include "league/commands.hpp"
#include "league/seasons.hpp"
#include "season/history.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct SeasonsRun {
    int status = 0;
    std::string out, err;
};

void copyShippedData(const TempDir& dir) {
    for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), dir.path / entry.path().filename());
}

SeasonsRun seasons(const TempDir& dir, int count, const std::string& seed = "11") {
    SeasonsOptions o;
    o.count = count;
    o.league = 2;
    o.seedText = seed;
    o.progress = false;
    std::ostringstream out, err;
    SeasonsRun r;
    r.status = runSeasons(o, dir.path, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The league directory's files; the fold log without the time each line was written.
// Every fold log's lines (the league directory's and each archived season's) without their
// time column.
Files withoutFoldTimes(Files files) {
    for (auto& [name, text] : files) {
        if (name != "FOLDS.LOG" && !name.ends_with("/FOLDS.LOG")) continue;
        std::string kept;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            kept += line.substr(0, line.rfind('\t')) + '\n';
        text = kept;
    }
    return files;
}

} // namespace

TEST(Seasons, TwoSeasonsChangeTheRostersAndOneSeedGivesTheSameLeague) {
    TempDir a("seasons-a"), b("seasons-b"), c("seasons-c");
    for (const TempDir* d : {&a, &b, &c}) copyShippedData(*d);
    const Files shipped = duv::testing::snapshot(a.path);

    const SeasonsRun first = seasons(a, 2);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // A block a season, each with its champion, records, figures and offseason.
    for (const char* season : {"Season 1 of COASTAL.LGE\n", "Season 2 of COASTAL.LGE\n"}) {
        const std::size_t at = first.out.find(season);
        ASSERT_NE(at, std::string::npos) << first.out;
        const std::string block = first.out.substr(at, first.out.find("\n\n", at) - at);
        for (const char* part : {"  Champion: ", "  Best record: ", "  A team and game: ",
                                 " touchdowns, ", "  The offseason: "})
            EXPECT_NE(block.find(part), std::string::npos) << part << "\n" << block;
    }
    EXPECT_NE(first.out.find("Played 2 seasons of COASTAL.LGE (seed 11).\n"), std::string::npos);
    EXPECT_EQ(archivedSeasons(a.path, "COASTAL.LGE").size(), 2u);
    const Files after = duv::testing::snapshot(a.path);
    for (const char* team : {"GULLHAVN.TEM", "SALTMRSH.TEM", "DRIFTWD.TEM", "FOGHORNB.TEM"})
        EXPECT_NE(after.at(team), shipped.at(team)) << team;
    // The first league's files are untouched.
    EXPECT_EQ(after.at("FROSTVAL.TEM"), shipped.at("FROSTVAL.TEM"));

    // The same seed: the same blocks and the same files, in one run or season by season.
    const SeasonsRun again = seasons(b, 2);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(withoutFoldTimes(duv::testing::snapshot(b.path)), withoutFoldTimes(after));
    const SeasonsRun one = seasons(c, 1), two = seasons(c, 1);
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("from season 2 (seed 11)"), std::string::npos) << two.out;
    EXPECT_EQ(withoutFoldTimes(duv::testing::snapshot(c.path)), withoutFoldTimes(after));

    // A run stopped before the last archive was complete: the next run finishes that season.
    fs::remove(c.path / "HISTORY" / "COASTAL-2" / archiveCompleteName);
    const SeasonsRun finish = seasons(c, 1);
    ASSERT_EQ(finish.status, 0) << finish.err;
    EXPECT_NE(finish.out.find("from season 2 (seed 11)"), std::string::npos) << finish.out;
    EXPECT_NE(finish.out.find("\nSeason 2 of COASTAL.LGE\n"), std::string::npos) << finish.out;
    EXPECT_EQ(withoutFoldTimes(duv::testing::snapshot(c.path)), withoutFoldTimes(after));
}

TEST(Seasons, AStepThatCannotGoOnStopsTheRunWithAMessage) {
    TempDir dir("seasons-stop");
    copyShippedData(dir);
    // A human coaches a team of the schedule: the computer plays no game of the season.
    ScheduleOptions schedule;
    schedule.league = 2;
    schedule.seedText = "3";
    schedule.humans = {"GULLHAVEN"};
    std::ostringstream out, err;
    ASSERT_EQ(runSchedule(schedule, dir.path, out, err), 0) << err.str();
    const Files before = duv::testing::snapshot(dir.path);
    const SeasonsRun human = seasons(dir, 3);
    EXPECT_EQ(human.status, 1);
    EXPECT_NE(human.err.find("duv seasons: season 1, week 1: "), std::string::npos) << human.err;
    EXPECT_NE(human.err.find("is coached by a human (COASTAL.SCH names the team)"),
              std::string::npos)
        << human.err;
    EXPECT_NE(human.err.find("duv next --league 2"), std::string::npos) << human.err;
    EXPECT_EQ(duv::testing::snapshot(dir.path), before);

    // Another program holds the league: the first step says so, nothing is played.
    TempDir locked("seasons-locked");
    copyShippedData(locked);
    std::string holder;
    const std::optional<LeagueLock> lock = LeagueLock::tryAcquire(locked.path, "a test", holder);
    ASSERT_TRUE(lock);
    const Files unplayed = duv::testing::snapshot(locked.path);
    const SeasonsRun busy = seasons(locked, 1);
    EXPECT_EQ(busy.status, 1);
    EXPECT_NE(busy.err.find("duv seasons: "), std::string::npos) << busy.err;
    EXPECT_NE(busy.err.find("a test"), std::string::npos) << busy.err;
    EXPECT_EQ(duv::testing::snapshot(locked.path), unplayed);

    // A league DUV.DAT does not list.
    SeasonsOptions o;
    o.league = 9;
    o.progress = false;
    std::ostringstream out9, err9;
    EXPECT_EQ(runSeasons(o, locked.path, out9, err9), 2);
    EXPECT_EQ(err9.str(), "duv seasons: --league must be 1..2\n");
}
