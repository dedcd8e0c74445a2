// The ranking of the standings: its tie-break order, and the same order in the standings as in
// the playoffs' seeds.
#include "season/playoffs.hpp"
#include "season/standings.hpp"

#include <gtest/gtest.h>

namespace duv {
namespace {

// A team's season so far.
struct Record {
    float wins, losses, ties, pointsFor, pointsAgainst;
};

// A played regular-season game: visitors, home, their scores.
struct Played {
    // Teams are numbered from 1, as in the league file.
    int visitors, home, visitorsScore, homeScore;
};

// With one division the whole league is a single group, so its ranking can be compared directly
// with the playoff seeds. The names T1, T2 and so on match those that seasonsOf gives.
LeagueFile oneDivision(int teams) {
    LeagueFile league;
    league.divisions.push_back(Division{"ONLY", teams});
    league.teamCount = teams;
    for (int t = 1; t <= teams; ++t) league.teams.push_back({"T" + std::to_string(t), "", "", ""});
    return league;
}

// Index t holds the season of team t + 1, so the order of the records decides whose they are.
std::vector<SeasonStatsFile> seasonsOf(const std::vector<Record>& records) {
    std::vector<SeasonStatsFile> seasons;
    for (std::size_t t = 0; t < records.size(); ++t) {
        SeasonStatsFile s;
        s.seasonTeamName = "T" + std::to_string(t + 1);
        s.seasonWins = records[t].wins;
        s.seasonLosses = records[t].losses;
        s.seasonTies = records[t].ties;
        s.seasonPointsFor = records[t].pointsFor;
        s.seasonPointsAgainst = records[t].pointsAgainst;
        seasons.push_back(s);
    }
    return seasons;
}

// Puts the games into a single week, which exists even when there are none. They count only
// between level teams: the records come from seasonsOf, and the two need not agree.
Schedule scheduleOf(int teamCount, const std::vector<Played>& games, std::uint64_t seed) {
    Schedule s;
    s.teams.assign(static_cast<std::size_t>(teamCount), "T");
    s.seed = seed;
    s.weeks.emplace_back();
    for (const Played& p : games)
        s.weeks.back().games.push_back(
            ScheduledGame{p.visitors, p.home, GameOutcome{p.visitorsScore, p.homeScore, ""}});
    return s;
}

std::vector<int> teamsOf(const StandingsGroup& g) {
    std::vector<int> teams;
    for (const StandingsRow& r : g.rows) teams.push_back(r.team);
    return teams;
}

// Each case gives the records, the games and the expected order, which is checked in the standings
// and then in the playoff seeds. Both must agree, or a team could be shown above one that is
// seeded ahead of it.
TEST(StandingsRanking, TheTieBreaksInOrderAsThePlayoffsSeed) {
    // The draws of seed 11 for four teams, the higher first.
    const std::vector<float> draws = tieBreakDraws(4, 11);
    // The expected order for the draw is worked out from the same draws: draws[0] belongs to team
    // 1, hence the a - 1, and the higher draw ranks first.
    std::vector<int> byDraw{1, 2, 3, 4};
    std::stable_sort(byDraw.begin(), byDraw.end(), [&draws](int a, int b) {
        return draws[static_cast<std::size_t>(a - 1)] > draws[static_cast<std::size_t>(b - 1)];
    });
    // If the seed's draw happened to leave the teams in file order, the draw case would pass even
    // without a draw. Changing the seed must keep this true.
    ASSERT_NE(byDraw, (std::vector<int>{1, 2, 3, 4})) << "a seed whose draw reorders the teams";
    // Case two: team 2 won the game 24-17 and leads although its difference is +50 against +100.
    // Case four: among the three, teams 2 and 3 each have a win and a tie and team 1 has two
    // losses, so its +40 does not help; 2 then passes 3 with a difference of 0 against -1. In the
    // last case team 3 leads on points and the others stay 1, 2, 4.
    struct Case {
        const char* name;
        std::vector<Record> teams; // team 1, 2, ...
        std::vector<Played> games; // of the schedule
        bool schedule;
        std::vector<int> order;
    } cases[] = {
        {"standings points first, whatever the rest",
         {{1, 3, 0, 90, 10}, {3, 1, 0, 10, 90}, {2, 0, 1, 40, 40}, {0, 0, 0, 0, 0}},
         {},
         true,
         {2, 3, 1, 4}},
        {"12-5 and 12-4 level on points: the game between them decides",
         {{12, 5, 0, 400, 300}, {12, 4, 0, 380, 330}, {2, 14, 0, 200, 400}, {3, 13, 0, 250, 390}},
         {{1, 2, 17, 24}},
         true,
         {2, 1, 4, 3}},
        {"1-1 and 1-0 level, no game between them: the points difference",
         {{1, 1, 0, 30, 31}, {1, 0, 0, 20, 10}, {0, 1, 0, 10, 20}, {0, 0, 0, 0, 0}},
         {{1, 3, 24, 1}, {4, 1, 30, 6}},
         true,
         {2, 1, 4, 3}},
        {"three level teams: the points among them, then the difference",
         {{2, 1, 0, 90, 50}, {2, 1, 0, 60, 60}, {2, 1, 0, 59, 60}, {0, 3, 0, 0, 40}},
         {{1, 2, 0, 7}, {1, 3, 3, 7}, {2, 3, 3, 3}},
         true,
         {2, 3, 1, 4}},
        {"level in everything: the draw from the schedule's seed",
         {{1, 1, 0, 20, 20}, {1, 1, 0, 20, 20}, {1, 1, 0, 20, 20}, {1, 1, 0, 20, 20}},
         {},
         true,
         byDraw},
        {"level in everything without a schedule: league-file order",
         {{1, 1, 0, 20, 20}, {1, 1, 0, 20, 20}, {2, 0, 0, 20, 20}, {1, 1, 0, 20, 20}},
         {},
         false,
         {3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeagueFile league = oneDivision(4);
        const Schedule schedule = scheduleOf(4, c.games, 11);
        // A null schedule means no games to compare and no seed to draw from, which leaves file
        // order as the last resort.
        const Schedule* s = c.schedule ? &schedule : nullptr;
        const std::array<StandingsGroup, 2> ranked = rankedStandings(league, seasonsOf(c.teams), s);
        EXPECT_EQ(teamsOf(ranked[0]), c.order);
        // The result has two groups whatever the league, and the second stays empty when there is
        // one division.
        EXPECT_TRUE(ranked[1].rows.empty());
        // The playoffs seed the four in the same order.
        const RankingInputs in = rankingInputsOf(rowsByTeam(ranked, 4), s);
        // The seeding gets the rows back in team order, not in ranked order, so it has to work out
        // the order for itself.
        const std::vector<PlayoffBracket> brackets = seedPlayoffs(league, in);
        ASSERT_EQ(brackets.size(), 1u);
        EXPECT_EQ(brackets[0].seeds, c.order);
    }
}

// Teams 1 and 2 are level on points, but their differences are -1 and +10. The ranking puts 2
// first, while the screen's order, which stops at points, leaves 1 first. The two functions must
// stay separate for this to hold.
TEST(StandingsRanking, EachGroupIsRankedAndTheScreensOrderStaysItsOwn) {
    LeagueFile league;
    league.divisions = {Division{"EAST", 2}, Division{"WEST", 2}};
    league.teamCount = 4;
    for (int t = 1; t <= 4; ++t) league.teams.push_back({"T" + std::to_string(t), "", "", ""});
    const std::vector<SeasonStatsFile> seasons =
        seasonsOf({{1, 1, 0, 30, 31}, {1, 0, 0, 20, 10}, {0, 1, 0, 10, 20}, {1, 0, 0, 31, 30}});
    const std::array<StandingsGroup, 2> ranked = rankedStandings(league, seasons, nullptr);
    EXPECT_EQ(ranked[0].divisionName, "EAST");
    EXPECT_EQ(teamsOf(ranked[0]), (std::vector<int>{2, 1}));
    EXPECT_EQ(teamsOf(ranked[1]), (std::vector<int>{4, 3}));
    // The season program's standings screen: points alone, equal points in file order.
    const std::array<StandingsGroup, 2> screen = standingsOf(league, seasons);
    EXPECT_EQ(teamsOf(screen[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(teamsOf(screen[1]), (std::vector<int>{4, 3}));
}

} // namespace
} // namespace duv
