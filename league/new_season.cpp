// The next season, one transaction. The order of the steps makes a kill at any moment
// harmless, and the mark makes the league's other writers wait for its end:
//  1. everything is read and checked first, the offseason is run in memory (its seed given or
//     drawn) and the finished season's awards are computed (league/awards.hpp), so a bad file
//     stops the run before anything is written; then the mark
//     <STEM>.NEWSEASON is written with the seed, the options, the next schedule's length and
//     human-coached teams. When a human-coached team is to pick in the draft, the run stops
//     there with the mark at the draft (nothing else written); duvstats draft adds each pick to
//     the mark, and the offseason is made again from the seed and the picks;
//  2. the season's files are copied into a new folder beside HISTORY/<STEM>-<n>, which is
//     flushed and renamed to HISTORY/<STEM>-<n> (DirectoryReplacement: a kill before the rename
//     leaves only the new folder, HISTORY/.<STEM>-<n>.duvnew, which the next run removes and
//     makes again); with the offseason the folder also keeps the team files and the player
//     register as they stood, and OFFSEASON.TXT: the offseason's seed and what it did; with
//     or without it, AWARDS.TXT: the season's awards, and FOLDS.LOG: the fold log's lines of
//     the league's games;
//  3. the folder's fold log lines go into the index of archived folds (HISTORY/FOLDS.IDX);
//     then FOLDS.LOG without them and the season files zeroed are one journalled group write,
//     which with the offseason also holds the new team files (the zeroed season files list
//     their players) and the new register, and the next season's schedule;
//  4. the old schedule (when none was drawn), the odds file and the archived game records are
//     removed from the league directory;
//  5. COMPLETE.TXT is written into the season's folder, and the mark is removed.
// A run that finds the mark finishes what it began, with the mark's seed, options and picks:
// from step 1 when the folder is not in place, from step 3 when it is, provided every season
// file still holds what the folder kept (or is already zeroed); the offseason made again from
// the files the folder kept gives the same new files, and every team file and the register
// must hold what the folder kept or what the offseason gives. A folder without COMPLETE.TXT and
// no mark (left by an earlier version) is finished the same way, with the computer's draft.
#include "league/new_season.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "common/random.hpp"
#include "league/awards.hpp"
#include "league/offseason_input.hpp"
#include "season/fold_index.hpp"
#include "season/fold_log.hpp"
#include "season/game_in_play.hpp"
#include "season/history.hpp"
#include "season/new_season_mark.hpp"
#include "season/odds_file.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/schedule.hpp"
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <unistd.h>

namespace duv {

namespace {

namespace fs = std::filesystem;

struct Failure {
    std::string message;
};

void syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

void writeWhole(const fs::path& path, const std::string& content,
                Durability durability = Durability::flushed) {
    std::string error;
    if (!writeFileAtomically(path, content, error, durability)) throw Failure{error};
}

// One team's files: its season file as it stands and zeroed for the next season, and its team
// file as it stands.
struct TeamSeason {
    std::string fileName; // as the league file names it
    fs::path path;
    std::string text;   // the bytes now
    std::string zeroed; // the next season's file
    std::string displayName;
    std::string teamFileName; // as the league file names it
    fs::path teamPath;
    std::string teamText;
};

struct LeagueSeason {
    std::string leagueFileName;
    LeagueFile league;
    std::vector<TeamSeason> teams;
    std::optional<std::string> scheduleText; // the schedule file, when there is one
    std::vector<std::string> records;        // file names in GAMES/
    std::vector<FoldLogEntry> folds;         // FOLDS.LOG's lines of the league's games
    int unplayed = 0;                        // regular-season games without a result
    bool played = false; // a game in it: a result in a season file, the schedule or a record
};

// Whether GAMES/<name> is a record of the league: its "league" is the league file.
bool isRecordOf(const fs::path& path, const std::string& leagueFileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) > (64u << 20))
        return false;
    std::string text;
    try {
        text = readWholeFile(path, path.filename().string());
    } catch (const DataError&) {
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("league") || !j["league"].is_string()) return false;
    return upperText(j["league"].get<std::string>()) == upperText(leagueFileName);
}

