// A season lived week by week on the small fixture league: the scheduled season, a human-coached
// game through `duv next` (a robot at the keyboard), the playoffs, the next season, and a kill
// in the middle of a scheduled week.
#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "common/platform.hpp"
#include "game/batch/simulate.hpp"
#include "league/commands.hpp"
#include "league/new_season.hpp"
#include "season/boxscore.hpp"
#include "season/fold_log.hpp"
#include "season/game_in_play.hpp"
#include "season/game_record.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

const char* seasonFiles[] = {"AV.SEA", "BT.SEA", "CF.SEA"};

Schedule readBack(const TempDir& dir) {
    return parseSchedule(dir.read("ONE.SCH"), "ONE.SCH");
}

SeasonStatsFile seasonOf(const TempDir& dir, const char* name) {
    DataReader in = DataReader::fromText(dir.read(name), name);
    return readSeasonStats(in);
}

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

CommandRun makeSchedule(const TempDir& dir, std::vector<std::string> humans = {}) {
    ScheduleOptions o;
    o.seedText = "3";
    o.humans = std::move(humans);
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSchedule(o, dir.path, out, err); });
}

// The games played out from each play's state in these tests: fewer than a season plays, so
// that a whole season and its playoffs stay quick under the sanitizers.
constexpr int testRollouts = 20;

CommandRun season(const TempDir& dir, int weeks = 0, bool winProbability = true) {
    SeasonOptions o;
    o.seedText = "4";
    o.weeks = weeks;
    o.winProbabilityRollouts = winProbability ? testRollouts : 0;
    o.oddsRuns = 0; // the week's chances have tests of their own
    return run(
        [&](std::ostream& out, std::ostream& err) { return runSeason(o, dir.path, out, err); });
}

CommandRun playoffs(const TempDir& dir, bool winProbability = true) {
    PlayoffsOptions o;
    o.seedText = "5";
    o.winProbabilityRollouts = winProbability ? testRollouts : 0;
    return run(
        [&](std::ostream& out, std::ostream& err) { return runPlayoffs(o, dir.path, out, err); });
}

// The schedule, the fold log, the records and the season files tell the same story: every
// played game of the schedule is folded once, its record kept, and each team's season file
// holds exactly its scheduled games' results.
void expectOneStory(const TempDir& dir) {
    const Schedule s = readBack(dir);
    std::map<int, std::array<int, 5>> expected; // team -> wins, losses, ties, for, against
    int played = 0;
    for (const ScheduleWeek& w : s.weeks)
        for (const ScheduledGame& g : w.games) {
            if (!g.result) continue;
            ++played;
            const int v = g.result->visitorsScore, h = g.result->homeScore;
            auto& a = expected[g.visitors];
            auto& b = expected[g.home];
            a[v > h ? 0 : v < h ? 1 : 2] += 1;
            b[h > v ? 0 : h < v ? 1 : 2] += 1;
            a[3] += v;
            a[4] += h;
            b[3] += h;
            b[4] += v;
            if (!g.result->record.empty()) {
                EXPECT_TRUE(fs::exists(dir.path / "GAMES" / g.result->record)) << g.result->record;
            }
        }
    EXPECT_EQ(static_cast<int>(readFoldLog(dir.path).size()), played);
    for (int t = 1; t <= 3; ++t) {
        const SeasonStatsFile f = seasonOf(dir, seasonFiles[t - 1]);
        SCOPED_TRACE(seasonFiles[t - 1]);
        EXPECT_EQ(f.seasonWins, expected[t][0]);
        EXPECT_EQ(f.seasonLosses, expected[t][1]);
        EXPECT_EQ(f.seasonTies, expected[t][2]);
        EXPECT_EQ(f.seasonPointsFor, expected[t][3]);
        EXPECT_EQ(f.seasonPointsAgainst, expected[t][4]);
    }
}

