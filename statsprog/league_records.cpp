/*
 * Turns the seasons, game lines and registers of a RecordsInput into a RecordBook, keeping nothing
 * between calls. Season file players are first joined into careers, which then feed the career
 * records, the all-time leaders and the hall of fame. Single-game lines are flattened into one
 * list and tied back to the same careers through the player's place in his season file. Ties are
 * settled by order alone: lists are built or sorted in tie-break order, and a later figure must be
 * strictly greater to replace an earlier one. The intermediate structures hold indices and
 * pointers into the input and into each other, so they are built in a fixed order and left
 * unchanged while in use.
 */
#include "statsprog/league_records.hpp"

#include "common/cp437.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace duv {

namespace {

// The views point at string literals, so the names and keys handed out from here stay valid for
// the whole run.
struct StatInfo {
    RecordStat stat;
    std::string_view name, key, unit;
};

// Looked up by the enum's numeric value, so the rows must stand in RecordStat's order. A row out
// of place would give another statistic's name, key and unit without any error, since the stat
// member is not compared on lookup.
constexpr std::array<StatInfo, recordStatCount> statInfo = {{
    {RecordStat::passingYards, "Passing yards", "passingYards", "passing yards"},
    {RecordStat::passingTouchdowns, "Passing touchdowns", "passingTouchdowns", "touchdown passes"},
    {RecordStat::rushingYards, "Rushing yards", "rushingYards", "rushing yards"},
    {RecordStat::rushingTouchdowns, "Rushing touchdowns", "rushingTouchdowns",
     "rushing touchdowns"},
    {RecordStat::receivingYards, "Receiving yards", "receivingYards", "receiving yards"},
    {RecordStat::receivingTouchdowns, "Receiving touchdowns", "receivingTouchdowns",
     "receiving touchdowns"},
    {RecordStat::interceptions, "Interceptions", "interceptions", "interceptions"},
    {RecordStat::sacks, "Sacks", "sacks", "sacks"},
    {RecordStat::tackles, "Tackles", "tackles", "tackles"},
    {RecordStat::fieldGoals, "Field goals", "fieldGoals", "field goals"},
    {RecordStat::points, "Points", "points", "points"},
    {RecordStat::longestRun, "Longest run", "longestRun", "yards"},
    {RecordStat::longestPass, "Longest reception", "longestPass", "yards"},
    {RecordStat::longestReturn, "Longest return", "longestReturn", "yards"},
    {RecordStat::longestFieldGoal, "Longest field goal", "longestFieldGoal", "yards"},
}};

const StatInfo& infoOf(RecordStat s) {
    return statInfo[static_cast<std::size_t>(s)];
}

// 12345 -> "12,345".
std::string withThousands(long n) {
    // The sign is taken off first so that it is not counted as a digit. Commas go in from the
    // right, which leaves the positions still to come unmoved: 1234567 has 7 digits, so one goes
    // in at 4 (1234,567) and one at 1 (1,234,567). Three digits start at 0 and get none.
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// Compares whole words, not substrings: "S" is found in "CB S DH" but not in "WB SB SE WR TE". For
// the last word find gives npos, and substr then takes all that is left.
bool hasPosition(std::string_view list, std::string_view position) {
    while (!list.empty()) {
        const std::size_t blank = list.find(' ');
        if (list.substr(0, blank) == position) return true;
        if (blank == std::string_view::npos) break;
        list.remove_prefix(blank + 1);
    }
    return false;
}

// A name as a record writes it (UTF-8) in code page 437, as the season files hold names; a
// character code page 437 does not have becomes '?'.
std::string codePage437(std::string_view utf8) {
    // The reverse table is built once, on the first call, by converting each single byte to UTF-8.
    static const std::map<std::string, char> back = [] {
        std::map<std::string, char> m;
        // Counts down so that the lowest code is written last and wins should two codes convert to
        // the same text. Code 0 is left out.
        for (int c = 255; c >= 1; --c)
            m[cp437ToUtf8(std::string(1, static_cast<char>(c)))] = static_cast<char>(c);
        return m;
    }();
    std::string out;
    // The lead byte tells how many bytes the character takes: 0xC3 begins a pair, 0xE2 a group of
    // three. The whole group is looked up at once, so an unknown character gives one '?' and not
    // one for each byte. substr cuts a group short at the end of the text, and a cut group is
    // simply looked up as it is.
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        const auto it = back.find(std::string(utf8.substr(i, n)));
        out += it != back.end() ? it->second : '?';
        i += n;
    }
    return out;
}

// Where a player's season stands: the season (index), his team and his place in its file.
struct Appearance {
    // season counts from 0, as an index into RecordsInput::seasons; team and player count from 1,
    // as in the season files. Take 1 off team, but not off player, when indexing seasonStats or
    // seasonPlayerName.
    std::size_t season = 0;
    int team = 0, player = 0;
};

// One career: every season of one player.
struct Career {
    // The name from the latest season file added, so a player whose spelling changes is shown
    // under his last one.
    std::string name;
    int id = 0;
    std::vector<Appearance> seasons; // in season order
    CareerRow total{};
};

// Who is who: a career for every player of every season file.
struct Careers {
    // Careers are referred to by their index here, not by pointer, because the vector moves its
    // elements as it grows.
    std::vector<Career> list;
    // careerOf[season][team - 1][player - 1]: the career of that season file's player.
    std::vector<std::vector<std::vector<std::size_t>>> careerOf;
};

// The register number of each player of team t's season file in a season with a register:
// the k-th player of a name in the file is the k-th of that name among the register's players
// of the team who played that season (numbers ascending). 0 for one it does not know.
std::vector<int> registerNumbers(const PlayerRegister& reg, int seasonNumber, int t,
                                 const SeasonStatsFile& file) {
    // A player who retired in season 3 is a candidate for seasons up to 3 and not for season 4.
    // The numbers of a name keep the register's order, and the matching by rank below depends on
    // that.
    std::map<std::string, std::vector<int>> byName;
    for (const RegisteredPlayer& p : reg.players)
        if (p.team == t && (p.retired == 0 || p.retired >= seasonNumber))
            byName[p.name].push_back(p.id);
    std::map<std::string, std::size_t> used;
    std::vector<int> ids;
    for (int p = 1; p <= file.playerCount(); ++p) {
        const std::string& name = file.seasonPlayerName[static_cast<std::size_t>(p)];
        const auto it = byName.find(name);
        // Counts how often the name has come up in this file so far. With numbers 12 and 40 for
        // one name, its first player gets 12, the second 40 and a third 0. The result holds one
        // entry per player in file order, place p at [p - 1].
        std::size_t& k = used[name];
        ids.push_back(it != byName.end() && k < it->second.size() ? it->second[k] : 0);
        ++k;
    }
    return ids;
}

// Walks seasons, teams and places in ascending order, which gives each career its seasons oldest
// first and fills careerOf with exactly one entry per file player. Careers with a register number
// and careers known only by name are kept in separate maps.
Careers careersOf(const RecordsInput& in) {
    // A name the registers give to exactly one number stands for that number.
    std::map<std::string, std::set<int>> numbersOfName;
    // Gathered from all seasons before any career is made, so that a season without a register can
    // use numbers a later register gives. The set counts a number once however many registers
    // repeat it.
    for (const RecordSeason& s : in.seasons)
        if (s.players)
            for (const RegisteredPlayer& p : s.players->players) numbersOfName[p.name].insert(p.id);
    Careers c;
    std::map<int, std::size_t> byId;
    std::map<std::string, std::size_t> byName;
    for (std::size_t si = 0; si < in.seasons.size(); ++si) {
        const RecordSeason& s = in.seasons[si];
        auto& seasonCareers = c.careerOf.emplace_back();
        for (std::size_t ti = 0; ti < s.teams.size(); ++ti) {
            const int t = static_cast<int>(ti) + 1;
            const SeasonStatsFile& file = s.teams[ti];
            std::vector<int> ids =
                s.players ? registerNumbers(*s.players, s.number, t, file)
                          : std::vector<int>(static_cast<std::size_t>(file.playerCount()), 0);
            auto& teamCareers = seasonCareers.emplace_back();
            for (int p = 1; p <= file.playerCount(); ++p) {
                const std::string& name = file.seasonPlayerName[static_cast<std::size_t>(p)];
                int id = ids[static_cast<std::size_t>(p - 1)];
                // Also reached when the season has a register that could not place this player. If
                // the name belongs to two numbers there is no telling which is meant, so the id
                // stays 0 and he goes to the career of that bare name, apart from both numbered
                // ones.
                if (id == 0)
                    if (const auto it = numbersOfName.find(name);
                        it != numbersOfName.end() && it->second.size() == 1)
                        id = *it->second.begin();
                std::size_t k = 0;
                if (id != 0) {
                    // The index offered is the one a new career would get. If the number is
                    // already present, emplace changes nothing and returns the existing index.
                    auto [it, added] = byId.emplace(id, c.list.size());
                    if (added) c.list.push_back(Career{name, id, {}, {}});
                    k = it->second;
                } else {
                    auto [it, added] = byName.emplace(name, c.list.size());
                    if (added) c.list.push_back(Career{name, 0, {}, {}});
                    k = it->second;
                }
                Career& career = c.list[k];
                career.name = name;
                career.seasons.push_back({si, t, p});
                addSeasonRow(career.total, file.seasonStats[static_cast<std::size_t>(p)]);
                teamCareers.push_back(k);
            }
        }
    }
    return c;
}

// Column 0 is not copied and stays 0; the statistics occupy columns 1 to statColumnCount.
CareerRow rowOf(const PlayerStatRow& r) {
    CareerRow line{};
    for (std::size_t c = 1; c <= statColumnCount; ++c) line[c] = r[c];
    return line;
}

// Keeps the holder with the greatest figure above 0, the first one offered among equals.
void offer(std::optional<RecordHolder>& best, const RecordHolder& h) {
    if (h.figure > 0 && (!best || h.figure > best->figure)) best = h;
}

// A career (or the part of it with team `team`, 0 for all of it) as a holder.
struct CareerPart {
    // career, first and last point into the Careers it was made from, which must outlive it and
    // not change.
    const Career* career = nullptr;
    CareerRow total{};
    const Appearance* first = nullptr;
    const Appearance* last = nullptr;
    int seasons = 0;
};

// Adds the totals up again from the season files, because Career::total covers every team. With a
// team given, first, last and seasons also count only the seasons with that team, and careers
// without one are dropped.
std::vector<CareerPart> careerParts(const Careers& c, const std::vector<RecordSeason>& seasons,
                                    int team) {
    std::vector<CareerPart> parts;
    for (const Career& career : c.list) {
        CareerPart part;
        part.career = &career;
        for (const Appearance& a : career.seasons) {
            if (team != 0 && a.team != team) continue;
            if (!part.first) part.first = &a;
            part.last = &a;
            ++part.seasons;
            addSeasonRow(part.total, seasons[a.season]
                                         .teams[static_cast<std::size_t>(a.team - 1)]
                                         .seasonStats[static_cast<std::size_t>(a.player)]);
        }
        if (part.first) parts.push_back(part);
    }
    // In the order ties are broken: the first season, then its team and place.
    std::stable_sort(parts.begin(), parts.end(), [](const CareerPart& a, const CareerPart& b) {
        if (a.first->season != b.first->season) return a.first->season < b.first->season;
        if (a.first->team != b.first->team) return a.first->team < b.first->team;
        return a.first->player < b.first->player;
    });
    return parts;
}

// Team, season and place come from the last appearance of the part, so in a franchise record they
// name the last season with that franchise even if the player later moved on.
RecordHolder careerHolder(const CareerPart& part, const std::vector<RecordSeason>& seasons,
                          long figure) {
    RecordHolder h;
    h.name = part.career->name;
    h.id = part.career->id;
    h.team = part.last->team;
    h.season = seasons[part.last->season].number;
    h.player = part.last->player;
    h.firstSeason = seasons[part.first->season].number;
    h.seasons = part.seasons;
    h.figure = figure;
    return h;
}

// A player's line of a single game, resolved to his season file's name and place.
struct GameLine {
    // stats points at the line inside the RecordsInput, so the input must stay in place while the
    // list is used.
    RecordHolder holder; // without the figure
    const CareerRow* stats = nullptr;
};

// Every regular-season game's player lines in the order ties are broken: season, game, the
// sides by their teams' order in the league file, each side's players by their place in the
// season file (those it does not list after them, in the record's order).
std::vector<GameLine> gameLines(const RecordsInput& in, const Careers& c) {
    // The careers must come from the same input, since careerOf is indexed here with this input's
    // seasons, teams and places.
    std::vector<GameLine> out;
    for (std::size_t si = 0; si < in.seasons.size(); ++si) {
        const RecordSeason& s = in.seasons[si];
        // Each team's players by the names records write (the first of a name).
        std::vector<std::map<std::string, int>> places;
        // The keys are converted to UTF-8 to match the names in game records. emplace does not
        // overwrite, so when two teammates share a name both their game lines go to the one with
        // the lower place.
        for (const SeasonStatsFile& file : s.teams) {
            auto& names = places.emplace_back();
            for (int p = 1; p <= file.playerCount(); ++p)
                names.emplace(cp437ToUtf8(file.seasonPlayerName[static_cast<std::size_t>(p)]), p);
        }
        for (const RecordGame& g : s.games) {
            // Puts the side with the lower team number first and a side outside the league (0)
            // last: teams {5, 2} and {0, 3} are both read home side first, {4, 0} visitors first.
            std::array<int, 2> order{0, 1};
            if (g.team[1] != 0 && (g.team[0] == 0 || g.team[1] < g.team[0])) order = {1, 0};
            for (int side : order) {
                const int t = g.team[static_cast<std::size_t>(side)];
                // A side that is no league team can hold no record, but it still shows as opponent
                // 0 on the other side's lines.
                if (t < 1 || static_cast<std::size_t>(t) > s.teams.size()) continue;
                const std::size_t ti = static_cast<std::size_t>(t - 1);
                std::vector<GameLine> lines;
                for (const RecordGamePlayer& gp : g.players[static_cast<std::size_t>(side)]) {
                    GameLine l;
                    l.stats = &gp.stats;
                    RecordHolder& h = l.holder;
                    h.team = t;
                    h.season = s.number;
                    h.game = g.record;
                    h.gameNumber = g.number;
                    h.opponent = g.team[static_cast<std::size_t>(1 - side)];
                    // Stands only if the season file does not list the player; otherwise the
                    // file's own name replaces it, and his place and register number are filled
                    // in.
                    h.name = codePage437(gp.name);
                    if (const auto it = places[ti].find(gp.name); it != places[ti].end()) {
                        h.player = it->second;
                        h.name = s.teams[ti].seasonPlayerName[static_cast<std::size_t>(h.player)];
                        h.id =
                            c.list[c.careerOf[si][ti][static_cast<std::size_t>(h.player - 1)]].id;
                    }
                    lines.push_back(std::move(l));
                }
                // An unlisted player has place 0, which would sort him first; maxStatPlayers + 1
                // puts him behind the listed ones. The sort is stable, so several unlisted players
                // keep the record's order.
                std::stable_sort(
                    lines.begin(), lines.end(), [](const GameLine& a, const GameLine& b) {
                        return (a.holder.player == 0 ? maxStatPlayers + 1 : a.holder.player) <
                               (b.holder.player == 0 ? maxStatPlayers + 1 : b.holder.player);
                    });
                for (GameLine& l : lines) out.push_back(std::move(l));
            }
        }
    }
    return out;
}

// The records of every statistic, of the whole league (`team` 0) or of one team.
std::vector<StatRecords> recordsOf(const RecordsInput& in, const Careers& c,
                                   const std::vector<GameLine>& games,
                                   const std::vector<CareerPart>& parts, int team) {
    // games and the season files are scanned in tie-break order, and an equal figure is skipped,
    // so the earliest holder stays. parts must already be limited to `team`; it is not filtered
    // here.
    std::vector<StatRecords> out;
    for (RecordStat stat : allRecordStats) {
        StatRecords r;
        r.stat = stat;
        for (const GameLine& l : games) {
            if (team != 0 && l.holder.team != team) continue;
            const long figure = recordFigure(stat, *l.stats);
            if (figure <= 0 || (r.game && figure <= r.game->figure)) continue;
            // The stored line carries no figure because one line serves all statistics; the figure
            // is set on the copy.
            r.game = l.holder;
            r.game->figure = figure;
        }
        // For a longest play, season and career stay empty.
        if (!isLongestPlay(stat)) {
            for (std::size_t si = 0; si < in.seasons.size(); ++si) {
                const RecordSeason& s = in.seasons[si];
                for (std::size_t ti = 0; ti < s.teams.size(); ++ti) {
                    const int t = static_cast<int>(ti) + 1;
                    if (team != 0 && t != team) continue;
                    const SeasonStatsFile& file = s.teams[ti];
                    for (int p = 1; p <= file.playerCount(); ++p) {
                        const long figure = recordFigure(
                            stat, rowOf(file.seasonStats[static_cast<std::size_t>(p)]));
                        if (figure <= 0 || (r.season && figure <= r.season->figure)) continue;
                        RecordHolder h;
                        h.name = file.seasonPlayerName[static_cast<std::size_t>(p)];
                        h.id = c.list[c.careerOf[si][ti][static_cast<std::size_t>(p - 1)]].id;
                        h.team = t;
                        h.season = s.number;
                        h.player = p;
                        h.figure = figure;
                        r.season = h;
                    }
                }
            }
            for (const CareerPart& part : parts)
                offer(r.career, careerHolder(part, in.seasons, recordFigure(stat, part.total)));
        }
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace

// Returns a view into the static table, so callers may keep it.
std::string_view recordStatName(RecordStat s) {
    return infoOf(s).name;
}

std::string_view recordStatKey(RecordStat s) {
    return infoOf(s).key;
}

bool isLongestPlay(RecordStat s) {
    return s == RecordStat::longestRun || s == RecordStat::longestPass ||
           s == RecordStat::longestReturn || s == RecordStat::longestFieldGoal;
}

// Works on any row laid out by stat columns, whether a game, a season or a career. The longest
// plays are meaningful as they come, since they are read and not summed.
long recordFigure(RecordStat s, const CareerRow& line) {
    using namespace stat;
    auto f = [&](int c) { return line[static_cast<std::size_t>(c)]; };
    switch (s) {
    case RecordStat::passingYards: return f(passYards);
    case RecordStat::passingTouchdowns: return f(passTouchdowns);
    case RecordStat::rushingYards: return f(rushYards);
    case RecordStat::rushingTouchdowns: return f(rushTouchdowns);
    case RecordStat::receivingYards: return f(receivingYards);
    case RecordStat::receivingTouchdowns: return f(receivingTouchdowns);
    case RecordStat::interceptions: return f(interceptions);
    case RecordStat::sacks: return f(sacks);
    case RecordStat::tackles: return f(tackles);
    case RecordStat::fieldGoals: return sumOfColumns(fieldGoalsGoodColumns, f);
    // Two touchdowns, one field goal, three converts and one single make 6 * 2 + 3 * 1 + 3 + 1 =
    // 19.
    case RecordStat::points:
        return 6 * sumOfColumns(touchdownColumns, f) + 3 * sumOfColumns(fieldGoalsGoodColumns, f) +
               f(convertsGood) + sumOfColumns(singleColumns, f);
    case RecordStat::longestRun: return f(rushLong);
    case RecordStat::longestPass: return f(receivingLong);
    // The four kinds of return are kept in separate columns; the greatest of them counts.
    case RecordStat::longestReturn:
        return std::max(
            {f(kickoffReturnLong), f(puntReturnLong), f(interceptionLong), f(fumbleReturnLong)});
    case RecordStat::longestFieldGoal: return f(fgLong);
    }
    // Reached only for a value outside the enum. Callers treat 0 as no record.
    return 0;
}

// The list is static because HallOfFamer::rule and the result of hallOfFameRuleMet point into it.
// Order matters within a group: the first rule met is the one shown with the player.
const std::vector<HallOfFameRule>& hallOfFameRules() {
    using M = HallMeasure;
    using S = RecordStat;
    static const std::vector<HallOfFameRule> rules = {
        {"Quarterbacks", "QB", M::statistic, S::passingYards, 30000},
        {"Quarterbacks", "QB", M::statistic, S::passingTouchdowns, 200},
        {"Running backs", "RB F", M::statistic, S::rushingYards, 8000},
        {"Running backs", "RB F", M::statistic, S::rushingTouchdowns, 70},
        {"Receivers", "WB SB SE WR TE", M::statistic, S::receivingYards, 8000},
        {"Receivers", "WB SB SE WR TE", M::statistic, S::receivingTouchdowns, 60},
        {"Defensive linemen", "DE DT", M::statistic, S::sacks, 70},
        {"Linebackers", "OLB MLB", M::statistic, S::tackles, 550},
        {"Linebackers", "OLB MLB", M::statistic, S::sacks, 50},
        {"Defensive backs", "CB S DH", M::statistic, S::interceptions, 25},
        {"Defensive backs", "CB S DH", M::statistic, S::tackles, 500},
        {"Kickers", "K P", M::statistic, S::fieldGoals, 300},
        {"Offensive linemen", "C G T", M::startingSeasons, S::passingYards, 10},
    };
    return rules;
}

// The measure is tested before the stat is used: the linemen's rule carries passingYards merely to
// fill the field, and its unit must not appear.
std::string hallOfFameMarkText(const HallOfFameRule& rule, long figure) {
    if (rule.measure == HallMeasure::startingSeasons)
        return std::to_string(figure) + " seasons as a starter";
    return withThousands(figure) + " " + std::string(infoOf(rule.stat).unit);
}

std::string hallOfFameRuleText(const HallOfFameRule& rule) {
    return hallOfFameMarkText(rule, rule.threshold);
}

const HallOfFameRule* hallOfFameRuleMet(std::string_view position, const CareerRow& line,
                                        int startingSeasons) {
    const auto& rules = hallOfFameRules();
    // A position that no group lists is handled like an empty one: the player is then held against
    // every statistic rule, and the starting-seasons rule is passed over.
    const bool known =
        !position.empty() && std::any_of(rules.begin(), rules.end(), [&](const HallOfFameRule& r) {
            return hasPosition(r.positions, position);
        });
    for (const HallOfFameRule& r : rules) {
        if (known ? !hasPosition(r.positions, position) : r.measure != HallMeasure::statistic)
            continue;
        const long figure =
            r.measure == HallMeasure::statistic ? recordFigure(r.stat, line) : startingSeasons;
        // A quarterback with 28,000 yards and 210 touchdown passes fails the 30,000 rule, then
        // meets the 200 rule, and that second rule is returned.
        if (figure >= r.threshold) return &r;
    }
    return nullptr;
}

bool RecordBook::any() const {
    return std::any_of(league.begin(), league.end(),
                       [](const StatRecords& r) { return r.game || r.season || r.career; });
}

// Careers come first, since the parts and the game lines are made from them. `all` must not be
// changed after it is filled: the rankings and the hall below keep pointers to its elements.
RecordBook recordBook(const RecordsInput& in) {
    RecordBook book;
    book.teams = in.teams;
    // Takes the input's seasons as oldest first; the numbers are read from the two ends, not
    // searched for.
    if (!in.seasons.empty()) {
        book.firstSeason = in.seasons.front().number;
        book.lastSeason = in.seasons.back().number;
    }
    const Careers c = careersOf(in);
    const std::vector<CareerPart> all = careerParts(c, in.seasons, 0);
    const std::vector<GameLine> games = gameLines(in, c);
    book.league = recordsOf(in, c, games, all, 0);
    // Runs over the league file's teams, so a team without a single record still gets its entry
    // and franchises can be indexed by team number.
    for (std::size_t t = 1; t <= in.teams.size(); ++t) {
        const int team = static_cast<int>(t);
        book.franchises.push_back(
            TeamRecords{team, recordsOf(in, c, games, careerParts(c, in.seasons, team), team)});
    }

    for (RecordStat stat : allRecordStats) {
        if (isLongestPlay(stat)) continue;
        Leaders l;
        l.stat = stat;
        std::vector<std::pair<long, const CareerPart*>> ranked;
        for (const CareerPart& part : all)
            if (long f = recordFigure(stat, part.total); f > 0) ranked.emplace_back(f, &part);
        // Being stable, this leaves equal figures in the order of careerParts, so the career that
        // began earlier ranks higher, also at the cut after the last row.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < ranked.size() && i < allTimeLeaderCount; ++i)
            l.rows.push_back(careerHolder(*ranked[i].second, in.seasons, ranked[i].first));
        book.leaders.push_back(std::move(l));
    }

    // The hall: the retired players of the newest register.
    const PlayerRegister* reg = nullptr;
    // Each later register replaces the one before, which leaves the newest; seasons without a
    // register are passed over.
    for (const RecordSeason& s : in.seasons)
        if (s.players) reg = &*s.players;
    if (reg) {
        // Careers known only by name are left out, as they have no number to match a registered
        // player with. careersOf makes one career per number, so no entry is overwritten.
        std::map<int, const CareerPart*> partOf;
        for (const CareerPart& part : all)
            if (part.career->id != 0) partOf[part.career->id] = &part;
        for (const RegisteredPlayer& p : reg->players) {
            if (p.active()) continue;
            const auto it = partOf.find(p.id);
            if (it == partOf.end()) continue; // never played a season the league keeps
            const CareerPart& part = *it->second;
            std::string position;
            int starts = 0;
            std::vector<int> teams;
            // Seasons come oldest first, so teams are listed in the order he joined them and
            // position ends up as that of the last season with a known role.
            for (const Appearance& a : part.career->seasons) {
                if (std::find(teams.begin(), teams.end(), a.team) == teams.end())
                    teams.push_back(a.team);
                const auto& roles = in.seasons[a.season].roles;
                // A season without a roster entry for him adds no start and leaves the position
                // found earlier, but its team has already been counted.
                if (static_cast<std::size_t>(a.team) > roles.size()) continue;
                const auto& roster = roles[static_cast<std::size_t>(a.team - 1)];
                if (static_cast<std::size_t>(a.player) > roster.size()) continue;
                const PlayerRole& role = roster[static_cast<std::size_t>(a.player - 1)];
                position = role.position;
                if (role.starter) ++starts;
            }
            // The total covers the whole career with all teams, so a player may reach a threshold
            // that he met with no single team.
            const HallOfFameRule* rule = hallOfFameRuleMet(position, part.total, starts);
            if (!rule) continue;
            HallOfFamer h;
            h.player = careerHolder(part, in.seasons,
                                    rule->measure == HallMeasure::statistic
                                        ? recordFigure(rule->stat, part.total)
                                        : starts);
            // The newest register's spelling takes the place of the season file's.
            h.player.name = p.name;
            h.position = position;
            h.retired = p.retired;
            h.inducted = p.retired + 1;
            h.rule = rule;
            h.teams = std::move(teams);
            book.hallOfFame.push_back(std::move(h));
        }
        // Players come out in register order; this puts them by season inducted and, within one
        // season, by register number.
        std::stable_sort(book.hallOfFame.begin(), book.hallOfFame.end(),
                         [](const HallOfFamer& a, const HallOfFamer& b) {
                             return a.inducted != b.inducted ? a.inducted < b.inducted
                                                             : a.player.id < b.player.id;
                         });
    }
    return book;
}

} // namespace duv
