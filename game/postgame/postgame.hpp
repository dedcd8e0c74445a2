#pragma once
// After the game: the post-game menu (statistics, printing, saving, another game, the season
// program) and the save of the finished game. The save writes the game record first and then
// STATS.DAT, each replaced whole, so a save cut short never leaves a half-written file.
#include "game/state/game_state.hpp"

#include <string>

namespace duv {

void postGameMenu(Game& g);
// Write STATS.JSON and then STATS.DAT into the league directory; false with a message on
// failure.
bool writeStatsFile(Game& g, std::string& error);

} // namespace duv
