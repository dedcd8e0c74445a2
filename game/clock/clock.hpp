#pragma once
// The clock and the kick-off spot: services every play uses. The clock charges each play its
// time, ends quarters (the computer's line-up changes at a quarter's end) and sets the end of
// the game; what follows a quarter's end (half time, overtime, the post-game menu) is the down
// loop's (game/flow). Nothing here calls a play.
#include "game/state/game_state.hpp"

namespace duv {

// Charges the play just run: its seconds, a quarter's end, the scoreboard's clock.
void advanceClock(Game& g);

// The kick-off spot of the side in possession: kickoffYardLine, or 110 - it for the home team.
i16 kickoffSpot(const Game& g);

} // namespace duv
