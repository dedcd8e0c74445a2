// Penalties after scrimmage plays and punts: the draws, the kinds, half the distance, the
// offended side's decision and the enforcement.
#include "common/statcolumns.hpp"
#include "game/flow/flow.hpp"
#include "game/kicking/kicking.hpp"
#include "game/resolution/resolution.hpp"
#include "tests/game/kicking/kick_game.hpp"
#include "tests/game/resolution/play_fixture.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::clockDraw;
using duv::testing::KickGame;
using duv::testing::pickDraw;
using duv::testing::plain;

namespace {

constexpr float flag = 0.0f;     // a draw that calls a penalty whenever one can be called
constexpr float visitors = 0.0f; // e: the visitors fouled
constexpr float home = 0.99f;    // e: the home team fouled

void shippedPenaltyTable(Game& g) {
    const char* names[] = {"ILLEGAL PROCEDURE",
                           "HOLDING",
                           "OFFSIDE",
                           "ROUGHING",
                           "PASS INTERFERENCE",
                           "ILLEGAL BLOCK",
                           "ROUGHING THE KICKER",
                           "CLIPPING",
                           "NO YARDS"};
    const float yards[] = {5, 10, 5, 15, 15, 10, 10, 15, 15};
    for (int k = 1; k <= 9; ++k) {
        g.tables.penaltyName[k] = names[k - 1];
        g.tables.penaltyYards[k] = yards[k - 1];
    }
}

// A scrimmage play just resolved, not yet credited: the down sequencer has saved the spot of
// the snap. The computer plays both sides unless a test says otherwise; the key pauses
// answer with a blank and keep a copy of the screen.
struct Scrimmage : KickGame {
    Scrimmage(int side, int ballOn, int down, float toGo, int play, int gain) {
        shippedPenaltyTable(g);
        g.visitor.penaltyFactor = 60;
        g.home.penaltyFactor = 60;
        setPossession(side, ballOn);
        g.down = static_cast<float>(down);
        g.yardsToGo = toGo;
        g.offensivePlay = static_cast<i16>(play);
        g.playGain = static_cast<i16>(gain);
        g.ballOnBefore = static_cast<float>(ballOn);
        g.yardsToGoBefore = toGo;
    }
    // The penalty draws: chance, fouling side, kind.
    void foul(float side, float kind) { draws({flag, side, kind}); }
};

} // namespace

TEST(ScrimmagePenalty, ChanceGrowsWithTheTwoTendencies) {
    struct {
        float v, h, r;
        bool called;
    } cases[] = {
        {0, 0, 0.0f, false},     // no tendency: never, not even on the lowest draw
        {60, 60, 0.4999f, true}, // v + h = 120: one half
        {60, 60, 0.5f, false},
        {100, 20, 0.4999f, true},
        {5, 5, 10.0f / 130.0f - 0.0001f, true},
        {5, 5, 10.0f / 130.0f, false},
    };
    for (const auto& c : cases) {
        Scrimmage s(1, 40, 1, 10, 4, 3);
        s.g.visitor.penaltyFactor = c.v;
        s.g.home.penaltyFactor = c.h;
        s.draws({c.r});
        if (c.called) s.draws({visitors, pickDraw(1, 2)});
        scrimmagePenalty(s.g);
        EXPECT_EQ(s.drawsLeft(), 0u) << c.v << "+" << c.h << " at " << c.r;
        EXPECT_EQ(s.g.penaltyFlag, c.called ? 1 : 0) << c.v << "+" << c.h << " at " << c.r;
        EXPECT_EQ(s.g.ballOn, c.called ? 35 : 40);
        EXPECT_EQ(s.g.visitor.penaltiesCalled, c.called ? 1 : 0) << "the visitors fouled";
        EXPECT_EQ(s.g.home.penaltiesCalled, 0);
    }
}

TEST(ScrimmagePenalty, NoneAfterAKickATurnoverASackOrAForcedRun) {
    for (float Game::*outcome :
         {&Game::forcedRunFlag, &Game::fumbleLostFlag, &Game::sackFlag, &Game::interceptionFlag}) {
        Scrimmage s(1, 40, 1, 10, 12, 3);
        s.g.*outcome = 1;
        s.g.penaltyFlag = 1;
        scrimmagePenalty(s.g); // no draw at all
        EXPECT_EQ(s.g.penaltyFlag, 0);
    }
    Scrimmage kick(1, 40, 1, 10, 0, 3);
    scrimmagePenalty(kick.g);
    EXPECT_EQ(kick.g.penaltyFlag, 0);
}

