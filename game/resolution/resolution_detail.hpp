#pragma once
// Helpers shared by the scrimmage-play resolution files: statistics cells, player numbers
// held in float fields, and the draws that choose a line-up slot.
#include "common/rounding.hpp"
#include "game/state/game_state.hpp"

namespace duv::detail {

// A player number kept in a float field (ballCarrier, coverPlayer, tacklerSlot).
inline int playerNumber(float p) {
    return roundInt(p);
}

// Add v to a sum column of player p. Row 0 and players or columns outside the table are
// never credited (a slot that holds no player credits nothing). Saturates at the int16 limits.
void addStat(TeamSide& side, int p, int c, int v);
// Raise a max column of player p to v when v is larger than what it holds.
void maxStat(TeamSide& side, int p, int c, int v);

// pick(n) for a draw that chooses a line-up slot or a play: a draw of exactly 0 would give 0,
// which names no slot, so it counts as 1.
inline int pickAtLeastOne(Game& g, int n) {
    int k = g.pick(n);
    return k < 1 ? 1 : k;
}

// The quarterback: the offence's slot-1 player of side s.
inline int quarterback(const TeamSide& s) {
    return s.playerInSlot(1);
}

// Credits of a turnover, with S = the side now in possession (the side that took the ball).
// Used by accumulateStats and directly by a return touchdown, which has already turned the
// play into the convert and the kick-off that follow.
void creditInterception(Game& g);
void creditLostFumble(Game& g);

// Beep when the sound option is on.
void beepIfSound(Game& g);

} // namespace duv::detail