LeagueSeason readLeagueSeason(const fs::path& dir, const std::string& leagueFileName) {
    LeagueSeason s;
    s.leagueFileName = leagueFileName;
    s.league = readLeagueFile(dir, leagueFileName, maxStatsTeams);
    for (int t = 1; t <= s.league.teamCount; ++t) {
        const LeagueTeam& team = s.league.teams[static_cast<std::size_t>(t - 1)];
        TeamSeason ts;
        ts.fileName = team.statsFileName;
        ts.path = teamSeasonPath(dir, s.league, leagueFileName, t);
        ts.text = readWholeFile(ts.path, team.statsFileName);
        DataReader in = DataReader::fromText(ts.text, team.statsFileName);
        const SeasonStatsFile season = readSeasonStats(in);
        const std::vector<std::string> names =
            teamPlayerNames(resolveDataFile(dir, team.fileName, leagueFileName), team.fileName);
        ts.zeroed = seasonStatsText(zeroedSeason(season.seasonTeamName, names), team.statsFileName);
        ts.displayName = season.seasonTeamName;
        if (season.seasonWins != 0 || season.seasonLosses != 0 || season.seasonTies != 0)
            s.played = true;
        ts.teamFileName = team.fileName;
        ts.teamPath = resolveDataFile(dir, team.fileName, leagueFileName);
        ts.teamText = readWholeFile(ts.teamPath, team.fileName);
        s.teams.push_back(std::move(ts));
    }
    if (std::optional<Schedule> schedule = readSchedule(dir, leagueFileName, s.league)) {
        s.scheduleText = scheduleText(*schedule);
        s.unplayed = schedule->regularGames() - schedule->playedRegularGames();
        if (schedule->playedRegularGames() > 0) s.played = true;
    }
    std::error_code ec;
    const fs::path games = dir / "GAMES";
    if (fs::is_directory(fs::symlink_status(games, ec))) {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(games, ec)) {
            const std::string name = e.path().filename().string();
            if (name.ends_with(".json") && isPlainFileName(name) && !isTemporaryFileName(name) &&
                isRecordOf(e.path(), leagueFileName))
                names.insert(name);
        }
        s.records.assign(names.begin(), names.end());
    }
    if (!s.records.empty()) s.played = true;
    // The fold log's lines of the league's games: those naming a season file of its teams.
    std::set<std::string> seasonFiles;
    for (const TeamSeason& t : s.teams) seasonFiles.insert(upperText(t.path.filename().string()));
    for (FoldLogEntry& e : readFoldLog(dir))
        if (seasonFiles.count(upperText(e.visitorFile)) || seasonFiles.count(upperText(e.homeFile)))
            s.folds.push_back(std::move(e));
    return s;
}

// What step 3 writes: the next season's files.
struct NextSeason {
    std::vector<FileReplacement> files; // every file of the group write, whether changed or not
    std::optional<Offseason> offseason;
    std::string report; // OFFSEASON.TXT's text
};

// Today's next season: the season files zeroed with the team files' players.
NextSeason keptRosters(const LeagueSeason& s) {
    NextSeason next;
    for (const TeamSeason& t : s.teams) next.files.push_back({t.path, t.zeroed});
    return next;
}

// The next season after the offseason: the new team files, the season files zeroed with their
// players, the new register.
NextSeason afterOffseason(const fs::path& dir, const LeagueSeason& s, Offseason offseason) {
    NextSeason next;
    for (std::size_t t = 0; t < s.teams.size(); ++t) {
        const TeamSeason& team = s.teams[t];
        const Roster& roster = offseason.rosters[t];
        std::vector<std::string> names;
        for (const RosterPlayer& p : roster.players) names.push_back(p.name);
        next.files.push_back(
            {team.path, seasonStatsText(zeroedSeason(team.displayName, names), team.fileName)});
        next.files.push_back({team.teamPath, rosterText(roster)});
    }
    next.files.push_back({dir / playersFileName(s.leagueFileName), playersText(offseason.players)});
    next.report = offseasonText(offseason.report);
    next.offseason = std::move(offseason);
    return next;
}