TEST(ScrimmagePenalty, KindsBySideAndPlay) {
    struct {
        const char* name;
        int possession, play;
        float side, kindDraw;
        const char* expected; // row 24 when the pause comes
        float yardsDraw = -1; // the draw of pass interference's yards
    } cases[] = {
        {"offence, first kind", 1, 4, visitors, pickDraw(1, 2),
         "PENALTY...TO The Visitors...FOR ILLEGAL PROCEDURE"},
        {"offence, second kind", 2, 12, home, pickDraw(2, 2),
         "PENALTY...TO The Home Team...FOR HOLDING"},
        {"defence on a run", 1, 8, home, pickDraw(1, 2),
         "PENALTY...TO The Home Team...FOR OFFSIDE"},
        {"defence on a run, second kind", 2, 1, visitors, pickDraw(2, 2),
         "PENALTY...TO The Visitors...FOR ROUGHING"},
        {"defence on a pass", 1, 9, home, pickDraw(2, 3),
         "PENALTY...TO The Home Team...FOR ROUGHING"},
        {"option counts as a pass", 1, 22, home, pickDraw(3, 3),
         "PENALTY...TO The Home Team...FOR PASS INTERFERENCE", 0.5f},
    };
    for (const auto& c : cases) {
        Scrimmage s(c.possession, 55, 1, 10, c.play, 0);
        s.g.computerRole = 3; // the pauses and the choice wait for keys
        s.keys(" 1");         // the pause, then decline
        s.foul(c.side, c.kindDraw);
        if (c.yardsDraw >= 0) s.draws({c.yardsDraw});
        scrimmagePenalty(s.g);
        EXPECT_EQ(s.drawsLeft(), 0u) << c.name;
        ASSERT_EQ(s.kb.shots.size(), 2u) << c.name;
        EXPECT_EQ(s.shot(0, 24), c.expected) << c.name;
        EXPECT_EQ(s.kb.shots[0].at(24, 1).fg, 14) << c.name;
        EXPECT_EQ(s.kb.shots[0].at(24, 1).bg, 0) << c.name;
        // A declined flag still counts against the side that fouled.
        EXPECT_EQ(s.g.visitor.penaltiesCalled, c.side == visitors ? 1 : 0) << c.name;
        EXPECT_EQ(s.g.home.penaltiesCalled, c.side == home ? 1 : 0) << c.name;
    }
}

TEST(ScrimmagePenalty, PassInterferenceDrawsElevenToTwentyYardsAndIsAlwaysAFirstDown) {
    // Second and 20 at the visitors' 40; an incomplete pass; interference of 11 yards is short
    // of the distance but still a first down.
    Scrimmage s(1, 40, 2, 20, 16, 0);
    s.foul(home, pickDraw(3, 3));
    s.draws({pickDraw(1, 10)}); // 11 yards
    scrimmagePenalty(s.g);
    EXPECT_EQ(s.drawsLeft(), 0u);
    EXPECT_EQ(s.g.penaltyFlag, 1);
    EXPECT_EQ(s.g.ballOn, 51);
    EXPECT_EQ(s.g.down, 1);
    EXPECT_EQ(s.g.yardsToGo, 10);

    Scrimmage far(2, 80, 3, 12, 20, 0);
    far.foul(visitors, pickDraw(3, 3));
    far.draws({pickDraw(10, 10)}); // 20 yards
    scrimmagePenalty(far.g);
    EXPECT_EQ(far.g.ballOn, 60);
    EXPECT_EQ(far.g.down, 1);
    EXPECT_EQ(far.g.yardsToGo, 10);
}