// A coach at the keyboard: P on the set-up screen as the program left it, Q on the line-up
// screens, plays from its own seed at the menus, and `finish` at the post-game menu (3 saves).
class RobotCoach final : public Keyboard {
  public:
    RobotCoach(const Screen& screen, std::uint64_t seed, char finish)
        : screen_(screen), rng_(seed), finish_(finish) {}
    int getKey() override {
        if (++taken_ > 60000) throw EndOfInput{};
        const std::string line = screen_.rowTrimmed(24);
        if (screen_.rowText(21).find("P Play Game") != std::string::npos) {
            setUpShown = screen_.rowText(11);
            return 'P';
        }
        if (line.starts_with("1 PRINT STATS")) return finish_;
        if (line.starts_with("1 RUN  2 SHORT PASS")) {
            ++offenceMenus;
            return any("1111222333444557KN6");
        }
        if (line.starts_with("DEFENSE:")) return any("1234556");
        if (screen_.rowTrimmed(23).starts_with("(Q)UIT")) return 'Q';
        if (line.starts_with("RUSHER")) return any("1234567");
        if (line.starts_with("RECEIVER")) return any("234567");
        if (line.starts_with("1 DECLINE")) return any("12");
        return any("12345678 \r");
    }
    int offenceMenus = 0;
    std::string setUpShown;

  private:
    int any(std::string_view keys) {
        return keys[static_cast<std::size_t>(rng_.nextBits() % keys.size())];
    }
    const Screen& screen_;
    SeededRandom rng_;
    char finish_;
    long taken_ = 0;
};

// `duv next` with the robot at a headless screen.
struct NextRun : CommandRun {
    int offenceMenus = 0;
    std::string setUp; // row 11 of the set-up screen as the robot found it
};

NextRun next(const TempDir& dir, char finish = '3') {
    HeadlessPlatform hp;
    hp.useSeeded = true;
    hp.seeded = SeededRandom(8);
    RobotCoach robot(hp.screen, 9, finish);
    InteractiveRunner runner = [&](const std::function<void(Platform&)>& body) {
        Platform io = hp.platform();
        Platform p{io.screen, robot, io.random, io.speaker, io.printer, io.launcher, dir.path};
        try {
            body(p);
        } catch (const ProgramExit& e) {
            return e.status;
        }
        return 0;
    };
    NextRun r;
    NextOptions options;
    options.winProbabilityRollouts = testRollouts;
    static_cast<CommandRun&>(r) = run([&](std::ostream& out, std::ostream& err) {
        return runNext(options, dir.path, out, err, runner);
    });
    r.offenceMenus = robot.offenceMenus;
    r.setUp = robot.setUpShown;
    return r;
}

} // namespace

