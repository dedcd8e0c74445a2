// The chances on the site: the playoff chances week by week, pre-game chances and the most
// exciting games.
#include "statsprog/site/pages/odds.hpp"

#include "common/cp437.hpp"
#include "season/playoffs.hpp"
#include "statsprog/site/pages/layout.hpp"

#include "statsprog/site/charts.hpp"

#include <algorithm>
#include <cstdio>

namespace duv::site {

namespace {

std::string num(double v) {
    return svgNumber(v);
}

// A chance as the pages show it: a whole percentage, "<1 %" and ">99 %" for what is neither
// impossible nor certain but rounds to it.
std::string chanceText(double c) {
    // Exactly 0 and exactly 1 miss both tests and print as 0 % and 100 %. For example 0.004 gives
    // "<1 %", 0.37 gives "37 %" and 0.996 gives ">99 %". The result holds entities, so it must not
    // be escaped again.
    if (c > 0 && c < 0.005) return "&lt;1&#160;%";
    if (c < 1 && c > 0.995) return "&gt;99&#160;%";
    return figure(100 * c) + "&#160;%";
}

// A chance in an SVG text (no entities): "37%".
std::string chanceLabel(double c) {
    // The limits are those of chanceText and have to stay equal to them, or the chart and the
    // table would show different figures. The plain "<" means that the caller must escape the
    // label.
    if (c > 0 && c < 0.005) return "<1%";
    if (c < 1 && c > 0.995) return ">99%";
    return figure(100 * c) + "%";
}

// The teams in the league file's order (so by division).
std::vector<int> teamsOf(const LeagueSite& ls) {
    // Numbers run from 1, as odds.find expects them; calls to ls.team and teamLink subtract 1.
    std::vector<int> teams;
    for (int t = 1; t <= ls.teamCount(); ++t) teams.push_back(t);
    return teams;
}

// Each team's playoff chance week by week: a panel a team, four a row, the weeks across and
// the chance up (dashed: 50 %), every week a dot and the last week's chance written beside it.
std::string chanceMultiples(const LeagueSite& ls, const OddsHistory& odds, int lastWeek) {
    const std::vector<int> teams = teamsOf(ls);
    const int columns = 4;
    // The margins leave a plot of 150 - 30 - 34 = 86 by 110 - 22 - 22 = 66 units. The right margin
    // is the wider one because the latest chance is written there.
    const double panelW = 150, panelH = 110, plotL = 30, plotR = 34, plotT = 22, plotB = 22;
    const double w = panelW * columns + 10;
    // Rounds up, so a last row that is not full still gets its height: 10 teams make (10 + 3) / 4
    // = 3 rows and a height of 34 + 330 = 364.
    const int rows = (static_cast<int>(teams.size()) + columns - 1) / columns;
    const double h = 34 + panelH * rows;
    const std::string title = "Playoff chances week by week: " + cp437ToUtf8(ls.data.league.name);
    std::string s = "<figure class=\"multiples\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                    "viewBox=\"0 0 " +
                    num(w) + " " + num(h) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
                    "\" role=\"img\" aria-label=\"" + escape(title) + "\">\n<title>" +
                    escape(title) + "</title>\n<text x=\"" + num(w / 2) +
                    "\" y=\"18\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\">" +
                    escape(title) + "</text>\n";
    for (std::size_t k = 0; k < teams.size(); ++k) {
        const int team = teams[k];
        // Panels fill from left to right, then down. The sixth one (k = 5) is in column 1 of row
        // 1, so its corner is at 155, 140.
        const double ox = 5 + panelW * static_cast<double>(k % columns);
        const double oy = 30 + panelH * static_cast<double>(k / columns);
        const double pw = panelW - plotL - plotR, ph = panelH - plotT - plotB;
        // Week 1 lies on the left edge and the last week on the right: with 5 weeks, week 3 is 86
        // * 2 / 4 = 43 units in, the middle. A single week is centred, which also avoids dividing
        // by zero.
        auto x = [&](int week) {
            return ox + plotL + (lastWeek <= 1 ? pw / 2 : pw * (week - 1) / (lastWeek - 1));
        };
        // SVG counts y downwards, so the chance is turned over: 1 is the top of the frame and 0
        // the bottom. The clamp keeps a point inside the frame whatever the figure.
        auto y = [&](double c) { return oy + plotT + ph * (1 - std::clamp(c, 0.0, 1.0)); };
        s += "<g><text x=\"" + num(ox + plotL) + "\" y=\"" + num(oy + 14) +
             "\" font-size=\"12\" font-weight=\"bold\">" +
             escape(cp437ToUtf8(ls.team(team - 1).name)) + "</text>\n";
        s += "<rect x=\"" + num(ox + plotL) + "\" y=\"" + num(oy + plotT) + "\" width=\"" +
             num(pw) + "\" height=\"" + num(ph) + "\" fill=\"none\" stroke=\"#000\"/>\n";
        s += "<line x1=\"" + num(ox + plotL) + "\" y1=\"" + num(y(0.5)) + "\" x2=\"" +
             num(ox + plotL + pw) + "\" y2=\"" + num(y(0.5)) +
             "\" stroke=\"#000\" stroke-dasharray=\"2,3\"/>\n";
        for (const auto& [c, label] : {std::pair{1.0, "100%"}, std::pair{0.0, "0%"}})
            s += "<text x=\"" + num(ox + plotL - 3) + "\" y=\"" + num(y(c) + 4) +
                 "\" text-anchor=\"end\" font-size=\"10\">" + label + "</text>\n";
        s += "<text x=\"" + num(ox + plotL) + "\" y=\"" + num(oy + plotT + ph + 13) +
             "\" font-size=\"10\">wk 1</text>\n";
        // With one week played, this label would repeat "wk 1" in the same panel.
        if (lastWeek > 1)
            s += "<text x=\"" + num(ox + plotL + pw) + "\" y=\"" + num(oy + plotT + ph + 13) +
                 "\" text-anchor=\"end\" font-size=\"10\">wk " + std::to_string(lastWeek) +
                 "</text>\n";
        std::string path, dots;
        const WeekOdds* latest = nullptr;
        // A week without a line for the team is skipped, and the curve then runs straight from the
        // week before it to the week after. `latest` ends on the last week found, which can be
        // earlier than `lastWeek`.
        for (int week = 1; week <= lastWeek; ++week) {
            const WeekOdds* l = odds.find(week, team);
            if (!l) continue;
            // The first point found starts the path with "M", even if it is not week 1; the later
            // ones add " L".
            path += (path.empty() ? "M" : " L") + num(x(week)) + "," + num(y(l->playoffs));
            dots += "<circle cx=\"" + num(x(week)) + "\" cy=\"" + num(y(l->playoffs)) +
                    "\" r=\"2\" fill=\"#000\"/>";
            latest = l;
        }
        // A path with a single point draws no line, so after one week only the dot shows.
        if (!path.empty())
            s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1.5\"/>" +
                 dots + "\n";
        if (latest)
            s += "<text x=\"" + num(x(latest->week) + 4) + "\" y=\"" +
                 num(y(latest->playoffs) + 4) + "\" font-size=\"11\">" +
                 escape(chanceLabel(latest->playoffs)) + "</text>\n";
        s += "</g>\n";
    }
    return s + "</svg>\n<figcaption>" + escape(title) +
           ": each team's chance to make the playoffs after each week played, one panel a team "
           "(dashed: 50&#160;%). The table below holds the same figures.</figcaption>\n</figure>\n";
}

// Where the schedule has the game of record `name`: "week 3", the playoff round, or "".
std::string whenPlayed(const LeagueSite& ls, const std::string& name) {
    // An empty name is turned away before the search, since it would equal the record name of any
    // result that has an empty one.
    if (!ls.schedule || name.empty()) return "";
    const Schedule& sc = *ls.schedule;
    // The weeks are searched before the playoffs and the first match wins. Indexes start at 0, the
    // printed week and the playoff game number at 1.
    for (std::size_t w = 0; w < sc.weeks.size(); ++w)
        for (const ScheduledGame& g : sc.weeks[w].games)
            if (g.result && g.result->record == name) return "week " + std::to_string(w + 1);
    // The round name is escaped here, so the function returns text ready for HTML.
    for (std::size_t k = 0; k < sc.playoffs.size(); ++k)
        if (sc.playoffs[k].result && sc.playoffs[k].result->record == name)
            return escape437(playoffRoundName(sc, static_cast<int>(k) + 1));
    return "";
}

} // namespace

std::string chancesSection(const LeagueSite& ls, const std::string& up, const std::string& id) {
    if (!ls.odds || ls.odds->lines.empty()) return "";
    const OddsHistory& odds = *ls.odds;
    const int last = odds.lastWeek();
    std::string body = "<h2 id=\"" + id + "\">Playoff chances</h2>\n";
    // The lines of the last week may differ in their number of runs; the sentence below gives the
    // largest.
    long runs = 0;
    for (const WeekOdds& l : odds.lines)
        if (l.week == last) runs = std::max(runs, l.runs);
    body += "<p>After week " + std::to_string(last) + ": the rest of the season and the playoffs " +
            "played " + std::to_string(runs) +
            " times by the game itself from the standings as they stood.</p>\n";
    Table t;
    t.caption = "Chances after week " + std::to_string(last);
    t.headings = {"Team",    "Expected wins", "Playoffs", "First in division", "Championship game",
                  "Champion"};
    std::vector<int> order = teamsOf(ls);
    // A team without a line for the last week counts as -1, so it sorts behind a team whose chance
    // is 0. The stable sort keeps teams with equal chances in the league file's order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const WeekOdds* la = odds.find(last, a);
        const WeekOdds* lb = odds.find(last, b);
        return (la ? la->playoffs : -1) > (lb ? lb->playoffs : -1);
    });
    for (int team : order) {
        const WeekOdds* l = odds.find(last, team);
        // Teams without a line for the last week get no row here, though they keep their panel in
        // the chart and their row in the table by week.
        if (!l) continue;
        t.rows.push_back({TableCell(teamLink(ls, team - 1, up), true), figure(l->expectedWins, 1),
                          chanceText(l->playoffs), chanceText(l->firstPlace),
                          chanceText(l->championshipGame), chanceText(l->champion)});
    }
    body += render(t);
    body += chanceMultiples(ls, odds, last);
    Table byWeek;
    byWeek.caption = "Chance to make the playoffs after each week";
    byWeek.headings.push_back("Team");
    for (int week = 1; week <= last; ++week)
        byWeek.headings.push_back("Wk " + std::to_string(week));
    // This table keeps the league file's order, like the panels of the chart, not the order by
    // chance used above.
    for (int team : teamsOf(ls)) {
        std::vector<TableCell> row{TableCell(teamLink(ls, team - 1, up), true)};
        // A missing week still adds an empty cell; without it the later weeks would slide under
        // the wrong headings.
        for (int week = 1; week <= last; ++week) {
            const WeekOdds* l = odds.find(week, team);
            row.emplace_back(l ? chanceText(l->playoffs) : std::string());
        }
        byWeek.rows.push_back(std::move(row));
    }
    return body + render(byWeek);
}

