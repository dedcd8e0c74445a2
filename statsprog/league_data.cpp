/*
 * Loads a league's season files into one LeagueData and derives the standings and leaders tables
 * from them. Both loaders fill the seasons in team order, so seasons[t - 1] belongs to teams[t -
 * 1], and computeTables relies on that pairing. A caller with a schedule then calls
 * rankLeagueData, which replaces only the standings. The other functions pick leagues by number,
 * format values and take the lock that should be held while reading.
 */
#include "statsprog/league_data.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/picture.hpp"
#include "season/new_season_mark.hpp"
#include "statsprog/stats_program.hpp"

namespace duv {

namespace {

// The standings and the leaders tables of the season files read.
void computeTables(LeagueData& d) {
    // Ranked; the reader of the league's schedule ranks them again with it (rankLeagueData).
    d.standings = rankedStandings(d.league, d.seasons, nullptr);
    // The tables are indexed by category number, so slot 0 is not filled here.
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        LeaderTable& table = d.leaders[static_cast<std::size_t>(c)];
        table.clear();
        for (int t = 1; t <= d.league.teamCount; ++t)
            offerTeam(table, c, d.league.teams[static_cast<std::size_t>(t - 1)].name,
                      d.seasons[static_cast<std::size_t>(t - 1)]);
    }
}

} // namespace

LeagueData readLeagueData(const std::filesystem::path& dir, const std::string& fileName) {
    LeagueData d;
    d.fileName = fileName;
    d.league = readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::statistics);
    for (int t = 1; t <= d.league.teamCount; ++t) {
        const LeagueTeam& team = d.league.teams[static_cast<std::size_t>(t - 1)];
        DataReader in(teamSeasonPath(dir, d.league, fileName, t), team.statsFileName);
        d.seasons.push_back(readSeasonStats(in));
    }
    computeTables(d);
    return d;
}

// The team list comes from the current league, so archived seasons are matched to today's teams by
// season file name.
LeagueData readArchivedLeagueData(const LeagueData& current, const std::filesystem::path& seasonDir,
                                  const std::string& shownDir) {
    LeagueData d;
    d.fileName = current.fileName;
    d.league = current.league;
    for (const LeagueTeam& team : d.league.teams) {
        const std::filesystem::path path = seasonDir / team.statsFileName;
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present and reaches
        // the reader, which is told to refuse links.
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            // A team the league took in after this season: no games, no players.
            SeasonStatsFile none;
            none.seasonTeamName = team.name;
            // The empty season still takes its place, or later teams would be paired with the
            // wrong season.
            d.seasons.push_back(std::move(none));
            continue;
        }
        DataReader in(path, shownDir + "/" + team.statsFileName, Links::refused);
        d.seasons.push_back(readSeasonStats(in));
    }
    computeTables(d);
    return d;
}

void rankLeagueData(LeagueData& d, const std::optional<Schedule>& schedule) {
    d.standings = rankedStandings(d.league, d.seasons, schedule ? &*schedule : nullptr);
}

std::vector<std::pair<int, std::string>> chosenLeagues(const std::filesystem::path& dir,
                                                       int league) {
    std::vector<std::string> leagues = readLeagueDirectory(dir);
    // The cut comes before the range check, so a league beyond the limit is refused like one that
    // is not listed.
    if (leagues.size() > static_cast<std::size_t>(maxStatsLeagues))
        leagues.resize(static_cast<std::size_t>(maxStatsLeagues));
    const int count = static_cast<int>(leagues.size());
    if (league < 0 || league > count)
        throw FatalError("No league " + std::to_string(league) + ": DUV.DAT lists " +
                         std::to_string(count) + (count == 1 ? " league" : " leagues"));
    std::vector<std::pair<int, std::string>> chosen;
    // Numbers are positions in DUV.DAT: with three leagues, 2 gives only (2, leagues[1]) and 0
    // gives all three pairs.
    for (int n = 1; n <= count; ++n)
        if (league == 0 || n == league)
            chosen.emplace_back(n, leagues[static_cast<std::size_t>(n - 1)]);
    return chosen;
}

std::string leaderNumber(const LeaderField& f, float value) {
    std::size_t point = f.picture.find('.');
    std::size_t decimals = 0;
    if (point != std::string_view::npos)
        while (point + 1 + decimals < f.picture.size() && f.picture[point + 1 + decimals] == '#')
            ++decimals;
    // Keeps the decimals of the field's picture but widens the integer part, then strips the
    // padding: 0.625 with scale 100 and picture "##.#" becomes "62.5".
    std::string picture(12, '#');
    if (decimals > 0) picture += "." + std::string(decimals, '#');
    std::string text = usingNumber(picture, static_cast<double>(value) * f.scale);
    return text.substr(text.find_first_not_of(' '));
}

std::string fileStem(const std::string& fileName) {
    std::string s = std::filesystem::path(fileName).stem().string();
    return s.empty() ? fileName : s;
}

// An empty result is not a failure: it means the league cannot be written, and reading goes on
// without a lock.
std::optional<LeagueLock> lockLeagueForReading(const std::filesystem::path& dir,
                                               const std::string& who, int waitSeconds,
                                               std::ostream& out) {
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir, who, holder);
    if (!lock && !leagueCannotBeWritten(holder) && waitSeconds > 0) {
        out << leagueInUseMessage(holder) << ": waiting...\n" << std::flush;
        int seconds = 0;
        lock = LeagueLock::acquire(dir, who, [&](const std::string& h) {
            holder = h;
            // With waitSeconds 3 the answers are true, true, false, and the third ends the wait.
            // Saving the holder each time lets the final error name the latest one.
            return ++seconds < waitSeconds;
        });
    }
    if (!lock && !leagueCannotBeWritten(holder)) throw FatalError(leagueInUseMessage(holder));
    // Recovery changes files, so it runs only under the lock, and before the check for a
    // half-written season, which runs with or without one.
    if (lock)
        if (std::string problem = recoverInterruptedWrites(dir); !problem.empty())
            throw FatalError(problem);
    // A turn of the season stopped half way: its files are neither the old season's nor the
    // new one's.
    if (std::string problem = halfWrittenNewSeasonOfAny(dir); !problem.empty())
        throw FatalError(problem);
    return lock;
}

} // namespace duv
