#pragma once
// The win-probability line of a game: for every play, the home team's chance to win from the
// state at its start, found by playing the rest of the game many times from a copy of that
// state with the computer coaching both sides (a tie counts half). The rollouts have draws of
// their own, the same streams for every play's state (common random numbers), so the line
// does not jitter from play to play; the game's own draws are not touched.
#include "game/state/game_state.hpp"

#include <cstdint>
#include <vector>

namespace duv {

constexpr int defaultWinProbabilityRollouts = 200;

// The chance for each state g kept (g.playStates, one a logged play), each rounded to four
// decimals, from `rollouts` games played out from it. The rollouts' streams come from `seed`.
std::vector<double> winProbabilities(const Game& g, int rollouts, std::uint64_t seed);

// Turns the line on for the games g plays: it keeps the play states and, at the end of each
// game, fills g.winProbabilities from `rollouts` rollouts a state, their streams made from the
// game's seed (g.log.seed). `rollouts` 0 turns it off.
void useWinProbability(Game& g, int rollouts);

} // namespace duv
