#pragma once
// A league's schedule: the weeks of the regular season with each game's result once it is
// played, the human-coached teams, and the playoffs with their results and the champion. It
// lives in the league directory as <LEAGUE FILE STEM>.SCH (MAPLE.SCH for MAPLE.LGE), a plain
// text file of CR LF lines described in data/README.md.
#include "common/league.hpp"
#include "common/random.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The most teams a schedule holds (the season program's league limit).
constexpr int maxScheduleTeams = 14;

struct GameOutcome {
    int visitorsScore = 0;
    int homeScore = 0;
    std::string record; // the game record's file name in GAMES/ ("" when none was kept)
};

struct ScheduledGame {
    int visitors = 0; // team numbers of the league file, 1..teamCount
    int home = 0;
    std::optional<GameOutcome> result; // set once the game is played
};

struct ScheduleWeek {
    std::vector<ScheduledGame> games;
};

// One division's playoff bracket: its teams in seeding order (the first seed first).
struct PlayoffBracket {
    std::string name; // the division's name ("" for a league of one division)
    std::vector<int> seeds;
};

struct PlayoffGame {
    int visitors = 0;
    int home = 0;
    std::optional<GameOutcome> result;
};

struct Schedule {
    std::string leagueFile;         // the league file's name as DUV.DAT lists it
    std::vector<std::string> teams; // team t's name (league file order) at [t - 1]
    std::uint64_t seed = 0;
    int gamesPerTeam = 0;
    std::vector<int> humans; // the human-coached teams, ascending
    std::vector<ScheduleWeek> weeks;
    // Empty until `duv playoffs` seeds them; the games in the order they were set.
    std::vector<PlayoffBracket> brackets;
    std::vector<PlayoffGame> playoffs;
    int champion = 0; // 0 until the last playoff game is played

    int teamCount() const { return static_cast<int>(teams.size()); }
    bool isHuman(int team) const;
    bool anyPlayed() const;         // a regular-season or playoff game has a result
    bool regularSeasonOver() const; // every regular-season game has a result
    int playedRegularGames() const;
    int regularGames() const;
};

// MAPLE.LGE -> MAPLE.SCH
std::string scheduleFileName(const std::string& leagueFileName);
// The league file's name without its extension (MAPLE.LGE -> MAPLE).
std::string leagueStem(const std::string& leagueFileName);

// The file's text (CR LF lines). Byes are written for readability; they are derived again
// when the file is read.
std::string scheduleText(const Schedule& schedule);
// Reads a schedule file's text. Throws DataError naming `fileName` and the line for anything
// that is not a well-formed schedule (unknown lines, teams out of range, a team twice in a
// week, scores that are not whole numbers 0..9999, a record name that is not plain, ...).
Schedule parseSchedule(std::string_view text, const std::string& fileName);
// The league's schedule in `dir`, or nothing when the league has none. Throws DataError when
// the file cannot be read, is malformed or does not belong to `league` (other teams).
std::optional<Schedule> readSchedule(const std::filesystem::path& dir,
                                     const std::string& leagueFileName, const LeagueFile& league);
// Throws DataError when the schedule's teams are not the league file's teams (by count and
// name, in order).
void requireScheduleMatchesLeague(const Schedule& schedule, const LeagueFile& league,
                                  const std::string& leagueFileName);

// Why `games` games a team cannot be scheduled for `teamCount` teams ("" when they can):
// there must be two teams at least, and with an odd number of teams every team can play the
// same number of games only when that number is even.
std::string gamesPerTeamProblem(int teamCount, int games);
// Every team hosts every other once.
inline int defaultGamesPerTeam(int teamCount) {
    return 2 * (teamCount - 1);
}

// The weeks of a regular season: every team plays `gamesPerTeam` games, at most one a week;
// hosts and visitors differ by at most one game for every team; with gamesPerTeam a multiple
// of 2(n - 1) every team hosts every other equally often. The pairings and the order of the
// weeks are drawn from `rng`. Throws std::invalid_argument with gamesPerTeamProblem's text.
std::vector<ScheduleWeek> generateWeeks(int teamCount, int gamesPerTeam, Random& rng);

// The teams without a game in week `week` (1-based), ascending.
std::vector<int> byesOf(const Schedule& schedule, int week);

} // namespace duv
