/*
 * Drives the set-up screen, the options menu and the coin toss with queued keys, then checks the
 * game state and the screen text. The set-up tests start from a fixture league on disk that is
 * already loaded, and the coin toss also takes scripted random draws. Where a final P must be
 * refused, the keys run out and EndOfInput ends the call, leaving the state to be inspected.
 */
#include "game/flow/flow.hpp"

#include "common/errors.hpp"
#include "game/data/data_files.hpp"
#include "game/screen/game_screen.hpp"
#include "game/setup/setup.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::TempDir;
using duv::testing::TestGame;

namespace {

// dir is declared before t, so the directory is set up first and outlives the game that reads from
// it.
struct SetUpFixture {
    TempDir dir{"setup"};
    TestGame t;
    // The files, the directory and the league number must be in place before loadLeague runs.
    SetUpFixture() {
        duv::testing::writeFixtureLeague(dir);
        t.g.io.dir = dir.path;
        t.g.visitorTeamIndex = 0;
        t.g.homeTeamIndex = 0;
        t.g.leagueNumber = 1;
        loadLeague(t.g);
    }
};

} // namespace

// Each division has its own column of the screen, the first at 23 and the second at 46.
TEST(LoadLeague, ListsLeaguesAndTeamsByDivision) {
    SetUpFixture f;
    EXPECT_EQ(f.t.row(1).substr(0, 15), "Leagues Present");
    EXPECT_EQ(f.t.row(2).substr(0, 10), " 1 ONE.LGE");
    EXPECT_EQ(f.t.row(3).substr(0, 10), " 2 TWO.LGE");
    EXPECT_EQ(f.t.hp.screen.textAt(1, 23, 4), "EAST");
    EXPECT_EQ(f.t.hp.screen.textAt(2, 23, 8), "A Aville");
    EXPECT_EQ(f.t.hp.screen.textAt(3, 23, 6), "B Bton");
    EXPECT_EQ(f.t.hp.screen.textAt(1, 46, 4), "WEST");
    EXPECT_EQ(f.t.hp.screen.textAt(2, 46, 7), "C Cford");
    EXPECT_EQ(f.t.g.teamCount, 3);
    // Teams count from 1 but their fields from 0, so [2][3] is the second team's season file.
    EXPECT_EQ(f.t.g.leagueTeams[2][3], "BT.SEA");
}

// A letter's meaning depends on where it is typed: A and B at the menu change the colours, while b
// after v and a after h choose teams.
TEST(SetUpGame, KeysChangeOptionsAndTeamsAreChosenByLetter) {
    SetUpFixture f;
    Game& g = f.t.g;
    // P refused without teams; K twice returns to 35; C cycles; lower-case letters work;
    // a league digit beyond the list does nothing.
    f.t.keys("PKKCCSIOQAB9xvbhaP");
    setUpGame(g);
    EXPECT_EQ(g.kickoffYardLine, 35);
    // The role starts at 4 and wraps: the first C gives 1, the second gives 2.
    EXPECT_EQ(g.computerRole, 2);
    EXPECT_EQ(g.soundOption, "Y");
    EXPECT_EQ(g.injuryRule, 2);
    EXPECT_EQ(g.overtimeRule, 1);
    EXPECT_EQ(g.quotaRule, 2);
    EXPECT_EQ(g.visitorColour, 13);
    EXPECT_EQ(g.homeColour, 12);
    EXPECT_EQ(g.leagueNumber, 1);
    EXPECT_EQ(g.visitorTeamIndex, 2);
    EXPECT_EQ(g.homeTeamIndex, 1);
    EXPECT_EQ(g.visitor.name, "Bton");
    EXPECT_EQ(g.home.name, "Aville");
    EXPECT_EQ(g.visitor.playerName(3), "Bob3");
    EXPECT_EQ(f.t.hp.screen.textAt(11, 23, 14), "VISITORS: Bton");
    EXPECT_EQ(f.t.row(13), "COMPUTER ROLE: Computer plays home team");
    EXPECT_EQ(f.t.row(17).substr(0, 32), "SOUND: Y      KO Yd Line:  35");
    EXPECT_EQ(f.t.row(19).substr(0, 20), "1- 2  Change League ");
    EXPECT_EQ(f.t.row(21), "K KO Yd Line E Exit Game P Play Game");
}

// If the last P were accepted, setUpGame would return normally and the expected exception would be
// missing.
TEST(SetUpGame, ChangingLeagueClearsBothTeams) {
    SetUpFixture f;
    Game& g = f.t.g;
    f.t.keys("VAHB2P");
    EXPECT_THROW(setUpGame(g), EndOfInput); // P refused: both teams were cleared
    EXPECT_EQ(g.visitorTeamIndex, 0);
    EXPECT_EQ(g.homeTeamIndex, 0);
    EXPECT_EQ(g.leagueName, "SECOND LEAGUE");
}

