/*
 * Finds the game records in a league's GAMES folder, reads them and converts them to the shapes
 * the pages use. listGameRecords picks files by name and sorts them, readRecordFile loads and
 * parses one, and siteRecord copies the result into the site's own GameRecord with the help of
 * sideOf and playJson. readGameRecords runs the whole chain. A game's number and whether it is a
 * playoff come from the file name and not from the JSON, so they are known before a file is
 * opened.
 */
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

// Copies one side of the game. Without team totals in the record, `totals` stays a null JSON
// value, so readers have to check before looking up a key.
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
        // Each entry is a pair that starts with a string, which is what makes the JSON library
        // build an object here and not an array.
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
        // The line starts at all zeros, so columns that the copy does not reach read as 0. The
        // record must not hold more figures than a StatLine has room for.
        StatLine line{};
        std::copy(p.stats.begin(), p.stats.end(), line.begin());
        s.players.emplace_back(p.name, line);
    }
    return s;
}

// A play as the pages read it: the record's keys and values. (Each member put in place: an
// object from a list of pairs copies every value twice.)
Json playJson(const duv::GameRecord::Play& p) {
    Json play(Json::value_t::object);
    // get_ref throws when the value is of another type, so `play` has to be created as an object
    // first. The same holds for the arrays below.
    auto& o = play.get_ref<Json::object_t&>();
    const auto texts = [](const std::vector<std::string>& list) {
        Json a(Json::value_t::array);
        auto& items = a.get_ref<Json::array_t&>();
        items.reserve(list.size());
        for (const std::string& t : list) items.emplace_back(t);
        return a;
    };
    Json penalties(Json::value_t::array);
    for (const duv::GameRecord::Penalty& f : p.penalties) {
        Json penalty(Json::value_t::object);
        auto& m = penalty.get_ref<Json::object_t&>();
        m.emplace("kind", f.kind);
        m.emplace("team", sideName(f.team));
        m.emplace("yards", f.yards);
        m.emplace("accepted", f.accepted);
        penalties.get_ref<Json::array_t&>().push_back(std::move(penalty));
    }
    o.emplace("quarter", p.quarter);
    o.emplace("clock", p.clock);
    o.emplace("possession", sideName(p.possession));
    o.emplace("down", p.down);
    o.emplace("distance", p.distance);
    o.emplace("spot", p.spot);
    o.emplace("ballOn", p.ballOn);
    o.emplace("offence", p.offence);
    o.emplace("defence", p.defence);
    o.emplace("messages", texts(p.messages));
    o.emplace("gain", p.gain);
    // Moved, not copied; `penalties` must not be used after this.
    o.emplace("penalties", std::move(penalties));
    o.emplace("injuries", texts(p.injuries));
    o.emplace("kind", p.kind);
    o.emplace("rushingYards", p.rushingYards);
    o.emplace("passingYards", p.passingYards);
    o.emplace("sack", p.sack);
    o.emplace("fumbleLost", p.fumbleLost);
    o.emplace("firstDown", p.firstDown);
    o.emplace("seconds", p.seconds);
    return play;
}

// The number after the last '-' of the name's stem, or -1.
long trailingNumber(const std::string& stem) {
    // For "playoff-MAPLE-2" the last dash is found and the result is 2; "game-0007" gives 7. The
    // length test counts the dash, so at most 9 digits pass, and 999999999 still fits a 32-bit
    // long. No dash, nothing after it, or a character other than a digit gives -1.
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

GameRecord siteRecord(const duv::GameRecord& r, const std::string& fileName) {
    GameRecord g;
    g.fileName = fileName;
    // Keeps only the last path component: "HISTORY/MAPLE-1/GAMES/game-0003.json" becomes
    // "game-0003.json".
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
    g.plays.get_ref<Json::array_t&>().reserve(r.plays.size());
    for (const duv::GameRecord::Play& p : r.plays) {
        g.plays.push_back(playJson(p));
        // Added only to plays that carry a chance, so the key may be absent. It has to come after
        // the push_back, since back() is the play just added.
        if (p.winProbability) g.plays.back()["winProbability"] = *p.winProbability;
    }
    return g;
}

GameRecord parseGameRecord(const std::string& text, const std::string& fileName) {
    // Only a name is given here, so `number` and `playoff` keep their defaults of 0 and false; the
    // overload taking a RecordFile sets them.
    return siteRecord(readGameRecord(text, fileName), fileName);
}

std::vector<RecordFile> listGameRecords(const std::filesystem::path& dir,
                                        const std::string& shownDir) {
    std::vector<RecordFile> files;
    const std::filesystem::path folder = dir / "GAMES";
    std::error_code ec;
    // The error_code form does not throw, so a missing folder simply gives an empty list.
    if (!std::filesystem::is_directory(folder, ec)) return files;
    const std::string shown = shownDir.empty() ? "GAMES" : shownDir + "/GAMES";
    // Opening and stepping both report through ec. An error ends the loop and is raised after it,
    // so a partly read folder is not taken for a complete one.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->path().extension() != ".json") continue;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (name.rfind("game-", 0) != 0 && name.rfind("playoff-", 0) != 0) continue;
        const long number = trailingNumber(it->path().stem().string());
        if (number < 0) continue; // not a record the fold or the playoffs wrote
        files.push_back(
            {it->path(), shown + "/" + name, name, number, name.rfind("playoff-", 0) == 0});
    }
    if (ec) throw DataError("Cannot read the folder " + shown + ": " + ec.message());
    // A league's records in the order of its pages: the fold's, then the playoffs' (the
    // records of one league only ever stand together, so the league is no key here).
    std::sort(files.begin(), files.end(), [](const RecordFile& a, const RecordFile& b) {
        // A directory is listed in no particular order, hence the sort. Numbers are compared as
        // numbers, so game-2 comes before game-10; the name settles equal numbers, such as game 1
        // of two playoff files.
        if (a.playoff != b.playoff) return !a.playoff;
        if (a.number != b.number) return a.number < b.number;
        return a.shownName < b.shownName;
    });
    return files;
}

duv::GameRecord readRecordFile(const RecordFile& file) {
    // The size limit applies while the file is loaded, before any parsing, and links are refused.
    // Parse errors name the file by `shownName`, not by its path on disk.
    return readGameRecord(readLimitedFile(file.path, shownFileName(file.shownName),
                                          maxGameRecordBytes, "a game record", Links::refused),
                          file.shownName);
}

GameRecord siteRecord(const duv::GameRecord& record, const RecordFile& file) {
    // The other overload leaves number and kind at their defaults, so they are filled in
    // afterwards from the listed file.
    GameRecord g = siteRecord(record, file.shownName);
    g.playoff = file.playoff;
    g.number = file.number;
    return g;
}

std::vector<GameRecord> readGameRecords(const std::filesystem::path& dir,
                                        const std::string& shownDir) {
    std::vector<GameRecord> games;
    for (const RecordFile& file : listGameRecords(dir, shownDir))
        games.push_back(siteRecord(readRecordFile(file), file));
    // The league is known only once a record is read, so the playoffs are grouped by it here. The
    // sort must be stable: fold games compare equal and keep their number order, as do playoff
    // games of one league. Leagues A and B listed as A1, B1, A2, B2 become A1, A2, B1, B2.
    std::stable_sort(games.begin(), games.end(), [](const GameRecord& a, const GameRecord& b) {
        if (a.playoff != b.playoff) return !a.playoff;
        return a.playoff && a.league < b.league;
    });
    return games;
}

} // namespace duv::site
