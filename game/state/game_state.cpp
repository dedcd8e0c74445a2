/*
 * Lets a side share a team's text rows until one must change, then copies them; also swaps
 * possession and zeroes a game's scores, quarter and statistics.
 */
#include "game/state/game_state.hpp"

#include "common/rating_columns.hpp"

#include <algorithm>

namespace duv {

const PlayerTexts::Rows& PlayerTexts::blank() {
    static const Rows none{};
    return none;
}

PlayerTexts::Rows& PlayerTexts::own() {
    // A copied state copies owned_ too, so the use count must also show that no other holder would
    // see the edit.
    if (!owned_ || rows_.use_count() > 1) {
        rows_ = rows_ ? std::make_shared<Rows>(*rows_) : std::make_shared<Rows>();
        owned_ = true;
    }
    teamCount_ = -1;
    // Made here, not const, and held by no one else.
    return const_cast<Rows&>(*rows_);
}

void PlayerTexts::put(std::shared_ptr<const Rows> rows, int count) {
    // With 40 players held, putting 46 shares the new rows; with 46 held, putting 40 overwrites
    // rows 1..40 and keeps 41..46.
    if (!rows_ || (teamCount_ >= 0 && teamCount_ <= count)) {
        rows_ = std::move(rows);
        teamCount_ = count;
        owned_ = false;
        return;
    }
    Rows& mine = own();
    for (int p = 1; p <= count; ++p)
        mine[static_cast<std::size_t>(p)] = (*rows)[static_cast<std::size_t>(p)];
}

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
        // Clamped so that the count cannot index past the ratings rows.
        int n = std::clamp(static_cast<int>(t->playerCount), 0, maxPlayers);
        for (int p = 1; p <= n; ++p) t->ratings[static_cast<std::size_t>(p)][rating::injury] = 0;
    }
}

} // namespace duv
