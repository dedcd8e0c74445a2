#include "game/flow/flow.hpp"

#include "common/errors.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TempDir;
using duv::testing::TestGame;

namespace {

// Plays a computer-against-computer game from the title screen to the post-game menu and
// leaves with "5".
struct QuickGame {
    TempDir dir{"quick"};
    TestGame t;
    explicit QuickGame(std::uint64_t seed) {
        duv::testing::writeFixtureLeague(dir);
        t.g.io.dir = dir.path;
        t.seeded(seed);
        t.keys("x");     // title screen
        t.keys("VAHBP"); // Aville at Bton, quick game
        t.keys("QQ");    // both line-up screens
        t.keys("5");     // post-game menu: exit
    }
    void run() {
        try {
            runProgram(t.g);
            FAIL() << "the program returned instead of leaving";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 0);
        }
    }
};

} // namespace

TEST(QuickGame, RunsFromTheTitleScreenToTheEndOfTheGame) {
    QuickGame q(7);
    q.run();
    Game& g = q.t.g;
    EXPECT_EQ(g.gameOverFlag, 1);
    EXPECT_GE(g.quarter, 5);
    EXPECT_EQ(q.t.hp.keyboard.remaining(), 0u);
    EXPECT_EQ(g.visitor.name, "Aville");
    EXPECT_EQ(g.home.name, "Bton");
    EXPECT_GT(g.visitorScore + g.homeScore, 0);
}

TEST(QuickGame, TheSameSeedReplaysTheSameGame) {
    QuickGame a(12345), b(12345);
    a.run();
    b.run();
    EXPECT_EQ(a.t.g.visitorScore, b.t.g.visitorScore);
    EXPECT_EQ(a.t.g.homeScore, b.t.g.homeScore);
    EXPECT_EQ(a.t.g.ballOn, b.t.g.ballOn);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(a.t.row(r), b.t.row(r));
}

TEST(QuickGame, PlayAnotherGameStartsOverFromTheSetUpScreen) {
    QuickGame q(99);
    // Replace the exit with "play another game", then the same teams again, then exit.
    q.t.hp.keyboard = ScriptedKeyboard("xVAHBPQQ4PQQ5");
    q.run();
    EXPECT_EQ(q.t.g.gameOverFlag, 1);
    EXPECT_EQ(q.t.hp.keyboard.remaining(), 0u);
}

TEST(QuickGame, AnotherGameAtOncePlaysTheSameTeamsUnderTheirNames) {
    QuickGame q(99);
    q.t.hp.keyboard = ScriptedKeyboard("xVAHBPQQ4PQQ5");
    q.run();
    EXPECT_EQ(q.t.g.visitor.name, "Aville");
    EXPECT_EQ(q.t.g.home.name, "Bton");
    EXPECT_EQ(q.t.row(1).substr(33, 6), "Aville");
}

TEST(QuickGame, TeamsOfAnotherLeagueMustBeChosenAgainForTheNextGame) {
    // The first game is played in league 2; the next set-up opens on league 1, where the old
    // team rows name other teams: P is refused until both teams are chosen again.
    QuickGame q(99);
    q.t.hp.keyboard = ScriptedKeyboard("x2VAHAPQQ4PVCHBPQQ5");
    q.run();
    Game& g = q.t.g;
    EXPECT_EQ(q.t.hp.keyboard.remaining(), 0u);
    EXPECT_EQ(g.leagueName, "FIXTURE LEAGUE");
    EXPECT_EQ(g.visitorTeamIndex, 3);
    EXPECT_EQ(g.visitor.name, "Cford");
    EXPECT_EQ(g.visitor.playerName(1), "Cal1");
    EXPECT_EQ(g.home.name, "Bton");
    EXPECT_EQ(g.home.playerName(1), "Bob1");
}
