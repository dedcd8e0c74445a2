#pragma once
// The game screen: scoreboard (rows 1..4), field strip (rows 5..10), message lines (24, 25).
#include "game/state/game_state.hpp"

namespace duv {

void drawScoreboard(Game& g);
void drawField(Game& g);
void drawBallMarker(Game& g);
void clearMessageLines(Game& g);
void pressAnyKey(Game& g);

// Colour numbers of the screens.
namespace colour {
constexpr int black = 0, green = 2, lightGreen = 10, lightCyan = 11, lightRed = 12,
              lightMagenta = 13, yellow = 14, white = 15;
}

// The minutes/seconds text of the clock: " 7:05", "12:40".
std::string clockText(float minutes, float seconds);

} // namespace duv
