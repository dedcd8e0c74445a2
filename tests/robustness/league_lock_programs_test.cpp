// One writer at a time in a league directory, with the built programs as a user runs them:
// two `duv season` runs at once, a season beside `duvstats update`, a season refused while
// another program holds the lock, and a game folded once through `duvstats update`. After
// every run the season files must balance: wins = losses, points for = points against, every
// team the same number of games, and as many games as the runs reported folded.
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "season/fold_log.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::Files;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

bool built(const std::string& program) {
    return fs::exists(fs::path(DUV_BIN_DIR) / program);
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A program of the build started in `dir`; its output goes to files named after `tag`.
struct Started {
    pid_t pid = -1;
    std::string tag;
};

Started start(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
              const std::string& tag) {
    const std::string exe = (fs::path(DUV_BIN_DIR) / program).string();
    const std::string out = (dir.path / (tag + ".out")).string();
    const std::string err = (dir.path / (tag + ".err")).string();
    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.path.c_str()) != 0) ::_exit(127);
        int in = ::open("/dev/null", O_RDONLY);
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(exe.c_str(), raw.data());
        ::_exit(127);
    }
    return {pid, tag};
}

struct Finished {
    int status = -1;
    std::string out, err;
};

Finished finish(const TempDir& dir, const Started& s) {
    int raw = 0;
    ::waitpid(s.pid, &raw, 0);
    Finished f;
    f.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    f.out = readFile(dir.path / (s.tag + ".out"));
    f.err = readFile(dir.path / (s.tag + ".err"));
    fs::remove(dir.path / (s.tag + ".out"));
    fs::remove(dir.path / (s.tag + ".err"));
    return f;
}

Finished run(const TempDir& dir, const std::string& program, const std::vector<std::string>& args) {
    return finish(dir, start(dir, program, args, "run"));
}

void copyShippedData(const TempDir& dir) {
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
        if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
}

// The games `duv season` reports folded: "Folded N of M games ...".
long foldedBy(const Finished& f) {
    std::smatch m;
    if (std::regex_search(f.out, m, std::regex("Folded ([0-9]+) of "))) return std::stol(m[1]);
    return 0;
}

// The season files of league 2 (COASTAL.LGE, four teams: twelve games a round) summed up.
struct Balance {
    long wins = 0, losses = 0, ties = 0, pointsFor = 0, pointsAgainst = 0;
    std::vector<long> gamesPerTeam;
    std::vector<std::string> files;
    long games() const { return (wins + losses + ties) / 2; }
};

Balance balanceOf(const TempDir& dir) {
    Balance b;
    LeagueFile league = readLeagueFile(dir.path, "COASTAL.LGE", 14, LeagueReader::statistics);
    for (const LeagueTeam& team : league.teams) {
        DataReader in(dir.path / team.statsFileName, team.statsFileName);
        SeasonStatsFile s = readSeasonHeader(in);
        b.wins += static_cast<long>(s.seasonWins);
        b.losses += static_cast<long>(s.seasonLosses);
        b.ties += static_cast<long>(s.seasonTies);
        b.pointsFor += static_cast<long>(s.seasonPointsFor);
        b.pointsAgainst += static_cast<long>(s.seasonPointsAgainst);
        b.gamesPerTeam.push_back(static_cast<long>(s.seasonWins + s.seasonLosses + s.seasonTies));
        b.files.push_back(team.statsFileName);
    }
    return b;
}

// The balance check, for `games` games folded in all (the shipped files hold none). With whole
// rounds only, every team has played as often as every other; with games folded again, each
// team as often as the fold log names it.
void expectBalanced(const TempDir& dir, long games, bool wholeRounds = true) {
    Balance b = balanceOf(dir);
    EXPECT_EQ(b.wins, b.losses);
    EXPECT_EQ(b.pointsFor, b.pointsAgainst);
    EXPECT_EQ(b.ties % 2, 0);
    if (wholeRounds) {
        for (long g : b.gamesPerTeam) EXPECT_EQ(g, b.gamesPerTeam.front()) << "games of a team";
    }
    EXPECT_EQ(b.games(), games);
    const std::vector<FoldLogEntry> log = readFoldLog(dir.path);
    EXPECT_EQ(static_cast<long>(log.size()), games) << "fold log lines";
    for (std::size_t t = 0; t < b.files.size(); ++t) {
        long logged = 0;
        for (const FoldLogEntry& e : log)
            logged += (e.visitorFile == b.files[t]) + (e.homeFile == b.files[t]);
        EXPECT_EQ(b.gamesPerTeam[t], logged) << b.files[t];
    }
    EXPECT_FALSE(fs::exists(dir.path / "DUV.JNL"));
    EXPECT_FALSE(fs::exists(dir.path / leagueLockName)) << "the lock file goes with its holder";
}

struct LeagueLockPrograms : ::testing::Test {
    TempDir dir{"lock-programs"};
    void SetUp() override {
        if (!built("duv") || !built("duvstats")) GTEST_SKIP() << "the programs are not built";
        copyShippedData(dir);
        ASSERT_EQ(balanceOf(dir).games(), 0);
    }
};

const std::vector<std::string> season = {"season", "--league", "2",
                                         "--seed", "11",       "--no-win-probability"};

