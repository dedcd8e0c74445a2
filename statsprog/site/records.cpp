/*
 * Reads a league's JSON game files into GameRecord values in a fixed order. readGameRecords lists
 * the folder, filters by name, hands each file's text to parseGameRecord and then sets the number
 * and playoff flag, which come from the name and not from the JSON. parseGameRecord fills both
 * sides through readSide, and required fields go through Reader, so a wrong one raises a DataError
 * naming the file and the field. One bad record therefore ends the whole read.
 */
#include "statsprog/site/records.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "season/season_file.hpp"

#include <algorithm>
#include <map>
#include <system_error>

namespace duv::site {

namespace {

using Json = nlohmann::json;

// Checks and fetches the fields of one record. It keeps only a reference to the file name, so that
// string must outlive it, and the Json references it returns point into the parsed tree and die
// with it.
struct Reader {
    const std::string& file;

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        throw DataError("Bad game record " + shownFileName(file) + ": " + where + " " + what);
    }
    const Json& member(const Json& obj, const char* key, const std::string& where) const {
        if (!obj.is_object()) fail(where, "is not an object");
        auto it = obj.find(key);
        if (it == obj.end()) fail(where + "." + key, "is missing");
        return *it;
    }
    long whole(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = member(obj, key, where);
        // The limits of one million either way are inclusive. A number written as 7.0 is parsed as
        // a floating value and fails.
        if (v.is_number_integer() || v.is_number_unsigned()) {
            long n = v.get<long>();
            if (n >= -1000000 && n <= 1000000) return n;
        }
        fail(where + "." + key, "is not a whole number in range");
    }
    std::string text(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = member(obj, key, where);
        if (!v.is_string()) fail(where + "." + key, "is not a text");
        return v.get<std::string>();
    }
    const Json& array(const Json& obj, const char* key, const std::string& where) const {
        const Json& v = member(obj, key, where);
        if (!v.is_array()) fail(where + "." + key, "is not a list");
        return v;
    }
};

// The statistics columns by their names in a record.
const std::map<std::string, int, std::less<>>& columnsByName() {
    // Built on the first call and kept, so later records reuse it. Column numbers start at 1 and
    // serve directly as StatLine indexes.
    static const std::map<std::string, int, std::less<>> columns = [] {
        std::map<std::string, int, std::less<>> m;
        for (int c = 1; c <= statColumnCount; ++c) m.emplace(std::string(statColumn(c).name), c);
        return m;
    }();
    return columns;
}

// Name, title, statistics file, score and line score must be present. Team totals and players are
// optional and stay empty when missing, but a side's player list that is present has to be well
// formed.
RecordSide readSide(const Reader& r, const Json& root, const char* side) {
    const auto& columns = columnsByName();
    RecordSide s;
    const Json& j = r.member(root, side, "record");
    const std::string where = side;
    s.name = r.text(j, "name", where);
    s.title = r.text(j, "title", where);
    s.statsFile = r.text(j, "statsFile", where);
    s.score = r.whole(j, "score", where);
    const Json& ls = r.array(j, "lineScore", where);
    for (std::size_t i = 0; i < ls.size(); ++i) {
        if (!ls[i].is_number_integer()) r.fail(where + ".lineScore", "holds a non-number");
        s.lineScore.push_back(ls[i].get<long>());
    }
    if (auto t = root.find("teamTotals"); t != root.end() && t->is_object())
        if (auto it = t->find(side); it != t->end() && it->is_object()) s.totals = *it;
    if (auto p = root.find("players"); p != root.end() && p->is_object()) {
        if (auto it = p->find(side); it != p->end()) {
            if (!it->is_array()) r.fail("players." + where, "is not a list");
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& pj = (*it)[i];
                const std::string pw = "players." + where + "[" + std::to_string(i) + "]";
                std::string name = r.text(pj, "name", pw);
                const Json& stats = r.member(pj, "stats", pw);
                if (!stats.is_object()) r.fail(pw + ".stats", "is not an object");
                StatLine line{};
                // A record lists a player's non-zero statistics only: a missing one is 0, a
                // name the statistics do not have is passed over.
                for (const auto& [key, value] : stats.items()) {
                    // Only known names are checked, so an unknown one may hold any JSON value. For
                    // a known one, whole looks the key up again to apply the range check and to
                    // put a path such as players.home[3].stats in the message.
                    auto c = columns.find(key);
                    if (c != columns.end())
                        line[static_cast<std::size_t>(c->second)] =
                            r.whole(stats, key.c_str(), pw + ".stats");
                }
                s.players.emplace_back(std::move(name), line);
            }
        }
    }
    return s;
}

