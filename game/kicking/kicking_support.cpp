/*
 * Credits player statistics within the table's bounds, and plays the convert after a return
 * touchdown, leaving the kick-off set up for the caller's side.
 */
#include "game/kicking/kicking_support.hpp"

#include "game/clock/clock.hpp"
#include "game/kicking/kicking.hpp"
#include "game/screen/game_screen.hpp"

namespace duv::kicking {

void addStat(TeamSide& t, int player, int column, int value) {
    if (player < 1 || player > maxPlayers || column < 1 || column > 60) return;
    i16& cell = t.gameStats[static_cast<std::size_t>(player)][static_cast<std::size_t>(column)];
    // Summed as a double, so the addition cannot overflow before roundInt16 narrows it.
    cell = roundInt16(static_cast<double>(cell) + value);
}

} // namespace duv::kicking

namespace duv {

void convertThenKickOff(Game& g) {
    g.convertPending = 1;
    g.offensivePlay = 0;
    g.kickType = 4;
    convertChoice(g);
    drawScoreboard(g);
    g.ballOn = kickoffSpot(g);
    drawScoreboard(g);
    g.offensivePlay = 0;
    g.kickType = 1;
}

} // namespace duv
