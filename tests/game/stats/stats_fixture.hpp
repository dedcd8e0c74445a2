#pragma once
// A finished game with known statistics for both teams, and helpers to compare screen rows
// and to look at the screen at every key the code waits for.
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "tests/support/test_game.hpp"

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace duv::testing {

// A row of the screen built from texts at given columns, trailing blanks removed.
inline std::string atColumns(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<std::size_t>(col - 1), ' ');
        s.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Keys from a script; at every key the screen is copied, so a test sees what was shown
// while the code waited.
class SnapshotKeyboard final : public Keyboard {
  public:
    explicit SnapshotKeyboard(const Screen& screen) : screen_(screen) {}
    void type(std::string_view keys) {
        for (char c : keys) keys_.push_back(static_cast<unsigned char>(c));
    }
    int getKey() override {
        if (keys_.empty()) throw EndOfInput{};
        shots.push_back(screen_);
        int k = keys_.front();
        keys_.pop_front();
        return k;
    }
    std::size_t remaining() const { return keys_.size(); }
    std::vector<Screen> shots;

  private:
    const Screen& screen_;
    std::deque<int> keys_;
};

inline void setPlayer(TeamSide& t, int p, const std::string& name,
                      std::initializer_list<std::pair<int, int>> stats) {
    t.playerText.edit(p)[1] = name;
    for (const auto& [c, v] : stats) t.gameStats[p][c] = static_cast<i16>(v);
}

// The fixture game: visitors 24, home 17 after the fourth quarter.
inline void fillFinishedGame(Game& g) {
    g.leagueTeams[1] = {"Gulls", "Kestrel Bay Gulls", "GULLS.TM", "GULLS.SEA"};
    g.leagueTeams[2] = {"Lynx", "Tamarack Falls Lynx", "LYNX.TM", "LYNX.SEA"};
    g.visitor.name = "Gulls";
    g.home.name = "Lynx";
    g.visitorScore = 24;
    g.homeScore = 17;
    g.quarter = 4;
    g.quarterElapsed = 900;
    g.clockMinutes = 15;
    g.gameOverFlag = 1;
    g.visitorColour = 12;
    g.homeColour = 15;
    g.computerRole = 3;

    TeamSide& v = g.visitor;
    using namespace stat;
    setPlayer(v, 1, "Arlo Pennington",
              {{passAttempts, 25},
               {passCompletions, 14},
               {passYards, 187},
               {passTouchdowns, 2},
               {passIntercepted, 1}});
    setPlayer(v, 2, "Dex Marlow", {{passAttempts, 1}});
    setPlayer(
        v, 3, "Cole Brandt",
        {{rushCarries, 12}, {rushYards, 47}, {rushLong, 11}, {rushTouchdowns, 1}, {fumbles, 1}});
    setPlayer(v, 4, "Jules Okafor", {{rushCarries, 3}, {rushYards, -4}});
    setPlayer(
        v, 5, "Tavin Rusk",
        {{receptions, 6}, {receivingYards, 88}, {receivingLong, 31}, {receivingTouchdowns, 1}});
    setPlayer(
        v, 6, "Bo Lindqvist",
        {{receptions, 8}, {receivingYards, 99}, {receivingLong, 22}, {receivingTouchdowns, 1}});
    setPlayer(v, 8, "Tobin Reed", {});
    setPlayer(v, 13, "Hal Brisket", {{tackles, 5}});
    setPlayer(v, 14, "Lev Ostrowski", {{tackles, 3}});
    setPlayer(v, 15, "Moe Castellan", {{tackles, 1}});
    setPlayer(v, 16, "Ike Mortensen", {{sacks, 2}});
    setPlayer(v, 17, "Ned Quarry",
              {{fumbleRecoveries, 1}, {fumbleReturnYards, 12}, {fumbleReturnLong, 12}});
    setPlayer(v, 20, "Pip Lorimer",
              {{interceptions, 1}, {interceptionYards, 23}, {interceptionLong, 23}});
    setPlayer(v, 25, "Ned Farrow",
              {{kickoffs, 4}, {kickoffYards, 238}, {kickoffLong, 67}, {kickoffSingles, 1}});
    setPlayer(v, 26, "Osgood Plum", {{punts, 5}, {puntYards, 212}, {puntLong, 51}});
    setPlayer(v, 27, "Quincy Vale",
              {{punts, 1},
               {puntYards, 30},
               {puntLong, 30},
               {fgAttempts20to29, 1},
               {fgGood20to29, 1},
               {fgAttempts40to49, 2},
               {fgGood40to49, 1},
               {fgYards, 70},
               {fgLong, 44},
               {fgSingles, 1},
               {fgMissedKicks, 1},
               {fgMissedYards, 18},
               {convertAttempts, 3},
               {convertsGood, 3}});
    setPlayer(v, 28, "Rafe Dunmore",
              {{kickoffReturns, 3}, {kickoffReturnYards, 61}, {kickoffReturnLong, 29}});
    setPlayer(v, 30, "Sid Kettle", {{puntReturns, 4}, {puntReturnYards, 38}, {puntReturnLong, 15}});
    v.specialists[1] = 25;
    v.specialists[2] = 26;
    v.specialists[3] = 27;
    // Injuries: one out for two games, one out for the rest of the game, and one injured
    // player who is not dressed (past lineupCount 36) and so not reported.
    v.ratings[3][0] = 2;
    v.ratings[3][36] = 4;
    v.ratings[8][0] = 1;
    v.ratings[8][36] = 0;
    v.ratings[40][0] = 3;

    TeamSide& h = g.home;
    setPlayer(h, 1, "Marcus Teague",
              {{passAttempts, 100},
               {passCompletions, 58},
               {passYards, 640},
               {passTouchdowns, 3},
               {passIntercepted, 4},
               {fumbles, 1}});
    setPlayer(h, 7, "Lonnie Vaughan-Price",
              {{receptions, 10}, {receivingYards, 134}, {receivingLong, 45}, {fumbles, 2}});
    setPlayer(h, 13, "Abe Fenwick", {{tackles, 4}});
    setPlayer(h, 20, "Cy Darrow", {{interceptions, 2}, {interceptionYards, -3}});
    setPlayer(h, 25, "Len Hatch", {});
    setPlayer(h, 26, "Gus Ambler",
              {{punts, 6}, {puntYards, 250}, {puntLong, 52}, {puntSingles, 2}});
    setPlayer(h, 28, "Wes Halloran",
              {{kickoffReturns, 1}, {kickoffReturnYards, 45}, {kickoffReturnLong, 45}});
    h.specialists[1] = 25; // no kick-offs: no row
    h.specialists[2] = 26; // the punter is also the place kicker
    h.specialists[3] = 26;
}

} // namespace duv::testing
