#pragma once
// Helpers shared by the scrimmage-play resolution files: the crediting helpers (statistics
// cells, player numbers held in float fields) and the draws that choose a line-up slot.
#include "common/rounding.hpp"
#include "game/state/game_state.hpp"
#include "game/stats/accumulate.hpp"

namespace duv::detail {

// pick(n) for a draw that chooses a line-up slot or a play: a draw of exactly 0 would give 0,
// which names no slot, so it counts as 1.
inline int pickAtLeastOne(Game& g, int n) {
    int k = g.pick(n);
    return k < 1 ? 1 : k;
}

// Beep when the sound option is on.
inline void beepIfSound(Game& g) {
    if (g.soundOption == "Y") g.io.speaker.beep();
}

} // namespace duv::detail