TEST(LeagueSeason, AWholeSeasonPlayoffsAndTheNextSeason) {
    TempDir dir("league-season");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir).status, 0);
    const Schedule drawn = readBack(dir);
    ASSERT_EQ(drawn.weeks.size(), 6u);

    // Two weeks, each with its results and the standings after it.
    CommandRun r = season(dir, 2);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Week 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Week 2\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Week 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("EAST"), std::string::npos) << r.out;
    EXPECT_EQ(readBack(dir).playedRegularGames(), 2);
    expectOneStory(dir);

    // The rest; the schedule's pairings stay as drawn.
    r = season(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Week 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Week 6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The regular season is over: duv playoffs --league 1 plays the playoffs."),
              std::string::npos)
        << r.out;
    const Schedule played = readBack(dir);
    EXPECT_TRUE(played.regularSeasonOver());
    // The final standings, ranked and with column headings: EAST's two teams in the order
    // the playoffs seed them below.
    const std::size_t east = r.out.rfind("EAST\nTeam ");
    ASSERT_NE(east, std::string::npos) << r.out;
    std::istringstream lines(r.out.substr(east));
    std::string line, first, second;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_NE(line.find("     W     L     T    PF    PA   Pts"), std::string::npos) << line;
    lines >> first;
    std::getline(lines, line);
    lines >> second;
    for (std::size_t w = 0; w < 6; ++w) {
        EXPECT_EQ(played.weeks[w].games[0].visitors, drawn.weeks[w].games[0].visitors);
        EXPECT_EQ(played.weeks[w].games[0].home, drawn.weeks[w].games[0].home);
    }
    expectOneStory(dir);
    // Nothing left to play.
    r = season(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Week "), std::string::npos) << r.out;

    // The playoffs: EAST (two teams) plays its final, WEST's one team waits in the
    // championship. Not folded: the season files stay as they are.
    std::map<std::string, std::string> seasonsBefore;
    for (const char* f : seasonFiles) seasonsBefore[f] = dir.read(f);
    const std::string statsBefore = dir.read("STATS.DAT");
    r = playoffs(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Seeds EAST: 1. " + first + ", 2. " + second + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("EAST FINAL: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("CHAMPIONSHIP: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Champion: "), std::string::npos) << r.out;
    const Schedule done = readBack(dir);
    ASSERT_NE(done.champion, 0);
    ASSERT_EQ(done.playoffs.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        ASSERT_TRUE(done.playoffs[k].result);
        EXPECT_NE(done.playoffs[k].result->visitorsScore, done.playoffs[k].result->homeScore);
        if (!done.playoffs[k].result->record.empty()) {
            EXPECT_EQ(done.playoffs[k].result->record,
                      "playoff-ONE-" + std::to_string(k + 1) + ".json");
        }
    }
    for (const char* f : seasonFiles) EXPECT_EQ(dir.read(f), seasonsBefore[f]) << f;
    EXPECT_EQ(dir.read("STATS.DAT"), statsBefore);
    expectOneStory(dir);
    // Every record kept, of the season and of the playoffs, carries the win-probability line,
    // and the box score shows it.
    std::vector<std::string> records;
    for (const ScheduleWeek& w : done.weeks)
        for (const ScheduledGame& g : w.games)
            if (g.result) records.push_back(g.result->record);
    for (const PlayoffGame& g : done.playoffs)
        if (g.result && !g.result->record.empty()) records.push_back(g.result->record);
    ASSERT_GE(records.size(), 6u);
    for (const std::string& name : records) {
        const GameRecord record = readGameRecord(dir.path / "GAMES" / name);
        ASSERT_TRUE(record.winProbability) << name;
        EXPECT_EQ(record.winProbability->rollouts, testRollouts) << name;
        for (const GameRecord::Play& p : record.plays) EXPECT_TRUE(p.winProbability) << name;
        const std::string box = boxScoreText(record, name);
        EXPECT_NE(box.find("\nWIN PROBABILITY ("), std::string::npos) << box;
        EXPECT_NE(box.find("\n  Before the game "), std::string::npos) << box;
        // The biggest swing may come in a quarter ("Q3") or in overtime ("OT").
        const std::size_t swings = box.find("\n  Biggest swings\n    ");
        ASSERT_NE(swings, std::string::npos) << box;
        const std::string period = box.substr(swings + 22, 2);
        EXPECT_TRUE(period[0] == 'Q' || period == "OT") << box;
        EXPECT_NE(box.find("\n  Excitement "), std::string::npos) << box;
    }
    // Played again: the champion is kept, nothing more is played.
    r = playoffs(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readBack(dir).champion, done.champion);
    EXPECT_NE(r.out.find("Champion: " + done.teams[static_cast<std::size_t>(done.champion - 1)]),
              std::string::npos);

    // The next season.
    r = run(
        [&](std::ostream& out, std::ostream& err) { return runNewSeason(dir.path, 1, out, err); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.path / "HISTORY" / "ONE-1" / "ONE.SCH"));
    // new-season drew the next season's schedule, as long as the last, nothing played.
    EXPECT_EQ(readBack(dir).gamesPerTeam, done.gamesPerTeam);
    EXPECT_FALSE(readBack(dir).anyPlayed());
    EXPECT_EQ(dir.read("AV.SEA"), duv::testing::fixtureSeasonFile("Aville", "Ava"));
    // Another schedule drawn in its place.
    EXPECT_EQ(makeSchedule(dir).status, 0);
}

