#pragma once
// Parts of a team's page: the roster by position and the team's streaks and record against
// each opponent.
#include "statsprog/site/pages/layout.hpp"

#include <string>
#include <vector>

namespace duv::site {

// A game team i played, as its result tells it: the opponent (its team index, -1 when not in
// the league, then named by `opponentName`), the points and whether it was a playoff game.
struct PlayedGame {
    int opponent = -1;
    std::string opponentName; // HTML
    long own = 0, other = 0;
    bool playoff = false;
};
// Every game team i played, in the order played: by the schedule's weeks and then its playoff
// games, or, without a schedule, by the records in fold order and then the playoff records.
std::vector<PlayedGame> playedGames(const LeagueSite& ls, int i);

// The streaks of a run of games: the current one (+n won, -n lost, 0 none; a tie ends any),
// the longest run of wins and of losses.
struct Streaks {
    int current = 0;
    bool currentTied = false; // the last game was a tie (current counts the ties then)
    int longestWon = 0, longestLost = 0;
};
Streaks streaksOf(const std::vector<PlayedGame>& games);

// The streaks and the record against each opponent (HTML), or a note when no game is played.
std::string streaksAndRivals(const LeagueSite& ls, int i);

// The roster of team i grouped by position, each group with the statistics that matter for it
// that anybody of the group has; `rows` are the players' names (linked) and season lines, player
// p at [p - 1]. Without the team file: one table of the figures that are not all zero.
std::string rosterTables(const LeagueSite& ls, int i, const std::vector<SectionRow>& rows);

} // namespace duv::site
