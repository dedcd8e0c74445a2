// The records page: the league's records (single game, season, career), the all-time leaders
// and each team's franchise records; and the franchise records on a team's page.
#include "statsprog/site/pages/record_pages.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

namespace {

// The season `number`'s site (the current one or an archived one) and the path from the
// league's folder to its pages; null when the site has no such season.
const LeagueSite* seasonSite(const LeagueSite& ls, int number, std::string& prefix) {
    // Clearing first means the prefix stays empty both for the current season and for a season
    // that is not found. Only a match in the archive fills it, so a caller can put it in front of
    // a page name without a test.
    prefix.clear();
    if (number == ls.currentNumber()) return &ls;
    for (const LeagueSite& a : ls.archived)
        if (a.seasonNumber == number) {
            prefix = archivedPrefix(a);
            return &a;
        }
    return nullptr;
}

} // namespace

// The record stores numbers and a name, and the link is made only when both still agree with the
// season's data. Otherwise the escaped name stands alone, so a record never links to a different
// player's page.
std::string holderLink(const LeagueSite& ls, const RecordHolder& h) {
    std::string prefix;
    const LeagueSite* s = seasonSite(ls, h.season, prefix);
    const int i = h.team - 1;
    // The order matters: the season must exist before its teams are counted, the team index must
    // be in range before season(i) is read, and the player number before the name is looked up.
    // Team and player numbers count from 1; only the team is shifted to a 0-based index, so player
    // number playerCount() is still valid.
    if (!s || i < 0 || i >= s->teamCount() || h.player < 1 ||
        h.player > s->season(i).playerCount() ||
        s->season(i).seasonPlayerName[static_cast<std::size_t>(h.player)] != h.name)
        return escape437(h.name);
    return playerLink(*s, i, h.player, prefix, escape437(h.name));
}

namespace {

// The number is looked up in `ls` with an empty path, whichever season the record comes from. A
// number outside 1 to teamCount() gives an empty cell.
std::string teamCell(const LeagueSite& ls, int team) {
    return team >= 1 && team <= ls.teamCount() ? teamLink(ls, team - 1, "") : std::string();
}

// "Season 2, game 11 against TEAM" with the box score linked.
std::string whenCell(const LeagueSite& ls, const RecordHolder& h, bool career) {
    // For a career, `season` is the last season and `firstSeason` the first: 2 and 4 give "Seasons
    // 2–4", 4 and 4 give "Season 4". The game and the opponent are not read.
    if (career)
        return h.firstSeason == h.season ? "Season " + std::to_string(h.season)
                                         : "Seasons " + std::to_string(h.firstSeason) + "&#8211;" +
                                               std::to_string(h.season);
    std::string s = "Season " + std::to_string(h.season);
    // A holder without a game name has a record of a whole season, so the season number is all
    // there is to say.
    if (h.game.empty()) return s;
    std::string prefix;
    const LeagueSite* site = seasonSite(ls, h.season, prefix);
    std::string game = "game " + std::to_string(h.gameNumber);
    // The game is linked only when its season is on the site and holds a record of that name;
    // otherwise the words "game 11" stay plain. The prefix leads into the archived season's
    // folder.
    if (const GameRef* ref = site ? site->recordRef(h.game) : nullptr)
        game = link(prefix + ref->page, game);
    s += ", " + game;
    if (h.opponent >= 1 && h.opponent <= ls.teamCount())
        s += " against " + escape437(ls.team(h.opponent - 1).name);
    return s;
}

std::string figureText(long n) {
    return figure(static_cast<double>(n));
}

// The records of one kind (single game, season, career) as a table.
std::string recordsTable(const LeagueSite& ls, const std::vector<StatRecords>& records,
                         std::optional<RecordHolder> StatRecords::*which, bool career,
                         const std::string& caption) {
    Table t;
    t.caption = caption;
    t.headings = {"Statistic", "Figure", "Holder", "Team", career ? "Seasons" : "When"};
    for (const StatRecords& r : records) {
        // `which` is a pointer to a member, so this one function reads the game, season or career
        // record of each statistic. A statistic without a record of that kind leaves no row.
        const std::optional<RecordHolder>& h = r.*which;
        if (!h) continue;
        t.rows.push_back({TableCell(escape(recordStatName(r.stat)), true), figureText(h->figure),
                          TableCell(holderLink(ls, *h), true),
                          TableCell(teamCell(ls, h->team), true),
                          TableCell(whenCell(ls, *h, career), true)});
    }
    // An empty string instead of a table with headings only lets recordsTables see that there was
    // nothing to show.
    return t.rows.empty() ? std::string() : render(t);
}

// `whose` is added to the end of each caption as it stands, so it brings its own leading space and
// is already escaped, as in " of NAME"; the league's own tables pass an empty string.
std::string recordsTables(const LeagueSite& ls, const std::vector<StatRecords>& records,
                          const std::string& whose) {
    std::string s;
    // Each tuple ties a title to the member it reads and to the career flag. The flag must be true
    // for the career member only, because it switches the last column from a game or season to a
    // span of seasons.
    for (auto [title, which, career] : {std::tuple{"Single game", &StatRecords::game, false},
                                        std::tuple{"Season", &StatRecords::season, false},
                                        std::tuple{"Career", &StatRecords::career, true}})
        s += recordsTable(ls, records, which, career, std::string(title) + " records" + whose);
    // The note appears only when all three tables came back empty; one filled table is enough to
    // drop it.
    return s.empty() ? note("No records yet: a record needs a figure above zero.") : s;
}

std::string leadersTables(const LeagueSite& ls, const RecordBook& book) {
    std::string s;
    for (const Leaders& l : book.leaders) {
        if (l.rows.empty()) continue;
        Table t;
        t.caption = escape(recordStatName(l.stat)) + ": the best careers";
        t.headings = {"Rank", "Player", "Team", "Seasons", "Figure"};
        // The rank is the row's position in the book's list, which is not sorted here. Two equal
        // figures therefore get successive ranks, such as 3 and 4.
        for (std::size_t k = 0; k < l.rows.size(); ++k) {
            const RecordHolder& h = l.rows[k];
            t.rows.push_back({std::to_string(k + 1), TableCell(holderLink(ls, h), true),
                              TableCell(teamCell(ls, h.team), true),
                              TableCell(whenCell(ls, h, true), true), figureText(h.figure)});
        }
        s += render(t);
    }
    return s.empty() ? note("No career has a figure yet.") : s;
}

std::string seasonsRead(const RecordBook& book) {
    return book.firstSeason == book.lastSeason ? "season " + std::to_string(book.lastSeason)
                                               : "seasons " + std::to_string(book.firstSeason) +
                                                     "&#8211;" + std::to_string(book.lastSeason);
}

} // namespace

