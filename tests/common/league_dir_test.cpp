#include "common/errors.hpp"
#include "common/league_dir.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::Files;
using duv::testing::snapshot;
using duv::testing::TempDir;
using Source = LeagueDir::Source;
namespace fs = std::filesystem;

TEST(LeagueDirectory, IsChosenByOptionEnvironmentCurrentDirectoryThenTheUsersOwn) {
    struct Case {
        const char* name;
        // In order: --dir, DUV_HOME, the current directory, XDG_DATA_HOME and HOME. An empty
        // string stands for one that is not given.
        LeagueDirInputs in;
        // The probe's answer when it is asked whether the current directory holds a league.
        bool currentHoldsLeague;
        fs::path dir;
        Source source;
    } cases[] = {
        {"--dir first",
         {"/opt/league", "/env", "/work", "/xdg", "/home/u"},
         true,
         "/opt/league",
         Source::option},
        {"--dir even when relative",
         {"rel", "", "/work", "", "/home/u"},
         false,
         "rel",
         Source::option},
        {"then DUV_HOME",
         {"", "/env", "/work", "/xdg", "/home/u"},
         true,
         "/env",
         Source::environment},
        {"then a current directory with DUV.DAT",
         {"", "", "/work", "/xdg", "/home/u"},
         true,
         "/work",
         Source::currentDir},
        {"then XDG_DATA_HOME",
         {"", "", "/work", "/xdg", "/home/u"},
         false,
         "/xdg/duv",
         Source::userDir},
        {"a relative XDG_DATA_HOME is ignored",
         {"", "", "/work", "xdg", "/home/u"},
         false,
         "/home/u/.local/share/duv",
         Source::userDir},
        {"then HOME",
         {"", "", "/work", "", "/home/u"},
         false,
         "/home/u/.local/share/duv",
         Source::userDir},
    };
    for (const Case& c : cases) {
        // Counts the probe's calls. It may be asked about the current directory alone and at most
        // once; a choice made by option or environment need not ask at all.
        int asked = 0;
        LeagueDir d = chooseLeagueDir(c.in, [&](const fs::path& p) {
            ++asked;
            EXPECT_EQ(p, c.in.currentDir) << c.name;
            return c.currentHoldsLeague;
        });
        EXPECT_EQ(d.path, c.dir) << c.name;
        EXPECT_EQ(d.source, c.source) << c.name;
        EXPECT_LE(asked, 1) << c.name;
    }
    // With no option, no environment, no league in the current directory and no home, there is
    // nothing left to choose, and that is fatal rather than a fallback to /work.
    EXPECT_THROW(chooseLeagueDir({"", "", "/work", "", ""}, [](const fs::path&) { return false; }),
                 FatalError);
}

TEST(LeagueDirectory, FirstUseCopiesTheShippedDataAndNeverReplacesAFile) {
    TempDir shipped("shipped"), user("user");
    // A.LGE is listed here but not shipped, so the count of 2 below stands for the files found,
    // DUV.DAT and A.SEA, not for the names listed.
    shipped.write("DUV.DAT", "1\r\nA.LGE\r\n");
    shipped.write("A.SEA", "shipped season");
    shipped.write("README.md", "not league data");
    fs::create_directory(shipped.path / "generator");
    chmod((shipped.path / "A.SEA").c_str(), 0444);
    const fs::path league = user.path / "share" / "duv";
    // The missing directory comes first to show that it is passed over and the next one is used.
    const std::vector<fs::path> dirs{user.path / "missing", shipped.path};

    EXPECT_EQ(fillLeagueDir(league, dirs), 2);
    EXPECT_EQ(user.read("share/duv/A.SEA"), "shipped season");
    EXPECT_FALSE(fs::exists(league / "README.md"));
    EXPECT_FALSE(fs::exists(league / "generator"));
    // The copy is the user's to write, whatever the installed file's mode.
    EXPECT_TRUE((fs::status(league / "A.SEA").permissions() & fs::perms::owner_write) !=
                fs::perms::none);

    // The second fill finds one file changed by play and one gone. It must restore just DUV.DAT,
    // hence the count of 1, and leave the season as played.
    user.write("share/duv/A.SEA", "a season played");
    fs::remove(league / "DUV.DAT");
    EXPECT_EQ(fillLeagueDir(league, dirs), 1);
    EXPECT_EQ(user.read("share/duv/A.SEA"), "a season played");
    EXPECT_TRUE(fs::exists(league / "DUV.DAT"));
    // Without shipped data nothing is made.
    EXPECT_EQ(fillLeagueDir(user.path / "other", {user.path / "missing"}), 0);
    EXPECT_FALSE(fs::exists(user.path / "other"));
}

