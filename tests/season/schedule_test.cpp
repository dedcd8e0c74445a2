// The schedule: the properties of every drawn season over 2..10 teams and several lengths,
// the file's round trip and the messages for malformed files.
#include "common/datareader.hpp"
#include "season/schedule.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace duv {
namespace {

// A season length as a rule on the number of teams. It is a plain function pointer, so the lambdas
// in the table cannot capture anything.
struct Length {
    const char* name;
    int (*games)(int n);
};

// The lengths lie below, at and above whole double round robins, with remainders, so that part
// rounds are drawn too. For 4 teams "n-1" is 3 games, "4(n-1)" is 12 and "4(n-1)+3" is 15.
const Length lengths[] = {
    {"default", [](int n) { return defaultGamesPerTeam(n); }},
    {"one", [](int) { return 1; }},
    {"two", [](int) { return 2; }},
    {"three", [](int) { return 3; }},
    {"n-1", [](int n) { return n - 1; }},
    {"n", [](int n) { return n; }},
    {"2(n-1)+1", [](int n) { return 2 * (n - 1) + 1; }},
    {"2(n-1)+2", [](int n) { return 2 * (n - 1) + 2; }},
    {"3(n-1)", [](int n) { return 3 * (n - 1); }},
    {"4(n-1)", [](int n) { return 4 * (n - 1); }},
    {"4(n-1)+3", [](int n) { return 4 * (n - 1) + 3; }},
    {"18", [](int) { return 18; }},
};

TEST(ScheduleGeneration, EveryDrawnSeasonKeepsTheScheduleRules) {
    for (int n = 2; n <= 10; ++n)
        for (const Length& length : lengths)
            for (std::uint64_t seed : {1ull, 7ull, 20261215ull}) {
                const int g = length.games(n);
                SCOPED_TRACE(std::to_string(n) + " teams, " + length.name + " (" +
                             std::to_string(g) + " games), seed " + std::to_string(seed));
                SeededRandom rng(seed);
                // Each game fills two team places, so teams times games must be even: 5 teams with
                // 3 games need 15 places, which no whole number of games fills. The generator and
                // the message function must agree on this.
                if (n % 2 != 0 && g % 2 != 0) {
                    EXPECT_THROW(generateWeeks(n, g, rng), std::invalid_argument);
                    EXPECT_NE(gamesPerTeamProblem(n, g), "");
                    continue;
                }
                ASSERT_EQ(gamesPerTeamProblem(n, g), "");
                const std::vector<ScheduleWeek> weeks = generateWeeks(n, g, rng);
                // A team missing from a map reads as 0, so one without any home or away game is
                // still counted properly below.
                std::map<int, int> home, away;
                // The order in the key matters: 1 at 2 and 2 at 1 are counted apart, which the
                // hosting check below needs.
                std::map<std::pair<int, int>, int> pairings; // (visitors, home)
                for (std::size_t w = 0; w < weeks.size(); ++w) {
                    // Starts empty for each week; insert reports false for a team already in it,
                    // which means it was given two games in that week.
                    std::set<int> playing;
                    ASSERT_FALSE(weeks[w].games.empty()) << "week " << w + 1 << " is empty";
                    for (const ScheduledGame& game : weeks[w].games) {
                        ASSERT_GE(game.visitors, 1);
                        ASSERT_LE(game.visitors, n);
                        ASSERT_GE(game.home, 1);
                        ASSERT_LE(game.home, n);
                        ASSERT_NE(game.visitors, game.home);
                        EXPECT_TRUE(playing.insert(game.visitors).second)
                            << "team " << game.visitors << " twice in week " << w + 1;
                        EXPECT_TRUE(playing.insert(game.home).second)
                            << "team " << game.home << " twice in week " << w + 1;
                        EXPECT_FALSE(game.result);
                        ++away[game.visitors];
                        ++home[game.home];
                        ++pairings[{game.visitors, game.home}];
                    }
                    // An odd number of teams always leaves someone out.
                    if (n % 2 != 0) {
                        EXPECT_LT(static_cast<int>(playing.size()), n);
                    }
                }
                for (int t = 1; t <= n; ++t) {
                    EXPECT_EQ(home[t] + away[t], g) << "team " << t;
                    // Home and away add up to the number of games, so an even length forces them
                    // equal: 18 games are 9 and 9, while 7 are 4 and 3.
                    EXPECT_LE(std::abs(home[t] - away[t]), 1) << "team " << t;
                }
                // Only whole double round robins can share the hosting evenly. For 4 teams that is
                // 6 games, so 12 games give 2 for each ordered pair.
                if (g % defaultGamesPerTeam(n) == 0) {
                    // Every team hosts every other equally often.
                    const int each = g / defaultGamesPerTeam(n);
                    for (int a = 1; a <= n; ++a)
                        for (int b = 1; b <= n; ++b)
                            if (a != b) {
                                // The extra parentheses keep the macro from splitting its argument
                                // at the comma inside the braces.
                                EXPECT_EQ((pairings[{a, b}]), each) << a << " at " << b;
                            }
                }
                if (g == defaultGamesPerTeam(n)) {
                    // The double round robin in as few weeks as it can: one game a team a week,
                    // or with an odd number of teams one bye each per half.
                    EXPECT_EQ(static_cast<int>(weeks.size()), n % 2 == 0 ? g : 2 * n);
                    // Five teams play 8 games each, 20 in all, at most two a week, which takes 10
                    // weeks. Each team therefore sits out 10 - 8 = 2 of them.
                    if (n % 2 != 0) {
                        Schedule s;
                        s.teams.assign(static_cast<std::size_t>(n), "T");
                        s.weeks = weeks;
                        std::map<int, int> byes;
                        // byesOf counts weeks from 1, unlike the index of the vector. The teams
                        // and the weeks are all that is filled in for it.
                        for (int w = 1; w <= static_cast<int>(weeks.size()); ++w)
                            for (int t : byesOf(s, w)) ++byes[t];
                        for (int t = 1; t <= n; ++t) {
                            EXPECT_EQ(byes[t], 2) << "team " << t;
                        }
                    }
                }
            }
}

// Reduces a season to pairs that can be compared. The pair (0, 0) closes each week and cannot be a
// game, as teams count from 1, so the same games split into other weeks compare unequal.
std::vector<std::pair<int, int>> flat(const std::vector<ScheduleWeek>& weeks) {
    std::vector<std::pair<int, int>> games;
    for (const ScheduleWeek& w : weeks) {
        for (const ScheduledGame& g : w.games) games.emplace_back(g.visitors, g.home);
        games.emplace_back(0, 0);
    }
    return games;
}

TEST(ScheduleGeneration, TheSameSeedGivesTheSameSeasonAndAnotherSeedAnotherOrder) {
    // Three separate generators: a draw moves its generator on, so using one twice would not start
    // from the same state.
    SeededRandom a(42), b(42), c(43);
    const auto first = flat(generateWeeks(8, 14, a));
    EXPECT_EQ(first, flat(generateWeeks(8, 14, b)));
    EXPECT_NE(first, flat(generateWeeks(8, 14, c)));
}

TEST(ScheduleGeneration, RefusesWhatCannotBeScheduled) {
    EXPECT_NE(gamesPerTeamProblem(1, 2), "");
    EXPECT_NE(gamesPerTeamProblem(4, 0), "");
    EXPECT_NE(gamesPerTeamProblem(maxScheduleTeams + 1, 2), "");
    // The full text is compared here, because the message has to give the number of teams and the
    // reason.
    EXPECT_EQ(gamesPerTeamProblem(5, 3),
              "with an odd number of teams (5) every team can play the same number of games only "
              "when it is even");
}

// A schedule with awkward values: a comma in a team name, the largest 64-bit seed, a tied game
// without a record. It has playoffs and a champion although one regular game is open, so it serves
// the file format and is no season that could come about by play.
Schedule sampleSchedule() {
    Schedule s;
    s.leagueFile = "MAPLE.LGE";
    s.teams = {"GULLHAVEN", "QUILL, MOUTH", "RAVEN"};
    s.seed = 18446744073709551615ull;
    s.gamesPerTeam = 2;
    s.humans = {2};
    SeededRandom rng(5);
    // Three teams with two games each make three games. Only one fits in a week, so there are
    // three weeks with one game and one bye, and both results below have a game to go to.
    s.weeks = generateWeeks(3, 2, rng);
    s.weeks[0].games[0].result = GameOutcome{24, 17, "game-0001.json"};
    s.weeks[1].games[0].result = GameOutcome{3, 3, ""};
    s.brackets = {{"EAST", {1, 3}}};
    s.playoffs = {{3, 1, GameOutcome{10, 14, "playoff-MAPLE-1.json"}}};
    s.champion = 1;
    return s;
}

TEST(ScheduleFile, WritesCrLfLinesAndReadsBackWhatItWrote) {
    const Schedule s = sampleSchedule();
    const std::string text = scheduleText(s);
    EXPECT_TRUE(text.starts_with("DUV SCHEDULE 1\r\nLEAGUE,MAPLE.LGE\r\n"));
    // The name is written without quotes and runs to the end of the line, so its comma must
    // survive reading.
    EXPECT_NE(text.find("\r\nTEAM,2,QUILL, MOUTH\r\nTEAM,3,RAVEN\r\nHUMAN,2\r\nWEEK,1\r\n"),
              std::string::npos);
    // Starts at the score, because which teams meet in that week depends on the draw.
    EXPECT_NE(text.find(",24,17,game-0001.json\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nBYE,"), std::string::npos);
    EXPECT_TRUE(text.ends_with("PLAYOFFS\r\nBRACKET,EAST\r\nSEEDS,1,3\r\n"
                               "PLAYOFF,3,1,10,14,playoff-MAPLE-1.json\r\nCHAMPION,1\r\n"));
    const Schedule back = parseSchedule(text, "MAPLE.SCH");
    // Writing the parsed schedule again must give the same bytes, which covers each value that is
    // written, not just the fields compared below.
    EXPECT_EQ(scheduleText(back), text);
    EXPECT_EQ(back.teams, s.teams);
    EXPECT_EQ(back.seed, s.seed);
    EXPECT_EQ(back.humans, s.humans);
    // Two of the three regular games have results, so the season is not over; the playoff game is
    // not counted here.
    EXPECT_EQ(back.playedRegularGames(), 2);
    EXPECT_FALSE(back.regularSeasonOver());
    EXPECT_TRUE(back.anyPlayed());
    EXPECT_EQ(back.champion, 1);
    // The ending of the league file is replaced, and a name without one gets the ending added.
    EXPECT_EQ(scheduleFileName("MAPLE.LGE"), "MAPLE.SCH");
    EXPECT_EQ(scheduleFileName("odd"), "odd.SCH");
}

TEST(ScheduleFile, MalformedFilesAreRefusedNamingTheLine) {
    const std::string head = "DUV SCHEDULE 1\r\nLEAGUE,L.LGE\r\nSEED,1\r\nGAMES,2\r\n"
                             "TEAM,1,A\r\nTEAM,2,B\r\nTEAM,3,C\r\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "line 1: the file is empty"},
        {"SCHEDULE\r\n", "line 1: not a schedule file"},
        {head + "WEEK,1\r\nGAME,1,4\r\n", "line 9: a team number must be a whole number 1..3"},
        {head + "WEEK,1\r\nGAME,1,1\r\n", "line 9: a team cannot play itself"},
        {head + "WEEK,1\r\nGAME,1,2\r\nGAME,3,1\r\n", "line 10: a team plays twice in week 1"},
        {head + "WEEK,2\r\n", "line 8: the weeks must be numbered 1, 2, ... in order"},
        {head + "GAME,1,2\r\n", "line 8: a game outside a week"},
        {head + "WEEK,1\r\nGAME,1,2,7,x,\r\n", "a score must be a whole number 0..9999, not \"x\""},
        {head + "WEEK,1\r\nGAME,1,2,7,-1,\r\n", "a score must be a whole number 0..9999"},
        {head + "WEEK,1\r\nGAME,1,2,7,3,../x.json\r\n", "is not a plain file name"},
        {head + "WEEK,1\r\nGAME,1,2,7,3\r\n", "line 9: a game is visitors,home or"},
        {head + "HUMAN,2\r\nHUMAN,2\r\n", "line 9: team 2 is named twice"},
        {head + "TEAM,5,E\r\n", "the teams must be numbered 1, 2, ... in order"},
        {head + "WEEK,1\r\nPLAYOFFS\r\nBRACKET,X\r\nSEEDS,1,2\r\nPLAYOFF,1,2,7,7,\r\n",
         "a playoff game cannot end tied"},
        {head + "PLAYOFF,1,2\r\n", "a playoff game before the seeds"},
        {head + "NONSENSE\r\n", "unknown line \"NONSENSE\""},
        {"DUV SCHEDULE 1\r\nLEAGUE,L.LGE\r\nSEED,1\r\n", "line 4: the LEAGUE, SEED or GAMES"},
        {"DUV SCHEDULE 1\r\nLEAGUE,L.LGE\r\nSEED,1\r\nGAMES,2\r\nTEAM,1,A\r\n",
         "a schedule needs two teams at least"},
        {"DUV SCHEDULE 1\r\nLEAGUE,../L.LGE\r\n", "line 2: the league file name is not plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseSchedule(c.text, "L.SCH");
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Some messages above leave the line number out, so this checks for each case that the
            // error opens with the file name passed in and a line.
            EXPECT_TRUE(std::string(e.what()).starts_with("L.SCH: line ")) << e.what();
        }
    }
}

TEST(ScheduleFile, BelongsToTheLeagueWhoseTeamsItLists) {
    Schedule s = sampleSchedule();
    LeagueFile league;
    league.teamCount = 3;
    league.teams = {{"GULLHAVEN", "", "", ""}, {"QUILL, MOUTH", "", "", ""}, {"RAVEN", "", "", ""}};
    EXPECT_NO_THROW(requireScheduleMatchesLeague(s, league, "MAPLE.LGE"));
    // Changes one name and leaves the count at three, so the refusal must come from comparing the
    // names.
    league.teams[2].name = "CROW";
    EXPECT_THROW(requireScheduleMatchesLeague(s, league, "MAPLE.LGE"), DataError);
}

} // namespace
} // namespace duv