TEST(LeagueSeason, AHumanCoachedGameWaitsForDuvNext) {
    TempDir dir("league-human");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir, {"Bton"}).status, 0);
    CommandRun r = season(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("is coached by a human: duv next --league 1 plays it in the terminal."),
              std::string::npos)
        << r.out;
    Schedule s = readBack(dir);
    const std::size_t week = [&] {
        for (std::size_t w = 0; w < s.weeks.size(); ++w)
            if (!s.weeks[w].games[0].result) return w;
        return s.weeks.size();
    }();
    ASSERT_LT(week, s.weeks.size());
    const ScheduledGame waiting = s.weeks[week].games[0];
    EXPECT_TRUE(waiting.visitors == 2 || waiting.home == 2);
    // `duv season` again does not pass it.
    r = season(dir);
    EXPECT_EQ(readBack(dir).playedRegularGames(), s.playedRegularGames());

    // Left at the post-game menu without saving: nothing recorded.
    NextRun n = next(dir, '5');
    EXPECT_EQ(n.status, 0) << n.err;
    EXPECT_NE(n.out.find("The game was not saved: nothing was recorded"), std::string::npos)
        << n.out;
    EXPECT_EQ(readBack(dir).playedRegularGames(), s.playedRegularGames());

    // Saved: folded, and its result in the schedule.
    n = next(dir);
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_GT(n.offenceMenus, 5);                         // the human side was the robot's
    EXPECT_NE(n.setUp.find("Aville"), std::string::npos); // the teams were chosen for it
    const Schedule after = readBack(dir);
    EXPECT_EQ(after.playedRegularGames(), s.playedRegularGames() + 1);
    ASSERT_TRUE(after.weeks[week].games[0].result);
    EXPECT_NE(n.out.find("Week " + std::to_string(week + 1)), std::string::npos) << n.out;
    expectOneStory(dir);
    // The human's game has its win-probability line too, played out by the computer.
    const GameRecord played =
        readGameRecord(dir.path / "GAMES" / after.weeks[week].games[0].result->record);
    ASSERT_TRUE(played.winProbability);
    for (const GameRecord::Play& p : played.plays) EXPECT_TRUE(p.winProbability);
}

// What ran between the save of `duv next` and its fold.
const TempDir* gapDir = nullptr;
std::optional<GameInPlay> inPlayInGap;
std::vector<std::pair<std::string, CommandRun>> gapRuns;

TEST(LeagueSeason, NoWriterGetsBetweenTheSaveOfDuvNextAndItsFold) {
    TempDir dir("league-next-gap");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir, {"Bton"}).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const int played = readBack(dir).playedRegularGames();
    gapDir = &dir;
    inPlayInGap.reset();
    gapRuns.clear();
    setNextSavedHookForTests([] {
        inPlayInGap = scheduledGameInPlay(gapDir->path, "ONE.LGE");
        // A quick game of the two other teams saved over STATS.DAT, and a scheduled run.
        SimulateOptions quick;
        quick.visitors = "Aville";
        quick.home = "Cford";
        quick.seedText = "6";
        quick.save = true;
        gapRuns.emplace_back("duv simulate --save", run([&](std::ostream& out, std::ostream& err) {
                                 return runSimulate(quick, gapDir->path, out, err);
                             }));
        gapRuns.emplace_back("duv season", season(*gapDir));
    });
    const NextRun n = next(dir);
    setNextSavedHookForTests(nullptr);
    ASSERT_EQ(n.status, 0) << n.err;
    ASSERT_EQ(gapRuns.size(), 2u);
    for (const auto& [command, r] : gapRuns) {
        EXPECT_EQ(r.status, 1) << command << ": " << r.out;
        EXPECT_NE(r.err.find("in use"), std::string::npos) << command << ": " << r.err;
    }
    // The game was in play, and the human's game is the one recorded.
    ASSERT_TRUE(inPlayInGap);
    EXPECT_EQ(inPlayInGap->leagueFileName, "ONE.LGE");
    EXPECT_EQ(inPlayInGap->pid, static_cast<long>(::getpid()));
    EXPECT_NE(inPlayInGap->game.find("Bton"), std::string::npos) << inPlayInGap->game;
    EXPECT_EQ(readBack(dir).playedRegularGames(), played + 1);
    expectOneStory(dir);
    EXPECT_NE(dir.read("STATS.DAT").find("BT.SEA"), std::string::npos);
    // Folded: no game in play any more.
    EXPECT_FALSE(scheduledGameInPlay(dir.path));
    EXPECT_FALSE(fs::exists(dir.path / "ONE.PLAYING"));
}

