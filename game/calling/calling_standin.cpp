// Temporary stand-in for play calling until the play-calling menus and the computer coach
// land: the computer calls a short run for the side in possession and a run defence.
#include "game/calling/calling.hpp"

namespace duv {

void callPlay(Game& g) {
    if (g.quarterElapsed == 0 && (g.quarter == 1 || g.quarter == 3 || g.quarter == 5)) return;
    g.offensivePlay = static_cast<i16>(g.pick(8));
    g.ballCarrier = g.offenseSide().playerInSlot(2);
    g.defensiveCall = 1;
    g.blitzLevel = 0;
}

void drawFormation(Game&) {}

} // namespace duv
