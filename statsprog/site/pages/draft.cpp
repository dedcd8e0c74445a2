// The league's drafts, pick by pick.
#include "statsprog/site/pages/draft.hpp"

#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

namespace {

// The page of his latest season from the current season's folder, or "" when the site has
// none (a season it does not keep).
std::string latestPage(const LeagueSite& ls, const PlayerCareer& c) {
    // An empty career has to leave here, because back() on an empty vector is undefined.
    if (c.seasons.empty()) return "";
    const CareerSeason& last = c.seasons.back();
    // Team numbers count from 1 and the site's vectors from 0: team 3 becomes index 2, while 0
    // becomes -1 and is turned away by the range test, as is a number above the league's team
    // count.
    const int i = last.team - 1;
    if (i < 0 || i >= ls.teamCount()) return "";
    const std::string& name = c.player.name;
    if (last.current) {
        // The search takes the zero-based team but answers with a player number from 1, so a hit
        // on number 5 reads playerPages[4]. Zero or less means no such name, and the caller then
        // leaves the name without a link.
        const int q = ls.playerByName(i, name);
        return q > 0 ? ls.teams[static_cast<std::size_t>(i)]
                           .playerPages[static_cast<std::size_t>(q - 1)]
                     : "";
    }
    // An earlier season is looked up by its number among the archived ones. Its player pages need
    // the "seasons/<n>/" prefix because the draft page lies in the league's own folder.
    for (const LeagueSite& a : ls.archived) {
        if (a.seasonNumber != last.season) continue;
        const int q = a.playerByName(i, name);
        if (q > 0)
            return archivedPrefix(a) + a.teams[static_cast<std::size_t>(i)]
                                           .playerPages[static_cast<std::size_t>(q - 1)];
    }
    return "";
}

} // namespace

bool hasDraftPage(const LeagueSite& ls) {
    // The pointer is tested first: a league without careers has no draft page either.
    return ls.careers && ls.careers->history.hasDraft();
}

std::string draftHref(const LeagueSite& ls, int extra) {
    if (!hasDraftPage(ls)) return "";
    // Only a page directly in the current season's folder has the draft beside it. From elsewhere
    // the path climbs to the site's root and comes down again: depth 3 with extra 0 gives
    // "../../../" before the league's folder.
    return ls.seasonNumber == 0 && extra == 0
               ? std::string("draft.html")
               : rootOf(ls.depth + extra) + ls.leagueDir + "/draft.html";
}

std::string draftPage(const LeagueSite& ls) {
    std::string body;
    // Without careers the list is empty, so the loop below never runs and its use of ls.careers is
    // not reached.
    const std::vector<SeasonDraft> drafts =
        ls.careers ? ls.careers->history.drafts() : std::vector<SeasonDraft>{};
    if (drafts.empty())
        body = note("This league has held no draft yet: each offseason's draft is listed here, "
                    "pick by pick.");
    // Walks the drafts backwards so that the last one held heads the page.
    for (auto d = drafts.rbegin(); d != drafts.rend(); ++d) {
        Table t;
        t.caption = "Draft before season " + std::to_string(d->season);
        t.headings = {"Round", "Pick", "Team", "Player", "Position", "Age"};
        for (const DraftSelection& s : d->picks) {
            // A pick whose career is not found still gets its row: "Player 17" unlinked, "-" as
            // position and an empty age.
            const PlayerCareer* c = ls.careers->find(s.player);
            std::string player = "Player " + std::to_string(s.player), position, age;
            if (c) {
                player = escape437(c->player.name);
                if (const std::string href = latestPage(ls, *c); !href.empty())
                    player = link(href, player);
                // The career's age is only the fallback; the age in the season of the draft
                // replaces it when the career has that season.
                age = std::to_string(c->player.age);
                for (const CareerSeason& cs : c->seasons)
                    if (cs.season == d->season) {
                        position = cs.position;
                        age = std::to_string(cs.age);
                        break;
                    }
                // Reached with no position when the career lacks the draft's season, or when that
                // season has an empty one.
                if (position.empty()) position = c->position;
            }
            t.rows.push_back(
                {std::to_string(s.pick.round), std::to_string(s.pick.pick),
                 TableCell(teamLink(ls, s.pick.team - 1, ""), true), TableCell(player, true),
                 TableCell(escape(position.empty() ? std::string("-") : positionName(position)),
                           true),
                 age});
        }
        body += render(t);
    }
    return page("Draft: " + escape437(ls.data.league.name), ls.depth, navBar(ls, Section::draft),
                leagueCrumbs(ls), body);
}

} // namespace duv::site
