#pragma once
// One league as the web site reads it: the league file, every team's season file, the
// standings and the fourteen leaders tables, computed by the season program's own functions
// (the export reads the same way).
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "season/season_file.hpp"
#include "season/standings.hpp"
#include "statsprog/leaders.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace duv {

struct LeagueData {
    std::string fileName; // as DUV.DAT names it
    LeagueFile league;
    std::vector<SeasonStatsFile> seasons;                     // team t at [t - 1]
    std::array<StandingsGroup, 2> standings;                  // ranked (rankTeams)
    std::array<LeaderTable, leaderCategoryCount + 1> leaders; // categories 1..14
};

// Reads the league file and every team's season file in `dir`. Throws DataError naming a
// missing or bad file.
LeagueData readLeagueData(const std::filesystem::path& dir, const std::string& fileName);

// A finished season as the history folder keeps it (season/history.hpp): the league file of
// `current`, the season files in `seasonDir` (a team the archive does not hold, one the league
// took in later, has an empty season). Throws DataError naming a bad file as
// `shownDir`/<file> (e.g. "HISTORY/MAPLE-1/RAVENHLT.SEA").
LeagueData readArchivedLeagueData(const LeagueData& current, const std::filesystem::path& seasonDir,
                                  const std::string& shownDir);

// Ranks the standings again with the season's schedule (none: league-file order breaks the
// ties the points and the points difference leave).
void rankLeagueData(LeagueData& d, const std::optional<Schedule>& schedule);

// The league files DUV.DAT lists (as many as the season program keeps), numbered from 1.
// `league` 0 keeps them all; another number keeps that one. Throws DataError for a bad
// DUV.DAT, FatalError for a league number DUV.DAT does not have. Each entry: number, file.
std::vector<std::pair<int, std::string>> chosenLeagues(const std::filesystem::path& dir,
                                                       int league);

// The lock a reader of a whole league (the export, the site) holds while it reads, with an
// interrupted update finished first, so what is read is what an update left whole. A league
// nobody can write is read as it stands (no lock). When another program holds the lock,
// `waitSeconds` 0 gives up at once; else the reader says so on `out` and waits up to that many
// seconds. Throws FatalError when the league stays in use or the interrupted update cannot be
// finished.
std::optional<LeagueLock> lockLeagueForReading(const std::filesystem::path& dir,
                                               const std::string& who, int waitSeconds,
                                               std::ostream& out);

// A leaders field as the screen shows it (the picture's decimals, the same formatter),
// without its leading blanks.
std::string leaderNumber(const LeaderField& f, float value);

// The file name without its extension ("MAPLE" for MAPLE.LGE).
std::string fileStem(const std::string& fileName);

} // namespace duv