TEST_F(LeagueLockPrograms, TwoSeasonsAtOnceEndBalancedWithEveryReportedGame) {
    Started a = start(dir, "duv", season, "a");
    Started b = start(dir, "duv", season, "b");
    Finished fa = finish(dir, a), fb = finish(dir, b);
    long folded = 0;
    int succeeded = 0;
    for (const Finished* f : {&fa, &fb}) {
        if (f->status == 0) {
            ++succeeded;
            EXPECT_EQ(foldedBy(*f), 12) << f->out;
            folded += foldedBy(*f);
        } else {
            // Refused before it changed anything: while the other held the league, or, when
            // the other had finished before this one looked, because the season files now hold
            // its games.
            EXPECT_EQ(f->out, "");
            const bool inUse =
                f->status == 1 && f->err.find("duv season: The league directory is in use by duv "
                                              "season (process ") != std::string::npos;
            const bool played =
                f->status == 2 &&
                f->err.find("already hold 12 games; add --continue") != std::string::npos;
            EXPECT_TRUE(inUse || played) << f->status << ": " << f->err;
        }
    }
    EXPECT_GE(succeeded, 1);
    expectBalanced(dir, folded);
}

TEST_F(LeagueLockPrograms, ASeasonBesideUpdatesEndsBalanced) {
    // `duvstats update --again` folds STATS.DAT whenever it gets the league; each one that
    // reports success adds one game.
    Started a = start(dir, "duv", season, "a");
    // The updates start once the season holds the league (or has ended), so it is never the
    // one refused.
    int raw = 0;
    bool seasonOver = false;
    while (readFile(dir.path / leagueLockName).find("duv season") == std::string::npos &&
           !(seasonOver = ::waitpid(a.pid, &raw, WNOHANG) == a.pid))
        ::usleep(1000);
    long updates = 0;
    for (int i = 0; i < 40; ++i) {
        seasonOver = seasonOver || ::waitpid(a.pid, &raw, WNOHANG) == a.pid;
        Finished u = run(dir, "duvstats", {"update", "--again"});
        if (u.status == 0) {
            ++updates;
        } else if (u.err.find("in use by duv season") == std::string::npos) {
            // Before the season's first game no STATS.DAT exists yet.
            EXPECT_NE(u.err.find("File not found STATS.DAT"), std::string::npos) << u.err;
        }
        if (seasonOver) {
            // Reaped here: finish() below must not wait again.
            Finished fa;
            fa.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            fa.out = readFile(dir.path / "a.out");
            ASSERT_EQ(fa.status, 0) << readFile(dir.path / "a.err");
            EXPECT_EQ(foldedBy(fa), 12);
            expectBalanced(dir, 12 + updates, updates == 0);
            return;
        }
    }
    Finished fa = finish(dir, a);
    ASSERT_EQ(fa.status, 0) << fa.err;
    EXPECT_EQ(foldedBy(fa), 12);
    expectBalanced(dir, 12 + updates, updates == 0);
}

TEST_F(LeagueLockPrograms, WritersAreRefusedWhileAnotherProgramHoldsTheLeague) {
    const Files before = duv::testing::snapshot(dir.path);
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(dir.path, "the test", holder);
    ASSERT_TRUE(lock) << holder;
    const std::string who = "the test (process " + std::to_string(::getpid()) + ")";

    Finished s = run(dir, "duv", season);
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "duv season: The league directory is in use by " + who + "\n");

    Finished sim = run(dir, "duv", {"simulate", "--league", "2", "--seed", "3", "--save"});
    EXPECT_EQ(sim.status, 1);
    EXPECT_EQ(sim.err, "duv simulate: The league directory is in use by " + who + "\n");

    dir.write("STATS.DAT", "not even a game");
    Finished u = run(dir, "duvstats", {"update"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.err, "duvstats update: The league directory is in use by " + who + "\n");
    fs::remove(dir.path / "STATS.DAT");

    // A reader goes on: simulate without --save changes nothing and needs no lock.
    Finished reader = run(dir, "duv", {"simulate", "--league", "2", "--seed", "3"});
    EXPECT_EQ(reader.status, 0) << reader.err;

    Files now = duv::testing::snapshot(dir.path);
    now.erase(leagueLockName);
    EXPECT_TRUE(now == before) << "nothing was changed";
}

TEST_F(LeagueLockPrograms, DuvstatsUpdateFoldsAGameOnce) {
    // The season leaves its last game's STATS.DAT: already folded.
    Finished s = run(dir, "duv", season);
    ASSERT_EQ(s.status, 0) << s.err;
    const Files afterSeason = duv::testing::snapshot(dir.path);
    Finished u = run(dir, "duvstats", {"update"});
    EXPECT_EQ(u.status, 1);
    EXPECT_EQ(u.out, "");
    EXPECT_EQ(u.err, "duvstats update: This game is already in the season statistics (fold 12); "
                     "--again adds it again\n");
    EXPECT_TRUE(duv::testing::snapshot(dir.path) == afterSeason);
    expectBalanced(dir, 12);

    // --again adds it.
    u = run(dir, "duvstats", {"update", "--again"});
    EXPECT_EQ(u.status, 0) << u.err;
    EXPECT_EQ(u.out, "Folded STATS.DAT into the season files (fold 13).\n");
    expectBalanced(dir, 13, false);

    // A new saved game: folded once, then refused.
    Finished sim = run(dir, "duv", {"simulate", "--league", "2", "--seed", "99", "--save"});
    ASSERT_EQ(sim.status, 0) << sim.err;
    EXPECT_EQ(run(dir, "duvstats", {"update"}).status, 0);
    EXPECT_EQ(run(dir, "duvstats", {"update"}).status, 1);
    expectBalanced(dir, 14, false);
}

} // namespace
