#pragma once
// A game built for tests: headless platform (scripted keys and draws), two small synthetic
// teams and simple play tables. Tests change whatever fields they need.
#include "game/state/game_state.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace duv::testing {

struct TestGame {
    HeadlessPlatform hp;
    Game g{hp.platform()};

    TestGame() {
        g.visitor.name = "VISITORS";
        g.home.name = "HOMETEAM";
        g.leagueTeams[1] = {"VISITORS", "The Visitors", "VIS.TM", "VIS.SEA"};
        g.leagueTeams[2] = {"HOMETEAM", "The Home Team", "HOM.TM", "HOM.SEA"};
        g.teamCount = 2;
        g.visitorTeamIndex = 1;
        g.homeTeamIndex = 2;
        g.lineupCount = 36;
        g.importQuota = 13;
        for (int s = 1; s <= 2; ++s) {
            TeamSide& t = g.side(s);
            t.playerCount = 40;
            for (int p = 1; p <= 40; ++p) {
                t.playerText.edit(p) = {"", (s == 1 ? "V" : "H") + std::to_string(p), "", "", ""};
                for (int c = 1; c <= ratingColumns; ++c) t.ratings[p][c] = 5;
                t.ratings[p][37] = 0;
                t.lineup[p] = static_cast<i16>(p);
            }
            for (int k = 1; k <= 7; ++k) t.specialists[k] = static_cast<i16>(24 + k);
            t.formation = 4;
        }
        for (int a = 1; a <= 84; ++a)
            for (int b = 1; b <= 10; ++b) g.tables.gainTable[a][b] = static_cast<i16>(a + b - 6);
        for (int i = 0; i <= 22; ++i) g.tables.playName[i] = "PLAY" + std::to_string(i);
    }

    // Draws beyond the scripted ones come from a seeded generator.
    void seeded(std::uint64_t seed = 1) { hp.scripted.fallBackTo(seed); }
    // Queue draws and keys.
    void draws(std::initializer_list<float> rs) { hp.scripted.push(rs); }
    void keys(std::string_view k) { hp.keyboard.type(k); }
    std::string row(int r) const { return hp.screen.rowTrimmed(r); }
};

// A fixed pseudo-random sequence (xorshift) for tests that drive random changes: the same run
// every time. next(n) is 0..n-1.
struct XorShift {
    std::uint64_t x;
    int next(int n) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return static_cast<int>(x % static_cast<std::uint64_t>(n));
    }
};

// Every cell, the cursor (a pending wrap included) and the colours of two screens agree.
inline ::testing::AssertionResult sameScreen(const Screen& a, const Screen& b) {
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c)
            if (!(a.at(r, c) == b.at(r, c)))
                return ::testing::AssertionFailure() << "row " << r << " col " << c;
    if (a.cursor().row != b.cursor().row || a.cursor().col != b.cursor().col)
        return ::testing::AssertionFailure() << "cursor";
    if (a.fg() != b.fg() || a.bg() != b.bg()) return ::testing::AssertionFailure() << "colours";
    return ::testing::AssertionSuccess();
}

} // namespace duv::testing
