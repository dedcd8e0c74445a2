/*
 * Takes one saved game from its bytes to updated season files. The game's fingerprint is first
 * looked for in the fold log and in the index of archived folds; then both teams are updated in
 * memory and the texts of the season files and the log are made. Only after that are the files
 * written together, or staged in the session. A DataError thrown while preparing becomes a failed
 * result. With a session, the log, the season files and the next numbers come from its copies,
 * which move forward only once the write or the staging has succeeded.
 */
#include "season/fold.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/league.hpp"
#include "season/fingerprint.hpp"
#include "season/fold_index.hpp"
#include "season/fold_log.hpp"
#include "season/new_season_mark.hpp"
#include "season/season_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace duv {

namespace {

const char* const gameFileName = "STATS.DAT";
const char* const recordFileName = "STATS.JSON";
// A record larger than this is not a game record.
constexpr std::size_t maxRecordBytes = 64u << 20;

// One team's half of a fold, complete in memory before anything is written: `name` serves the
// messages, `path` the write.
struct TeamUpdate {
    std::string name;                 // the file name as STATS.DAT gives it
    std::filesystem::path path;       // the file in the league directory
    SeasonStatsFile season;           // the updated record
    std::string text;                 // the updated file's bytes
    std::vector<std::string> skipped; // season players not found in the game
};

struct UpdateMessages {
    const char* reading;
    const char* updating;
};

const UpdateMessages visitorMessages{"Reading in Visitor Stat File", "Updating Visitor Stats"};
const UpdateMessages homeMessages{"Reading in Home Stats", "Updating Home Stats"};

// Two spellings that lead to one file count as the same; when the file system reports an error,
// the paths are compared as they are written.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    bool same = std::filesystem::equivalent(a, b, ec);
    return ec ? a == b : same;
}

const SeasonStatsFile* keptSeason(FoldSession* session, const std::filesystem::path& path) {
    if (!session) return nullptr;
    auto it = session->seasons.find(path);
    return it == session->seasons.end() ? nullptr : &it->second;
}

// Reads the team's season file (or takes `previous` when both blocks name the same file, or
// the session's copy when it has folded into the file before) and folds the team's half of
// the game into it. Throws DataError.
TeamUpdate updateTeam(const std::filesystem::path& dir, const TeamGameBlock& game,
                      const UpdateMessages& text, const TeamUpdate* previous,
                      const std::function<void(const std::string&)>& say, FoldSession* session) {
    say(text.reading);
    TeamUpdate u;
    u.name = game.teamStatsFileName;
    u.path = resolveDataFile(dir, u.name, gameFileName);
    if (previous && sameFile(previous->path, u.path)) {
        // Taking over the visitors' spelling of the path lets foldGame see that there is one file
        // by comparing the two paths. Starting from their updated season puts the home half on top
        // of it, so neither half is lost.
        u.path = previous->path;
        u.season = previous->season;
    } else if (const SeasonStatsFile* kept = keptSeason(session, u.path)) {
        // A copy, so a fold that fails later leaves the session's season as it was.
        u.season = *kept;
    } else {
        DataReader in(u.path, u.name);
        u.season = readSeasonStats(in);
    }
    // A result the file cannot hold is refused before the "Updating" line, as always.
    requireGameResultFits(u.season, game, u.name);
    say(text.updating);
    foldTeamBlock(u.season, game, u.name, say, u.skipped);
    return u;
}

// Refuses a season file that is not one of the league's: the fold writes only the season files
// of teams the league files list.
void requireLeagueSeasonFile(const LeagueWriteNames& names, const TeamUpdate& u) {
    // Only the last part of the path is looked up in the list of names, not the directory.
    if (names.groupWrite(u.path.filename().string())) return;
    throw DataError(shownFileName(u.name) + " in " + gameFileName +
                    " is not the season file of a team of the leagues in DUV.DAT");
}

long scoreOf(float points) {
    // A NaN fails both comparisons and becomes 0, as do values out of range, which a cast to long
    // might not hold. The cast drops the fraction: 97.6 gives 97.
    return points > -1e9f && points < 1e9f ? static_cast<long>(points) : 0;
}

} // namespace

