/*
 * Turns a league's statistics into CSV or JSON files and puts them on disk as one directory per
 * league. Each league is read into one record, and from it a formatter per kind of table builds
 * the file's whole text in memory. Only when every league's files are built does writing begin:
 * the target directories are checked, new ones are filled beside them, and then they are swapped
 * in. Reading happens under the league's lock and writing after its release. Errors travel as
 * exceptions to the entry point, which prints them and returns 1.
 */
#include "statsprog/export.hpp"

#include "common/cp437.hpp"
#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "common/picture.hpp"
#include "season/history.hpp"
#include "season/player_json.hpp"
#include "season/playoffs.hpp"
#include "season/schedule.hpp"
#include "season/standings.hpp"
#include "statsprog/leaders.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/players_export.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <system_error>
#include <unistd.h>

namespace duv {

namespace {

using Json = nlohmann::ordered_json;

// The data files hold code page 437 text; the exports are UTF-8.
std::string utf8(std::string_view text) {
    return cp437ToUtf8(text);
}

// A number of a season file: whole values as integers, anything else in its shortest form.
std::string numberField(float v) {
    // The size limit keeps the conversion to an integer in range, and the finite test keeps
    // infinities and NaN out of it. So 3.0 gives "3" and 2.5 gives "2.5", while a whole value of
    // 1e15 or more takes the shortest form below.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

Json numberJson(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
        return static_cast<long long>(v);
    // Goes through the shortest text instead of widening the float directly: 0.1f becomes the
    // double 0.1 and is written so, where a plain conversion would show 0.10000000149011612.
    return std::strtod(numberField(v).c_str(), nullptr);
}

Json leaderJson(const LeaderField& f, float value) {
    // Parses the text the CSV would hold, so both formats show the same rounded figure. Text
    // without a point becomes a JSON integer; "4.0" stays a fraction and is written 4.0.
    std::string text = leaderNumber(f, value);
    if (text.find('.') == std::string::npos) return std::strtoll(text.c_str(), nullptr, 10);
    return std::strtod(text.c_str(), nullptr);
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += csvField(fields[i]);
    }
    // Ends in CR LF, the customary CSV line end, whatever the platform. A field that itself holds
    // a line break has been quoted by then.
    return line + "\r\n";
}

std::string stem(const std::string& fileName) {
    // "RAVENHLT.TEM" gives "RAVENHLT". A name whose stem comes out empty is used whole, so a file
    // or directory name is not built from nothing.
    std::string s = std::filesystem::path(fileName).stem().string();
    return s.empty() ? fileName : s;
}

std::string twoDigits(int n) {
    // Pads 3 to "03" and leaves 12 alone, so numbered file names sort in numeric order up to 99.
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// "KO Returns" -> "ko-returns"
std::string slug(std::string_view name) {
    std::string s;
    // Letters are lowered by hand, for A to Z only, so the file name does not depend on the
    // locale. Any character other than a capital or a space passes through unchanged.
    for (char c : name) {
        if (c >= 'A' && c <= 'Z')
            s.push_back(static_cast<char>(c - 'A' + 'a'));
        else if (c == ' ')
            s.push_back('-');
        else
            s.push_back(c);
    }
    return s;
}

// The champion of a season: archived seasons by their number, the current one after them.
struct Champion {
    int season = 0;
    // The name that season's own schedule holds, still in code page 437; it is converted when a
    // file is written.
    std::string team;
};

// A player's career: his team (the league's name for it), his name, the seasons he appears in.
struct CareerLine {
    // The team name is the one in the present league file, also for statistics that come from
    // archived seasons.
    std::string team, player;
    int seasons = 0;
    CareerRow stats{};
};

std::vector<Champion> championsOf(const std::filesystem::path& dir, const std::string& fileName,
                                  const std::optional<Schedule>& current) {
    std::vector<Champion> champions;
    const std::vector<ArchivedSeason> history = archivedSeasons(dir, fileName);
    int last = 0;
    for (const ArchivedSeason& a : history) {
        // Set before the test for completeness, so an incomplete archive still uses up its number.
        // With 1 and 2 complete and 3 incomplete, the current season counts as 4. This relies on
        // the archives being listed oldest first.
        last = a.number;
        if (!a.complete) continue;
        const std::string name = scheduleFileName(fileName);
        const std::string shown = (a.dir.filename() / name).string();
        std::error_code ec;
        // Looks at the entry itself without following a link. A link therefore counts as present
        // and goes on to the read, which refuses it, instead of being followed or silently
        // skipped. A season without a schedule adds no champion.
        if (!std::filesystem::exists(std::filesystem::symlink_status(a.dir / name, ec))) continue;
        const Schedule s =
            parseSchedule(readLimitedFile(a.dir / name, shownFileName(shown), maxScheduleBytes,
                                          "a schedule", Links::refused),
                          shown);
        // Champions are team numbers from 1, with 0 for a season not yet decided, hence the test
        // before subtracting one for the index.
        if (s.champion != 0)
            champions.push_back({a.number, s.teams[static_cast<std::size_t>(s.champion - 1)]});
    }
    if (current && current->champion != 0)
        champions.push_back(
            {last + 1, current->teams[static_cast<std::size_t>(current->champion - 1)]});
    return champions;
}

struct ExportLeague;
std::vector<CareerLine> careersOf(const std::filesystem::path& dir, const ExportLeague& d);

// What the export reads of one league: what the site reads, and the season around it.
struct ExportLeague : LeagueData {
    // Empty when the league has no schedule; then no schedule file is exported.
    std::optional<Schedule> schedule;
    std::vector<Champion> champions;
    std::vector<CareerLine> careers; // with --career
    // Kept apart from the list, so that asking for careers writes a career file even when no
    // player was found.
    bool careerAsked = false;
    // True for incomplete archives too. It makes the champions file appear, with no entries if
    // need be, as soon as a league has any history.
    bool hasHistory = false;              // archived seasons in HISTORY/
    std::optional<LeagueHistory> players; // JSON: every player's career (players.json)
};

std::vector<CareerLine> careersOf(const std::filesystem::path& dir, const ExportLeague& d) {
    std::vector<CareerLine> lines;
    // Holds positions in the list, not pointers, because the list grows while the map is in use
    // and its elements may move.
    std::map<std::pair<std::string, std::string>, std::size_t> at; // (season file, player)
    auto add = [&](int t, const SeasonStatsFile& season) {
        const LeagueTeam& team = d.league.teams[static_cast<std::size_t>(t - 1)];
        for (int p = 1; p <= season.playerCount(); ++p) {
            const std::string& name = season.seasonPlayerName[static_cast<std::size_t>(p)];
            // A team is known by its season file's name in any letter case, so a team renamed in
            // the league keeps its careers as long as the file name stays. The player's name must
            // match exactly.
            auto key = std::make_pair(upperText(team.statsFileName), name);
            auto it = at.find(key);
            if (it == at.end()) {
                it = at.emplace(key, lines.size()).first;
                lines.push_back(CareerLine{team.name, name, 0, {}});
            }
            // Taken after the possible push_back above, which can move the lines and would leave
            // an earlier reference dangling.
            CareerLine& line = lines[it->second];
            ++line.seasons;
            addSeasonRow(line.stats, season.seasonStats[static_cast<std::size_t>(p)]);
        }
    };
    for (const ArchivedSeason& a : archivedSeasons(dir, d.fileName)) {
        if (!a.complete) continue;
        // Archived files are looked up under the names in today's league file. A team whose file a
        // season does not hold simply adds nothing for that season.
        for (int t = 1; t <= d.league.teamCount; ++t) {
            const std::string& name = d.league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
            std::error_code ec;
            if (!std::filesystem::exists(std::filesystem::symlink_status(a.dir / name, ec)))
                continue;
            DataReader in(a.dir / name, (a.dir.filename() / name).string(), Links::refused);
            add(t, readSeasonStats(in));
        }
    }
    // The season under way comes last and from memory, as it was already read with the league. Its
    // players who are new therefore follow those of the archives.
    for (int t = 1; t <= d.league.teamCount; ++t)
        add(t, d.seasons[static_cast<std::size_t>(t - 1)]);
    // Team by team in league order, each team's players in order of first appearance.
    std::vector<CareerLine> ordered;
    for (const LeagueTeam& team : d.league.teams)
        for (const CareerLine& line : lines)
            if (line.team == team.name &&
                std::none_of(ordered.begin(), ordered.end(), [&](const CareerLine& o) {
                    return o.team == line.team && o.player == line.player;
                }))
                ordered.push_back(line);
    return ordered;
}

ExportLeague readLeague(const std::filesystem::path& dir, const std::string& fileName, bool career,
                        ExportFormat format) {
    ExportLeague d;
    // Fills only the inherited part. The steps after it depend on this order: the schedule needs
    // the league, the ranking and the champions need the schedule, and the careers need the league
    // and its season files.
    static_cast<LeagueData&>(d) = readLeagueData(dir, fileName);
    d.schedule = readSchedule(dir, fileName, d.league);
    rankLeagueData(d, d.schedule);
    d.champions = championsOf(dir, fileName, d.schedule);
    d.hasHistory = !archivedSeasons(dir, fileName).empty();
    d.careerAsked = career;
    if (career) d.careers = careersOf(dir, d);
    // The full player history is read only for JSON, since it has no CSV form. The roster check
    // leaves out a league that consists of season files alone, which then gets no players.json.
    if (format == ExportFormat::json && leagueHasRosters(dir, fileName))
        d.players = readLeagueHistory(dir, fileName);
    return d;
}

// --- CSV ---------------------------------------------------------------------------------

std::string teamCsv(const LeagueTeam& team, const SeasonStatsFile& season) {
    std::vector<std::string> head{"team", "player"};
    for (int c = 1; c <= statColumnCount; ++c) head.emplace_back(statColumn(c).name);
    std::string text = csvLine(head);
    for (int p = 1; p <= season.playerCount(); ++p) {
        std::vector<std::string> row{utf8(team.name),
                                     utf8(season.seasonPlayerName[static_cast<std::size_t>(p)])};
        // Heading and rows run over the same columns, 1 to statColumnCount, so they stay aligned.
        // Entry 0 of a player's row is not exported.
        for (int c = 1; c <= statColumnCount; ++c)
            row.push_back(std::to_string(
                season.seasonStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)]));
        text += csvLine(row);
    }
    return text;
}

std::string standingsCsv(const std::array<StandingsGroup, 2>& groups) {
    // One flat table, with the division repeated on each team's line. A division without teams
    // leaves no trace here, while the JSON form keeps it with an empty list.
    std::string text = csvLine(
        {"division", "team", "wins", "losses", "ties", "pointsFor", "pointsAgainst", "points"});
    for (const StandingsGroup& g : groups)
        for (const StandingsRow& r : g.rows)
            text += csvLine({utf8(g.divisionName), utf8(r.name), numberField(r.wins),
                             numberField(r.losses), numberField(r.ties), numberField(r.pointsFor),
                             numberField(r.pointsAgainst), numberField(r.points)});
    return text;
}

std::string leadersCsv(int category, const LeaderTable& table) {
    std::vector<LeaderField> fields = leaderFields(category);
    std::vector<std::string> head{"rank", "player", "team"};
    for (const LeaderField& f : fields) head.emplace_back(f.name);
    std::string text = csvLine(head);
    for (int r = 1; r <= leaderRowsShown; ++r) {
        const LeaderRow& row = table.rows[static_cast<std::size_t>(r)];
        // Empty places are skipped but not renumbered: the rank is the row's place in the table,
        // so if row 4 were empty the next line would still say 5.
        if (row.leaderName.empty()) continue;
        std::vector<std::string> line{std::to_string(r), utf8(row.leaderName),
                                      utf8(row.leaderTeam)};
        // The table holds more general values by index; the category's fields choose which of them
        // to print and in what order, the same order the headings were built in.
        for (const LeaderField& f : fields)
            line.push_back(leaderNumber(f, row.leaderValue[static_cast<std::size_t>(f.value)]));
        text += csvLine(line);
    }
    return text;
}

// --- JSON --------------------------------------------------------------------------------

std::string jsonText(const Json& j) {
    // Keys come out in the order they were added, because the type is the ordered one. The dump
    // throws on text that is not valid UTF-8, so names from the data files must be converted
    // before they are put in.
    return j.dump(2) + "\n";
}

std::string teamJson(const LeagueData& d, const LeagueTeam& team, const SeasonStatsFile& season) {
    // Made an array from the start, so a team without players is written as [] and not as null.
    // The other lists below do the same.
    Json players = Json::array();
    for (int p = 1; p <= season.playerCount(); ++p)
        players.push_back(playerJson(season.seasonPlayerName[static_cast<std::size_t>(p)],
                                     season.seasonStats[static_cast<std::size_t>(p)]));
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["team"] = utf8(team.name);
    j["players"] = std::move(players);
    return jsonText(j);
}

std::string standingsJson(const LeagueData& d) {
    Json groups = Json::array();
    // Teams are nested under their division, so the division's name appears once and the group
    // order is kept.
    for (const StandingsGroup& g : d.standings) {
        Json teams = Json::array();
        for (const StandingsRow& r : g.rows) {
            Json row;
            row["team"] = utf8(r.name);
            row["wins"] = numberJson(r.wins);
            row["losses"] = numberJson(r.losses);
            row["ties"] = numberJson(r.ties);
            row["pointsFor"] = numberJson(r.pointsFor);
            row["pointsAgainst"] = numberJson(r.pointsAgainst);
            row["points"] = numberJson(r.points);
            teams.push_back(std::move(row));
        }
        Json group;
        group["division"] = utf8(g.divisionName);
        group["teams"] = std::move(teams);
        groups.push_back(std::move(group));
    }
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["groups"] = std::move(groups);
    return jsonText(j);
}

std::string leadersJson(const LeagueData& d, int category, const LeaderTable& table) {
    std::vector<LeaderField> fields = leaderFields(category);
    Json rows = Json::array();
    for (int r = 1; r <= leaderRowsShown; ++r) {
        const LeaderRow& row = table.rows[static_cast<std::size_t>(r)];
        if (row.leaderName.empty()) continue;
        Json line;
        line["rank"] = r;
        line["player"] = utf8(row.leaderName);
        line["team"] = utf8(row.leaderTeam);
        // Each field's name becomes a key beside rank, player and team, so the keys of a line
        // differ from category to category.
        for (const LeaderField& f : fields)
            line[std::string(f.name)] =
                leaderJson(f, row.leaderValue[static_cast<std::size_t>(f.value)]);
        rows.push_back(std::move(line));
    }
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["category"] = std::string(leaderCategoryName(category));
    j["leaders"] = std::move(rows);
    return jsonText(j);
}

// --- Schedule, champions, careers ------------------------------------------------------------

struct ScheduleRow {
    // Decides which of the next two is filled: a regular game has a week and an empty round, a
    // playoff game has week 0 and a round name.
    std::string kind;  // "regular" or "playoff"
    int week = 0;      // regular season
    std::string round; // playoffs
    std::string visitors, home;
    // Empty until the game has been played.
    std::optional<GameOutcome> result;
};

std::vector<ScheduleRow> scheduleRows(const Schedule& s) {
    // Both schedule formats are written from these rows, so they list the same games in the same
    // order: the regular weeks first, then the playoffs.
    std::vector<ScheduleRow> rows;
    // Team numbers in the schedule count from 1, the list of names from 0.
    auto name = [&s](int t) { return s.teams[static_cast<std::size_t>(t - 1)]; };
    for (std::size_t w = 0; w < s.weeks.size(); ++w)
        for (const ScheduledGame& g : s.weeks[w].games)
            rows.push_back(
                {"regular", static_cast<int>(w + 1), "", name(g.visitors), name(g.home), g.result});
    // The round's name is asked for by the playoff game's number from 1, so index 0 is passed as
    // 1.
    for (std::size_t k = 0; k < s.playoffs.size(); ++k)
        rows.push_back({"playoff", 0, playoffRoundName(s, static_cast<int>(k + 1)),
                        name(s.playoffs[k].visitors), name(s.playoffs[k].home),
                        s.playoffs[k].result});
    return rows;
}

std::string scheduleCsv(const Schedule& s) {
    std::string text = csvLine(
        {"kind", "week", "round", "visitors", "home", "visitorsScore", "homeScore", "record"});
    // Week 0 becomes an empty cell, and an unplayed game leaves both scores and the record empty,
    // so a score of 0 always means a game that was played.
    for (const ScheduleRow& r : scheduleRows(s))
        text +=
            csvLine({r.kind, r.week ? std::to_string(r.week) : "", utf8(r.round), utf8(r.visitors),
                     utf8(r.home), r.result ? std::to_string(r.result->visitorsScore) : "",
                     r.result ? std::to_string(r.result->homeScore) : "",
                     r.result ? r.result->record : ""});
    // The champion gets a line of its own with the same eight cells as a game. The name stands in
    // the last one, under the "record" heading, which readers of the file must allow for.
    if (s.champion != 0)
        text += csvLine({"champion", "", "", "", "", "", "",
                         utf8(s.teams[static_cast<std::size_t>(s.champion - 1)])});
    return text;
}

std::string scheduleJson(const ExportLeague& d, const Schedule& s) {
    Json games = Json::array();
    for (const ScheduleRow& r : scheduleRows(s)) {
        Json g;
        g["kind"] = r.kind;
        // Keys that do not apply are left out instead of being written as null: a playoff game has
        // no week, a regular game no round, an unplayed game no scores or record.
        if (r.week) g["week"] = r.week;
        if (!r.round.empty()) g["round"] = utf8(r.round);
        g["visitors"] = utf8(r.visitors);
        g["home"] = utf8(r.home);
        if (r.result) {
            g["visitorsScore"] = r.result->visitorsScore;
            g["homeScore"] = r.result->homeScore;
            g["record"] = r.result->record;
        }
        games.push_back(std::move(g));
    }
    Json humans = Json::array();
    for (int t : s.humans) humans.push_back(utf8(s.teams[static_cast<std::size_t>(t - 1)]));
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["gamesPerTeam"] = s.gamesPerTeam;
    j["humanCoached"] = std::move(humans);
    j["games"] = std::move(games);
    // Always present, unlike the optional keys of a game: null says that no champion is decided
    // yet. Both branches are made Json because the two sides of the choice need one type.
    j["champion"] =
        s.champion ? Json(utf8(s.teams[static_cast<std::size_t>(s.champion - 1)])) : Json(nullptr);
    return jsonText(j);
}

std::string championsCsv(const std::vector<Champion>& champions) {
    // Lists only seasons with a decided champion, so season numbers may have gaps. With history
    // but no champion the file holds just this heading.
    std::string text = csvLine({"season", "champion"});
    for (const Champion& c : champions) text += csvLine({std::to_string(c.season), utf8(c.team)});
    return text;
}

std::string championsJson(const ExportLeague& d) {
    Json rows = Json::array();
    for (const Champion& c : d.champions) {
        Json row;
        row["season"] = c.season;
        row["champion"] = utf8(c.team);
        rows.push_back(std::move(row));
    }
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["champions"] = std::move(rows);
    return jsonText(j);
}

std::string careerCsv(const std::vector<CareerLine>& lines) {
    std::vector<std::string> head{"team", "player", "seasons"};
    for (int c = 1; c <= statColumnCount; ++c) head.emplace_back(statColumn(c).name);
    std::string text = csvLine(head);
    for (const CareerLine& l : lines) {
        // The season count stands before the statistics, matching the heading; it tells how many
        // season rows were added into the totals that follow.
        std::vector<std::string> row{utf8(l.team), utf8(l.player), std::to_string(l.seasons)};
        for (std::size_t c = 1; c <= statColumnCount; ++c)
            row.push_back(std::to_string(l.stats[c]));
        text += csvLine(row);
    }
    return text;
}

std::string careerJson(const ExportLeague& d) {
    Json players = Json::array();
    for (const CareerLine& l : d.careers) {
        // Starts as null and turns into an object with the first key. The keys are the column
        // names the CSV heading uses.
        Json stats;
        for (int c = 1; c <= statColumnCount; ++c)
            stats[std::string(statColumn(c).name)] = l.stats[static_cast<std::size_t>(c)];
        Json p;
        p["team"] = utf8(l.team);
        p["name"] = utf8(l.player);
        p["seasons"] = l.seasons;
        p["stats"] = std::move(stats);
        players.push_back(std::move(p));
    }
    Json j;
    j["schemaVersion"] = exportSchemaVersion;
    j["league"] = utf8(d.league.name);
    j["players"] = std::move(players);
    return jsonText(j);
}

void addLeagueFiles(std::vector<ExportFile>& files, const ExportLeague& d, ExportFormat format) {
    const bool csv = format == ExportFormat::csv;
    const std::string ext = csv ? ".csv" : ".json";
    // A single relative directory name. The writer joins it to the output directory and refuses
    // paths that are nested deeper or have no directory.
    const std::filesystem::path dir = stem(d.fileName);
    std::set<std::string> teamFiles;
    for (int t = 1; t <= d.league.teamCount; ++t) {
        const LeagueTeam& team = d.league.teams[static_cast<std::size_t>(t - 1)];
        const SeasonStatsFile& season = d.seasons[static_cast<std::size_t>(t - 1)];
        // Two season files of one name but another extension must not share an export file.
        std::string name = "team-" + stem(team.statsFileName);
        // The first team keeps the plain name and only a later one gets its number. If teams 1 and
        // 4 used MAPLE.A and MAPLE.B, the files would be team-MAPLE and team-04-MAPLE.
        if (!teamFiles.insert(name).second)
            name = "team-" + twoDigits(t) + "-" + stem(team.statsFileName);
        files.push_back(
            {dir / (name + ext), csv ? teamCsv(team, season) : teamJson(d, team, season)});
    }
    files.push_back(
        {dir / ("standings" + ext), csv ? standingsCsv(d.standings) : standingsJson(d)});
    // The category's number goes in front of its name, so the files sort in category order. Were
    // "KO Returns" the third, its CSV would be leaders-03-ko-returns.csv.
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        const LeaderTable& table = d.leaders[static_cast<std::size_t>(c)];
        files.push_back(
            {dir / ("leaders-" + twoDigits(c) + "-" + slug(leaderCategoryName(c)) + ext),
             csv ? leadersCsv(c, table) : leadersJson(d, c, table)});
    }
    if (d.schedule)
        files.push_back({dir / ("schedule" + ext),
                         csv ? scheduleCsv(*d.schedule) : scheduleJson(d, *d.schedule)});
    if (!d.champions.empty() || d.hasHistory)
        files.push_back(
            {dir / ("champions" + ext), csv ? championsCsv(d.champions) : championsJson(d)});
    if (d.careerAsked)
        files.push_back({dir / ("career" + ext), csv ? careerCsv(d.careers) : careerJson(d)});
    if (d.players)
        files.push_back({dir / "players.json", playersJson(*d.players, exportSchemaVersion)});
}

} // namespace

