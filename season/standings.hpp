#pragma once
// The standings: the league's teams in two groups, each ordered by standings points. Shown by
// the season program's standings screen and written by the export.
#include "common/league.hpp"
#include "common/screen.hpp"
#include "season/season_file.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace duv {

struct StandingsRow {
    int team = 0;     // the team's number in the league file (1..)
    std::string name; // line 1 of the season file: the display name
    float wins = 0, losses = 0, ties = 0, pointsFor = 0, pointsAgainst = 0;
    float points = 0; // standings points: 2 a win, 1 a tie
};

struct StandingsGroup {
    std::string divisionName;
    std::vector<StandingsRow> rows; // in standings order
};

// The exchange sort: row i and row j swap only when row i has fewer points.
void sortStandings(std::vector<StandingsRow>& rows);

// Group 1 holds the first division's teams, group 2 all the others (a third division's teams
// included), each read from lines 1 to 7 of the team's season file in `dir` and sorted.
// `leagueFileName` names the league file in messages. Throws DataError naming a missing or
// bad season file.
std::array<StandingsGroup, 2> computeStandings(const std::filesystem::path& dir,
                                               const LeagueFile& league,
                                               const std::string& leagueFileName);

// The same from the teams' season records already read (team t at seasons[t - 1]; only lines
// 1 to 7 of each are used).
std::array<StandingsGroup, 2> standingsOf(const LeagueFile& league,
                                          const std::vector<SeasonStatsFile>& seasons);

// The standings screen: a cleared screen with both groups, a line a team.
void drawStandings(Screen& s, const std::array<StandingsGroup, 2>& groups);

// Every team's row in league-file order (team t at [t - 1]), from both groups.
std::vector<StandingsRow> rowsByTeam(const std::array<StandingsGroup, 2>& groups, int teamCount);

// Team t's (1..teamCount) season file in `dir`.
std::filesystem::path teamSeasonPath(const std::filesystem::path& dir, const LeagueFile& league,
                                     const std::string& leagueFileName, int t);

} // namespace duv
