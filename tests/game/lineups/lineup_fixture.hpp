#pragma once
// Two small teams for the line-up screens: 30 players each, 27 dressed, import quota 2.
// Players 1..24 play the position of their slot in the 4-3-5 (the usual slot codes), 25..30
// are QB, RB, DE (dressed), K, CB, WR (not dressed). Every rating at the first position is 3,
// at the second 2; the running-back extras are 3 (column 40) and 1 (column 39). Second
// positions are "-" so they fit nowhere. The keyboard keeps a copy of the screen at every key.
#include "game/lineups/lineups.hpp"
#include "tests/game/stats/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace duv::testing {

inline const char* const offenceCodes[12] = {"QB", "RB", "F", "WB", "SB", "TE",
                                             "SE", "C",  "G", "G",  "T",  "T"};
inline const char* const defenceCodes[4][12] = {
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"},  // 4-3-5
    {"DE", "DT", "DE", "OLB", "MLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"}, // 3-4-5
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "S", "DH", "CB", "CB", "DH", "S"},    // 4-2-6
    {"DE", "DT", "DE", "OLB", "S", "MLB", "S", "DH", "CB", "CB", "OLB", "S"},    // 3-3-6
};

// The command line of each side's line-up screen (the home side's says "TEAM").
inline const char* const visitorMenu =
    "(Q)UIT  (S)UBSTITUTION  (C)HANGE SPECIALTY TEAMS  (V)IEW STATS  (D)EFENCE";
inline const char* const homeMenu =
    "(Q)UIT  (S)UBSTITUTION  (C)HANGE SPECIALTY TEAM  (V)IEW STATS  (D)EFENCE";

struct LineupGame {
    HeadlessPlatform hp;
    SnapshotKeyboard kb{hp.screen};
    Game g{Platform{hp.screen, kb, hp.scripted, hp.speaker, hp.printer, hp.launcher, {}}};

    LineupGame() {
        g.leagueTeams[1] = {"VISITORS", "The Visitors", "VIS.TM", "VIS.SEA"};
        g.leagueTeams[2] = {"HOMETEAM", "The Home Team", "HOM.TM", "HOM.SEA"};
        g.teamCount = 2;
        g.visitorTeamIndex = 1;
        g.homeTeamIndex = 2;
        g.lineupCount = 27;
        g.importQuota = 2;
        g.quotaRule = 1;
        g.injuryRule = 2;
        g.computerRole = 3;
        g.quarter = 0;
        for (int s = 1; s <= 12; ++s) g.tables.slotPositions[0][s] = offenceCodes[s - 1];
        for (int k = 1; k <= 4; ++k)
            for (int s = 1; s <= 12; ++s) g.tables.slotPositions[k][s] = defenceCodes[k - 1][s - 1];
        static const char* const reserves[6] = {"QB", "RB", "DE", "K", "CB", "WR"};
        for (int side = 1; side <= 2; ++side) {
            TeamSide& t = g.side(side);
            t.name = side == 1 ? "VISITORS" : "HOMETEAM";
            t.playerCount = 30;
            for (int p = 1; p <= 30; ++p) {
                const std::string pos = p <= 12   ? offenceCodes[p - 1]
                                        : p <= 24 ? defenceCodes[0][p - 13]
                                                  : reserves[p - 25];
                t.playerText.edit(p) = {"#" + std::to_string(p),
                                        (side == 1 ? "V" : "H") + std::to_string(p), pos, "-",
                                        "REMARK " + std::to_string(p)};
                for (int c = 0; c <= ratingColumns; ++c) t.ratings[p][c] = 0;
                t.ratings[p][1] = 3;
                t.ratings[p][2] = 2;
                t.ratings[p][40] = 3;
                t.ratings[p][39] = 1;
                t.lineup[p] = static_cast<i16>(p);
            }
            t.specialists = {0, 28, 28, 28, 26, 29, 26, 30};
            t.formation = 4;
        }
    }

    void keys(std::string_view k) { kb.type(k); }
    std::string row(int r) const { return hp.screen.rowTrimmed(r); }
    // Row r as it stood when the code waited for key number i (0 = the first).
    std::string shot(std::size_t i, int r) const {
        return i < kb.shots.size() ? kb.shots[i].rowTrimmed(r)
                                   : "<no key " + std::to_string(i) + ">";
    }
    TeamSide& visitors() { return g.visitor; }
};

} // namespace duv::testing
