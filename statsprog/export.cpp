#include "statsprog/export.hpp"

#include "common/cp437.hpp"
#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/picture.hpp"
#include "season/player_json.hpp"
#include "season/standings.hpp"
#include "statsprog/leaders.hpp"
#include "statsprog/stats_program.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <system_error>

namespace duv {

namespace {

using Json = nlohmann::ordered_json;

// The data files hold code page 437 text; the exports are UTF-8.
std::string utf8(std::string_view text) {
    return cp437ToUtf8(text);
}

// A number of a season file: whole values as integers, anything else in its shortest form.
std::string numberField(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

Json numberJson(float v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15f)
        return static_cast<long long>(v);
    return std::strtod(numberField(v).c_str(), nullptr);
}

// A leaders field rounded as the screen shows it: the picture's decimals, through the same
// picture formatter.
std::string leaderNumber(const LeaderField& f, float value) {
    std::size_t point = f.picture.find('.');
    std::size_t decimals = 0;
    if (point != std::string_view::npos)
        while (point + 1 + decimals < f.picture.size() && f.picture[point + 1 + decimals] == '#')
            ++decimals;
    std::string picture(12, '#');
    if (decimals > 0) picture += "." + std::string(decimals, '#');
    std::string text = usingNumber(picture, static_cast<double>(value) * f.scale);
    return text.substr(text.find_first_not_of(' '));
}

Json leaderJson(const LeaderField& f, float value) {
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
    return line + "\r\n";
}

std::string stem(const std::string& fileName) {
    std::string s = std::filesystem::path(fileName).stem().string();
    return s.empty() ? fileName : s;
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// "KO Returns" -> "ko-returns"
std::string slug(std::string_view name) {
    std::string s;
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

// What the export reads of one league.
struct LeagueData {
    std::string fileName;
    LeagueFile league;
    std::vector<SeasonStatsFile> seasons; // team t at [t - 1]
    std::array<StandingsGroup, 2> standings;
    std::array<LeaderTable, leaderCategoryCount + 1> leaders; // categories 1..14
};

LeagueData readLeague(const std::filesystem::path& dir, const std::string& fileName) {
    LeagueData d;
    d.fileName = fileName;
    d.league = readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::statistics);
    for (int t = 1; t <= d.league.teamCount; ++t) {
        const LeagueTeam& team = d.league.teams[static_cast<std::size_t>(t - 1)];
        DataReader in(teamSeasonPath(dir, d.league, fileName, t), team.statsFileName);
        d.seasons.push_back(readSeasonStats(in));
    }
    d.standings = standingsOf(d.league, d.seasons);
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        LeaderTable& table = d.leaders[static_cast<std::size_t>(c)];
        table.clear();
        for (int t = 1; t <= d.league.teamCount; ++t)
            offerTeam(table, c, d.league.teams[static_cast<std::size_t>(t - 1)].name,
                      d.seasons[static_cast<std::size_t>(t - 1)]);
    }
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
        for (int c = 1; c <= statColumnCount; ++c)
            row.push_back(std::to_string(
                season.seasonStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)]));
        text += csvLine(row);
    }
    return text;
}

std::string standingsCsv(const std::array<StandingsGroup, 2>& groups) {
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
        if (row.leaderName.empty()) continue;
        std::vector<std::string> line{std::to_string(r), utf8(row.leaderName),
                                      utf8(row.leaderTeam)};
        for (const LeaderField& f : fields)
            line.push_back(leaderNumber(f, row.leaderValue[static_cast<std::size_t>(f.value)]));
        text += csvLine(line);
    }
    return text;
}

// --- JSON --------------------------------------------------------------------------------

std::string jsonText(const Json& j) {
    return j.dump(2) + "\n";
}

std::string teamJson(const LeagueData& d, const LeagueTeam& team, const SeasonStatsFile& season) {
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

void addLeagueFiles(std::vector<ExportFile>& files, const LeagueData& d, ExportFormat format) {
    const bool csv = format == ExportFormat::csv;
    const std::string ext = csv ? ".csv" : ".json";
    const std::filesystem::path dir = stem(d.fileName);
    std::set<std::string> teamFiles;
    for (int t = 1; t <= d.league.teamCount; ++t) {
        const LeagueTeam& team = d.league.teams[static_cast<std::size_t>(t - 1)];
        const SeasonStatsFile& season = d.seasons[static_cast<std::size_t>(t - 1)];
        // Two season files of one name but another extension must not share an export file.
        std::string name = "team-" + stem(team.statsFileName);
        if (!teamFiles.insert(name).second)
            name = "team-" + twoDigits(t) + "-" + stem(team.statsFileName);
        files.push_back(
            {dir / (name + ext), csv ? teamCsv(team, season) : teamJson(d, team, season)});
    }
    files.push_back(
        {dir / ("standings" + ext), csv ? standingsCsv(d.standings) : standingsJson(d)});
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        const LeaderTable& table = d.leaders[static_cast<std::size_t>(c)];
        files.push_back(
            {dir / ("leaders-" + twoDigits(c) + "-" + slug(leaderCategoryName(c)) + ext),
             csv ? leadersCsv(c, table) : leadersJson(d, c, table)});
    }
}

} // namespace

std::string csvField(std::string_view text) {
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
    const int count = static_cast<int>(leagues.size());
    if (options.league < 0 || options.league > count)
        throw FatalError("No league " + std::to_string(options.league) + ": DUV.DAT lists " +
                         std::to_string(count) + (count == 1 ? " league" : " leagues"));
    std::vector<ExportFile> files;
    for (int n = 1; n <= count; ++n) {
        if (options.league != 0 && n != options.league) continue;
        addLeagueFiles(files, readLeague(leagueDir, leagues[static_cast<std::size_t>(n - 1)]),
                       options.format);
    }
    return files;
}

void writeExport(const std::filesystem::path& out, const std::vector<ExportFile>& files) {
    for (const ExportFile& f : files) {
        std::filesystem::path path = out / f.path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec)
            throw FatalError("Cannot create " + path.parent_path().string() + ": " + ec.message());
        std::string error;
        if (!writeFileAtomically(path, f.content, error))
            throw FatalError(error + " (" + path.string() + ")");
    }
}

int runExport(const std::filesystem::path& leagueDir, const ExportOptions& options,
              std::ostream& out, std::ostream& err) {
    try {
        std::vector<ExportFile> files = buildExport(leagueDir, options);
        writeExport(options.out, files);
        out << "Wrote " << files.size() << " files to " << options.out.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