TEST(LeagueSeason, AGameInPlayIsMarkedAndASecondDuvNextWaitsForIt) {
    TempDir dir("league-next-marker");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir, {"Bton"}).status, 0);
    ASSERT_EQ(season(dir).status, 0);
    const int played = readBack(dir).playedRegularGames();
    {
        // Another `duv next` of the league at its game.
        std::string error;
        std::optional<GameInPlay> playing;
        const auto other =
            GameInPlayMarker::begin(dir.path, "ONE.LGE", "Week 2: Aville at Bton", error, playing);
        ASSERT_TRUE(other) << error;
        EXPECT_FALSE(playing);
        const auto inPlay = scheduledGameInPlay(dir.path);
        ASSERT_TRUE(inPlay);
        EXPECT_EQ(inPlay->game, "Week 2: Aville at Bton");
        EXPECT_EQ(inPlay->leagueFileName, "ONE.LGE");
        EXPECT_FALSE(scheduledGameInPlay(dir.path, "TWO.LGE"));
        const NextRun n = next(dir);
        EXPECT_EQ(n.status, 1);
        EXPECT_NE(n.err.find("Week 2: Aville at Bton is being played (process " +
                             std::to_string(::getpid()) + "): finish that game first"),
                  std::string::npos)
            << n.err;
        EXPECT_EQ(readBack(dir).playedRegularGames(), played);
    }
    // A marker nobody holds was left by a kill: no game is in play, and the next game goes on.
    dir.write("ONE.PLAYING", "DUV PLAYING 1\n99999\nONE.LGE\nWeek 2: Aville at Bton\n");
    EXPECT_FALSE(scheduledGameInPlay(dir.path));
    const NextRun n = next(dir);
    ASSERT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(readBack(dir).playedRegularGames(), played + 1);
    EXPECT_FALSE(fs::exists(dir.path / "ONE.PLAYING"));
}

// What the programs found while `duv season` played a week, before it wrote it.
struct WeekGap {
    bool readerGotTheLock = false;
    CommandRun secondSeason, playoffsRun;
};
std::vector<WeekGap> weekGaps;
const TempDir* weekGapDir = nullptr;

// `duv season` holds the league's lock only while it writes a week: while it plays one, a
// reader takes the lock at once, while a second long run (`duv season`, `duv playoffs`) is
// refused; a game of the week recorded by another program meanwhile stops the run before it
// writes the week.
TEST(LeagueSeason, ALongRunLocksTheLeagueOnlyToWriteAWeek) {
    TempDir dir("league-week-lock");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir).status, 0);
    weekGapDir = &dir;
    weekGaps.clear();
    setSeasonWeekPlayedHookForTests([](int) {
        WeekGap gap;
        std::string holder;
        gap.readerGotTheLock =
            LeagueLock::tryAcquire(weekGapDir->path, "a reader", holder).has_value();
        gap.secondSeason = season(*weekGapDir, 1, false);
        gap.playoffsRun = playoffs(*weekGapDir, false);
        weekGaps.push_back(gap);
    });
    const CommandRun r = season(dir, 2, false);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(weekGaps.size(), 2u);
    for (const WeekGap& gap : weekGaps) {
        EXPECT_TRUE(gap.readerGotTheLock);
        for (const CommandRun* refused : {&gap.secondSeason, &gap.playoffsRun}) {
            EXPECT_EQ(refused->status, 1);
            EXPECT_NE(refused->err.find("in use by duv season (process"), std::string::npos)
                << refused->err;
        }
    }
    expectOneStory(dir);

    // Week 3's first game recorded by another program while the run plays the week.
    const auto before = duv::testing::snapshot(dir.path);
    setSeasonWeekPlayedHookForTests([](int week) {
        Schedule s = readBack(*weekGapDir);
        ScheduledGame& g = s.weeks[static_cast<std::size_t>(week - 1)].games[0];
        g.result = GameOutcome{1, 2, ""};
        weekGapDir->write("ONE.SCH", scheduleText(s));
    });
    const CommandRun stopped = season(dir, 1, false);
    setSeasonWeekPlayedHookForTests(nullptr);
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.err.find("week 3 was played but not recorded: "), std::string::npos)
        << stopped.err;
    EXPECT_NE(stopped.err.find("was recorded by another program meanwhile"), std::string::npos)
        << stopped.err;
    // Nothing of the week was written but the other program's result.
    auto after = duv::testing::snapshot(dir.path);
    after.erase("ONE.SCH");
    auto expected = before;
    expected.erase("ONE.SCH");
    EXPECT_TRUE(after == expected);
}

// The child runs `duv season`; the write-step hook kills it at `step` of its `write`-th group
// write (step 0 starts a group write).
int killWrite = 0, killStep = 0, writesSeen = 0;

