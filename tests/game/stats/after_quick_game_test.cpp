// The post-game menu at the end of a whole headless quick game: view, print, save.
#include "game/flow/flow.hpp"
#include "game/stats/stats_output.hpp"

#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

TEST(PostGameMenuAfterQuickGame, ViewPrintAndSave) {
    TempDir dir("statsquick");
    writeFixtureLeague(dir);
    TestGame t;
    t.g.io.dir = dir.path;
    t.seeded(31);
    t.keys("x");       // title screen
    t.keys("VAHBP");   // Aville at Bton, quick game
    t.keys("QQ");      // both line-up screens
    t.keys("2abcdef"); // view: both sides' three screens, each waiting for a key
    t.keys("1");       // print
    t.keys("3");       // save, then the statistics program starts
    EXPECT_THROW(runProgram(t.g), RecordingLauncher::LaunchRequestForTest);
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
    EXPECT_EQ(t.g.computerRole, 3);
    EXPECT_EQ(t.hp.launcher.launched, std::vector<std::string>{"duvstats"});

    const std::string file = dir.read("STATS.DAT");
    EXPECT_EQ(file, statsFileText(t.g));
    EXPECT_EQ(file.rfind("AV.SEA\r\n", 0), 0u);
    std::size_t lines = 0;
    for (char c : file) lines += c == '\n';
    const auto n = static_cast<std::size_t>(t.g.visitor.playerCount + t.g.home.playerCount);
    EXPECT_EQ(lines, 10 + 61 * n);

    const std::string& printed = t.hp.printer.text;
    EXPECT_EQ(printed.rfind("Aville" + numberText(t.g.visitorScore) + "   Bton", 0), 0u);
    EXPECT_NE(printed.find("\r\nAville Anchors\r\n"), std::string::npos);
    EXPECT_NE(printed.find("\r\nBton Badgers\r\n"), std::string::npos);
}
