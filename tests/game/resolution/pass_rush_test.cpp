/*
 * Drives passRush with scripted draws and checks who rushes, whether the quarterback is pressured,
 * and whether that ends in a run, a sack or a safety touch. Draws are consumed strictly in order:
 * the rusher's slot (with a second pick in some bands), the option keep, the pressure draw r1, r2
 * to part scramble from sack, and last the row for the loss. A case that stops early scripts fewer
 * draws, so drawsLeft of 0 shows how far the rush went. RushFixture sets the usual matchup,
 * visitors passing against home, and tests with the home team on offence set the ratings again.
 */
#include "common/statcolumns.hpp"
#include "game/resolution/resolution.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::half;
using duv::testing::PlayFixture;
using duv::testing::row5;

namespace {

// The rusher is the home slot-16 player (p < 0.04) with pass rush k; the visitors'
// quarterback has mobility m.
struct RushFixture : PlayFixture {
    // Both ratings sit with the player, not the slot. The first draw must be below 0.04 for the
    // home slot-16 man to rush, which is why most scripts here open with 0.02.
    RushFixture(int play, float mobility, float rush) {
        g.offensivePlay = static_cast<i16>(play);
        // Not the quarterback, so a keep that makes him the carrier shows as a change to 1.
        g.ballCarrier = 5;
        g.visitor.ratings[1][38] = mobility;
        g.home.ratings[16][35] = rush;
        g.visitor.ratings[1][5] = 10; // a sack loses 9 on row 5
    }
};

// Certain pressure: mobility 1 against rush 100 gives the 0.4 cap; r1 = 0.
constexpr float pressed = 0.0f;

} // namespace

// Each chance is bracketed by an r1 just under and just over it. For the screen case the terms in
// its name add up to 0.015, so 0.014985 must sack and 0.015015 must not.
TEST(PassRush, PressureChance) {
    struct {
        const char* name;
        int play;
        float mobility, rush, noHuddle;
        int call;
        float blitz, chance;
    } cases[] = {
        {"screen, m 5, k 8: 0.08 - 0.035 + 0.04 - 0.07", 9, 5, 8, 0, 2, 0, 0.015f},
        {"mobility -1 is cut to 0.0125", 16, -1, 10, 0, 2, 0, 0.0125f},
        {"mobility -1 below 0.025 keeps its value", 9, -1, 10, 0, 2, 0, 0.01f},
        {"mobility 0 is cut to 0.025", 16, 0, 20, 0, 2, 0, 0.025f},
        {"no-huddle and a level-3 blitz", 16, 2, 10, 1, 5, 3, 0.166f},
        {"the option subtracts 0.05", 22, 2, 10, 0, 2, 0, 0.066f},
        {"at most 0 becomes 0.01", 9, 10, 1, 0, 2, 0, 0.01f},
        {"above 0.4 becomes 0.4", 16, 1, 100, 0, 2, 0, 0.4f},
    };
    for (const auto& c : cases) {
        for (bool under : {true, false}) {
            RushFixture t(c.play, c.mobility, c.rush);
            Game& g = t.g;
            g.visitorNoHuddle = c.noHuddle;
            g.defensiveCall = static_cast<i16>(c.call);
            g.blitzLevel = c.blitz;
            float r1 = under ? c.chance * 0.999f : c.chance * 1.001f;
            // The low keep draw leaves the option a pass at mobility 2. r2 is drawn even when r1
            // brings no pressure, so it is scripted for both runs, and at half it is too high for
            // a scramble.
            t.draws({0.02f, 0.1f, r1, half});
            // Only a sack draws a row for its loss.
            if (under) t.draws({row5});
            passRush(g);
            EXPECT_EQ(g.sackFlag, under ? 1 : 0) << c.name;
            EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
        }
    }
}

