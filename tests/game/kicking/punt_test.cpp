/*
 * Follows punts from the choice of kick through length, landing and return to the next first down,
 * with the random draws scripted so that the outcome is fixed. The tests of punt queue draws for
 * the clock, the length and then the return, while those of returnKick start at the landing spot
 * and need the return draws only. Positions run from 0 at the visitors' goal line to 110 at the
 * home goal line, and an end zone reaches 20 yards further. Each side's choices are made by keys
 * or by the computer, depending on computerRole. The flags left behind matter as well, because
 * later handling of the down reads them.
 */
#include "game/kicking/kicking.hpp"
#include "tests/game/kicking/kick_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::clockDraw;
using duv::testing::KickGame;
using duv::testing::pickDraw;
using duv::testing::plain;

namespace {

// Draws of an unangled punt without shank or boomer: clock, length row, shank check.
void puntDraws(KickGame& k) {
    // One draw decides both extremes: below 0.03 is a shank and above 0.97 a boomer. With plain it
    // is neither, and no draw for extra or lost yards follows.
    k.draws({clockDraw, plain, plain});
}
// Draws of a return: returner (0.5: the second punt returner), row, and the breakaway
// check when the ball is returned.
void returnDraws(KickGame& k, bool returned = true) {
    // A conceded single still uses up the returner and row draws; only the breakaway check is
    // missing.
    if (returned)
        k.draws({plain, plain, plain});
    else
        k.draws({plain, plain});
}

} // namespace

// The punt lands at 40 + 45 = 85, the home 25, and the 10-yard return toward 0 ends at 75.
// ballOnBefore keeps the spot the ball was punted from.
TEST(Punt, FortyFiveYardPuntFromTheVisitors40IsFieldedAndReturned) {
    KickGame k;
    k.g.computerRole = 1; // the pauses wait for keys, so the messages can be read
    k.setPossession(1, 40);
    k.puntLength(1, 45);
    k.puntReturn(2, 10);
    puntDraws(k);
    returnDraws(k);
    punt(k.g);

    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.g.quarterElapsed, 129);
    ASSERT_EQ(k.kb.shots.size(), 2u);
    EXPECT_EQ(k.shot(0, 24), " 45  YARD PUNT BY V26");
    EXPECT_EQ(k.shot(1, 24), "FIELDED BY H31 FOR A RETURN OF  10");
    EXPECT_EQ(k.g.ballOnBefore, 40);
    EXPECT_EQ(k.g.ballCarrier, KickGame::puntReturner2);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75);
    EXPECT_EQ(k.g.down, 1);
    EXPECT_EQ(k.g.yardsToGo, 10);
    EXPECT_EQ(k.g.yardsToGoal, 75);
    EXPECT_EQ(k.g.puntFlag, 0);
    // This flag at 0 means that the punt penalty check is still to run for this return.
    EXPECT_EQ(k.g.puntReturnFlag, 0);
    EXPECT_EQ(k.g.puntSingleFlag, 0);
}

// Three ways to a single: through the end zone by either side, and fielded but conceded. The
// visitors' limit is 130 and the home side's is -20, so 40 + 91 = 131 and 70 - 91 = -21 are both
// just past it. The receivers then start at their own 25, ten yards further back than after a
// kick-off single.
TEST(Punt, InTheEndZoneOrThroughIt) {
    KickGame k;
    k.g.computerRole = 1;
    k.setPossession(1, 40);
    k.puntLength(1, 91); // lands at 131: through the end zone
    // A punt through the end zone is never fielded, so no return draws are queued.
    puntDraws(k);
    punt(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    ASSERT_EQ(k.kb.shots.size(), 2u);
    EXPECT_EQ(k.shot(1, 24), "PUNTED THROUGH ENDZONE FOR A SINGLE POINT");
    EXPECT_EQ(k.g.visitorScore, 1);
    EXPECT_EQ(k.stat(1, KickGame::punter, duv::stat::puntSingles), 1);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 85);
    EXPECT_EQ(k.g.yardsToGoal, 85);
    EXPECT_EQ(k.g.down, 1);
    EXPECT_EQ(k.g.yardsToGo, 10);
    EXPECT_EQ(k.g.puntReturnFlag, 1);

    // 125 is inside the end zone: the receivers field it (15 yards deep, the computer
    // concedes the single).
    KickGame in;
    in.setPossession(1, 40);
    in.puntLength(1, 85);
    puntDraws(in);
    returnDraws(in, false);
    punt(in.g);
    EXPECT_EQ(in.drawsLeft(), 0u);
    EXPECT_EQ(in.row(24), "FIELDED BY H31 SINGLE POINT CONCEDED");
    EXPECT_EQ(in.g.visitorScore, 1);
    EXPECT_EQ(in.stat(1, KickGame::punter, duv::stat::puntSingles), 1);
    EXPECT_EQ(in.g.possession, 2);
    EXPECT_EQ(in.g.ballOn, 85);
    EXPECT_EQ(in.g.down, 1);
    EXPECT_EQ(in.g.yardsToGo, 10);
    // Conceding sets this flag as well as puntReturnFlag.
    EXPECT_EQ(in.g.puntSingleFlag, 1);
    EXPECT_EQ(in.g.puntReturnFlag, 1);

    // The home team's punt through the visitors' end zone.
    KickGame home;
    home.setPossession(2, 70);
    home.puntLength(2, 91);
    puntDraws(home);
    punt(home.g);
    EXPECT_EQ(home.g.homeScore, 1);
    EXPECT_EQ(home.g.possession, 1);
    EXPECT_EQ(home.g.ballOn, 25);
    EXPECT_EQ(home.g.yardsToGoal, 85);
}

