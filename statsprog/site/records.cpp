#include "statsprog/site/records.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "season/game_record.hpp"
#include "season/season_file.hpp"

#include <algorithm>
#include <map>
#include <system_error>

namespace duv::site {

namespace {

using Json = nlohmann::json;

RecordSide sideOf(const duv::GameRecord& r, duv::GameRecord::Side side) {
    const duv::GameRecord::Team& team = r.teams[side];
    RecordSide s;
    s.name = team.name;
    s.title = team.title;
    s.statsFile = team.statsFile;
    s.score = team.score;
    s.lineScore.assign(team.lineScore.begin(), team.lineScore.end());
    if (r.teamTotals) {
        const duv::GameRecord::Totals& t = (*r.teamTotals)[side];
        s.totals = {{"firstDowns", t.firstDowns},
                    {"firstDownsRushing", t.firstDownsRushing},
                    {"firstDownsPassing", t.firstDownsPassing},
                    {"firstDownsPenalty", t.firstDownsPenalty},
                    {"plays", t.plays},
                    {"totalYards", t.totalYards},
                    {"passingYards", t.passingYards},
                    {"rushingYards", t.rushingYards},
                    {"sacks", t.sacks},
                    {"sackYardsLost", t.sackYardsLost},
                    {"fumblesLost", t.fumblesLost},
                    {"interceptionsThrown", t.interceptionsThrown},
                    {"penalties", t.penalties},
                    {"penaltyYards", t.penaltyYards},
                    {"punts", t.punts},
                    {"puntAverage", t.puntAverage},
                    {"timeOfPossession", t.timeOfPossession},
                    {"timeOfPossessionSeconds", t.timeOfPossessionSeconds},
                    {"secondDownAttempts", t.secondDownAttempts},
                    {"secondDownConversions", t.secondDownConversions}};
    }
    for (const duv::GameRecord::Player& p : r.players[side]) {
        StatLine line{};
        std::copy(p.stats.begin(), p.stats.end(), line.begin());
        s.players.emplace_back(p.name, line);
    }
    return s;
}

// A play as the pages read it: the record's keys and values.
Json playJson(const duv::GameRecord::Play& p) {
    Json penalties = Json::array();
    for (const duv::GameRecord::Penalty& f : p.penalties)
        penalties.push_back({{"kind", f.kind},
                             {"team", sideName(f.team)},
                             {"yards", f.yards},
                             {"accepted", f.accepted}});
    return {{"quarter", p.quarter},
            {"clock", p.clock},
            {"possession", sideName(p.possession)},
            {"down", p.down},
            {"distance", p.distance},
            {"spot", p.spot},
            {"ballOn", p.ballOn},
            {"offence", p.offence},
            {"defence", p.defence},
            {"messages", p.messages},
            {"gain", p.gain},
            {"penalties", std::move(penalties)},
            {"injuries", p.injuries},
            {"kind", p.kind},
            {"rushingYards", p.rushingYards},
            {"passingYards", p.passingYards},
            {"sack", p.sack},
            {"fumbleLost", p.fumbleLost},
            {"firstDown", p.firstDown},
            {"seconds", p.seconds}};
}

// The number after the last '-' of the name's stem, or -1.
long trailingNumber(const std::string& stem) {
    std::size_t dash = stem.rfind('-');
    if (dash == std::string::npos || dash + 1 >= stem.size() || stem.size() - dash > 10) return -1;
    long n = 0;
    for (std::size_t i = dash + 1; i < stem.size(); ++i) {
        if (stem[i] < '0' || stem[i] > '9') return -1;
        n = n * 10 + (stem[i] - '0');
    }
    return n;
}

} // namespace

GameRecord parseGameRecord(const std::string& text, const std::string& fileName) {
    const duv::GameRecord r = readGameRecord(text, fileName);
    GameRecord g;
    g.fileName = fileName;
    g.recordName = std::filesystem::path(fileName).filename().string();
    g.league = r.league;
    g.quarters = r.quarters;
    g.overtime = r.overtime;
    g.visitors = sideOf(r, duv::GameRecord::visitors);
    g.home = sideOf(r, duv::GameRecord::home);
    for (const duv::GameRecord::Score& s : r.scoring)
        g.scoring.push_back({s.quarter, s.clock, std::string(sideName(s.team)), s.kind, s.scorer,
                             s.text, s.visitorsScore, s.homeScore, s.how, s.passer,
                             s.yards ? *s.yards : -1});
    if (r.winProbability)
        g.winProbability = GameRecord::WinLine{
            r.winProbability->rollouts, r.winProbability->preGame, r.winProbability->excitement};
    g.plays = Json::array();
    for (const duv::GameRecord::Play& p : r.plays) {
        g.plays.push_back(playJson(p));
        if (p.winProbability) g.plays.back()["winProbability"] = *p.winProbability;
    }
    return g;
}

std::vector<GameRecord> readGameRecords(const std::filesystem::path& dir,
                                        const std::string& shownDir) {
    std::vector<GameRecord> games;
    const std::filesystem::path folder = dir / "GAMES";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return games;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->path().extension() != ".json") continue;
        if (name.rfind("game-", 0) != 0 && name.rfind("playoff-", 0) != 0) continue;
        files.push_back(it->path());
    }
    const std::string shown = shownDir.empty() ? "GAMES" : shownDir + "/GAMES";
    if (ec) throw DataError("Cannot read the folder " + shown + ": " + ec.message());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        const long number = trailingNumber(path.stem().string());
        if (number < 0) continue; // not a record the fold or the playoffs wrote
        GameRecord g =
            parseGameRecord(readLimitedFile(path, shownFileName(shown + "/" + name),
                                            maxGameRecordBytes, "a game record", Links::refused),
                            shown + "/" + name);
        g.playoff = name.rfind("playoff-", 0) == 0;
        g.number = number;
        games.push_back(std::move(g));
    }
    std::sort(games.begin(), games.end(), [](const GameRecord& a, const GameRecord& b) {
        if (a.playoff != b.playoff) return !a.playoff;
        if (a.playoff && a.league != b.league) return a.league < b.league;
        if (a.number != b.number) return a.number < b.number;
        return a.fileName < b.fileName;
    });
    return games;
}

} // namespace duv::site
