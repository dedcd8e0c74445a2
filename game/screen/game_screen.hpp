#pragma once
// The game screen: scoreboard (rows 1..4), field strip (rows 5..10), message lines (24, 25).
#include "game/log/recorder.hpp"
#include "game/state/game_state.hpp"

namespace duv {

// Colour numbers of the screens.
namespace colour {
constexpr int black = 0, green = 2, lightGreen = 10, lightCyan = 11, lightRed = 12,
              lightMagenta = 13, yellow = 14, white = 15;
}

namespace detail {
void drawScoreboardOnScreen(Game& g);
void drawBallMarkerOnScreen(Game& g);
void clearMessageLinesOnScreen(Game& g);
void pressAnyKeyOnScreen(Game& g);
} // namespace detail

// These are called several times a play. On a blind screen (batch play) they draw nothing and
// only leave the cursor and colours where the drawing leaves them: yellow on black, the cursor
// at the start of the message lines.
inline void drawScoreboard(Game& g) {
    Screen& sc = g.io.screen;
    if (!sc.blind()) return detail::drawScoreboardOnScreen(g);
    sc.color(colour::yellow, colour::black);
    sc.locate(24, 1);
}
inline void drawBallMarker(Game& g) {
    Screen& sc = g.io.screen;
    if (!sc.blind()) return detail::drawBallMarkerOnScreen(g);
    sc.color(colour::yellow, colour::black);
    sc.locate(24, 1);
}
inline void clearMessageLines(Game& g) {
    recordMessageBreak(g);
    Screen& sc = g.io.screen;
    if (!sc.blind()) return detail::clearMessageLinesOnScreen(g);
    sc.locate(24, 1);
}
void drawField(Game& g);
// "Press Any Key" on the bottom line and a key, unless the computer coaches both sides of a
// game under way (then play goes straight on).
inline void pressAnyKey(Game& g) {
    if (g.computerRole == 4 && g.quarter > 0) return;
    detail::pressAnyKeyOnScreen(g);
}

// The minutes/seconds text of the clock: " 7:05", "12:40".
std::string clockText(float minutes, float seconds);

// The formation diagram on rows 11..22: the offence's slots and the defence by formation.
void drawFormation(Game& g);
// The whole screen cleared to the game's colours (yellow on black).
void clearScreen(Game& g);
// The game screen again after a line-up screen: field, scoreboard and formation.
void redrawGameScreen(Game& g);

} // namespace duv