// The computer gives up the point from 6 yards deep, with one exception: a tied fourth quarter
// with more than 780 seconds gone, when the single would put the punting side ahead. Overtime does
// not count as that exception. Both sides punt in turn, so the rule is checked at both ends of the
// field.
TEST(Punt, ComputerConcedesFromSixYardsDeepUnlessTiedLate) {
    struct Case {
        const char* name;
        int depth;
        float quarter, elapsed, visitorScore, homeScore;
        bool returned;
    } cases[] = {
        {"5 yards deep is returned", 5, 2, 300, 0, 0, true},
        {"6 yards deep is conceded", 6, 2, 300, 0, 0, false},
        {"tied after 13:00 of the fourth: returned", 6, 4, 781, 7, 7, true},
        {"tied at 13:00 exactly: conceded", 6, 4, 780, 7, 7, false},
        {"not tied late in the fourth: conceded", 6, 4, 850, 7, 8, false},
        {"tied late in overtime: conceded", 6, 5, 850, 7, 7, false},
    };
    for (int kicker = 1; kicker <= 2; ++kicker) {
        for (const auto& c : cases) {
            KickGame k;
            const int receiver = 3 - kicker;
            k.g.quarter = c.quarter;
            k.g.quarterElapsed = c.elapsed - 29; // the clock charges 29 seconds first
            k.g.visitorScore = c.visitorScore;
            k.g.homeScore = c.homeScore;
            // Punt 60 yards to land c.depth yards deep.
            k.setPossession(kicker, kicker == 1 ? 50 + c.depth : 60 - c.depth);
            k.puntLength(kicker, 60);
            k.puntReturn(receiver, 30);
            puntDraws(k);
            returnDraws(k, c.returned);
            punt(k.g);
            const std::string label = std::string(c.name) + ", kicker " + std::to_string(kicker);
            EXPECT_EQ(k.drawsLeft(), 0u) << label;
            EXPECT_EQ(k.g.possession, receiver) << label;
            EXPECT_EQ(k.g.puntSingleFlag, c.returned ? 0 : 1) << label;
            const float before = kicker == 1 ? c.visitorScore : c.homeScore;
            EXPECT_EQ(k.g.score(kicker), before + (c.returned ? 0 : 1)) << label;
            // Returned 30 yards from c.depth deep; conceded: first and 10 at the 25.
            int ownYardLine = c.returned ? 30 - c.depth : 25;
            // A return from 6 yards deep reaches the receivers' own 24, which is 24 for the
            // visitors and 110 - 24 = 86 for the home side.
            EXPECT_EQ(k.g.ballOn, receiver == 1 ? ownYardLine : 110 - ownYardLine) << label;
            EXPECT_EQ(k.g.down, 1) << label;
            EXPECT_EQ(k.g.yardsToGo, 10) << label;
        }
    }
}

