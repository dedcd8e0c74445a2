/*
 * Drives the post-game menu with scripted keys over an already finished game and checks the
 * screen, printer, speaker, launcher and STATS.DAT afterwards. The fixture fills one game, copies
 * its state into a second whose platform has the snapshot keyboard and a temporary directory, and
 * each test then types its keys before it starts the menu. The keyboard copies the screen whenever
 * a key is read, so shot(i) is what the user saw when pressing key i, counted from 0. The last
 * test covers the mode in which the menu ends by returning instead of throwing.
 */
#include "game/postgame/postgame.hpp"
#include "game/stats/stats_output.hpp"
#include "tests/game/stats/stats_fixture.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

using namespace duv;
using namespace duv::testing;

namespace {

const char* const menuLine =
    "1 PRINT STATS  2 VIEW STATS  3 SAVE STATS  4 PLAY ANOTHER GAME  5 EXIT";

// Members are built in declaration order, and g's initializer calls platform(), which uses t, kb
// and dir. Those three must therefore stay above g.
struct PostGameMenu : ::testing::Test {
    TestGame t;
    SnapshotKeyboard kb{t.hp.screen};
    TempDir dir{"postgame"};
    Game g{platform()};

    // Takes the headless platform of t but swaps in the snapshot keyboard and the temporary
    // directory, so output still lands in t.hp, where the tests look for it.
    Platform platform() {
        Platform p = t.hp.platform();
        return Platform{p.screen, kb, p.random, p.speaker, p.printer, p.launcher, dir.path};
    }
    void SetUp() override {
        fillFinishedGame(t.g);
        // Assigns only the GameState part, so g keeps the platform it was built with.
        static_cast<GameState&>(g) = t.g;
    }
    // Runs the menu until the user leaves with 5.
    void runUntilExit() {
        try {
            postGameMenu(g);
            ADD_FAILURE() << "the menu returned";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.status, 0);
        }
        // Keys left over would mean the menu ended before the script did.
        EXPECT_EQ(kb.remaining(), 0u);
    }
    const Screen& shot(std::size_t i) { return kb.shots.at(i); }
};

TEST_F(PostGameMenu, OffersFiveChoicesAndIgnoresOtherKeys) {
    kb.type("x096 5");
    runUntilExit();
    // Six keys give six copies: five ignored keys and the closing 5, each read with the menu still
    // showing.
    ASSERT_EQ(kb.shots.size(), 6u);
    for (const Screen& s : kb.shots) {
        EXPECT_EQ(s.rowTrimmed(24), menuLine);
        EXPECT_EQ(s.rowTrimmed(25), "");
        EXPECT_EQ(s.at(24, 1).fg, 15);
    }
    EXPECT_TRUE(t.hp.printer.text.empty());
    EXPECT_TRUE(t.hp.launcher.launched.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "STATS.DAT"));
}

TEST_F(PostGameMenu, PrintThenBackToTheMenu) {
    kb.type("15");
    runUntilExit();
    std::string text;
    for (const auto& l : statsListing(g)) text += l + "\r\n";
    EXPECT_EQ(t.hp.printer.text, text);
    // The copy at the second key already shows the menu, so printing waits for no key of its own.
    EXPECT_EQ(shot(1).rowTrimmed(24), menuLine);
}

TEST_F(PostGameMenu, ViewAfterAQuickGamePausesOnEveryScreen) {
    g.computerRole = 4; // the game just ended was computer against computer
    kb.type("2abcdef5");
    runUntilExit();
    ASSERT_EQ(kb.shots.size(), 8u);
    const char* firstRows[] = {"PASSING", "TACKLES", "INJURY REPORT"};
    for (int side = 0; side < 2; ++side)
        for (int screen = 0; screen < 3; ++screen) {
            // Copy 0 is the menu and copy 7 the menu again; the six between are three screens a
            // side. The second side's last screen is 1 + 3 * 1 + 2 = 6.
            const Screen& s = shot(1 + 3 * side + screen);
            EXPECT_EQ(s.rowTrimmed(1).rfind(firstRows[screen], 0), 0u) << side << screen;
            // The first screen of each side shows no prompt, yet it too waits for a key.
            EXPECT_EQ(s.rowTrimmed(25), screen == 0 ? "" : "Press Any Key") << side << screen;
            EXPECT_EQ(s.at(1, 1).fg, side == 0 ? 15 : 7);
        }
    EXPECT_EQ(shot(2).rowTrimmed(2),
              "Hal Brisket    5" + std::string(28, ' ') + "Ike Mortensen  2");
    EXPECT_EQ(shot(4).rowTrimmed(2).substr(0, 18), "Marcus Teague %100");
    // Back on the game screen: scoreboard and field, then the menu.
    EXPECT_EQ(shot(7).textAt(1, 34, 5), "Gulls");
    EXPECT_EQ(shot(7).textAt(2, 34, 4), "Lynx");
    EXPECT_EQ(shot(7).at(5, 8).bg, 2);
    EXPECT_EQ(shot(7).rowTrimmed(24), menuLine);
    EXPECT_EQ(g.computerRole, 3);
}

