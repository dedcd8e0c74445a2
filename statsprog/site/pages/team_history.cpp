// A team's past seasons on its page: record, points, playoff result, title and award winners.
#include "statsprog/site/pages/pages.hpp"

#include "season/playoffs.hpp"
#include "statsprog/site/pages/layout.hpp"

namespace duv::site {

namespace {

// How team `team` (1..) ended season `season`'s playoffs, in plain words.
std::string playoffResult(const LeagueSite& season, int team) {
    // The checks run from the least known to the most: no schedule, no playoffs, not seeded, and
    // only then the team's own games. The words are plain text, which the caller escapes.
    if (!season.schedule) return "No schedule kept";
    const Schedule& s = *season.schedule;
    if (s.playoffs.empty()) return "No playoffs played";
    bool seeded = false;
    for (const PlayoffBracket& b : s.brackets)
        for (int t : b.seeds) seeded = seeded || t == team;
    if (!seeded) return "Did not qualify";
    // Walks the games in playing order. A win before the last game falls through to the next, so a
    // team that wins game 1 and loses game 3 is reported by the round of game 3.
    for (std::size_t k = 0; k < s.playoffs.size(); ++k) {
        const PlayoffGame& g = s.playoffs[k];
        if (!g.result || (g.visitors != team && g.home != team)) continue;
        const std::string round = playoffRoundName(s, static_cast<int>(k) + 1);
        if (playoffWinner(g) != team) return "Lost the " + round;
        if (s.champion == team && k + 1 == s.playoffs.size()) return "Won the " + round;
    }
    // Reached when no loss or title was found: with no champion yet the playoffs are still open.
    return s.champion == 0 ? "Playoffs not finished" : "Qualified";
}

} // namespace

std::string teamHistorySection(const LeagueSite& ls, int i) {
    // Only the current season's page shows the history; a season number above 0 marks an archived
    // one.
    if (ls.seasonNumber > 0 || ls.archived.empty()) return "";
    Table t;
    t.caption = "Season by season";
    t.headings = {"Season", "Record", "Points", "Playoffs", "Champion", "Award winners"};
    for (const LeagueSite& a : ls.archived) {
        // Teams are matched by index, so an older season with fewer teams has no row for this one;
        // the check also keeps the lookups below in range.
        if (i >= a.teamCount()) continue;
        const std::string up = archivedPrefix(a);
        const SeasonStatsFile& se = a.season(i);
        const bool champion = a.schedule && a.schedule->champion == i + 1;
        std::string awards;
        if (a.awards)
            for (const AwardWinner& w : a.awards->winners) {
                // Winners carry team numbers counted from 1. Several awards are joined with "; ",
                // and a kept season without any leaves the cell blank, which differs from "Not
                // kept".
                if (w.team != i + 1) continue;
                if (!awards.empty()) awards += "; ";
                awards += (w.award == Award::allLeague ? "All-league " + escape437(w.position)
                                                       : escape(awardName(w.award))) +
                          ": " + awardWinnerLink(a, w, up);
            }
        else
            awards = "Not kept";
        t.rows.push_back({link(up + a.teams[static_cast<std::size_t>(i)].page,
                               "Season " + std::to_string(a.seasonNumber)),
                          figure(se.seasonWins) + "&#8211;" + figure(se.seasonLosses) + "&#8211;" +
                              figure(se.seasonTies),
                          scoreText(static_cast<long>(se.seasonPointsFor),
                                    static_cast<long>(se.seasonPointsAgainst)),
                          TableCell(escape437(playoffResult(a, i + 1)), true),
                          TableCell(champion ? "Champion" : "", true), TableCell(awards, true)});
    }
    return "<h2 id=\"history\">History</h2>\n" + render(t);
}

} // namespace duv::site