void foldTeamBlock(SeasonStatsFile& season, const TeamGameBlock& game, const std::string& fileName,
                   const std::function<void(const std::string&)>& say,
                   std::vector<std::string>& skipped) {
    // All changes go to a copy, moved back at the very end, so an exception halfway through the
    // players leaves the caller's season untouched.
    SeasonStatsFile updated = season;
    foldGameResult(updated, game, fileName);
    // Players are counted from 1, which leaves 0 free to mean that the game has no player of that
    // name.
    for (int p = 1; p <= updated.playerCount(); ++p) {
        const std::string& name = updated.seasonPlayerName[static_cast<std::size_t>(p)];
        int r = findGamePlayer(game, name);
        if (r == 0) {
            if (say) say(name + " - not in this game, skipped");
            skipped.push_back(name);
            continue;
        }
        if (say) say(name);
        foldPlayerStats(updated, p, game, r, fileName);
    }
    season = std::move(updated);
}

std::string gameRecordName(long gameNumber) {
    char name[40];
    // The width is a minimum, not a limit: 7 gives "game-0007.json" and 12345 gives
    // "game-12345.json".
    std::snprintf(name, sizeof name, "game-%04ld.json", gameNumber);
    return name;
}

long nextGameNumber(const std::filesystem::path& dir) {
    long highest = 0;
    std::error_code ec;
    // A missing folder sets `ec` and gives no entries, so the result is 1.
    for (const auto& e : std::filesystem::directory_iterator(dir / gamesDirName, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.starts_with("game-") || !name.ends_with(".json")) continue;
        // The start and the ending take five characters each and cannot overlap, so the name has
        // at least 10: "game-0007.json" has 14 and leaves "0007".
        const std::string digits = name.substr(5, name.size() - 10);
        // Nine digits fit even a 32-bit long, so std::stol below cannot go out of range.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, std::stol(digits));
    }
    return highest + 1;
}

namespace {

// The fingerprint a record names in its last line ("statsFingerprint" is the record's last
// key), or nothing when the text does not end as a record does.
std::string_view recordFingerprint(std::string_view record) {
    constexpr std::string_view key = "\n  \"statsFingerprint\": \"", end = "\"\n}\n";
    // The ending must match byte for byte. Whatever lies between the last such key and the ending
    // must be a whole fingerprint, so a record with more fields after the key yields nothing. The
    // view returned points into the record's own text.
    if (record.empty() || record.front() != '{' || !record.ends_with(end)) return {};
    record.remove_suffix(end.size());
    const std::size_t at = record.rfind(key);
    if (at == std::string_view::npos) return {};
    std::string_view fingerprint = record.substr(at + key.size());
    return isStatsFingerprint(fingerprint) ? fingerprint : std::string_view{};
}

} // namespace

GameToFold gameToFold(std::string statsText, std::string record, bool oneSave) {
    GameToFold game;
    game.statsText = std::move(statsText);
    // A record left from another game, or cut short, is not kept.
    const std::string_view named = recordFingerprint(record);
    if (oneSave && !named.empty()) {
        // Copied before the record is moved, because `named` is a view into its text.
        game.fingerprint = named;
        game.recordText = std::move(record);
        return game;
    }
    // Also reached with `oneSave` when the record names no fingerprint; the record is then dropped
    // and the game is keyed by a hash made here. A record that names the older form can still
    // match, but the game gets the new form.
    StatsFingerprints fingerprints(game.statsText);
    if (!named.empty() && fingerprints.names(named)) game.recordText = std::move(record);
    game.fingerprint = fingerprints.fingerprint();
    return game;
}

GameToFold readGameToFold(const std::filesystem::path& dir) {
    std::string statsText =
        readLimitedFile(resolveDataFile(dir, gameFileName), shownFileName(gameFileName),
                        maxDataFileBytes, "a data file", Links::followed);
    std::string record;
    // Any outcome but a full read counts as having no record, so the game can still be folded
    // without one.
    if (readSmallRegularFile(dir / recordFileName, maxRecordBytes, true, record) !=
        SmallFileRead::read)
        record.clear();
    return gameToFold(std::move(statsText), std::move(record));
}

const std::vector<FoldLogEntry>& FoldSession::foldLog(const std::filesystem::path& dir) {
    if (!log) {
        log = readFoldLog(dir);
        // The text is kept beside the entries so that later folds add one line to it instead of
        // formatting the whole log again.
        for (const FoldLogEntry& e : *log) logText += foldLogLine(e);
    }
    return *log;
}

long FoldSession::archivedLastFold(const std::filesystem::path& dir) {
    // The `duv::` is needed: without it the name would find this member, which would then call
    // itself without end.
    if (!lastArchived) lastArchived = duv::archivedLastFold(dir);
    return *lastArchived;
}

long FoldSession::nextFoldNumber(const std::filesystem::path& dir) {
    const std::vector<FoldLogEntry>& entries = foldLog(dir);
    // The archive can be ahead of the log, for instance when the log is empty after a new season:
    // a last archived fold of 40 and an empty log give 41.
    return std::max(entries.empty() ? 0 : entries.back().number, archivedLastFold(dir)) + 1;
}

