/*
 * Gives the league commands their common steps: finding and reading the chosen league's schedule,
 * taking the league's locks, and putting games and standings into text. No state is kept here; a
 * lock belongs to the object returned and lasts as long as the caller holds it. Most failures
 * leave as RunFailure for the command to report, but refuseBetweenSeasons prints its own message
 * and returns a status, and hasSchedule answers false.
 */
#include "league/league_run.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/fold.hpp"
#include "season/new_season_mark.hpp"
#include "season/standings.hpp"
#include "statsprog/commands.hpp"

#include <ostream>

namespace duv {

const std::string& teamName(const LeagueFile& league, int t) {
    // Teams count from 1 and the vector from 0, so `t` must lie in 1..teamCount. The reference
    // points into `league` and is good only while that lives.
    return league.teams[static_cast<std::size_t>(t - 1)].name;
}

std::string gameLine(const LeagueFile& league, int visitors, int home,
                     const std::optional<GameOutcome>& result) {
    if (!result) return teamName(league, visitors) + " at " + teamName(league, home);
    return teamName(league, visitors) + " " + std::to_string(result->visitorsScore) + " at " +
           teamName(league, home) + " " + std::to_string(result->homeScore);
}

void printStandings(std::ostream& out, const std::filesystem::path& dir, const LeagueChoice& league,
                    const Schedule& schedule, const FoldSession* session) {
    // A run's session holds the season files it has folded into as they stand; the others
    // are read.
    std::vector<SeasonStatsFile> seasons;
    // Each team adds exactly one entry, from the session or from its file, so seasons[t - 1] stays
    // team t's.
    for (int t = 1; t <= league.file.teamCount; ++t) {
        const std::filesystem::path path = teamSeasonPath(dir, league.file, league.fileName, t);
        // The session is searched by the path teamSeasonPath builds, so its keys must be made the
        // same way to be found.
        if (session)
            if (auto kept = session->seasons.find(path); kept != session->seasons.end()) {
                seasons.push_back(kept->second);
                continue;
            }
        const std::string& name = league.file.teams[static_cast<std::size_t>(t - 1)].statsFileName;
        DataReader in(path, name);
        seasons.push_back(readSeasonHeader(in));
    }
    out << '\n' << standingsText(rankedStandings(league.file, seasons, &schedule));
}

bool hasSchedule(const std::filesystem::path& dir, int league) {
    try {
        const std::vector<std::string> names = readLeagueDirectory(dir);
        if (league < 1 || league > static_cast<int>(names.size())) return false;
        std::error_code ec;
        // symlink_status does not follow a link, so a link standing under the schedule's name
        // counts even if its target is gone. With `ec` a failed look gives false instead of an
        // exception.
        return std::filesystem::exists(std::filesystem::symlink_status(
            dir / scheduleFileName(names[static_cast<std::size_t>(league - 1)]), ec));
    } catch (const FatalError&) {
        return false;
    }
}

std::filesystem::path schedulePath(const std::filesystem::path& dir, const LeagueChoice& league) {
    return dir / scheduleFileName(league.fileName);
}

int refuseBetweenSeasons(const char* command, const std::filesystem::path& dir,
                         const LeagueChoice& league, std::ostream& err) {
    const std::string problem = unfinishedNewSeason(dir, league.fileName, league.number);
    if (problem.empty()) return 0;
    err << "duv " << command << ": " << problem << '\n';
    return 1;
}

std::string nextCommand(const char* command, const LeagueChoice& league) {
    return std::string("duv ") + command + " --league " + std::to_string(league.number);
}

LeagueLock takeLongRunLock(const std::filesystem::path& dir, const std::string& who) {
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, who, holder, LockFile::longRun);
    if (!lock) throw RunFailure{leagueInUseMessage(holder)};
    // `*lock` is not a plain local name, so without std::move the return would ask for a copy of
    // the lock instead of handing it over.
    return std::move(*lock);
}

LeagueLock lockForWrites(const std::filesystem::path& dir, const std::string& who,
                         const std::string& what) {
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, who, holder);
    int seconds = 0;
    // Waiting is skipped when the first try shows that the league cannot be written at all, since
    // time would not change that.
    if (!lock && !leagueCannotBeWritten(holder))
        lock = LeagueLock::acquire(dir, who, [&](const std::string& h) {
            holder = h;
            // Goes on for 119 calls and gives up at the 120th. `holder` is renewed at each, so the
            // message names whoever held the lock last.
            return ++seconds < 120;
        });
    if (!lock)
        throw RunFailure{leagueInUseMessage(holder) + ": " + what +
                         " was played but not recorded (the same seed plays it again)"};
    // Done only once the lock is held, so no other holder is in the middle of those writes. If it
    // fails, the throw destroys `lock` and so lets it go.
    if (std::string problem = recoverInterruptedWrites(dir); !problem.empty())
        throw RunFailure{problem};
    return std::move(*lock);
}

Schedule requireSchedule(const std::filesystem::path& dir, const LeagueChoice& league) {
    std::optional<Schedule> s = readSchedule(dir, league.fileName, league.file);
    if (!s)
        throw RunFailure{league.fileName + " has no schedule: " + nextCommand("schedule", league) +
                         " draws one"};
    return std::move(*s);
}

} // namespace duv