std::string csvField(std::string_view text) {
    // Text without a comma, quote or line break goes out as it is. Otherwise it is wrapped in
    // quotes and each inner quote is doubled: Smith, "Bo" becomes "Smith, ""Bo""".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::vector<ExportFile> buildExport(const std::filesystem::path& leagueDir,
                                    const ExportOptions& options) {
    std::vector<std::string> leagues = readLeagueDirectory(leagueDir);
    if (leagues.size() > static_cast<std::size_t>(maxStatsLeagues))
        leagues.resize(static_cast<std::size_t>(maxStatsLeagues));
    // Counted after the cut to the program's limit, so leagues beyond it cannot be chosen by
    // number and are not part of an export of all.
    const int count = static_cast<int>(leagues.size());
    // Checked before any league is read. 0 passes and means every league.
    if (options.league < 0 || options.league > count)
        throw FatalError("No league " + std::to_string(options.league) + ": DUV.DAT lists " +
                         std::to_string(count) + (count == 1 ? " league" : " leagues"));
    // Holds the full content of every file. A bad data file in a later league therefore throws
    // before the output directory has been touched.
    std::vector<ExportFile> files;
    for (int n = 1; n <= count; ++n) {
        if (options.league != 0 && n != options.league) continue;
        addLeagueFiles(files,
                       readLeague(leagueDir, leagues[static_cast<std::size_t>(n - 1)],
                                  options.career, options.format),
                       options.format);
    }
    return files;
}

