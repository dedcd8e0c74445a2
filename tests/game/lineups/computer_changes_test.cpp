// The computer's line-up changes at the end of a quarter.
#include "game/clock/clock.hpp"
#include "game/flow/flow.hpp"
#include "tests/game/lineups/lineup_fixture.hpp"

#include <vector>

using namespace duv;
using namespace duv::testing;

namespace {

// Draws that change nothing in a replacement pass: slot 13 (a healthy starter rated 3).
constexpr float quietSlot = 0.5f, quietR = 0.5f;

void quietPasses(LineupGame& l, int passes) {
    for (int i = 0; i < passes; ++i) l.hp.scripted.push({quietSlot, quietR});
}

} // namespace

// The rows sit on both sides of each limit. The trailing side's own score counts as well as the
// margin: at the third, 6 to 14 and 7 to 15 are both eight points behind, yet only the first
// changes the quarterback. Where any quarterback will do, the first reserve (25, rated 1) comes
// in; when trailing at the second or third he is passed over for 26, rated 2.
TEST(ComputerLineupChanges, QuarterbackComesInWhenTheScoreCallsForIt) {
    struct Case {
        const char* name;
        float quarter, own, other;
        int newQuarterback; // player in slot 1 afterwards
    } cases[] = {
        {"trailing 0 to 21 at the second quarter", 2, 0, 21, 26},
        {"trailing 3 to 21 at the second quarter", 2, 3, 21, 1},
        {"trailing 0 to 17 at the second quarter", 2, 0, 17, 1},
        {"trailing by 18 at the third", 3, 10, 28, 26},
        {"trailing 6 to 14 at the third", 3, 6, 14, 26},
        {"trailing 7 to 15 at the third", 3, 7, 15, 1},
        {"leading by 18 at the fourth: any quarterback", 4, 39, 21, 25},
        {"leading by 17 at the fourth", 4, 38, 21, 1},
        {"trailing 6 to 14 at the fourth: any quarterback", 4, 6, 14, 25},
        {"trailing 6 to 13 at the fourth", 4, 6, 13, 1},
        {"trailing 0 to 30 when overtime begins", 5, 0, 30, 1},
        {"trailing 0 to 30 at the first quarter", 1, 0, 30, 1},
    };
    for (int side = 1; side <= 2; ++side) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + " side " + std::to_string(side);
            LineupGame l;
            Game& g = l.g;
            g.computerRole = static_cast<float>(side); // the computer coaches this side only
            TeamSide& t = g.side(side);
            t.ratings[25][1] = 1; // a reserve quarterback rated 1, then one rated 2
            t.playerText.edit(26)[2] = "QB";
            t.ratings[26][1] = 2;
            g.quarter = c.quarter;
            g.score(side) = c.own;
            g.score(3 - side) = c.other;
            // One computer side makes six passes of two draws, so exactly these twelve must be
            // used up. They all land on slot 13, which leaves the quarterback as the only possible
            // change.
            quietPasses(l, 6);
            computerLineupChanges(g);
            EXPECT_EQ(l.hp.scripted.remaining(), 0u) << what;
            EXPECT_EQ(t.lineup[1], c.newQuarterback) << what;
            if (c.newQuarterback != 1) {
                // The change is an exchange: the old quarterback moves to the slot the new one
                // came from.
                EXPECT_EQ(t.lineup[c.newQuarterback], 1) << what;
            }
            EXPECT_EQ(g.side(3 - side).lineup[1], 1) << what;
        }
    }
}

TEST(ComputerLineupChanges, VisitorsDrawBeforeTheHomeTeamInEveryPass) {
    LineupGame l;
    Game& g = l.g;
    g.computerRole = 4;
    g.quarter = 2;
    g.visitor.ratings[13][1] = 2; // slot 13 (DE) is weak; reserve 27 is a DE
    g.home.ratings[21][1] = 2;    // slot 21 (CB) is weak; reserve 29 is a CB
    g.home.ratings[4][1] = 2;     // slot 4 (WB) is weak too, but has no reserve
    // The fixture dresses 27 players; without 29 the CB in slot 29 could not be chosen.
    g.lineupCount = 29;
    // Pass 1: visitors slot 13 and r, then home slot 21 and r. Drawn in another order the
    // home team would look at slot 4 (pick(23) of 0.1).
    l.hp.scripted.push({0.5f, 0.1f, 0.848f, 0.1f});
    // Six passes for two sides take 24 draws; four are queued above, so ten pairs are left. They
    // look at slot 13 again, where player 27, rated 3 and healthy, now stays.
    quietPasses(l, 10);
    computerLineupChanges(g);
    EXPECT_EQ(l.hp.scripted.remaining(), 0u);
    EXPECT_EQ(g.visitor.lineup[13], 27);
    EXPECT_EQ(g.visitor.lineup[27], 13);
    EXPECT_EQ(g.home.lineup[21], 29);
    EXPECT_EQ(g.home.lineup[29], 21);
    EXPECT_EQ(g.home.lineup[4], 4);
}