namespace {

// Shipped data of a few files (one read-only, as an installed file may be) and the user's
// league directory to fill from it.
struct FirstFill : ::testing::Test {
    TempDir shipped{"shipped"}, user{"user"};
    // Not created by SetUp, so a fill starts without the directory unless a test calls write()
    // first.
    fs::path league;
    std::vector<fs::path> dirs;
    Files data; // the shipped files by name

    void SetUp() override {
        shipped.write("DUV.DAT", "1\r\nA.LGE\r\n");
        shipped.write("A.LGE", "A LEAGUE\r\n");
        shipped.write("A.SEA", "the shipped season, zeroed\r\n");
        shipped.write("GAME.DAT", std::string(5000, 'g'));
        shipped.write("README.md", "not league data");
        chmod((shipped.path / "A.SEA").c_str(), 0444);
        // Taken from the disk after all writes, then stripped of README.md, which a fill does not
        // copy. That leaves the 4 files on which the step counts below depend.
        data = snapshot(shipped.path);
        data.erase("README.md");
        league = user.path / "duv";
        dirs = {shipped.path};
    }
    // The disk-full test leaves its loop with the hook still set, so it is cleared here before
    // another test can run into it.
    void TearDown() override { setFillStepHookForTests(nullptr); }
    // The directory of a finished fill: the data and the marker.
    Files filled() const {
        Files f = data;
        f[filledMarkerName] = "DUV FILL 1\nfrom " + shipped.path.string() + "\n";
        return f;
    }
    // Puts a prepared state into the league directory. The "duv/" prefix must match the path given
    // to league in SetUp.
    void write(const Files& files) const {
        fs::create_directories(league);
        for (const auto& [name, text] : files) user.write("duv/" + name, text);
    }
};

// The fill in a child process with `hook`; true when a SIGKILL ended it.
bool killedFill(const fs::path& league, const std::vector<fs::path>& dirs, FillStepHook hook) {
    // The hook is set in the child alone, so the parent can run the completing fill undisturbed.
    // The child leaves through _exit, which skips the destructors and test reporting it inherited;
    // code 2 tells the parent that the fill threw.
    const pid_t pid = ::fork();
    if (pid == 0) {
        setFillStepHookForTests(hook);
        try {
            fillLeagueDir(league, dirs);
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) == 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Has static storage so that the hooks can read it without a capture. A forked child sees the
// value it had at the fork.
int faultStep = 0;

} // namespace

TEST_F(FirstFill, AKillAtAnyStepIsCompletedByTheNextStart) {
    int steps = 0;
    // The loop has no bound of its own: it ends with the first fill that outlives its hook. With
    // 12 steps that is the round with faultStep 13, where no step matches and the child exits
    // normally.
    for (faultStep = 1;; ++faultStep) {
        SCOPED_TRACE("killed before step " + std::to_string(faultStep));
        fs::remove_all(league);
        if (!killedFill(league, dirs, [](int step) {
                if (step == faultStep) ::raise(SIGKILL);
                return 0;
            }))
            break;
        ++steps;
        // No data file stands there cut, whatever the moment.
        const Files left = fs::exists(league) ? snapshot(league) : Files{};
        // Names outside the shipped data, such as markers and temporary files, may hold anything
        // at this point.
        for (const auto& [name, text] : left)
            EXPECT_TRUE(!data.contains(name) || text == data.at(name)) << name << " is cut";
        fillLeagueDir(league, dirs);
        EXPECT_EQ(snapshot(league), filled());
        EXPECT_EQ(fs::status(league / "A.SEA").permissions() & fs::perms::owner_write,
                  fs::perms::owner_write);
    }
    // The marker, a write and a rename for each of the 4 files, the finished marker's write
    // and rename, the marker's removal.
    EXPECT_EQ(steps, 12);
}

TEST_F(FirstFill, AFullDiskNamesTheFileAndTheNextStartCompletesTheFill) {
    int failures = 0;
    for (faultStep = 1;; ++faultStep) {
        SCOPED_TRACE("the disk full at step " + std::to_string(faultStep));
        fs::remove_all(league);
        // A nonzero return makes the step fail with that error number; 0 lets it go ahead.
        setFillStepHookForTests([](int step) { return step == faultStep ? ENOSPC : 0; });
        try {
            // Reaching the break means the fill got through despite the hook. That happens at step
            // 12, the removal of the marker, whose failure is not fatal.
            fillLeagueDir(league, dirs);
            break;
        } catch (const FatalError& e) {
            ++failures;
            const std::string message = e.what();
            EXPECT_NE(message.find(": the disk is full"), std::string::npos) << message;
            EXPECT_NE(message.find(league.string()), std::string::npos) << message;
            bool named = false;
            // The markers count as well, since step 1 writes one before any data file is touched.
            for (const std::string name :
                 {"DUV.DAT", "A.LGE", "A.SEA", "GAME.DAT", ".duvfilled", ".duvfilling"})
                named = named || message.find(name) != std::string::npos;
            EXPECT_TRUE(named) << message;
        }
        // Must come before the retry, which would otherwise fail at the same step, this time
        // outside the try.
        setFillStepHookForTests(nullptr);
        fillLeagueDir(league, dirs);
        EXPECT_EQ(snapshot(league), filled());
    }
    EXPECT_EQ(failures, 11); // every step but the marker's removal
}

TEST_F(FirstFill, AnUnfinishedFillMovesWhatIsNotTheShippedFileAside) {
    // The first 4096 of 5000 bytes, so a true beginning of the shipped file. Without a marker,
    // this is what tells a cut copy from a file the user has changed; an empty file counts as cut
    // too.
    const std::string cut = data.at("GAME.DAT").substr(0, 4096);
    const std::string begun = "DUV FILL 1\nbegun in an empty directory\n";
    struct Case {
        const char* name;
        Files before;
        // Files missing or moved aside, both of which are copied anew. In the first case DUV.DAT
        // is missing and A.SEA and GAME.DAT differ, which makes 3, while the matching A.LGE stays.
        int copied;
        Files after; // beside (or instead of) the data and the finished marker afterwards
    } cases[] = {
        {"a fill begun here: whatever differs goes aside",
         {{".duvfilling", begun},
          {"A.LGE", data.at("A.LGE")},
          {"A.SEA", "other"},
          {"GAME.DAT", cut}},
         3,
         {{"A.SEA.damaged", "other"}, {"GAME.DAT.damaged", cut}}},
        {"a name taken aside already",
         {{".duvfilling", begun}, {"A.SEA", ""}, {"A.SEA.damaged", "older"}},
         4,
         {{"A.SEA.damaged", "older"}, {"A.SEA.damaged2", ""}}},
        {"filled before fills were marked: only cut copies go aside, a season played stays",
         {{"DUV.DAT", data.at("DUV.DAT")},
          {"A.LGE", ""},
          {"A.SEA", "a season played"},
          {"GAME.DAT", cut},
          {"GAME.DAT.duvtmp77", "left by a kill"}},
         2,
         {{"A.LGE.damaged", ""}, {"GAME.DAT.damaged", cut}, {"A.SEA", "a season played"}}},
        {"a marker left by another kind of fill is not taken for a fill begun",
         {{".duvfilling", ""}, {"DUV.DAT", data.at("DUV.DAT")}, {"A.SEA", "a season played"}},
         2,
         {{"A.SEA", "a season played"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(league);
        write(c.before);
        EXPECT_EQ(fillLeagueDir(league, dirs), c.copied);
        Files expected = filled();
        // An entry may replace a shipped text, as the played A.SEA does, or add a name, as the
        // .damaged files do.
        for (const auto& [name, text] : c.after) expected[name] = text;
        EXPECT_EQ(snapshot(league), expected);
    }
}

TEST_F(FirstFill, AFinishedFillOnlyCopiesWhatIsMissing) {
    Files before = filled();
    // Without the finished marker an empty file would be taken for a cut copy and moved aside.
    before["A.SEA"] = "";     // the user's now, whatever it holds
    before.erase("GAME.DAT"); // removed to take a new one
    write(before);
    EXPECT_EQ(fillLeagueDir(league, dirs), 1);
    Files expected = before;
    expected["GAME.DAT"] = data.at("GAME.DAT");
    EXPECT_EQ(snapshot(league), expected);
    // A second run finds nothing missing, so repeated starts change nothing.
    EXPECT_EQ(fillLeagueDir(league, dirs), 0);
    EXPECT_FALSE(fs::exists(league / fillingMarkerName));
}

TEST(LeagueDirectory, TheBuildsProgramsFindTheSourceData) {
    const std::vector<fs::path> dirs = installedDataDirs(DUV_BIN_DIR);
    ASSERT_FALSE(dirs.empty());
    // The order matters: the source data must come first.
    EXPECT_EQ(dirs.front(), fs::path(DUV_DATA_DIR));
    // An installed or unpacked program finds the data beside it.
    const std::vector<fs::path> installed = installedDataDirs("/tmp/root/usr/bin");
    EXPECT_EQ(installed.front(), fs::path("/tmp/root/usr/share/duv"));
}

TEST(LeagueDirectory, AMissingFileSaysWhereItWasLookedFor) {
    const LeagueDir env{"/srv/league", Source::environment};
    EXPECT_EQ(withLeagueDirHint("File not found DUV.DAT", env),
              "File not found DUV.DAT in /srv/league (given by DUV_HOME); choose another league "
              "directory with --dir DIR or DUV_HOME");
    // The hint is added for a file not found; another message comes back unchanged.
    EXPECT_EQ(withLeagueDirHint("Cannot write STATS.DAT", env), "Cannot write STATS.DAT");
}
