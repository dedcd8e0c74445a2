#pragma once
// The season files of a league's teams taken together: zeroing them for a new season and
// counting the games they hold. Used by the season program and by the game's batch commands.
#include "common/league.hpp"
#include "season/season_file.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace duv {

// A season file as the menu's choice (6) leaves it: no games, every statistic 0; the team and
// player names stay.
void zeroSeason(SeasonStatsFile& season);

// Zeroes the season files of `teams` (numbers 1..teamCount) of the league file `leagueFileName`
// in `dir` as one group write: every file is read first, so a missing or bad one changes
// nothing. The caller holds the league's lock. Throws DataError or FatalError naming the file.
void zeroSeasonFiles(const std::filesystem::path& dir, const LeagueFile& league,
                     const std::string& leagueFileName, const std::vector<int>& teams);

// The games the league's season files hold: every team's wins, losses and ties, halved (each
// game counts for two teams). Throws DataError naming a missing or bad season file.
int gamesInSeasonFiles(const std::filesystem::path& dir, const LeagueFile& league,
                       const std::string& leagueFileName);

} // namespace duv
