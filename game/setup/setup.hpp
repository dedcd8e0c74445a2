#pragma once
// Before the kick-off and between plays: the title screen, the set-up screen (leagues, teams,
// who coaches each side, the game's options), the in-game options menu and the coin toss. The
// data files are read here (game/data); nothing here plays a down.
#include "game/state/game_state.hpp"

namespace duv {

void showTitle(Game& g);
void setUpGame(Game& g);
void optionsMenu(Game& g);
void coinToss(Game& g);

} // namespace duv
