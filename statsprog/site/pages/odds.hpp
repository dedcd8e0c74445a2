#pragma once
// What the site shows of the chances the league keeps: the playoff chances after the last week
// played with a chart of how they moved week by week (the odds file), each game's home team's
// chance before kick-off and the season's most exciting games (the game records' win-probability
// line). `up` is the path from the page to the season's folder.
#include "statsprog/site/html.hpp"
#include "statsprog/site/model.hpp"

#include <optional>
#include <string>

namespace duv::site {

// The section "Playoff chances" (id `id`): each team's chances after the last week the odds file
// holds, as a table, and a chart of its playoff chance week by week (a small panel a team) with
// the same figures in a table; "" when the season has no odds file.
std::string chancesSection(const LeagueSite& ls, const std::string& up, const std::string& id);

// The home team's chance to win before the game of a scheduled result ("" when its record has
// no win-probability line), as a cell of a table.
TableCell preGameCell(const LeagueSite& ls, const std::optional<GameOutcome>& result);
// The same of a game's record, or none.
std::optional<double> preGameChance(const GameRef& game);

// The season's `count` most exciting games (the largest sum of the swings of the home team's
// chance), each linked to its box score, as a heading (level `level`) and a list; "" when no
// record has the figures.
std::string excitingGames(const LeagueSite& ls, const std::string& up, int level, int count = 5);

} // namespace duv::site
