// The computer's substitution after an injury: an injured starter changes places with the
// first healthy dressed reserve who plays his position.
#include "game/lineups/lineups.hpp"

#include "common/rating_columns.hpp"

namespace duv {

namespace {

bool injured(const TeamSide& t, int p) {
    return t.rating(p, rating::injury) > 0;
}

// The first dressed reserve slot holding a healthy player whose first (which 1) or second
// (which 2) position is `position`; 0 when there is none.
int healthyReserve(const Game& g, int side, int which, const std::string& position) {
    const TeamSide& t = g.side(side);
    return firstReserve(g, side, [&](int q) {
        return q >= 1 && !injured(t, q) && t.position(q, which) == position;
    });
}

} // namespace

void autoSubstitute(Game& g, int side) {
    if (g.injuryRule == 1) return; // injuries are only reported
    TeamSide& t = g.side(side);
    for (int s = 1; s <= 24; ++s) {
        const int p = t.playerInSlot(s);
        if (p < 1 || !injured(t, p)) continue;
        // Among the dressed reserves, as far as the roster goes: the slots beyond it hold
        // nobody of this team.
        const std::string& position = t.position(p);
        int r = healthyReserve(g, side, 1, position);
        if (r == 0) r = healthyReserve(g, side, 2, position);
        if (r != 0) {
            swapSlots(t, s, r);
            return;
        }
        // Nobody fits: he plays on, healthy again.
        t.ratings[static_cast<std::size_t>(p)][rating::injury] = 0;
    }
}

} // namespace duv
