// The computer's substitution after an injury: an injured starter changes places with the
// first healthy dressed reserve who plays his position.
#include "game/lineups/lineups.hpp"

namespace duv {

namespace {

bool injured(const TeamSide& t, int p) {
    return t.rating(p, 0) > 0;
}

// The first reserve slot (25..lineupCount) holding a healthy player whose position text
// `text` (2 first, 3 second position) is `position`; 0 when there is none.
int healthyReserve(const TeamSide& t, int last, int text, const std::string& position) {
    for (int r = 25; r <= last; ++r) {
        int q = t.playerInSlot(r);
        if (q < 1 || injured(t, q)) continue;
        if (t.playerText[static_cast<std::size_t>(q)][static_cast<std::size_t>(text)] == position)
            return r;
    }
    return 0;
}

} // namespace

void autoSubstitute(Game& g, int side) {
    if (g.injuryRule == 1) return; // injuries are only reported
    TeamSide& t = g.side(side);
    // The dressed reserves, as far as the roster goes: the slots beyond it hold nobody of
    // this team.
    const int last = dressedCount(g, side);
    for (int s = 1; s <= 24; ++s) {
        const int p = t.playerInSlot(s);
        if (p < 1 || !injured(t, p)) continue;
        const std::string& position = t.playerText[static_cast<std::size_t>(p)][2];
        int r = healthyReserve(t, last, 2, position);
        if (r == 0) r = healthyReserve(t, last, 3, position);
        if (r != 0) {
            swapSlots(t, s, r);
            return;
        }
        // Nobody fits: he plays on, healthy again.
        t.ratings[static_cast<std::size_t>(p)][0] = 0;
    }
}

} // namespace duv
