// League leaders: entry conditions, insertion tests, the 20-row limit and the screen.
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;
namespace st = duv::stat;

namespace {

// Statistics that are not listed are zero. Values are stored in 16 bits, so they must lie within
// -32768 to 32767.
PlayerStatRow statsOf(std::initializer_list<std::pair<int, int>> values) {
    PlayerStatRow r{};
    for (auto [c, v] : values) r[std::size_t(c)] = static_cast<std::int16_t>(v);
    return r;
}

// Rows are read from 1. The default goes one past the 20 shown, so the row that catches what drops
// out of the table is visible to the tests. Empty names are cut from the end only; a gap in the
// middle would stay and fail the comparison.
std::vector<std::string> names(const LeaderTable& t, int rows = leaderRowsShown + 1) {
    std::vector<std::string> n;
    for (int r = 1; r <= rows; ++r) n.push_back(t.rows[std::size_t(r)].leaderName);
    while (!n.empty() && n.back().empty()) n.pop_back();
    return n;
}

// Rushing is ranked by yards. Second has the better average, 50 / 2 = 25.0 against First's 5.6,
// but equal yards do not move it ahead. A negative total gets no row at all.
TEST(Leaders, EqualKeysKeepTheOrderInWhichPlayersWereMet) {
    LeaderTable t;
    offerLeader(t, 2, "First", "TEAM1", statsOf({{st::rushCarries, 9}, {st::rushYards, 50}}));
    offerLeader(t, 2, "Better", "TEAM1", statsOf({{st::rushCarries, 9}, {st::rushYards, 51}}));
    offerLeader(t, 2, "Second", "TEAM2", statsOf({{st::rushCarries, 2}, {st::rushYards, 50}}));
    offerLeader(t, 2, "Losing", "TEAM2", statsOf({{st::rushCarries, 2}, {st::rushYards, -3}}));
    EXPECT_EQ(names(t), (std::vector<std::string>{"Better", "First", "Second"}));
    EXPECT_EQ(t.rows[3].leaderTeam, "TEAM2");
    EXPECT_FLOAT_EQ(t.rows[3].leaderValue[3], 25.0f);
}

TEST(Leaders, OnlyTheBestTwentyAreKept) {
    LeaderTable t;
    // The players come in rising order, so each one enters at row 1 and pushes the others down.
    // After 25 of them, rows 1 to 20 hold P25 to P6, row 21 holds P5, and P4 to P1 are gone.
    for (int n = 1; n <= 25; ++n)
        offerLeader(t, 11, "P" + std::to_string(n), "T", statsOf({{st::tackles, n}}));
    std::vector<std::string> want;
    for (int n = 25; n >= 5; --n) want.push_back("P" + std::to_string(n));
    EXPECT_EQ(names(t), want); // row 21 holds the last row pushed out of row 20
    offerLeader(t, 11, "Level", "T", statsOf({{st::tackles, 6}})); // equal to row 20
    // Level would beat P5 in row 21, but that row is not compared, so the table stays as it was.
    EXPECT_EQ(names(t), want);
    offerLeader(t, 11, "Above", "T", statsOf({{st::tackles, 7}}));
    // Seven ties with P7 in row 19 and beats P6 in row 20, so Above enters at 20 and P6 moves down
    // to row 21.
    EXPECT_EQ(t.rows[20].leaderName, "Above");
    EXPECT_EQ(t.rows[21].leaderName, "P6");
}

// A newcomer takes the first row where its rate is at least as good and its tries are more. Twenty
// fails against Thirty on tries and then beats Half on both. Forty, at 0.9, is below both perfect
// kickers but goes ahead of Half. The result need not be sorted by rate: Five has 0.6 and still
// ends below Half's 0.5, because 5 tries are fewer than 10.
TEST(Leaders, ConvertsNeedABetterOrEqualRateAndMoreAttempts) {
    LeaderTable t;
    auto kicker = [](int tried, int good) {
        return statsOf({{st::convertAttempts, tried}, {st::convertsGood, good}});
    };
    offerLeader(t, 7, "Thirty", "T", kicker(30, 30));
    offerLeader(t, 7, "Half", "T", kicker(10, 5));
    offerLeader(t, 7, "Twenty", "T", kicker(20, 20)); // same rate, fewer tries than row 1
    offerLeader(t, 7, "Forty", "T", kicker(40, 36));  // more tries, lower rate
    offerLeader(t, 7, "Five", "T", kicker(5, 3));     // passes by every filled row
    EXPECT_EQ(names(t), (std::vector<std::string>{"Thirty", "Twenty", "Forty", "Half", "Five"}));
}

TEST(Leaders, EntryConditionsAndComputedValues) {
    // The scoring case adds up to six touchdowns at 6, two field goals at 3, three converts and
    // three singles: 36 + 6 + 3 + 3 = 48, with the five passing touchdowns left out. The field
    // goal average divides by goals, not tries: 120 / 3 = 40.
    struct Case {
        const char* what;
        int category;
        PlayerStatRow stats;
        bool qualifies;
        int value;      // value number checked
        float expected; // its value
    } cases[] = {
        {"19 passes", 1, statsOf({{st::passAttempts, 19}, {st::passCompletions, 19}}), false, 3,
         1.0f},
        {"20 passes, none caught", 1, statsOf({{st::passAttempts, 20}}), true, 3, 0.0f},
        {"scoring", 4,
         statsOf({{st::rushTouchdowns, 1},
                  {st::receivingTouchdowns, 1},
                  {st::fumbleReturnTouchdowns, 1},
                  {st::interceptionTouchdowns, 1},
                  {st::kickoffReturnTouchdowns, 1},
                  {st::puntReturnTouchdowns, 1},
                  {st::passTouchdowns, 5},
                  {st::fgGoodUnder20, 1},
                  {st::fgGood50Plus, 1},
                  {st::convertsGood, 3},
                  {st::puntSingles, 1},
                  {st::kickoffSingles, 1},
                  {st::fgSingles, 1}}),
         true, 5, 48.0f},
        {"passer's touchdowns score nothing", 4, statsOf({{st::passTouchdowns, 3}}), false, 5,
         0.0f},
        {"field goal average", 8,
         statsOf({{st::fgAttempts20to29, 2},
                  {st::fgGood20to29, 1},
                  {st::fgAttempts40to49, 2},
                  {st::fgGood40to49, 2},
                  {st::fgYards, 120}}),
         true, 4, 40.0f},
        {"kick-off average", 5, statsOf({{st::kickoffs, 4}, {st::kickoffYards, 250}}), true, 3,
         62.5f},
        {"rushing yards without carries", 2, statsOf({{st::rushYards, 8}}), true, 3, 0.0f},
        {"no sacks", 12, statsOf({{st::tackles, 3}}), false, 1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are computed even when the player does not qualify, as with 19 completions in
        // 19 passes giving 1.0, so both results are checked in every case. Rushing yards without a
        // carry give an average of 0 and no division by zero.
        LeaderCandidate v = leaderValues(c.category, c.stats);
        EXPECT_EQ(v.qualifies, c.qualifies);
        EXPECT_FLOAT_EQ(v.value[std::size_t(c.value)], c.expected);
    }
    // A passer with 20 attempts and no completion is never entered: no row is below 0.
    LeaderTable t;
    offerLeader(t, 1, "Zero", "T", statsOf({{st::passAttempts, 20}}));
    EXPECT_TRUE(names(t).empty());
}

// R. Runner and Q. Passer both have 45 rushing yards, so the screen also shows how a tie between
// teams is ordered. The season files say One and Two, while the screen is expected to print TEAM1
// and TEAM2: the team column does not use the season file's name.
struct LeadersScreen : ::testing::Test, StatsFixture {
    void SetUp() override {
        writeLeague(2, 1);
        writeSeason(1, {"One",
                        0,
                        0,
                        0,
                        0,
                        0,
                        {{"R. Runner",
                          {{st::rushCarries, 10},
                           {st::rushYards, 45},
                           {st::rushLong, 12},
                           {st::rushTouchdowns, 1}}},
                         {"K. Kicker", {{st::convertAttempts, 4}, {st::convertsGood, 3}}}}});
        writeSeason(2, {"Two",
                        0,
                        0,
                        0,
                        0,
                        0,
                        {{"Q. Passer",
                          {{st::passAttempts, 24},
                           {st::passCompletions, 14},
                           {st::passYards, 210},
                           {st::passTouchdowns, 2},
                           {st::passIntercepted, 1},
                           {st::rushCarries, 2},
                           {st::rushYards, 45}}}}});
    }
};

TEST_F(LeadersScreen, CategoryMenuAsksAgainThenShowsTheCategory) {
    // After the league comes text that is no number, then 15, which is past the last category, 14.
    // Both lead to another prompt. Category 2 is accepted and the last key ends the pause.
    keys("1"
         "abc\r"
         "15\r"
         "2\r"
         "k");
    displayLeagueLeaders(io, sp);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(row(1), "Name         Team           No.  Yds Avg.  L  TD");
    EXPECT_EQ(hp.screen.at(1, 1).fg, 14);
    EXPECT_EQ(row(2), "R. Runner    TEAM1           10   45  4.5  12  1");
    // The average is 45 / 2 = 22.5. The longest run and touchdowns were not set for this player
    // and show as 0.
    EXPECT_EQ(row(3), "Q. Passer    TEAM2            2   45 22.5   0  0");
    EXPECT_EQ(hp.screen.at(2, 1).fg, 15);
    EXPECT_EQ(row(4), "");
}

TEST_F(LeadersScreen, MenuTextAndRedo) {
    // The input ends at the repeated prompt, so the exception leaves the menu, the rejected answer
    // and the new prompt on the screen.
    keys("1"
         "x\r");
    EXPECT_THROW(displayLeagueLeaders(io, sp), EndOfInput);
    EXPECT_EQ(row(1), " (1) Passing");
    EXPECT_EQ(row(10), "(10) Punt Returns");
    EXPECT_EQ(row(14), "(14) Fumble Returns");
    EXPECT_EQ(row(20), "Enter the number of the stat catagory you wish to see leaders for (0 to "
                       "Exit)? x");
    EXPECT_EQ(row(21), "Redo from start");
    EXPECT_EQ(row(22).substr(0, 16), "Enter the number");
}

// Both visits use the same program state, so rows from the first would still be there if the table
// were not emptied. The second visit must list the kicker alone, with 3 / 4 = 0.750.
TEST_F(LeadersScreen, TableIsClearedOnEveryVisit) {
    keys("1"
         "1\r"
         "k");
    displayLeagueLeaders(io, sp);
    EXPECT_EQ(row(1), "Name         Team           Att Comp  %    YDS  TD INT");
    EXPECT_EQ(row(2), "Q. Passer    TEAM2           24  14  58.3  210   2   1");
    keys("1"
         "7\r"
         "k");
    displayLeagueLeaders(io, sp);
    EXPECT_EQ(row(1), "Name         Team          Att. Good   %");
    EXPECT_EQ(row(2), "K. Kicker    TEAM1           4    3  0.750");
    EXPECT_EQ(row(3), "");
}

// Zero leaves without a pause, so no further key is supplied, and the menu remains on the screen.
TEST_F(LeadersScreen, ZeroAtTheCategoryPromptReturns) {
    keys("1"
         "0\r");
    displayLeagueLeaders(io, sp);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    EXPECT_EQ(row(1), " (1) Passing");
}

} // namespace
