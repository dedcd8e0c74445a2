// The standings: the league's teams in two groups, read from the season files, ordered by the
// standings screen's exchange sort or ranked, and drawn as the season program shows them.
#include "season/standings.hpp"

#include "common/files.hpp"
#include "common/picture.hpp"
#include "common/random.hpp"

#include <algorithm>
#include <map>
#include <utility>

namespace duv {

// Team numbers start at 1 and t is not checked here, so callers must pass 1..teamCount.
std::filesystem::path teamSeasonPath(const std::filesystem::path& dir, const LeagueFile& league,
                                     const std::string& leagueFileName, int t) {
    const LeagueTeam& team = league.teams[static_cast<std::size_t>(t - 1)];
    return resolveDataFile(dir, team.statsFileName, leagueFileName);
}

// This sort is not stable, and the order of level teams depends on its exact exchanges. With A 4,
// B 4 and C 6 points, C swaps with A and the result is C, B, A. Replacing it with a library sort
// could change the order shown for ties.
void sortStandings(std::vector<StandingsRow>& rows) {
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].points < rows[j].points) std::swap(rows[i], rows[j]);
}

namespace {

// Both groups with their teams in league-file order.
std::array<StandingsGroup, 2> groupsOf(const LeagueFile& league,
                                       const std::vector<SeasonStatsFile>& seasons) {
    // There are always two groups; one without a matching division keeps its default name.
    std::array<StandingsGroup, 2> groups;
    for (std::size_t d = 0; d < 2; ++d)
        if (league.divisions.size() > d) groups[d].divisionName = league.divisions[d].name;
    // Teams are assigned by number alone: with 4 teams in the first division, 1 to 4 go to the
    // first group and all later ones to the second. A league without divisions therefore lands
    // entirely in the second group.
    int firstGroupSize = league.divisions.empty() ? 0 : league.divisions[0].teamCount;
    for (int t = 1; t <= league.teamCount; ++t) {
        // Relies on seasons holding one entry per team in league-file order, as readSeasonHeaders
        // builds it.
        const SeasonStatsFile& season = seasons[static_cast<std::size_t>(t - 1)];
        StandingsRow row;
        row.team = t;
        row.name = season.seasonTeamName;
        row.wins = season.seasonWins;
        row.losses = season.seasonLosses;
        row.ties = season.seasonTies;
        row.pointsFor = season.seasonPointsFor;
        row.pointsAgainst = season.seasonPointsAgainst;
        // Two points a win and one a tie, so 7 wins, 3 losses and 1 tie make 15.
        row.points = 2 * row.wins + row.ties;
        groups[t <= firstGroupSize ? 0 : 1].rows.push_back(row);
    }
    return groups;
}

std::vector<SeasonStatsFile> readSeasonHeaders(const std::filesystem::path& dir,
                                               const LeagueFile& league,
                                               const std::string& leagueFileName) {
    std::vector<SeasonStatsFile> seasons;
    for (int t = 1; t <= league.teamCount; ++t) {
        const std::string& name = league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
        DataReader in(teamSeasonPath(dir, league, leagueFileName, t), name);
        seasons.push_back(readSeasonHeader(in));
    }
    return seasons;
}

// Works only while rows is indexed by team number, which is why inputs are built from rowsByTeam
// and not from a sorted group.
const StandingsRow& rowOf(const RankingInputs& in, int team) {
    return in.rows[static_cast<std::size_t>(team - 1)];
}

// The standings points each of `teams` took in the played regular-season games among them.
std::map<int, int> pointsAmong(const std::vector<int>& teams, const Schedule* schedule) {
    std::map<int, int> points;
    // Entering every team with 0 first makes the map double as the membership test below, and lets
    // the caller use at() for teams that took no points.
    for (int t : teams) points[t] = 0;
    if (schedule == nullptr) return points;
    for (const ScheduleWeek& w : schedule->weeks)
        for (const ScheduledGame& g : w.games) {
            // Games against teams outside the set do not count, nor do games still to be played.
            if (!g.result || !points.contains(g.visitors) || !points.contains(g.home)) continue;
            if (g.result->visitorsScore > g.result->homeScore)
                points[g.visitors] += 2;
            else if (g.result->visitorsScore < g.result->homeScore)
                points[g.home] += 2;
            else {
                points[g.visitors] += 1;
                points[g.home] += 1;
            }
        }
    return points;
}

} // namespace

std::array<StandingsGroup, 2> standingsOf(const LeagueFile& league,
                                          const std::vector<SeasonStatsFile>& seasons) {
    std::array<StandingsGroup, 2> groups = groupsOf(league, seasons);
    for (StandingsGroup& g : groups) sortStandings(g.rows);
    return groups;
}

std::vector<float> tieBreakDraws(int teamCount, std::uint64_t seed) {
    // Mixed first, so the draws are not the schedule's own first draws.
    std::uint64_t x = seed;
    SeededRandom rng(splitmix(x));
    std::vector<float> draws;
    // One draw per team in team-number order, taken from the seed alone, so a tie settled by draw
    // comes out the same each time the standings are computed.
    for (int t = 1; t <= teamCount; ++t) draws.push_back(rng.draw());
    return draws;
}

