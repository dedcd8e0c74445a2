// Temporary stand-in: nobody is hurt yet, so the computer never replaces an injured player.
#include "game/lineups/lineups.hpp"

namespace duv {

void autoSubstitute(Game&, int) {}

} // namespace duv
