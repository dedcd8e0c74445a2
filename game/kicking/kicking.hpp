#pragma once
// The kicking game: kick-offs, onside kicks, punts and returns, singles, field goals,
// converts and two-point converts.
#include "game/state/game_state.hpp"

namespace duv {

void kickOff(Game& g);
void onsideKick(Game& g);
void punt(Game& g);
void returnKick(Game& g);
void decideSingle(Game& g);
void fieldGoal(Game& g);
void convertChoice(Game& g);
void twoPointConvert(Game& g);

} // namespace duv
