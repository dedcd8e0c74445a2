// The leaders page: the top of the league in every category.
#include "statsprog/site/pages/pages.hpp"

#include "statsprog/site/pages/layout.hpp"

#include <sstream>

namespace duv::site {

namespace {

std::vector<std::string> leaderFieldHeadings(int category) {
    std::istringstream in(leaderHeading(category));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    // Drops the words that head the name and team columns, as the page writes those itself. A
    // heading of "Name Team ATT YDS %" leaves ATT, YDS and %. Since the split is at blanks, a
    // column headed by two words would shift the ones after it.
    if (words.size() >= 2) words.erase(words.begin(), words.begin() + 2); // Name, Team
    return words;
}

} // namespace

std::string leadersPage(const LeagueSite& ls) {
    std::string body = "<p>The top " + std::to_string(leaderRowsShown) +
                       " of the league in each of the " + std::to_string(leaderCategoryCount) +
                       " categories, as the season program ranks them.</p>\n<ul class=\"links\">";
    // These links lead to the ids written by the loop below, so both loops have to number the
    // categories alike.
    for (int c = 1; c <= leaderCategoryCount; ++c)
        body += "<li>" + link("#cat" + std::to_string(c), escape(leaderCategoryName(c))) + "</li>";
    body += "</ul>\n";
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        body +=
            "<h2 id=\"cat" + std::to_string(c) + "\">" + escape(leaderCategoryName(c)) + "</h2>\n";
        // Categories and rows are both indexed by their number from 1, so entry 0 of each is not
        // shown, and the tables need one entry more than the count.
        const LeaderTable& table = ls.data.leaders[static_cast<std::size_t>(c)];
        const std::vector<LeaderField> fields = leaderFields(c);
        const std::vector<std::string> heads = leaderFieldHeadings(c);
        Table t;
        t.caption = escape(leaderCategoryName(c)) + " leaders";
        t.headings = {"Rank", "Name", "Team"};
        // The screen heads a percentage "%" (a fraction or the fraction times 100); the site
        // shows it as the other pages do.
        std::vector<bool> percent(fields.size(), false);
        for (std::size_t k = 0; k < fields.size(); ++k) {
            // Headings and fields are paired by position. When the heading has fewer words than
            // there are fields, the remaining columns take the field's own name and are not
            // treated as percentages.
            percent[k] = k < heads.size() && heads[k] == "%";
            t.headings.push_back(
                percent[k] ? std::string("PCT")
                           : escape(k < heads.size() ? heads[k] : std::string(fields[k].name)));
        }
        for (int r = 1; r <= leaderRowsShown; ++r) {
            const LeaderRow& row = table.rows[static_cast<std::size_t>(r)];
            // An empty row is skipped without renumbering: if row 2 is empty, row 3 still shows
            // rank 3.
            if (row.leaderName.empty()) continue;
            // The tables hold names only, so team and player are searched for. An unknown team
            // gives player 0, and playerLink then returns the bare name.
            int team = ls.teamByName(row.leaderTeam);
            int player = team >= 0 ? ls.playerByName(team, row.leaderName) : 0;
            std::vector<TableCell> cells{
                std::to_string(r),
                TableCell(playerLink(ls, team, player, "", escape437(row.leaderName)), true),
                TableCell(team >= 0 ? teamLink(ls, team, "") : escape437(row.leaderTeam), true)};
            for (std::size_t k = 0; k < fields.size(); ++k) {
                // fields[k].value is a position in the row's leaderValue, not the figure itself,
                // so columns need not follow the stored order.
                const float v = row.leaderValue[static_cast<std::size_t>(fields[k].value)];
                cells.emplace_back(percent[k] ? percentage(static_cast<double>(v))
                                              : leaderNumber(fields[k], v));
            }
            t.rows.push_back(std::move(cells));
        }
        // The heading and its anchor are already written, so the link at the top works for a
        // category without rows too.
        body += t.rows.empty() ? note("No player qualifies yet.") : render(t);
    }
    return page(seasonTitle(ls, "Leaders: " + escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::leaders), leagueCrumbs(ls), body);
}

} // namespace duv::site
