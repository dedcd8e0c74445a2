/*
 * Turns teams, players, scores and statistics into the HTML pieces that the page builders put
 * together, and builds the navigation above each page. Team indexes count from 0 here with -1 for
 * no team, while player numbers count from 1 with 0 for no player. Two kinds of path run through
 * the code: `up` leads from a page to its season's folder, and rootOf(ls.depth + extra) leads to
 * the site's root, from where the league's folder is reached. Season number 0 stands for the
 * current season, whose folder also holds the pages that belong to the league as a whole. Names
 * handed over as HTML are inserted as they are, so the caller has to escape them first.
 */
#include "statsprog/site/pages/layout.hpp"

#include "statsprog/site/pages/record_pages.hpp"
#include "statsprog/site/pages/rounds.hpp"

namespace duv::site {

// The index is not checked here, unlike in teamColour: teamLink turns -1 away before it asks for
// the style, and a new caller has to do the same.
std::string teamStyle(const LeagueSite& ls, int i) {
    const TeamColours& c = ls.teams[static_cast<std::size_t>(i)].colours;
    return "background:" + colourText(c.first) + ";color:" + colourText(chipTextColour(c));
}

std::string teamColour(const LeagueSite& ls, int i) {
    return i < 0 ? std::string() : colourText(ls.teams[static_cast<std::size_t>(i)].colours.first);
}

std::string teamLink(const LeagueSite& ls, int i, const std::string& up) {
    if (i < 0) return "";
    return "<a class=\"team\" style=\"" + teamStyle(ls, i) + "\" href=\"" +
           escape(up + ls.teams[static_cast<std::size_t>(i)].page) + "\">" +
           escape437(ls.team(i).name) + "</a>";
}

std::string playerLink(const LeagueSite& ls, int i, int p, const std::string& up,
                       const std::string& nameHtml) {
    // Player numbers count from 1, so player 1 has playerPages[0]. The tests also let callers pass
    // a failed search straight in and get the plain name back.
    if (i < 0 || p <= 0) return nameHtml;
    return link(
        up + ls.teams[static_cast<std::size_t>(i)].playerPages[static_cast<std::size_t>(p - 1)],
        nameHtml);
}

std::string sideName(const LeagueSite& ls, const RecordSide& side, int team,
                     const std::string& up) {
    // A record can name a team the league does not have; its name is then shown as text, since
    // there is no page to link to.
    return team >= 0 ? teamLink(ls, team, up) : escape(side.name);
}

std::string scoreText(long a, long b) {
    return std::to_string(a) + "&#8211;" + std::to_string(b);
}

std::string sectionTable(const StatSection& sec, const std::string& captionHtml,
                         const std::vector<SectionRow>& rows, const SectionRow* total, bool listAll,
                         const char* rowHeading) {
    Table t;
    t.caption = captionHtml;
    t.headings.push_back(rowHeading);
    for (const StatField& f : sec.fields) t.headings.push_back(escape(f.heading));
    // Walks the fields in the same order as the headings above, which is what keeps the columns in
    // line. The totals row goes through it too, so its percentages are worked out from the summed
    // line and not from the rows' percentages.
    auto cells = [&](const SectionRow& r) {
        std::vector<TableCell> row{TableCell(r.nameHtml, true)};
        for (const StatField& f : sec.fields)
            row.emplace_back(f.percent ? percentage(f.value(r.line))
                                       : figure(f.value(r.line), f.decimals));
        return row;
    };
    for (const SectionRow& r : rows)
        if (listAll || sec.lists(r.line)) t.rows.push_back(cells(r));
    // Tested before the totals are added, so a section that lists nobody disappears even when a
    // total was given.
    if (t.rows.empty()) return "";
    if (total) t.foot.push_back(cells(*total));
    return render(t);
}

std::string sectionTables(const std::vector<SectionRow>& rows, const SectionRow* total,
                          const std::string& captionPrefix, const char* rowHeading) {
    std::string s;
    // A section that lists nobody adds an empty string, so no heading is left behind without a
    // table.
    for (const StatSection& sec : statSections())
        s += sectionTable(sec, captionPrefix + escape(sec.title), rows, total, false, rowHeading);
    return s;
}

std::string rootOf(int depth) {
    std::string up;
    // Depth 2 gives "../../"; depth 0 gives "", which leaves the link relative to the page's own
    // folder.
    for (int i = 0; i < depth; ++i) up += "../";
    return up;
}

namespace {

// A link of the bar, marked when it is the page's own place.
std::string navItem(const std::string& href, const std::string& html, bool current) {
    // The address is escaped here but the label is not, so labels must arrive as HTML: "Players
    // A&#8211;Z" relies on that.
    return std::string("<li>") + (current ? "<a class=\"current\" href=\"" : "<a href=\"") +
           escape(href) + "\">" + html + "</a></li>";
}

// The bar's links to the records and the hall of fame, when the league has them.
std::string recordsNavItems(const LeagueSite& ls, Section current, int extra) {
    // Each link depends on the same test that decides whether the page exists, so the bar does not
    // lead to a page the league lacks.
    std::string s;
    if (hasRecordsPage(ls))
        s += navItem(leaguePageHref(ls, "records.html", extra), "Records",
                     current == Section::records);
    if (hasHallOfFamePage(ls))
        s += navItem(leaguePageHref(ls, "hall-of-fame.html", extra), "Hall of fame",
                     current == Section::hallOfFame);
    return s;
}

} // namespace

std::string navBar(const std::vector<LeagueLink>& leagues, int depth,
                   const std::string& currentDir) {
    const std::string root = rootOf(depth);
    // The site's own entry is marked only at the root and with no league given.
    std::string s = "<nav class=\"site\" aria-label=\"Leagues\"><ul>" +
                    navItem(root + "index.html", "DUV leagues", depth == 0 && currentDir.empty());
    for (const LeagueLink& l : leagues)
        s += navItem(root + l.dir + "/index.html", escape437(l.name), l.dir == currentDir);
    return s + "</ul></nav>\n";
}

std::string navBar(const LeagueSite& ls, Section current, int extra) {
    // `up` climbs only to the season's folder, while the bar of leagues has to reach the root:
    // with depth 3 and extra 1 the first is "../" and the second "../../../../".
    const std::string up = rootOf(extra);
    std::string s = navBar(ls.leagueLinks, ls.depth + extra, ls.leagueDir);
    const std::string season =
        ls.seasonNumber > 0 ? "Season " + std::to_string(ls.seasonNumber) + ": " : std::string();
    s +=
        "<nav class=\"league\" aria-label=\"" + season + escape437(ls.data.league.name) + "\"><ul>";
    if (ls.seasonNumber > 0)
        s += "<li class=\"season\">Season " + std::to_string(ls.seasonNumber) + "</li>";
    s += navItem(up + "index.html", "Standings", current == Section::standings);
    if (ls.schedule && !ls.schedule->weeks.empty())
        s += navItem(up + latestScoreboardPage(ls), "Scores", current == Section::scores);
    s += navItem(up + "schedule.html", "Schedule", current == Section::schedule);
    // The bracket and the championship are linked only for a season with a schedule.
    if (ls.schedule) {
        s += navItem(up + bracketPageName, "Playoffs", current == Section::playoffs);
        s += navItem(up + championshipPageName, "Championship", current == Section::championship);
    }
    s += navItem(up + "leaders.html", "Leaders", current == Section::leaders);
    s += navItem(up + "index.html#teams", "Teams", current == Section::teams);
    s += navItem(up + "players.html", "Players A&#8211;Z", current == Section::players);
    // From here on the links go to pages of the whole league. They are built from the league's
    // folder and not from `up`, which in an archived season would lead into that season's folder.
    s += navItem(historyHref(ls, extra), "History", current == Section::history);
    // An empty address is the sign that the league has held no draft.
    if (const std::string draft = draftHref(ls, extra); !draft.empty())
        s += navItem(draft, "Draft", current == Section::draft);
    if (ls.leagueHasAwards)
        s += navItem(awardsHref(ls, extra), "Awards", current == Section::awards);
    s += recordsNavItems(ls, current, extra);
    return s + "</ul></nav>\n";
}

std::vector<std::string> leagueCrumbs(const LeagueSite& ls, int extra) {
    const std::string root = rootOf(ls.depth + extra);
    // The first link uses leagueDir and the second dir: for an archived season these are different
    // folders, and only such a season gets the second link.
    std::vector<std::string> crumbs{
        link(root + ls.leagueDir + "/index.html", escape437(ls.data.league.name))};
    if (ls.seasonNumber > 0)
        crumbs.push_back(
            link(root + ls.dir + "/index.html", "Season " + std::to_string(ls.seasonNumber)));
    return crumbs;
}

std::string seasonTitle(const LeagueSite& ls, const std::string& title) {
    return ls.seasonNumber > 0 ? title + ", season " + std::to_string(ls.seasonNumber) : title;
}

std::string leaguePageHref(const LeagueSite& ls, const std::string& page, int extra) {
    // The same rule as in historyHref: the bare name works only from the current season's own
    // folder. With depth 1 and extra 1, "records.html" becomes "../../<leagueDir>/records.html".
    return ls.seasonNumber == 0 && extra == 0
               ? page
               : rootOf(ls.depth + extra) + ls.leagueDir + "/" + page;
}

std::string historyHref(const LeagueSite& ls, int extra) {
    return ls.seasonNumber == 0 && extra == 0
               ? std::string("history.html")
               : rootOf(ls.depth + extra) + ls.leagueDir + "/history.html";
}

std::string archivedPrefix(const LeagueSite& archived) {
    // Ends in a slash so that it can be used as an `up` or be added to one.
    return "seasons/" + std::to_string(archived.seasonNumber) + "/";
}

std::string championOf(const LeagueSite& ls, const std::string& up) {
    // Champion 0 means not decided; otherwise the number counts from 1. Callers take the empty
    // string as "no champion", so no other text may be returned for that case.
    if (!ls.schedule || ls.schedule->champion == 0) return "";
    return teamLink(ls, ls.schedule->champion - 1, up);
}

TableCell boxScoreCell(const LeagueSite& ls, const std::optional<GameOutcome>& result,
                       const std::string& up) {
    // The order separates three cases: no result yet, a result whose record is at hand and gets a
    // link, and a result whose record was not kept.
    if (!result) return TableCell("Not played yet", true);
    if (const GameRef* ref = ls.recordRef(result->record)) return link(up + ref->page, "Box score");
    return TableCell("No record kept", true);
}

} // namespace duv::site
