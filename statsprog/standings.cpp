// Menu choice (3): the standings, in two groups ordered by standings points.
#include "common/picture.hpp"
#include "statsprog/stats_program.hpp"

#include <utility>

namespace duv {

namespace {

struct StandingsRow {
    std::string name;
    float wins = 0, losses = 0, ties = 0, pointsFor = 0, pointsAgainst = 0;
    float points = 0; // standings points: 2 a win, 1 a tie
};

// Team numbers start at 1, so team t is at index t - 1. seasonFilePath depends on sp.leagueChoice,
// so chooseLeague must have succeeded first. A DataError passes through to displayStandings, which
// reports it.
StandingsRow readStandingsRow(Platform& io, const StatsProgram& sp, int t) {
    const std::string& name = sp.league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
    DataReader in(seasonFilePath(io, sp, t), name);
    SeasonStatsFile season = readSeasonHeader(in);
    StandingsRow row;
    row.name = season.seasonTeamName;
    row.wins = season.seasonWins;
    row.losses = season.seasonLosses;
    row.ties = season.seasonTies;
    row.pointsFor = season.seasonPointsFor;
    row.pointsAgainst = season.seasonPointsAgainst;
    // Ten wins and three ties give 2 * 10 + 3 = 23.
    row.points = 2 * row.wins + row.ties;
    return row;
}

// The exchange sort: row i and row j swap only when row i has fewer points.
void sortStandings(std::vector<StandingsRow>& rows) {
    // Writing i + 1 < size() keeps an empty group out of the loop; size() - 1 would wrap round,
    // being unsigned. Teams level on points can change order: A 4, B 4, C 6 becomes C, B, A.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].points < rows[j].points) std::swap(rows[i], rows[j]);
}

void printGroup(Screen& s, const std::string& divisionName, std::vector<StandingsRow>& rows) {
    sortStandings(rows);
    s.color(15);
    s.printLine(divisionName);
    s.color(14);
    for (const StandingsRow& r : rows) {
        s.print(r.name);
        s.nextZone();
        for (float v : {r.wins, r.losses, r.ties, r.pointsFor, r.pointsAgainst, r.points})
            s.print(usingNumber("### ", v));
        s.newline();
    }
}

} // namespace

void displayStandings(Platform& io, StatsProgram& sp) {
    if (!chooseLeague(io, sp)) return;
    const LeagueFile& league = sp.league;
    // The first division's size is the split point: with 5, teams 1 to 5 go to group1 and the
    // others to group2. Without divisions every team lands in group2.
    int firstGroupSize = league.divisions.empty() ? 0 : league.divisions[0].teamCount;
    std::vector<StandingsRow> group1, group2;
    try {
        // Every header is read before the screen is cleared, so one bad file means no partial
        // table.
        for (int t = 1; t <= league.teamCount; ++t)
            (t <= firstGroupSize ? group1 : group2).push_back(readStandingsRow(io, sp, t));
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return;
    }
    Screen& s = io.screen;
    s.clear();
    printGroup(s, league.divisions.size() > 0 ? league.divisions[0].name : std::string{}, group1);
    printGroup(s, league.divisions.size() > 1 ? league.divisions[1].name : std::string{}, group2);
    keyPause(io);
}

} // namespace duv
