#pragma once
// Line-up screens, specialty teams and the computer's line-up changes.
#include "game/state/game_state.hpp"

#include <string>

namespace duv {

// The two line-up screens: draw the side's depth chart and handle its commands until the
// coach leaves with Q. Callable whenever a side's line-up may change (before the game, from
// the play menus, after an injury).
void visitorLineupScreen(Game& g);
void homeLineupScreen(Game& g);
// The same for side 1 (visitors) or 2 (home).
void lineupScreen(Game& g, int side);

// The pieces of the screen for side 1 (visitors) or 2 (home).
// Draws the whole screen and leaves the two line strength sums in lineSumA / lineSumB.
void drawLineupScreen(Game& g, int side);
// The quota test on leaving: true when the side may leave. When the dressed players hold
// too many imports the coach is told and asked for a substitution, and false is returned.
bool checkImportQuota(Game& g, int side);
// Asks for two slot numbers and swaps their players.
void substitutePlayers(Game& g, int side);
// The detail screen of one player (a roster number).
void showPlayerDetail(Game& g, int side, int player);
// The specialty-team menu (command C).
void assignSpecialists(Game& g, int side);

// The computer's own changes at the end of a quarter (no screen).
void computerLineupChanges(Game& g);
// The computer replaces an injured player of `side` (injuries).
void autoSubstitute(Game& g, int side);

// Slot-table column of a defensive formation code: 1 for 4 (4-3-5), 2 for 3 (3-4-5), 3 for 8
// (4-2-6), 4 for 6 (3-3-6), 0 for any other code.
int formationColumn(float formation);
// The position code line-up slot s (1..24) of the side expects.
const std::string& slotCode(const Game& g, int side, int slot);
// The highest slot of the side's dressed players: lineupCount, but never beyond the roster.
int dressedCount(const Game& g, int side);
// The players in line-up slots a and b change places.
void swapSlots(TeamSide& team, int a, int b);

// The first dressed reserve slot (25 upward) whose player satisfies `fits`, or 0.
template <class Fits> int firstReserve(const Game& g, int side, Fits fits) {
    const TeamSide& team = g.side(side);
    const int dressed = dressedCount(g, side);
    for (int s = 25; s <= dressed; ++s)
        if (fits(team.playerInSlot(s))) return s;
    return 0;
}

} // namespace duv
