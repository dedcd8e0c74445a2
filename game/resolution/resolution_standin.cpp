// Temporary stand-ins for penalties and injuries until they land: no penalty is called and
// nobody is hurt.
#include "game/resolution/resolution.hpp"

namespace duv {

void scrimmagePenalty(Game&) {}
void puntPenalty(Game&) {}
void injuryCheck(Game&) {}

} // namespace duv
