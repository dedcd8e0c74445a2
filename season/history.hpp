#pragma once
// The seasons a league has finished, kept in the league directory's history folder: one
// folder HISTORY/<LEAGUE FILE STEM>-<n>/ per season (n = 1, 2, ...) holding that season's
// files as they stood at its end: the teams' season files, the schedule (with the playoffs and
// the champion) and the game records in GAMES/. A folder is complete once COMPLETE.TXT is in
// it; `duvstats new-season` writes that last.
#include "season/season_file.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace duv {

inline constexpr const char* historyFolderName = "HISTORY";
inline constexpr const char* archiveCompleteName = "COMPLETE.TXT";

struct ArchivedSeason {
    int number = 0;
    std::filesystem::path dir;
    bool complete = false;
};

// The league's season folders, by season number (incomplete ones included).
std::vector<ArchivedSeason> archivedSeasons(const std::filesystem::path& leagueDir,
                                            const std::string& leagueFileName);

// The player names of a team file, in roster order (its second text of each player). Throws
// DataError naming `fileName`.
std::vector<std::string> teamPlayerNames(const std::filesystem::path& path,
                                         const std::string& fileName);

// A season file for a new season: the display name kept, the players `names`, every number 0.
SeasonStatsFile zeroedSeason(const std::string& displayName, const std::vector<std::string>& names);

// A player's statistics over several seasons (wider than a season's 16 bits).
using CareerRow = std::array<long, statColumnCount + 1>;

// Adds a season's row into a career: the longest-play columns keep the greater value, the
// others are summed.
void addSeasonRow(CareerRow& total, const PlayerStatRow& add);

} // namespace duv