namespace {

namespace fs = std::filesystem;

// A name the export gives one of a league's files.
bool isExportFileName(const std::string& name) {
    const fs::path p(name);
    const std::string ext = p.extension().string();
    // The comparison is exact, so "standings.CSV" is not taken for an export file.
    if (ext != ".csv" && ext != ".json") return false;
    const std::string base = p.stem().string();
    // Must keep pace with the names addLeagueFiles gives. A new kind of file missing here would
    // make the next export refuse to replace the directory this one made.
    if (base == "standings" || base == "schedule" || base == "champions" || base == "career" ||
        base == "players")
        return true;
    // The prefix must be followed by something: "team-MAPLE.csv" passes, "team-.csv" does not, as
    // its stem is just the five characters of the prefix.
    return (base.rfind("team-", 0) == 0 && base.size() > 5) ||
           (base.rfind("leaders-", 0) == 0 && base.size() > 8);
}

// A league's directory of an earlier export: a directory itself (not a link) holding its
// standings and nothing but files (or links) of the export's names. Replacing it loses nothing
// the export did not make.
bool isEarlierExport(const fs::path& dir) {
    std::error_code ec;
    if (fs::symlink_status(dir, ec).type() != fs::file_type::directory) return false;
    bool standings = false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        std::error_code sc;
        // One foreign name or one subdirectory is enough to say no, because replacing the
        // directory would take that entry with it.
        if (e.symlink_status(sc).type() == fs::file_type::directory || !isExportFileName(name))
            return false;
        standings = standings || name == "standings.csv" || name == "standings.json";
    }
    // If the directory could not be opened the loop sees no entries, and the error code then
    // decides. An empty directory is refused as well, for want of a standings file.
    return !ec && standings;
}