// Thrown by the draft's chooser at a human-coached team's pick not made yet.
struct DraftStop {
    DraftTeam team;
    std::vector<Prospect> draftClass;
    std::vector<std::size_t> available;
    int pick = 0;
};

// How the draft picks: the computer for the computer-coached teams; for the human-coached
// ones the picks made so far, in order, then the computer's (`autoDraft`) or a stop.
struct DraftReplay {
    std::vector<int> picks; // the human picks made (indices into the class)
    bool autoDraft = false;
    std::vector<int> made; // the human picks of this run, those replayed included
    int pick = 0;          // the picks of the draft so far

    std::size_t choose(const std::vector<int>& humans, const DraftTeam& team,
                       const std::vector<Prospect>& draftClass,
                       const std::vector<std::size_t>& available) {
        ++pick;
        if (std::find(humans.begin(), humans.end(), team.team) == humans.end())
            return computerPick(team, draftClass, available);
        std::size_t chosen = 0;
        if (made.size() < picks.size()) {
            chosen = static_cast<std::size_t>(picks[made.size()]);
            if (std::find(available.begin(), available.end(), chosen) == available.end())
                throw Failure{"pick " + std::to_string(pick) +
                              " of the draft under way is not one of the prospects left"};
        } else if (autoDraft) {
            chosen = computerPick(team, draftClass, available);
        } else {
            throw DraftStop{team, draftClass, available, pick};
        }
        made.push_back(static_cast<int>(chosen));
        return chosen;
    }
};

// The offseason of the season that ended (number `season`), from the files in `filesDir`, the
// draft picked by `replay`.
Offseason offseasonOf(const fs::path& dir, const fs::path& filesDir, const LeagueSeason& s,
                      int season, std::uint64_t seed, DraftReplay& replay) {
    OffseasonLeague league = readOffseasonLeague(dir, filesDir, s.leagueFileName, s.league, season);
    const std::vector<int> humans = league.humans;
    league.chooser = [&replay, humans](const DraftTeam& team, const std::vector<Prospect>& c,
                                       const std::vector<std::size_t>& available) {
        return replay.choose(humans, team, c, available);
    };
    return runOffseason(league, seed);
}

// The bytes of `path`, or nothing when there is no such file.
std::optional<std::string> fileText(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    return readWholeFile(path, path.filename().string());
}

NewSeasonStepHook stepHook = nullptr;

void stepDone(int step) {
    if (stepHook) stepHook(step);
}

// The next season's schedule: the finished one's length and human-coached teams, its weeks
// drawn from the schedule's own seed.
std::optional<FileReplacement> nextSchedule(const fs::path& dir, const LeagueSeason& s,
                                            const NewSeasonMark& mark) {
    if (mark.gamesPerTeam <= 0) return std::nullopt;
    Schedule next;
    next.leagueFile = s.leagueFileName;
    for (const LeagueTeam& t : s.league.teams) next.teams.push_back(t.name);
    next.seed = nextScheduleSeed(mark.seed);
    next.gamesPerTeam = mark.gamesPerTeam;
    for (int h : mark.humans)
        if (h >= 1 && h <= s.league.teamCount) next.humans.push_back(h);
    SeededRandom rng(next.seed);
    next.weeks = generateWeeks(s.league.teamCount, mark.gamesPerTeam, rng);
    return FileReplacement{dir / scheduleFileName(s.leagueFileName), scheduleText(next)};
}

// The fold log's lines the folder keeps: their fingerprints and numbers added to the index of
// archived folds, then FOLDS.LOG without them, for the group write. A kill between the two
// leaves the lines in both, which a game's duplicate check and the next fold number read the
// same; the next run finishes the same way. A folder of an earlier version keeps no fold log:
// the lines stay in FOLDS.LOG and go with the next season's.
std::optional<FileReplacement> foldLogWithoutSeason(const fs::path& dir, const fs::path& folder) {
    const std::string folderName = folder.filename().string();
    const std::vector<FoldLogEntry> moved = readArchivedFoldLog(
        folder, std::string(historyFolderName) + "/" + folderName + "/" + foldLogName);
    if (moved.empty()) return std::nullopt;
    FoldIndex index = readFoldIndex(dir);
    if (addArchivedFolds(index, moved, folderName))
        writeWhole(dir / historyFolderName / foldIndexName, foldIndexText(index));
    std::vector<FoldLogEntry> log = readFoldLog(dir), kept;
    for (FoldLogEntry& e : log)
        if (std::none_of(moved.begin(), moved.end(), [&](const FoldLogEntry& m) {
                return m.number == e.number && m.fingerprint == e.fingerprint;
            }))
            kept.push_back(std::move(e));
    if (kept.size() == log.size()) return std::nullopt;
    return FileReplacement{dir / foldLogFileName, foldLogText(kept)};
}