long FoldSession::nextGameNumber(const std::filesystem::path& dir) {
    if (!gameNumber) gameNumber = duv::nextGameNumber(dir);
    return *gameNumber;
}

FoldResult foldGame(const std::filesystem::path& dir, const FoldRequest& request) {
    FoldResult result;
    auto say = [&request](const std::string& line) {
        if (request.progress) request.progress(line);
    };
    // Made once for a game: a fingerprint handed in belongs to statsText only as it was read.
    StatsFingerprints fingerprints(request.game.statsText, request.game.fingerprint);
    FoldSession* const session = request.session;
    // Without a session these locals own what the references below refer to. They stand outside
    // the try block because the code after it still uses the log and the game.
    std::optional<LeagueWriteNames> namesRead;
    TeamUpdate visitor, home;
    std::vector<FoldLogEntry> logRead;
    std::string logText;
    long lastArchived = 0;
    std::optional<GameStatsFile> gameRead;
    try {
        // A league between two seasons takes no game (a run with a session checked at its
        // start).
        if (!session)
            if (std::string problem = unfinishedNewSeasonOfAny(dir); !problem.empty()) {
                result.status = FoldResult::Status::failed;
                result.message = problem;
                return result;
            }
        const LeagueWriteNames& names = session ? session->names : namesRead.emplace(dir);
        if (!session) logRead = readFoldLog(dir);
        const std::vector<FoldLogEntry>& log = session ? session->foldLog(dir) : logRead;
        if (!request.again) {
            for (const FoldLogEntry& e : log)
                if (fingerprints.names(e.fingerprint)) {
                    result.status = FoldResult::Status::alreadyFolded;
                    result.foldNumber = e.number;
                    return result;
                }
            // A game of an archived season.
            if (std::optional<ArchivedFold> archived =
                    findArchivedFold(dir, request.game.statsText, fingerprints.fingerprint())) {
                result.status = FoldResult::Status::alreadyFolded;
                result.foldNumber = archived->number;
                result.archived = true;
                result.archivedSeason = archived->season;
                return result;
            }
        }
        // The text is parsed only when the game is not found as folded, or when `again` skipped
        // that check, so a repeated game costs no parsing.
        if (!request.stats) {
            DataReader in = DataReader::fromText(request.game.statsText, gameFileName);
            gameRead = readGameStats(in);
        }
        const GameStatsFile& game = request.stats ? *request.stats : *gameRead;
        if (request.accept) {
            result.message = request.accept(game);
            if (!result.message.empty()) {
                result.status = FoldResult::Status::refused;
                return result;
            }
        }
        // The visitors go first, and their update is handed to the home team's call in case both
        // blocks name one file.
        visitor = updateTeam(dir, game.visitor, visitorMessages, nullptr, say, session);
        home = updateTeam(dir, game.home, homeMessages, &visitor, say, session);
        requireLeagueSeasonFile(names, visitor);
        requireLeagueSeasonFile(names, home);
        visitor.text = seasonStatsText(visitor.season, visitor.name);
        home.text = seasonStatsText(home.season, home.name);
        if (session)
            logText = session->logText;
        else
            for (const FoldLogEntry& e : log) logText += foldLogLine(e);
        lastArchived = session ? session->archivedLastFold(dir) : archivedLastFold(dir);
    } catch (const DataError& e) {
        // The status is not set because a new FoldResult already starts as `failed`.
        result.message = e.what();
        return result;
    }
    const GameStatsFile& game = request.stats ? *request.stats : *gameRead;
    // The session's log is filled by now, since foldLog ran in the try block.
    const std::vector<FoldLogEntry>& log = session ? *session->log : logRead;

    FoldLogEntry entry;
    // The numbers go on rising after the archived seasons' folds.
    entry.number = std::max(log.empty() ? 0 : log.back().number, lastArchived) + 1;
    if (entry.number > maxFoldNumber) {
        // The index of archived folds keeps the numbers going too: it moves with the log.
        const std::string moved =
            lastArchived > 0 ? std::string(foldLogName) + " and " + foldIndexShownName + " out"
                             : std::string(foldLogName) + " out";
        // The index is named when the archive has reached the limit, otherwise the log.
        result.message =
            std::string(lastArchived >= maxFoldNumber ? foldIndexShownName : foldLogName) +
            " holds fold " + std::to_string(maxFoldNumber) +
            ", the last number it can give: nothing was folded. Move " + moved +
            " of the league directory to number the folds from 1 again (the "
            "season files do not need it; a game folded before could then be "
            "folded twice).";
        return result;
    }
    entry.fingerprint = fingerprints.fingerprint();
    entry.visitorFile = visitor.path.filename().string();
    entry.homeFile = home.path.filename().string();
    entry.visitorScore = scoreOf(game.visitor.ownPoints);
    entry.homeScore = scoreOf(game.home.ownPoints);
    entry.time = foldLogTime();
    // This is a local copy of the log's text, so the session's own stays without the new line if
    // the write fails.
    logText += foldLogLine(entry);

    std::vector<FileReplacement> writes;
    if (visitor.path != home.path) writes.push_back({visitor.path, std::move(visitor.text)});
    // With one file, it holds the visitors' update too.
    writes.push_back({home.path, std::move(home.text)});
    writes.push_back({dir / foldLogFileName, logText});
    // Stays 0 when the game has no record; the session update and the result below read it that
    // way.
    long gameNumber = 0;
    if (!request.game.recordText.empty()) {
        const std::filesystem::path games = dir / gamesDirName;
        std::error_code ec;
        // A folder that exists already is no error here.
        std::filesystem::create_directory(games, ec);
        gameNumber = session ? session->nextGameNumber(dir) : nextGameNumber(dir);
        writes.push_back({games / gameRecordName(gameNumber), request.game.recordText});
    }
    for (const FileReplacement& extra : request.extraWrites) writes.push_back(extra);

    say("Writing Updated Visitor Stats to Disk");
    say("Writing Updated Home Stats to Disk");
    std::string error;
    // Staging needs a session to hold the files; without one the request is ignored and the files
    // are written at once.
    const bool staged = request.stage && session;
    if (staged)
        for (FileReplacement& w : writes) session->stage(std::move(w));
    // A staged fold takes the same path as a written one, so the caller gets `folded` and the
    // session moves on, though the files reach the disk only with commitStagedFolds.
    switch (staged ? GroupWrite::written
                   : writeFilesTogether(dir, writes, error, session ? &session->names : nullptr)) {
    case GroupWrite::written:
        result.status = FoldResult::Status::folded;
        if (session) {
            // The next fold in this run builds on these copies instead of reading the disk, so the
            // log, its text, both seasons and the record's number must move on together.
            session->log->push_back(entry);
            session->logText = std::move(logText);
            session->seasons[visitor.path] = std::move(visitor.season);
            session->seasons[home.path] = std::move(home.season); // the later when one file
            // The number is counted up here rather than found again, because a staged record is
            // not in the folder yet and a new scan would give the same number twice.
            if (gameNumber != 0) session->gameNumber = gameNumber + 1;
        }
        break;
    case GroupWrite::unchanged:
        result.status = FoldResult::Status::failed;
        result.message = error;
        return result;
    case GroupWrite::pending:
        // Unlike `unchanged`, this goes on to fill in the fold's numbers and the skipped players,
        // as the fold is committed.
        result.status = FoldResult::Status::pending;
        result.message = error;
        break;
    }
    result.foldNumber = entry.number;
    result.gameNumber = gameNumber;
    for (const TeamUpdate* u : {&visitor, &home})
        for (const std::string& name : u->skipped) result.skipped.push_back(u->name + ": " + name);
    return result;
}

