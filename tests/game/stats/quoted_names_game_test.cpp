// A team file that uses the whole item format (a quoted name with a comma, empty second
// positions and remarks written as empty lines, an empty name) plays a quick game, saves it
// and is folded into its season file by the season statistics program, names matched.
#include "game/flow/flow.hpp"
#include "game/stats/stats_output.hpp"
#include "statsprog/stats_program.hpp"

#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

// The fixture team with other texts: player 1 "GILLOW, F." (quoted), players 2..6 without
// a second position and a remark (empty lines), player 30 without a name.
std::string teamFileWithBlankItems() {
    std::string file = fixtureTeamFile("Ava");
    auto replaceBlock = [&file](int p, const std::string& block) {
        const std::string old = "#" + std::to_string(p) + "\r\nAva" + std::to_string(p) + "\r\n";
        std::size_t at = file.find(old);
        ASSERT_NE(at, std::string::npos);
        // The block's five lines.
        std::size_t end = at;
        for (int i = 0; i < 5; ++i) end = file.find("\r\n", end) + 2;
        file.replace(at, end - at, block);
    };
    replaceBlock(1, "#1\r\n\"GILLOW, F.\"\r\nQB\r\nRB\r\n\r\n");
    const char* pos[] = {"", "", "RB", "F", "SB", "WR", "WB"};
    for (int p = 2; p <= 6; ++p)
        replaceBlock(p, "#" + std::to_string(p) + "\r\nAva" + std::to_string(p) + "\r\n" + pos[p] +
                            "\r\n\r\n\r\n");
    replaceBlock(30, "#30\r\n\r\nK\r\n\r\n\r\n");
    return file;
}

// The season file names the same players: "GILLOW, F." unquoted (a statistics line keeps
// its commas), the nameless player as an empty line.
std::string seasonFileWithBlankItems() {
    std::string file = fixtureSeasonFile("Aville", "Ava");
    file.replace(file.find("Ava1\r\n"), 6, "GILLOW, F.\r\n");
    file.replace(file.find("Ava30\r\n"), 7, "\r\n");
    return file;
}

} // namespace

TEST(QuotedNamesGame, BlankItemsAndACommaNamePlaySaveAndUpdateTheSeason) {
    TempDir dir("quotednames");
    writeFixtureLeague(dir);
    dir.write("AV.TM", teamFileWithBlankItems());
    dir.write("AV.SEA", seasonFileWithBlankItems());

    TestGame t;
    t.g.io.dir = dir.path;
    t.seeded(7);
    t.keys("x");       // title screen
    t.keys("VAHBPQQ"); // Aville at Bton, quick game, both line-up screens as loaded
    t.keys("3");       // save, then the statistics program starts
    EXPECT_THROW(runProgram(t.g), RecordingLauncher::LaunchRequestForTest);
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
    ASSERT_EQ(t.g.gameOverFlag, 1);
    EXPECT_EQ(t.g.visitor.playerText[1][1], "GILLOW, F.");
    EXPECT_EQ(t.g.visitor.playerText[2][3], "");
    EXPECT_EQ(t.g.visitor.playerText[2][4], "");
    EXPECT_EQ(t.g.visitor.playerText[7][1], "Ava7"); // later items did not shift
    EXPECT_EQ(t.g.visitor.playerText[30][1], "");

    const std::string statsDat = dir.read("STATS.DAT");
    EXPECT_NE(statsDat.find("\r\n\"GILLOW, F.\"\r\n"), std::string::npos);

    // The season statistics program folds the game in.
    HeadlessPlatform hp;
    hp.dir = dir.path;
    Platform io = hp.platform();
    StatsProgram sp;
    updateStatistics(io, sp);
    EXPECT_EQ(hp.keyboard.remaining(), 0u);
    for (int r = 1; r <= screenRows; ++r)
        EXPECT_EQ(hp.screen.rowText(r).find("not in this game"), std::string::npos)
            << hp.screen.rowText(r);

    DataReader in = DataReader::fromText(dir.read("AV.SEA"), "AV.SEA");
    SeasonStatsFile season = readSeasonStats(in);
    EXPECT_EQ(season.seasonPlayerName[1], "GILLOW, F.");
    EXPECT_EQ(season.seasonPlayerName[30], "");
    EXPECT_EQ(season.seasonWins + season.seasonLosses + season.seasonTies, 1.0f);
    EXPECT_EQ(season.seasonPointsFor, t.g.visitorScore);
    for (int p : {1, 2, 7, 30})
        for (int c = 1; c < statColumnCount; ++c) {
            if (isMaxColumn(c)) continue; // only the sums are sure to equal the game's values
            EXPECT_EQ(season.seasonStats[p][c], t.g.visitor.gameStats[p][c])
                << "player " << p << " column " << c;
        }
    // The quarterback took part, so the matched name carried real statistics.
    EXPECT_GT(season.seasonStats[1][duv::stat::passAttempts] +
                  season.seasonStats[1][duv::stat::rushCarries],
              0);
    // Written back the same way: the comma name needs quotes in the item format.
    EXPECT_NE(dir.read("AV.SEA").find("\r\n\"GILLOW, F.\"\r\n"), std::string::npos);
}
