#include "game/stats/stats_output.hpp"
#include "tests/game/stats/stats_fixture.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

// Sixty statistic lines with the given values, the rest 0.
std::string statLines(std::initializer_list<std::pair<int, const char*>> values) {
    std::string s;
    for (int c = 1; c <= 60; ++c) {
        std::string v = " 0 ";
        for (const auto& [col, text] : values)
            if (col == c) v = text;
        s += v + "\r\n";
    }
    return s;
}

struct StatsFile : ::testing::Test {
    TestGame t;
    Game& g = t.g;
    void SetUp() override {
        g.leagueTeams[1] = {"Gulls", "Kestrel Bay Gulls", "GULLS.TM", "GULLS.SEA"};
        g.leagueTeams[2] = {"Lynx", "Tamarack Falls Lynx", "LYNX.TM", "LYNX.SEA"};
        g.visitor.playerCount = 2;
        g.home.playerCount = 1;
        g.visitor.playerText[1][1] = "Arlo Pennington";
        g.visitor.playerText[2][1] = "Jules Okafor";
        g.home.playerText[1][1] = "Marcus Teague";
        g.visitor.gameStats[1][duv::stat::passAttempts] = 25;
        g.visitor.gameStats[2][duv::stat::rushYards] = -4;
        g.visitor.gameStats[2][duv::stat::spareStat] = 7;
        g.home.gameStats[1][duv::stat::passYards] = 1234;
        // Roster entry 3 of the visitors is not on the roster: never written.
        g.visitor.gameStats[3][duv::stat::tackles] = 9;
        g.visitorScore = 24;
        g.homeScore = 17;
    }
};

TEST_F(StatsFile, ExactBytes) {
    std::string want = "GULLS.SEA\r\nW\r\n 24 \r\n 17 \r\n 2 \r\n";
    want += "Arlo Pennington\r\n" + statLines({{1, " 25 "}});
    want += "Jules Okafor\r\n" + statLines({{7, "-4 "}, {60, " 7 "}});
    want += "LYNX.SEA\r\nL\r\n 17 \r\n 24 \r\n 1 \r\n";
    want += "Marcus Teague\r\n" + statLines({{3, " 1234 "}});
    std::string got = statsFileText(g);
    EXPECT_EQ(got, want);

    std::size_t lines = 0;
    for (char c : got) lines += c == '\n';
    EXPECT_EQ(lines, 10u + 61u * (2u + 1u));
}

TEST_F(StatsFile, TieWritesTInBothBlocks) {
    g.homeScore = 24;
    std::string got = statsFileText(g);
    EXPECT_EQ(got.substr(0, 24), "GULLS.SEA\r\nT\r\n 24 \r\n 24 ");
    std::size_t home = got.find("LYNX.SEA\r\n");
    ASSERT_NE(home, std::string::npos);
    EXPECT_EQ(got.substr(home, 23), "LYNX.SEA\r\nT\r\n 24 \r\n 24 ");
}

TEST_F(StatsFile, WritesIntoTheLeagueDirectory) {
    TempDir dir("statsfile");
    g.io.dir = dir.path;
    dir.write("STATS.DAT", "old game");
    std::string error;
    ASSERT_TRUE(writeStatsFile(g, error)) << error;
    EXPECT_EQ(dir.read("STATS.DAT"), statsFileText(g));
    // Nothing else is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(StatsFile, RefusesTextsTheReaderCannotReadBack) {
    struct Case {
        int side, player; // player 0: the season file name
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {1, 2, " Jules", "Not saved: player name \" Jules\" in GULLS.TM begins with a blank"},
        {2, 1, "Teague, Marcus",
         "Not saved: player name \"Teague, Marcus\" in LYNX.TM holds a comma or a double quote"},
        {1, 1, "Arlo \"Ace\" P",
         "Not saved: player name \"Arlo \"Ace\" P\" in GULLS.TM holds a comma or a double quote"},
        {2, 1, "", "Not saved: player name \"\" in LYNX.TM is empty"},
        {2, 0, "LYNX,SEA",
         "Not saved: season file name \"LYNX,SEA\" of LYNX.TM holds a comma or a double quote"},
        {1, 0, " GULLS.SEA",
         "Not saved: season file name \" GULLS.SEA\" of GULLS.TM begins with a blank"},
    };
    for (const Case& c : cases) {
        TestGame fresh;
        Game& game = fresh.g;
        static_cast<GameState&>(game) = g;
        TempDir dir("refused");
        game.io.dir = dir.path;
        dir.write("STATS.DAT", "old game");
        if (c.player == 0)
            game.leagueTeams[c.side][3] = c.text;
        else
            game.side(c.side).playerText[c.player][1] = c.text;
        std::string error;
        EXPECT_FALSE(writeStatsFile(game, error)) << c.text;
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(dir.read("STATS.DAT"), "old game") << c.text;
    }
}

TEST_F(StatsFile, FailureToWriteIsReported) {
    TempDir dir("unwritable");
    g.io.dir = dir.path / "missing";
    std::string error;
    EXPECT_FALSE(writeStatsFile(g, error));
    EXPECT_EQ(error, "Not saved: Cannot write STATS.DAT");
}

} // namespace
