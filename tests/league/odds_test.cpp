// `duv odds` on small fixture leagues: the chances add up as they must, a team that has
// clinched or is out shows it, the runs go on from the playoffs the schedule holds, the
// output is the same for any number of threads, and the league is only read.
#include "common/datareader.hpp"
#include "common/league_lock.hpp"
#include "league/commands.hpp"
#include "league/odds.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <numeric>
#include <ostream>
#include <regex>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;
using nlohmann::json;

namespace {

struct CommandRun {
    int status = 0;
    std::string out, err;
};

template <class F> CommandRun run(F f) {
    std::ostringstream out, err;
    CommandRun r;
    r.status = f(out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

CommandRun odds(const TempDir& dir, int runs, int jobs = 1, bool asJson = true) {
    OddsOptions o;
    o.runs = runs;
    o.jobs = jobs;
    o.seedText = "11";
    o.json = asJson;
    return run(
        [&](std::ostream& out, std::ostream& err) { return runOdds(o, dir.path, out, err); });
}

json oddsJson(const TempDir& dir, int runs) {
    const CommandRun r = odds(dir, runs);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return json::parse(r.out);
}

CommandRun schedule(const TempDir& dir, std::vector<std::string> humans = {}) {
    ScheduleOptions o;
    o.seedText = "3";
    o.humans = std::move(humans);
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSchedule(o, dir.path, out, err); });
}

Schedule readBack(const TempDir& dir, const std::string& name) {
    return parseSchedule(dir.read(name), name);
}

// League 1 "ODDS LEAGUE" of teams in the given divisions (one division: all in one group).
struct Group {
    std::string name;
    int teams;
};
const char* const names[] = {"ALDER", "BIRCH", "CEDAR", "DOGWOOD", "ELM", "FIR", "GUM", "HAZEL"};

void writeLeague(const TempDir& dir, const std::vector<Group>& groups) {
    int n = 0;
    for (const Group& g : groups) n += g.teams;
    std::vector<std::string> l{"ODDS LEAGUE", std::to_string(n), std::to_string(groups.size())};
    for (const Group& g : groups) l.insert(l.end(), {g.name, std::to_string(g.teams)});
    l.insert(l.end(), {"36", "13"});
    for (int t = 0; t < n; ++t) {
        const std::string stem = std::string(names[t]).substr(0, 3);
        l.insert(l.end(), {names[t], names[t], stem + ".TM", stem + ".SEA"});
        dir.write(stem + ".TM", duv::testing::fixtureTeamFile(stem));
        dir.write(stem + ".SEA", duv::testing::fixtureSeasonFile(names[t], stem));
    }
    dir.write("DUV.DAT", duv::testing::crlf({"1", "ODDS.LGE"}));
    dir.write("ODDS.LGE", duv::testing::crlf(l));
    dir.write("GAME.DAT", duv::testing::fixtureGameData());
}

// Team t's season file with the standings figures of the games given (the players' records
// stay zero: the standings read only the header).
void writeSeasonHeaders(const TempDir& dir, const Schedule& s) {
    for (int t = 1; t <= s.teamCount(); ++t) {
        int won = 0, lost = 0, tied = 0, pf = 0, pa = 0;
        for (const ScheduleWeek& w : s.weeks)
            for (const ScheduledGame& g : w.games) {
                if (!g.result || (g.visitors != t && g.home != t)) continue;
                const int own = g.visitors == t ? g.result->visitorsScore : g.result->homeScore;
                const int other = g.visitors == t ? g.result->homeScore : g.result->visitorsScore;
                (own > other ? won : own < other ? lost : tied) += 1;
                pf += own;
                pa += other;
            }
        const std::string stem = std::string(names[t - 1]).substr(0, 3);
        std::string text = duv::testing::fixtureSeasonFile(names[t - 1], stem);
        // Lines 3 to 7 follow the player count's line.
        const std::size_t start = text.find("\r\n", text.find("\r\n") + 2) + 2;
        const std::size_t end = text.find(stem + "1\r\n");
        text.replace(
            start, end - start,
            duv::testing::crlf({" " + std::to_string(won) + " ", " " + std::to_string(lost) + " ",
                                " " + std::to_string(tied) + " ", " " + std::to_string(pf) + " ",
                                " " + std::to_string(pa) + " "}));
        dir.write(stem + ".SEA", text);
    }
}

// Six teams in one division, the schedule played but for its last week: the lower-numbered
// team wins every game (ALDER wins all, FIR loses all). The week left to play is one in which
// ALDER and BIRCH do not meet, so ALDER is first whatever happens, and FIR, with one game to
// play, cannot catch the four teams above it.
void writeLateSeason(const TempDir& dir) {
    writeLeague(dir, {{"ALL", 6}});
    ASSERT_EQ(schedule(dir).status, 0);
    Schedule s = readBack(dir, "ODDS.SCH");
    ASSERT_EQ(s.weeks.size(), 10u);
    auto meet = [](const ScheduleWeek& w, int a, int b) {
        for (const ScheduledGame& g : w.games)
            if ((g.visitors == a && g.home == b) || (g.visitors == b && g.home == a)) return true;
        return false;
    };
    auto left = std::find_if(s.weeks.begin(), s.weeks.end(),
                             [&](const ScheduleWeek& w) { return !meet(w, 1, 2); });
    ASSERT_NE(left, s.weeks.end());
    std::rotate(left, left + 1, s.weeks.end());
    for (std::size_t w = 0; w + 1 < s.weeks.size(); ++w)
        for (ScheduledGame& g : s.weeks[w].games)
            g.result = g.visitors < g.home ? GameOutcome{21, 7, ""} : GameOutcome{7, 21, ""};
    dir.write("ODDS.SCH", scheduleText(s));
    writeSeasonHeaders(dir, s);
}

double sumOf(const json& j, const char* key) {
    double sum = 0;
    for (const json& t : j["teams"]) sum += t[key].get<double>();
    return sum;
}

const json& teamOf(const json& j, const std::string& name) {
    for (const json& t : j["teams"])
        if (t["team"] == name) return t;
    static const json none;
    ADD_FAILURE() << "no team " << name;
    return none;
}

struct SumsCase {
    const char* name;
    std::vector<Group> groups;
    std::vector<std::string> humans;
    int playoffPlaces;
    bool late = false; // writeLateSeason instead of a fresh schedule
};

void PrintTo(const SumsCase& c, std::ostream* os) {
    *os << c.name;
}

class OddsSums : public ::testing::TestWithParam<SumsCase> {};

} // namespace