// A starter rated 1 or 2 goes out even at a low r; one rated 3 goes only when he is hurt and r is
// strictly above 0.8. Unlike autoSubstitute, a reserve's second position does not count here.
TEST(ComputerLineupChanges, AStarterIsReplacedOnlyByAFittingHealthyReserveRatedAboveOne) {
    struct Case {
        const char* name;
        float rating, injury, r;
        const char* reserveFirst; // reserve 27's positions
        const char* reserveSecond;
        float reserveRating, reserveInjury;
        int replacedBy; // player in slot 13 afterwards
    } cases[] = {
        {"rated 2", 2, 0, 0.1f, "DE", "-", 3, 0, 27},
        {"rated 1", 1, 0, 0.1f, "DE", "-", 2, 0, 27},
        {"rated 3 and hurt, r above 0.8", 3, 1, 0.9f, "DE", "-", 3, 0, 27},
        {"rated 3 and hurt, r exactly 0.8", 3, 1, 0.8f, "DE", "-", 3, 0, 13},
        {"rated 3 and healthy, r above 0.8", 3, 0, 0.9f, "DE", "-", 3, 0, 13},
        {"the reserve is rated 1", 2, 0, 0.1f, "DE", "-", 1, 0, 13},
        {"the reserve is hurt", 2, 0, 0.1f, "DE", "-", 3, 1, 13},
        {"the reserve fits only by his second position", 2, 0, 0.1f, "DT", "DE", 3, 0, 13},
    };
    for (const Case& c : cases) {
        LineupGame l;
        Game& g = l.g;
        g.computerRole = 1;
        g.quarter = 3;
        TeamSide& v = g.visitor;
        v.ratings[13][1] = c.rating;
        v.ratings[13][0] = c.injury;
        v.playerText.edit(27)[2] = c.reserveFirst;
        v.playerText.edit(27)[3] = c.reserveSecond;
        v.ratings[27][1] = c.reserveRating;
        v.ratings[27][0] = c.reserveInjury;
        // Marker values for the visitors' sums. The drawing below is of the home side, because
        // drawing the visitors would work their sums out anew and wipe the markers.
        v.lineSumA = 50;
        v.lineSumB = 40;
        drawLineupScreen(g, 2); // something on the screen
        std::vector<std::string> before;
        for (int r = 1; r <= 25; ++r) before.push_back(l.row(r));
        l.hp.scripted.push({quietSlot, c.r});
        // The later passes look at slot 13 again and must not undo the exchange. In the "rated 1"
        // case player 27, rated 2, is weak himself, but the man now in slot 27 is rated 1 and so
        // cannot come back.
        quietPasses(l, 5);
        computerLineupChanges(g);
        EXPECT_EQ(l.hp.scripted.remaining(), 0u) << c.name;
        EXPECT_EQ(v.lineup[13], c.replacedBy) << c.name;
        EXPECT_EQ(v.lineup[27], c.replacedBy == 13 ? 27 : 13) << c.name;
        // Nothing is shown and the sums stay as the screen left them.
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(l.row(r), before[r - 1]) << c.name;
        EXPECT_EQ(v.lineSumA, 50) << c.name;
        EXPECT_EQ(v.lineSumB, 40) << c.name;
    }
}

TEST(ComputerLineupChanges, TheWantedCodeFollowsTheFormationAndOnlyDressedReservesCount) {
    struct Case {
        const char* name;
        const char* reserve26;
        const char* reserve27;
        const char* notDressed29;
        int replacedBy; // player in slot 15 afterwards
    } cases[] = {
        {"the first fitting reserve from slot 25 up", "DE", "DE", "CB", 26},
        {"a DT does not fit the DE slot of the 3-4-5", "DT", "K", "CB", 15},
        {"a fitting player who is not dressed", "RB", "K", "DE", 15},
    };
    for (const Case& c : cases) {
        LineupGame l;
        Game& g = l.g;
        g.computerRole = 1;
        g.quarter = 2;
        TeamSide& v = g.visitor;
        v.formation = 3;      // slot 15 of the 3-4-5 is a DE slot
        v.ratings[15][1] = 2; // the DT standing there
        v.playerText.edit(26)[2] = c.reserve26;
        // The fixture's 27 is a DE and would fit, so the cases that expect no change make him a K.
        v.playerText.edit(27)[2] = c.reserve27;
        v.playerText.edit(29)[2] = c.notDressed29;
        // 0.587 * 23 = 13.5, so pick(23) gives 14.
        l.hp.scripted.push({0.587f, 0.1f}); // slot 1 + pick(23) = 15
        quietPasses(l, 5);
        computerLineupChanges(g);
        EXPECT_EQ(l.hp.scripted.remaining(), 0u) << c.name;
        EXPECT_EQ(v.lineup[15], c.replacedBy) << c.name;
    }
}

TEST(ComputerLineupChanges, MadeAtTheEndOfAQuarterForTheComputersSidesOnly) {
    struct Case {
        const char* name;
        float role, quarter, visitorScore, homeScore;
        // Two draws in each of six passes for every side the computer coaches: 12 for one side, 24
        // for both.
        std::size_t changeDraws;
    } cases[] = {
        {"computer against computer", 4, 1, 0, 0, 24},
        {"computer plays the visitors", 1, 1, 0, 0, 12},
        {"computer plays the home team", 2, 3, 0, 0, 12},
        {"humans on both sides", 3, 1, 0, 0, 0},
        {"the game is over", 4, 4, 7, 3, 0},
    };
    for (const Case& c : cases) {
        LineupGame l;
        Game& g = l.g;
        g.computerRole = c.role;
        g.quarter = c.quarter;
        // One more play carries the clock over the end of the quarter, which is when advanceClock
        // makes the changes.
        g.quarterElapsed = 899;
        g.visitorScore = c.visitorScore;
        g.homeScore = c.homeScore;
        g.offensivePlay = 3;
        g.playGain = 2;
        l.hp.scripted.push(0.5f); // the play's time
        for (std::size_t i = 0; i < c.changeDraws; ++i) l.hp.scripted.push(0.5f);
        advanceClock(g);
        // The quarter moves on even when the game is decided; only the line-up draws are left out.
        EXPECT_EQ(g.quarter, c.quarter + 1) << c.name;
        EXPECT_EQ(l.hp.scripted.remaining(), 0u) << c.name;
    }
}
