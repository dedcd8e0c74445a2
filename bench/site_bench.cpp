// How fast `duvstats site` makes the web site of the default league after a whole season
// (9 teams, 72 games, a game record each in GAMES/), in memory-backed storage (Release builds):
//  - site_build: everything read and every page built in memory;
//  - site_buildAndWrite: the same, then written as `duvstats site` writes it (a new directory
//    that takes the old site's place);
//  - site_buildPlayedSeasons: the default league as the season commands leave it, built in
//    memory: `duv schedule`, `duv season` and `duv playoffs` (the records the games wrote),
//    `duvstats new-season`, and a second season scheduled and played, so the site holds the
//    schedule by week, the playoffs, an archived season's pages and the career lines;
//  - site_writeArchivedSeasons/N: `duvstats site` (pages written as they are made, swapped in
//    whole) on the default league after N seasons played with their playoffs and archived,
//    and one more played, records without the win-probability line: what the site costs as
//    the history grows (its peak memory: docs/performance.md, measured with /usr/bin/time).
// The records are made here in the shape every game record has (the league's own players,
// 40 plays a quarter), as large as a played game's.
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/player_json.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/site.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

Json side(const duv::LeagueTeam& team, int score) {
    return Json{{"name", team.name},
                {"title", team.title},
                {"statsFile", team.statsFileName},
                {"score", score},
                {"lineScore", {score / 4, score / 4, score / 4, score - 3 * (score / 4)}}};
}

Json players(const duv::SeasonStatsFile& s) {
    Json list = Json::array();
    for (int p = 1; p <= s.playerCount(); ++p)
        list.push_back(
            duv::playerJson(s.seasonPlayerName[std::size_t(p)], s.seasonStats[std::size_t(p)]));
    return list;
}

