// Injuries after a play: the draws, proneness, games out, the message, rating column 0, the
// replacement, and the injury report that lists them.
#include "game/calling/calling.hpp"
#include "game/resolution/resolution.hpp"
#include "game/screen/game_screen.hpp"
#include "game/stats/stats_output.hpp"
#include "tests/game/kicking/kick_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace duv;
using duv::testing::KickGame;
using duv::testing::pickDraw;

namespace {

constexpr float hurtDraw = 0.0f;  // a: below 0.03
constexpr float safeDraw = 0.03f; // a: nobody is hurt
constexpr float offence = 0.5f;   // the offence check is made
constexpr float defenceOnly = 0.51f;

// Visitors' ball after a play; injuries enforced; every player's proneness 0 unless a test
// sets it. The visitors' positions are QB, RB, ... by slot so the computer can replace them.
struct Injury : KickGame {
    Injury() {
        g.injuryRule = 2;
        setPossession(1, 40);
        for (int s = 1; s <= 2; ++s)
            for (int p = 1; p <= 40; ++p) g.side(s).ratings[p][36] = 0;
    }
    float& proneness(int s, int p) { return g.side(s).ratings[p][36]; }
    float injury(int s, int p) const { return g.side(s).ratings[p][0]; }
    int injuredCount() const {
        int n = 0;
        for (int s = 1; s <= 2; ++s)
            for (int p = 1; p <= 40; ++p) n += g.side(s).ratings[p][0] > 0;
        return n;
    }
};

} // namespace

TEST(InjuryCheck, NoDrawAtAllWhenInjuriesAreOff) {
    Injury t;
    t.g.injuryRule = 0;
    injuryCheck(t.g); // an empty script would throw on any draw
    EXPECT_EQ(t.base.hp.scripted.taken(), 0u);
    EXPECT_EQ(t.injuredCount(), 0);
}

