#pragma once
// Shared by the line-up screen and the specialty-team menu.
#include "game/state/game_state.hpp"

#include <string_view>

namespace duv::lineup_detail {

// A number typed after `prompt` and "? " at the cursor (row 24 or 25). Anything else is
// answered with "Redo from start" on row 25 and the prompt is shown again on row 24, so the
// screen above the message lines never scrolls.
double askNumber(Game& g, std::string_view prompt);

// A number typed after `prompt` and "? " that is a slot of the side: a whole number
// 1..player count. Anything else clears the message lines and asks again.
int askSlot(Game& g, int side, std::string_view prompt);

// A typed number that names a slot 1..count.
bool isSlot(double value, int count);

} // namespace duv::lineup_detail
