#pragma once
// `duvstats site`: the league as a static web site (HTML and one stylesheet, no scripts),
// computed by the same functions as the season program's screens and the export.
#include "statsprog/export.hpp"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace duv {

class DirectoryReplacement;
class Progress;

struct SiteOptions {
    int league = 0; // 1..the leagues of DUV.DAT; 0 = every league
    std::filesystem::path out = "site";
    int lockWaitSeconds = 15; // how long runSite waits for a writer of the league directory
    bool progress = true;     // a progress line when standard error is a terminal (--quiet: none)
};

// Where the pages go as they are made: each page's path in the site and its content.
using PageSink = std::function<void(const std::filesystem::path&, std::string)>;

// Reads DUV.DAT, the chosen league files, every team's season file, each league's schedule,
// the complete archived seasons of the history folder (their season files, schedule and game
// records) and the game records in GAMES/, and hands every page to `sink` as it is made:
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
// The game records are read one at a time and only a small summary of each is kept, so what
// is held stays about the same however many seasons are archived. Returns the count of pages.
// Throws DataError naming a missing or bad file (an archived one with its folder,
// "HISTORY/MAPLE-1/MAPLE.SCH"), FatalError for a league number DUV.DAT does not have; the
// pages handed on before then are the sink's to drop. `progress`, when given, counts the
// records and pages (restarted with their number).
std::size_t buildSite(const std::filesystem::path& leagueDir, const SiteOptions& options,
                      const PageSink& sink, Progress* progress = nullptr);
// The same, every page kept.
std::vector<ExportFile> buildSite(const std::filesystem::path& leagueDir,
                                  const SiteOptions& options, Progress* progress = nullptr);

// A site written as a whole: its pages go into a new directory beside `out`, which then takes
// the place of `out` (an earlier site there is swapped out and removed). `out` itself must be
// missing, an empty directory or a site written before; a symbolic link there is refused,
// never followed. Throws FatalError naming what could not be written; `out` is then
// unchanged (a writer dropped before `finish` removes its new directory).
class SiteWriter {
  public:
    explicit SiteWriter(const std::filesystem::path& out);
    SiteWriter(const SiteWriter&) = delete;
    SiteWriter& operator=(const SiteWriter&) = delete;
    ~SiteWriter();
    // Writes the page at `path` (relative) into the new site.
    void write(const std::filesystem::path& path, const std::string& content);
    // Flushes the new site and puts it in the place of `out`.
    void finish();

  private:
    std::unique_ptr<DirectoryReplacement> site_;
    std::filesystem::path out_, lastDir_;
};

// The same for pages built already. `progress`, when given, advances by one for each file
// written.
void writeSite(const std::filesystem::path& out, const std::vector<ExportFile>& files,
               Progress* progress = nullptr);

// `duvstats site`: the pages written into the new site as they are made, which takes the
// output's place once the last is in, so a bad season file (or a kill) leaves the output as
// it was. Returns the exit status (0, or 1 with the message on `err`).
int runSite(const std::filesystem::path& leagueDir, const SiteOptions& options, std::ostream& out,
            std::ostream& err);

} // namespace duv
