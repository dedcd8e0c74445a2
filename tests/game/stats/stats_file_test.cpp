/*
 * Checks the text of STATS.DAT and the way it is written to and read from disk. A small game is
 * set up by hand, statsFileText or writeStatsFile turns it into lines, and the result is compared
 * byte for byte or read back with readGameStats. Writing produces two files, the record STATS.JSON
 * first and then STATS.DAT, and the failure tests rely on that order. The last test sends a fully
 * played game through the text and back and compares every statistic.
 */
#include "game/postgame/postgame.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"
#include "season/season_file.hpp"
#include "tests/game/stats/stats_fixture.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

// Sixty statistic lines with the given values, the rest 0.
std::string statLines(std::initializer_list<std::pair<int, const char*>> values) {
    // The texts are used as given, so the caller supplies the number format: a leading blank for
    // zero or more, a minus sign in its place for less, and a trailing blank. If a column is given
    // twice, the later value wins.
    std::string s;
    for (int c = 1; c <= 60; ++c) {
        std::string v = " 0 ";
        for (const auto& [col, text] : values)
            if (col == c) v = text;
        s += v + "\r\n";
    }
    return s;
}

// The teams have different player counts, so a count taken from the wrong side would show up in
// the block lengths. g refers into t and must be declared after it.
struct StatsFile : ::testing::Test {
    TestGame t;
    Game& g = t.g;
    void SetUp() override {
        g.leagueTeams[1] = {"Gulls", "Kestrel Bay Gulls", "GULLS.TM", "GULLS.SEA"};
        g.leagueTeams[2] = {"Lynx", "Tamarack Falls Lynx", "LYNX.TM", "LYNX.SEA"};
        g.visitor.playerCount = 2;
        g.home.playerCount = 1;
        g.visitor.playerText.edit(1)[1] = "Arlo Pennington";
        g.visitor.playerText.edit(2)[1] = "Jules Okafor";
        g.home.playerText.edit(1)[1] = "Marcus Teague";
        g.visitor.gameStats[1][duv::stat::passAttempts] = 25;
        g.visitor.gameStats[2][duv::stat::rushYards] = -4;
        // Column 60, the last one, holds a value so that a loop ending one column early is
        // noticed.
        g.visitor.gameStats[2][duv::stat::spareStat] = 7;
        g.home.gameStats[1][duv::stat::passYards] = 1234;
        // Roster entry 3 of the visitors is not on the roster: never written.
        g.visitor.gameStats[3][duv::stat::tackles] = 9;
        g.visitorScore = 24;
        g.homeScore = 17;
    }
};

TEST_F(StatsFile, ExactBytes) {
    // A block opens with five lines: season file name, result, own points, opponent's points and
    // player count. Each player then takes a name line and 60 statistic lines.
    std::string want = "GULLS.SEA\r\nW\r\n 24 \r\n 17 \r\n 2 \r\n";
    want += "Arlo Pennington\r\n" + statLines({{1, " 25 "}});
    want += "Jules Okafor\r\n" + statLines({{7, "-4 "}, {60, " 7 "}});
    want += "LYNX.SEA\r\nL\r\n 17 \r\n 24 \r\n 1 \r\n";
    want += "Marcus Teague\r\n" + statLines({{3, " 1234 "}});
    std::string got = statsFileText(g);
    EXPECT_EQ(got, want);

    std::size_t lines = 0;
    for (char c : got) lines += c == '\n';
    // Two headers of 5 lines make 10, and three players at 61 lines each make 183, so 193 in all.
    EXPECT_EQ(lines, 10u + 61u * (2u + 1u));
}

TEST_F(StatsFile, TieWritesTInBothBlocks) {
    g.homeScore = 24;
    std::string got = statsFileText(g);
    // The first 24 characters run up to the second score without its line end: 11 + 3 + 6 + 4. The
    // home name is one letter shorter, hence 23 below.
    EXPECT_EQ(got.substr(0, 24), "GULLS.SEA\r\nT\r\n 24 \r\n 24 ");
    std::size_t home = got.find("LYNX.SEA\r\n");
    ASSERT_NE(home, std::string::npos);
    EXPECT_EQ(got.substr(home, 23), "LYNX.SEA\r\nT\r\n 24 \r\n 24 ");
}

TEST_F(StatsFile, WritesIntoTheLeagueDirectory) {
    TempDir dir("statsfile");
    g.io.dir = dir.path;
    // An existing file must be replaced completely, not appended to.
    dir.write("STATS.DAT", "old game");
    std::string error;
    ASSERT_TRUE(writeStatsFile(g, error)) << error;
    EXPECT_EQ(dir.read("STATS.DAT"), statsFileText(g));
    // The game's record beside it names it by its fingerprint; nothing else is left behind.
    EXPECT_NE(
        dir.read("STATS.JSON")
            .find("\"statsFingerprint\": \"" + statsFingerprint(dir.read("STATS.DAT")) + "\""),
        std::string::npos);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    // The two files are STATS.DAT and STATS.JSON; a leftover temporary file would raise the count.
    EXPECT_EQ(files, 2);
}

