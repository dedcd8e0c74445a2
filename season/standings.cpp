// The standings: the league's teams in two groups ordered by standings points, read from the
// season files and drawn as the season program shows them.
#include "season/standings.hpp"

#include "common/files.hpp"
#include "common/picture.hpp"

#include <utility>

namespace duv {

std::filesystem::path teamSeasonPath(const std::filesystem::path& dir, const LeagueFile& league,
                                     const std::string& leagueFileName, int t) {
    const LeagueTeam& team = league.teams[static_cast<std::size_t>(t - 1)];
    return resolveDataFile(dir, team.statsFileName, leagueFileName);
}

// Not a stable sort, and the order of ties shows on screen: teams A 4, B 4, C 6 come out as C, B,
// A, since C trades places with A. A library sort could order ties differently. The test i + 1 <
// size avoids unsigned wrap-around on an empty list.
void sortStandings(std::vector<StandingsRow>& rows) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].points < rows[j].points) std::swap(rows[i], rows[j]);
}

std::array<StandingsGroup, 2> standingsOf(const LeagueFile& league,
                                          const std::vector<SeasonStatsFile>& seasons) {
    std::array<StandingsGroup, 2> groups;
    for (std::size_t d = 0; d < 2; ++d)
        if (league.divisions.size() > d) groups[d].divisionName = league.divisions[d].name;
    // Teams are taken to be numbered division by division: with 4 teams in the first, teams 1..4
    // go to group 0 and the rest to group 1. Without divisions the size is 0 and group 1 gets them
    // all.
    int firstGroupSize = league.divisions.empty() ? 0 : league.divisions[0].teamCount;
    for (int t = 1; t <= league.teamCount; ++t) {
        const SeasonStatsFile& season = seasons[static_cast<std::size_t>(t - 1)];
        StandingsRow row;
        row.team = t;
        row.name = season.seasonTeamName;
        row.wins = season.seasonWins;
        row.losses = season.seasonLosses;
        row.ties = season.seasonTies;
        row.pointsFor = season.seasonPointsFor;
        row.pointsAgainst = season.seasonPointsAgainst;
        // 9 wins and 1 tie give 2 * 9 + 1 = 19.
        row.points = 2 * row.wins + row.ties;
        groups[t <= firstGroupSize ? 0 : 1].rows.push_back(row);
    }
    for (StandingsGroup& g : groups) sortStandings(g.rows);
    return groups;
}

// Undoes the sorting by placing each row at its team number. A team absent from both groups leaves
// a default row with team 0, and numbers outside 1..teamCount are skipped.
std::vector<StandingsRow> rowsByTeam(const std::array<StandingsGroup, 2>& groups, int teamCount) {
    std::vector<StandingsRow> rows(static_cast<std::size_t>(teamCount));
    for (const StandingsGroup& g : groups)
        for (const StandingsRow& r : g.rows)
            if (r.team >= 1 && r.team <= teamCount) rows[static_cast<std::size_t>(r.team - 1)] = r;
    return rows;
}

std::array<StandingsGroup, 2> computeStandings(const std::filesystem::path& dir,
                                               const LeagueFile& league,
                                               const std::string& leagueFileName) {
    // Filled in team order, since standingsOf finds team t at seasons[t - 1]; leaving out a team
    // would shift the ones after it.
    std::vector<SeasonStatsFile> seasons;
    for (int t = 1; t <= league.teamCount; ++t) {
        const std::string& name = league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
        DataReader in(teamSeasonPath(dir, league, leagueFileName, t), name);
        seasons.push_back(readSeasonHeader(in));
    }
    return standingsOf(league, seasons);
}

namespace {

void printGroup(Screen& s, const StandingsGroup& group) {
    s.color(15);
    s.printLine(group.divisionName);
    s.color(14);
    for (const StandingsRow& r : group.rows) {
        s.print(r.name);
        s.nextZone();
        for (float v : {r.wins, r.losses, r.ties, r.pointsFor, r.pointsAgainst, r.points})
            s.print(usingNumber("### ", v));
        s.newline();
    }
}

} // namespace

void drawStandings(Screen& s, const std::array<StandingsGroup, 2>& groups) {
    s.clear();
    printGroup(s, groups[0]);
    printGroup(s, groups[1]);
}

} // namespace duv
