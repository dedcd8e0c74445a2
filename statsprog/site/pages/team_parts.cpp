/*
 * Builds two HTML fragments about one team: its streaks with a record against each opponent, and
 * its players' statistics split by position. For the first, playedGames flattens the schedule or
 * the game records into scores seen from the team's side, streaksOf counts runs over that list,
 * and streaksAndRivals renders both. For the second, rosterTables sorts row indexes into groups
 * and groupTable turns a set of indexes into a table. The rows, the roster and the registrations
 * are parallel: index p must mean the same player in each.
 */
#include "statsprog/site/pages/team_parts.hpp"

#include "statsprog/site/positions.hpp"

#include <algorithm>
#include <map>

namespace duv::site {

std::vector<PlayedGame> playedGames(const LeagueSite& ls, int i) {
    std::vector<PlayedGame> out;
    if (ls.schedule) {
        // The schedule numbers teams from 1 while i and PlayedGame::opponent count from 0. Team i
        // = 0 is looked up as 1, and an opponent stored as 5 becomes index 4.
        const int team = i + 1;
        auto add = [&](int visitors, int home, const std::optional<GameOutcome>& r, bool playoff) {
            // A game without a result is left out altogether, so it neither ends a streak nor
            // counts as a 0-0 tie.
            if (!r || (visitors != team && home != team)) return;
            const bool atHome = home == team;
            const int opponent = (atHome ? visitors : home) - 1;
            out.push_back({opponent, teamLink(ls, opponent, ""),
                           atHome ? r->homeScore : r->visitorsScore,
                           atHome ? r->visitorsScore : r->homeScore, playoff});
        };
        // The order of appending matters: streaksOf takes the last element as the latest game, so
        // the playoffs have to follow the weeks.
        for (const ScheduleWeek& w : ls.schedule->weeks)
            for (const ScheduledGame& g : w.games) add(g.visitors, g.home, g.result, false);
        for (const PlayoffGame& g : ls.schedule->playoffs) add(g.visitors, g.home, g.result, true);
        return out;
    }
    // Without a schedule the records serve instead. Their team indexes already count from 0, so
    // they are compared with i directly, with no shift.
    for (const auto* list : {&ls.games, &ls.playoffs})
        for (const GameRef& g : *list) {
            const bool atHome = g.homeTeam == i;
            if (!atHome && g.visitorsTeam != i) continue;
            const RecordSide& other = atHome ? g.game->visitors : g.game->home;
            const int opponent = atHome ? g.visitorsTeam : g.homeTeam;
            out.push_back({opponent, sideName(ls, other, opponent, ""),
                           atHome ? g.game->home.score : g.game->visitors.score, other.score,
                           g.game->playoff});
        }
    return out;
}

Streaks streaksOf(const std::vector<PlayedGame>& games) {
    Streaks s;
    int won = 0, lost = 0, tied = 0;
    for (const PlayedGame& g : games) {
        // Each game raises one counter and clears the other two, so at most one is above zero
        // afterwards. For won, won, lost, tied, tied the counters end at 0, 0 and 2, giving
        // current 2 with currentTied set, longestWon 2 and longestLost 1.
        won = g.own > g.other ? won + 1 : 0;
        lost = g.own < g.other ? lost + 1 : 0;
        tied = g.own == g.other ? tied + 1 : 0;
        s.longestWon = std::max(s.longestWon, won);
        s.longestLost = std::max(s.longestLost, lost);
    }
    s.currentTied = tied > 0;
    // When nothing was won or tied last, the loss count is negated. An empty list gives 0 here,
    // which streakText shows as "None".
    s.current = tied > 0 ? tied : won > 0 ? won : -lost;
    return s;
}

namespace {

std::string streakText(const Streaks& s) {
    // The tie flag has to be tested first: a run of ties is also a positive count, and would
    // otherwise read as "Won 2".
    if (s.currentTied) return "Tied " + std::to_string(s.current);
    if (s.current > 0) return "Won " + std::to_string(s.current);
    if (s.current < 0) return "Lost " + std::to_string(-s.current);
    return "None";
}

// A figure cell of a player's attribute, "" when unknown.
std::string ageOf(const TeamInfo& info, std::size_t p) {
    // The registration takes precedence; the career figures in the roster remark are read only for
    // a player who has none.
    if (info.registered[p]) return std::to_string(info.registered[p]->age);
    if (info.roster[p])
        if (const auto career = remarkCareer(info.roster[p]->remark))
            return std::to_string(career->age);
    return "";
}

std::string importOf(const TeamInfo& info, std::size_t p) {
    if (info.registered[p]) return info.registered[p]->import ? "I" : "N";
    if (info.roster[p]) return info.roster[p]->ratings[rating::import] == 1 ? "I" : "N";
    return "";
}

// A table of `players` (indexes into `rows`) with the fields that are not 0 for all of them.
std::string groupTable(const std::string& caption, const std::vector<StatField>& fields,
                       const std::vector<SectionRow>& rows, const std::vector<std::size_t>& players,
                       const TeamInfo* info) {
    // Points into `fields`, which must outlive this call. The order of the fields is kept, and a
    // negative figure keeps its column, since the test is for not 0.
    std::vector<const StatField*> shown;
    for (const StatField& f : fields)
        if (std::any_of(players.begin(), players.end(),
                        [&](std::size_t p) { return f.value(rows[p].line) != 0; }))
            shown.push_back(&f);
    Table t;
    t.caption = caption;
    t.headings = {"NAME"};
    // These four headings and the four cells added for each player below depend on the same `info`
    // test and must stay in the same order, or the columns shift.
    if (info) t.headings.insert(t.headings.end(), {"NO.", "POS", "AGE", "N/I"});
    for (const StatField* f : shown) t.headings.push_back(escape(f->heading));
    for (std::size_t p : players) {
        std::vector<TableCell> row{TableCell(rows[p].nameHtml, true)};
        if (info) {
            const auto& r = info->roster[p];
            // A copy, so that removing the '#' leaves the roster untouched: "#12" becomes "12". A
            // player without a roster entry gets an empty cell.
            std::string number = r ? r->jersey : std::string();
            if (!number.empty() && number[0] == '#') number.erase(0, 1);
            row.emplace_back(escape437(number));
            row.emplace_back(r ? escape437(r->firstPosition) : std::string(), true);
            row.emplace_back(ageOf(*info, p));
            row.emplace_back(importOf(*info, p), true);
        }
        for (const StatField* f : shown)
            row.emplace_back(f->percent ? percentage(f->value(rows[p].line))
                                        : figure(f->value(rows[p].line), f->decimals));
        t.rows.push_back(std::move(row));
    }
    return render(t);
}

// The figures of a roster whose positions are not known: each group's main ones.
const std::vector<StatField>& unpositionedFields() {
    using namespace stat;
    auto col = [](int c) {
        return
            [c](const StatLine& l) { return static_cast<double>(l[static_cast<std::size_t>(c)]); };
    };
    // Static, so the list is built once and the returned reference stays valid for the pointers
    // groupTable takes.
    static const std::vector<StatField> fields{
        {"PASS YDS", col(passYards)},
        {"RUSH YDS", col(rushYards)},
        {"REC YDS", col(receivingYards)},
        {"TD",
         [](const StatLine& l) {
             return static_cast<double>(sumOfColumns(
                 touchdownColumns, [&](int c) { return l[static_cast<std::size_t>(c)]; }));
         }},
        {"TACKLES", col(tackles)},
        {"SACKS", col(sacks)},
        {"INT", col(interceptions)},
        {"CONV", col(convertsGood)},
        {"PUNTS", col(punts)}};
    return fields;
}

} // namespace

std::string streaksAndRivals(const LeagueSite& ls, int i) {
    const std::vector<PlayedGame> games = playedGames(ls, i);
    std::string s = "<h2 id=\"streaks\">Streaks and head to head</h2>\n";
    // The heading is returned even without games, so the "streaks" anchor exists either way.
    if (games.empty()) return s + note("No game played yet.");
    const Streaks st = streaksOf(games);
    s += "<ul class=\"inline facts\"><li>Current streak: <strong>" + streakText(st) +
         "</strong></li><li>Longest winning streak: <strong>" + std::to_string(st.longestWon) +
         "</strong></li><li>Longest losing streak: <strong>" + std::to_string(st.longestLost) +
         "</strong></li></ul>\n";
    if (std::any_of(games.begin(), games.end(), [](const PlayedGame& g) { return g.playoff; }))
        s += "<p class=\"small\">Streaks and records count the playoff games too.</p>\n";
    // Against each opponent: in the league's order, then the others by name.
    struct Record {
        std::string name;
        int won = 0, lost = 0, tied = 0;
        long pointsFor = 0, pointsAgainst = 0;
    };
    // The map's key fixes the row order. A league team is keyed by its index and an empty name;
    // outsiders share teamCount(), which follows the last index, and are told apart by name. With
    // 8 teams, index 3 gives {3, ""} and an outsider {8, name}.
    std::map<std::pair<int, std::string>, Record> against;
    for (const PlayedGame& g : games) {
        const int order = g.opponent >= 0 ? g.opponent : ls.teamCount();
        Record& r = against[{order, g.opponent >= 0 ? std::string() : g.opponentName}];
        r.name = g.opponentName;
        (g.own > g.other ? r.won : g.own < g.other ? r.lost : r.tied) += 1;
        r.pointsFor += g.own;
        r.pointsAgainst += g.other;
    }
    Table t;
    t.caption = "Against each opponent";
    t.headings = {"Opponent", "W", "L", "T", "PF", "PA"};
    for (const auto& [key, r] : against)
        t.rows.push_back({TableCell(r.name, true), std::to_string(r.won), std::to_string(r.lost),
                          std::to_string(r.tied), std::to_string(r.pointsFor),
                          std::to_string(r.pointsAgainst)});
    return s + render(t);
}

std::string rosterTables(const LeagueSite& ls, int i, const std::vector<SectionRow>& rows) {
    const TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
    const auto& groups = positionGroups();
    // One filled roster slot is enough to group by position; players with empty slots are then
    // handled one by one below.
    const bool known = std::any_of(info.roster.begin(), info.roster.end(),
                                   [](const auto& r) { return r.has_value(); });
    if (!known) {
        std::vector<std::size_t> all(rows.size());
        for (std::size_t p = 0; p < all.size(); ++p) all[p] = p;
        return note("The season's folder keeps no team file: the players are not grouped by "
                    "position.") +
               groupTable("Every player of " + escape437(ls.team(i).name), unpositionedFields(),
                          rows, all, nullptr);
    }
    // One list of row indexes per group. A player without a roster entry goes to the last group,
    // the same one positionGroupOf gives for an unknown code. Indexes are added in ascending
    // order, so each table keeps the order of `rows`.
    std::vector<std::vector<std::size_t>> members(groups.size());
    for (std::size_t p = 0; p < rows.size(); ++p)
        members[info.roster[p] ? positionGroupOf(info.roster[p]->firstPosition) : groups.size() - 1]
            .push_back(p);
    std::string s;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (!members[g].empty())
            s += groupTable(std::string(groups[g].name), groups[g].fields, rows, members[g], &info);
    return s;
}

} // namespace duv::site