// Steps 3 to 5: the next season's files (and its schedule) written together, with the fold
// log without the season's lines, the old schedule and the records gone, the folder complete.
void finishSeason(const fs::path& dir, const LeagueSeason& s, const fs::path& folder,
                  const NextSeason& next, const std::optional<FileReplacement>& schedule) {
    std::vector<FileReplacement> files;
    for (const FileReplacement& f : next.files)
        if (fileText(f.path) != f.content) files.push_back(f);
    if (std::optional<FileReplacement> log = foldLogWithoutSeason(dir, folder))
        files.push_back(std::move(*log));
    if (schedule && fileText(schedule->path) != schedule->content) files.push_back(*schedule);
    if (!files.empty()) {
        std::string error;
        const GroupWrite w = writeFilesTogether(dir, files, error);
        if (w != GroupWrite::written) throw Failure{error};
    }
    stepDone(3);
    std::error_code ec;
    const std::string scheduleName = scheduleFileName(s.leagueFileName);
    // The finished season's schedule, once the folder holds it; never a schedule drawn since
    // for the next season (a run that finishes an earlier run's archive draws none itself).
    if (!schedule && fs::exists(folder / scheduleName, ec)) {
        const std::optional<std::string> kept = fileText(folder / scheduleName);
        if (kept && fileText(dir / scheduleName) == kept) fs::remove(dir / scheduleName, ec);
    }
    const std::string odds = oddsFileName(s.leagueFileName);
    if (fs::exists(folder / odds, ec)) fs::remove(dir / odds, ec);
    for (const auto& e : fs::directory_iterator(folder / "GAMES", ec)) {
        if (!e.is_regular_file(ec)) continue;
        fs::remove(dir / "GAMES" / e.path().filename(), ec);
    }
    syncFolder(dir / "GAMES");
    syncFolder(dir);
    stepDone(4);
    std::string done = "Season of " + s.leagueFileName + ", archived by duvstats new-season\r\n";
    writeWhole(folder / archiveCompleteName, done);
    stepDone(5);
}

// "The offseason (seed 5): 20 players retired, 20 drafted, 1723 rating changes".
std::string offseasonSummary(const Offseason& o) {
    const OffseasonReport& r = o.report;
    return "The offseason (seed " + std::to_string(r.seed) +
           "): " + std::to_string(r.retirements.size()) + " player" +
           (r.retirements.size() == 1 ? "" : "s") + " retired, " + std::to_string(r.draft.size()) +
           " drafted, " + std::to_string(r.changes.size()) + " rating change" +
           (r.changes.size() == 1 ? "" : "s");
}

void writeMark(const fs::path& dir, const std::string& leagueFileName, const NewSeasonMark& m) {
    const fs::path path = dir / newSeasonMarkFileName(leagueFileName);
    const std::string text = newSeasonMarkText(m);
    std::optional<std::string> now;
    try {
        now = fileText(path);
    } catch (const DataError&) {
    }
    if (now != text) writeWhole(path, text);
}

void removeMark(const fs::path& dir, const std::string& leagueFileName) {
    std::error_code ec;
    fs::remove(dir / newSeasonMarkFileName(leagueFileName), ec);
    syncFolder(dir);
}

