#pragma once
// Crediting a play to the players' game statistics: the table of sums and maxima that the
// statistics screens, the printed listing and STATS.DAT show. The scrimmage plays and the kicks
// both credit through here; nothing here draws or writes to the screen.
#include "common/rounding.hpp"
#include "game/state/game_state.hpp"

namespace duv {

// Credits the play just resolved to both sides' game statistics.
void accumulateStats(Game& g);

namespace detail {

// A player number kept in a float field (ballCarrier, coverPlayer, tacklerSlot).
inline int playerNumber(float p) {
    return roundInt(p);
}

// Add v to a sum column of player p. Row 0 and players or columns outside the table are
// never credited (a slot that holds no player credits nothing). Saturates at the int16 limits.
void addStat(TeamSide& side, int p, int c, int v);
// Raise a max column of player p to v when v is larger than what it holds.
void maxStat(TeamSide& side, int p, int c, int v);

// The quarterback: the offence's slot-1 player of side s.
inline int quarterback(const TeamSide& s) {
    return s.playerInSlot(1);
}

// Credits of a turnover, with S = the side now in possession (the side that took the ball).
// Used by accumulateStats and directly by a return touchdown, which has already turned the
// play into the convert and the kick-off that follow.
void creditInterception(Game& g);
void creditLostFumble(Game& g);

} // namespace detail

} // namespace duv
