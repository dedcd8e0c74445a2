// Menu choice (1): folding the last saved game (STATS.DAT) into both teams' season files, with
// the league's lock held from reading to writing. The fold itself (season/fold) updates both
// files, the fold log and the game's record as one write; this shows its lines, asks before a
// game the log already holds is added again, and lists the players that were skipped.
#include "common/league_lock.hpp"
#include "season/fold.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"

#include <ostream>

namespace duv {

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
    FoldResult result = foldGame(io.dir, request);
    if (result.status == FoldResult::Status::alreadyFolded) {
        s.color(12);
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
        s.locate(22, 1);
        s.print("This game is already in the season statistics");
        s.locate(23, 1);
        s.print("Add it again? (Y/N)");
        if (upperKey(io.keyboard.getKey()) != 'Y') return false;
        for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
        s.locate(2, 1);
        request.again = true;
        result = foldGame(io.dir, request);
    }
    switch (result.status) {
    case FoldResult::Status::folded: break;
    case FoldResult::Status::alreadyFolded: return false;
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

int runUpdateCommand(const std::filesystem::path& dir, bool again, std::ostream& out,
                     std::ostream& err) {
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
    const FoldResult result = foldSavedGame(dir, again);
    switch (result.status) {
    case FoldResult::Status::folded: break;
    case FoldResult::Status::alreadyFolded:
        err << command << "This game is already in the season statistics (fold "
            << result.foldNumber << "); --again adds it again\n";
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