// Each file holds what the folder `last` kept or what the next season's holds; else the run
// that stopped cannot be finished.
void requireUnchanged(const fs::path& dir, const LeagueSeason& s, const ArchivedSeason& last,
                      const NextSeason& next, bool offseason) {
    const std::string folderName = last.dir.filename().string();
    const std::string playersName = playersFileName(s.leagueFileName);
    if (offseason) {
        const std::optional<std::string> report = fileText(last.dir / offseasonFileName);
        if (report && next.report != *report)
            throw Failure{folderName + " is unfinished and its " + offseasonFileName +
                          " is not what its files give again; move the folder away and "
                          "run duvstats new-season again"};
    }
    auto unchanged = [&](const fs::path& path, const std::string& name, const std::string& now,
                         const std::string& nextText) {
        if (now == nextText) return;
        std::optional<std::string> keptText;
        try {
            keptText = fileText(last.dir / name);
        } catch (const DataError&) {
        }
        if (now != keptText.value_or(std::string()) || (!keptText && fs::exists(path)))
            throw Failure{folderName + " is unfinished and " + name +
                          " changed since it was archived; move the folder away and run "
                          "duvstats new-season again"};
    };
    std::size_t f = 0;
    for (const TeamSeason& t : s.teams) {
        unchanged(t.path, t.fileName, t.text, next.files[f++].content);
        if (offseason) unchanged(t.teamPath, t.teamFileName, t.teamText, next.files[f++].content);
    }
    if (offseason) {
        const fs::path path = dir / playersName;
        unchanged(path, playersName, fileText(path).value_or(std::string()), next.files[f].content);
    }
}

// Step 2: the season's files copied into HISTORY/<STEM>-<n>, made whole beside it and renamed
// into place.
void archiveSeason(const fs::path& dir, const LeagueSeason& s, const fs::path& folder,
                   const NextSeason& next, const std::optional<std::string>& players,
                   const SeasonAwards& awards) {
    const fs::path historyDir = dir / historyFolderName;
    const std::string folderName = folder.filename().string();
    std::error_code ec;
    fs::create_directory(historyDir, ec);
    if (!fs::is_directory(fs::symlink_status(historyDir, ec)))
        throw Failure{"Cannot make the folder " + historyDir.string()};
    // The half-made folder of an earlier version ("<STEM>-<n>.partial").
    fs::remove_all(historyDir / (folderName + ".partial"), ec);
    // The folder's name is free (a directory there would be a season of the history): a
    // file or a link standing there is refused, never replaced.
    DirectoryReplacement archive(folder, DirectoryReplacement::Existing::refused);
    DirectoryReplacement::Failure failure;
    const fs::path partial = archive.path();
    if (!archive.begin(failure) || !fs::create_directory(partial / "GAMES", ec))
        throw Failure{"Cannot make the folder " + partial.string()};
    // Each copy is flushed with the folder, before it is renamed.
    const Durability copy = Durability::replaceable;
    for (const TeamSeason& t : s.teams) writeWhole(partial / t.fileName, t.text, copy);
    if (s.scheduleText)
        writeWhole(partial / scheduleFileName(s.leagueFileName), *s.scheduleText, copy);
    if (const std::optional<std::string> odds = fileText(dir / oddsFileName(s.leagueFileName)))
        writeWhole(partial / oddsFileName(s.leagueFileName), *odds, copy);
    for (const std::string& r : s.records)
        writeWhole(partial / "GAMES" / r, readWholeFile(dir / "GAMES" / r, r), copy);
    // The fold log's lines of the season's games (step 3 takes them out of FOLDS.LOG).
    writeWhole(partial / foldLogName, foldLogText(s.folds), copy);
    if (next.offseason) {
        for (const TeamSeason& t : s.teams) writeWhole(partial / t.teamFileName, t.teamText, copy);
        if (players) writeWhole(partial / playersFileName(s.leagueFileName), *players, copy);
        writeWhole(partial / offseasonFileName, next.report, copy);
    }
    // With the offseason or without it, the season's awards.
    writeWhole(partial / awardsFileName, awardsText(awards), copy);
    if (!archive.swapIn(failure))
        throw Failure{failure.step == DirectoryReplacement::Step::flush
                          ? "Cannot write " + failure.path.string() + ": " + failure.why
                          : "Cannot rename " + partial.string() + ": " + failure.why};
    archive.finish();
}

std::string teamNameOf(const LeagueFile& league, int t) {
    return t >= 1 && t <= league.teamCount ? league.teams[static_cast<std::size_t>(t - 1)].name
                                           : std::to_string(t);
}

