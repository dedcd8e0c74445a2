#pragma once
// What the site's pages share beyond the page frame (html.hpp): links to teams and players,
// the navigation line above a page and its title, the statistics sections as tables and the
// box score cell of a scheduled game. `up` is the path from the page to the season's folder
// ("" for a page in it, "../" from games/).
#include "season/schedule.hpp"
#include "statsprog/site/html.hpp"
#include "statsprog/site/model.hpp"
#include "statsprog/site/sections.hpp"

#include <optional>
#include <string>
#include <vector>

namespace duv::site {

// Team i's name linked to its page, as a chip in the team's colours; "" for no team (-1).
std::string teamLink(const LeagueSite& ls, int i, const std::string& up);
// The style attribute's value of something in team i's colours: its first colour behind, the
// chip's text colour in front.
std::string teamStyle(const LeagueSite& ls, int i);
// Team i's first colour, "#RRGGBB" ("" for no team).
std::string teamColour(const LeagueSite& ls, int i);
// `nameHtml` linked to the page of player p of team i, as it stands when there is none.
std::string playerLink(const LeagueSite& ls, int i, int p, const std::string& up,
                       const std::string& nameHtml);
// A side of a record: linked team name when the team is in the league.
std::string sideName(const LeagueSite& ls, const RecordSide& side, int team, const std::string& up);
// Two scores with an en dash between them, in the order given (HTML).
std::string scoreText(long a, long b);

// The navigation bar, the navigation line and the title

// The parts of a league's pages the navigation bar links to.
enum class Section {
    none,
    standings,
    schedule,
    playoffs,
    leaders,
    teams,
    players,
    history,
    draft,
    awards,
    records,
    hallOfFame,
    scores,
    championship
};
// The bar every page opens with: the site and its leagues (`currentDir` the one the page
// belongs to, "" for none), then, for a page of a league's season (`ls`, the page `extra`
// folders below the season's folder), that season's standings, scores (the latest week's),
// schedule, playoffs (the bracket), championship, leaders, teams, players A-Z, the league's
// history, its draft and awards pages (when it has held a draft, when it has awards), records
// and hall of fame, `current` marked as the page's own. Links only to pages the site writes.
std::string navBar(const std::vector<LeagueLink>& leagues, int depth,
                   const std::string& currentDir);
std::string navBar(const LeagueSite& ls, Section current, int extra = 0);

// "../" once for each folder a page lies below the site's root.
std::string rootOf(int depth);
// The links above a page `extra` folders below the season's folder: the league, and an
// archived season.
std::vector<std::string> leagueCrumbs(const LeagueSite& ls, int extra = 0);
// A page title with the archived season's number.
std::string seasonTitle(const LeagueSite& ls, const std::string& title);
// The league's history page from a page `extra` folders below the season's folder.
std::string historyHref(const LeagueSite& ls, int extra = 0);
// The league's draft page from a page `extra` folders below the season's folder, "" for a
// league that has held no draft.
std::string draftHref(const LeagueSite& ls, int extra = 0);
// The league's awards page (pages/awards.cpp) from a page `extra` folders below the season's
// folder; the bar links it only when the league has awards.
std::string awardsHref(const LeagueSite& ls, int extra = 0);
// The same for another page of the league's folder ("records.html").
std::string leaguePageHref(const LeagueSite& ls, const std::string& page, int extra = 0);
// "seasons/<n>/" below the season's folder: an archived season's pages.
std::string archivedPrefix(const LeagueSite& archived);
// The champion of a season with a schedule, linked (`up` leads to the season's folder), or "".
std::string championOf(const LeagueSite& ls, const std::string& up);

// Statistics tables

// One statistics section as a table: a row per listed player, and an optional totals row.
struct SectionRow {
    std::string nameHtml;
    StatLine line;
};
// The table of section `sec`: the rows it lists (all of them with `listAll`), none ("") when
// it lists nobody; `rowHeading` heads the rows' names.
std::string sectionTable(const StatSection& sec, const std::string& captionHtml,
                         const std::vector<SectionRow>& rows, const SectionRow* total,
                         bool listAll = false, const char* rowHeading = "NAME");
// Every section that lists somebody; `captionPrefix` (HTML) goes before the section's title,
// `rowHeading` heads the rows' names.
std::string sectionTables(const std::vector<SectionRow>& rows, const SectionRow* total,
                          const std::string& captionPrefix, const char* rowHeading = "NAME");

// The last cell of a scheduled game's row: its box score, or why there is none.
TableCell boxScoreCell(const LeagueSite& ls, const std::optional<GameOutcome>& result,
                       const std::string& up);

} // namespace duv::site
