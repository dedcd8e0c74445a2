#pragma once
// The playoffs after the regular season: who is seeded where, the games the results so far
// decide, and the champion.
//
// Seeding ranks the teams as the standings do (rankTeams, season/standings.hpp). Two divisions:
// each division's top three; the second hosts the third in the semi-final and the winner plays the
// division final at the first; the two division champions meet in the championship, hosted by the
// better ranked of the two. Crossover: when the fourth of one division has more standings points
// than the third of the other, it takes that third's place in the other division's bracket. One
// division (or all teams in the first group): the top four, 1 hosts 4, 2 hosts 3, and the final at
// the better seed. A division of two teams plays only its final, a division of one team sends it
// straight to the championship. The league's groups are those of the standings: the first division,
// and everyone else.
#include "common/league.hpp"
#include "season/schedule.hpp"
#include "season/standings.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace duv {

// The brackets of the playoffs from the final standings.
std::vector<PlayoffBracket> seedPlayoffs(const LeagueFile& league, const RankingInputs& in);

// The name of playoff game k (1-based) of the schedule's brackets: "SEMI-FINAL EAST", "EAST
// FINAL", "CHAMPIONSHIP"; for one division "SEMI-FINAL" and "FINAL".
std::string playoffRoundName(const Schedule& schedule, int k);

// Who plays in a game of the playoffs: a seeded team, or the winner of playoff game k.
struct PlayoffSource {
    int team = 0;         // a team number, or
    int winnerOfGame = 0; // the winner of playoff game k (1-based)
};
// A game of the brackets, played or not, as the brackets lay it out: its round's name, the
// bracket it belongs to (-1 for the championship between two brackets), its stage (1 a
// semi-final, 2 a bracket's final, 3 the championship) and its two sides, `home` hosting unless
// the better ranked of the two hosts.
struct PlayoffPlanGame {
    std::string round;
    int bracket = -1;
    int stage = 1;
    PlayoffSource visitors, home;
    bool betterHosts = false;
};
// Every game of the schedule's brackets in playing order (game k at [k - 1]); the last one
// decides the champion. None before the brackets are seeded or when one team is all there is.
std::vector<PlayoffPlanGame> playoffPlan(const Schedule& schedule);

// Adds to schedule.playoffs the games the results so far decide (in playing order: the
// semi-finals, the division finals, the championship) and sets the champion once the last
// game has a result. `in` decides the host of a game between teams of two brackets. Returns
// true when something was added or set.
bool advancePlayoffs(Schedule& schedule, const RankingInputs& in);

// The winner of a played playoff game (playoff games cannot end tied).
int playoffWinner(const PlayoffGame& game);

// Throws DataError naming `fileName` when the schedule's playoff games are not the games its
// brackets and results decide (other teams, a host where the bracket says otherwise, more
// games than the bracket has, a champion who did not win the last game).
void requirePlayoffsConsistent(const Schedule& schedule, const std::string& fileName);

// GAMES/playoff-<STEM>-<k>.json: the record name of playoff game k.
std::string playoffRecordName(const std::string& leagueFileName, int k);

} // namespace duv
