#pragma once
// Line-up screens, specialty teams and the computer's line-up changes.
#include "game/state/game_state.hpp"

namespace duv {

void visitorLineupScreen(Game& g);
void homeLineupScreen(Game& g);
void computerLineupChanges(Game& g);
void autoSubstitute(Game& g, int side);

} // namespace duv