TEST(PassRush, RusherSlotFromTheFirstDraw) {
    struct {
        std::vector<float> draws;
        int slot;
    } cases[] = {
        {{0.95f, half}, 18},  // pick(12) = 6
        {{0.949f}, 24},       //
        {{0.9f}, 24},         //
        {{0.899f, half}, 16}, // pick(7) = 4
        {{0.4f, 0.99f}, 19},  // pick(7) = 7
        {{0.399f, half}, 14}, // pick(4) = 2 (2.5 to even)
        {{0.1f, 0.99f}, 16},  // pick(4) = 4
        {{0.0999f}, 13},      //
        {{0.04f}, 13},        //
        {{0.039f}, 16},       //
    };
    for (const auto& c : cases) {
        RushFixture t(16, 1, 0);
        Game& g = t.g;
        // Players are numbered 10 above their slots, so a mix-up of slot and player shows: slot 16
        // must credit the sack to H26.
        for (int s = 13; s <= 24; ++s) {
            g.home.lineup[s] = static_cast<i16>(s + 10);
            g.home.ratings[s + 10][35] = 100;
        }
        for (float r : c.draws) t.draws({r});
        t.draws({0.1f, pressed, half, row5});
        passRush(g);
        int rusher = c.slot + 10;
        EXPECT_EQ(t.stat(2, rusher, duv::stat::sacks), 1) << "slot " << c.slot;
        EXPECT_EQ(t.row(24), "QB SACKED...BY H" + std::to_string(rusher) + " FOR A LOSS OF  9")
            << "slot " << c.slot;
        EXPECT_EQ(t.drawsLeft(), 0u) << "slot " << c.slot;
    }
}

// A pass rush of 0 ends the rush right after the rusher is chosen. The single scripted draw proves
// it, as neither the keep draw nor the pressure draws are taken.
TEST(PassRush, RusherWithoutPassRushCancelsEverything) {
    RushFixture t(22, 10, 0); // even a very mobile quarterback on the option
    t.draws({0.02f});
    passRush(t.g);
    EXPECT_EQ(t.g.offensivePlay, 22);
    EXPECT_EQ(t.g.forcedRunFlag, 0);
    EXPECT_EQ(t.g.sackFlag, 0);
    EXPECT_EQ(t.drawsLeft(), 0u);
}

TEST(PassRush, OptionKeepAndScramble) {
    // pick(5) from the keep draw 0.9 is 5: with mobility 5 that is 10 > 7, the QB keeps.
    RushFixture keep(22, 5, 8);
    // The third draw picks the run, and nothing more is drawn: a keep skips the pressure check.
    keep.draws({0.02f, 0.9f, half}); // then pick(7) = 4
    passRush(keep.g);
    EXPECT_EQ(keep.g.offensivePlay, 4);
    EXPECT_EQ(keep.g.forcedRunFlag, 1);
    EXPECT_EQ(keep.g.ballCarrier, 1);
    EXPECT_EQ(keep.row(24), "QB FORCED TO RUN");
    EXPECT_EQ(keep.drawsLeft(), 0u);

    // Mobility 2: 5 + 2 is not above 7; the pressure draws follow.
    RushFixture pass(22, 2, 8);
    // An r1 of 0.99 is above the 0.4 cap, so there is no pressure whatever the ratings.
    pass.draws({0.02f, 0.9f, 0.99f, half});
    passRush(pass.g);
    EXPECT_EQ(pass.g.offensivePlay, 22);
    EXPECT_EQ(pass.g.forcedRunFlag, 0);
    EXPECT_EQ(pass.drawsLeft(), 0u);

    // The keep draw is taken on every pass but only the option keeps.
    RushFixture post(16, 5, 8);
    post.draws({0.02f, 0.9f, 0.99f, half});
    passRush(post.g);
    EXPECT_EQ(post.g.offensivePlay, 16);
    EXPECT_EQ(post.drawsLeft(), 0u);

    // Under pressure, r2 below 0.04 scrambles; a pick(7) of 0 is run 1.
    RushFixture scramble(16, 1, 100);
    scramble.draws({0.02f, 0.1f, pressed, 0.039f, 0.0f});
    passRush(scramble.g);
    EXPECT_EQ(scramble.g.offensivePlay, 1);
    EXPECT_EQ(scramble.g.forcedRunFlag, 1);
    EXPECT_EQ(scramble.g.sackFlag, 0);

    // The limit itself is a sack: 0.04 is not below 0.04, so the next draw is the row for the loss
    // and not a run.
    RushFixture sacked(16, 1, 100);
    sacked.draws({0.02f, 0.1f, pressed, 0.04f, row5});
    passRush(sacked.g);
    EXPECT_EQ(sacked.g.sackFlag, 1);
}