TEST(InjuryCheck, DrawOrderOfTheTwoChecks) {
    struct {
        const char* name;
        std::vector<float> draws;
        int side, player; // 0: nobody hurt
    } cases[] = {
        {"no injury: both slots are still drawn", {safeDraw, offence, 0.5f, 0.5f}, 0, 0},
        {"no injury, defence only", {safeDraw, defenceOnly, 0.5f}, 0, 0},
        {"offence check misses, defence check hits",
         {hurtDraw, offence, pickDraw(4, 12), 0.03f, pickDraw(7, 12), 0.02f, 0.5f},
         2,
         19},
        {"offence hurt: no defence check", {hurtDraw, offence, pickDraw(4, 12), 0.02f, 0.5f}, 1, 4},
        {"defence only, missed", {hurtDraw, defenceOnly, pickDraw(12, 12), 0.5f}, 0, 0},
        {"defence only, hurt", {hurtDraw, defenceOnly, pickDraw(1, 12), 0.0f, 0.5f}, 2, 13},
    };
    for (const auto& c : cases) {
        Injury t;
        for (float d : c.draws) t.draws({d});
        injuryCheck(t.g);
        EXPECT_EQ(t.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(t.injuredCount(), c.side == 0 ? 0 : 1) << c.name;
        if (c.side != 0) {
            EXPECT_GT(t.injury(c.side, c.player), 0) << c.name;
        }
    }
}

TEST(InjuryCheck, PronenessDecides) {
    struct {
        float proneness, r;
        bool hurt;
    } cases[] = {
        {0, 0.0299f, true}, {0, 0.03f, false}, {1, 0.1999f, true},
        {1, 0.2f, false},   {2, 0.99f, true},  {4, 0.99f, true},
    };
    for (const auto& c : cases) {
        Injury t;
        t.proneness(1, 4) = c.proneness;
        t.draws({0.0299f, offence, pickDraw(4, 12), c.r});
        if (c.hurt)
            t.draws({0.5f}); // games out
        else
            t.draws({pickDraw(1, 12), 0.5f}); // the defence check: a proneness-0 player spared
        injuryCheck(t.g);
        EXPECT_EQ(t.drawsLeft(), 0u) << c.proneness << " at " << c.r;
        EXPECT_EQ(t.injury(1, 4) > 0, c.hurt) << c.proneness << " at " << c.r;
    }
}

TEST(InjuryCheck, PronenessFiveIsAlwaysHurtAndMissesOneToFiveGames) {
    for (int n = 1; n <= 5; ++n) {
        Injury t;
        t.g.injuryRule = 1; // reported only: he stays in his slot
        t.proneness(2, 20) = 5;
        t.draws({hurtDraw, defenceOnly, pickDraw(8, 12), 0.99f, pickDraw(n, 5)});
        injuryCheck(t.g);
        EXPECT_EQ(t.drawsLeft(), 0u);
        EXPECT_EQ(t.injury(2, 20), n);
        EXPECT_EQ(t.g.home.lineup[20], 20);
    }
    // A draw of exactly 0 still costs him a game.
    Injury zero;
    zero.proneness(2, 20) = 5;
    zero.draws({hurtDraw, defenceOnly, pickDraw(8, 12), 0.99f, 0.0f});
    injuryCheck(zero.g);
    EXPECT_EQ(zero.injury(2, 20), 1);
}

TEST(InjuryCheck, MessageSoundAndInjuryReport) {
    struct {
        float proneness, gamesDraw;
        const char* message;
        const char* report;
    } cases[] = {
        {3, pickDraw(2, 3), "Injury on the play to V4 for  2  games", "V4  2  games"},
        {0, 0.5f, "Injury on the play to V4 for  the rest of the game", "V4 ROG"},
    };
    for (const auto& c : cases) {
        Injury t;
        t.g.computerRole = 2; // the computer coaches the home team; the pause waits
        t.g.injuryRule = 1;
        t.g.soundOption = "Y";
        t.proneness(1, 4) = c.proneness;
        t.draws({hurtDraw, offence, pickDraw(4, 12), 0.0f, c.gamesDraw});
        t.keys("xQ"); // "Press Any Key", then the visitors' line-up screen
        injuryCheck(t.g);
        EXPECT_EQ(t.drawsLeft(), 0u);
        ASSERT_EQ(t.kb.shots.size(), 2u);
        EXPECT_EQ(t.shot(1, 23).substr(0, 8), "(Q)UIT  ");
        EXPECT_EQ(t.shot(0, 24), c.message);
        EXPECT_EQ(t.kb.shots[0].at(24, 1).fg, 13);
        EXPECT_EQ(t.base.hp.speaker.beeps, 2);

        drawStatsScreen(t.g, 1, 3);
        EXPECT_EQ(t.row(1), "INJURY REPORT");
        EXPECT_EQ(t.row(2), c.report);
        EXPECT_EQ(t.row(3), "");
        auto listing = statsListing(t.g);
        auto at = std::find(listing.begin(), listing.end(), "INJURY REPORT");
        ASSERT_NE(at, listing.end());
        EXPECT_EQ(*(at + 1), c.report);
    }
}

TEST(InjuryCheck, NoMessageInAQuickGame) {
    Injury t; // the computer plays both sides
    t.proneness(1, 4) = 2;
    t.draws({hurtDraw, offence, pickDraw(4, 12), 0.0f, 0.5f});
    injuryCheck(t.g);
    EXPECT_EQ(t.kb.shots.size(), 0u);
    EXPECT_EQ(t.row(24), "");
    EXPECT_EQ(t.base.hp.speaker.beeps, 0) << "sound is off";
    EXPECT_EQ(t.injury(1, 4), 2);
}

TEST(InjuryCheck, TheComputerReplacesTheInjuredPlayerAHumanCoachGoesToHisScreen) {
    // Slot 4's player is hurt; the reserve in slot 25 plays his position. The computer swaps
    // them itself; a human coach meets his line-up screen, which he cannot leave while the
    // injured player starts, and makes the same exchange there.
    for (int computerRole : {4, 1, 2}) {
        Injury t;
        t.g.computerRole = static_cast<float>(computerRole);
        for (int s = 1; s <= 2; ++s) {
            t.g.side(s).playerText.edit(4)[2] = "WB";
            t.g.side(s).playerText.edit(25)[2] = "WB";
            t.proneness(s, 4) = 2;
        }
        t.g.visitor.playerText.edit(4)[1] = "HURTMAN";
        t.g.visitor.playerText.edit(25)[1] = "SUBSTITUTE";
        drawFormation(t.g); // the diagram of the play that was run
        t.draws({hurtDraw, offence, pickDraw(4, 12), 0.0f, 0.5f});
        const bool computerVisitors = computerRole != 2;
        if (!computerVisitors) t.keys("xQS4\r25\rQ");
        injuryCheck(t.g);
        // Whoever made the substitution, the diagram (above the message lines) shows the
        // substitute, not the hurt player.
        std::string screen;
        for (int r = 1; r <= 22; ++r) screen += t.g.io.screen.rowTrimmed(r) + "\n";
        EXPECT_EQ(screen.find("HURTMAN"), std::string::npos) << computerRole << "\n" << screen;
        EXPECT_NE(screen.find("SUBSTITUTE"), std::string::npos) << computerRole << "\n" << screen;
        EXPECT_EQ(t.kb.remaining(), 0u) << computerRole;
        EXPECT_EQ(t.g.visitor.lineup[4], 25) << computerRole;
        EXPECT_EQ(t.g.visitor.lineup[25], 4) << computerRole;
        EXPECT_EQ(t.injury(1, 4), 2) << computerRole << ": still injured, in the reserves";
        if (!computerVisitors) {
            // The first Q was refused: the screen was still up when the substitution began.
            EXPECT_EQ(t.shot(2, 23).substr(0, 8), "(Q)UIT  ");
        }
    }
}
