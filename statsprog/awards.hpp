#pragma once
// `duvstats awards`: the awards of a league's archived season (season/awards.hpp) as text
// within 80 columns.
#include "common/league.hpp"
#include "season/awards.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

// The listing of `awards` of league `league` (its file `leagueFileName`): a title, then a line
// an award (award, player, team, position, the figure that won it; "nobody" for an award no
// player won), then the all-league team a place a line. Code page 437 names as UTF-8; every
// line at most 80 columns.
std::string awardsListing(const SeasonAwards& awards, const LeagueFile& league,
                          const std::string& leagueFileName);

// `duvstats awards [--league N] [--season S]`: season S (0: the latest archived season) of
// league N. Read under the league's lock after an interrupted write is finished, waiting up to
// `lockWaitSeconds` for another program. A season archived before awards were kept says so.
// Returns 0, 1 for a file that cannot be read (or a season still being archived), 2 for a
// league DUV.DAT does not list or a season that is not archived.
int runAwards(const std::filesystem::path& dir, int league, int season, std::ostream& out,
              std::ostream& err, int lockWaitSeconds = 15);

} // namespace duv