// The base length is 30 yards, and angling, a shank or a boomer each adds a pick(10) draw. Angling
// comes before the shank check and the two add up: 30 - 2 - 3 = 25. The computer angles at 45
// yards to goal or less, and draws of exactly 0.03 and 0.97 change nothing.
TEST(Punt, AngledShankedAndBoomedLengths) {
    struct Case {
        const char* name;
        float yardsToGoal;
        std::vector<float> draws; // after the clock
        int length;
    } cases[] = {
        {"computer angles at 45 to go", 45, {plain, pickDraw(4, 10), plain}, 26},
        {"computer does not angle at 46 to go", 46, {plain, plain}, 30},
        {"shank below 0.03", 70, {plain, 0.029f, pickDraw(7, 10)}, 23},
        {"0.03 is no shank", 70, {plain, 0.03f}, 30},
        {"boomer above 0.97", 70, {plain, 0.971f, pickDraw(10, 10)}, 40},
        {"0.97 is no boomer", 70, {plain, 0.97f}, 30},
        {"angled and shanked", 40, {plain, pickDraw(2, 10), 0.01f, pickDraw(3, 10)}, 25},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.setPossession(1, 110 - static_cast<int>(c.yardsToGoal));
        k.puntLength(1, 30);
        // With a return of 0 the ball stays where it lands, so the final spot less the starting
        // spot is the length of the punt. The punts all come down short of the goal line, which
        // keeps the end-zone rules out of it.
        k.puntReturn(2, 0);
        k.draws({clockDraw});
        for (float r : c.draws) k.base.hp.scripted.push(r);
        k.draws({plain, plain, plain}); // the return
        punt(k.g);
        EXPECT_EQ(k.g.ballOnBefore + c.length, k.g.ballOn) << c.name;
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
    }
}

