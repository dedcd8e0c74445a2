// A week's scoreboard as a fan reads "Week 3": a score card for every game with its box
// score, the teams with a bye, and the way to the weeks before and after; the playoffs' stages
// ("Semi-finals", "Division finals") the same way.
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/pages.hpp"
#include "statsprog/site/pages/rounds.hpp"

namespace duv::site {

namespace {

std::string weekBoard(const LeagueSite& ls, int week) {
    const Schedule& sc = *ls.schedule;
    const ScheduleWeek& w = sc.weeks[static_cast<std::size_t>(week - 1)];
    std::string s;
    if (w.games.empty()) {
        s += note("No games this week.");
    } else {
        s += "<ul class=\"games\">\n";
        for (const ScheduledGame& g : w.games)
            s += scheduledScoreCard(ls, g.visitors, g.home, g.result, "");
        s += "</ul>\n";
    }
    std::string byes;
    for (int t : byesOf(sc, week)) byes += (byes.empty() ? "" : ", ") + teamLink(ls, t - 1, "");
    if (!byes.empty()) s += "<p>Bye: " + byes + ".</p>\n";
    return s;
}

// A playoff stage: each of its games under its round's name, the games not set yet named by
// who will play them.
std::string stageBoard(const LeagueSite& ls, int stage) {
    const Schedule& sc = *ls.schedule;
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    std::string s;
    for (std::size_t k = 0; k < plan.size(); ++k) {
        if (plan[k].stage != stage) continue;
        s += "<h2>" + fanRoundName(ls, plan, static_cast<int>(k) + 1) + "</h2>\n";
        if (k < sc.playoffs.size()) {
            const PlayoffGame& g = sc.playoffs[k];
            s += "<ul class=\"games\">\n" +
                 scheduledScoreCard(ls, g.visitors, g.home, g.result, "") + "</ul>\n";
        } else {
            s += note("Not set yet: the games before it decide who plays.");
        }
    }
    return s;
}

} // namespace

std::string scoreboardPage(const LeagueSite& ls, std::size_t b) {
    const std::vector<Scoreboard> boards = scoreboards(ls);
    const Scoreboard& board = boards[b];
    std::string body = scoreboardPager(boards, b);
    body += board.week > 0 ? weekBoard(ls, board.week) : stageBoard(ls, board.stage);
    body += "<p>" + link("schedule.html", "The whole schedule") + " &#183; " +
            link(bracketPageName, "The playoff bracket") + "</p>\n";
    return page(seasonTitle(ls, board.title + ": " + escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::scores), leagueCrumbs(ls), body);
}

} // namespace duv::site
