#pragma once
// Game statistics output: the statistics screens, the printout and the text of STATS.DAT.
// Saving the game (and the post-game menu that does it) is game/postgame's.
#include "game/state/game_state.hpp"
#include "season/season_file.hpp"

#include <string>
#include <vector>

namespace duv {

// The three statistics screens of one side (1 visitors, 2 home).
void showStatsScreens(Game& g, int side);
// Draw one of the three statistics screens of a side (1 passing, rushing, receiving and
// kicking; 2 tackles, interceptions, sacks and fumbles; 3 the injury report), without the
// key wait that follows it.
void drawStatsScreen(Game& g, int side, int screen);
// Print both teams' statistics to the printer.
void printStats(Game& g);
// The lines of the printed statistics (without their CR LF).
std::vector<std::string> statsListing(const Game& g);
// STATS.DAT's contents for the game in g: what reading its text gives.
GameStatsFile gameStatsOf(const Game& g);
// The text of STATS.DAT for the game in g.
std::string statsFileText(const Game& g);
// Why STATS.DAT cannot be written for the game in g (a text no item can carry, as
// the save reports it), or empty.
std::string statsFileRefusal(const Game& g);

} // namespace duv
