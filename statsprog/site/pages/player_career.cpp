// A player's ratings by season and the reasons of each change.
#include "statsprog/site/pages/player_career.hpp"

#include "statsprog/site/pages/layout.hpp"

#include <cmath>

namespace duv::site {

// Returns an empty string in three cases: no career register, no entry for this name on this team
// in this season, or no season up to the page's own. The caller can append the result without
// testing it.
std::string ratingsBySeasonSection(const LeagueSite& ls, int i, int p) {
    if (!ls.careers) return "";
    const int season = ls.currentNumber();
    // The register numbers teams from 1 while i counts from 0, so 1 is added here and taken off
    // again in the Team row.
    const PlayerCareer* c = ls.careers->onRoster(
        season, i + 1, ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)]);
    if (!c) return "";
    std::vector<const CareerSeason*> seasons;
    // Later seasons are dropped, so an archived season's page shows the career only up to that
    // season.
    for (const CareerSeason& cs : c->seasons)
        if (cs.season <= season) seasons.push_back(&cs);
    if (seasons.empty()) return "";

    Table t;
    t.caption = "Season by season";
    t.headings.push_back("RATING");
    for (const CareerSeason* cs : seasons)
        t.headings.push_back("Season " + std::to_string(cs->season));
    // Calls cell once per kept season, in the order of the headings, so every row lines up with
    // them.
    auto row = [&](const std::string& label, auto cell) {
        std::vector<TableCell> r{TableCell(escape(label), true)};
        for (const CareerSeason* cs : seasons) r.push_back(cell(*cs));
        t.rows.push_back(std::move(r));
    };
    row("Team", [&](const CareerSeason& cs) {
        return TableCell(cs.team - 1 < ls.teamCount() ? teamLink(ls, cs.team - 1, "") : "", true);
    });
    row("Age", [](const CareerSeason& cs) { return TableCell(std::to_string(cs.age)); });
    row("Position", [](const CareerSeason& cs) { return TableCell(escape(cs.position), true); });
    for (int col : careerRatingColumns(*c))
        row(ratingLabel(col), [col](const CareerSeason& cs) {
            return TableCell(escape(ratingText(col, cs.ratings[static_cast<std::size_t>(col)])));
        });
    std::string html = "<h2>Ratings by season</h2>\n" + render(t);

    std::string changes;
    for (const CareerSeason* cs : seasons) {
        // Changes are headed by the season they follow: the page of season 3 ends with "After
        // season 2".
        if (cs->season >= season) continue; // the offseason after the page's season
        std::string items;
        // Differences of 1e-9 or less count as no change, which keeps rounding residue out of the
        // list.
        for (const RatingChange& ch : cs->changes)
            if (std::fabs(ch.change) > 1e-9)
                items += "<li>" + escape(breakdownText(ch)) + "</li>\n";
        if (items.empty()) continue;
        changes += "<h3>After season " + std::to_string(cs->season) + " (age " +
                   std::to_string(cs->age) + ")</h3>\n<ul>\n" + items + "</ul>\n";
    }
    if (!changes.empty()) html += "<h2>Rating changes, each with its parts</h2>\n" + changes;
    return html;
}

} // namespace duv::site
