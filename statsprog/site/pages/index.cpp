// The site's front page: every league in a few lines, its standings and a chart.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/odds.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

std::string indexPage(const std::vector<LeagueSite>& leagues) {
    std::string body = "<p>Standings, results, box scores, teams, players and leaders of every "
                       "league in the league directory.</p>\n";
    for (const LeagueSite& ls : leagues) {
        // This page lies at the site's root, so each link and each helper's `up` has to start with
        // the league's folder.
        body += "<h2>" + link(ls.dir + "/index.html", escape437(ls.data.league.name)) + "</h2>\n";
        body += "<p>" + leagueSummary(ls, ls.dir + "/") + " " +
                plural(ls.teamCount(), "team", "teams") + ", " +
                plural(static_cast<long>(ls.games.size()), "game recorded", "games recorded") +
                ".</p>\n";
        // Several leagues share this page, so the element ids carry the league's number: league 2
        // gets "l2-scores" and "l2-standings". Level 3 puts the section's headings below the
        // league's h2.
        body += frontSection(ls, ls.dir + "/", "l" + std::to_string(ls.number), 3);
        body +=
            excitingGames(ls, ls.dir + "/", 3, 3, "l" + std::to_string(ls.number) + "-exciting");
        body += "<ul class=\"links inline\"><li>" +
                link(ls.dir + "/index.html", "Standings and charts") + "</li><li>" +
                link(ls.dir + "/schedule.html", "Schedule and results") + "</li><li>" +
                link(ls.dir + "/leaders.html", "Leaders") + "</li><li>" +
                link(ls.dir + "/players.html", "Players A&#8211;Z") + "</li><li>" +
                link(ls.dir + "/history.html", "History") + "</li></ul>\n";
        // The chart's id is numbered for the same reason, where the league's own page can use a
        // plain "pfpa".
        body += pointsChart(ls, "pfpa" + std::to_string(ls.number));
    }
    if (leagues.empty()) body += note("No leagues yet.");
    // front() needs a league, hence the empty list otherwise. The first league's links serve the
    // whole bar, and depth 0 with no current folder marks the site's own entry.
    return page(
        "DUV leagues", 0,
        navBar(leagues.empty() ? std::vector<LeagueLink>() : leagues.front().leagueLinks, 0, ""),
        {}, body);
}

} // namespace duv::site