std::optional<double> preGameChance(const GameRef& game) {
    if (!game.game || !game.game->winProbability) return std::nullopt;
    return game.game->winProbability->preGame;
}

// Goes from the result to its record's name, from there to the game and then to its chance. If any
// step finds nothing, the cell is empty.
TableCell preGameCell(const LeagueSite& ls, const std::optional<GameOutcome>& result) {
    if (!result) return TableCell("");
    const GameRef* ref = ls.recordRef(result->record);
    const std::optional<double> chance = ref ? preGameChance(*ref) : std::nullopt;
    return TableCell(chance ? chanceText(*chance) : std::string());
}

std::string excitingGames(const LeagueSite& ls, const std::string& up, int level, int count) {
    // These point into the lists of `ls` and copy no game. Only games with a win-probability line
    // are taken, which is why the sort and the loop below can read it without a test.
    std::vector<const GameRef*> games;
    for (const auto* list : {&ls.games, &ls.playoffs})
        for (const GameRef& g : *list)
            if (g.game->winProbability) games.push_back(&g);
    if (games.empty()) return "";
    // Games of equal excitement stay in the order collected, regular season before playoffs.
    std::stable_sort(games.begin(), games.end(), [](const GameRef* a, const GameRef* b) {
        return a->game->winProbability->excitement > b->game->winProbability->excitement;
    });
    // The test makes sure that resize only shortens. With 3 games and a count of 5 it would
    // otherwise add two null pointers, which the loop would dereference.
    if (games.size() > static_cast<std::size_t>(count))
        games.resize(static_cast<std::size_t>(count));
    const std::string h = "h" + std::to_string(level);
    std::string s = "<" + h + " id=\"exciting\">Most exciting games</" + h +
                    ">\n<p class=\"small\">By excitement: the sum of the swings of the home "
                    "team's chance to win, play by play.</p>\n<ol class=\"exciting\">\n";
    for (const GameRef* g : games) {
        const GameRecord& r = *g->game;
        // A game the schedule does not place gives "", and the brackets are then left out. The
        // text is already HTML, so it goes into the item without another escape.
        const std::string when = whenPlayed(ls, r.recordName);
        s += "<li>" +
             link(up + g->page, escape(r.visitors.name) + " " + std::to_string(r.visitors.score) +
                                    " at " + escape(r.home.name) + " " +
                                    std::to_string(r.home.score)) +
             (when.empty() ? "" : " (" + when + ")") + ": excitement " +
             figure(r.winProbability->excitement, 2) + ", " + escape(r.home.name) + " " +
             chanceText(r.winProbability->preGame) + " before the game</li>\n";
    }
    return s + "</ol>\n";
}

} // namespace duv::site
