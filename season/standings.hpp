#pragma once
// The standings: the league's teams in two groups. The season program's standings screen orders
// each group by standings points alone (its exchange sort); everything else ranks them
// (rankTeams): `duvstats standings`, the weekly standings of `duv season` and `duv next`, the
// export, the site and the playoffs' seeding.
#include "common/league.hpp"
#include "common/screen.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"

#include <array>
#include <cstdint>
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

// --- Ranking ---------------------------------------------------------------------------------
//
// By standings points (2 a win, 1 a tie, from the season files); teams level on points are
// ordered by
//   1. the standings points they took in the schedule's played regular-season games among the
//      level teams,
//   2. their points difference (points for minus points against),
//   3. a draw: one number per team drawn from the schedule's seed (the higher first),
//   4. league-file order: where the league has no schedule, steps 1 and 3 leave them level.

// One number per team (team t at [t - 1]) for the draw, drawn from `seed`.
std::vector<float> tieBreakDraws(int teamCount, std::uint64_t seed);

// What ranking needs: the standings rows by team (team t at [t - 1]), the schedule's results
// and the draws (none without a schedule).
struct RankingInputs {
    std::vector<StandingsRow> rows;
    const Schedule* schedule = nullptr;
    std::vector<float> draws;
};

// The inputs for rows by team and the league's schedule (or none).
RankingInputs rankingInputsOf(std::vector<StandingsRow> rowsByTeam, const Schedule* schedule);

// `teams` (team numbers) best first.
std::vector<int> rankTeams(std::vector<int> teams, const RankingInputs& in);

// The groups of standingsOf, each in ranking order.
std::array<StandingsGroup, 2> rankedStandings(const LeagueFile& league,
                                              const std::vector<SeasonStatsFile>& seasons,
                                              const Schedule* schedule);

// The same read from `dir`: lines 1 to 7 of each team's season file and the league's schedule
// (none: league-file order decides). Throws DataError naming a missing or bad file.
std::array<StandingsGroup, 2> computeRankedStandings(const std::filesystem::path& dir,
                                                     const LeagueFile& league,
                                                     const std::string& leagueFileName);

// Team t's (1..teamCount) season file in `dir`.
std::filesystem::path teamSeasonPath(const std::filesystem::path& dir, const LeagueFile& league,
                                     const std::string& leagueFileName, int t);

} // namespace duv
