// The computer's line-up changes at the end of a quarter: a reserve quarterback when the score
// calls for one, then six chances to replace a weak or injured starter by a healthy reserve.
// Nothing is shown, and the line strength sums are left as the screens last worked them out.
#include "game/lineups/lineups.hpp"

#include "common/rating_columns.hpp"

namespace duv {

namespace {

// Step 1: a reserve quarterback comes in when the side trails badly (or rests its starter
// when it leads by more than 17 in the last quarter).
void quarterbackChange(Game& g, int side) {
    const float own = g.score(side), other = g.score(3 - side);
    const float quarter = g.quarter;
    bool wanted = false, anyRating = false;
    if (quarter == 2) wanted = own + 17 < other && own < 3;
    if (quarter == 3) wanted = own + 17 < other || (own + 7 < other && own < 7);
    if (quarter == 4) {
        wanted = own + 17 < other || (own < 7 && own + 7 < other) || other + 17 < own;
        anyRating = true;
    }
    if (!wanted) return;
    TeamSide& team = g.side(side);
    const int slot = firstReserve(g, side, [&](int p) {
        return sameCode(team.position(p), "QB") &&
               (anyRating || team.rating(p, rating::firstPosition) > 1);
    });
    if (slot != 0) swapSlots(team, slot, 1);
}

// One pass of step 2 for one side: two draws, then perhaps a replacement.
void replacementPass(Game& g, int side) {
    TeamSide& team = g.side(side);
    const int q = 1 + g.pick(23);
    const int x = team.playerInSlot(q);
    const float r = g.draw();
    const bool replace = team.rating(x, rating::firstPosition) <= 2 ||
                         (r > 0.8f && team.rating(x, rating::injury) != 0);
    if (!replace) return;
    const std::string& code = slotCode(g, side, q);
    const int slot = firstReserve(g, side, [&](int p) {
        return sameCode(team.position(p), code) && team.rating(p, rating::firstPosition) > 1 &&
               team.rating(p, rating::injury) == 0;
    });
    if (slot != 0) swapSlots(team, slot, q);
}

} // namespace

void computerLineupChanges(Game& g) {
    for (int side = 1; side <= 2; ++side)
        if (g.computerCoaches(side)) quarterbackChange(g, side);
    for (int pass = 0; pass < 6; ++pass)
        for (int side = 1; side <= 2; ++side)
            if (g.computerCoaches(side)) replacementPass(g, side);
}

} // namespace duv
