// The line-up screens in whole games, and the shipped league's default line-ups.
#include "common/errors.hpp"
#include "common/statcolumns.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "tests/game/lineups/lineup_fixture.hpp"
#include "tests/support/fixture_league.hpp"

#include <filesystem>
#include <map>

using namespace duv;
using namespace duv::testing;

namespace {

// A quick game on the fixture league (Aville at Bton) from the title screen, with a copy of
// the screen at every key.
struct RecordedGame {
    TempDir dir{"lineups-game"};
    HeadlessPlatform hp;
    SnapshotKeyboard kb{hp.screen};
    Game g{Platform{hp.screen, kb, hp.seeded, hp.speaker, hp.printer, hp.launcher, {}}};
    explicit RecordedGame(std::uint64_t seed) {
        writeFixtureLeague(dir);
        g.io.dir = dir.path;
        hp.seeded = SeededRandom(seed);
    }
    void run() {
        try {
            runProgram(g);
            ADD_FAILURE() << "the program returned";
        } catch (const ProgramExit&) {
        }
        EXPECT_EQ(kb.remaining(), 0u);
    }
    std::string shot(std::size_t i, int r) const { return kb.shots.at(i).rowTrimmed(r); }
};

long total(const TeamSide& t, int column) {
    long sum = 0;
    for (int p = 1; p <= maxPlayers; ++p) sum += t.gameStats[p][column];
    return sum;
}

} // namespace

TEST(LineupsInGame, BothScreensBeforeEveryGameVisitorsFirst) {
    RecordedGame r(17);
    r.kb.type("xVAHBP"); // keys 0..5
    r.kb.type("QQ");     // 6: the visitors' screen, 7: the home screen
    r.kb.type("4P");     // another game with the same teams
    r.kb.type("QQ5");
    r.run();
    EXPECT_EQ(r.shot(6, 23), visitorMenu);
    EXPECT_EQ(r.shot(6, 1).substr(0, 29), std::string(15, ' ') + "Aville Anchors");
    EXPECT_EQ(r.shot(7, 23), homeMenu);
    EXPECT_EQ(r.shot(7, 1).substr(0, 28), std::string(16, ' ') + "Bton Badgers");
    EXPECT_EQ(r.shot(10, 23), visitorMenu);
    EXPECT_EQ(r.shot(11, 23), homeMenu);
    // Before the kick-off the players who are not dressed (37..40 of 36 dressed) are listed.
    EXPECT_EQ(r.shot(6, 16).substr(51), "40 K   5 Ava40");
}

TEST(LineupsInGame, ChangesMadeBeforeTheKickOffArePlayed) {
    // Visitors: player 25 (a kicker rated 5 everywhere) becomes the quarterback, the player
    // in slot 5 kicks off, the 4-2-6 defence. Home: as loaded. The first seed whose game has
    // the visitors kick off at least once shows the new kicker at work.
    for (std::uint64_t seed = 23; seed < 60; ++seed) {
        RecordedGame r(seed);
        r.kb.type("xVAHBP");
        r.kb.type("S1\r25\rC15\rDcQ");
        r.kb.type("Q5");
        r.run();
        const TeamSide& v = r.g.visitor;
        EXPECT_EQ(v.formation, 8);
        EXPECT_EQ(v.specialists[1], 5);
        EXPECT_GT(v.gameStats[25][duv::stat::passAttempts], 0);
        EXPECT_EQ(v.gameStats[5][duv::stat::kickoffs], total(v, duv::stat::kickoffs));
        if (v.gameStats[5][duv::stat::kickoffs] >= 1) return;
    }
    ADD_FAILURE() << "no game in which the visitors kicked off";
}

TEST(LineupsInGame, TheShippedDefaultLineUpsAreLegal) {
    // Every team of every shipped league leaves its screen at once under the quota rule, has a
    // player of the slot's code in every starting slot, and dressed reserves for the
    // computer's changes: a second quarterback rated above 1 and a healthy reserve rated above
    // 1 for every code that fills two or more starting slots.
    HeadlessPlatform hp;
    Game g(hp.platform());
    g.io.dir = DUV_DATA_DIR;
    readGameData(g);
    g.quotaRule = 1;
    g.injuryRule = 2;
    for (const std::string& leagueFile : readLeagueDirectory(g.io.dir)) {
        const LeagueFile league = readLeagueFile(g.io.dir, leagueFile, 40);
        g.lineupCount = league.lineupCount;
        g.importQuota = league.importQuota;
        for (const LeagueTeam& team : league.teams) {
            SCOPED_TRACE(team.fileName);
            TeamSide& t = g.visitor;
            readTeamFile(g.io.dir / team.fileName, t);
            for (int s = 1; s <= 46; ++s) t.lineup[s] = static_cast<i16>(s);
            ASSERT_NE(formationColumn(t.formation), 0);
            EXPECT_TRUE(checkImportQuota(g, 1));

            std::map<std::string, int> slots;
            for (int s = 1; s <= 24; ++s) {
                EXPECT_EQ(t.playerText[s][2], slotCode(g, 1, s)) << "slot " << s;
                ++slots[slotCode(g, 1, s)];
            }
            auto reserveFor = [&](const std::string& code) {
                for (int s = 25; s <= dressedCount(g, 1); ++s)
                    if (t.playerText[s][2] == code && t.ratings[s][1] > 1) return true;
                return false;
            };
            EXPECT_TRUE(reserveFor("QB"));
            for (const auto& [code, count] : slots) {
                if (count >= 2) {
                    EXPECT_TRUE(reserveFor(code)) << code;
                }
            }
        }
    }
}