// ballOn runs from 0 at the visitors' goal line to 110 at the home one, so a loss lowers it for
// the visitors (40 - 9 = 31) and raises it for the home team (70 + 9 = 79). Exactly 0 or 110 is
// still in play.
TEST(PassRush, SackMovesTheBallBackAndAddsToTheDistance) {
    struct {
        const char* name;
        float possession;
        i16 ballOn;
        float qbColumn;
        float loss;
        i16 ballOnAfter;
    } cases[] = {
        {"visitors lose 9", 1, 40, 10, 9, 31},
        {"home team loses 9", 2, 70, 10, 9, 79},
        {"a loss above 12 is 12", 1, 40, 20, 12, 28},
        {"onto the visitors' goal line: no safety", 1, 12, 20, 12, 0},
        {"onto the home goal line: no safety", 2, 98, 20, 12, 110},
    };
    for (const auto& c : cases) {
        RushFixture t(16, 1, 100);
        Game& g = t.g;
        g.possession = c.possession;
        g.ballOn = c.ballOn;
        // yardsToGoal follows from possession and ballOn, so it is worked out again once both are
        // set by hand.
        updateYardsToGoal(g);
        // The fixture rates only a visiting quarterback and a home rusher. With the home team on
        // offence the roles swap, so the ratings go to whichever side has each part.
        g.offenseSide().ratings[1][38] = 1;
        g.offenseSide().ratings[1][5] = c.qbColumn;
        g.defenseSide().ratings[16][35] = 100;
        g.soundOption = "Y";
        t.draws({0.02f, 0.1f, pressed, half, row5});
        passRush(g);
        EXPECT_EQ(g.sackFlag, 1) << c.name;
        EXPECT_EQ(g.sackLoss, c.loss) << c.name;
        EXPECT_EQ(g.ballOn, c.ballOnAfter) << c.name;
        EXPECT_EQ(g.yardsToGo, 10 + c.loss) << c.name;
        EXPECT_EQ(g.yardsToGoal, c.possession == 1 ? 110 - c.ballOnAfter : c.ballOnAfter) << c.name;
        EXPECT_EQ(g.safetyChoice, 0) << c.name;
        EXPECT_EQ(g.possession, c.possession) << c.name;
        EXPECT_EQ(t.hp.speaker.beeps, 1) << c.name;
        EXPECT_EQ(g.side(3 - static_cast<int>(c.possession)).gameStats[16][duv::stat::sacks], 1)
            << c.name;
    }
}

// A sack past the goal line becomes a safety touch: two points to the defence, with the sack flag
// cleared but the rusher's sack still counted. The computer's choice matches a human's key 2, the
// opponent kicking off, here from 75, which is the home team's own 35 (110 - 75).
TEST(PassRush, SafetyTouchConcededToTheComputer) {
    RushFixture t(16, 1, 100);
    Game& g = t.g;
    g.ballOn = 10;
    g.visitor.ratings[1][5] = 20; // loses 12: ballOn -2
    t.draws({0.02f, 0.1f, pressed, half, row5});
    passRush(g);
    EXPECT_EQ(g.homeScore, 2);
    EXPECT_EQ(g.visitorScore, 0);
    EXPECT_EQ(g.safetyChoice, 1);
    EXPECT_EQ(g.sackFlag, 0);
    EXPECT_EQ(g.possession, 2) << "the scoring side kicks off";
    EXPECT_EQ(g.offensivePlay, 0);
    EXPECT_EQ(g.kickType, 1);
    EXPECT_EQ(g.ballOn, 75);
    EXPECT_EQ(t.row(24), "SAFETY TOUCH");
    EXPECT_EQ(t.stat(2, 16, duv::stat::sacks), 1);
}

