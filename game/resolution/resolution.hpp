#pragma once
// Play resolution: runs, passes, sacks, turnovers, penalties, injuries and the crediting of
// statistics.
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
void accumulateStats(Game& g);

} // namespace duv
