#include "game/kicking/kicking_support.hpp"

namespace duv::kicking {

void addStat(TeamSide& t, int player, int column, int value) {
    if (player < 1 || player > maxPlayers || column < 1 || column > 60) return;
    i16& cell = t.gameStats[static_cast<std::size_t>(player)][static_cast<std::size_t>(column)];
    cell = roundInt16(static_cast<double>(cell) + value);
}

} // namespace duv::kicking
