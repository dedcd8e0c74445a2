#pragma once
// Small helpers shared by the kick-off, punt and field-goal code.
#include "common/rounding.hpp"
#include "game/state/game_state.hpp"

#include <string_view>

namespace duv::kicking {

// Specialist numbers of TeamSide::specialists.
enum Specialist : int {
    kickoffKicker = 1,
    punter = 2,
    placeKicker = 3,
    kickoffReturner1 = 4,
    kickoffReturner2 = 5,
    puntReturner1 = 6,
    puntReturner2 = 7,
};

inline int specialist(const TeamSide& t, int k) {
    return t.specialists[static_cast<std::size_t>(k)];
}

// A player's rating column as a whole number (gainTable columns, return caps).
inline int ratingInt(const TeamSide& t, int player, int column) {
    return roundInt(t.rating(player, column));
}

// Adds `value` to a sum column of one player's game statistics. Row 0 (no player assigned)
// is never credited; the cell saturates at the 16-bit limits.
void addStat(TeamSide& t, int player, int column, int value);

// The other side's number.
inline int otherSide(int s) {
    return s == 1 ? 2 : 1;
}

// Moves the ball `yards` toward the goal that side `s` attacks.
inline void moveBall(Game& g, int s, int yards) {
    g.ballOn = roundInt16(static_cast<double>(g.ballOn) + (s == 1 ? yards : -yards));
}

// Waits until the key is '1' or '2', showing `prompt` before every key is read. Returns 1
// or 2.
template <typename Prompt> int readOneOrTwo(Game& g, Prompt prompt) {
    for (;;) {
        prompt();
        int k = g.io.keyboard.getKey();
        if (k == '1') return 1;
        if (k == '2') return 2;
    }
}

} // namespace duv::kicking
