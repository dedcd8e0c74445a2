#pragma once
// The box score of a finished game checked for figures that cannot be: what one team's
// statistics say about the other's, the points they add up to, and the trip through
// STATS.DAT. Used by `duv simulate --check` after every game.
#include "game/state/game_state.hpp"

#include <string>
#include <vector>

namespace duv {

// One line per broken rule, naming the team and the figures; empty when the box score holds.
std::vector<std::string> boxScoreViolations(const Game& g);

// The game record's text (game/record) read back (readGameRecord) and held to the game: the
// line score adds up to the final score, the scoring summary to the line score, the players'
// statistics are STATS.DAT's, and the plays' rushing and passing yards add up to the team
// totals. One line per broken rule.
std::vector<std::string> recordViolations(const Game& g, const std::string& recordText);

} // namespace duv
