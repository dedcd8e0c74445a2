// Menu choice (1): folding the last saved game (STATS.DAT) into both teams' season files, with
// the league's lock held from reading to writing. The fold itself (season/fold) updates both
// files, the fold log and the game's record as one write; this shows its lines, asks before a
// game the log already holds is added again, and lists the players that were skipped. In a
// league with a schedule, a game that is not one of its unplayed games is folded only when
// the user asks: the menu asks, `duvstats update` wants --unscheduled.
#include "common/keyboard.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "season/fold.hpp"
#include "season/history.hpp"
#include "season/new_season_mark.hpp"
#include "season/schedule.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"

#include <optional>
#include <ostream>

namespace duv {

std::string unscheduledGame(const std::filesystem::path& dir, const GameStatsFile& game) {
    const std::string visitors = upperText(game.visitor.teamStatsFileName);
    const std::string home = upperText(game.home.teamStatsFileName);
    std::vector<std::string> leagues;
    try {
        leagues = readLeagueDirectory(dir);
    } catch (const DataError&) {
        return {}; // no league to hold a schedule: the fold says what it finds
    }
    for (const std::string& name : leagues) {
        LeagueFile league;
        try {
            league = readLeagueFile(dir, name, maxStatsTeams, LeagueReader::statistics);
        } catch (const DataError&) {
            continue; // the fold says what is wrong with a team of it
        }
        int v = 0, h = 0;
        for (int t = league.teamCount; t >= 1; --t) {
            const std::string file =
                upperText(league.teams[static_cast<std::size_t>(t - 1)].statsFileName);
            if (file == visitors) v = t;
            if (file == home) h = t;
        }
        if (v == 0 || h == 0) continue;
        const std::optional<Schedule> schedule = readSchedule(dir, name, league);
        if (!schedule) return {};
        for (const ScheduleWeek& week : schedule->weeks)
            for (const ScheduledGame& g : week.games)
                if (!g.result && g.visitors == v && g.home == h) return {};
        return league.teams[static_cast<std::size_t>(v - 1)].name + " at " +
               league.teams[static_cast<std::size_t>(h - 1)].name + " is not an unplayed game of " +
               scheduleFileName(name);
    }
    return {};
}

bool lockLeague(Platform& io, const std::string& who, std::optional<LeagueLock>& lock) {
    Screen& s = io.screen;
    std::string holder;
    lock = LeagueLock::tryAcquire(io.dir, who, holder);
    // In a directory that cannot be written, the writes report the fault themselves.
    if (lock || leagueCannotBeWritten(holder)) return true;
    bool shown = false;
    lock = LeagueLock::acquire(io.dir, who, [&](const std::string& holder) {
        shown = true;
        s.color(12);
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
        s.locate(22, 1);
        s.print((leagueInUseMessage(holder) + " - waiting").substr(0, 2 * screenCols));
        s.locate(24, 1);
        s.color(10);
        s.print("Any key to try again, Esc to give up");
        return io.keyboard.getKey() != key::escape;
    });
    if (shown)
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
    return lock.has_value();
}

bool lockForReading(Platform& io, std::optional<LeagueLock>& lock) {
    if (!lockLeague(io, "duvstats (reading)", lock)) return false;
    if (!lock) return true; // a league no one can write is read as it stands
    if (std::string problem = recoverInterruptedWrites(io.dir); !problem.empty()) {
        reportFailure(io, problem);
        return false;
    }
    // Not half a turn of the season.
    if (std::string problem = halfWrittenNewSeasonOfAny(io.dir); !problem.empty()) {
        reportFailure(io, problem);
        return false;
    }
    return true;
}

bool updateStatistics(Platform& io, StatsProgram& sp) {
    Screen& s = io.screen;
    s.clear();
    std::optional<LeagueLock> lock;
    if (!lockLeague(io, "duvstats (update)", lock)) {
        sp.gameUpdatedFlag = 0; // nothing written: the update may be tried again
        return false;
    }
    s.clear(); // the wait's lines gone
    s.printLine("Reading Game From Disk");
    FoldRequest request;
    try {
        request.game = readGameToFold(io.dir);
    } catch (const DataError& e) {
        sp.gameUpdatedFlag = 0;
        reportFailure(io, std::string(e.what()) + " - no season file was changed");
        return false;
    }
    request.progress = [&s](const std::string& line) { s.printLine(line); };
    const std::filesystem::path dir = io.dir;
    request.accept = [&dir](const GameStatsFile& game) { return unscheduledGame(dir, game); };
    // A yes from the user to the question on rows 22-23.
    auto confirmed = [&](const std::string& what, const char* question) {
        s.color(12);
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
        s.locate(22, 1);
        s.print(what.substr(0, screenCols));
        s.locate(23, 1);
        s.print(question);
        if (upperKey(io.keyboard.getKey()) != 'Y') return false;
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
        s.locate(2, 1);
        return true;
    };
    FoldResult result = foldGame(io.dir, request);
    for (;;) {
        if (result.status == FoldResult::Status::alreadyFolded && !request.again) {
            const std::string what =
                !result.archived ? "This game is already in the season statistics"
                : result.archivedSeason.empty()
                    ? "This game is already in an archived season's statistics"
                    : "This game is already in the statistics of archived season " +
                          result.archivedSeason;
            if (!confirmed(what, "Add it again? (Y/N)")) return false;
            request.again = true;
        } else if (result.status == FoldResult::Status::refused) {
            if (!confirmed(result.message, "Add it to the season all the same? (Y/N)"))
                return false;
            request.accept = nullptr;
        } else {
            break;
        }
        result = foldGame(io.dir, request);
    }
    switch (result.status) {
    case FoldResult::Status::folded: break;
    case FoldResult::Status::alreadyFolded:
    case FoldResult::Status::refused: return false;
    case FoldResult::Status::failed:
        sp.gameUpdatedFlag = 0; // nothing written: the update may be tried again
        reportFailure(io, result.message + " - no season file was changed");
        return false;
    case FoldResult::Status::pending: reportFailure(io, result.message); return false;
    }
    lock.reset();

    if (!result.skipped.empty()) {
        s.clear();
        s.color(12);
        s.printLine("Players not in this game, so not updated:");
        for (const std::string& line : result.skipped) s.printLine("  " + line);
        keyPause(io);
    }
    return true;
}

} // namespace duv