// The 9 is refused and the prompt is shown again; the 2 angles the punt. The length is 50 - 5 =
// 45, so the ball lands at 85.
TEST(Punt, HumanChoosesNormalOrAngledPunt) {
    KickGame k;
    k.g.computerRole = 2;
    k.keys("92");
    k.setPossession(1, 40);
    k.puntLength(1, 50);
    k.puntReturn(2, 0);
    k.draws({clockDraw, plain, pickDraw(5, 10), plain}); // angled: 5 yards shorter
    returnDraws(k);
    punt(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    ASSERT_GE(k.kb.shots.size(), 2u);
    const Screen& s = k.kb.shots[0];
    EXPECT_EQ(s.rowTrimmed(24), "1 Normal Punt  2 Angle out of Bounds");
    EXPECT_EQ(s.at(24, 1).fg, 15);
    EXPECT_EQ(s.at(24, 3).fg, 14);
    EXPECT_EQ(s.at(24, 16).fg, 15);
    EXPECT_EQ(s.at(24, 18).fg, 14);
    EXPECT_EQ(k.shot(1, 24), "1 Normal Punt  2 Angle out of Bounds");
    EXPECT_EQ(k.shot(2, 24), " 45  YARD PUNT BY V26");
    EXPECT_EQ(k.g.ballOn, 85);
    EXPECT_EQ(k.g.quarterElapsed, 129) << "the clock runs once the punt is chosen";
}

// In both halves the space ends the pause after the punt, and the remaining keys answer the
// prompt. The ball is at 40 + 80 = 120, deep enough for the computer to concede, but here the home
// side is played by a human and may choose.
TEST(Punt, HumanReceiverConcedesOrReturnsFromHisEndZone) {
    // Conceded after a wrong key.
    KickGame c;
    c.g.computerRole = 1;
    c.keys(" x1");
    c.setPossession(1, 40);
    c.puntLength(1, 80); // 120: 10 yards deep
    puntDraws(c);
    returnDraws(c, false);
    punt(c.g);
    EXPECT_EQ(c.drawsLeft(), 0u);
    ASSERT_EQ(c.kb.shots.size(), 3u) << "the punt's pause and the prompt twice";
    EXPECT_EQ(c.shot(1, 24), "1 CONCEDE SINGLE POINT  2 RETURN BALL");
    EXPECT_EQ(c.shot(2, 24), "1 CONCEDE SINGLE POINT  2 RETURN BALL");
    EXPECT_EQ(c.g.visitorScore, 1);
    EXPECT_EQ(c.g.ballOn, 85);
    EXPECT_EQ(c.g.puntSingleFlag, 1);
    EXPECT_EQ(c.g.puntReturnFlag, 1);

    // Returned: the prompt is cleared and the return is shown from the start of the line.
    KickGame r;
    r.g.computerRole = 1;
    r.keys(" 2");
    r.setPossession(1, 40);
    r.puntLength(1, 80);
    r.puntReturn(2, 25);
    puntDraws(r);
    returnDraws(r);
    punt(r.g);
    EXPECT_EQ(r.drawsLeft(), 0u);
    ASSERT_EQ(r.kb.shots.size(), 3u);
    // The prompt used the same row, so the words naming the returner are gone and only the rest of
    // the message is seen.
    EXPECT_EQ(r.shot(2, 24), " FOR A RETURN OF  25");
    EXPECT_EQ(r.g.visitorScore, 0);
    EXPECT_EQ(r.g.ballOn, 95);
    EXPECT_EQ(r.g.puntSingleFlag, 0);
}

// returnKick expects the ball at the landing spot with the punting side still in possession, and
// hands it over itself. From 90 a return of 90 ends on the goal line and is moved to the 1, while
// 86 yards leaves 4 to go. From 115 a 3-yard return stops at 112, still in the end zone.
TEST(ReturnKick, EndsNearTheGoalLines) {
    struct Case {
        const char* name;
        int landing, ret;
        int ballOn;
        float visitorScore, homeScore, yardsToGo;
    } cases[] = {
        // The visitors punt; the home team returns toward 0.
        {"return ending on the goal line is placed at the 1", 90, 90, 1, 0, 0, 1},
        {"return to the kickers' 4 gives 4 to go", 90, 86, 4, 0, 0, 4},
        {"return staying in the end zone is a single", 115, 3, 85, 1, 0, 10},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.setPossession(1, c.landing);
        k.puntReturn(2, c.ret, 200);
        returnDraws(k);
        returnKick(k.g);
        EXPECT_EQ(k.drawsLeft(), 0u) << c.name;
        EXPECT_EQ(k.g.possession, 2) << c.name;
        EXPECT_EQ(k.g.ballOn, c.ballOn) << c.name;
        EXPECT_EQ(k.g.down, 1) << c.name;
        EXPECT_EQ(k.g.yardsToGo, c.yardsToGo) << c.name;
        EXPECT_EQ(k.g.visitorScore, c.visitorScore) << c.name;
        EXPECT_EQ(k.g.homeScore, c.homeScore) << c.name;
    }
}

TEST(ReturnKick, TackledInHisEndZoneCreditsThePunter) {
    KickGame k;
    k.setPossession(1, 115); // 5 yards deep: the computer returns it
    k.puntReturn(2, 3);
    returnDraws(k);
    returnKick(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.row(24), " Tackled in the Endzone for a single point");
    EXPECT_EQ(k.g.visitorScore, 1);
    EXPECT_EQ(k.stat(1, KickGame::punter, duv::stat::puntSingles), 1);
    // The single belongs to the punter and must not appear among the place kicker's field goal
    // singles.
    EXPECT_EQ(k.stat(1, KickGame::placeKicker, duv::stat::fgSingles), 0);
    EXPECT_EQ(k.g.ballOn, 85);
    EXPECT_EQ(k.g.yardsToGoal, 85);
    EXPECT_EQ(k.g.puntReturnFlag, 1);
}

// The return runs from 90 to -5, past the goal line, for 6 points plus the convert. The kick type
// goes from 2 to 1, so the next play is a kick-off by the scoring side from its own 35 and not
// another punt.
TEST(ReturnKick, PuntReturnTouchdown) {
    KickGame k;
    k.setPossession(1, 90);
    k.g.kickType = 2;
    k.puntReturn(2, 95, 200);
    returnDraws(k);
    k.draws({0.1f}); // the convert
    returnKick(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    EXPECT_EQ(k.g.homeScore, 7);
    EXPECT_EQ(k.stat(2, KickGame::puntReturner2, duv::stat::puntReturnTouchdowns), 1);
    EXPECT_EQ(k.g.convertPending, 1);
    EXPECT_EQ(k.g.possession, 2);
    EXPECT_EQ(k.g.ballOn, 75);
    EXPECT_EQ(k.g.offensivePlay, 0);
    EXPECT_EQ(k.g.kickType, 1);
    EXPECT_EQ(k.g.down, 1);
    EXPECT_EQ(k.g.puntReturnFlag, 1);
}

// The first punt is there only to leave puntReturnFlag at 1. On a fresh game the final 0 would
// prove nothing; here it shows that the second punt clears the old value itself.
TEST(Punt, AFlagLeftByAConcededSingleDoesNotSpareTheNextReturnFromThePenaltyCheck) {
    KickGame k;
    k.setPossession(1, 40);
    k.puntLength(1, 85); // 125: 15 yards deep, the computer concedes
    puntDraws(k);
    returnDraws(k, false);
    punt(k.g);
    ASSERT_EQ(k.g.puntSingleFlag, 1);
    ASSERT_EQ(k.g.puntReturnFlag, 1);
    k.g.puntSingleFlag = 0; // the down handler clears it and skips the punt penalty check

    // The home side punts later and the ball is returned: the penalty check must run.
    k.setPossession(2, 60);
    k.puntLength(2, 40);
    k.puntReturn(1, 10);
    puntDraws(k);
    returnDraws(k);
    punt(k.g);
    EXPECT_EQ(k.drawsLeft(), 0u);
    // The home punt goes from 60 to 20 and the visitors bring it back 10 yards toward 110.
    EXPECT_EQ(k.g.ballOn, 30);
    EXPECT_EQ(k.g.puntReturnFlag, 0);
}
