#pragma once
// A league directory for the statistics program's tests: season files, a STATS.DAT and a
// headless platform whose `dir` is the fixture directory. The file texts are built here
// independently of the program's writer, so byte comparisons check the writer too.
#include "statsprog/stats_program.hpp"
#include "tests/support/fixture_league.hpp"

#include <map>
#include <string>
#include <vector>

namespace duv::testing {

// A number line as both programs write it: blank or minus, digits, blank.
inline std::string numLine(long v) {
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " ";
}

struct PlayerSpec {
    std::string name;
    std::map<int, long> stats; // column -> value; the others are 0
};

inline void addPlayerLines(std::vector<std::string>& l, const PlayerSpec& p) {
    l.push_back(p.name);
    for (int c = 1; c <= 60; ++c) {
        auto it = p.stats.find(c);
        l.push_back(numLine(it == p.stats.end() ? 0 : it->second));
    }
}

struct SeasonSpec {
    std::string display;
    long wins = 0, losses = 0, ties = 0, pointsFor = 0, pointsAgainst = 0;
    std::vector<PlayerSpec> players;

    std::string text() const {
        std::vector<std::string> l{display,
                                   numLine(long(players.size())),
                                   numLine(wins),
                                   numLine(losses),
                                   numLine(ties),
                                   numLine(pointsFor),
                                   numLine(pointsAgainst)};
        for (const auto& p : players) addPlayerLines(l, p);
        return crlf(l);
    }
};

struct BlockSpec {
    std::string file;
    std::string result;
    long own = 0, opponent = 0;
    std::vector<PlayerSpec> players;

    std::vector<std::string> lines() const {
        std::vector<std::string> l{file, result, numLine(own), numLine(opponent),
                                   numLine(long(players.size()))};
        for (const auto& p : players) addPlayerLines(l, p);
        return l;
    }
};

inline std::string statsDatText(const BlockSpec& visitor, const BlockSpec& home) {
    std::vector<std::string> l = visitor.lines();
    for (const auto& line : home.lines()) l.push_back(line);
    return crlf(l);
}

struct StatsFixture {
    TempDir dir{"statsprog"};
    HeadlessPlatform hp;
    Platform io{makePlatform()};
    StatsProgram sp;

    Platform makePlatform() {
        hp.dir = dir.path;
        return hp.platform();
    }
    void keys(std::string_view k) { hp.keyboard.type(k); }
    std::string row(int r) const { return hp.screen.rowTrimmed(r); }

    // DUV.DAT with one league "TEST.LGE": two divisions, EAST (teams 1..eastCount) and WEST
    // (the rest); team t is named TEAM<t> and keeps its season file in S<t>.SEA.
    void writeLeague(int teams, int eastCount) {
        dir.write("DUV.DAT", crlf({"1", "TEST.LGE"}));
        std::vector<std::string> l{"TEST LEAGUE",
                                   std::to_string(teams),
                                   "2",
                                   "EAST",
                                   std::to_string(eastCount),
                                   "WEST",
                                   std::to_string(teams - eastCount),
                                   "36",
                                   "13"};
        for (int t = 1; t <= teams; ++t) {
            std::string n = std::to_string(t);
            l.insert(l.end(), {"TEAM" + n, "The Team " + n, "T" + n + ".TM", "S" + n + ".SEA"});
        }
        dir.write("TEST.LGE", crlf(l));
    }
    void writeSeason(int team, const SeasonSpec& s) const {
        dir.write("S" + std::to_string(team) + ".SEA", s.text());
    }
};

} // namespace duv::testing
