#pragma once
// Parts of a player's page: who he is (number, position, age, import or national), the ratings
// that matter for his position and his game-by-game log.
#include "statsprog/site/pages/layout.hpp"

#include <string>

namespace duv::site {

// Number, positions, age, import or national and, from the register, his seasons and how he
// joined; what the season's folder does not keep is left out.
std::string playerProfile(const LeagueSite& ls, int i, int p);
// The ratings of his position group under readable names, as the season's team file holds
// them (an archived season's: its archive's), or a note when it keeps none.
std::string playerRatings(const LeagueSite& ls, int i, int p);
// A row a game of the season's records in which he has a line: the week or round, the
// opponent, the result and the figures of his position that are not 0 in every game.
std::string playerGameLog(const LeagueSite& ls, int i, int p);

} // namespace duv::site
