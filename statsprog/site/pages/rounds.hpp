#pragma once
// A scheduled season's rounds as fans read them: the weeks of the regular season and the
// playoffs' stages ("Semi-finals", "Division finals", "Championship"), each with the page of
// its scoreboard, and the fan's name of every playoff game ("East semi-final", "Final").
#include "season/playoffs.hpp"
#include "statsprog/site/model.hpp"

#include <string>
#include <vector>

namespace duv::site {

// The pages of a scheduled season (in its folder).
inline constexpr const char* bracketPageName = "playoffs.html";
inline constexpr const char* championshipPageName = "championship.html";
// "week-3.html"
std::string weekPageName(int week);

// One scoreboard page: a week of the regular season (week > 0) or a stage of the playoffs
// (stage > 0; the stage of the last game is the championship page).
struct Scoreboard {
    std::string page;  // "week-3.html", "round-1.html", "championship.html"
    std::string title; // "Week 3", "Semi-finals", "Championship" (HTML)
    int week = 0;
    int stage = 0;
};
// Every scoreboard of a scheduled season: the weeks, then the stages of its brackets (none
// before they are seeded). A season without a schedule has none.
std::vector<Scoreboard> scoreboards(const LeagueSite& ls);
// The scoreboard the navigation bar opens: the last one with a game played (the first when
// none is); "" without a schedule.
std::string latestScoreboardPage(const LeagueSite& ls);

// The links to every scoreboard, board `b` marked as the page's own, and to the boards before
// and after it.
std::string scoreboardPager(const std::vector<Scoreboard>& boards, std::size_t b);

// The fan's name of playoff game k (1-based) of the plan: "East semi-final", "West final",
// "Championship"; for one division "Semi-final" and "Final" (HTML).
std::string fanRoundName(const LeagueSite& ls, const std::vector<PlayoffPlanGame>& plan, int k);
// The name of a stage: "Semi-finals", "Division finals" ("Final" for one division, whose final
// is its championship), "Championship".
std::string stageName(const std::vector<PlayoffPlanGame>& plan, int stage);

} // namespace duv::site
