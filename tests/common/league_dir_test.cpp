/*
 * Checks how the league directory is chosen, filled on first use and named in error messages.
 * chooseLeagueDir works on plain inputs plus a callback that says whether the current directory
 * holds a league, so the precedence table needs no real directories or environment. The filling
 * test runs in sequence on one temporary league directory, later steps relying on the files that
 * earlier ones left. The remaining tests cover where programs look for installed data and which
 * messages get a location hint.
 */
#include "common/errors.hpp"
#include "common/league_dir.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace duv;
using duv::testing::TempDir;
using Source = LeagueDir::Source;
namespace fs = std::filesystem;

TEST(LeagueDirectory, IsChosenByOptionEnvironmentCurrentDirectoryThenTheUsersOwn) {
    struct Case {
        const char* name;
        // The five strings are, in order, the --dir value, DUV_HOME, the current directory,
        // XDG_DATA_HOME and HOME; an empty string counts as not given.
        LeagueDirInputs in;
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
        // Counts the callback's runs: the current directory may be probed at most once, and no
        // other path may be asked about.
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
    // No option, no DUV_HOME, no league in /work and neither user variable: no candidate is left,
    // so the choice must throw.
    EXPECT_THROW(chooseLeagueDir({"", "", "/work", "", ""}, [](const fs::path&) { return false; }),
                 FatalError);
}

TEST(LeagueDirectory, FirstUseCopiesTheShippedDataAndNeverReplacesAFile) {
    TempDir shipped("shipped"), user("user");
    shipped.write("DUV.DAT", "1\r\nA.LGE\r\n");
    shipped.write("A.SEA", "shipped season");
    shipped.write("README.md", "not league data");
    fs::create_directory(shipped.path / "generator");
    chmod((shipped.path / "A.SEA").c_str(), 0444);
    const fs::path league = user.path / "share" / "duv";
    // The missing directory comes first, so the fill must pass over it and go on to the next
    // candidate.
    const std::vector<fs::path> dirs{user.path / "missing", shipped.path};

    // The two files are DUV.DAT and A.SEA; README.md and the generator directory are left behind.
    EXPECT_EQ(fillLeagueDir(league, dirs), 2);
    EXPECT_EQ(user.read("share/duv/A.SEA"), "shipped season");
    EXPECT_FALSE(fs::exists(league / "README.md"));
    EXPECT_FALSE(fs::exists(league / "generator"));
    // The copy is the user's to write, whatever the installed file's mode.
    EXPECT_TRUE((fs::status(league / "A.SEA").permissions() & fs::perms::owner_write) !=
                fs::perms::none);

    user.write("share/duv/A.SEA", "a season played");
    // With DUV.DAT alone absent, the second fill copies 1 file and the played season stays.
    fs::remove(league / "DUV.DAT");
    EXPECT_EQ(fillLeagueDir(league, dirs), 1);
    EXPECT_EQ(user.read("share/duv/A.SEA"), "a season played");
    EXPECT_TRUE(fs::exists(league / "DUV.DAT"));
    // Without shipped data nothing is made.
    EXPECT_EQ(fillLeagueDir(user.path / "other", {user.path / "missing"}), 0);
    EXPECT_FALSE(fs::exists(user.path / "other"));
}

TEST(LeagueDirectory, TheBuildsProgramsFindTheSourceData) {
    const std::vector<fs::path> dirs = installedDataDirs(DUV_BIN_DIR);
    ASSERT_FALSE(dirs.empty());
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
    // A failed write is no failed lookup, so this message comes back unchanged.
    EXPECT_EQ(withLeagueDirHint("Cannot write STATS.DAT", env), "Cannot write STATS.DAT");
}
