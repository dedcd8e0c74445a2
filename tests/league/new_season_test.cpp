// The next season: the finished one archived in HISTORY/<STEM>-<n>/, the season files zeroed
// with the team files' names, a run stopped half way finished by the next one, and nothing
// written when a file is bad.
#include "common/datareader.hpp"
#include "common/league_lock.hpp"
#include "league/new_season.hpp"
#include "season/history.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

namespace fs = std::filesystem;

SeasonStatsFile seasonOf(const TempDir& dir, const std::string& name) {
    DataReader in = DataReader::fromText(dir.read(name), name);
    return readSeasonStats(in);
}

// A played season in the fixture league: results and statistics in the season files, a
// schedule, two records of league 1 and one of league 2.
void playedSeason(const TempDir& dir) {
    duv::testing::writeFixtureLeague(dir);
    for (const char* name : {"AV.SEA", "BT.SEA", "CF.SEA"}) {
        SeasonStatsFile s = seasonOf(dir, name);
        s.seasonWins = 2;
        s.seasonPointsFor = 40;
        s.seasonStats[1][3] = 250;
        dir.write(name, seasonStatsText(s));
    }
    Schedule s;
    s.leagueFile = "ONE.LGE";
    s.teams = {"Aville", "Bton", "Cford"};
    s.seed = 1;
    s.gamesPerTeam = 2;
    s.weeks = {ScheduleWeek{{ScheduledGame{1, 2, GameOutcome{7, 3, "game-0001.json"}}}}};
    dir.write("ONE.SCH", scheduleText(s));
    fs::create_directory(dir.path / "GAMES");
    dir.write("GAMES/game-0001.json", "{\"schemaVersion\": 1, \"league\": \"ONE.LGE\"}\n");
    dir.write("GAMES/playoff-ONE-1.json", "{\"schemaVersion\": 1, \"league\": \"one.lge\"}\n");
    dir.write("GAMES/game-0002.json", "{\"schemaVersion\": 1, \"league\": \"TWO.LGE\"}\n");
    dir.write("GAMES/notes.json", "not json");
}