// Whatever the games give: one champion a run, two teams in the championship game, as many
// teams in the playoffs as it has places, one first place a division; a chance is never above
// the one it depends on, and expected wins lie between the wins held and those with every
// game left won.
TEST_P(OddsSums, TheChancesAddUpAsTheyMust) {
    const SumsCase& c = GetParam();
    TempDir dir("odds-sums");
    if (c.late) {
        writeLateSeason(dir);
    } else {
        writeLeague(dir, c.groups);
        ASSERT_EQ(schedule(dir, c.humans).status, 0);
    }
    const Schedule s = readBack(dir, "ODDS.SCH");
    const int runs = 6;
    const json j = oddsJson(dir, runs);
    EXPECT_EQ(j["type"], "odds");
    EXPECT_EQ(j["schemaVersion"], oddsSchemaVersion);
    EXPECT_EQ(j["league"], 1);
    EXPECT_EQ(j["runs"], runs);
    EXPECT_EQ(j["seed"], 11);
    ASSERT_EQ(j["teams"].size(), static_cast<std::size_t>(s.teamCount()));
    EXPECT_DOUBLE_EQ(sumOf(j, "champion"), 1.0);
    EXPECT_DOUBLE_EQ(sumOf(j, "championshipGame"), 2.0);
    EXPECT_DOUBLE_EQ(sumOf(j, "playoffs"), c.playoffPlaces);
    EXPECT_DOUBLE_EQ(sumOf(j, "firstPlace"), static_cast<double>(c.late ? 1 : c.groups.size()));
    for (std::size_t i = 0; i < j["teams"].size(); ++i) {
        const json& t = j["teams"][i];
        const int team = static_cast<int>(i + 1);
        SCOPED_TRACE(t.dump());
        EXPECT_EQ(t["team"], names[i]);
        EXPECT_LE(t["champion"], t["championshipGame"]);
        EXPECT_LE(t["championshipGame"], t["playoffs"]);
        EXPECT_LE(t["firstPlace"], t["playoffs"]);
        EXPECT_LE(t["playoffs"], 1.0);
        EXPECT_GE(t["champion"], 0.0);
        int won = 0, left = 0;
        for (const ScheduleWeek& w : s.weeks)
            for (const ScheduledGame& g : w.games) {
                if (g.visitors != team && g.home != team) continue;
                if (!g.result)
                    ++left;
                else if ((g.visitors == team) == (g.result->visitorsScore > g.result->homeScore))
                    ++won;
            }
        EXPECT_GE(t["expectedWins"], won);
        EXPECT_LE(t["expectedWins"], won + left);
    }
    // The games of the next week to play, each with the home team's chance.
    std::size_t next = 0;
    while (s.weeks[next].games.front().result) ++next;
    ASSERT_EQ(j["games"].size(), s.weeks[next].games.size());
    for (std::size_t k = 0; k < s.weeks[next].games.size(); ++k) {
        const json& g = j["games"][k];
        EXPECT_EQ(g["week"], next + 1);
        EXPECT_EQ(g["visitors"], names[s.weeks[next].games[k].visitors - 1]);
        EXPECT_EQ(g["home"], names[s.weeks[next].games[k].home - 1]);
        EXPECT_GE(g["homeWins"], 0.0);
        EXPECT_LE(g["homeWins"], 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Leagues, OddsSums,
                         ::testing::Values(
                             // Two divisions: the top three of EAST, both teams of WEST.
                             SumsCase{"two_divisions_at_week_0", {{"EAST", 4}, {"WEST", 2}}, {}, 5},
                             // A human's games are the computer's in the runs.
                             SumsCase{"one_division_with_a_human", {{"ALL", 5}}, {"B"}, 4},
                             SumsCase{"one_division_in_its_last_week", {}, {}, 4, true}),
                         [](const ::testing::TestParamInfo<SumsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Odds, ATeamThatHasClinchedShowsOneAndATeamThatIsOutZero) {
    TempDir dir("odds-clinched");
    writeLateSeason(dir);
    const json j = oddsJson(dir, 4);
    const json& alder = teamOf(j, "ALDER");
    EXPECT_EQ(alder["playoffs"], 1.0);
    EXPECT_EQ(alder["firstPlace"], 1.0);
    const json& fir = teamOf(j, "FIR");
    for (const char* key : {"playoffs", "firstPlace", "championshipGame", "champion"})
        EXPECT_EQ(fir[key], 0.0) << key;
    EXPECT_LE(fir["expectedWins"], 1.0);

    // The text shows a certainty as 100.0% or 0.0%, nothing else as either.
    const CommandRun text = odds(dir, 4, 1, false);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(std::regex_search(text.out, std::regex("\nALDER +[0-9.]+ +100\\.0% +100\\.0%")))
        << text.out;
    EXPECT_TRUE(std::regex_search(text.out, std::regex("\nFIR +[0-9.]+( +0\\.0%){4}\n")))
        << text.out;
    EXPECT_NE(text.out.find("ODDS LEAGUE (ODDS.LGE): 3 unplayed games and the playoffs\nplayed 4 "
                            "times (seed 11)\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nWeek 10: the home team's chance to win (a tie counts half)\n"),
              std::string::npos)
        << text.out;
}

// After the regular season the runs start from the brackets and the playoff results the
// schedule holds; once the champion is known every run ends with it.
TEST(Odds, TheRunsGoOnFromThePlayoffsTheScheduleHolds) {
    TempDir dir("odds-playoffs");
    duv::testing::writeFixtureLeague(dir); // EAST: Aville, Bton; WEST: Cford
    ScheduleOptions scheduleOptions;
    scheduleOptions.seedText = "3";
    SeasonOptions seasonOptions;
    seasonOptions.winProbabilityRollouts = 0; // not what these tests are about, and slow
    seasonOptions.oddsRuns = 0;
    seasonOptions.seedText = "4";
    PlayoffsOptions playoffsOptions;
    playoffsOptions.winProbabilityRollouts = 0; // not what these tests are about, and slow
    playoffsOptions.seedText = "5";
    auto ok = [](const CommandRun& r) {
        EXPECT_EQ(r.status, 0) << r.err;
        return r.status == 0;
    };
    ASSERT_TRUE(ok(run([&](std::ostream& out, std::ostream& err) {
        return runSchedule(scheduleOptions, dir.path, out, err);
    })));
    ASSERT_TRUE(ok(run([&](std::ostream& out, std::ostream& err) {
        return runSeason(seasonOptions, dir.path, out, err);
    })));
    // Cford coached by a human: the playoffs stop at its championship game.
    Schedule s = readBack(dir, "ONE.SCH");
    s.humans = {3};
    dir.write("ONE.SCH", scheduleText(s));
    ASSERT_TRUE(ok(run([&](std::ostream& out, std::ostream& err) {
        return runPlayoffs(playoffsOptions, dir.path, out, err);
    })));
    s = readBack(dir, "ONE.SCH");
    ASSERT_EQ(s.playoffs.size(), 2u);
    ASSERT_TRUE(s.playoffs[0].result);
    ASSERT_FALSE(s.playoffs[1].result);
    const int finalWinner = s.playoffs[0].result->visitorsScore > s.playoffs[0].result->homeScore
                                ? s.playoffs[0].visitors
                                : s.playoffs[0].home;
    const char* teams[] = {"Aville", "Bton", "Cford"};
    const char* seasons[] = {"AV.SEA", "BT.SEA", "CF.SEA"};

    json j = oddsJson(dir, 5);
    EXPECT_EQ(j["games"].size(), 0u);
    for (int t = 1; t <= 3; ++t) {
        const json& team = teamOf(j, teams[t - 1]);
        SCOPED_TRACE(team.dump());
        DataReader in = DataReader::fromText(dir.read(seasons[t - 1]), seasons[t - 1]);
        EXPECT_EQ(team["expectedWins"], readSeasonHeader(in).seasonWins);
        EXPECT_EQ(team["playoffs"], 1.0);
        EXPECT_EQ(team["firstPlace"], t == s.brackets[0].seeds[0] || t == 3 ? 1.0 : 0.0);
        EXPECT_EQ(team["championshipGame"], t == finalWinner || t == 3 ? 1.0 : 0.0);
    }
    EXPECT_DOUBLE_EQ(sumOf(j, "champion"), 1.0);

    s.humans.clear();
    dir.write("ONE.SCH", scheduleText(s));
    ASSERT_TRUE(ok(run([&](std::ostream& out, std::ostream& err) {
        return runPlayoffs(playoffsOptions, dir.path, out, err);
    })));
    const int champion = readBack(dir, "ONE.SCH").champion;
    ASSERT_NE(champion, 0);
    j = oddsJson(dir, 3);
    for (int t = 1; t <= 3; ++t)
        EXPECT_EQ(teamOf(j, teams[t - 1])["champion"], t == champion ? 1.0 : 0.0) << t;
    const CommandRun text = odds(dir, 3, 1, false);
    EXPECT_EQ(text.out.rfind("FIXTURE LEAGUE (ONE.LGE): the season is over\n", 0), 0u) << text.out;
}

TEST(Odds, TheSameSeedGivesTheSameOutputForAnyNumberOfThreadsAndWritesNothing) {
    TempDir dir("odds-jobs");
    writeLeague(dir, {{"EAST", 4}, {"WEST", 2}});
    ASSERT_EQ(schedule(dir).status, 0);
    const duv::testing::Files before = duv::testing::snapshot(dir.path);
    for (bool asJson : {false, true}) {
        const CommandRun one = odds(dir, 7, 1, asJson);
        ASSERT_EQ(one.status, 0) << one.err;
        for (int jobs : {2, 3, 8}) {
            const CommandRun many = odds(dir, 7, jobs, asJson);
            EXPECT_EQ(many.status, 0) << many.err;
            EXPECT_EQ(many.out, one.out) << jobs << " jobs";
        }
    }
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);
}

TEST(Odds, ALeagueWithoutAScheduleOrInUseIsRefused) {
    TempDir dir("odds-refused");
    duv::testing::writeFixtureLeague(dir);
    const duv::testing::Files before = duv::testing::snapshot(dir.path);
    CommandRun r = odds(dir, 3);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "duv odds: ONE.LGE has no schedule: duv schedule --league 1 draws one\n");
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);

    ASSERT_EQ(schedule(dir).status, 0);
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir.path, "duv season", holder);
    ASSERT_TRUE(lock);
    r = odds(dir, 3);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("duv odds: The league directory is in use by duv season"),
              std::string::npos)
        << r.err;
}