TEST(ScrimmagePenalty, EnforcedFromTheSnapWithHalfTheDistance) {
    struct {
        const char* name;
        int possession, ballOn, down;
        float toGo;
        float side, kindDraw;
        // expected
        int ballOnAfter, downAfter;
        float toGoAfter;
    } cases[] = {
        {"10-yard offensive foul at own 12 is 6", 1, 12, 2, 10, visitors, pickDraw(2, 2), 6, 2, 16},
        {"home offence at its own 12", 2, 98, 1, 10, home, pickDraw(2, 2), 104, 1, 16},
        {"own 13: half is 6.5, rounded to 6", 1, 13, 1, 10, visitors, pickDraw(2, 2), 7, 1, 16},
        {"own 11: half is 5.5, rounded to 6", 1, 11, 1, 10, visitors, pickDraw(2, 2), 5, 1, 16},
        {"own 20: half equals the yards", 1, 20, 1, 10, visitors, pickDraw(2, 2), 10, 1, 20},
        {"defensive 5 yards, short of the distance", 1, 40, 2, 8, home, pickDraw(1, 2), 45, 2, 3},
        {"defensive 5 yards make the distance", 1, 40, 3, 5, home, pickDraw(1, 2), 45, 1, 10},
        {"defensive 15 yards, 25 out: 12.5 is 12", 1, 85, 1, 10, home, pickDraw(2, 2), 97, 1, 10},
        {"defensive foul inside the 10 makes first and goal", 2, 12, 2, 5, visitors, pickDraw(2, 2),
         6, 1, 6},
        {"inside the 10 a shorter distance is kept", 2, 12, 2, 9, visitors, pickDraw(2, 2), 6, 2,
         3},
        {"defensive foul at the 1: no yards to give", 1, 109, 2, 1, home, pickDraw(1, 2), 109, 2,
         1},
    };
    for (const auto& c : cases) {
        // A play that lost 3 yards: the computer accepts every one of these.
        Scrimmage s(c.possession, c.ballOn, c.down, c.toGo, 4, -3);
        if (c.down > 1 && (c.possession == 1) == (c.side == visitors))
            s.g.playGain = 30; // an offensive foul on a gain is accepted on every down
        s.foul(c.side, c.kindDraw);
        scrimmagePenalty(s.g);
        EXPECT_EQ(s.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(s.g.penaltyFlag, 1) << c.name;
        EXPECT_EQ(s.g.ballOn, c.ballOnAfter) << c.name;
        EXPECT_EQ(s.g.down, c.downAfter) << c.name;
        EXPECT_EQ(s.g.yardsToGo, c.toGoAfter) << c.name;
        EXPECT_EQ(s.g.possession, c.possession) << c.name;
    }
}

TEST(ScrimmagePenalty, ComputerAcceptsOrDeclines) {
    struct {
        const char* name;
        int down;
        float toGo;
        int ballOn, gain;
        float side; // the visitors have the ball
        bool accepted;
    } cases[] = {
        // Defensive fouls: declined only when the play made the first down.
        {"defence, first down missed", 1, 10, 40, 4, home, true},
        {"defence, loss on second down", 2, 6, 40, -5, home, true},
        {"defence, third down missed by one", 3, 2, 40, 1, home, true},
        {"defence, first down made", 2, 6, 40, 6, home, false},
        {"defence, touchdown", 1, 10, 90, 25, home, false},
        // Offensive fouls.
        {"offence, first down missed on first down", 1, 10, 40, 2, visitors, true},
        {"offence, first down made on first down", 1, 10, 40, 12, visitors, true},
        {"offence, second down missed", 2, 7, 40, 3, visitors, false},
        {"offence, third down missed", 3, 4, 40, -2, visitors, false},
        {"offence, second down made", 2, 7, 40, 7, visitors, true},
        {"offence, touchdown on third down", 3, 10, 100, 11, visitors, true},
        {"offence, short of 7 to go but reaching the goal line", 2, 7, 104, 6, visitors, true},
    };
    for (const auto& c : cases) {
        Scrimmage s(1, c.ballOn, c.down, c.toGo, 12, c.gain);
        // The computer coaches the offended side only, so that the pauses wait.
        s.g.computerRole = c.side == home ? 1 : 2;
        s.foul(c.side, pickDraw(1, 2));
        scrimmagePenalty(s.g);
        EXPECT_EQ(s.drawsLeft(), 0u) << c.name;
        ASSERT_EQ(s.kb.shots.size(), 2u) << c.name << ": the penalty, then the decision";
        EXPECT_EQ(s.shot(1, 24), c.accepted ? "Penalty Accepted" : "Penalty Declined") << c.name;
        EXPECT_EQ(s.g.penaltyFlag, c.accepted ? 1 : 0) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(s.g.ballOn, c.ballOn) << c.name << ": the play stands";
            EXPECT_EQ(s.g.down, c.down) << c.name;
            EXPECT_EQ(s.g.yardsToGo, c.toGo) << c.name;
        }
    }
}