void FoldSession::stage(FileReplacement file) {
    // Replacing loses nothing, because a later season file or log already contains the earlier
    // folds. Five staged games with records leave one log with five new lines, and five records,
    // each under its own name.
    for (FileReplacement& s : staged)
        if (s.path == file.path) {
            s = std::move(file);
            return;
        }
    staged.push_back(std::move(file));
}

GroupWrite commitStagedFolds(const std::filesystem::path& dir, FoldSession& session,
                             std::string& error) {
    if (session.staged.empty()) return GroupWrite::written;
    const GroupWrite written = writeFilesTogether(dir, session.staged, error, &session.names);
    // Emptied whatever the outcome, so a second call does not try the same files again. The
    // session's log and seasons already count these folds, so after a failure they no longer match
    // the disk.
    session.staged.clear();
    return written;
}

FoldResult foldSavedGame(const std::filesystem::path& dir, bool again,
                         std::function<std::string(const GameStatsFile&)> accept) {
    FoldRequest request;
    request.again = again;
    request.accept = std::move(accept);
    try {
        request.game = readGameToFold(dir);
        // foldGame turns a DataError from its preparation into a result itself; the catch below
        // gives a game that cannot be read the same kind of answer.
        return foldGame(dir, request);
    } catch (const DataError& e) {
        FoldResult failed;
        failed.message = e.what();
        return failed;
    }
}

} // namespace duv