// Every file below `dir` with its bytes (folders included, by their paths).
std::map<std::string, std::string> tree(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        if (e.is_directory()) {
            files[name + "/"] = "";
            continue;
        }
        std::ifstream in(e.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

int newSeason(const TempDir& dir, int league, std::string* outText = nullptr,
              std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int status = runNewSeason(dir.path, league, out, err);
    if (outText) *outText = out.str();
    if (errText) *errText = err.str();
    return status;
}

} // namespace

TEST(NewSeason, ArchivesTheSeasonAndZeroesTheSeasonFilesWithTheTeamFilesNames) {
    TempDir dir("new-season");
    playedSeason(dir);
    // A player joined Bton's roster since the season began.
    dir.write("BT.TM", duv::testing::fixtureTeamFile("Bea", 41));
    const std::string oldAville = dir.read("AV.SEA");
    const std::string oldSchedule = dir.read("ONE.SCH");
    std::string out, err;
    ASSERT_EQ(newSeason(dir, 1, &out, &err), 0) << err;
    EXPECT_EQ(out.rfind("Season 1 of ONE.LGE archived in HISTORY/ONE-1 (3 season files, the "
                        "schedule, 2 game records); the season files are zeroed for the next "
                        "season.\nMost outstanding player of season 1: Ava1 (Aville, QB, 10.00 "
                        "points)\nDrew ONE.SCH for season 2: 2 games a team (seed ",
                        0),
              0u)
        << out;

    const fs::path folder = dir.path / "HISTORY" / "ONE-1";
    EXPECT_EQ(dir.read("HISTORY/ONE-1/AV.SEA"), oldAville);
    EXPECT_EQ(dir.read("HISTORY/ONE-1/ONE.SCH"), oldSchedule);
    EXPECT_TRUE(fs::exists(folder / "GAMES" / "game-0001.json"));
    EXPECT_TRUE(fs::exists(folder / "GAMES" / "playoff-ONE-1.json"));
    EXPECT_FALSE(fs::exists(folder / "GAMES" / "game-0002.json"));
    EXPECT_TRUE(fs::exists(folder / "COMPLETE.TXT"));
    const auto history = archivedSeasons(dir.path, "ONE.LGE");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_TRUE(history[0].complete);

    // The league directory: the next season's schedule (as long, nothing played), the other
    // league's record and other files kept.
    const Schedule next = parseSchedule(dir.read("ONE.SCH"), "ONE.SCH");
    EXPECT_EQ(next.gamesPerTeam, 2);
    EXPECT_FALSE(next.anyPlayed());
    EXPECT_FALSE(fs::exists(dir.path / "ONE.NEWSEASON"));
    EXPECT_FALSE(fs::exists(dir.path / "GAMES" / "game-0001.json"));
    EXPECT_TRUE(fs::exists(dir.path / "GAMES" / "game-0002.json"));
    EXPECT_TRUE(fs::exists(dir.path / "GAMES" / "notes.json"));
    EXPECT_EQ(dir.read("DL.SEA"), duv::testing::fixtureSeasonFile("Dlake", "Dan"));
    EXPECT_EQ(dir.read("AV.SEA"), duv::testing::fixtureSeasonFile("Aville", "Ava"));
    const SeasonStatsFile bton = seasonOf(dir, "BT.SEA");
    EXPECT_EQ(bton.seasonTeamName, "Bton");
    ASSERT_EQ(bton.playerCount(), 41);
    EXPECT_EQ(bton.seasonPlayerName[41], "Bea41");
    EXPECT_EQ(bton.seasonWins, 0);
    EXPECT_EQ(bton.seasonStats[1][3], 0);

    // The next season goes into the next folder (forced: no game was played in it).
    NewSeasonOptions forced;
    forced.keepRosters = true;
    forced.force = true;
    forced.schedule = false; // --no-schedule
    std::ostringstream forcedOut, forcedErr;
    ASSERT_EQ(runNewSeason(dir.path, forced, forcedOut, forcedErr), 0) << forcedErr.str();
    out = forcedOut.str();
    EXPECT_EQ(out, "Season 2 of ONE.LGE archived in HISTORY/ONE-2 (3 season files, the schedule, "
                   "0 game records); the season files are zeroed for the next season.\n"
                   "Most outstanding player of season 2: nobody (no player has a figure above "
                   "0)\nThe schedule still had 3 unplayed games.\nNo schedule was drawn for "
                   "season 3 (--no-schedule): duv schedule --league 1 draws one.\n");
    EXPECT_EQ(archivedSeasons(dir.path, "ONE.LGE").size(), 2u);
    EXPECT_FALSE(fs::exists(dir.path / "ONE.SCH"));
}

TEST(NewSeason, ARunStoppedAfterArchivingIsFinishedByTheNext) {
    TempDir dir("new-season-resume");
    playedSeason(dir);
    // What a kill after the archive's rename leaves: the folder without COMPLETE.TXT and the
    // league directory untouched; a kill before it leaves the new folder beside it.
    fs::create_directories(dir.path / "HISTORY" / "ONE-1" / "GAMES");
    for (const char* name : {"AV.SEA", "BT.SEA", "CF.SEA", "ONE.SCH"})
        dir.write(std::string("HISTORY/ONE-1/") + name, dir.read(name));
    dir.write("HISTORY/ONE-1/GAMES/game-0001.json", dir.read("GAMES/game-0001.json"));
    fs::create_directories(dir.path / "HISTORY" / ".ONE-2.duvnew");
    // One team already zeroed (the group write is all or nothing per run, but a user may zero).
    dir.write("CF.SEA", duv::testing::fixtureSeasonFile("Cford", "Cal"));
    std::string out, err;
    ASSERT_EQ(newSeason(dir, 1, &out, &err), 0) << err;
    EXPECT_EQ(out, "Finished the archive of season 1 of ONE.LGE in HISTORY/ONE-1; the season "
                   "files are zeroed for the next season.\n");
    EXPECT_EQ(dir.read("AV.SEA"), duv::testing::fixtureSeasonFile("Aville", "Ava"));
    EXPECT_FALSE(fs::exists(dir.path / "ONE.SCH"));
    EXPECT_FALSE(fs::exists(dir.path / "GAMES" / "game-0001.json"));
    EXPECT_TRUE(fs::exists(dir.path / "GAMES" / "playoff-ONE-1.json")); // not in that archive
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "ONE-1" / "COMPLETE.TXT"));

    // A season file that changed after the archive: refused, nothing touched.
    fs::remove(dir.path / "HISTORY" / "ONE-1" / "COMPLETE.TXT");
    SeasonStatsFile s = seasonOf(dir, "AV.SEA");
    s.seasonWins = 1;
    dir.write("AV.SEA", seasonStatsText(s));
    const auto before = tree(dir.path);
    EXPECT_EQ(newSeason(dir, 1, &out, &err), 1);
    EXPECT_NE(err.find("ONE-1 is unfinished and AV.SEA changed since it was archived"),
              std::string::npos)
        << err;
    EXPECT_EQ(tree(dir.path), before);
}

