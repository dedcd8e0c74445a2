// Very long player and team names never wrap or scroll a game screen: a whole quick game with
// its statistics screens runs without the screen scrolling once.
#include "common/errors.hpp"
#include "game/flow/flow.hpp"

#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

std::string withLongNames(std::string teamFile, char letter) {
    // Every name line of the fixture team ("<prefix><n>") becomes 500 characters long.
    const std::string prefix = letter == 'A' ? "Ava" : "Bob";
    std::size_t at = 0;
    while ((at = teamFile.find("\r\n" + prefix, at)) != std::string::npos) {
        at += 2;
        const std::size_t end = teamFile.find("\r\n", at);
        teamFile.replace(at, end - at, std::string(500, letter));
    }
    return teamFile;
}

std::uint64_t scrollsInAQuickGame(bool longNames, std::uint64_t seed) {
    TempDir dir("longnames");
    writeFixtureLeague(dir);
    if (longNames) {
        dir.write("AV.TM", withLongNames(fixtureTeamFile("Ava"), 'A'));
        dir.write("BT.TM", withLongNames(fixtureTeamFile("Bob"), 'B'));
        const std::string team(300, 'T');
        dir.write("ONE.LGE", crlf({std::string(200, 'L'),
                                   "3",
                                   "2",
                                   std::string(100, 'E'),
                                   "2",
                                   "WEST",
                                   "1",
                                   "36",
                                   "13",
                                   team + "A",
                                   team + "a",
                                   "AV.TM",
                                   "AV.SEA",
                                   team + "B",
                                   team + "b",
                                   "BT.TM",
                                   "BT.SEA",
                                   "Cford",
                                   "Cford Comets",
                                   "CF.TM",
                                   "CF.SEA"}));
    }
    TestGame t;
    t.g.io.dir = dir.path;
    t.seeded(seed);
    t.keys("x");             // title screen
    t.keys("VAHBP");         // Aville at Bton, quick game
    t.keys("V1\rxV25\rxQQ"); // two players' details, both line-up screens as loaded
    t.keys("2abcdef");       // every statistics screen of both teams
    t.keys("5");
    EXPECT_THROW(runProgram(t.g), ProgramExit);
    EXPECT_EQ(t.g.gameOverFlag, 1);
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
    if (longNames) {
        EXPECT_EQ(t.g.visitor.playerText[1][1], std::string(500, 'A'));
    }
    return t.hp.screen.scrolls();
}

} // namespace

TEST(LongNames, AQuickGameNeverScrollsTheScreen) {
    for (std::uint64_t seed : {3u, 11u}) {
        EXPECT_EQ(scrollsInAQuickGame(false, seed), 0u) << "seed " << seed;
        EXPECT_EQ(scrollsInAQuickGame(true, seed), 0u) << "seed " << seed;
    }
}