// recordsPage dereferences the book without a test of its own, so this must hold before it is
// called.
bool hasRecordsPage(const LeagueSite& ls) {
    return ls.recordBook != nullptr;
}

std::string recordsPage(const LeagueSite& ls) {
    const RecordBook& book = *ls.recordBook;
    std::string body = "<p>The league's best figures over " + seasonsRead(book) +
                       ": a single game of the regular season, a season and a career, each "
                       "held by the first to reach it. The longest plays are those of a "
                       "single game.</p>\n<ul class=\"links\"><li>" +
                       link("#league", "League records") + "</li><li>" +
                       link("#leaders", "All-time leaders") + "</li><li>" +
                       link("#franchises", "Franchise records") + "</li></ul>\n";
    body += "<h2 id=\"league\">League records</h2>\n" + recordsTables(ls, book.league, "");
    body += "<h2 id=\"leaders\">All-time leaders</h2>\n" + leadersTables(ls, book);
    body += "<h2 id=\"franchises\">Franchise records</h2>\n<ul class=\"links\">";
    // The anchors count teams from 1. They must match the ids of the headings below, which use the
    // team number in the book, and the link that franchiseRecordsSection writes.
    for (int i = 0; i < ls.teamCount(); ++i)
        body += "<li>" + link("#franchise-" + std::to_string(i + 1), escape437(ls.team(i).name)) +
                "</li>";
    body += "</ul>\n";
    for (const TeamRecords& team : book.franchises) {
        // The number is used as an index into the league's teams just below, so an entry outside
        // the range is passed over.
        if (team.team < 1 || team.team > ls.teamCount()) continue;
        const std::string name = escape437(ls.team(team.team - 1).name);
        body += "<h3 id=\"franchise-" + std::to_string(team.team) + "\">" + name + "</h3>\n" +
                recordsTables(ls, team.records, " of " + name);
    }
    return page("Records: " + escape437(ls.data.league.name), ls.depth,
                navBar(ls, Section::records), leagueCrumbs(ls), body);
}

// The section is built only for a site whose season number is 0 and which has a book. The
// franchises are read by position here, so entry `i` must belong to team `i` + 1. A negative `i`
// becomes a huge unsigned number and gives "" as well.
std::string franchiseRecordsSection(const LeagueSite& ls, int i) {
    if (ls.seasonNumber != 0 || !ls.recordBook ||
        static_cast<std::size_t>(i) >= ls.recordBook->franchises.size())
        return "";
    const std::string name = escape437(ls.team(i).name);
    return "<h2>Franchise records</h2>\n" +
           recordsTables(ls, ls.recordBook->franchises[static_cast<std::size_t>(i)].records,
                         " of " + name) +
           "<p>" + link("records.html#franchise-" + std::to_string(i + 1), "Every team's records") +
           "</p>\n";
}

} // namespace duv::site
