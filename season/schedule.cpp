// The schedule file and the drawing of a regular season's weeks.
#include "season/schedule.hpp"

#include "season/line_reader.hpp"

#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/files.hpp"
#include "season/playoffs.hpp"
#include "season/season_file.hpp"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <numeric>
#include <set>
#include <stdexcept>
#include <utility>

namespace duv {

using lines::fields;
using lines::LineReader;

namespace {

// Written by scheduleText() and compared exactly by ScheduleParser::line(), so changing it makes
// existing schedule files unreadable.
constexpr const char* headerLine = "DUV SCHEDULE 1";
constexpr int maxScore = 9999;
// Bounds both the GAMES line of a file and the number asked for when a schedule is drawn.
constexpr int maxGamesPerTeam = 500;

// An index 0..n-1 from one draw.
int drawIndex(Random& rng, int n) {
    // A draw below 1 counts as 1, which keeps the index from going negative; the upper end relies
    // on pick() giving no more than n.
    return std::max(1, pick(rng, n)) - 1;
}

// Swaps each place, from the last down, with a drawn place at or before it. It takes size - 1
// draws, and none for an empty or one-item list. Adding, dropping or reordering shuffles changes
// which schedule a given generator state produces.
template <class T> void shuffle(std::vector<T>& v, Random& rng) {
    for (std::size_t i = v.size(); i > 1; --i)
        std::swap(v[i - 1], v[static_cast<std::size_t>(drawIndex(rng, static_cast<int>(i)))]);
}

using Pair = std::pair<int, int>; // two positions 0..n-1

// The rounds of a single round robin by the circle method: positions 0..N-2 turn around the
// fixed position N-1; with an odd number of teams the fixed position is nobody and its
// partner has the week off.
std::vector<std::vector<Pair>> circleRounds(int n) {
    // With 4 teams there are 4 slots and 3 rounds: (0,3)(1,2), then (1,3)(2,0), then (2,3)(0,1).
    // With 5 teams there are 6 slots and 5 rounds, the first being (1,4)(2,3) with position 0 off.
    const int slots = n % 2 == 0 ? n : n + 1;
    const int turning = slots - 1;
    std::vector<std::vector<Pair>> rounds;
    for (int k = 0; k < turning; ++k) {
        std::vector<Pair> round;
        // True only for an even n; for an odd n the fixed position equals n, which is no team, and
        // the pair is left out.
        if (turning < n) round.emplace_back(k, turning);
        // The partners stand i steps on either side of k. Adding `turning` before the remainder
        // keeps the second position from being negative.
        for (int i = 1; i < slots / 2; ++i)
            round.emplace_back((k + i) % turning, (k - i + turning) % turning);
        rounds.push_back(std::move(round));
    }
    return rounds;
}

// Hosts for a set of games so that every team hosts and visits equally often, give or take
// one: each team of an odd number of games is joined to an extra vertex, which makes every
// degree even; the edges then split into closed trails, and a closed trail walked round gives
// every vertex as many games in as out. The extra edges are dropped again. Returns for every
// pair whether its first position hosts.
std::vector<bool> balancedHosts(int n, const std::vector<Pair>& games, Random& rng) {
    // The real games keep the first indices and the extra edges follow them, so cutting the result
    // to games.size() at the end removes exactly the extra ones.
    std::vector<Pair> edges = games;
    std::vector<int> degree(static_cast<std::size_t>(n) + 1, 0);
    for (const Pair& e : games) {
        ++degree[static_cast<std::size_t>(e.first)];
        ++degree[static_cast<std::size_t>(e.second)];
    }
    // The number of odd-degree teams in any set of games is even, so the extra vertex n ends up
    // with an even degree as well. A team with 3 games gets a fourth edge, walks 2 in and 2 out,
    // and keeps a 2-1 split once that edge is dropped.
    for (int v = 0; v < n; ++v)
        if (degree[static_cast<std::size_t>(v)] % 2 != 0) edges.emplace_back(v, n);
    std::vector<std::vector<std::size_t>> adjacent(static_cast<std::size_t>(n) + 1);
    std::vector<std::size_t> order(edges.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The order in which edges enter the lists decides which trail is walked, and so which of the
    // balanced solutions comes out.
    shuffle(order, rng);
    for (std::size_t e : order) {
        adjacent[static_cast<std::size_t>(edges[e].first)].push_back(e);
        adjacent[static_cast<std::size_t>(edges[e].second)].push_back(e);
    }
    std::vector<bool> used(edges.size(), false);
    std::vector<bool> firstHosts(edges.size(), false);
    // The place reached in each vertex's list. Every edge stands in two lists, so those used from
    // the other end are skipped, and no list is scanned twice.
    std::vector<std::size_t> next(static_cast<std::size_t>(n) + 1, 0);
    // Vertex n is included, so that edges not reached from the teams are walked too. The inner
    // loop leaves a start only when it has no unused edge left, which covers several trails
    // through the same vertex.
    for (int start = 0; start <= n; ++start) {
        int at = start;
        for (;;) {
            auto& list = adjacent[static_cast<std::size_t>(at)];
            std::size_t& k = next[static_cast<std::size_t>(at)];
            while (k < list.size() && used[list[k]]) ++k;
            if (k == list.size()) {
                if (at == start) break;
                at = start; // cannot happen with even degrees; start again to be safe
                continue;
            }
            const std::size_t e = list[k];
            used[e] = true;
            // Walked from `at` to the other end: `at` plays away, the other end hosts.
            const int other = edges[e].first == at ? edges[e].second : edges[e].first;
            // For the games (0,1), (1,2), (2,0) walked 0 to 1 to 2 and back to 0, the value is
            // false for all three: the second position hosts each time, and every team hosts once
            // and visits once.
            firstHosts[e] = edges[e].first == other;
            at = other;
        }
    }
    firstHosts.resize(games.size());
    return firstHosts;
}

// Weeks for a list of games, a team at most once a week: each week takes games in order of
// how many games their teams still have to play, so no team is left with a long tail.
std::vector<std::vector<Pair>> packWeeks(int n, std::vector<Pair> games) {
    std::vector<std::vector<Pair>> weeks;
    while (!games.empty()) {
        // Counted anew for each week, because the games just placed change which teams have the
        // most left to play.
        std::vector<int> left(static_cast<std::size_t>(n), 0);
        for (const Pair& g : games) {
            ++left[static_cast<std::size_t>(g.first)];
            ++left[static_cast<std::size_t>(g.second)];
        }
        // The stable sort keeps equal weights in their present order, so the same input gives the
        // same weeks.
        std::stable_sort(games.begin(), games.end(), [&left](const Pair& a, const Pair& b) {
            auto weight = [&left](const Pair& g) {
                return left[static_cast<std::size_t>(g.first)] +
                       left[static_cast<std::size_t>(g.second)];
            };
            return weight(a) > weight(b);
        });
        std::vector<bool> busy(static_cast<std::size_t>(n), false);
        std::vector<Pair> week, rest;
        // The first game in the list always finds both teams free, so each pass places at least
        // one game and the outer loop ends. With 3 teams and (0,1), (0,2), (1,2), each week can
        // take only one game, giving three weeks.
        for (const Pair& g : games) {
            if (!busy[static_cast<std::size_t>(g.first)] &&
                !busy[static_cast<std::size_t>(g.second)]) {
                busy[static_cast<std::size_t>(g.first)] = busy[static_cast<std::size_t>(g.second)] =
                    true;
                week.push_back(g);
            } else {
                rest.push_back(g);
            }
        }
        weeks.push_back(std::move(week));
        games = std::move(rest);
    }
    return weeks;
}

// --- Reading ---------------------------------------------------------------------------

// "V,H" or "V,H,VS,HS,RECORD" from field `first` on.
void readGame(const LineReader& r, const std::vector<std::string_view>& f, int teamCount,
              int& visitors, int& home, std::optional<GameOutcome>& result) {
    // The count includes the line's kind in f[0]: 3 for a game still to be played, 6 for a played
    // one. The code after these checks relies on r.fail() not returning.
    if (f.size() != 3 && f.size() != 6)
        r.fail("a game is visitors,home or visitors,home,"
               "visitors' score,home score,record");
    visitors = r.team(f[1], teamCount);
    home = r.team(f[2], teamCount);
    if (visitors == home) r.fail("a team cannot play itself");
    if (f.size() == 6) {
        GameOutcome o;
        o.visitorsScore = static_cast<int>(r.number(f[3], 0, maxScore, "a score"));
        o.homeScore = static_cast<int>(r.number(f[4], 0, maxScore, "a score"));
        o.record = std::string(f[5]);
        // An empty record name is accepted: a result may stand without a record file.
        if (!o.record.empty() && (!isPlainFileName(o.record) || isTemporaryFileName(o.record) ||
                                  !o.record.ends_with(".json")))
            r.fail("the game record " + quotedItem(o.record) +
                   " is not a plain file name ending in .json");
        result = std::move(o);
    }
}

// Writes the form that readGame() takes, without the line's kind: "3,7" for an unplayed game,
// "3,7,21,14,a.json" for a played one. With no record name the last comma is still written, so a
// result has the same number of commas either way.
std::string gameFields(int visitors, int home, const std::optional<GameOutcome>& result) {
    std::string s;
    s.reserve(32 + (result ? result->record.size() : 0));
    auto number = [&s](int v) {
        // An int needs at most 11 characters, sign included, so to_chars cannot run out of room
        // and its error code is not looked at.
        char digits[16];
        s.append(digits, static_cast<std::size_t>(
                             std::to_chars(digits, digits + sizeof digits, v).ptr - digits));
    };
    number(visitors);
    s += ',';
    number(home);
    if (result) {
        s += ',';
        number(result->visitorsScore);
        s += ',';
        number(result->homeScore);
        s += ',';
        s += result->record;
    }
    return s;
}

} // namespace

bool Schedule::isHuman(int team) const {
    return std::find(humans.begin(), humans.end(), team) != humans.end();
}

// Playoff games count here, unlike in playedRegularGames().
bool Schedule::anyPlayed() const {
    for (const ScheduleWeek& w : weeks)
        for (const ScheduledGame& g : w.games)
            if (g.result) return true;
    for (const PlayoffGame& g : playoffs)
        if (g.result) return true;
    return false;
}

int Schedule::regularGames() const {
    int n = 0;
    for (const ScheduleWeek& w : weeks) n += static_cast<int>(w.games.size());
    return n;
}

int Schedule::playedRegularGames() const {
    int n = 0;
    for (const ScheduleWeek& w : weeks)
        for (const ScheduledGame& g : w.games)
            if (g.result) ++n;
    return n;
}

// A schedule without games counts as over, since both counts are then 0.
bool Schedule::regularSeasonOver() const {
    return playedRegularGames() == regularGames();
}

// Only the last extension is cut: "A.B.DAT" gives "A.B". A name whose only dot comes first, such
// as ".DAT", is kept whole, since cutting it would leave nothing.
std::string leagueStem(const std::string& leagueFileName) {
    const std::size_t dot = leagueFileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? leagueFileName : leagueFileName.substr(0, dot);
}

// League files that differ only in their extension share one schedule name: "ABC.DAT" and
// "ABC.LGE" both give "ABC.SCH".
std::string scheduleFileName(const std::string& leagueFileName) {
    return leagueStem(leagueFileName) + ".SCH";
}

// `week` counts from 1 and must exist in the schedule; it is not checked here. The teams come out
// in rising order.
std::vector<int> byesOf(const Schedule& schedule, int week) {
    // One place more than there are teams, so team numbers index it directly and place 0 stays
    // unused.
    std::vector<bool> plays(static_cast<std::size_t>(schedule.teamCount()) + 1, false);
    for (const ScheduledGame& g : schedule.weeks[static_cast<std::size_t>(week - 1)].games)
        plays[static_cast<std::size_t>(g.visitors)] = plays[static_cast<std::size_t>(g.home)] =
            true;
    std::vector<int> byes;
    for (int t = 1; t <= schedule.teamCount(); ++t)
        if (!plays[static_cast<std::size_t>(t)]) byes.push_back(t);
    return byes;
}

// The order of the lines is part of the format: the parser refuses a TEAM line after a HUMAN or
// WEEK line, a HUMAN line after a WEEK line, and weeks after PLAYOFFS.
std::string scheduleText(const Schedule& s) {
    std::string text;
    // Only an estimate to save reallocations: 4 teams and 3 weeks reserve 256 + 32 * 4 * 5 = 896
    // bytes. A longer text still fits by growing.
    text.reserve(256 + 32 * static_cast<std::size_t>(s.teamCount()) * (s.weeks.size() + 2));
    // One line: its parts and CR LF, appended in place.
    auto line = [&text](std::initializer_list<std::string_view> parts) {
        // The parts are often views of temporary strings made in the call; they live until the
        // call ends, so they must be copied here and not kept.
        for (std::string_view p : parts) text += p;
        text += "\r\n";
    };
    line({headerLine});
    line({"LEAGUE,", s.leagueFile});
    line({"SEED,", std::to_string(s.seed)});
    line({"GAMES,", std::to_string(s.gamesPerTeam)});
    for (int t = 1; t <= s.teamCount(); ++t)
        line({"TEAM,", std::to_string(t), ",", s.teams[static_cast<std::size_t>(t - 1)]});
    for (int t : s.humans) line({"HUMAN,", std::to_string(t)});
    for (int w = 1; w <= static_cast<int>(s.weeks.size()); ++w) {
        line({"WEEK,", std::to_string(w)});
        for (const ScheduledGame& g : s.weeks[static_cast<std::size_t>(w - 1)].games)
            line({"GAME,", gameFields(g.visitors, g.home, g.result)});
        // Worked out from the week's games at each writing, so these lines follow the games
        // without being stored.
        for (int t : byesOf(s, w)) line({"BYE,", std::to_string(t)});
    }
    // The playoff games and the champion are written only along with brackets; without any, they
    // would not reach the file.
    if (!s.brackets.empty()) {
        line({"PLAYOFFS"});
        for (const PlayoffBracket& b : s.brackets) {
            line({"BRACKET,", b.name});
            std::string seeds = "SEEDS";
            for (int t : b.seeds) seeds += "," + std::to_string(t);
            line({seeds});
        }
        for (const PlayoffGame& g : s.playoffs)
            line({"PLAYOFF,", gameFields(g.visitors, g.home, g.result)});
        // Team numbers start at 1, which leaves 0 to mean that there is no champion yet.
        if (s.champion != 0) line({"CHAMPION,", std::to_string(s.champion)});
    }
    return text;
}

namespace {

// The reading of a schedule file, one line at a time: the head (league, seed, games, teams,
// humans), the weeks and their games, then the playoffs. Each kind of line is checked where
// it stands; the whole is checked at the end.
struct ScheduleParser {
    explicit ScheduleParser(const std::string& fileName) : r{fileName} {}