// Refuses (FatalError naming it) a league's directory of the export that stands as something
// the export did not make, and, when the output is the league directory, the names of the
// league directory's own folders.
void requireReplaceable(const fs::path& out, const fs::path& target, const fs::path& leagueDir) {
    const std::string name = target.filename().string();
    std::error_code ec;
    // Compares the directories themselves, so "." and a full path to the same place match. The
    // names are compared in capitals, and before looking whether the folder exists, so a league
    // cannot claim the name of a folder yet to be made.
    if (!leagueDir.empty() && fs::equivalent(out, leagueDir, ec) &&
        (upperText(name) == historyFolderName || upperText(name) == gamesDirName))
        throw FatalError("Not written: " + target.string() +
                         " is a folder of the league directory; export to another directory "
                         "(--out)");
    const fs::file_status st = fs::symlink_status(target, ec);
    // Nothing stands there, so nothing can be lost. The status is that of the entry itself: a link
    // in this place goes on to the next test and is refused there.
    if (st.type() == fs::file_type::not_found || st.type() == fs::file_type::none) return;
    if (!isEarlierExport(target))
        throw FatalError("Not written: " + target.string() +
                         " is not a directory made by duvstats export; move it away or export "
                         "to another directory (--out)");
}

} // namespace

void writeExport(const fs::path& out, const std::vector<ExportFile>& files,
                 const fs::path& leagueDir) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) throw FatalError("Cannot create " + out.string() + ": " + ec.message());
    // Nothing is replaced unless every league's directory may be.
    {
        // Many files share a directory, so each one is inspected only the first time it comes up.
        std::set<fs::path> seen;
        for (const ExportFile& f : files) {
            const fs::path league = f.path.parent_path();
            // Paths of another shape are passed over here; the writing loop below throws on them
            // before anything is swapped in.
            if (!league.empty() && !league.has_parent_path() && seen.insert(league).second)
                requireReplaceable(out, out / league, leagueDir);
        }
    }
    // Every file lies in a league's directory: <STEM>/<name>. Each league's directory is made
    // whole beside it; a failure removes the new ones and leaves the previous export as it was.
    std::deque<DirectoryReplacement> leagues;
    DirectoryReplacement::Failure failure;
    for (const ExportFile& f : files) {
        const fs::path league = f.path.parent_path();
        if (league.empty() || league.has_parent_path())
            throw FatalError("Cannot write " + f.path.string());
        const fs::path target = out / league;
        // Found by target, so the files of one league need not stand next to each other in the
        // list.
        auto it = std::find_if(leagues.begin(), leagues.end(),
                               [&](const DirectoryReplacement& l) { return l.target() == target; });
        if (it == leagues.end()) {
            // Appending to a deque leaves the existing elements where they are, so a replacement
            // already begun is not moved when the next league joins.
            leagues.emplace_back(target);
            it = leagues.end() - 1;
            if (!it->begin(failure))
                throw FatalError("Cannot create a directory in " + out.string() + ": " +
                                 failure.why);
        }
        if (std::string why; !writeNewFile(it->path() / f.path.filename(), f.content, why))
            throw FatalError("Cannot write " + (it->path() / f.path.filename()).string());
    }

    // Every new directory is whole: put them in place, each in one step. A failure puts back
    // the ones already swapped in.
    for (auto it = leagues.begin(); it != leagues.end(); ++it) {
        // The previous exports are let go only after this loop has succeeded for every league;
        // until then each swap can still be undone.
        if (it->swapIn(failure)) continue;
        // Undoes only those before the failed one. If the third of four leagues fails, the first
        // two go back and the fourth was never swapped.
        for (auto done = leagues.begin(); done != it; ++done) done->undo();
        // A failed flush is reported as a write error naming the path concerned; any other step
        // names the directory that could not be replaced.
        if (failure.step == DirectoryReplacement::Step::flush)
            throw FatalError("Cannot write " + failure.path.string());
        throw FatalError("Cannot replace " + it->target().string() + ": " + failure.why);
    }
    // The previous exports go.
    for (DirectoryReplacement& l : leagues) l.finish();
}

int runExport(const fs::path& leagueDir, const ExportOptions& options, std::ostream& out,
              std::ostream& err) {
    try {
        // Declared outside the inner block so the texts outlive the lock, which ends with that
        // block.
        std::vector<ExportFile> files;
        {
            // Read under the league's lock, after an interrupted update is finished, so the
            // files exported are the ones an update left whole. A league no one can write is
            // read as it stands.
            const auto lock = lockLeagueForReading(leagueDir, "duvstats export", 0, out);
            files = buildExport(leagueDir, options);
        }
        // Works from memory alone, so a slow output disk does not keep other programs out of the
        // league. The count below is printed only if this returns without throwing.
        writeExport(options.out, files, leagueDir);
        out << "Wrote " << files.size() << " files to " << options.out.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