TEST(ScrimmagePenalty, HumanDeclinesOrAccepts) {
    // The computer coaches the visitors, whose offence fouled: the home coach chooses.
    Scrimmage declined(1, 40, 2, 6, 4, 8);
    declined.g.computerRole = 1;
    declined.keys(" 71"); // the pause; a key that is not 1 or 2; decline
    declined.foul(visitors, pickDraw(2, 2));
    scrimmagePenalty(declined.g);
    ASSERT_EQ(declined.kb.shots.size(), 3u);
    EXPECT_EQ(declined.shot(1, 24), "1 DECLINE   2 ACCEPT");
    EXPECT_EQ(declined.kb.shots[1].at(24, 1).fg, 14);
    EXPECT_EQ(declined.g.penaltyFlag, 0);
    EXPECT_EQ(declined.g.ballOn, 40) << "the play stands";
    EXPECT_EQ(declined.g.down, 2);

    Scrimmage accepted(1, 40, 2, 6, 4, 8);
    accepted.g.computerRole = 3; // humans on both sides
    accepted.keys(" 2 ");
    accepted.foul(visitors, pickDraw(2, 2));
    scrimmagePenalty(accepted.g);
    ASSERT_EQ(accepted.kb.shots.size(), 3u) << "the pause, the choice, the pause after it";
    EXPECT_EQ(accepted.g.penaltyFlag, 1);
    EXPECT_EQ(accepted.g.ballOn, 30);
    EXPECT_EQ(accepted.g.down, 2);
    EXPECT_EQ(accepted.g.yardsToGo, 16);

    // The computer coaches the home team, the offended side: no question.
    Scrimmage computer(1, 40, 2, 6, 4, 8);
    computer.g.computerRole = 2;
    computer.foul(visitors, pickDraw(2, 2));
    scrimmagePenalty(computer.g);
    ASSERT_EQ(computer.kb.shots.size(), 2u);
    EXPECT_EQ(computer.shot(1, 24), "Penalty Accepted");
}

TEST(ScrimmagePenalty, ToneOnlyWithSound) {
    for (const char* sound : {"Y", "N"}) {
        Scrimmage s(1, 40, 1, 10, 4, 3);
        s.g.soundOption = sound;
        s.foul(visitors, pickDraw(1, 2));
        scrimmagePenalty(s.g);
        const auto& speaker = s.base.hp.speaker;
        EXPECT_EQ(speaker.tones, sound[0] == 'Y' ? 1 : 0);
        if (sound[0] == 'Y') {
            EXPECT_EQ(speaker.lastHertz, 2500);
            EXPECT_EQ(speaker.lastMs, 1099); // 20 ticks of 18.2 a second
        }
        EXPECT_EQ(speaker.beeps, 0);
    }
}

// An accepted penalty wipes out the play: no statistics, the clock runs, the down is played
// again from the new spot.
TEST(ScrimmagePenalty, AcceptedPenaltyReplaysTheDown) {
    duv::testing::PlayFixture t;
    Game& g = t.g;
    shippedPenaltyTable(g);
    g.visitor.penaltyFactor = 60;
    g.home.penaltyFactor = 60;
    g.quarterElapsed = 0; // play calling returns at once: the play set here is resolved
    g.offensivePlay = 4;
    g.ballCarrier = 3;
    g.defensiveCall = 1;
    g.visitor.ratings[3][6] = 1;
    // the run (a 4-yard loss); the penalty: flag, visitors, illegal procedure; the clock
    t.draws({0.1f, 0.05f, duv::testing::half, duv::testing::half});
    t.draws({flag, visitors, pickDraw(1, 2), 0.5f});
    playFirstDown(g);
    EXPECT_EQ(t.drawsLeft(), 0u);
    EXPECT_EQ(g.penaltyFlag, 0) << "consumed by the down handler";
    EXPECT_EQ(g.ballOn, 35);
    EXPECT_EQ(g.down, 1);
    EXPECT_EQ(g.yardsToGo, 15);
    EXPECT_EQ(g.yardsToGoal, 75);
    EXPECT_EQ(g.quarterElapsed, 29);
    EXPECT_EQ(duv::testing::statsDiff(g, {}), "") << "the play is not credited";
}

