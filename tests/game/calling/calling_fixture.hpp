#pragma once
// A test game set up for play calling: first and 10 for the visitors at their own 40, both
// line-ups with the usual positions in slots 1..7, every grade 5 (always accepted).
#include "game/calling/calling.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

namespace duv::testing {

class CallingTest : public ::testing::Test {
  protected:
    CallingTest() {
        static const char* positions[] = {"", "QB", "RB", "WR", "RB", "WR", "SE", "TE"};
        for (int s = 1; s <= 2; ++s)
            for (int slot = 1; slot <= 7; ++slot)
                g.side(s).playerText.edit(slot)[2] = positions[slot];
        g.quarter = 1;
        g.quarterElapsed = 100;
        g.possession = 1;
        g.ballOn = 40;
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
    }

    // The visitors (or the home team) have the ball at `oyl` yards from the goal they attack.
    void ballAt(float oyl, int side = 1) {
        g.possession = static_cast<float>(side);
        g.ballOn = static_cast<i16>(side == 1 ? 110 - oyl : oyl);
        updateYardsToGoal(g);
    }

    std::size_t drawsTaken() const { return t.hp.scripted.taken(); }
    std::size_t keysLeft() const { return t.hp.keyboard.remaining(); }
    std::string row(int r) const { return t.row(r); }
    const Screen& screen() const { return t.hp.screen; }

    TestGame t;
    Game& g = t.g;
};

} // namespace duv::testing
