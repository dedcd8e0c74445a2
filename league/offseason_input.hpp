#pragma once
// What the offseason reads: a league's team files, season files, schedule and player register
// (from the league directory, or from the season's history folder when an interrupted run is
// finished), the slot codes of GAME.DAT and the career statistics of the seasons archived
// before.
#include "common/league.hpp"
#include "league/offseason.hpp"

#include <filesystem>
#include <string>

namespace duv {

// League `leagueFileName` (read as `league`) after season `season`: its files read from
// `filesDir` (the team files and season files by the names the league file gives, the schedule,
// the register; a league without a register gets one from its team files), GAME.DAT from
// `leagueDir`, and the careers from the complete history folders of the seasons before
// `season`. Throws DataError naming a missing or bad file.
OffseasonLeague readOffseasonLeague(const std::filesystem::path& leagueDir,
                                    const std::filesystem::path& filesDir,
                                    const std::string& leagueFileName, const LeagueFile& league,
                                    int season);

} // namespace duv