// The number after the last '-' of the name's stem, or -1.
long trailingNumber(const std::string& stem) {
    std::size_t dash = stem.rfind('-');
    // At most nine digits are accepted, which fits even a 32-bit long. So game-0007 gives 7 and
    // playoff-ABC-2 gives 2, while game- and game-7a give -1.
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
    Reader r{fileName};
    // With exceptions turned off, bad JSON yields a discarded value, so the error can name the
    // file as the other messages do.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) r.fail("the file", "is not JSON");
    if (!root.is_object()) r.fail("the file", "is not a JSON object");
    GameRecord g;
    g.fileName = fileName;
    g.recordName = std::filesystem::path(fileName).filename().string();
    g.league = r.text(root, "league", "record");
    g.quarters = r.whole(root, "quarters", "record");
    if (auto it = root.find("overtime"); it != root.end() && it->is_boolean())
        g.overtime = it->get<bool>();
    g.visitors = readSide(r, root, "visitors");
    g.home = readSide(r, root, "home");
    const Json& scoring = r.array(root, "scoring", "record");
    for (std::size_t i = 0; i < scoring.size(); ++i) {
        const Json& s = scoring[i];
        const std::string w = "scoring[" + std::to_string(i) + "]";
        ScoringPlay p;
        p.quarter = r.whole(s, "quarter", w);
        p.clock = r.text(s, "clock", w);
        p.team = r.text(s, "team", w);
        p.kind = r.text(s, "kind", w);
        p.scorer = r.text(s, "scorer", w);
        p.text = r.text(s, "text", w);
        p.visitorsScore = r.whole(s, "visitorsScore", w);
        p.homeScore = r.whole(s, "homeScore", w);
        g.scoring.push_back(std::move(p));
    }
    if (auto it = root.find("plays"); it != root.end()) {
        if (!it->is_array()) r.fail("record.plays", "is not a list");
        // Moves the list out of root, so nothing may read plays from root after this. The entries
        // are not checked here, and a record without the field gets an empty array instead of
        // null.
        g.plays = std::move(*it);
    } else {
        g.plays = Json::array();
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
    // On failure increment sets ec and the loop ends, so the check after it is what tells a read
    // error from the normal end.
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
        // The name is judged before the file is opened, so a file without a number is skipped and
        // its content cannot raise an error.
        const long number = trailingNumber(path.stem().string());
        if (number < 0) continue; // not a record the fold or the playoffs wrote
        GameRecord g = parseGameRecord(readWholeFile(path, shown + "/" + name), shown + "/" + name);
        g.playoff = name.rfind("playoff-", 0) == 0;
        g.number = number;
        games.push_back(std::move(g));
    }
    // Directory order is unspecified, so the sort makes the result repeatable. Playoff games come
    // last, ordered by league and then number. Numbers compare as values, so 10 follows 9, and the
    // file name settles ties such as game-7 and game-0007.
    std::sort(games.begin(), games.end(), [](const GameRecord& a, const GameRecord& b) {
        if (a.playoff != b.playoff) return !a.playoff;
        if (a.playoff && a.league != b.league) return a.league < b.league;
        if (a.number != b.number) return a.number < b.number;
        return a.fileName < b.fileName;
    });
    return games;
}

} // namespace duv::site
