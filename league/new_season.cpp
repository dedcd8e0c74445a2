// The next season. The order of the steps makes a kill at any moment harmless:
//  1. everything is read and checked first, and the offseason is run in memory (its seed given
//     or drawn), so a bad file stops the run before anything is written;
//  2. the season's files are copied into a new folder beside HISTORY/<STEM>-<n>, which is
//     flushed and renamed to HISTORY/<STEM>-<n> (DirectoryReplacement: a kill before the rename
//     leaves only the new folder, HISTORY/.<STEM>-<n>.duvnew, which the next run removes and
//     makes again); with the offseason the folder also keeps the team files and the player
//     register as they stood, and OFFSEASON.TXT: the offseason's seed and what it did;
//  3. the season files are zeroed in one journalled group write, which with the offseason also
//     holds the new team files (the zeroed season files list their players) and the new
//     register;
//  4. the schedule, the odds file and the archived game records are removed from the league
//     directory;
//  5. COMPLETE.TXT is written into the season's folder.
// A run that finds the newest folder without COMPLETE.TXT finishes steps 3 to 5, provided every
// season file still holds what the folder kept (or is already zeroed). When the folder holds
// OFFSEASON.TXT, the offseason is run again from the files the folder kept and the seed it
// names, which gives the same new files, and every team file and the register must hold what
// the folder kept or what the offseason gives.
#include "league/new_season.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "common/random.hpp"
#include "league/offseason_input.hpp"
#include "season/history.hpp"
#include "season/odds_file.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/schedule.hpp"
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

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

// The offseason of the season that ended (number `season`), from the files in `filesDir`.
Offseason offseasonOf(const fs::path& dir, const fs::path& filesDir, const LeagueSeason& s,
                      int season, std::uint64_t seed) {
    return runOffseason(readOffseasonLeague(dir, filesDir, s.leagueFileName, s.league, season),
                        seed);
}

// The bytes of `path`, or nothing when there is no such file.
std::optional<std::string> fileText(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    return readWholeFile(path, path.filename().string());
}

// Steps 3 to 5: the next season's files written together, the schedule and records gone, the
// folder complete.
void finishSeason(const fs::path& dir, const LeagueSeason& s, const fs::path& folder,
                  const NextSeason& next) {
    std::vector<FileReplacement> files;
    for (const FileReplacement& f : next.files)
        if (fileText(f.path) != f.content) files.push_back(f);
    if (!files.empty()) {
        std::string error;
        const GroupWrite w = writeFilesTogether(dir, files, error);
        if (w != GroupWrite::written) throw Failure{error};
    }
    std::error_code ec;
    const std::string schedule = scheduleFileName(s.leagueFileName);
    if (fs::exists(folder / schedule, ec)) fs::remove(dir / schedule, ec);
    const std::string odds = oddsFileName(s.leagueFileName);
    if (fs::exists(folder / odds, ec)) fs::remove(dir / odds, ec);
    for (const auto& e : fs::directory_iterator(folder / "GAMES", ec)) {
        if (!e.is_regular_file(ec)) continue;
        fs::remove(dir / "GAMES" / e.path().filename(), ec);
    }
    syncFolder(dir / "GAMES");
    syncFolder(dir);
    std::string done = "Season of " + s.leagueFileName + ", archived by duvstats new-season\r\n";
    writeWhole(folder / archiveCompleteName, done);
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

} // namespace