// Removes the league made for the run when the program ends.
struct RemovedAtExit {
    fs::path path;
    ~RemovedAtExit() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Copies the default league into a fresh directory below /dev/shm (or the temporary folder).
fs::path freshLeague(const std::string& name) {
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("duv-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    for (const auto& entry : fs::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), d / entry.path().filename());
    return d;
}

// The default league after a season, with 72 records: made once per run.
const fs::path& seasonDirectory() {
    static const RemovedAtExit dir{[] {
        const fs::path d = freshLeague("site");
        fs::create_directories(d / "GAMES");
        duv::SeasonOptions o;
        o.seedText = "1";
        o.progress = false;
        std::ostringstream out, err;
        if (duv::runSeason(o, d, out, err) != 0) throw std::runtime_error(err.str());
        const std::string leagueFile = "MAPLE.LGE";
        duv::LeagueData league = duv::readLeagueData(d, leagueFile);
        int n = 0;
        for (int v = 0; v < league.league.teamCount; ++v)
            for (int h = 0; h < league.league.teamCount; ++h) {
                if (v == h) continue;
                ++n;
                Json r;
                r["schemaVersion"] = 1;
                r["program"] = "duv 1.10";
                r["league"] = leagueFile;
                r["overtime"] = false;
                r["quarters"] = 4;
                r["visitors"] = side(league.league.teams[std::size_t(v)], 10 + (n * 7) % 31);
                r["home"] = side(league.league.teams[std::size_t(h)], 8 + (n * 11) % 33);
                r["scoring"] = Json::array();
                for (int k = 0; k < 8; ++k)
                    r["scoring"].push_back(Json{{"quarter", 1 + k / 2},
                                                {"clock", "07:30"},
                                                {"team", k % 2 ? "home" : "visitors"},
                                                {"kind", "touchdown"},
                                                {"scorer", "Player"},
                                                {"text", "TOUCHDOWN!"},
                                                {"visitorsScore", 7 * (k + 1) / 2},
                                                {"homeScore", 7 * (k / 2)}});
                // Every key a record's totals hold (the reader needs each).
                Json totals{{"firstDowns", 18},
                            {"firstDownsRushing", 7},
                            {"firstDownsPassing", 10},
                            {"firstDownsPenalty", 1},
                            {"plays", 64},
                            {"totalYards", 352},
                            {"passingYards", 240},
                            {"rushingYards", 112},
                            {"sacks", 2},
                            {"sackYardsLost", 14},
                            {"fumblesLost", 1},
                            {"interceptionsThrown", 1},
                            {"penalties", 5},
                            {"penaltyYards", 45},
                            {"punts", 4},
                            {"puntAverage", 41.5},
                            {"timeOfPossession", "30:00"},
                            {"timeOfPossessionSeconds", 1800},
                            {"secondDownAttempts", 12},
                            {"secondDownConversions", 6}};
                r["teamTotals"] = Json{{"visitors", totals}, {"home", totals}};
                r["plays"] = Json::array();
                for (int q = 1; q <= 4; ++q)
                    for (int k = 0; k < 40; ++k)
                        r["plays"].push_back(Json{
                            {"quarter", q},
                            {"clock", "10:00"},
                            {"possession", k % 2 ? "home" : "visitors"},
                            {"down", 1 + k % 3},
                            {"distance", 10},
                            {"spot", "own 35"},
                            {"ballOn", 35},
                            {"offence", "LONG PASS"},
                            {"defence", "PASS"},
                            {"messages", {"The pass is complete to the wide receiver", "GAIN 12"}},
                            {"gain", 12},
                            {"penalties", Json::array()},
                            {"injuries", Json::array()}});
                r["players"] = Json{{"visitors", players(league.seasons[std::size_t(v)])},
                                    {"home", players(league.seasons[std::size_t(h)])}};
                char name[32];
                std::snprintf(name, sizeof name, "game-%04d.json", n);
                std::ofstream(d / "GAMES" / name) << r.dump(2) << "\n";
            }
        return d;
    }()};
    return dir.path;
}

// The default league after a played season (archived) and a second regular season.
const fs::path& playedSeasonsDirectory() {
    static const RemovedAtExit dir{[] {
        const fs::path d = freshLeague("site-seasons");
        std::ostringstream out, err;
        auto check = [&err](int status) {
            if (status != 0) throw std::runtime_error(err.str());
        };
        for (int season = 1; season <= 2; ++season) {
            duv::ScheduleOptions schedule;
            schedule.seedText = std::to_string(10 * season + 1);
            check(duv::runSchedule(schedule, d, out, err));
            duv::SeasonOptions play;
            play.seedText = std::to_string(10 * season + 2);
            play.progress = false;
            check(duv::runScheduledSeason(play, d, out, err));
            if (season == 1) {
                duv::PlayoffsOptions playoffs;
                playoffs.seedText = "13";
                check(duv::runPlayoffs(playoffs, d, out, err));
                check(duv::runNewSeason(d, 1, out, err));
            }
        }
        return d;
    }()};
    return dir.path;
}

// The default league after `seasons` archived seasons and one more, each scheduled by
// new-season, played with its playoffs (seeded, records without the win-probability line):
// made once per count.
const fs::path& archivedSeasonsDirectory(int seasons) {
    static std::map<int, RemovedAtExit> made;
    if (auto it = made.find(seasons); it != made.end()) return it->second.path;
    const fs::path d = freshLeague("site-archived-" + std::to_string(seasons));
    std::ostringstream out, err;
    auto check = [&err](int status) {
        if (status != 0) throw std::runtime_error(err.str());
    };
    duv::ScheduleOptions schedule;
    schedule.seedText = "1";
    check(duv::runSchedule(schedule, d, out, err));
    for (int season = 1; season <= seasons + 1; ++season) {
        duv::SeasonOptions play;
        play.seedText = std::to_string(season);
        play.progress = false;
        play.winProbabilityRollouts = 0;
        check(duv::runScheduledSeason(play, d, out, err));
        duv::PlayoffsOptions playoffs;
        playoffs.seedText = std::to_string(season);
        playoffs.winProbabilityRollouts = 0;
        check(duv::runPlayoffs(playoffs, d, out, err));
        if (season > seasons) break;
        duv::NewSeasonOptions next;
        next.seed = static_cast<std::uint64_t>(season);
        next.autoDraft = true;
        check(duv::runNewSeason(d, next, out, err));
        out.str("");
    }
    RemovedAtExit& kept = made[seasons]; // in place: a copy would remove it when dropped
    kept.path = d;
    return kept.path;
}

void siteWriteArchivedSeasons(benchmark::State& state) {
    const fs::path& dir = archivedSeasonsDirectory(static_cast<int>(state.range(0)));
    duv::SiteOptions options;
    options.out = dir / "site";
    options.progress = false;
    for (auto _ : state) {
        std::ostringstream o, e;
        if (duv::runSite(dir, options, o, e) != 0) {
            state.SkipWithError(e.str().c_str());
            return;
        }
    }
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(options.out))
        files += entry.is_regular_file() ? 1 : 0;
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(siteWriteArchivedSeasons)
    ->Name("site_writeArchivedSeasons")
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

void siteBuild(benchmark::State& state) {
    const fs::path& dir = seasonDirectory();
    for (auto _ : state) {
        std::vector<duv::ExportFile> files = duv::buildSite(dir, {});
        benchmark::DoNotOptimize(files.size());
    }
}
BENCHMARK(siteBuild)->Name("site_build")->Unit(benchmark::kMillisecond);

void siteBuildAndWrite(benchmark::State& state) {
    const fs::path& dir = seasonDirectory();
    const fs::path out = dir / "site";
    for (auto _ : state) {
        std::ostringstream o, e;
        duv::SiteOptions options;
        options.out = out;
        if (duv::runSite(dir, options, o, e) != 0) state.SkipWithError(e.str().c_str());
    }
    state.counters["files"] = static_cast<double>(duv::buildSite(dir, {}).size());
}
BENCHMARK(siteBuildAndWrite)->Name("site_buildAndWrite")->Unit(benchmark::kMillisecond);

void siteBuildPlayedSeasons(benchmark::State& state) {
    const fs::path& dir = playedSeasonsDirectory();
    std::size_t files = 0;
    for (auto _ : state) {
        files = duv::buildSite(dir, {}).size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(siteBuildPlayedSeasons)->Name("site_buildPlayedSeasons")->Unit(benchmark::kMillisecond);

} // namespace
