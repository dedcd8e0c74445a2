// A season's front page: how far the season is, the standings, the charts and the teams.
#include "statsprog/site/pages/pages.hpp"

#include "common/cp437.hpp"
#include "statsprog/site/charts.hpp"
#include "statsprog/site/pages/layout.hpp"

#include <algorithm>

namespace duv::site {

namespace {

// "Leaders: first in <division>: <team> (<n> points); ...", or that nobody has played.
std::string standingsLeaders(const LeagueSite& ls) {
    bool played = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonWins + s.seasonLosses + s.seasonTies > 0) played = true;
    if (!played) return "No games played yet.";
    std::string s;
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        if (!s.empty()) s += "; ";
        const StandingsRow& top = g.rows.front();
        s += "first in " + escape437(g.divisionName) + ": " + escape437(top.name) + " (" +
             figure(top.points) + " points)";
    }
    return "Leaders: " + s + ".";
}

// The histogram of the teams' scores in every game played (by the schedule's results, else
// by the records).
std::string scoreDistribution(const LeagueSite& ls, const std::string& id) {
    std::vector<long> scores;
    if (ls.schedule) {
        auto add = [&](const std::optional<GameOutcome>& r) {
            if (!r) return;
            scores.push_back(r->visitorsScore);
            scores.push_back(r->homeScore);
        };
        for (const ScheduleWeek& w : ls.schedule->weeks)
            for (const ScheduledGame& g : w.games) add(g.result);
        for (const PlayoffGame& g : ls.schedule->playoffs) add(g.result);
        if (scores.empty())
            return note("No game played yet: the distribution of game scores follows the "
                        "results.");
    } else {
        for (const auto* list : {&ls.games, &ls.playoffs})
            for (const GameRef& g : *list) {
                scores.push_back(g.game->visitors.score);
                scores.push_back(g.game->home.score);
            }
        if (scores.empty())
            return note("No game records yet: the distribution of game scores is drawn from the "
                        "records of folded games.");
    }
    long max = std::max(0L, *std::max_element(scores.begin(), scores.end()));
    const long width = max >= 60 ? 10 : 5;
    std::vector<Bar> bins(static_cast<std::size_t>(max / width + 1));
    for (std::size_t b = 0; b < bins.size(); ++b) {
        long lo = static_cast<long>(b) * width;
        bins[b].label = std::to_string(lo) + "\xE2\x80\x93" + std::to_string(lo + width - 1);
    }
    for (long v : scores) bins[static_cast<std::size_t>(std::max(0L, v) / width)].value += 1;
    return histogram(id, "Distribution of game scores", "Points scored by a team in a game",
                     "Team games", bins);
}

} // namespace

std::string leagueSummary(const LeagueSite& ls, const std::string& up) {
    std::string s;
    if (std::string champion = championOf(ls, up); !champion.empty()) {
        s = "Champion of season " + std::to_string(ls.currentNumber()) + ": " + champion + ".";
    } else {
        s = standingsLeaders(ls);
        if (ls.schedule) {
            const Schedule& sc = *ls.schedule;
            if (!sc.brackets.empty())
                s += " The playoffs are under way.";
            else if (sc.regularSeasonOver())
                s += " The regular season is over; the playoffs are not seeded yet.";
            else
                s += " " + std::to_string(sc.playedRegularGames()) + " of " +
                     std::to_string(sc.regularGames()) + " regular-season games played.";
        }
    }
    if (ls.seasonNumber == 0 && !ls.archived.empty()) {
        const LeagueSite& last = ls.archived.back();
        if (std::string champion = championOf(last, up + archivedPrefix(last)); !champion.empty())
            s += " Champion of season " + std::to_string(last.seasonNumber) + ": " + champion + ".";
    }
    return s;
}

std::string standingsTables(const LeagueSite& ls, const std::string& up) {
    std::string s;
    std::vector<bool> used(static_cast<std::size_t>(ls.teamCount()), false);
    for (const StandingsGroup& g : ls.data.standings) {
        if (g.rows.empty()) continue;
        Table t;
        t.caption = escape437(g.divisionName);
        t.headings = {"Team", "W", "L", "T", "PF", "PA", "PTS"};
        for (const StandingsRow& r : g.rows) {
            // The row's team: the first not yet shown with this season record.
            int team = -1;
            for (int i = 0; i < ls.teamCount() && team < 0; ++i) {
                const SeasonStatsFile& se = ls.season(i);
                if (!used[static_cast<std::size_t>(i)] && se.seasonTeamName == r.name &&
                    se.seasonWins == r.wins && se.seasonLosses == r.losses &&
                    se.seasonTies == r.ties && se.seasonPointsFor == r.pointsFor &&
                    se.seasonPointsAgainst == r.pointsAgainst)
                    team = i;
            }
            std::string name = escape437(r.name);
            if (team >= 0) {
                used[static_cast<std::size_t>(team)] = true;
                name = teamLink(ls, team, up);
            }
            t.rows.push_back({TableCell(name, true), figure(r.wins), figure(r.losses),
                              figure(r.ties), figure(r.pointsFor), figure(r.pointsAgainst),
                              figure(r.points)});
        }
        s += render(t);
    }
    return s;
}

std::string pointsChart(const LeagueSite& ls, const std::string& id) {
    bool any = false;
    for (const SeasonStatsFile& s : ls.data.seasons)
        if (s.seasonPointsFor != 0 || s.seasonPointsAgainst != 0) any = true;
    if (!any) return note("No points scored yet: the chart of points for and against follows.");
    std::vector<BarPair> pf;
    for (int i = 0; i < ls.teamCount(); ++i)
        pf.push_back({cp437ToUtf8(ls.team(i).name), ls.season(i).seasonPointsFor,
                      ls.season(i).seasonPointsAgainst, teamColour(ls, i)});
    return pairedBarChart(id, "Points for and against: " + cp437ToUtf8(ls.data.league.name),
                          "Points for", "Points against", "Points", pf, "#555555", "#555555");
}

std::string leaguePage(const LeagueSite& ls) {
    std::string body = "<ul class=\"links\"><li>" + link("schedule.html", "Schedule and results") +
                       "</li><li>" + link("leaders.html", "Leaders") + "</li><li>" +
                       link(historyHref(ls), "History") + "</li></ul>\n";
    body += "<p>" + leagueSummary(ls, "") + "</p>\n";
    body += "<h2>Standings</h2>\n" + standingsTables(ls, "");
    body += "<h2>Charts</h2>\n";
    body += pointsChart(ls, "pfpa");
    body += scoreDistribution(ls, "dist");
    body += "<h2>Teams</h2>\n<ul class=\"links\">";
    for (int i = 0; i < ls.teamCount(); ++i) body += "<li>" + teamLink(ls, i, "") + "</li>";
    body += "</ul>\n";
    std::vector<std::string> crumbs = leagueCrumbs(ls);
    if (ls.seasonNumber == 0) crumbs.clear();
    return page(seasonTitle(ls, escape437(ls.data.league.name)), ls.depth, crumbs, body);
}

} // namespace duv::site
