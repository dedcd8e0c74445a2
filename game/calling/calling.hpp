#pragma once
// Play calling: the human menus, the computer coach and the in-game command menu.
#include "game/state/game_state.hpp"

namespace duv {

void callPlay(Game& g);
void showOffenseMenu(Game& g);
void chooseFromSubMenu(Game& g);
void takeKnee(Game& g);
void drawFormation(Game& g);
void showOffenseChoice(Game& g);
void computerOffenseCall(Game& g);
void chooseBallCarrier(Game& g);
void computerDefenseCall(Game& g);
void commandMenu(Game& g);
void editSituation(Game& g);

} // namespace duv
