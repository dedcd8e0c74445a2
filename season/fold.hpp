#pragma once
// Folding a saved game (STATS.DAT) into both teams' season files, once. Both teams are read
// and updated in memory, and every new file made, before anything is written; the two season
// files, the fold log's new line and the game's record are then replaced as one journalled
// group write, so a failure or a kill leaves all of them as they were or all updated.
#include "common/files.hpp"
#include "season/fold_log.hpp"
#include "season/season_file.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace duv {

struct GameToFold {
    std::string statsText;  // STATS.DAT's bytes
    std::string recordText; // the game's record (STATS.JSON) when it belongs to them; may be empty
    // statsFingerprint(statsText) once made (readGameToFold makes it); empty: made by the fold.
    std::string fingerprint;
};

// Reads STATS.DAT and, when STATS.JSON beside it has "statsFingerprint" equal to
// statsFingerprint(STATS.DAT bytes), its text as the record. Throws DataError.
GameToFold readGameToFold(const std::filesystem::path& dir);
// The same for the two files a save wrote elsewhere (batch play catches them in memory):
// `recordText` is kept when it names `statsText`. `oneSave`: both come from one save of this
// process, which made the record's fingerprint from those very bytes, so it is taken as it
// stands instead of being made again.
GameToFold gameToFold(std::string statsText, std::string recordText, bool oneSave = false);

// What a run that holds the league's lock across many folds (`duv season`) keeps between
// them: the fold log as it stands, the season files as folded, and the names a group write may
// replace. Nothing else writes the league while the lock is held, so each is read once. Only
// a fold that ends `folded` updates it; after any other outcome the run drops it (what stands
// on disk may then differ).
struct FoldSession {
    explicit FoldSession(const std::filesystem::path& dir) : names(dir) {}
    // The fold log, read at the first call. Throws DataError.
    const std::vector<FoldLogEntry>& foldLog(const std::filesystem::path& dir);
    // The number the next fold gets: one more than the log's last and the last archived
    // (archivedLastFold). Throws DataError.
    long nextFoldNumber(const std::filesystem::path& dir);
    // The last fold number archived, read at the first call. Throws DataError.
    long archivedLastFold(const std::filesystem::path& dir);
    // The game number the next fold's record gets (nextGameNumber), found at the first call.
    long nextGameNumber(const std::filesystem::path& dir);

    // Puts `file` among the staged writes, in place of an earlier staged write of its path.
    void stage(FileReplacement file);

    LeagueWriteNames names;
    std::optional<std::vector<FoldLogEntry>> log;             // read at the first fold
    std::string logText;                                      // FOLDS.LOG as it stands
    std::map<std::filesystem::path, SeasonStatsFile> seasons; // by path, as last written
    std::optional<long> gameNumber;                           // the next record's number
    std::optional<long> lastArchived;                         // archivedLastFold, once read
    // The files of the folds staged (FoldRequest::stage) and not yet committed, each path once.
    std::vector<FileReplacement> staged;
};

struct FoldRequest {
    GameToFold game;
    // statsText as read (readGameStats), when the caller has read it; else the fold reads it.
    const GameStatsFile* stats = nullptr;
    // The run's session, when it keeps one (see FoldSession).
    FoldSession* session = nullptr;
    bool again = false; // fold even when already in the log
    // Stage the fold in the session instead of writing it: the session then stands as if it
    // had been written, and commitStagedFolds writes all the staged folds as one.
    bool stage = false;
    std::vector<FileReplacement> extraWrites;         // more files replaced in the same transaction
    std::function<void(const std::string&)> progress; // the update screen's lines (may be empty)
    // Asked of a game the log does not hold, before any season file is read: a message refuses
    // the game (`refused`, nothing written), "" lets it be folded. May throw DataError.
    std::function<std::string(const GameStatsFile&)> accept;
};

struct FoldResult {
    enum class Status { folded, alreadyFolded, refused, failed, pending } status = Status::failed;
    long foldNumber = 0;              // the fold log's number of this fold (or of the earlier one)
    bool archived = false;            // alreadyFolded in an archived season (the index says so)
    std::string archivedSeason;       // and its folder's name, when the index keeps it
    long gameNumber = 0;              // the number of its record in GAMES/ (0: none was kept)
    std::string message;              // why it failed or was refused
    std::vector<std::string> skipped; // "FILE.SEA: player" not in the game
};

// The caller holds the LeagueLock. Updates both season files, appends the fold log line and
// writes the record as GAMES/game-NNNN.json (NNNN = nextGameNumber, at least 4 digits) plus
// extraWrites in one journalled group write. A game whose fingerprint the log holds, or the
// index of archived folds (season/fold_index), is not folded unless `again`: alreadyFolded with
// the earlier fold's number (and the archived season's folder). `failed` changed
// nothing; `pending` is committed and finished by the next start (message says so).
FoldResult foldGame(const std::filesystem::path& dir, const FoldRequest& request);

// Writes the folds staged in `session` as one journalled group write (the season files, the
// fold log and the records as the last fold left them, and their extra writes) and empties the
// list. A failure leaves every file as it was, a kill too until the journal is made, after it
// the next start finishes the renames. `written` when nothing was staged.
GroupWrite commitStagedFolds(const std::filesystem::path& dir, FoldSession& session,
                             std::string& error);

// The game saved in `dir` (readGameToFold) folded; a game that cannot be read is a failure
// with the reader's message. `accept` as in FoldRequest. The caller holds the LeagueLock.
FoldResult foldSavedGame(const std::filesystem::path& dir, bool again,
                         std::function<std::string(const GameStatsFile&)> accept = {});

// One team's half of a game folded into its season record in memory, as foldGame does it:
// the result and points, then every season player's statistics from the game player of his
// name (`say` gets his name, or "<name> - not in this game, skipped" and he goes into
// `skipped`). Throws DataError naming `fileName` when a total leaves what the file holds; the
// record is then unchanged.
void foldTeamBlock(SeasonStatsFile& season, const TeamGameBlock& game, const std::string& fileName,
                   const std::function<void(const std::string&)>& say,
                   std::vector<std::string>& skipped);

// The record's name in GAMES/ for game number n: "game-0007.json".
std::string gameRecordName(long gameNumber);

// The number of the next game record in the league directory `dir`: one more than the highest
// N of the GAMES/game-N.json there, 1 when there is none. `duvstats new-season` moves a
// season's records into its archive, so each season's games are numbered from 1 again.
long nextGameNumber(const std::filesystem::path& dir);

} // namespace duv