// The transaction: begun, or continued from its mark. `screen` is the draft screen (duvstats
// draft), null for new-season itself.
int runTransaction(const fs::path& dir, const NewSeasonOptions& o, const DraftScreen* screen,
                   std::ostream& out, std::ostream& err) {
    const char* me = screen ? "duvstats draft: " : "duvstats new-season: ";
    try {
        std::vector<std::string> leagues = readLeagueDirectory(dir);
        if (leagues.size() > static_cast<std::size_t>(maxStatsLeagues))
            leagues.resize(static_cast<std::size_t>(maxStatsLeagues));
        const int count = static_cast<int>(leagues.size());
        if (o.league < 1 || o.league > count) {
            err << me << "--league must be 1.." << count << '\n';
            return 2;
        }
        const std::string& leagueFileName = leagues[static_cast<std::size_t>(o.league - 1)];
        const std::string option = " --league " + std::to_string(o.league);
        const char* who = screen ? "duvstats draft" : "duvstats new-season";
        // The whole run under the league's lock, interrupted writes finished first; and under
        // the long runs' lock, so that no `duv season` or `duv playoffs` is half way through a
        // season it writes week by week.
        std::string holder;
        const std::optional<LeagueLock> runLock =
            LeagueLock::tryAcquire(dir, who, holder, LockFile::longRun);
        if (!runLock) throw Failure{leagueInUseMessage(holder)};
        std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, who, holder);
        if (!lock) throw Failure{leagueInUseMessage(holder)};
        if (std::string left = recoverInterruptedWrites(dir); !left.empty()) throw Failure{left};
        // A scheduled game being played belongs to this season: the season is not turned
        // under it.
        if (const std::optional<GameInPlay> playing = scheduledGameInPlay(dir, leagueFileName))
            throw Failure{playing->game + " of " + leagueFileName +
                          " is being played (duv next, process " + std::to_string(playing->pid) +
                          "): nothing was changed; finish or leave that game, then run " + who +
                          option + " again"};
        std::optional<NewSeasonMark> mark = readNewSeasonMark(dir, leagueFileName);
        const LeagueSeason s = readLeagueSeason(dir, leagueFileName);
        // Step 3 adds to the index of archived folds: a damaged one stops the run here.
        (void)readFoldIndex(dir);
        const std::vector<ArchivedSeason> history = archivedSeasons(dir, leagueFileName);
        const std::string playersName = playersFileName(leagueFileName);

        if (screen && (!mark || mark->step != NewSeasonMark::Step::draft))
            throw Failure{mark ? unfinishedNewSeason(dir, leagueFileName, o.league)
                               : "no draft is under way in " + leagueFileName +
                                     ": duvstats new-season" + option +
                                     " starts one when a team is coached by a human"};
        if (!mark && !history.empty() && !history.back().complete) {
            const ArchivedSeason& last = history.back();
            NextSeason next = keptRosters(s);
            const bool offseason = fileText(last.dir / offseasonFileName).has_value();
            if (offseason) {
                const OffseasonReport kept =
                    parseOffseason(*fileText(last.dir / offseasonFileName), offseasonFileName);
                DraftReplay computer;
                computer.autoDraft = true;
                next = afterOffseason(
                    dir, s, offseasonOf(dir, last.dir, s, last.number, kept.seed, computer));
            }
            requireUnchanged(dir, s, last, next, offseason);
            finishSeason(dir, s, last.dir, next, std::nullopt);
            out << "Finished the archive of season " << last.number << " of " << leagueFileName
                << " in " << (fs::path(historyFolderName) / last.dir.filename()).string()
                << "; the season files are zeroed for the next season.\n";
            if (next.offseason)
                out << offseasonSummary(*next.offseason) << "; the team files and " << playersName
                    << " are written for season " << last.number + 1 << ".\n";
            return 0;
        }

        NewSeasonMark m;
        if (mark) {
            m = *mark;
            if (m.step == NewSeasonMark::Step::draft && !screen && !o.autoDraft)
                throw Failure{unfinishedNewSeason(dir, leagueFileName, o.league)};
        } else {
            const int number = history.empty() ? 1 : history.back().number + 1;
            // A season nobody played is most likely a run given twice: it would stand in the
            // history as an empty season.
            if (!s.played && !o.force)
                throw Failure{"season " + std::to_string(number) + " of " + leagueFileName +
                              " has no game yet: nothing was archived (--force archives it all "
                              "the same)"};
            m.season = number;
            m.seed = o.seed ? *o.seed : timeOfDaySeed();
            m.keepRosters = o.keepRosters;
            if (s.scheduleText) {
                const Schedule old =
                    parseSchedule(*s.scheduleText, scheduleFileName(leagueFileName));
                m.humans = old.humans;
                if (o.schedule) m.gamesPerTeam = old.gamesPerTeam;
            }
        }
        const std::string folderName = leagueStem(leagueFileName) + "-" + std::to_string(m.season);
        const fs::path folder = dir / historyFolderName / folderName;
        const ArchivedSeason* archived = nullptr;
        for (const ArchivedSeason& a : history)
            if (a.number == m.season) archived = &a;
        if (mark && archived && archived->complete) {
            // Stopped after the folder was complete: only the mark was left.
            removeMark(dir, leagueFileName);
            out << "Finished the archive of season " << m.season << " of " << leagueFileName
                << " in " << (fs::path(historyFolderName) / folderName).string() << ".\n";
            return 0;
        }
        if (mark && !archived && !history.empty() && history.back().number >= m.season)
            throw Failure{newSeasonMarkFileName(leagueFileName) + " names season " +
                          std::to_string(m.season) + ", which the history does not continue"};
        // Where the finished season's files are: the league directory until the folder is in
        // place, the folder after.
        const fs::path filesDir = archived ? archived->dir : dir;
        // The finished season's awards, from its files as they stand, before the folder is made
        // (a bad file stops the run here); a folder in place already holds them.
        std::optional<SeasonAwards> awards;
        if (!archived)
            awards = computeAwards(readAwardsSeason(dir, dir, leagueFileName, s.league, m.season));

        // The offseason in memory, up to the first human-coached team's pick not made yet.
        DraftReplay replay;
        replay.picks = m.picks;
        replay.autoDraft = o.autoDraft;
        NextSeason next;
        for (;;) {
            try {
                next = m.keepRosters
                           ? keptRosters(s)
                           : afterOffseason(
                                 dir, s, offseasonOf(dir, filesDir, s, m.season, m.seed, replay));
                break;
            } catch (const DraftStop& stop) {
                m.step = NewSeasonMark::Step::draft;
                m.picks = replay.made;
                writeMark(dir, leagueFileName, m);
                stepDone(1);
                const std::string team = teamNameOf(s.league, stop.team.team);
                if (!screen) {
                    out << "Season " << m.season << " of " << leagueFileName
                        << ": the draft is at pick " << stop.pick << ", " << team
                        << "'s, a team coached by a human; nothing else is changed yet.\n"
                        << "Run duvstats draft" << option
                        << " to pick on the draft screen (or duvstats new-season" << option
                        << " --auto to let the computer pick); until then the league's other "
                           "programs refuse to change its season.\n";
                    return 0;
                }
                // The screen waits for the user without the lock; the mark keeps the others
                // out meanwhile.
                lock.reset();
                const DraftTurn turn{leagueFileName, team,      stop.team,        stop.draftClass,
                                     stop.available, stop.pick, stop.team.picks()};
                const std::optional<std::size_t> chosen = (*screen)(turn);
                // A reader may hold the lock for a moment: the pick waits for it a while.
                int waited = 0;
                lock = LeagueLock::acquire(dir, who, [&](const std::string& h) {
                    holder = h;
                    return ++waited < 30;
                });
                if (!lock)
                    throw Failure{leagueInUseMessage(holder) +
                                  ": this pick was not kept (duvstats draft asks for it again)"};
                if (std::string left = recoverInterruptedWrites(dir); !left.empty())
                    throw Failure{left};
                if (readNewSeasonMark(dir, leagueFileName) != m)
                    throw Failure{newSeasonMarkFileName(leagueFileName) +
                                  " changed while the draft screen was shown (another duvstats "
                                  "draft?): this pick was not kept"};
                if (!chosen) {
                    out << "The draft stopped at pick " << stop.pick << ": duvstats draft" << option
                        << " goes on from there.\n";
                    return 0;
                }
                m.picks.push_back(static_cast<int>(*chosen));
                writeMark(dir, leagueFileName, m);
                replay = DraftReplay{};
                replay.picks = m.picks;
                replay.autoDraft = o.autoDraft;
            }
        }
        m.step = NewSeasonMark::Step::writing;
        m.picks = replay.made;
        writeMark(dir, leagueFileName, m);
        stepDone(1);

        const bool fresh = archived == nullptr;
        if (fresh) {
            const std::optional<std::string> players =
                m.keepRosters ? std::nullopt : fileText(dir / playersName);
            archiveSeason(dir, s, folder, next, players, *awards);
        } else {
            requireUnchanged(dir, s, *archived, next, !m.keepRosters);
        }
        stepDone(2);
        const std::optional<FileReplacement> schedule = nextSchedule(dir, s, m);
        finishSeason(dir, s, folder, next, schedule);
        removeMark(dir, leagueFileName);

        const std::string teams = std::to_string(s.teams.size());
        const char* plural = s.teams.size() == 1 ? "" : "s";
        if (fresh) {
            out << "Season " << m.season << " of " << leagueFileName << " archived in "
                << (fs::path(historyFolderName) / folderName).string() << " (" << teams
                << " season file" << plural;
            if (next.offseason) out << ", " << teams << " team file" << plural;
            out << (s.scheduleText ? ", the schedule" : "") << ", " << s.records.size()
                << " game record" << (s.records.size() == 1 ? "" : "s")
                << "); the season files are zeroed for the next "
                << "season.\n";
        } else {
            out << "Finished the archive of season " << m.season << " of " << leagueFileName
                << " in " << (fs::path(historyFolderName) / folderName).string()
                << "; the season files are zeroed for the next season.\n";
        }
        if (next.offseason) {
            out << offseasonSummary(*next.offseason) << "; the team files and " << playersName
                << " are written for season " << m.season + 1;
            if (fresh)
                out << " (every change in "
                    << (fs::path(historyFolderName) / folderName / offseasonFileName).string()
                    << ")";
            out << ".\n";
        }
        if (awards) out << awardsSummary(*awards, s.league) << "\n";
        if (fresh && s.unplayed > 0)
            out << "The schedule still had " << s.unplayed << " unplayed game"
                << (s.unplayed == 1 ? "" : "s") << ".\n";
        if (schedule)
            out << "Drew " << scheduleFileName(leagueFileName) << " for season " << m.season + 1
                << ": " << m.gamesPerTeam << " games a team (seed " << nextScheduleSeed(m.seed)
                << ").\n";
        else
            out << "No schedule was drawn for season " << m.season + 1
                << (s.scheduleText || archived ? " (--no-schedule)" : " (the season had none)")
                << ": duv schedule" << option << " draws one.\n";
        return 0;
    } catch (const Failure& f) {
        err << me << f.message << '\n';
    } catch (const std::exception& e) {
        err << me << e.what() << '\n';
    }
    return 1;
}

} // namespace

int runNewSeason(const fs::path& dir, const NewSeasonOptions& o, std::ostream& out,
                 std::ostream& err) {
    return runTransaction(dir, o, nullptr, out, err);
}

int runNewSeason(const fs::path& dir, int league, std::ostream& out, std::ostream& err) {
    NewSeasonOptions o;
    o.league = league;
    o.keepRosters = true;
    return runNewSeason(dir, o, out, err);
}

int runDraft(const fs::path& dir, const NewSeasonOptions& o, const DraftScreen& screen,
             std::ostream& out, std::ostream& err) {
    return runTransaction(dir, o, &screen, out, err);
}

std::uint64_t nextScheduleSeed(std::uint64_t newSeasonSeed) {
    // "SCHEDULE" in ASCII: the schedule's stream apart from the offseason's, which uses the
    // seed itself.
    std::uint64_t x = newSeasonSeed ^ 0x5343484544554C45ull;
    return splitmix(x);
}

void setNewSeasonStepHookForTests(NewSeasonStepHook hook) {
    stepHook = hook;
}

} // namespace duv
