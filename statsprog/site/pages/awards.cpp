// The league's awards: every archived season's award winners and all-league team.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

// The awards page lies in the league's own folder, so only a page directly in the current season's
// folder can name it bare; the rest go up to the site's root and down into `leagueDir`. `extra`
// counts the folders between the season's folder and the linking page. For an archived season in
// "MAPLE/seasons/3", depth 3, the link is rootOf(3) followed by "MAPLE/awards.html".
std::string awardsHref(const LeagueSite& ls, int extra) {
    return ls.seasonNumber == 0 && extra == 0
               ? std::string("awards.html")
               : rootOf(ls.depth + extra) + ls.leagueDir + "/awards.html";
}

// `w.team` counts from 1 and the league's teams from 0. A winner whose team is not in the season
// gets his bare name, since there is no page to link. The lookup takes the name as stored, in code
// page 437; only the shown text is escaped.
std::string awardWinnerLink(const LeagueSite& season, const AwardWinner& w, const std::string& up) {
    const int i = w.team - 1;
    if (i < 0 || i >= season.teamCount()) return escape437(w.name);
    return playerLink(season, i, season.playerByName(i, w.name), up, escape437(w.name));
}

namespace {

// A row of an awards table: the award, the player, his team, his position, the figure.
std::vector<TableCell> winnerRow(const LeagueSite& season, const std::string& award,
                                 const AwardWinner& w, const std::string& up) {
    // -1 stands for a team outside the league. `award` goes into its cell as HTML, so callers must
    // escape it first: award names with escape, positions with escape437.
    const int i = w.team >= 1 && w.team <= season.teamCount() ? w.team - 1 : -1;
    return {TableCell(award, true), TableCell(awardWinnerLink(season, w, up), true),
            TableCell(teamLink(season, i, up), true), TableCell(escape437(w.position), true),
            TableCell(escape(figureText(w.figure, w.unit)))};
}

// The awards page lies outside the archived season's folder, so links to the season's pages start
// with archivedPrefix. The heading's id lets other pages link straight to one season.
std::string seasonAwards(const LeagueSite& season, const SeasonAwards& a) {
    const std::string up = archivedPrefix(season);
    const std::string number = std::to_string(a.season);
    std::string s = "<h2 id=\"season-" + number + "\">" +
                    link(up + "index.html", "Season " + number) + "</h2>\n";
    Table t;
    t.caption = "Awards of season " + number;
    t.headings = {"Award", "Player", "Team", "Position", "Figure"};
    for (Award award :
         {Award::outstandingPlayer, Award::defensivePlayer, Award::rookie, Award::nationalPlayer,
          Award::specialTeamsPlayer, Award::championshipGame}) {
        // An award without a winner keeps its row, so the awards stand in the same order in each
        // season's table.
        if (const AwardWinner* w = a.winner(award))
            t.rows.push_back(winnerRow(season, escape(awardName(award)), *w, up));
        else
            t.rows.push_back(
                {TableCell(escape(awardName(award)), true), TableCell("Nobody", true), "", "", ""});
    }
    s += render(t);
    Table all;
    all.caption = "All-league team of season " + number;
    all.headings = {"Place", "Player", "Team", "Position", "Figure"};
    // Here the first column holds the winner's position instead of an award's name.
    for (const AwardWinner* w : a.allLeague())
        all.rows.push_back(winnerRow(season, escape437(w->position), *w, up));
    s += all.rows.empty() ? note("No all-league team: no player had a figure above 0.")
                          : render(all);
    return s;
}

} // namespace

// `ls` must be the league's current season, as archived seasons carry no `archived` list of their
// own. Seasons come in that list's order, oldest first, and those without awards are skipped.
std::string awardsPage(const LeagueSite& ls) {
    std::string body =
        "<p>Each finished season's awards, by the figures its players' statistics give (award "
        "points; an offensive lineman by his offence's yards a game).</p>\n";
    bool any = false;
    for (const LeagueSite& a : ls.archived) {
        if (!a.awards) continue;
        body += seasonAwards(a, *a.awards);
        any = true;
    }
    if (!any) body += note("No archived season of this league has its awards yet.");
    return page("Awards: " + escape437(ls.data.league.name), ls.depth, navBar(ls, Section::awards),
                leagueCrumbs(ls), body);
}

} // namespace duv::site