// ---- Punts ----

namespace {

// A punt from the visitors' 40 returned by the home team to its 35 (ballOn 75); the spot of
// the punt is kept in ballOnBefore.
struct ReturnedPunt : KickGame {
    ReturnedPunt() {
        shippedPenaltyTable(g);
        g.visitor.penaltyFactor = 5;
        g.home.penaltyFactor = 5;
        g.offensivePlay = 0;
        g.kickType = 2;
        setPossession(2, 75);
        g.ballOnBefore = 40;
        g.down = 1;
        g.yardsToGo = 10;
    }
};

} // namespace

TEST(PuntPenalty, ChanceFromTheRoundedSums) {
    struct {
        float v, h, r;
        bool called;
    } cases[] = {
        {0, 0, 0.0f, false},                               // 0 / 50
        {5, 5, 0.1666f, true},                             // 10 / 60 (10.5 and 60.5 round to even)
        {5, 5, 0.1667f, false},       {5, 6, 0.19f, true}, // 12 / 62, not 11.5 / 61.5
        {5, 6, 12.0f / 62.0f, false},
    };
    for (const auto& c : cases) {
        ReturnedPunt p;
        p.g.visitor.penaltyFactor = c.v;
        p.g.home.penaltyFactor = c.h;
        p.draws({c.r});
        if (c.called) p.draws({visitors});
        puntPenalty(p.g);
        EXPECT_EQ(p.drawsLeft(), 0u) << c.v << "+" << c.h << " at " << c.r;
        EXPECT_EQ(p.g.penaltyFlag, c.called ? 1 : 0) << c.v << "+" << c.h << " at " << c.r;
        EXPECT_EQ(p.g.visitor.penaltiesCalled, c.called ? 1 : 0);
        EXPECT_EQ(p.g.home.penaltiesCalled, 0);
    }
}

