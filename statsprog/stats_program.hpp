#pragma once
// The statistics program's own state and its operations. Every operation takes the platform
// and the program's state; nothing is kept anywhere else.
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "common/platform.hpp"
#include "season/season_file.hpp"
#include "statsprog/leaders.hpp"

#include <string>
#include <vector>

namespace duv {

// The most league files the program keeps from DUV.DAT.
constexpr int maxStatsLeagues = 14;
// The most teams (and team letters) of a league.
constexpr int maxStatsTeams = 14;

struct StatsProgram {
    int gameUpdatedFlag = 0;                 // 1 once the update has run in this run of the program
    std::vector<std::string> leagueFileName; // entries 1..leagueCount at [0..]
    int leagueCount = 0;
    int leagueChoice = 0;
    int teamChoice = 0;
    LeagueFile league;      // the chosen league
    SeasonStatsFile season; // the season file of the chosen team
    LeaderTable leaders;
};

// --- Program start and main menu -------------------------------------------------------

void showTitleScreen(Platform& io);
void drawMainMenu(Platform& io);
// Runs until the user leaves: ProgramExit for choice 8, the launcher's request for choice 5.
[[noreturn]] void runMainMenu(Platform& io, StatsProgram& sp);
// Acts on one menu key ('1'..'8'); other keys do nothing.
void runMenuChoice(Platform& io, StatsProgram& sp, int key);
void returnToGame(Platform& io);

// --- Shared pieces ---------------------------------------------------------------------

// Takes the league's lock for `who` ("duvstats (update)") into `lock`: while another program
// holds it, rows 22-24 say who and wait for a key. False when the user gave up (Esc). In a
// directory that cannot be written it goes on without the lock (the writes say why).
bool lockLeague(Platform& io, const std::string& who, std::optional<LeagueLock>& lock);
// The same for a reader of season files, which then finishes an interrupted update, so what it
// reads is what an update left whole. False when the user gave up or the update cannot be
// finished (reported).
bool lockForReading(Platform& io, std::optional<LeagueLock>& lock);
// "Any Key" at row 24 in green, then one key.
void keyPause(Platform& io);
// A failure message (naming the file) at rows 22-23 in red, then the key pause on row 24;
// rows 22..25 are cleared first.
void reportFailure(Platform& io, const std::string& message);
// Reads DUV.DAT, shows the leagues and reads the chosen league file. False when the user
// enters 0 or a file cannot be read (reported).
bool chooseLeague(Platform& io, StatsProgram& sp);
// Shows the league's teams, takes a letter and loads that team's season file, under the
// league's lock (lockForReading) unless the caller holds it (`lockHeld`). False when the
// league has no teams or the season file cannot be read (reported).
bool chooseTeam(Platform& io, StatsProgram& sp, bool lockHeld = false);
// Loads team t's season file into sp.season, showing "LOADING..." on row 15. Throws
// DataError when the file is missing, short or malformed.
void loadSeasonFile(Platform& io, StatsProgram& sp, int t);
// The path of team t's season file in the league directory.
std::filesystem::path seasonFilePath(const Platform& io, const StatsProgram& sp, int t);

// --- The menu's functions ---------------------------------------------------------------

// (1) Read STATS.DAT and fold the game into both teams' season files. True when both files
// now hold the game; a failure has been reported on the screen. When the update fails before
// a season file is written, gameUpdatedFlag is cleared again so that it can be retried in the
// same run.
bool updateStatistics(Platform& io, StatsProgram& sp);
// (2) A team's season statistics on four screens.
void displayTeamStatistics(Platform& io, StatsProgram& sp);
void showTeamStatisticsScreens(Platform& io, const SeasonStatsFile& season);
// (3) The standings.
void displayStandings(Platform& io, StatsProgram& sp);
// (4) League leaders in one of fourteen categories.
void displayLeagueLeaders(Platform& io, StatsProgram& sp);
// (6) Zero a team's season file.
void zeroStatsFile(Platform& io, StatsProgram& sp);
// (7) Edit a team's season statistics.
void editTeamStatistics(Platform& io, StatsProgram& sp);

} // namespace duv
