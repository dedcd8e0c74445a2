/*
 * Pins the printed statistics line by line against text written out by hand. The fixture's
 * finished game goes through statsListing for the lines and through printStats for what reaches
 * the printer, and both are held against one expected list: score line, visitors' block, home
 * block. The home team has several empty lists, so headings without rows are covered too. The last
 * test swaps in a printer that fails at the end and follows the error message and its key wait.
 */
#include "game/stats/stats_output.hpp"
#include "tests/game/stats/stats_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

// Neighbouring literals join into one line and only a comma ends it, so a lost comma would merge
// two lines. The first passer reads "Arlo Penningt 25  14   0.560 187  2  1", where 14 / 25 =
// 0.560. Averages are rounded to one decimal: 47 yards on 12 runs give 3.9. CONVERTS follows FG
// MISSED without a blank line.
const std::vector<std::string> visitorsBlock = {
    "Kestrel Bay Gulls",
    "PASSING       ATT COMP PCTG. YDS TD INT",
    "Arlo Penningt"
    " 25"
    " "
    " 14"
    "   "
    "0.560"
    " 187"
    "  2"
    "  1",
    "Dex Marlow   "
    "  1"
    " "
    "  0"
    "   "
    "0.000"
    "   0"
    "  0"
    "  0",
    "",
    "RUSHING       NO YDS AVG LONG TD",
    "Cole Brandt  "
    "12"
    " "
    " 47"
    " "
    " 3.9"
    " "
    " 11"
    "   "
    "1",
    "Jules Okafor "
    " 3"
    " "
    " -4"
    " "
    "-1.3"
    " "
    "  0"
    "   "
    "0",
    "",
    "RECEIVING     NO YDS  AVG  LONG TD",
    "Tavin Rusk   "
    " 6"
    " "
    " 88"
    "   "
    "14.7"
    " "
    " 31"
    "  "
    " 1",
    "Bo Lindqvist "
    " 8"
    " "
    " 99"
    "   "
    "12.4"
    " "
    " 22"
    "  "
    " 1",
    "",
    "KICKOFFS       NO YDS LONG AVG.",
    "Ned Farrow     "
    "4 "
    " 238"
    "  67"
    "  59.5",
    "",
    // Only the punter, although the place kicker punted too.
    "PUNTS          NO YDS LONG S AVG.",
    "Osgood Plum    "
    " 5"
    " 212"
    "  51"
    "  0"
    " 42.4",
    "",
    "MISSED FG      NO YDS AVG.",
    "Quincy Vale    "
    " 1"
    "  18"
    " 18.0",
    "",
    "KO RETURNS     NO YDS LONG TD AVG.",
    "Rafe Dunmore  "
    " 3"
    "  61"
    "   29"
    "  0"
    "  20.3",
    "",
    "PUNT RETURNS   NO YDS LONG TD  AVG.",
    "Sid Kettle    "
    " 4"
    "  38"
    "   15"
    "   0"
    "  9.5",
    "",
    "FIELD GOALS    TRIED GOOD LONG S",
    "Quincy Vale    "
    "  3  "
    "  2  "
    "  44"
    "  1",
    "",
    "FG MISSED       NO YDS AVG.",
    "Quincy Vale    "
    " 1"
    "  18"
    " 18.0",
    "CONVERTS       TRIED GOOD",
    "Quincy Vale    "
    "  3  "
    "  3",
    "",
    "FUMBLES       NO.",
    "Cole Brandt   "
    " 1 ",
    "",
    "TACKLES",
    "Hal Brisket 5 Lev Ostrowski 3 Moe Castellan 1 ",
    "",
    "INTERCEPTIONS NO. YDS LONG TD AVG.",
    "Pip Lorimer   "
    "1"
    "   23"
    "   23"
    "   0"
    " 23.0",
    "",
    "SACKS",
    "Ike Mortensen 2 ",
    "",
    "FUMBLE REC.   NO. YDS LONG TD ",
    "Ned Quarry    "
    "1"
    "   12"
    "  12"
    "   0",
    "",
    "",
    "INJURY REPORT",
    "Cole Brandt  2  games",
    "Tobin Reed ROG",
    "",
};