    Schedule s;
    LineReader r;
    // Flags rather than tests of the values, because a value such as seed 0 can be a real one.
    bool seenLeague = false, seenSeed = false, seenGames = false, inPlayoffs = false;
    // The teams already met in the week being read; a WEEK line empties it.
    std::set<int> weekTeams;

    void line(std::string_view line);
    Schedule finish(const std::string& fileName);

  private:
    using Fields = std::vector<std::string_view>;
    void needFields(const Fields& f, std::size_t count);
    bool headLine(std::string_view line, const Fields& f);
    bool weekLine(const Fields& f);
    bool playoffLine(std::string_view line, const Fields& f);
};

// `count` includes the kind in f[0], which is why the message names one less.
void ScheduleParser::needFields(const Fields& f, std::size_t count) {
    if (f.size() != count)
        r.fail(std::string(f[0]) + " takes " + std::to_string(count - 1) + " field" +
               (count == 2 ? "" : "s"));
}

void ScheduleParser::line(std::string_view line) {
    // Counted before anything is checked, and for blank lines too, so that an error names the line
    // as an editor shows it.
    ++r.lineNumber;
    if (r.lineNumber == 1) {
        if (line != headerLine)
            r.fail("not a schedule file (the first line is not \"" + std::string(headerLine) +
                   "\")");
        return;
    }
    if (line.empty()) return;
    const Fields f = fields(line);
    // Each of the three returns false only for a kind it does not know, so at most one of them
    // acts on a line, and a line refused by all three is unknown.
    if (!headLine(line, f) && !weekLine(f) && !playoffLine(line, f))
        r.fail("unknown line " + quotedItem(line));
}

bool ScheduleParser::headLine(std::string_view line, const Fields& f) {
    const std::string_view kind = f[0];
    // The number of teams read so far. TEAM lines must come before the lines that refer to teams,
    // so for those it is the final number.
    const int n = s.teamCount();
    if (kind == "LEAGUE") {
        needFields(f, 2);
        if (seenLeague) r.fail("a second LEAGUE line");
        s.leagueFile = std::string(f[1]);
        if (!isPlainFileName(s.leagueFile)) r.fail("the league file name is not plain");
        seenLeague = true;
    } else if (kind == "SEED") {
        needFields(f, 2);
        std::uint64_t seed = 0;
        if (!parseWholeNumber(f[1], seed)) r.fail("the seed must be a whole number");
        s.seed = seed;
        seenSeed = true;
    } else if (kind == "GAMES") {
        needFields(f, 2);
        s.gamesPerTeam = static_cast<int>(r.number(f[1], 1, maxGamesPerTeam, "the games per team"));
        seenGames = true;
    } else if (kind == "TEAM") {
        // More than three fields is allowed, since commas in a name split it further.
        if (f.size() < 3) r.fail("TEAM takes a number and a name");
        if (!s.weeks.empty() || !s.humans.empty()) r.fail("a TEAM line after the weeks");
        const long t = r.number(f[1], 1, maxScheduleTeams, "a team number");
        // Numbers in unbroken order leave no gaps or duplicates, so team t is always found at
        // teams[t - 1].
        if (t != n + 1) r.fail("the teams must be numbered 1, 2, ... in order");
        // The name is the rest of the line: it may hold commas.
        s.teams.emplace_back(line.substr(f[0].size() + f[1].size() + 2));
    } else if (kind == "HUMAN") {
        needFields(f, 2);
        if (!s.weeks.empty()) r.fail("a HUMAN line after the weeks");
        const int t = r.team(f[1], n);
        if (s.isHuman(t)) r.fail("team " + std::to_string(t) + " is named twice");
        s.humans.push_back(t);
    } else {
        return false;
    }
    return true;
}

bool ScheduleParser::weekLine(const Fields& f) {
    const std::string_view kind = f[0];
    const int n = s.teamCount();
    if (kind == "WEEK") {
        needFields(f, 2);
        if (inPlayoffs) r.fail("a week after the playoffs");
        // The range only bounds the number while it is read; the comparison with the weeks already
        // held is what decides.
        if (r.number(f[1], 1, 1000000, "a week number") != static_cast<long>(s.weeks.size()) + 1)
            r.fail("the weeks must be numbered 1, 2, ... in order");
        s.weeks.emplace_back();
        weekTeams.clear();
    } else if (kind == "GAME") {
        if (s.weeks.empty() || inPlayoffs) r.fail("a game outside a week");
        ScheduledGame g;
        readGame(r, f, n, g.visitors, g.home, g.result);
        // insert() reports false for a team already present. readGame() has ruled out a team
        // against itself, so a failure here means an earlier game of the same week.
        if (!weekTeams.insert(g.visitors).second || !weekTeams.insert(g.home).second)
            r.fail("a team plays twice in week " + std::to_string(s.weeks.size()));
        s.weeks.back().games.push_back(std::move(g));
    } else if (kind == "BYE") {
        needFields(f, 2);
        if (s.weeks.empty() || inPlayoffs) r.fail("a bye outside a week");
        r.team(f[1], n); // derived from the games; checked, not kept
    } else {
        return false;
    }
    return true;
}

bool ScheduleParser::playoffLine(std::string_view line, const Fields& f) {
    const std::string_view kind = f[0];
    const int n = s.teamCount();
    if (kind == "PLAYOFFS") {
        needFields(f, 1);
        if (inPlayoffs) r.fail("a second PLAYOFFS line");
        inPlayoffs = true;
    } else if (kind == "BRACKET") {
        // Once a playoff game has been read the brackets are closed, so the games cannot refer to
        // seeds that change later.
        if (!inPlayoffs || !s.playoffs.empty()) r.fail("a bracket outside the playoffs' head");
        s.brackets.push_back(PlayoffBracket{std::string(line.substr(kind.size() + 1)), {}});
    } else if (kind == "SEEDS") {
        // The second test allows one SEEDS line per bracket, and the sizes 2 to 5 are the kind
        // plus one to four teams.
        if (s.brackets.empty() || !s.brackets.back().seeds.empty() || f.size() < 2 || f.size() > 5)
            r.fail("SEEDS follows its BRACKET line with one to four teams");
        for (std::size_t i = 1; i < f.size(); ++i) {
            const int t = r.team(f[i], n);
            // Looks through all brackets, the current one included. Seeds are added one at a time,
            // so "SEEDS,3,3" is caught at its second 3.
            for (const PlayoffBracket& b : s.brackets)
                if (std::find(b.seeds.begin(), b.seeds.end(), t) != b.seeds.end())
                    r.fail("team " + std::to_string(t) + " is seeded twice");
            s.brackets.back().seeds.push_back(t);
        }
    } else if (kind == "PLAYOFF") {
        if (s.brackets.empty() || s.brackets.back().seeds.empty())
            r.fail("a playoff game before the seeds");
        if (s.champion != 0) r.fail("a playoff game after the champion");
        PlayoffGame g;
        readGame(r, f, n, g.visitors, g.home, g.result);
        if (g.result && g.result->visitorsScore == g.result->homeScore)
            r.fail("a playoff game cannot end tied");
        s.playoffs.push_back(std::move(g));
    } else if (kind == "CHAMPION") {
        needFields(f, 2);
        // A nonzero champion shows that the line has been seen, since r.team() is given the same
        // 1-based team numbers as elsewhere.
        if (!inPlayoffs || s.champion != 0) r.fail("CHAMPION belongs once after the playoffs");
        s.champion = r.team(f[1], n);
    } else {
        return false;
    }
    return true;
}

Schedule ScheduleParser::finish(const std::string& fileName) {
    // No line was ever handed in; the number is set to 1 so that the error points at the start of
    // the file.
    if (r.lineNumber == 0) {
        r.lineNumber = 1;
        r.fail("the file is empty");
    }
    // What is missing is reported at the line after the last one, where it could still have come.
    ++r.lineNumber;
    if (!seenLeague || !seenSeed || !seenGames) r.fail("the LEAGUE, SEED or GAMES line is missing");
    if (s.teamCount() < 2) r.fail("a schedule needs two teams at least");
    // Runs last because it looks at the playoffs as a whole, which single lines cannot show.
    requirePlayoffsConsistent(s, fileName);
    // A member is not moved implicitly on return, so without std::move the whole schedule would be
    // copied. The parser is used up afterwards.
    return std::move(s);
}

} // namespace

Schedule parseSchedule(std::string_view text, const std::string& fileName) {
    ScheduleParser parser(fileName);
    std::size_t pos = 0;
    // A line break at the very end does not produce an extra empty line, and a last line without
    // one is still read.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        // Takes both CR LF and plain LF endings. Only one CR is removed; a further one stays part
        // of the line.
        if (line.ends_with('\r')) line.remove_suffix(1);
        parser.line(line);
    }
    return parser.finish(fileName);
}

void requireScheduleMatchesLeague(const Schedule& schedule, const LeagueFile& league,
                                  const std::string& leagueFileName) {
    // The counts are compared first and end the loop before it starts if they differ, which keeps
    // both indexes in range. Names must agree place by place, so renaming or reordering teams in
    // the league also counts as a mismatch.
    bool same = schedule.teamCount() == league.teamCount;
    for (int t = 1; same && t <= league.teamCount; ++t)
        same = schedule.teams[static_cast<std::size_t>(t - 1)] ==
               league.teams[static_cast<std::size_t>(t - 1)].name;
    if (!same)
        throw DataError(shownFileName(scheduleFileName(leagueFileName)) +
                        " lists other teams than " + shownFileName(leagueFileName) +
                        "; make a new schedule with duv schedule --force");
}

std::optional<Schedule> readSchedule(const std::filesystem::path& dir,
                                     const std::string& leagueFileName, const LeagueFile& league) {
    const std::string name = scheduleFileName(leagueFileName);
    std::error_code ec;
    const std::filesystem::path path = dir / name;
    // The status is that of the name itself, so a link whose target is gone does not pass for "no
    // schedule yet"; it goes on to the read below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    // A schedule holds a few lines a game: anything far larger is refused before it is read.
    Schedule s = parseSchedule(
        readLimitedFile(path, shownFileName(name), maxScheduleBytes, "a schedule", Links::followed),
        name);
    requireScheduleMatchesLeague(s, league, leagueFileName);
    return s;
}

std::string gamesPerTeamProblem(int teamCount, int games) {
    // Tested first because generateWeeks() divides by n - 1 and relies on this function to refuse
    // fewer than two teams.
    if (teamCount < 2) return "a schedule needs two teams at least";
    if (teamCount > maxScheduleTeams)
        return "a schedule holds at most " + std::to_string(maxScheduleTeams) + " teams";
    if (games < 1 || games > maxGamesPerTeam)
        return "--games must be 1.." + std::to_string(maxGamesPerTeam);
    // Every game takes up two team places, so teams times games must be even: 5 teams with 3 games
    // each would need 15 places, or seven and a half games.
    if (teamCount % 2 != 0 && games % 2 != 0)
        return "with an odd number of teams (" + std::to_string(teamCount) +
               ") every team can play the same number of games only when it is even";
    return "";
}

std::vector<ScheduleWeek> generateWeeks(int n, int gamesPerTeam, Random& rng) {
    if (std::string problem = gamesPerTeamProblem(n, gamesPerTeam); !problem.empty())
        throw std::invalid_argument(problem);
    // Which team stands at which place of the circle.
    std::vector<int> teamAt(static_cast<std::size_t>(n));
    std::iota(teamAt.begin(), teamAt.end(), 1);
    // Everything up to the last step works on positions; this shuffle alone decides which team
    // gets which, so the fixed place in the circle is not tied to a team number.
    shuffle(teamAt, rng);

    const std::vector<std::vector<Pair>> rounds = circleRounds(n);
    // A leg is one full round robin of n - 1 games a team. 4 teams with 8 games give 2 legs and
    // remainder 2; 5 teams with 6 games give 1 leg and remainder 2. For an odd n the accepted
    // number of games is even and so is n - 1, which makes the remainder even.
    const int legs = gamesPerTeam / (n - 1);
    const int remainder = gamesPerTeam % (n - 1);

    struct Week {
        std::vector<Pair> games; // (visitors, home) as positions
    };
    std::vector<Week> weeks;
    std::vector<Pair> unpaired; // games whose hosts are still to be chosen
    // Runs parallel to `unpaired`: entry i tells where game i stands in `weeks`, so that its host
    // can be set later. The two must be filled and cleared together.
    std::vector<std::pair<std::size_t, std::size_t>> unpairedAt; // (week, game) of each

    auto addLeg = [&](const std::vector<std::size_t>& order) {
        for (std::size_t k : order) {
            Week w;
            for (const Pair& p : rounds[k]) {
                // weeks.size() is the index this week will have, because it is pushed only after
                // its games are in.
                unpairedAt.emplace_back(weeks.size(), w.games.size());
                unpaired.push_back(p);
                w.games.push_back(p);
            }
            weeks.push_back(std::move(w));
        }
    };

    // Legs in pairs: the second of a pair is the first with every host and visitor swapped.
    for (int leg = 1; leg + 1 <= legs; leg += 2) {
        std::vector<std::size_t> first(rounds.size()), second;
        std::iota(first.begin(), first.end(), std::size_t{0});
        shuffle(first, rng);
        second = first;
        // The return games use their own order of rounds, so the second leg does not simply repeat
        // the sequence of the first.
        shuffle(second, rng);
        const std::size_t startWeek = weeks.size();
        addLeg(first);
        // `unpaired` holds this leg alone at this point. For an even n a team has an odd number of
        // games in it and is one off balance; the mirrored leg cancels that exactly.
        const std::vector<bool> hosts = balancedHosts(n, unpaired, rng);
        std::vector<std::vector<Pair>> oriented(rounds.size());
        for (std::size_t i = 0; i < unpaired.size(); ++i) {
            auto [w, g] = unpairedAt[i];
            Pair& p = weeks[w].games[g];
            // The pair is from here on (visitors, home), so a first position that hosts has to
            // move to second place.
            if (hosts[i]) std::swap(p.first, p.second); // (visitors, home)
            // Filed by round number, not by week, since `second` lists rounds: `first` tells which
            // round was played in this week.
            oriented[first[w - startWeek]].push_back(p);
        }
        // Emptied so that these games, now settled, are not given hosts again by the final call.
        unpaired.clear();
        unpairedAt.clear();
        for (std::size_t k : second) {
            Week w;
            for (const Pair& p : oriented[k]) w.games.emplace_back(p.second, p.first);
            weeks.push_back(std::move(w));
        }
    }
    // The hosts of this leg stay open until the remainder has been added, so that both are
    // balanced as one set.
    if (legs % 2 != 0) {
        std::vector<std::size_t> order(rounds.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        shuffle(order, rng);
        addLeg(order);
    }
    if (remainder > 0) {
        if (n % 2 == 0) {
            // Whole rounds of a further leg: every team plays once in each.
            std::vector<std::size_t> order(rounds.size());
            std::iota(order.begin(), order.end(), std::size_t{0});
            shuffle(order, rng);
            // Different rounds of one leg, so no pairing occurs twice among the extra games.
            order.resize(static_cast<std::size_t>(remainder));
            addLeg(order);
        } else {
            // An odd number of teams and an even remainder: the pairs at remainder / 2 of the
            // circle's distances give every team two games per distance.
            std::vector<int> distances(static_cast<std::size_t>((n - 1) / 2));
            std::iota(distances.begin(), distances.end(), 1);
            shuffle(distances, rng);
            std::vector<Pair> games;
            for (int k = 0; k < remainder / 2; ++k)
                for (int a = 0; a < n; ++a)
                    games.emplace_back(a, (a + distances[static_cast<std::size_t>(k)]) % n);
            // These games do not form ready rounds, so they are packed greedily, and such a week
            // may leave more than one team off.
            for (std::vector<Pair>& week : packWeeks(n, std::move(games))) {
                Week w;
                for (const Pair& p : week) {
                    unpairedAt.emplace_back(weeks.size(), w.games.size());
                    unpaired.push_back(p);
                    w.games.push_back(p);
                }
                weeks.push_back(std::move(w));
            }
        }
    }
    // Covers the odd leg and the remainder together: 4 teams with 5 games each have all 5 open
    // here and come out 3-2 or 2-3. If only paired legs were drawn, the list is empty and nothing
    // is done.
    const std::vector<bool> hosts = balancedHosts(n, unpaired, rng);
    for (std::size_t i = 0; i < unpaired.size(); ++i) {
        auto [w, g] = unpairedAt[i];
        Pair& p = weeks[w].games[g];
        if (hosts[i]) std::swap(p.first, p.second);
    }

    std::vector<ScheduleWeek> out;
    for (const Week& w : weeks) {
        ScheduleWeek week;
        // Positions become team numbers only here; each game starts without a result.
        for (const Pair& p : w.games)
            week.games.push_back(ScheduledGame{teamAt[static_cast<std::size_t>(p.first)],
                                               teamAt[static_cast<std::size_t>(p.second)],
                                               {}});
        out.push_back(std::move(week));
    }
    return out;
}

} // namespace duv