int runNewSeason(const fs::path& dir, const NewSeasonOptions& o, std::ostream& out,
                 std::ostream& err) {
    const char* me = "duvstats new-season: ";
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
        // The whole run under the league's lock, interrupted writes finished first.
        std::string holder;
        const std::optional<LeagueLock> lock =
            LeagueLock::tryAcquire(dir, "duvstats new-season", holder);
        if (!lock) throw Failure{leagueInUseMessage(holder)};
        if (std::string left = recoverInterruptedWrites(dir); !left.empty()) throw Failure{left};
        const LeagueSeason s = readLeagueSeason(dir, leagueFileName);
        const std::vector<ArchivedSeason> history = archivedSeasons(dir, leagueFileName);
        const fs::path historyDir = dir / historyFolderName;
        const std::string playersName = playersFileName(leagueFileName);

        if (!history.empty() && !history.back().complete) {
            // An earlier run stopped after archiving: finish it if nothing was played since.
            const ArchivedSeason& last = history.back();
            const std::string folderName = last.dir.filename().string();
            const std::optional<std::string> report = fileText(last.dir / offseasonFileName);
            NextSeason next = keptRosters(s);
            if (report) {
                const OffseasonReport kept = parseOffseason(*report, offseasonFileName);
                next =
                    afterOffseason(dir, s, offseasonOf(dir, last.dir, s, last.number, kept.seed));
                if (next.report != *report)
                    throw Failure{folderName + " is unfinished and its " + offseasonFileName +
                                  " is not what its files give again; move the folder away and "
                                  "run duvstats new-season again"};
            }
            // Each file holds what the folder kept or what the next season's holds.
            auto unchanged = [&](const fs::path& path, const std::string& name,
                                 const std::string& now, const std::string& nextText) {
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
                if (report)
                    unchanged(t.teamPath, t.teamFileName, t.teamText, next.files[f++].content);
            }
            if (report) {
                const fs::path path = dir / playersName;
                unchanged(path, playersName, fileText(path).value_or(std::string()),
                          next.files[f].content);
            }
            finishSeason(dir, s, last.dir, next);
            out << "Finished the archive of season " << last.number << " of " << leagueFileName
                << " in " << (fs::path(historyFolderName) / last.dir.filename()).string()
                << "; the season files are zeroed for the next season.\n";
            if (next.offseason)
                out << offseasonSummary(*next.offseason) << "; the team files and " << playersName
                    << " are written for season " << last.number + 1 << ".\n";
            return 0;
        }

        const int number = history.empty() ? 1 : history.back().number + 1;
        // A season nobody played is most likely a run given twice: it would stand in the
        // history as an empty season.
        if (!s.played && !o.force)
            throw Failure{"season " + std::to_string(number) + " of " + leagueFileName +
                          " has no game yet: nothing was archived (--force archives it all "
                          "the same)"};
        const std::string folderName = leagueStem(leagueFileName) + "-" + std::to_string(number);
        const fs::path folder = historyDir / folderName;
        // The offseason is made before anything is written: a bad file stops it here.
        const std::uint64_t seed = o.seed ? *o.seed : timeOfDaySeed();
        const NextSeason next =
            o.keepRosters ? keptRosters(s)
                          : afterOffseason(dir, s, offseasonOf(dir, dir, s, number, seed));
        const std::optional<std::string> players =
            o.keepRosters ? std::nullopt : fileText(dir / playersName);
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
            writeWhole(partial / scheduleFileName(leagueFileName), *s.scheduleText, copy);
        if (const std::optional<std::string> odds = fileText(dir / oddsFileName(leagueFileName)))
            writeWhole(partial / oddsFileName(leagueFileName), *odds, copy);
        for (const std::string& r : s.records)
            writeWhole(partial / "GAMES" / r, readWholeFile(dir / "GAMES" / r, r), copy);
        if (next.offseason) {
            for (const TeamSeason& t : s.teams)
                writeWhole(partial / t.teamFileName, t.teamText, copy);
            if (players) writeWhole(partial / playersName, *players, copy);
            writeWhole(partial / offseasonFileName, next.report, copy);
        }
        if (!archive.swapIn(failure))
            throw Failure{failure.step == DirectoryReplacement::Step::flush
                              ? "Cannot write " + failure.path.string() + ": " + failure.why
                              : "Cannot rename " + partial.string() + ": " + failure.why};
        archive.finish();
        finishSeason(dir, s, folder, next);

        const std::string teams = std::to_string(s.teams.size());
        const char* plural = s.teams.size() == 1 ? "" : "s";
        out << "Season " << number << " of " << leagueFileName << " archived in "
            << (fs::path(historyFolderName) / folderName).string() << " (" << teams
            << " season file" << plural;
        if (next.offseason) out << ", " << teams << " team file" << plural;
        out << (s.scheduleText ? ", the schedule" : "") << ", " << s.records.size()
            << " game record" << (s.records.size() == 1 ? "" : "s")
            << "); the season files are zeroed for the next "
            << "season.\n";
        if (next.offseason)
            out << offseasonSummary(*next.offseason) << "; the team files and " << playersName
                << " are written for season " << number + 1 << " (every change in "
                << (fs::path(historyFolderName) / folderName / offseasonFileName).string()
                << ").\n";
        if (s.unplayed > 0)
            out << "The schedule still had " << s.unplayed << " unplayed game"
                << (s.unplayed == 1 ? "" : "s") << ".\n";
        return 0;
    } catch (const Failure& f) {
        err << me << f.message << '\n';
    } catch (const std::exception& e) {
        err << me << e.what() << '\n';
    }
    return 1;
}

int runNewSeason(const fs::path& dir, int league, std::ostream& out, std::ostream& err) {
    NewSeasonOptions o;
    o.league = league;
    o.keepRosters = true;
    return runNewSeason(dir, o, out, err);
}

} // namespace duv