namespace duv {

int runUpdateCommand(const std::filesystem::path& dir, bool again, bool unscheduled,
                     std::ostream& out, std::ostream& err) {
    const char* const command = "duvstats update: ";
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, "duvstats update", holder);
    if (!lock) {
        err << command << leagueInUseMessage(holder) << '\n';
        return 1;
    }
    if (std::string problem = recoverInterruptedWrites(dir); !problem.empty()) {
        err << command << problem << '\n';
        return 1;
    }
    std::function<std::string(const GameStatsFile&)> accept;
    if (!unscheduled)
        accept = [&dir](const GameStatsFile& game) { return unscheduledGame(dir, game); };
    const FoldResult result = foldSavedGame(dir, again, accept);
    switch (result.status) {
    case FoldResult::Status::folded: break;
    case FoldResult::Status::alreadyFolded:
        if (result.archived)
            err << command << "This game is already in the statistics of an archived season ("
                << (result.archivedSeason.empty()
                        ? std::string()
                        : std::string(historyFolderName) + '/' + result.archivedSeason + ", ")
                << "fold " << result.foldNumber << "); --again adds it again\n";
        else
            err << command << "This game is already in the season statistics (fold "
                << result.foldNumber << "); --again adds it again\n";
        return 1;
    case FoldResult::Status::refused:
        err << command << "the saved game, " << result.message
            << ", was not folded (no file was changed); --unscheduled folds it into the season "
               "all the same\n";
        return 1;
    case FoldResult::Status::failed:
        err << command << result.message << " - no season file was changed\n";
        return 1;
    case FoldResult::Status::pending: err << command << result.message << '\n'; return 1;
    }
    for (const std::string& line : result.skipped)
        err << command << "not in this game, so not updated: " << line << '\n';
    out << "Folded STATS.DAT into the season files (fold " << result.foldNumber << ").\n";
    return 0;
}

} // namespace duv
