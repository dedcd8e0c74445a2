// Temporary stand-ins for play resolution until runs, passes and statistics land: every play
// gains pick(10) - 2 yards.
#include "game/resolution/resolution.hpp"

#include "game/screen/game_screen.hpp"

namespace duv {

void resolveRun(Game& g) {
    g.playGain = static_cast<i16>(g.pick(10) - 2);
}
void resolvePass(Game& g) {
    resolveRun(g);
}
void scrimmagePenalty(Game&) {}
void puntPenalty(Game&) {}
void injuryCheck(Game&) {}
void accumulateStats(Game&) {}
void resolveQbSneak(Game& g) {
    g.playGain = 1;
}

} // namespace duv
