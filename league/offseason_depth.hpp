#pragma once
// A team's depth chart and specialists made again from its ratings, as the offseason leaves it:
// the roster's order is the default depth chart (line-up slots 1..24 the starters, then the
// reserves, the first of them dressed), so the best player of each slot's position starts and
// the game plays a sensible game with the new ratings.
#include "common/team_file.hpp"

#include <array>
#include <string>

namespace duv {

// The game data's slot codes (GAME.DAT, PlayTables::slotPositions): [0] the offence's slots
// 1..12, [1..4] the defence's slots 13..24 of the four formations; index 0 of each unused.
using SlotCodes = std::array<std::array<std::string, 13>, 5>;

// The position each line-up slot 1..24 expects for a team of `formation`, as the game reads the
// slot table (index 0 unused).
std::array<std::string, 25> startingCodes(const SlotCodes& slots, float formation);

// The imports among the first `dressed` players of the roster.
int dressedImports(const Roster& roster, int dressed);

// The roster put in depth-chart order, then its specialists chosen:
//  1. each slot 1..24 in turn takes the best player left whose first position is the slot's
//     code (by playerValue), else whose second position is (by that rating), else the best left;
//  2. the reserves: a kicker, a punter, a quarterback, then one player of each code that two or
//     more starting slots expect, then of each code of one slot, in slot order; then everyone
//     left, best first;
//  3. a place among the first `dressed` goes to an import only while the imports placed there
//     are fewer than `importQuota` (when no national is left, to the best import after all).
void rebuildDepthChart(Roster& roster, const SlotCodes& slots, int dressed, int importQuota);

// The specialists of a roster in depth-chart order: the first kicker (K) places and the first
// punter (P) punts (without one, the player of the best 30-39 yard field-goal chance or punting
// column); whichever of the two has the better kick-off column kicks off; the kick-off and punt
// returners are the best two dressed reserves who play a returning position (RB, WR, SB, CB,
// DH) by their return columns, any dressed reserves when fewer do, else player 2.
std::array<std::int16_t, specialistCount + 1> chooseSpecialists(const Roster& roster, int dressed);

} // namespace duv
