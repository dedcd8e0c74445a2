// The league's season files as one group: zeroed together, or counted.
#include "season/season_files.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/standings.hpp"

namespace duv {

void zeroSeason(SeasonStatsFile& season) {
    season.seasonWins = season.seasonLosses = season.seasonTies = 0;
    season.seasonPointsFor = season.seasonPointsAgainst = 0;
    // Clears the rows beyond the player count as well. The count itself is kept, so the written
    // file still lists the same players.
    for (PlayerStatRow& row : season.seasonStats) row.fill(0);
}

void zeroSeasonFiles(const std::filesystem::path& dir, const LeagueFile& league,
                     const std::string& leagueFileName, const std::vector<int>& teams) {
    std::vector<FileReplacement> files;
    for (int t : teams) {
        const std::string& name = league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
        const std::filesystem::path path = teamSeasonPath(dir, league, leagueFileName, t);
        DataReader in(path, name);
        // The whole file is read, not just the header, because it is written anew in full and the
        // player names must survive.
        SeasonStatsFile season = readSeasonStats(in);
        zeroSeason(season);
        files.push_back({path, seasonStatsText(season, name)});
    }
    std::string error;
    // Reached only after every team's text has been built. Any outcome other than a completed
    // group write is raised with the text left in error.
    if (writeFilesTogether(dir, files, error) != GroupWrite::written) throw FatalError(error);
}

int gamesInSeasonFiles(const std::filesystem::path& dir, const LeagueFile& league,
                       const std::string& leagueFileName) {
    double decisions = 0;
    for (int t = 1; t <= league.teamCount; ++t) {
        const std::string& name = league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
        DataReader in(teamSeasonPath(dir, league, leagueFileName, t), name);
        const SeasonStatsFile season = readSeasonHeader(in);
        decisions += season.seasonWins + season.seasonLosses + season.seasonTies;
    }
    // Adding 1 before halving rounds an odd total up: 8 decisions give 4 games, and 7, where one
    // file lacks a game, also give 4.
    return static_cast<int>((decisions + 1) / 2);
}

} // namespace duv