TEST(PuntPenalty, KindsAndEnforcement) {
    struct {
        const char* name;
        std::vector<float> draws; // after the chance
        const char* message;
        // expected
        float possession;
        int ballOn;
    } cases[] = {
        {"punting side: no yards, 15 yards on for the receivers",
         {visitors},
         "PENALTY...TO The Visitors...FOR NO YARDS",
         2,
         60},
        {"receivers' clipping, 15 yards back from the end of the return (a draw unused)",
         {home, pickDraw(3, 3), plain},
         "PENALTY...TO The Home Team...FOR CLIPPING",
         2,
         90},
        {"receivers' illegal block",
         {home, pickDraw(1, 3), plain},
         "PENALTY...TO The Home Team...FOR ILLEGAL BLOCK",
         2,
         85},
        {"a 7 turned into a 6 by a draw above 0.05",
         {home, pickDraw(2, 3), 0.06f, plain},
         "PENALTY...TO The Home Team...FOR ILLEGAL BLOCK",
         2,
         85},
        {"roughing the kicker: the punters keep the ball, 10 past the spot of the punt",
         {home, pickDraw(2, 3), 0.05f},
         "PENALTY...TO The Home Team...FOR ROUGHING THE KICKER",
         1,
         50},
    };
    for (const auto& c : cases) {
        ReturnedPunt p;
        p.g.computerRole = 1; // the pause waits
        p.draws({0.0f});
        for (float d : c.draws) p.draws({d});
        puntPenalty(p.g);
        EXPECT_EQ(p.drawsLeft(), 0u) << c.name;
        ASSERT_EQ(p.kb.shots.size(), 1u) << c.name << ": always enforced, never asked";
        EXPECT_EQ(p.shot(0, 24), c.message) << c.name;
        EXPECT_EQ(p.g.penaltyFlag, 1) << c.name;
        EXPECT_EQ(p.g.possession, c.possession) << c.name;
        EXPECT_EQ(p.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(p.g.down, 1) << c.name;
        EXPECT_EQ(p.g.yardsToGo, 10) << c.name;
        const bool visitorsFouled = c.draws.front() == visitors;
        EXPECT_EQ(p.g.visitor.penaltiesCalled, visitorsFouled ? 1 : 0) << c.name;
        EXPECT_EQ(p.g.home.penaltiesCalled, visitorsFouled ? 0 : 1) << c.name;
    }
}

TEST(PuntPenalty, HalfTheDistanceAndGoalToGo) {
    // Clipping (15) on a return that ended at the home 20 (ballOn 90): 10 yards back.
    ReturnedPunt back;
    back.g.ballOn = 90;
    back.draws({0.0f, home, pickDraw(3, 3), plain});
    puntPenalty(back.g);
    EXPECT_EQ(back.g.ballOn, 100);
    EXPECT_EQ(back.g.yardsToGo, 10);

    // No yards (15) on a return to the visitors' 16 (ballOn 16, home attacking 0): 8 yards on,
    // and first and goal from the 8.
    ReturnedPunt on;
    on.g.ballOn = 16;
    on.g.yardsToGo = 10;
    on.draws({0.0f, visitors});
    puntPenalty(on.g);
    EXPECT_EQ(on.g.ballOn, 8);
    EXPECT_EQ(on.g.yardsToGoal, 8);
    EXPECT_EQ(on.g.yardsToGo, 8);
}

TEST(PuntPenalty, NoneWhenThePuntIsAlreadyOver) {
    ReturnedPunt p;
    p.g.puntReturnFlag = 1;
    puntPenalty(p.g); // no draw
    EXPECT_EQ(p.g.puntReturnFlag, 0);
    EXPECT_EQ(p.g.penaltyFlag, 0);
}

// ---- Punts played through the down handler ----

namespace {

struct PuntDown : KickGame {
    PuntDown() {
        shippedPenaltyTable(g);
        g.quarterElapsed = 0; // play calling returns at once
        g.offensivePlay = 0;
        g.kickType = 2;
        setPossession(1, 40);
        g.soundOption = "Y"; // every penalty sounds its tone
    }
};

} // namespace

TEST(PuntPenalty, RoughingTheKickerIsEnforcedFromTheSpotOfThePunt) {
    PuntDown d;
    d.g.visitor.penaltyFactor = 5;
    d.g.home.penaltyFactor = 5;
    d.puntLength(1, 45);                                     // to ballOn 85
    d.puntReturn(2, 10);                                     // back to 75
    d.draws({clockDraw, plain, plain, plain, plain, plain}); // punt, return
    d.draws({0.0f, home, pickDraw(2, 3), 0.01f});            // roughing the kicker
    d.draws({clockDraw});                                    // the down's clock
    playFirstDown(d.g);
    EXPECT_EQ(d.drawsLeft(), 0u);
    EXPECT_EQ(d.g.possession, 1) << "the punting side keeps the ball";
    EXPECT_EQ(d.g.ballOn, 50) << "10 yards past the visitors' 40, not past the return";
    EXPECT_EQ(d.g.down, 1);
    EXPECT_EQ(d.g.yardsToGo, 10);
    EXPECT_EQ(d.g.yardsToGoal, 60);
    EXPECT_EQ(d.g.penaltyFlag, 0);
}

TEST(PuntPenalty, NoneAfterAReturnTouchdownOrAConcededSingle) {
    // Tendencies so high that any penalty draw would call one.
    PuntDown single;
    single.g.visitor.penaltyFactor = 100000;
    single.g.home.penaltyFactor = 100000;
    single.puntLength(1, 85);                              // 15 yards deep: the computer concedes
    single.draws({clockDraw, plain, plain, plain, plain}); // punt, fielded, no further draw
    playFirstDown(single.g);
    EXPECT_EQ(single.drawsLeft(), 0u);
    EXPECT_EQ(single.g.visitorScore, 1);
    EXPECT_EQ(single.g.puntSingleFlag, 0) << "cleared by the down handler";
    EXPECT_EQ(single.base.hp.speaker.tones, 0);
    EXPECT_EQ(single.g.ballOn, 85);

    PuntDown touchdown;
    touchdown.g.visitor.penaltyFactor = 100000;
    touchdown.g.home.penaltyFactor = 100000;
    touchdown.puntLength(1, 45);
    touchdown.puntReturn(2, 95, 200);
    touchdown.draws({clockDraw, plain, plain, plain, plain, plain});
    touchdown.base.seeded(); // the convert and the kick-off
    playFirstDown(touchdown.g);
    EXPECT_EQ(touchdown.g.homeScore, 7);
    EXPECT_EQ(touchdown.base.hp.speaker.tones, 0);
    EXPECT_EQ(touchdown.g.penaltyFlag, 0);
}
