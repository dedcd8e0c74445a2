// The hall of fame: every inductee with his career mark, and the thresholds.
#include "statsprog/site/pages/record_pages.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

bool hasHallOfFamePage(const LeagueSite& ls) {
    // At least two seasons are needed, since a player is inducted in the season after his last: a
    // book covering seasons 1 to 2 gets the page, one covering only season 1 does not.
    return ls.recordBook && ls.recordBook->firstSeason < ls.recordBook->lastSeason;
}

std::string hallOfFamePage(const LeagueSite& ls) {
    // The book is dereferenced without a test, so this page may only be built for a league where
    // hasHallOfFamePage holds.
    const RecordBook& book = *ls.recordBook;
    std::string body =
        "<p>A player goes into the hall of fame in the season after his last one when his "
        "career in the league reached a threshold of his position.</p>\n";
    if (book.hallOfFame.empty()) {
        body += note("Nobody has been inducted yet.");
    } else {
        Table t;
        t.caption = "The inductees";
        t.headings = {"Class", "Player", "Position", "Teams", "Seasons", "Career mark"};
        for (const HallOfFamer& h : book.hallOfFame) {
            // Team numbers count from 1; those outside the league's range are left out, and the
            // comma goes in only once a team has been written. In a league of 28, the list 0, 4, 9
            // shows teams 4 and 9.
            std::string teams;
            for (int team : h.teams)
                if (team >= 1 && team <= ls.teamCount())
                    teams += (teams.empty() ? "" : ", ") + teamLink(ls, team - 1, "");
            // The seasons cell runs from the first season to the retirement, not to the induction.
            // An inductee without a rule keeps his row with an empty mark.
            t.rows.push_back(
                {std::to_string(h.inducted), TableCell(holderLink(ls, h.player), true),
                 TableCell(escape437(h.position), true), TableCell(teams, true),
                 TableCell(std::to_string(h.player.firstSeason) + "&#8211;" +
                               std::to_string(h.retired),
                           true),
                 TableCell(h.rule ? escape(hallOfFameMarkText(*h.rule, h.player.figure))
                                  : std::string(),
                           true)});
        }
        body += render(t);
    }
    // Built outside the branch above, so the thresholds are shown even while nobody has been
    // inducted. The rows follow hallOfFameRules(), but the paragraph under the table is fixed text
    // and has to be changed by hand when the rules change.
    Table rules;
    rules.caption = "The thresholds: a career of at least";
    rules.headings = {"Position group", "Positions", "Threshold"};
    for (const HallOfFameRule& r : hallOfFameRules())
        rules.rows.push_back({TableCell(escape(r.group), true),
                              TableCell(escape(r.positions), true),
                              TableCell(escape(hallOfFameRuleText(r)), true)});
    body += "<h2>Thresholds</h2>\n" + render(rules) +
            "<p>Any one threshold of his group is enough. Offensive linemen keep no statistics: "
            "they count the seasons they started (stood in one of the 24 line-up slots of "
            "their team's depth chart). A player whose position no team file kept is measured "
            "against every statistic's threshold.</p>\n";
    return page("Hall of fame: " + escape437(ls.data.league.name), ls.depth,
                navBar(ls, Section::hallOfFame), leagueCrumbs(ls), body);
}

} // namespace duv::site
