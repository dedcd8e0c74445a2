// A player's page: who he is, his ratings, this season's statistics, his games and the
// career season by season.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/player_career.hpp"
#include "statsprog/site/pages/player_parts.hpp"

namespace duv::site {

namespace {

// Whether the team played a game in the season of `se` (a season just begun has none yet).
bool playedIn(const SeasonStatsFile& se) {
    return se.seasonWins + se.seasonLosses + se.seasonTies > 0;
}

// A player's career season by season: the archived seasons of his team in which a player of
// his name appears, then this season, and the career's totals. The count of his seasons
// leaves out a season in which the team has not played yet.
std::string careerTables(const LeagueSite& ls, int i, int p) {
    if (ls.archived.empty())
        return note("No past seasons are kept for this league yet: the career line grows a row "
                    "for each archived season.");
    const std::string& name = ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)];
    std::vector<SectionRow> rows;
    SectionRow total{"Career", {}};
    long seasons = 0;
    for (const LeagueSite& a : ls.archived) {
        const int q = a.playerByName(i, name);
        if (q == 0) continue;
        if (playedIn(a.season(i))) ++seasons;
        StatLine l = statLine(a.season(i).seasonStats[static_cast<std::size_t>(q)]);
        addLine(total.line, l);
        rows.push_back({link(archivedPrefix(a) + a.teams[static_cast<std::size_t>(i)]
                                                     .playerPages[static_cast<std::size_t>(q - 1)],
                             "Season " + std::to_string(a.seasonNumber)),
                        l});
    }
    StatLine now = statLine(ls.season(i).seasonStats[static_cast<std::size_t>(p)]);
    addLine(total.line, now);
    rows.push_back({"Season " + std::to_string(ls.currentNumber()) + " (this season)", now});
    if (playedIn(ls.season(i))) ++seasons;
    std::string tables = sectionTables(rows, &total, "Career: ", "SEASON");
    const std::string team = escape437(ls.team(i).name);
    return "<p>" +
           (seasons == 0 ? "No games yet with " + team + "."
                         : plural(seasons, "season", "seasons") + " with " + team + ".") +
           "</p>\n" + (tables.empty() ? note("No statistics in any season.") : tables);
}

} // namespace

std::string playerPage(const LeagueSite& ls, int i, int p) {
    const SeasonStatsFile& se = ls.season(i);
    const std::string name = escape437(se.seasonPlayerName[static_cast<std::size_t>(p)]);
    // Who he is and his ratings, then his season, his games and his career.
    std::string body = playerProfile(ls, i, p);
    body += playerRatings(ls, i, p);
    body += "<h2>This season</h2>\n";
    std::vector<SectionRow> rows{
        {"This season", statLine(se.seasonStats[static_cast<std::size_t>(p)])}};
    std::string tables = sectionTables(rows, nullptr, "", "SEASON");
    body += tables.empty() ? note("No statistics this season.") : tables;
    body += playerGameLog(ls, i, p);
    if (ls.seasonNumber == 0) body += "<h2>Career</h2>\n" + careerTables(ls, i, p);
    body += ratingsBySeasonSection(ls, i, p);
    std::vector<std::string> crumbs = leagueCrumbs(ls);
    crumbs.push_back(teamLink(ls, i, ""));
    return page(seasonTitle(ls, name), ls.depth, navBar(ls, Section::none), crumbs, body);
}

} // namespace duv::site