TEST(SetUpGame, DefaultsAreAssignedOnEveryEntryButTeamsStay) {
    SetUpFixture f;
    Game& g = f.t.g;
    f.t.keys("VAHBCKP");
    setUpGame(g);
    f.t.keys("P");
    setUpGame(g); // a second game: P plays at once with the teams still loaded
    EXPECT_EQ(g.computerRole, 4);
    EXPECT_EQ(g.kickoffYardLine, 35);
    EXPECT_EQ(g.visitorTeamIndex, 1);
    // The names are blank on the screen with the other defaults and come back for the game.
    EXPECT_EQ(f.t.row(11), "LEAGUE: FIXTURE LEAGUEVISITORS:              HOME TEAM:");
    EXPECT_EQ(g.visitor.name, "Aville");
    EXPECT_EQ(g.home.name, "Bton");
}

TEST(SetUpGame, ExitKeyLeavesTheProgram) {
    SetUpFixture f;
    f.t.keys("e");
    EXPECT_THROW(setUpGame(f.t.g), ProgramExit);
}

// '@' comes just before 'A' in ASCII, so it would count as team 0. The C is taken as a team letter
// here, not as the computer role key. The final P is refused because no home team was chosen.
TEST(SetUpGame, TeamPromptRepeatsUntilALetterOfTheLeague) {
    SetUpFixture f;
    f.t.keys("VZ@dCP");
    EXPECT_THROW(setUpGame(f.t.g), EndOfInput);
    EXPECT_EQ(f.t.g.visitorTeamIndex, 3); // Z, @ and d (team 4 of 3) are refused
}

// C wraps the role from 4 to 1, the unknown key z is passed over, and X ends the menu.
TEST(OptionsMenu, ShowsAndChangesOptions) {
    TestGame t;
    Game& g = t.g;
    g.soundOption = "N";
    g.computerRole = 4;
    t.keys("SCkzX");
    optionsMenu(g);
    EXPECT_EQ(g.soundOption, "Y");
    EXPECT_EQ(g.computerRole, 1);
    EXPECT_EQ(g.kickoffYardLine, 45);
    EXPECT_EQ(t.row(24), "(C)OMPUTER: Visitors         (V)isitor Colour         (H)ome Colour");
    EXPECT_EQ(t.row(25),
              "(S)ound: ON  (I)njuries: REPORTED  (Q)UOTA: BOTH   (O)T: NO   (K)O:  45   "
              "e(X)IT");
}

// The first draw picks the winner, and exactly 0.5 goes to the visitors. For a computer winner the
// second draw decides, with 0.5 on the upper side: visitors kick at 0.5 and receive at 0.2, while
// home does the reverse.
TEST(CoinToss, EveryCase) {
    struct Case {
        const char* name;
        float role;
        std::vector<float> draws;
        std::string keys;
        float possession;
        std::string message;
    } cases[] = {
        {"quick game: the winner kicks off", 4, {0.7f, 0.2f}, "", 2, "The Home Team WON THE TOSS"},
        {"quick game, visitors win", 4, {0.5f, 0.9f}, "", 1, "The Visitors WON THE TOSS"},
        {"computer visitors receive on r2 < 0.5",
         1,
         {0.1f, 0.2f},
         "kk",
         2,
         "The Visitors ELECTS TO RECEIVE"},
        {"computer visitors kick on r2 >= 0.5",
         1,
         {0.1f, 0.5f},
         "kk",
         1,
         "The Visitors ELECTS TO KICK OFF"},
        {"computer home kicks on r2 < 0.5",
         2,
         {0.9f, 0.2f},
         "kk",
         2,
         "The Home Team ELECTS TO KICK OFF"},
        {"computer home receives on r2 >= 0.5",
         2,
         {0.9f, 0.7f},
         "kk",
         1,
         "The Home Team ELECTS TO RECEIVE"},
        {"human home chooses to receive", 1, {0.9f, 0.7f}, "kx2", 1, "  1 KICK  2 RECEIVE"},
        {"human visitors choose to kick", 3, {0.2f, 0.7f}, "k31", 1, " 1 KICK   2 RECEIVE"},
    };
    // A new game for each case keeps draws and keys from carrying over into the next.
    for (const auto& c : cases) {
        TestGame t;
        t.g.computerRole = c.role;
        t.g.quarter = 0;
        for (float r : c.draws) t.hp.scripted.push(r);
        t.keys(c.keys);
        coinToss(t.g);
        // Possession goes to the side that kicks off: when the visitors elect to receive, it is 2.
        EXPECT_EQ(t.g.possession, c.possession) << c.name;
        EXPECT_EQ(t.row(24), c.message) << c.name;
        // Also fixes how many keys are read: none in a quick game, two when the computer chooses,
        // and three for a human whose first answer, x or 3, is refused.
        EXPECT_EQ(t.hp.keyboard.remaining(), 0u) << c.name;
    }
}
