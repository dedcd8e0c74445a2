#pragma once
// Shared by the line-up screen and the specialty-team menu.
#include "game/state/game_state.hpp"

#include <string_view>

namespace duv::lineup_detail {

// A number typed after `prompt` and "? " that is a slot of the side: a whole number
// 1..player count. Anything else clears the message lines and asks again.
int askSlot(Game& g, int side, std::string_view prompt);

// A typed number that names a slot 1..count.
bool isSlot(double value, int count);

} // namespace duv::lineup_detail