TEST(NewSeason, BadFilesAndLeaguesWriteNothing) {
    TempDir dir("new-season-bad");
    playedSeason(dir);
    std::string out, err;
    EXPECT_EQ(newSeason(dir, 3, &out, &err), 2);
    EXPECT_EQ(err, "duvstats new-season: --league must be 1..2\n");
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"BT.SEA", " 3 \r\n", "BT.SEA"},
        {"CF.TM", "x\r\n", "CF.TM"},
        {"ONE.SCH", "DUV SCHEDULE 1\r\nWEEK,0\r\n", "ONE.SCH: line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string good = dir.read(c.file);
        dir.write(c.file, c.text);
        const auto before = tree(dir.path);
        EXPECT_EQ(newSeason(dir, 1, &out, &err), 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir.path / "HISTORY"));
        EXPECT_EQ(tree(dir.path), before);
        dir.write(c.file, good);
    }
}

TEST(NewSeason, WaitsForNoOneWhileAnotherProgramHoldsTheLeague) {
    TempDir dir("new-season-locked");
    playedSeason(dir);
    std::string holder;
    std::optional<LeagueLock> other = LeagueLock::tryAcquire(dir.path, "duv season", holder);
    ASSERT_TRUE(other);
    const auto before = tree(dir.path);
    std::string out, err;
    EXPECT_EQ(newSeason(dir, 1, &out, &err), 1);
    EXPECT_NE(err.find("The league directory is in use by duv season"), std::string::npos) << err;
    EXPECT_EQ(tree(dir.path), before);
}

TEST(NewSeason, RefusesASeasonWithoutAGameUnlessForced) {
    TempDir dir("new-season-unplayed");
    duv::testing::writeFixtureLeague(dir);
    const auto before = tree(dir.path);
    std::string out, err;
    EXPECT_EQ(newSeason(dir, 1, &out, &err), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "duvstats new-season: season 1 of ONE.LGE has no game yet: nothing was "
                   "archived (--force archives it all the same)\n");
    EXPECT_EQ(tree(dir.path), before);

    NewSeasonOptions forced;
    forced.keepRosters = true;
    forced.force = true;
    std::ostringstream fout, ferr;
    ASSERT_EQ(runNewSeason(dir.path, forced, fout, ferr), 0) << ferr.str();
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "ONE-1" / "COMPLETE.TXT"));

    // Played, and then the next season is refused again until a game is in it.
    playedSeason(dir);
    EXPECT_EQ(newSeason(dir, 1), 0);
    EXPECT_EQ(newSeason(dir, 1, nullptr, &err), 1);
    EXPECT_NE(err.find("season 3 of ONE.LGE has no game yet"), std::string::npos) << err;
}
