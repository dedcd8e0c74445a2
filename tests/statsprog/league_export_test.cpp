// What the export gains from a league run by its schedule: the schedule with its results, the
// champions of the archived seasons and each player's career.
#include "common/datareader.hpp"
#include "league/new_season.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "statsprog/export.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/planted.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

const ExportFile* find(const std::vector<ExportFile>& files, const std::string& path) {
    for (const ExportFile& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

// A season of the fixture league: Aville's first player with `yards` passing yards and a
// longest pass of `longest`, and a schedule whose final Bton won.
void season(const TempDir& dir, int yards, int longest) {
    SeasonStatsFile s;
    DataReader in = DataReader::fromText(dir.read("AV.SEA"), "AV.SEA");
    s = readSeasonStats(in);
    s.seasonStats[1][3] = static_cast<std::int16_t>(yards);
    s.seasonStats[1][8] = static_cast<std::int16_t>(longest); // rushLong, a longest-play column
    dir.write("AV.SEA", seasonStatsText(s));
    Schedule sch;
    sch.leagueFile = "ONE.LGE";
    sch.teams = {"Aville", "Bton", "Cford"};
    sch.gamesPerTeam = 2;
    sch.humans = {1};
    sch.weeks = {ScheduleWeek{{ScheduledGame{1, 2, GameOutcome{7, 3, "game-0001.json"}}}},
                 ScheduleWeek{{ScheduledGame{3, 1, {}}}}};
    sch.brackets = {{"EAST", {2, 1}}, {"WEST", {3}}};
    sch.playoffs = {{1, 2, GameOutcome{0, 9, ""}}, {3, 2, GameOutcome{1, 2, ""}}};
    sch.champion = 2;
    dir.write("ONE.SCH", scheduleText(sch));
}

} // namespace

TEST(LeagueExport, ScheduleChampionsAndCareers) {
    TempDir dir("league-export");
    duv::testing::writeFixtureLeague(dir);
    // No schedule, no history: the export is as before.
    ExportOptions o;
    o.league = 1;
    EXPECT_EQ(buildExport(dir.path, o).size(), 3u + 1u + 14u);

    season(dir, 300, 40);
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(dir.path, 1, out, err), 0) << err.str();
    season(dir, 200, 55);

    o.career = true;
    const std::vector<ExportFile> files = buildExport(dir.path, o);
    const ExportFile* schedule = find(files, "ONE/schedule.csv");
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->content, "kind,week,round,visitors,home,visitorsScore,homeScore,record\r\n"
                                 "regular,1,,Aville,Bton,7,3,game-0001.json\r\n"
                                 "regular,2,,Cford,Aville,,,\r\n"
                                 "playoff,,EAST FINAL,Aville,Bton,0,9,\r\n"
                                 "playoff,,CHAMPIONSHIP,Cford,Bton,1,2,\r\n"
                                 "champion,,,,,,,Bton\r\n");
    const ExportFile* champions = find(files, "ONE/champions.csv");
    ASSERT_TRUE(champions);
    EXPECT_EQ(champions->content, "season,champion\r\n1,Bton\r\n2,Bton\r\n");
    const ExportFile* career = find(files, "ONE/career.csv");
    ASSERT_TRUE(career);
    // Yards are summed; the longest run is the longer of the two seasons', not their sum.
    EXPECT_NE(career->content.find("\r\nAville,Ava1,2,0,0,500,0,0,0,0,55,0,"), std::string::npos)
        << career->content.substr(0, 600);
    // Other leagues have no history: no files of the kind.
    EXPECT_FALSE(find(files, "TWO/champions.csv"));

    o.format = ExportFormat::json;
    const std::vector<ExportFile> json = buildExport(dir.path, o);
    const ExportFile* scheduleJson = find(json, "ONE/schedule.json");
    ASSERT_TRUE(scheduleJson);
    const nlohmann::json j = nlohmann::json::parse(scheduleJson->content);
    EXPECT_EQ(j["champion"], "Bton");
    EXPECT_EQ(j["humanCoached"], nlohmann::json::array({"Aville"}));
    EXPECT_EQ(j["games"][2]["round"], "EAST FINAL");
    EXPECT_FALSE(j["games"][1].contains("visitorsScore"));
    const ExportFile* careerJson = find(json, "ONE/career.json");
    ASSERT_TRUE(careerJson);
    const nlohmann::json c = nlohmann::json::parse(careerJson->content);
    EXPECT_EQ(c["players"][0]["name"], "Ava1");
    EXPECT_EQ(c["players"][0]["seasons"], 2);
    EXPECT_EQ(c["players"][0]["stats"]["passYards"], 500);
    EXPECT_EQ(c["players"][0]["stats"]["rushLong"], 55);
}

// The export reads the archived schedules and season files without waiting on a FIFO or a
// device, never through a link, and none larger than its kind's limit: each is refused by
// name.
TEST(LeagueExport, ASpecialLinkedOrOversizedArchivedFileIsRefusedByName) {
    TempDir dir("league-export-planted");
    duv::testing::writeFixtureLeague(dir);
    season(dir, 300, 40);
    std::ostringstream out, err;
    ASSERT_EQ(runNewSeason(dir.path, 1, out, err), 0) << err.str();
    ExportOptions o;
    o.league = 1;
    o.career = true;
    struct File {
        const char* name;
        std::size_t limit;
    } files[] = {{"ONE.SCH", maxScheduleBytes}, {"AV.SEA", maxDataFileBytes}};
    const std::filesystem::path archive = dir.path / "HISTORY" / "ONE-1";
    for (const File& file : files) {
        const std::string kept = dir.read("HISTORY/ONE-1/" + std::string(file.name));
        for (const duv::testing::Planted& kind : duv::testing::plantedKinds()) {
            duv::testing::plant(kind.what, archive / file.name, file.limit);
            const std::string shown = std::string(file.name) + " " + kind.what;
            try {
                buildExport(dir.path, o);
                ADD_FAILURE() << "no error for " << shown;
            } catch (const DataError& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find("ONE-1/" + std::string(file.name)), std::string::npos)
                    << shown << ": " << what;
                EXPECT_NE(what.find(kind.says), std::string::npos) << shown << ": " << what;
            }
        }
        std::filesystem::remove_all(archive / file.name);
        dir.write("HISTORY/ONE-1/" + std::string(file.name), kept);
    }
    EXPECT_NO_THROW(buildExport(dir.path, o));
}