// A comma or an outer blank makes quotes necessary. Quotes inside a text that needs none stay as
// they are, and an empty text becomes an empty line.
TEST_F(StatsFile, TextsAreWrittenAsItemsTheSeasonProgramReadsBack) {
    struct Case {
        int side, player; // player 0: the season file name
        std::string text;
        std::string line; // as written in STATS.DAT
    };
    const Case cases[] = {
        {2, 1, "Teague, Marcus", "\"Teague, Marcus\""},
        {1, 2, " Jules", "\" Jules\""},
        {1, 2, "Jules ", "\"Jules \""},
        {1, 1, "Arlo \"Ace\" P", "Arlo \"Ace\" P"},
        {2, 1, "", ""},
        {2, 0, "LYNX,SEA", "\"LYNX,SEA\""},
    };
    for (const Case& c : cases) {
        TestGame fresh;
        Game& game = fresh.g;
        // Copies just the GameState part, so each case starts from the fixture's data and g itself
        // stays unchanged for the next one.
        static_cast<GameState&>(game) = g;
        TempDir dir("quoted");
        game.io.dir = dir.path;
        if (c.player == 0)
            game.leagueTeams[c.side][3] = c.text;
        else
            game.side(c.side).playerText.edit(c.player)[1] = c.text;
        std::string error;
        ASSERT_TRUE(writeStatsFile(game, error)) << c.text << ": " << error;
        const std::string file = dir.read("STATS.DAT");
        // The line break in front makes sure that the text fills a whole line. It also means a
        // season file name can be tested for the home side but not for the visitors, whose name
        // opens the file with no break before it.
        EXPECT_NE(file.find("\n" + c.line + "\r\n"), std::string::npos) << c.text;
        DataReader in = DataReader::fromText(file, "STATS.DAT");
        GameStatsFile back = readGameStats(in);
        const TeamGameBlock& block = c.side == 1 ? back.visitor : back.home;
        EXPECT_EQ(c.player == 0 ? block.teamStatsFileName : block.playerName[c.player], c.text);
        // An unquoted comma would split one text into two items and shift all that follow, leaving
        // some unread here.
        EXPECT_TRUE(in.atEnd());
    }
}

TEST_F(StatsFile, RefusesOnlyTextsNoItemCanCarry) {
    struct Case {
        int side, player; // player 0: the season file name
        std::string text;
        std::string message;
    };
    // The messages must stay on one line and short: line breaks are shown as escapes, and the name
    // of 60 letters is cut to 24 followed by dots.
    const Case cases[] = {
        {1, 2, "\"Jules\"",
         "Not saved: player name \"\"Jules\"\" in GULLS.TM begins with a double quote"},
        {2, 1, "Teague, \"M\"",
         "Not saved: player name \"Teague, \"M\"\" in LYNX.TM holds a double quote as well as a "
         "comma or an outer blank"},
        {1, 1, "Arlo\r\nP",
         "Not saved: player name \"Arlo\\r\\nP\" in GULLS.TM holds a line break"},
        {1, 1, std::string(60, 'N') + "\x1b\n",
         "Not saved: player name \"" + std::string(24, 'N') +
             "...\" in GULLS.TM holds a line break"},
        {2, 0, "\"LYNX.SEA",
         "Not saved: season file name \"\"LYNX.SEA\" of LYNX.TM begins with a "
         "double quote"},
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
            game.side(c.side).playerText.edit(c.player)[1] = c.text;
        std::string error;
        EXPECT_FALSE(writeStatsFile(game, error)) << c.text;
        EXPECT_EQ(error, c.message);
        // The refusal must come before the old file is touched.
        EXPECT_EQ(dir.read("STATS.DAT"), "old game") << c.text;
    }
}

TEST_F(StatsFile, FailureToWriteIsReported) {
    TempDir dir("unwritable");
    g.io.dir = dir.path / "missing";
    std::string error;
    EXPECT_FALSE(writeStatsFile(g, error));
    // The record goes first: nothing is written.
    EXPECT_EQ(error, "Not saved: Cannot write STATS.JSON");
}

// A STATS.DAT that cannot be replaced keeps the old game; the record written before it names
// the new STATS.DAT, so the old file and the new record are never taken for one game.
TEST_F(StatsFile, AStatsFileThatCannotBeReplacedKeepsTheOldGame) {
    TempDir dir("readonly");
    g.io.dir = dir.path;
    dir.write("STATS.DAT", "old game");
    // Replacing the permissions leaves the owner's read bit alone, so STATS.JSON can still be
    // written in the directory while STATS.DAT cannot be overwritten.
    std::filesystem::permissions(dir.path / "STATS.DAT", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    std::string error;
    EXPECT_FALSE(writeStatsFile(g, error));
    EXPECT_NE(error.find("STATS.DAT"), std::string::npos) << error;
    EXPECT_EQ(dir.read("STATS.DAT"), "old game");
    EXPECT_EQ(dir.read("STATS.JSON").find(statsFingerprint("old game")), std::string::npos);
}

} // namespace

namespace {

// What the game writes, the statistics program reads back unchanged.
TEST(StatsFileRoundTrip, TheSeasonProgramReadsBackEveryValue) {
    TestGame t;
    Game& g = t.g;
    fillFinishedGame(g);
    // Goes from text to reader without the disk, so a mismatch points to the format and not to
    // file handling.
    DataReader in = DataReader::fromText(statsFileText(g), "STATS.DAT");
    GameStatsFile file = readGameStats(in);
    for (int side = 1; side <= 2; ++side) {
        const TeamGameBlock& block = side == 1 ? file.visitor : file.home;
        const TeamSide& team = g.side(side);
        EXPECT_EQ(block.teamStatsFileName, g.leagueTeams[side][3]);
        EXPECT_EQ(block.gameResult, side == 1 ? "W" : "L");
        EXPECT_EQ(block.ownPoints, side == 1 ? 24 : 17);
        EXPECT_EQ(block.opponentPoints, side == 1 ? 17 : 24);
        // Stops the test on a wrong count before the loop below looks up 40 players.
        ASSERT_EQ(block.playerCount, 40);
        for (int p = 1; p <= 40; ++p) {
            EXPECT_EQ(block.playerName[p], team.playerText[p][1]);
            for (int c = 1; c <= 60; ++c)
                EXPECT_EQ(block.stats[p][c], team.gameStats[p][c]) << side << " " << p << " " << c;
        }
    }
}

} // namespace
