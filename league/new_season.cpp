// The next season. The order of the steps makes a kill at any moment harmless:
//  1. everything is read and checked first; a bad file stops the run before anything is written;
//  2. the season's files are copied into a new folder beside HISTORY/<STEM>-<n>, which is
//     flushed and renamed to HISTORY/<STEM>-<n> (DirectoryReplacement: a kill before the rename
//     leaves only the new folder, HISTORY/.<STEM>-<n>.duvnew, which the next run removes and
//     makes again);
//  3. the season files are zeroed in one journalled group write;
//  4. the schedule and the archived game records are removed from the league directory;
//  5. COMPLETE.TXT is written into the season's folder.
// A run that finds the newest folder without COMPLETE.TXT finishes steps 3 to 5, provided every
// season file still holds what the folder kept (or is already zeroed).
#include "league/new_season.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "season/history.hpp"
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

// One team's files: its season file as it stands and zeroed for the next season.
struct TeamSeason {
    std::string fileName; // as the league file names it
    fs::path path;
    std::string text;   // the bytes now
    std::string zeroed; // the next season's file
};

struct LeagueSeason {
    std::string leagueFileName;
    LeagueFile league;
    std::vector<TeamSeason> teams;
    std::optional<std::string> scheduleText; // the schedule file, when there is one
    std::vector<std::string> records;        // file names in GAMES/
    int unplayed = 0;                        // regular-season games without a result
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
        s.teams.push_back(std::move(ts));
    }
    if (std::optional<Schedule> schedule = readSchedule(dir, leagueFileName, s.league)) {
        s.scheduleText = scheduleText(*schedule);
        s.unplayed = schedule->regularGames() - schedule->playedRegularGames();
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
    return s;
}

// Steps 3 to 5: the season files zeroed, the schedule and records gone, the folder complete.
void finishSeason(const fs::path& dir, const LeagueSeason& s, const fs::path& folder) {
    std::vector<FileReplacement> files;
    for (const TeamSeason& t : s.teams)
        if (t.text != t.zeroed) files.push_back({t.path, t.zeroed});
    if (!files.empty()) {
        std::string error;
        const GroupWrite w = writeFilesTogether(dir, files, error);
        if (w != GroupWrite::written) throw Failure{error};
    }
    std::error_code ec;
    const std::string schedule = scheduleFileName(s.leagueFileName);
    if (fs::exists(folder / schedule, ec)) fs::remove(dir / schedule, ec);
    for (const auto& e : fs::directory_iterator(folder / "GAMES", ec)) {
        if (!e.is_regular_file(ec)) continue;
        fs::remove(dir / "GAMES" / e.path().filename(), ec);
    }
    syncFolder(dir / "GAMES");
    syncFolder(dir);
    std::string done = "Season of " + s.leagueFileName + ", archived by duvstats new-season\r\n";
    writeWhole(folder / archiveCompleteName, done);
}

} // namespace

int runNewSeason(const fs::path& dir, int leagueNumber, std::ostream& out, std::ostream& err) {
    const char* me = "duvstats new-season: ";
    try {
        std::vector<std::string> leagues = readLeagueDirectory(dir);
        if (leagues.size() > static_cast<std::size_t>(maxStatsLeagues))
            leagues.resize(static_cast<std::size_t>(maxStatsLeagues));
        const int count = static_cast<int>(leagues.size());
        if (leagueNumber < 1 || leagueNumber > count) {
            err << me << "--league must be 1.." << count << '\n';
            return 2;
        }
        const std::string& leagueFileName = leagues[static_cast<std::size_t>(leagueNumber - 1)];
        // The whole run under the league's lock, interrupted writes finished first.
        std::string holder;
        const std::optional<LeagueLock> lock =
            LeagueLock::tryAcquire(dir, "duvstats new-season", holder);
        if (!lock) throw Failure{leagueInUseMessage(holder)};
        if (std::string left = recoverInterruptedWrites(dir); !left.empty()) throw Failure{left};
        const LeagueSeason s = readLeagueSeason(dir, leagueFileName);
        const std::vector<ArchivedSeason> history = archivedSeasons(dir, leagueFileName);
        const fs::path historyDir = dir / historyFolderName;

        if (!history.empty() && !history.back().complete) {
            // An earlier run stopped after archiving: finish it if nothing was played since.
            const ArchivedSeason& last = history.back();
            for (const TeamSeason& t : s.teams) {
                std::string kept;
                try {
                    kept = readWholeFile(last.dir / t.fileName, t.fileName);
                } catch (const DataError&) {
                }
                if (t.text != kept && t.text != t.zeroed)
                    throw Failure{last.dir.filename().string() + " is unfinished and " +
                                  t.fileName +
                                  " changed since it was archived; move the folder away and run "
                                  "duvstats new-season again"};
            }
            finishSeason(dir, s, last.dir);
            out << "Finished the archive of season " << last.number << " of " << leagueFileName
                << " in " << (fs::path(historyFolderName) / last.dir.filename()).string()
                << "; the season files are zeroed for the next season.\n";
            return 0;
        }

        const int number = history.empty() ? 1 : history.back().number + 1;
        const std::string folderName = leagueStem(leagueFileName) + "-" + std::to_string(number);
        const fs::path folder = historyDir / folderName;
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
        for (const std::string& r : s.records)
            writeWhole(partial / "GAMES" / r, readWholeFile(dir / "GAMES" / r, r), copy);
        if (!archive.swapIn(failure))
            throw Failure{failure.step == DirectoryReplacement::Step::flush
                              ? "Cannot write " + failure.path.string() + ": " + failure.why
                              : "Cannot rename " + partial.string() + ": " + failure.why};
        archive.finish();
        finishSeason(dir, s, folder);

        out << "Season " << number << " of " << leagueFileName << " archived in "
            << (fs::path(historyFolderName) / folderName).string() << " (" << s.teams.size()
            << " season file" << (s.teams.size() == 1 ? "" : "s")
            << (s.scheduleText ? ", the schedule" : "") << ", " << s.records.size()
            << " game record" << (s.records.size() == 1 ? "" : "s")
            << "); the season files are zeroed for the next "
            << "season.\n";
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

} // namespace duv
