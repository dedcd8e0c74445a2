// Playoff seeding (two divisions, the crossover, the tie-breaks, one division) and the games
// a bracket decides as results come in.
#include "common/datareader.hpp"
#include "season/playoffs.hpp"

#include <gtest/gtest.h>

namespace duv {
namespace {

// One team's standings figures; its place in the list plus one is its team number. The difference
// stays 0 unless a case needs it to separate level teams.
struct TeamLine {
    float points;
    float difference = 0;
};

// Numbers the teams straight through the divisions: {4, 5} puts teams 1 to 4 in EAST and 5 to 9 in
// WEST. There are three names, so at most three divisions can be asked for.
LeagueFile leagueOf(const std::vector<int>& divisionSizes) {
    LeagueFile league;
    const char* names[] = {"EAST", "WEST", "NORTH"};
    for (std::size_t d = 0; d < divisionSizes.size(); ++d) {
        league.divisions.push_back(Division{names[d], divisionSizes[d]});
        league.teamCount += divisionSizes[d];
    }
    for (int t = 1; t <= league.teamCount; ++t)
        league.teams.push_back({"T" + std::to_string(t), "", "", ""});
    return league;
}

// A game of the regular season, played: visitors, home, their scores.
struct Played {
    // Teams count from 1 and the visitors come first in both pairs: {1, 2, 10, 21} is team 1
    // losing 10-21 at team 2.
    int visitors, home, visitorsScore, homeScore;
};

// Puts all games into a single week, even when a team plays several of them. That is enough for
// looking up results between teams, but it does not keep the one game a week rule of a drawn
// season.
Schedule scheduleOf(int teamCount, const std::vector<Played>& games) {
    Schedule s;
    s.teams.assign(static_cast<std::size_t>(teamCount), "T");
    s.weeks.emplace_back();
    for (const Played& p : games)
        s.weeks.back().games.push_back(
            ScheduledGame{p.visitors, p.home, GameOutcome{p.visitorsScore, p.homeScore, ""}});
    return s;
}

// Keeps the pointer to the schedule, so the caller's schedule must outlive the result. Without
// draws each team gets 0.5, and then the draw separates nobody.
RankingInputs inputsOf(const std::vector<TeamLine>& lines, const Schedule* schedule,
                       std::vector<float> draws = {}) {
    RankingInputs in;
    for (std::size_t t = 0; t < lines.size(); ++t) {
        StandingsRow row;
        row.team = static_cast<int>(t + 1);
        row.points = lines[t].points;
        // Only the difference varies between teams: 50 becomes 150 for and 100 against, -5 becomes
        // 95 and 100.
        row.pointsFor = 100 + lines[t].difference;
        row.pointsAgainst = 100;
        in.rows.push_back(row);
    }
    in.schedule = schedule;
    in.draws = draws.empty() ? std::vector<float>(lines.size(), 0.5f) : std::move(draws);
    return in;
}

TEST(PlayoffSeeding, BracketsFromTheStandingsTable) {
    struct Case {
        const char* name;
        std::vector<int> divisions;
        std::vector<TeamLine> teams; // team 1, 2, ...
        // Results between level teams outrank the points difference. Team 2 won 21-10 and goes
        // ahead of team 1 despite -5 against 50. With a win each, the difference decides. Among
        // three level teams, team 1 lost to both others and comes last in spite of its 90.
        std::vector<Played> games;   // for head-to-head
        // One draw for each team, the higher one first: 0.75 puts team 2 ahead of team 1 with
        // 0.25. Empty means equal draws.
        std::vector<float> draws;
        // Team numbers, best seed first. In a crossover the other division's fourth takes the
        // third place: the east's 12 points beat the west's 10, which gives {5, 6, 4}. At 10
        // points each the west keeps its own third.
        std::vector<std::vector<int>> seeds; // per bracket
    };
    const Case cases[] = {
        {"two divisions, top three each",
         {4, 5},
         {{10}, {14}, {6}, {8}, {2}, {12}, {16}, {4}, {9}},
         {},
         {},
         {{2, 1, 4}, {7, 6, 9}}},
        {"crossover: the east's fourth has more points than the west's third",
         {4, 4},
         {{20}, {18}, {16}, {12}, {22}, {14}, {10}, {4}},
         {},
         {},
         {{1, 2, 3}, {5, 6, 4}}},
        {"crossover the other way",
         {4, 4},
         {{20}, {18}, {6}, {4}, {22}, {14}, {10}, {8}},
         {},
         {},
         {{1, 2, 8}, {5, 6, 7}}},
        {"no crossover on equal points",
         {4, 4},
         {{20}, {18}, {16}, {10}, {22}, {14}, {10}, {4}},
         {},
         {},
         {{1, 2, 3}, {5, 6, 7}}},
        {"a tie broken by the game between the two",
         {3, 3},
         {{10, 50}, {10, -5}, {4}, {12}, {8}, {2}},
         {{1, 2, 10, 21}},
         {},
         {{2, 1, 3}, {4, 5, 6}}},
        {"a tie with the games between them even goes to the points difference",
         {3, 3},
         {{10, -5}, {10, 50}, {4}, {12}, {8}, {2}},
         {{1, 2, 10, 21}, {2, 1, 14, 20}},
         {},
         {{2, 1, 3}, {4, 5, 6}}},
        {"three level teams: points among them first",
         {4, 3},
         {{10, 90}, {10, 0}, {10, 0}, {2}, {12}, {8}, {2}},
         {{1, 2, 0, 7}, {1, 3, 3, 7}, {2, 3, 3, 3}},
         {},
         {{2, 3, 1}, {5, 6, 7}}},
        {"everything level: the draw decides",
         {3, 3},
         {{10}, {10}, {4}, {12}, {8}, {2}},
         {},
         {0.25f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f},
         {{2, 1, 3}, {4, 5, 6}}},
        {"one division: the top four",
         {6},
         {{8}, {12}, {4}, {10}, {14}, {2}},
         {},
         {},
         {{5, 2, 4, 1}}},
        {"one division of three", {3}, {{8}, {12}, {4}}, {}, {}, {{2, 1, 3}}},
        {"a division of two and one of one", {2, 1}, {{2}, {4}, {0}}, {}, {}, {{2, 1}, {3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LeagueFile league = leagueOf(c.divisions);
        const Schedule schedule = scheduleOf(league.teamCount, c.games);
        const RankingInputs in = inputsOf(c.teams, &schedule, c.draws);
        const std::vector<PlayoffBracket> brackets = seedPlayoffs(league, in);
        // Has to stop the test on a mismatch, because the loop below indexes the expected seeds
        // and the divisions by bracket number.
        ASSERT_EQ(brackets.size(), c.seeds.size());
        for (std::size_t b = 0; b < brackets.size(); ++b) {
            EXPECT_EQ(brackets[b].seeds, c.seeds[b]) << "bracket " << b;
            EXPECT_EQ(brackets[b].name, league.divisions[b].name);
        }
    }
}

// The same arguments must repeat the same draws, or a tie could be settled differently each time
// the standings are ranked. Changing only the second argument changes them.
TEST(PlayoffSeeding, TieBreakDrawsComeFromTheSeed) {
    EXPECT_EQ(tieBreakDraws(5, 9), tieBreakDraws(5, 9));
    EXPECT_NE(tieBreakDraws(5, 9), tieBreakDraws(5, 10));
    for (float d : tieBreakDraws(14, 3)) {
        EXPECT_GE(d, 0.0f);
        EXPECT_LT(d, 1.0f);
    }
}

// The index counts from 0, while playoffRoundName counts from 1. Using at() makes a result for a
// game not yet decided throw instead of writing past the end.
void play(Schedule& s, std::size_t k, int visitorsScore, int homeScore) {
    s.playoffs.at(k).result = GameOutcome{visitorsScore, homeScore, ""};
}

TEST(PlayoffGames, TwoDivisionsSemiFinalsFinalsAndTheChampionship) {
    const LeagueFile league = leagueOf({4, 5});
    const Schedule regular = scheduleOf(9, {});
    // The inputs point at the regular schedule, not at the copy that receives the playoff games,
    // so the standings side stays fixed while the bracket moves on.
    const RankingInputs in = inputsOf({{10}, {14}, {6}, {8}, {2}, {12}, {16}, {4}, {9}}, &regular);
    Schedule s = regular;
    s.brackets = seedPlayoffs(league, in); // EAST 2, 1, 4; WEST 7, 6, 9
    ASSERT_TRUE(advancePlayoffs(s, in));
    ASSERT_EQ(s.playoffs.size(), 2u);
    EXPECT_EQ(s.playoffs[0].visitors, 4); // the third at the second
    EXPECT_EQ(s.playoffs[0].home, 1);
    EXPECT_EQ(s.playoffs[1].visitors, 9);
    EXPECT_EQ(s.playoffs[1].home, 6);
    EXPECT_EQ(playoffRoundName(s, 1), "SEMI-FINAL EAST");
    EXPECT_EQ(playoffRoundName(s, 2), "SEMI-FINAL WEST");
    // With no new result there is nothing to add, so a repeated call returns false and changes
    // nothing.
    EXPECT_FALSE(advancePlayoffs(s, in));
    play(s, 0, 21, 20); // 4 wins at 1
    // The east final appears as soon as its own semi-final is decided, while the west semi-final
    // is still open. Games are thus listed in the order they become known.
    ASSERT_TRUE(advancePlayoffs(s, in));
    ASSERT_EQ(s.playoffs.size(), 3u);
    EXPECT_EQ(s.playoffs[2].visitors, 4); // the winner at the first
    EXPECT_EQ(s.playoffs[2].home, 2);
    EXPECT_EQ(playoffRoundName(s, 3), "EAST FINAL");
    play(s, 1, 3, 30); // 6 beats 9
    ASSERT_TRUE(advancePlayoffs(s, in));
    ASSERT_EQ(s.playoffs.size(), 4u);
    EXPECT_EQ(s.playoffs[3].visitors, 6);
    EXPECT_EQ(s.playoffs[3].home, 7);
    EXPECT_EQ(playoffRoundName(s, 4), "WEST FINAL");
    play(s, 2, 24, 1); // 4 wins the east
    play(s, 3, 7, 6);  // 6 wins the west
    ASSERT_TRUE(advancePlayoffs(s, in));
    ASSERT_EQ(s.playoffs.size(), 5u);
    // 6 (12 points) hosts 4 (8 points).
    EXPECT_EQ(s.playoffs[4].visitors, 4);
    EXPECT_EQ(s.playoffs[4].home, 6);
    EXPECT_EQ(playoffRoundName(s, 5), "CHAMPIONSHIP");
    // The champion stays 0 while the championship is listed but not played, and the consistency
    // check accepts that state.
    EXPECT_EQ(s.champion, 0);
    EXPECT_NO_THROW(requirePlayoffsConsistent(s, "X.SCH"));
    play(s, 4, 35, 34);
    // Returns true although no game is added, since naming the champion is a change as well. The
    // visitors won 35-34, so it is team 4.
    ASSERT_TRUE(advancePlayoffs(s, in));
    EXPECT_EQ(s.champion, 4);
    EXPECT_FALSE(advancePlayoffs(s, in));
    EXPECT_NO_THROW(requirePlayoffsConsistent(s, "X.SCH"));
    EXPECT_EQ(playoffRecordName("MAPLE.LGE", 5), "playoff-MAPLE-5.json");
}

TEST(PlayoffGames, OneDivisionTheBetterSeedHostsTheFinal) {
    const LeagueFile league = leagueOf({4});
    const Schedule regular = scheduleOf(4, {});
    const RankingInputs in = inputsOf({{2}, {4}, {6}, {8}}, &regular);
    Schedule s = regular;
    // The points 2, 4, 6, 8 rise with the team number, so the seeds run backwards and team 4 is
    // first.
    s.brackets = seedPlayoffs(league, in); // 4, 3, 2, 1
    advancePlayoffs(s, in);
    ASSERT_EQ(s.playoffs.size(), 2u);
    EXPECT_EQ(s.playoffs[0].visitors, 1); // 4th at 1st
    EXPECT_EQ(s.playoffs[0].home, 4);
    EXPECT_EQ(s.playoffs[1].visitors, 2); // 3rd at 2nd
    EXPECT_EQ(s.playoffs[1].home, 3);
    play(s, 0, 10, 3); // the fourth seed wins
    play(s, 1, 3, 10); // the second seed wins
    // Both semi-finals were decided before this call, and it adds just the one final. Team 3,
    // second seed, hosts team 1, fourth seed.
    advancePlayoffs(s, in);
    ASSERT_EQ(s.playoffs.size(), 3u);
    EXPECT_EQ(playoffRoundName(s, 3), "FINAL");
    EXPECT_EQ(s.playoffs[2].visitors, 1);
    EXPECT_EQ(s.playoffs[2].home, 3);
    play(s, 2, 1, 2);
    advancePlayoffs(s, in);
    EXPECT_EQ(s.champion, 3);
}

TEST(PlayoffGames, FilesThatDisagreeWithTheirBracketsAreRefused) {
    const Schedule regular = scheduleOf(4, {});
    Schedule s = regular;
    // The seeds are written by hand. The check gets no standings, so it can compare the games only
    // with the seeds and the results in the schedule.
    s.brackets = {{"", {4, 3, 2, 1}}};
    s.playoffs = {{2, 4, {}}}; // should be 1 at 4
    EXPECT_THROW(requirePlayoffsConsistent(s, "X.SCH"), DataError);
    // Teams 1 and 2 both win away. Team 2 is the third seed and team 1 the fourth, so the final is
    // 1 at 2.
    s.playoffs = {{1, 4, GameOutcome{3, 0, ""}}, {2, 3, GameOutcome{3, 0, ""}}, {1, 2, {}}};
    EXPECT_NO_THROW(requirePlayoffsConsistent(s, "X.SCH"));
    s.champion = 2; // the final is not played
    EXPECT_THROW(requirePlayoffsConsistent(s, "X.SCH"), DataError);
    // Taken back so that the extra game is the only thing wrong: a bracket of four has three
    // games, and this makes a fourth.
    s.champion = 0;
    s.playoffs.push_back({1, 2, {}});
    EXPECT_THROW(requirePlayoffsConsistent(s, "X.SCH"), DataError);
}

} // namespace
} // namespace duv
