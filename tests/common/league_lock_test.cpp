// The league's lock: one holder at a time, who holds it, released with its holder.
#include "common/league_lock.hpp"

#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

TEST(LeagueLock, OneHolderAtATimeAndWhoItIs) {
    TempDir d("lock");
    std::string holder;
    std::optional<LeagueLock> first = LeagueLock::tryAcquire(d.path, "duv season", holder);
    ASSERT_TRUE(first) << holder;
    const std::string me = "duv season (process " + std::to_string(::getpid()) + ")";
    EXPECT_EQ(d.read(leagueLockName), me + "\n");

    EXPECT_FALSE(LeagueLock::tryAcquire(d.path, "duvstats update", holder));
    EXPECT_EQ(holder, me);
    EXPECT_EQ(leagueInUseMessage(holder), "The league directory is in use by " + me);

    // Waiting: asked once a second until it says stop.
    int asked = 0;
    EXPECT_FALSE(LeagueLock::acquire(d.path, "duvstats", [&](const std::string& h) {
        EXPECT_EQ(h, me);
        return ++asked < 2;
    }));
    EXPECT_EQ(asked, 2);

    // Moved, it is still held; released, the file goes and the next one gets it.
    LeagueLock moved = std::move(*first);
    first.reset();
    EXPECT_FALSE(LeagueLock::tryAcquire(d.path, "x", holder));
    { LeagueLock gone = std::move(moved); }
    EXPECT_FALSE(fs::exists(d.path / leagueLockName));
    std::optional<LeagueLock> next = LeagueLock::acquire(d.path, "y", [](const std::string&) {
        ADD_FAILURE() << "nobody holds it";
        return false;
    });
    EXPECT_TRUE(next);
}

TEST(LeagueLock, AForkedChildNeitherReleasesNorRemovesIt) {
    TempDir d("lock-fork");
    std::string holder;
    std::optional<LeagueLock> lock = LeagueLock::tryAcquire(d.path, "parent", holder);
    ASSERT_TRUE(lock);
    pid_t pid = ::fork();
    if (pid == 0) {
        lock.reset(); // the child's copy goes
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(fs::exists(d.path / leagueLockName));
    EXPECT_FALSE(LeagueLock::tryAcquire(d.path, "other", holder));
    EXPECT_EQ(holder, "parent (process " + std::to_string(::getpid()) + ")");
}

TEST(LeagueLock, ADirectoryNoOneCanWriteIsSaidSo) {
    TempDir d("lock-missing");
    std::string holder;
    EXPECT_FALSE(LeagueLock::tryAcquire(d.path / "missing", "x", holder));
    EXPECT_TRUE(leagueCannotBeWritten(holder)) << holder;
    EXPECT_EQ(leagueInUseMessage(holder).rfind("The league directory cannot be locked: ", 0), 0u);
    // A lock file that is no plain file: someone else's doing, reported as a holder.
    fs::create_directory(d.path / leagueLockName);
    EXPECT_FALSE(LeagueLock::tryAcquire(d.path, "x", holder));
    EXPECT_FALSE(leagueCannotBeWritten(holder));
    EXPECT_EQ(holder, "an unknown program (DUV.LCK cannot be opened: Is a directory)");
}
