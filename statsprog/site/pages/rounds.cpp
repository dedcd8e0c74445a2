/*
 * Turns a season's schedule into the list of its scoreboard pages and gives playoff rounds the
 * names fans use. scoreboards() builds the list, weeks first and then the stages found in the plan
 * from playoffPlan(), and latestScoreboardPage() walks that list for the last board with a played
 * game. scoreboardPager() takes the same list and a position in it. Nothing is kept between calls:
 * the plan is worked out from the schedule each time.
 */
#include "statsprog/site/pages/rounds.hpp"

#include "statsprog/site/html.hpp"

#include <algorithm>

namespace duv::site {

namespace {

// "NORTH DIVISION" as "North Division" (code page 437 letters beyond ASCII as they are).
std::string titleCase(const std::string& cp437) {
    std::string s = cp437;
    bool start = true;
    // A capital stays only at the start or right after a space or hyphen, so "EAST-WEST" becomes
    // "East-West".
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z' && !start) c = static_cast<char>(c - 'A' + 'a');
        start = c == ' ' || c == '-';
    }
    return s;
}

// One game with a bracket other than 0 is enough; a single division's games all carry 0, and its
// rounds are then named without the division.
bool twoBrackets(const std::vector<PlayoffPlanGame>& plan) {
    return std::any_of(plan.begin(), plan.end(),
                       [](const PlayoffPlanGame& g) { return g.bracket != 0; });
}

} // namespace

std::string weekPageName(int week) {
    return "week-" + std::to_string(week) + ".html";
}

std::string stageName(const std::vector<PlayoffPlanGame>& plan, int stage) {
    if (stage >= 3) return "Championship";
    if (stage == 2) return twoBrackets(plan) ? "Division finals" : "Final";
    return "Semi-finals";
}

std::string fanRoundName(const LeagueSite& ls, const std::vector<PlayoffPlanGame>& plan, int k) {
    // k counts from 1 and the plan from 0; a k outside the plan gets a neutral name instead of a
    // bad index.
    if (k < 1 || k > static_cast<int>(plan.size())) return "Playoff game";
    const PlayoffPlanGame& g = plan[static_cast<std::size_t>(k - 1)];
    if (g.stage >= 3) return "Championship";
    const auto& brackets = ls.schedule->brackets;
    const std::string name = g.bracket >= 0 && g.bracket < static_cast<int>(brackets.size())
                                 ? brackets[static_cast<std::size_t>(g.bracket)].name
                                 : std::string();
    if (!twoBrackets(plan) || name.empty()) return g.stage == 2 ? "Final" : "Semi-final";
    return escape437(titleCase(name)) + (g.stage == 2 ? " final" : " semi-final");
}

std::vector<Scoreboard> scoreboards(const LeagueSite& ls) {
    std::vector<Scoreboard> out;
    if (!ls.schedule) return out;
    for (std::size_t w = 1; w <= ls.schedule->weeks.size(); ++w)
        out.push_back({weekPageName(static_cast<int>(w)), "Week " + std::to_string(w),
                       static_cast<int>(w), 0});
    const std::vector<PlayoffPlanGame> plan = playoffPlan(*ls.schedule);
    if (plan.empty()) return out;
    // Relies on the plan ending with its highest stage. With one division the stages are 1 and 2,
    // so stage 1 gets round-1.html and stage 2 gets championship.html under the title "Final".
    const int last = plan.back().stage;
    for (int stage = 1; stage <= last; ++stage)
        if (std::any_of(plan.begin(), plan.end(),
                        [stage](const PlayoffPlanGame& g) { return g.stage == stage; }))
            out.push_back({stage == last ? std::string(championshipPageName)
                                         : "round-" + std::to_string(stage) + ".html",
                           stageName(plan, stage), 0, stage});
    return out;
}

std::string latestScoreboardPage(const LeagueSite& ls) {
    const std::vector<Scoreboard> boards = scoreboards(ls);
    if (boards.empty()) return "";
    // A board in the list proves there is a schedule, so it can be dereferenced here.
    const Schedule& sc = *ls.schedule;
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    std::string latest = boards.front().page;
    for (const Scoreboard& b : boards) {
        bool played = false;
        if (b.week > 0) {
            for (const ScheduledGame& g : sc.weeks[static_cast<std::size_t>(b.week - 1)].games)
                played = played || g.result.has_value();
        } else {
            // Game k of the schedule is game k of the plan: the stage comes from the plan, the
            // result from the schedule. Checking both sizes keeps k valid when one list is
            // shorter.
            for (std::size_t k = 0; k < sc.playoffs.size() && k < plan.size(); ++k)
                played = played || (plan[k].stage == b.stage && sc.playoffs[k].result);
        }
        if (played) latest = b.page;
    }
    return latest;
}

// The links to the previous and the next scoreboard, and to every one of them.
std::string scoreboardPager(const std::vector<Scoreboard>& boards, std::size_t b) {
    std::string s =
        "<nav class=\"pager\" aria-label=\"Weeks and rounds\"><ul class=\"links weeks\">";
    for (std::size_t i = 0; i < boards.size(); ++i)
        s += i == b ? "<li><strong>" + boards[i].title + "</strong></li>"
                    : "<li>" + link(boards[i].page, boards[i].title) + "</li>";
    s += "</ul><p class=\"steps\">";
    if (b > 0) s += link(boards[b - 1].page, "&#8592; " + boards[b - 1].title);
    // The dot stands only between two links, so the first and last boards show none.
    if (b > 0 && b + 1 < boards.size()) s += " &#183; ";
    if (b + 1 < boards.size()) s += link(boards[b + 1].page, boards[b + 1].title + " &#8594;");
    return s + "</p></nav>\n";
}

} // namespace duv::site
