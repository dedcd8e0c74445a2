/*
 * Runs the zero and standings commands on a small league in a temporary directory and checks exit
 * codes, messages and the files left behind. Both tests write the fixture league first and then
 * put a win into a season file, so a zeroed file can be told from an untouched one. The zero test
 * compares bytes with a snapshot taken before those edits.
 */
#include "common/league_lock.hpp"
#include "statsprog/commands.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace duv;
using duv::testing::TempDir;

namespace {

// A season file of the fixture league with a game in it.
void playedOneGame(const TempDir& dir, const std::string& file) {
    // Turns the first pair of zero lines into 1 and 0, which standings prints as one win and no
    // loss. The file must still hold such a pair: otherwise find gives npos and replace throws.
    std::string text = dir.read(file);
    const std::string zeroes = "\r\n 0 \r\n 0 \r\n";
    text.replace(text.find(zeroes), zeroes.size(), "\r\n 1 \r\n 0 \r\n");
    dir.write(file, text);
}

} // namespace

TEST(DuvstatsZero, ZeroesTheChosenTeamsAsTheMenuDoesAndOnlyUnderTheLock) {
    TempDir dir("zero");
    duv::testing::writeFixtureLeague(dir);
    const duv::testing::Files shipped = duv::testing::snapshot(dir.path);
    playedOneGame(dir, "AV.SEA");
    playedOneGame(dir, "BT.SEA");
    std::ostringstream out, err;

    {
        // The inner scope ends the lock's life before the runs below, which need it free.
        std::string holder;
        auto held = LeagueLock::tryAcquire(dir.path, "the test", holder);
        ASSERT_TRUE(held);
        ZeroOptions all;
        all.all = true;
        EXPECT_EQ(runZero(dir.path, all, out, err), 1);
        EXPECT_NE(err.str().find("The league directory is in use by the test"), std::string::npos)
            << err.str();
        EXPECT_NE(dir.read("AV.SEA"), shipped.at("AV.SEA"));
    }

    ZeroOptions one;
    one.team = "aville";
    ASSERT_EQ(runZero(dir.path, one, out, err), 0) << err.str();
    EXPECT_EQ(dir.read("AV.SEA"), shipped.at("AV.SEA"));
    EXPECT_NE(dir.read("BT.SEA"), shipped.at("BT.SEA"));
    // A team can be given by letter as well as by name, in either case. With both teams zeroed the
    // whole directory matches the snapshot again.
    one.team = "b";
    ASSERT_EQ(runZero(dir.path, one, out, err), 0) << err.str();
    EXPECT_EQ(duv::testing::snapshot(dir.path), shipped);

    std::ostringstream bad;
    one.team = "Nowhere";
    EXPECT_EQ(runZero(dir.path, one, out, bad), 2);
    EXPECT_NE(bad.str().find("its teams are A Aville"), std::string::npos) << bad.str();
}

TEST(DuvstatsStandings, PrintsEveryGroupWithColumnHeadings) {
    TempDir dir("standings");
    duv::testing::writeFixtureLeague(dir);
    playedOneGame(dir, "BT.SEA");
    std::ostringstream out, err;
    ASSERT_EQ(runStandings(dir.path, 1, out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("Team"), std::string::npos) << text;
    EXPECT_NE(text.find("     W     L     T    PF    PA   Pts"), std::string::npos) << text;
    // The team with a win leads its group: 2 standings points.
    EXPECT_NE(text.find("     1     0     0     0     0     2\n"), std::string::npos) << text;
    std::ostringstream none;
    // A league number out of range is a usage error, 2, unlike the 1 returned for a busy
    // directory.
    EXPECT_EQ(runStandings(dir.path, 3, out, none), 2);
    EXPECT_NE(none.str().find("--league must be 1..2"), std::string::npos) << none.str();
}
