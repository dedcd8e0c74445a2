#pragma once
// `duvstats site`: the league as a static web site (HTML and one stylesheet, no scripts),
// computed by the same functions as the season program's screens and the export.
#include "statsprog/export.hpp"

#include <filesystem>
#include <iosfwd>
#include <vector>

namespace duv {

class Progress;

struct SiteOptions {
    int league = 0; // 1..the leagues of DUV.DAT; 0 = every league
    std::filesystem::path out = "site";
    int lockWaitSeconds = 15; // how long runSite waits for a writer of the league directory
    bool progress = true;     // a progress line when standard error is a terminal (--quiet: none)
};

// Reads DUV.DAT, the chosen league files, every team's season file, each league's schedule,
// the complete archived seasons of the history folder (their season files, schedule and game
// records) and the game records in GAMES/, then builds every page in memory:
//   index.html, style.css
//   <STEM>/index.html             standings, charts, teams, links
//   <STEM>/leaders.html           the fourteen leaders tables
//   <STEM>/schedule.html          schedule and results, each played game linked
//   <STEM>/history.html           past seasons and champions
//   <STEM>/records.html           league and franchise records, all-time leaders
//   <STEM>/hall-of-fame.html      the hall of fame (once a season is archived)
//   <STEM>/team-<SEASON>.html     roster statistics, game log, totals, margin chart
//   <STEM>/player-<SEASON>-<n>.html
//   <STEM>/games/<record>.html    box scores
//   <STEM>/seasons/<n>/...        archived season n: its index, leaders, schedule, team,
//                                 player and box score pages
// Throws DataError naming a missing or bad file (an archived one with its folder,
// "HISTORY/MAPLE-1/MAPLE.SCH"), FatalError for a league number DUV.DAT does not have.
// `progress`, when given, counts the pages as they are built (restarted with their number).
std::vector<ExportFile> buildSite(const std::filesystem::path& leagueDir,
                                  const SiteOptions& options, Progress* progress = nullptr);

// Writes the site as a whole: into a new directory beside `out`, which then takes the place
// of `out` (an earlier site there is swapped out and removed). `out` itself must be missing,
// an empty directory or a site written before; a symbolic link there is refused, never
// followed. Throws FatalError naming what could not be written; `out` is then unchanged.
// `progress`, when given, advances by one for each file written.
void writeSite(const std::filesystem::path& out, const std::vector<ExportFile>& files,
               Progress* progress = nullptr);

// `duvstats site`: builds everything first, so a bad season file leaves nothing written.
// Returns the exit status (0, or 1 with the message on `err`).
int runSite(const std::filesystem::path& leagueDir, const SiteOptions& options, std::ostream& out,
            std::ostream& err);

} // namespace duv
