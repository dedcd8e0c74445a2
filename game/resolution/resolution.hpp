#pragma once
// Play resolution: runs, passes, sacks, turnovers, penalties and injuries. The crediting of
// statistics (accumulateStats) lives with the statistics in game/stats/accumulate.hpp.
#include "game/state/game_state.hpp"

namespace duv {

void resolveRun(Game& g);
void pickRunTackler(Game& g);
void resolveQbSneak(Game& g);
void resolvePass(Game& g);
void pickCoverMan(Game& g);
void passRush(Game& g);
void fumbleCheck(Game& g);
void interceptionCheck(Game& g);
void scrimmagePenalty(Game& g);
void puntPenalty(Game& g);
void injuryCheck(Game& g);

// After a safety touch scored against the side in possession: that side chooses how play
// restarts (a computer coach lets the scoring side kick off). Leaves the kick-off set up with
// safetyChoice 1, or first and 10 at the conceding side's 35 with safetyChoice 2.
// `pauseForComputer` waits after the computer's "SAFETY TOUCH" message.
void safetyRestart(Game& g, bool pauseForComputer);

} // namespace duv
