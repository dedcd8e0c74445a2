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

// After a touchdown on a return by the side in possession: the convert is played, then the
// ball is set at the scoring side's kick-off spot with the kick-off pending (convertPending),
// which the kick dispatcher or the down handler plays next.
void convertThenKickOff(Game& g);

} // namespace duv