TEST(LeagueSeason, AKillDuringAScheduledWeekLeavesOneStory) {
    TempDir dir("league-kill");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir).status, 0);
    const auto before = duv::testing::snapshot(dir.path);
    for (int step = 1; step <= 14; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of the second fold");
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
        for (const auto& [name, text] : before) dir.write(name, text);
        const pid_t pid = ::fork();
        if (pid == 0) {
            killWrite = 2;
            killStep = step;
            setWriteStepHookForTests([](int s) {
                if (s == 0) ++writesSeen;
                if (writesSeen == killWrite && s == killStep) ::raise(SIGKILL);
            });
            std::ostringstream out, err;
            SeasonOptions o;
            o.seedText = "4";
            o.winProbabilityRollouts = 0; // the folds are what is killed
            o.oddsRuns = 0;
            runSeason(o, dir.path, out, err);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        // The next run finishes or undoes what the kill left, then plays on to the end.
        CommandRun r = season(dir, 0, false);
        ASSERT_EQ(r.status, 0) << r.err;
        expectOneStory(dir);
        EXPECT_TRUE(readBack(dir).regularSeasonOver());
        if (!killed) break; // the fold has fewer steps than this
    }
}

// The playoff games are played in a copy of the league made inside the league directory, never
// in $TMPDIR, and removed afterwards; one a killed run left is removed by the next run.
TEST(LeagueSeason, ThePlayoffsLeaveNoScratchLeagueBehind) {
    TempDir dir("league-playoff-scratch"), tmp("league-playoff-tmpdir");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir).status, 0);
    ASSERT_EQ(season(dir, 0, false).status, 0);
    const fs::path killed = dir.path / ".playoff.duvscratch99999";
    fs::create_directories(killed);
    dir.write(".playoff.duvscratch99999/DUV.DAT", "1\r\nONE.LGE\r\n");
    const char* was = std::getenv("TMPDIR");
    const std::string kept = was ? was : "";
    // A $TMPDIR that cannot be written does not stop them.
    ::setenv("TMPDIR", (tmp.path / "missing").c_str(), 1);
    const CommandRun r = playoffs(dir, false);
    if (was)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(readBack(dir).champion, 0);
    EXPECT_TRUE(fs::is_empty(tmp.path));
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".duvscratch"), std::string::npos) << e.path();
}

namespace {
const TempDir* turnDir = nullptr;
CommandRun turnedInPlay;
} // namespace

// new-season against a scheduled game in play: refused naming the game while it is played;
// and a game whose season was turned meanwhile (what a run elsewhere would leave: the season's
// folder complete) is not recorded, into the old season or the next.
TEST(LeagueSeason, NewSeasonAndAGameInPlay) {
    TempDir dir("league-next-turned");
    duv::testing::writeFixtureLeague(dir);
    ASSERT_EQ(makeSchedule(dir, {"Bton"}).status, 0);
    ASSERT_EQ(season(dir, 0, false).status, 0);
    const duv::testing::Files before = duv::testing::snapshot(dir.path);
    {
        std::string error;
        std::optional<GameInPlay> playing;
        const auto marker =
            GameInPlayMarker::begin(dir.path, "ONE.LGE", "Week 2: Aville at Bton", error, playing);
        ASSERT_TRUE(marker) << error;
        const CommandRun r = run([&](std::ostream& out, std::ostream& err) {
            NewSeasonOptions o;
            o.keepRosters = true;
            return runNewSeason(dir.path, o, out, err);
        });
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Week 2: Aville at Bton of ONE.LGE is being played (duv next, "
                             "process "),
                  std::string::npos)
            << r.err;
    }
    fs::remove(dir.path / "ONE.PLAYING");
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == before);

    const int played = readBack(dir).playedRegularGames();
    turnDir = &dir;
    setNextSavedHookForTests([] {
        fs::create_directories(turnDir->path / "HISTORY" / "ONE-1");
        turnDir->write("HISTORY/ONE-1/COMPLETE.TXT", "archived elsewhere\r\n");
    });
    const NextRun n = next(dir);
    setNextSavedHookForTests(nullptr);
    EXPECT_EQ(n.status, 1);
    EXPECT_NE(n.err.find("the season of this game was turned (duvstats new-season) while it was "
                         "played: the game was not recorded, and it is not folded into the next "
                         "season"),
              std::string::npos)
        << n.err;
    EXPECT_EQ(readBack(dir).playedRegularGames(), played);
    // Its saved game is kept where no update finds it.
    EXPECT_FALSE(fs::exists(dir.path / "STATS.DAT"));
    EXPECT_TRUE(fs::exists(dir.path / "STATS.DAT.unrecorded"));
    EXPECT_NE(n.err.find("its saved files are kept as STATS.DAT.unrecorded"), std::string::npos)
        << n.err;
}
