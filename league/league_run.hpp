#pragma once
// What the commands of a league run week by week share: the schedule of the chosen league,
// the lines that show a game and the standings.
#include "common/league_lock.hpp"
#include "game/batch/league_choice.hpp"
#include "season/schedule.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

// "GULLHAVEN at QUILLMOUTH" or, once played, "GULLHAVEN 24 at QUILLMOUTH 17".
std::string gameLine(const LeagueFile& league, int visitors, int home,
                     const std::optional<GameOutcome>& result);

// The long-run lock (DUV.RUN, common/league_lock.hpp) for `who` ("duv season"), held for the
// whole run. Throws RunFailure with who holds it when another long run does.
LeagueLock takeLongRunLock(const std::filesystem::path& dir, const std::string& who);
// The league's lock, for a long run's write of a week (or a playoff game): waits up to two
// minutes for a program that holds it, then finishes interrupted writes under it. Throws
// RunFailure naming `what` ("week 3") as played but not recorded when it cannot be had.
LeagueLock lockForWrites(const std::filesystem::path& dir, const std::string& who,
                         const std::string& what);

// Team t's name in the league file.
const std::string& teamName(const LeagueFile& league, int t);

// The standings ranked with the league's schedule (rankTeams) and printed as `duvstats
// standings` prints them, with column headings (a blank line first). Throws DataError for a
// missing or bad season file. A run's fold session gives the season files it holds.
struct FoldSession;
void printStandings(std::ostream& out, const std::filesystem::path& dir, const LeagueChoice& league,
                    const Schedule& schedule, const FoldSession* session = nullptr);

// Whether league `league` (its number in DUV.DAT) of `dir` has a schedule file. False when
// DUV.DAT cannot be read or does not list the league (the command then says so itself).
bool hasSchedule(const std::filesystem::path& dir, int league);

// The schedule file's path in the league directory.
std::filesystem::path schedulePath(const std::filesystem::path& dir, const LeagueChoice& league);

// A failure that ends a league command with status 1 after its message.
struct RunFailure {
    std::string message;
};

// Status 1 after the message on `err` when the chosen league is between two seasons (a
// duvstats new-season under way: season/new_season_mark.hpp), else 0. Called under the lock.
int refuseBetweenSeasons(const char* command, const std::filesystem::path& dir,
                         const LeagueChoice& league, std::ostream& err);

// "duv <command> --league N" for the chosen league: the hint a message gives.
std::string nextCommand(const char* command, const LeagueChoice& league);

// The schedule of the chosen league; throws RunFailure saying how to draw one when it has none.
Schedule requireSchedule(const std::filesystem::path& dir, const LeagueChoice& league);

} // namespace duv