// Each key leads to the same two points for the other side; it settles only who has the ball next
// and how. A safetyChoice of 1 means a kick-off, 2 that the conceding side keeps the ball at its
// own 35.
TEST(PassRush, SafetyTouchChoicesOfAHumanSide) {
    struct {
        const char* name;
        float concedingSide;
        char key;
        float possession;
        i16 ballOn;
        float safetyChoice;
    } cases[] = {
        {"home: 1 kicks off", 2, '1', 2, 75, 1},
        {"home: 2 lets the visitors kick", 2, '2', 1, 35, 1},
        {"home: 3 takes the ball at its 35", 2, '3', 2, 75, 2},
        {"home: any other key kicks off", 2, 'x', 2, 75, 1},
        {"visitors: 1 kicks off", 1, '1', 1, 35, 1},
        {"visitors: 2 lets the home team kick", 1, '2', 2, 75, 1},
        {"visitors: 3 takes the ball at their 35", 1, '3', 1, 35, 2},
    };
    for (const auto& c : cases) {
        RushFixture t(16, 1, 100);
        Game& g = t.g;
        g.computerRole = c.concedingSide == 2 ? 1 : 2; // the conceding side is human
        g.possession = c.concedingSide;
        // Both spots are 10 from the conceding side's goal line, so the loss of 12 carries the
        // ball 2 past it, to 112 or -2.
        g.ballOn = static_cast<i16>(c.concedingSide == 2 ? 100 : 10);
        // Second and 7 differs from first and 10, so the reset after key 3 can be seen.
        g.down = 2;
        g.yardsToGo = 7;
        updateYardsToGoal(g);
        g.offenseSide().ratings[1][38] = 1;
        g.offenseSide().ratings[1][5] = 20;
        g.defenseSide().ratings[16][35] = 100;
        t.draws({0.02f, 0.1f, pressed, half, row5});
        // With a human side the sack message waits for a key first, so without this one the pause
        // would take the choice.
        t.keys(" "); // the pause after the sack
        t.keys(std::string(1, c.key));
        passRush(g);
        EXPECT_EQ(t.row(24), c.concedingSide == 2
                                 ? "SAFETY TOUCH - 1 KO  2 OPPONENT KO  3 TAKE AT 35"
                                 : "SAFETY TOUCH - 1 KO   2 OPPONENT KO   3 TAKE Team 35")
            << c.name;
        EXPECT_EQ(g.score(3 - static_cast<int>(c.concedingSide)), 2) << c.name;
        EXPECT_EQ(g.possession, c.possession) << c.name;
        EXPECT_EQ(g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(g.safetyChoice, c.safetyChoice) << c.name;
        EXPECT_EQ(g.sackFlag, 0) << c.name;
        if (c.safetyChoice == 2) {
            EXPECT_EQ(g.down, 1) << c.name;
            EXPECT_EQ(g.yardsToGo, 10) << c.name;
            EXPECT_EQ(g.yardsToGoal, 75) << c.name;
        } else {
            EXPECT_EQ(g.offensivePlay, 0) << c.name;
            EXPECT_EQ(g.kickType, 1) << c.name;
        }
        EXPECT_EQ(t.hp.keyboard.remaining(), 0u) << c.name;
    }
}

// The first two draws are taken by resolvePass before the rush, whose own begin at 0.02. Nothing
// is drawn after the sack's row, and the sack message still stands on row 24.
TEST(ResolvePass, EndsAtTheRushWhenSackedOrScrambling) {
    RushFixture t(16, 1, 100);
    t.draws({0.5f, half, 0.02f, 0.1f, pressed, half, row5});
    resolvePass(t.g);
    EXPECT_EQ(t.g.sackFlag, 1);
    EXPECT_EQ(t.row(24), "QB SACKED...BY H16 FOR A LOSS OF  9");
    EXPECT_EQ(t.drawsLeft(), 0u);
}
