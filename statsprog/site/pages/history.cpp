// The league's history: each archived season with its champion.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

std::string historyPage(const LeagueSite& ls) {
    std::string body;
    // The current season alone does not make a table; it is listed only once at least one archived
    // season stands beside it.
    if (ls.archived.empty()) {
        body = note("No past seasons are kept for this league yet: the history lists each "
                    "finished season and its champion once seasons are archived.");
    } else {
        Table t;
        t.caption = "Seasons and champions";
        t.headings = {"Season", "Champion", "Champion's record", "Pages"};
        // Serves archived and current seasons alike: `up` leads to the folder of the season in the
        // row, and every link of the row has to start with it.
        auto row = [&](const LeagueSite& season, const std::string& up) {
            std::string champion = championOf(season, up);
            std::string record;
            if (!champion.empty()) {
                // A non-empty champion means championOf found a schedule and a team number of at
                // least 1, so the pointer and the index hold here. Champion 5 reads season(4).
                const SeasonStatsFile& se = season.season(season.schedule->champion - 1);
                record = figure(se.seasonWins) + "&#8211;" + figure(se.seasonLosses) + "&#8211;" +
                         figure(se.seasonTies);
            } else {
                // The schedule is tested first, as a season without one cannot tell whether its
                // playoffs ended. Season number 0 marks the current season, which may still be
                // decided.
                champion = !season.schedule           ? "No schedule kept"
                           : season.seasonNumber == 0 ? "Not decided yet"
                                                      : "The playoffs were not finished";
            }
            // The current season's own seasonNumber is 0, so the number shown comes from
            // currentNumber().
            const std::string number = std::to_string(season.currentNumber());
            t.rows.push_back(
                {link(up + "index.html",
                      "Season " + number + (season.seasonNumber == 0 ? " (this season)" : "")),
                 TableCell(champion, true), record,
                 TableCell(link(up + "schedule.html", "Schedule") + " &#183; " +
                               link(up + "leaders.html", "Leaders"),
                           true)});
        };
        // Archived seasons come in their stored order, and the current one closes the table.
        for (const LeagueSite& a : ls.archived) row(a, archivedPrefix(a));
        row(ls, "");
        body = render(t);
    }
    return page("History: " + escape437(ls.data.league.name), ls.depth,
                navBar(ls, Section::history), leagueCrumbs(ls), body);
}

} // namespace duv::site