TEST_F(PostGameMenu, SaveWritesTheFileAndStartsTheStatisticsProgram) {
    kb.type("3");
    // What a live terminal shows when the screen is refreshed, and whether STATS.DAT and the
    // launch came after that.
    std::vector<std::string> shown;
    // Runs at each refresh and adds "+" once STATS.DAT has content and "!" once a launch is
    // recorded. A bare "Save Underway" thus proves that neither had happened yet.
    t.hp.screen.onRefresh = [&] {
        shown.push_back(t.hp.screen.rowTrimmed(24) + (dir.read("STATS.DAT").empty() ? "" : "+") +
                        (t.hp.launcher.launched.empty() ? "" : "!"));
    };
    EXPECT_THROW(postGameMenu(g), RecordingLauncher::LaunchRequestForTest);
    // "Save Underway" reached the terminal before the file was written and the program left.
    EXPECT_EQ(shown, std::vector<std::string>{"Save Underway"});
    EXPECT_EQ(t.hp.screen.rowTrimmed(24), "Save Underway");
    EXPECT_EQ(t.hp.screen.at(24, 1).fg, 15);
    EXPECT_EQ(dir.read("STATS.DAT"), statsFileText(g));
    EXPECT_EQ(t.hp.launcher.launched, std::vector<std::string>{"duvstats"});
}

TEST_F(PostGameMenu, SavingTwiceWritesOnceAndSaysSo) {
    t.hp.launcher.succeed = false; // the statistics program cannot be started
    g.soundOption = "Y";
    kb.type("3k3k5");
    runUntilExit();
    ASSERT_EQ(kb.shots.size(), 5u);
    EXPECT_EQ(shot(1).rowTrimmed(24), "STATS.DAT saved. Cannot start duvstats");
    EXPECT_EQ(shot(1).rowTrimmed(25), "Press Any Key");
    EXPECT_EQ(shot(2).rowTrimmed(24), menuLine);
    EXPECT_EQ(shot(3).rowTrimmed(24), "Stats Already Saved");
    EXPECT_EQ(shot(3).rowTrimmed(25), "Press Any Key");
    EXPECT_EQ(shot(4).rowTrimmed(24), menuLine);
    // The launcher records the attempt even when it fails, so a count of 1 shows that the second 3
    // did not try again.
    EXPECT_EQ(t.hp.launcher.launched.size(), 1u);
    EXPECT_EQ(t.hp.speaker.beeps, 1);
    EXPECT_EQ(dir.read("STATS.DAT"), statsFileText(g));
}

TEST_F(PostGameMenu, AFailedSaveIsReportedAndTheMenuStays) {
    // This subdirectory does not exist, so the first file written already fails and the launcher
    // is never reached.
    g.io.dir = dir.path / "missing";
    kb.type("3k3k5");
    runUntilExit();
    // The game's record is written first, STATS.DAT after it.
    EXPECT_EQ(shot(1).rowTrimmed(24), "Not saved: Cannot write STATS.JSON");
    EXPECT_EQ(shot(1).rowTrimmed(25), "Press Any Key");
    EXPECT_EQ(shot(3).rowTrimmed(24), "Stats Already Saved");
    EXPECT_TRUE(t.hp.launcher.launched.empty());
    EXPECT_EQ(t.hp.speaker.beeps, 0); // sound is off
}

TEST_F(PostGameMenu, PlayAnotherGameLeavesTheMenu) {
    kb.type("4");
    // Called directly, because choice 4 returns to the caller where choice 5 throws ProgramExit.
    postGameMenu(g);
    EXPECT_EQ(g.quarter, 0);
    EXPECT_EQ(g.quarterElapsed, 0);
    EXPECT_EQ(g.playAgainFlag, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "STATS.DAT"));
}

} // namespace

// Batch play ends by returning: the exit and a save whose launcher returns true leave the menu
// with the way the program ended, the screen and STATS.DAT as the interactive menu leaves them.
struct HandsOverLauncher final : Launcher {
    bool launch(const std::string& program, std::string&) override {
        launched.push_back(program);
        return true;
    }
    std::vector<std::string> launched;
};

TEST_F(PostGameMenu, EndingByReturnLeavesTheMenuAsTheExceptionsWould) {
    struct Case {
        const char* keys;
        Game::ProgramEnd end;
        bool saved;
    } cases[] = {{"5", Game::ProgramEnd::exit, false},
                 {"x15", Game::ProgramEnd::exit, false},
                 {"3", Game::ProgramEnd::launched, true}};
    for (const Case& c : cases) {
        // A new directory for each case keeps one case's STATS.DAT from being found by the next.
        TempDir here{"postgame-return"};
        HandsOverLauncher launcher;
        Platform p = platform();
        Game r{Platform{p.screen, kb, p.random, p.speaker, p.printer, launcher, here.path}};
        // t.g is never played on, so every case starts from the same finished game.
        static_cast<GameState&>(r) = t.g;
        r.endByReturn = true;
        kb.type(c.keys);
        postGameMenu(r);
        EXPECT_EQ(r.programEnd, c.end) << c.keys;
        EXPECT_EQ(kb.remaining(), 0u) << c.keys;
        EXPECT_EQ(t.hp.screen.rowTrimmed(24), c.saved ? "Save Underway" : menuLine) << c.keys;
        EXPECT_EQ(here.read("STATS.DAT"), c.saved ? statsFileText(r) : "") << c.keys;
        EXPECT_EQ(launcher.launched.size(), c.saved ? 1u : 0u) << c.keys;
    }
    // Without it the exit still unwinds.
    kb.type("5");
    // The fixture's own g never had endByReturn set, so the same key throws here.
    runUntilExit();
}
