// A playoff game needs a winner: one that ends level (a touchdown on the last play of the
// fourth quarter, then the convert; a game of the shipped league whose seed is known to) is played
// again from the next seed of its own stream, and the playoffs go on to a champion, the same way
// every time.
#include "league/commands.hpp"
#include "season/schedule.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct PlayoffsRun {
    int status = 0;
    std::string out, err;
};

// The shipped league's first league after its regular season (schedule seed 3, season seed 4),
// then its playoffs with `playoffSeed`.
PlayoffsRun playoffsAfterTheSeason(const TempDir& dir, const std::string& playoffSeed) {
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
    std::ostringstream ignored, err;
    ScheduleOptions schedule;
    schedule.seedText = "3";
    EXPECT_EQ(runSchedule(schedule, dir.path, ignored, err), 0) << err.str();
    SeasonOptions season;
    season.seedText = "4";
    season.winProbabilityRollouts = 0;
    season.oddsRuns = 0;
    season.progress = false;
    EXPECT_EQ(runSeason(season, dir.path, ignored, err), 0) << err.str();
    PlayoffsOptions playoffs;
    playoffs.seedText = playoffSeed;
    playoffs.winProbabilityRollouts = 0;
    std::ostringstream out, playoffErr;
    PlayoffsRun r;
    r.status = runPlayoffs(playoffs, dir.path, out, playoffErr);
    r.out = out.str();
    r.err = playoffErr.str();
    return r;
}

} // namespace

TEST(PlayoffReplay, AGameThatEndsLevelIsPlayedAgainAndThePlayoffsFinish) {
    TempDir a("playoff-replay-a"), b("playoff-replay-b");
    const PlayoffsRun first = playoffsAfterTheSeason(a, "36");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("EAST FINAL: BRAMBLEFORD at ELDERPORT ended level at 30 (the convert "
                             "after the last play tied it once the clock had ended the game): "
                             "played again (seed "),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("\nChampion: "), std::string::npos) << first.out;
    const LeagueFile league = readLeagueFile(a.path, "MAPLE.LGE", 14);
    const std::optional<Schedule> s = readSchedule(a.path, "MAPLE.LGE", league);
    ASSERT_TRUE(s);
    EXPECT_NE(s->champion, 0);
    for (const PlayoffGame& g : s->playoffs) {
        ASSERT_TRUE(g.result);
        EXPECT_NE(g.result->visitorsScore, g.result->homeScore);
    }
    // The same seeds: the same playoffs, the replay included.
    EXPECT_EQ(playoffsAfterTheSeason(b, "36").out, first.out);
}
