// Temporary stand-ins: the line-up screens and the computer's line-up changes are not built
// yet; the team files' order is the line-up.
#include "game/lineups/lineups.hpp"

namespace duv {

void visitorLineupScreen(Game&) {}
void homeLineupScreen(Game&) {}
void computerLineupChanges(Game&) {}

} // namespace duv
