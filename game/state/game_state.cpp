#include "game/state/game_state.hpp"

#include "common/rating_columns.hpp"

#include <algorithm>

namespace duv {

void flipPossession(Game& g) {
    g.possession = (g.possession == 1) ? 2 : 1;
}

void resetGame(Game& g) {
    g.quarter = 0;
    g.quarterElapsed = 0;
    g.visitorScore = 0;
    g.homeScore = 0;
    for (TeamSide* t : {&g.visitor, &g.home}) {
        for (auto& row : t->gameStats) row.fill(0);
        t->penaltiesCalled = 0;
        int n = std::clamp(static_cast<int>(t->playerCount), 0, maxPlayers);
        for (int p = 1; p <= n; ++p) t->ratings[static_cast<std::size_t>(p)][rating::injury] = 0;
    }
}

} // namespace duv