// Sorts by standings points, then reorders each run of level teams by points taken among
// themselves, point difference, the seeded draw and finally the team number. Expects valid team
// numbers with a row for each in the inputs.
std::vector<int> rankTeams(std::vector<int> teams, const RankingInputs& in) {
    std::stable_sort(teams.begin(), teams.end(),
                     [&in](int a, int b) { return rowOf(in, a).points > rowOf(in, b).points; });
    for (std::size_t i = 0; i < teams.size();) {
        // Teams i up to but not including j are level on points. With points 10, 8, 8, 5 the
        // second run is i = 1, j = 3, and only those two are sorted again.
        std::size_t j = i + 1;
        while (j < teams.size() && rowOf(in, teams[j]).points == rowOf(in, teams[i]).points) ++j;
        if (j - i > 1) {
            const std::vector<int> level(teams.begin() + static_cast<long>(i),
                                         teams.begin() + static_cast<long>(j));
            // Calculated once for the whole run. If three teams are level and one is separated by
            // this, the other two are not compared again on their own games but go on to point
            // difference.
            const std::map<int, int> among = pointsAmong(level, in.schedule);
            auto difference = [&in](int t) {
                return rowOf(in, t).pointsFor - rowOf(in, t).pointsAgainst;
            };
            // Without a schedule there are no draws, so every team gets 0 and the decision falls
            // to the team number.
            auto draw = [&in](int t) {
                return static_cast<std::size_t>(t) <= in.draws.size()
                           ? in.draws[static_cast<std::size_t>(t - 1)]
                           : 0.0f;
            };
            std::stable_sort(teams.begin() + static_cast<long>(i),
                             teams.begin() + static_cast<long>(j), [&](int a, int b) {
                                 if (among.at(a) != among.at(b)) return among.at(a) > among.at(b);
                                 if (difference(a) != difference(b))
                                     return difference(a) > difference(b);
                                 if (draw(a) != draw(b)) return draw(a) > draw(b);
                                 // Team numbers differ, so no two teams ever compare equal and the
                                 // order is fully determined.
                                 return a < b;
                             });
        }
        i = j;
    }
    return teams;
}

// The schedule is kept as a pointer, so it must outlive the returned inputs. Null is allowed and
// means no draws and no games among level teams.
RankingInputs rankingInputsOf(std::vector<StandingsRow> rowsByTeam, const Schedule* schedule) {
    RankingInputs in;
    // Has to come before the move below, since the number of draws is taken from the size of
    // rowsByTeam.
    in.draws = schedule ? tieBreakDraws(static_cast<int>(rowsByTeam.size()), schedule->seed)
                        : std::vector<float>{};
    in.rows = std::move(rowsByTeam);
    in.schedule = schedule;
    return in;
}

std::array<StandingsGroup, 2> rankedStandings(const LeagueFile& league,
                                              const std::vector<SeasonStatsFile>& seasons,
                                              const Schedule* schedule) {
    std::array<StandingsGroup, 2> groups = groupsOf(league, seasons);
    // The inputs hold their own copies of both groups' rows, so each group's rows can be replaced
    // in the loop while rankings still look them up.
    const RankingInputs in = rankingInputsOf(rowsByTeam(groups, league.teamCount), schedule);
    for (StandingsGroup& g : groups) {
        std::vector<int> teams;
        for (const StandingsRow& r : g.rows) teams.push_back(r.team);
        std::vector<StandingsRow> ranked;
        for (int t : rankTeams(teams, in)) ranked.push_back(rowOf(in, t));
        g.rows = std::move(ranked);
    }
    return groups;
}

std::array<StandingsGroup, 2> computeRankedStandings(const std::filesystem::path& dir,
                                                     const LeagueFile& league,
                                                     const std::string& leagueFileName) {
    const std::vector<SeasonStatsFile> seasons = readSeasonHeaders(dir, league, leagueFileName);
    const std::optional<Schedule> schedule = readSchedule(dir, leagueFileName, league);
    // The local schedule lives until the ranking is done, and the returned groups keep no pointer
    // to it. A league without a schedule is ranked with null.
    return rankedStandings(league, seasons, schedule ? &*schedule : nullptr);
}

// Undoes the grouping so that team t's row is at [t - 1]. Rows with a number out of range are
// skipped, and a team found in no group keeps a default row.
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
    // Uses the screen's exchange sort on points only; the tie-breaks belong to
    // computeRankedStandings.
    return standingsOf(league, readSeasonHeaders(dir, league, leagueFileName));
}

namespace {

void printGroup(Screen& s, const StandingsGroup& group) {
    s.color(15);
    s.printLine(group.divisionName);
    s.color(14);
    for (const StandingsRow& r : group.rows) {
        s.print(r.name);
        // Starting the figures at a print zone lines them up across rows whose names end within
        // the same zone.
        s.nextZone();
        for (float v : {r.wins, r.losses, r.ties, r.pointsFor, r.pointsAgainst, r.points})
            s.print(usingNumber("### ", v));
        s.newline();
    }
}

} // namespace

// Rows are drawn in the order given, so the caller chooses sorted or ranked standings beforehand.
// An empty group still prints its name line.
void drawStandings(Screen& s, const std::array<StandingsGroup, 2>& groups) {
    s.clear();
    printGroup(s, groups[0]);
    printGroup(s, groups[1]);
}

} // namespace duv
