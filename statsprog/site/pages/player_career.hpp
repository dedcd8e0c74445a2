#pragma once
// The player page's ratings by season: his ratings that matter, season by season, and each
// offseason's changes with their parts.
#include "statsprog/site/model.hpp"

#include <string>

namespace duv::site {

// The section for player p of team i of season `ls` (up to that season), "" when the league
// keeps no rosters or the register does not know him.
std::string ratingsBySeasonSection(const LeagueSite& ls, int i, int p);

} // namespace duv::site