// Padding differs from the visitors' block in several headings and rows, so neither block can be
// derived from the other. An empty list keeps its heading and blank line, as RUSHING does. MISSED
// FG is empty here while FG MISSED still has the kicker's row, with zeros and no average. Averages
// keep their sign: -3 yards on 2 interceptions give -1.5.
const std::vector<std::string> homeBlock = {
    "Tamarack Falls Lynx",
    "PASSING       ATT COMP PCTG. YDS TD INT",
    "Marcus Teague "
    "100"
    " "
    " 58"
    "  "
    "0.580"
    " "
    "640"
    " "
    " 3"
    "  4",
    "",
    "RUSHING      NO YDS  AVG LONG TD",
    "",
    "RECEIVING     NO YDS  AVG. LONG TD",
    "Lonnie Vaughan"
    "10"
    " 134"
    "  13.4"
    "  45"
    "   0",
    "",
    "KICKOFFS       NO YDS LONG AVG.",
    "",
    "PUNTS          NO YDS LONG S AVG.",
    "Gus Ambler     "
    " 6"
    " 250"
    "  52"
    "  2"
    " 41.7",
    "",
    "MISSED FG      NO YDS AVG.",
    "",
    "KO RETURNS    NO  YDS  LONG TD AVG.",
    "Wes Halloran   "
    "1"
    "  45"
    "    45"
    "   0"
    " 45.0",
    "",
    "PUNT RETURNS  NO YDS  LONG TD AVG.",
    "",
    "FIELD GOALS    TRIED GOOD  LONG S",
    "Gus Ambler     "
    "  0  "
    "  0 "
    "     0"
    "  0",
    "",
    "FG MISSED       NO YDS AVG.",
    "Gus Ambler     "
    " 0"
    "   0",
    "CONVERTS       TRIED GOOD",
    "Gus Ambler     "
    "  0  "
    "  0",
    "",
    // The home fumbles run on in one line, straight into the tackles.
    "FUMBLES       NO.",
    "Marcus Teague  1 Lonnie Vaughan 2 ",
    "TACKLES",
    "Abe Fenwick 4 ",
    "",
    "INTERCEPTIONS NO. YDS LONG  TD  AVG.",
    "Cy Darrow      "
    "2"
    "  -3"
    "    0"
    "    0"
    " -1.5",
    "",
    "SACKS",
    "",
    "FUMBLE REC.    NO. YDS  LONG TD",
    "",
    "",
    "INJURY REPORT",
    "",
};

TEST(StatsPrintout, ListsTheScoreAndBothBlocks) {
    TestGame t;
    fillFinishedGame(t.g);
    std::vector<std::string> want = {"Gulls 24    Lynx 17 ", "", ""};
    want.insert(want.end(), visitorsBlock.begin(), visitorsBlock.end());
    // The visitors' block already ends in an empty line, so these two make three blank lines
    // before the home team's name.
    want.push_back("");
    want.push_back("");
    want.insert(want.end(), homeBlock.begin(), homeBlock.end());

    std::vector<std::string> got = statsListing(t.g);
    // Running to the longer of the two lists gives a missing or surplus line its own failure, and
    // one wrong line does not hide those after it.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<extra>")
            << "line " << i + 1;

    // The printer gets the same lines, each ended by CR LF.
    printStats(t.g);
    std::string text;
    // Built from the expected lines, not from the listing, so the printer's text is checked on its
    // own. Comparing the whole text also rules out extra output around the lines.
    for (const auto& l : want) text += l + "\r\n";
    EXPECT_EQ(t.hp.printer.text, text);
}

TEST(StatsPrintout, TiedGamePrintsTheSameScoreTwice) {
    TestGame t;
    fillFinishedGame(t.g);
    // Must come after the fixture has filled the game, which leaves 17 here; 24 equals the
    // visitors' score.
    t.g.homeScore = 24;
    EXPECT_EQ(statsListing(t.g).front(), "Gulls 24    Lynx 24 ");
}

} // namespace

namespace {

// Accepts each line and reports failure only from finish(), so the caller learns of it after the
// lines were sent.
struct BrokenPrinter final : Printer {
    void printLine(std::string_view) override { ++lines; }
    bool finish() override { return false; }
    int lines = 0;
};

TEST(StatsPrintout, APrinterFailureIsShownUntilAKey) {
    TestGame t;
    fillFinishedGame(t.g);
    BrokenPrinter printer;
    Platform p = t.hp.platform();
    // Only the printer is replaced. Screen and keyboard are still those of t, so t.row and t.keys
    // work on this game.
    Game g{Platform{p.screen, p.keyboard, p.random, p.speaker, printer, p.launcher, p.dir}};
    // Copies the state part alone, so g keeps its own platform with the broken printer. The role
    // is set afterwards because this copy would overwrite it.
    static_cast<GameState&>(g) = t.g;
    g.computerRole = 4; // even at the end of a quick game the message waits
    t.keys("k");
    printStats(g);
    EXPECT_GT(printer.lines, 0);
    EXPECT_EQ(t.row(24), "Printer not ready: the statistics were not printed");
    EXPECT_EQ(t.row(25), "Press Any Key");
    // The one queued key is gone, so the message did wait for it.
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
}

} // namespace
