#pragma once
// A scrimmage down ready to resolve: visitors' ball at their 40, a quick game in progress (no
// key pauses), no fumbles, nobody rushing the passer, no interceptions, level lines. The
// gain table reads column + row - 6, so row 5 gives column - 1. Tests change what they need.
#include "game/state/game_state.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace duv::testing {

// Draws that give pick(10) = 5 and pick(100) = 50.
constexpr float row5 = 0.45f;
constexpr float half = 0.5f;

struct PlayFixture : TestGame {
    PlayFixture() {
        g.quarter = 1;
        g.computerRole = 4;
        g.possession = 1;
        g.ballOn = 40;
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
        g.defensiveCall = 2;
        g.blitzLevel = 0;
        for (int s = 1; s <= 2; ++s) {
            TeamSide& t = g.side(s);
            for (int p = 1; p <= 40; ++p) {
                t.ratings[p][17] = 0;  // no fumbles
                t.ratings[p][35] = 0;  // no pass rush
                t.ratings[p][8] = 99;  // no cap on runs
                t.ratings[p][16] = 99; // no cap on passes
            }
        }
        // Every tackler and cover man is the first candidate.
        for (int k = 1; k <= 8; ++k)
            for (int j = 1; j <= 12; ++j)
                for (int m = 1; m <= 2; ++m) g.tables.runTable[k][j][m] = 100;
        for (int a = 1; a <= 13; ++a)
            for (int b = 1; b <= 9; ++b)
                for (int m = 1; m <= 2; ++m) g.tables.passTable[a][b][m] = 100;
    }
    TeamSide& vis() { return g.visitor; }
    TeamSide& hom() { return g.home; }
    int stat(int side, int player, int column) { return g.side(side).gameStats[player][column]; }
    std::size_t drawsLeft() const { return hp.scripted.remaining(); }
};

// One expected statistics cell.
struct StatCell {
    int side, player, column, value;
};

// Every statistics cell of both sides is zero except the listed ones, which hold their
// values. Returns a description of the differences (empty when all match).
inline std::string statsDiff(const Game& g, const std::vector<StatCell>& expected) {
    std::ostringstream out;
    for (int s = 1; s <= 2; ++s) {
        const TeamSide& t = g.side(s);
        for (int p = 0; p <= maxPlayers; ++p)
            for (int c = 0; c <= 60; ++c) {
                int want = 0;
                for (const auto& e : expected)
                    if (e.side == s && e.player == p && e.column == c) want = e.value;
                int have = t.gameStats[p][c];
                if (have != want)
                    out << " side " << s << " player " << p << " column " << c << ": " << have
                        << " (expected " << want << ")";
            }
    }
    return out.str();
}

} // namespace duv::testing
