#pragma once
// The win-probability line of a game: for every play, the home team's chance to win from the
// state at its start, found by playing the rest of the game many times from a copy of that
// state with the computer coaching both sides (a tie counts half). The rollouts have draws of
// their own, the same streams for every play's state (common random numbers: rollout k draws
// for the game's n-th down from one stream whichever play it started from), so the line does
// not jitter from play to play; the game's own draws are not touched.
#include "game/state/game_state.hpp"

#include <cstdint>
#include <vector>

namespace duv {

constexpr int defaultWinProbabilityRollouts = 200;

// The chance for each state g kept (g.playStates, one a logged play), each rounded to four
// decimals, from `rollouts` games played out from it. The rollouts' streams come from `seed`;
// they are played on `threads` threads, the figures the same for any number.
std::vector<double> winProbabilities(const Game& g, int rollouts, std::uint64_t seed,
                                     unsigned threads = 1);

// The chance from one state kept at the start of a play of g (a down when `atDown`, else a
// kick that is no down) after the game's first `downsBefore` downs, from `rollouts` games (at
// least 1) played out from it with the streams of `seed`. Not rounded.
double winProbability(const Game& g, const GameState& state, bool atDown, std::uint64_t downsBefore,
                      int rollouts, std::uint64_t seed);

// Turns the line on for the games g plays: it keeps the play states and, at the end of each
// game, fills g.winProbabilities from `rollouts` rollouts a state, their streams made from the
// game's seed (g.log.seed), on `threads` threads. `rollouts` 0 turns it off.
void useWinProbability(Game& g, int rollouts, unsigned threads = 1);

// The threads a command that plays one game at a time gives the rollouts: the machine's cores.
unsigned winProbabilityThreads();

} // namespace duv
