// The statistics each kick credits: through the statistics accumulation (kick-offs, returns,
// punts, field goals, converts) and directly (singles, return touchdowns, missed kicks).
#include "game/kicking/kicking.hpp"
#include "tests/game/kicking/kick_game.hpp"

#include <gtest/gtest.h>

using namespace duv;
using duv::testing::clockDraw;
using duv::testing::KickGame;
using duv::testing::pickDraw;
using duv::testing::plain;

namespace {

// The rows of one player's statistics that a test expects, every other column 0.
struct Credit {
    int column, value;
};

// Walks every column from 1 to statColumnCount, not just the listed ones, so a credit to the wrong
// column fails as well. An empty list demands that all of them are 0. If a column were listed
// twice, the last value would count.
void expectCredits(const KickGame& k, int side, int player, const std::vector<Credit>& credits,
                   const std::string& label) {
    for (int c = 1; c <= statColumnCount; ++c) {
        int expected = 0;
        for (const Credit& cr : credits)
            if (cr.column == c) expected = cr.value;
        EXPECT_EQ(k.stat(side, player, c), expected)
            << label << ": side " << side << " player " << player << " column " << c;
    }
}

} // namespace

TEST(KickStatistics, KickOffFieldedAndReturned) {
    KickGame k;
    k.setPossession(1, 35);
    k.kickoffLength(1, 60);
    k.kickoffReturn(2, 20);
    // The kick goes from 35 to 95 and the return back to 75. A plain draw sends kick-offs to the
    // first returner, whereas punts go to the second.
    k.draws({clockDraw, plain, plain, plain, plain, plain});
    kickOff(k.g);
    expectCredits(
        k, 1, KickGame::koKicker,
        {{duv::stat::kickoffs, 1}, {duv::stat::kickoffYards, 60}, {duv::stat::kickoffLong, 60}},
        "kicker");
    expectCredits(k, 2, KickGame::koReturner1,
                  {{duv::stat::kickoffReturns, 1},
                   {duv::stat::kickoffReturnYards, 20},
                   {duv::stat::kickoffReturnLong, 20}},
                  "returner");
}

TEST(KickStatistics, KickOffThroughTheEndZoneAndReturnerTackledInIt) {
    KickGame through;
    // The home side kicks towards 0, so 75 - 96 = -21 puts the ball 21 yards behind the visitors'
    // goal line. Nobody fields it and three draws are enough.
    through.setPossession(2, 75);
    through.kickoffLength(2, 96);
    through.draws({clockDraw, plain, plain});
    kickOff(through.g);
    expectCredits(through, 2, KickGame::koKicker,
                  {{duv::stat::kickoffs, 1},
                   {duv::stat::kickoffYards, 96},
                   {duv::stat::kickoffLong, 96},
                   {duv::stat::kickoffSingles, 1}},
                  "through the end zone");

    KickGame tackled;
    tackled.setPossession(1, 35);
    // 35 + 90 = 125 is 15 yards deep, and a 10-yard return reaches only 115. The returner is still
    // behind his goal line at 110, so the kicker gets the single.
    tackled.kickoffLength(1, 90);
    tackled.kickoffReturn(2, 10);
    tackled.draws({clockDraw, plain, plain, plain, plain, plain});
    kickOff(tackled.g);
    expectCredits(tackled, 1, KickGame::koKicker,
                  {{duv::stat::kickoffs, 1},
                   {duv::stat::kickoffYards, 90},
                   {duv::stat::kickoffLong, 90},
                   {duv::stat::kickoffSingles, 1}},
                  "returner tackled in his end zone");
    EXPECT_EQ(tackled.g.visitorScore, 1);
}

TEST(KickStatistics, KickOffReturnTouchdownAndItsConvert) {
    KickGame k;
    k.setPossession(1, 35);
    k.kickoffLength(1, 60);
    // The return starts at 95, so 100 yards carries it past 0 for a touchdown. The longest return
    // is raised to 200 to keep that limit well clear of the yardage. All 100 yards are credited,
    // not just the 95 to the goal line.
    k.kickoffReturn(2, 100, 200);
    // The last draw, 0.1, is for the convert, which kickOff plays itself after the touchdown. That
    // is why the returning side's place kicker has credits too.
    k.draws({clockDraw, plain, plain, plain, plain, plain, 0.1f});
    kickOff(k.g);
    expectCredits(k, 2, KickGame::koReturner1,
                  {{duv::stat::kickoffReturns, 1},
                   {duv::stat::kickoffReturnYards, 100},
                   {duv::stat::kickoffReturnLong, 100},
                   {duv::stat::kickoffReturnTouchdowns, 1}},
                  "returner");
    expectCredits(k, 2, KickGame::placeKicker,
                  {{duv::stat::convertAttempts, 1}, {duv::stat::convertsGood, 1}}, "place kicker");
}

TEST(KickStatistics, PuntAndReturn) {
    KickGame k;
    k.setPossession(1, 40);
    k.g.kickType = 2;
    k.puntLength(1, 45);
    k.puntReturn(2, 10);
    // The punt goes from 40 to 85 and the return brings it to 75.
    k.draws({clockDraw, plain, plain, plain, plain, plain});
    punt(k.g);
    expectCredits(k, 1, KickGame::punter,
                  {{duv::stat::punts, 1}, {duv::stat::puntYards, 45}, {duv::stat::puntLong, 45}},
                  "punter");
    expectCredits(k, 2, KickGame::puntReturner2,
                  {{duv::stat::puntReturns, 1},
                   {duv::stat::puntReturnYards, 10},
                   {duv::stat::puntReturnLong, 10}},
                  "returner");
}

TEST(KickStatistics, PuntSinglesAndReturnTouchdown) {
    KickGame through;
    through.setPossession(1, 40);
    through.g.kickType = 2;
    // 40 + 91 = 131 is 21 yards behind the goal line, so the punt is not fielded and the punter
    // gets the single.
    through.puntLength(1, 91);
    through.draws({clockDraw, plain, plain});
    punt(through.g);
    expectCredits(through, 1, KickGame::punter,
                  {{duv::stat::punts, 1},
                   {duv::stat::puntYards, 91},
                   {duv::stat::puntLong, 91},
                   {duv::stat::puntSingles, 1}},
                  "through the end zone");

    KickGame conceded;
    conceded.setPossession(1, 40);
    conceded.g.kickType = 2;
    // 40 + 85 = 125 stays in the end zone, 15 yards deep, and the computer concedes the single. No
    // return is made, so the returner must have no credits, not even a return of 0 yards.
    conceded.puntLength(1, 85);
    conceded.draws({clockDraw, plain, plain, plain, plain});
    punt(conceded.g);
    expectCredits(conceded, 1, KickGame::punter,
                  {{duv::stat::punts, 1},
                   {duv::stat::puntYards, 85},
                   {duv::stat::puntLong, 85},
                   {duv::stat::puntSingles, 1}},
                  "conceded single");
    expectCredits(conceded, 2, KickGame::puntReturner2, {}, "no return on a conceded single");

    KickGame td;
    td.setPossession(1, 40);
    td.g.kickType = 2;
    td.puntLength(1, 50);
    // The punt comes down at 90, so 95 yards passes 0 and scores. As with the kick-off touchdown,
    // the closing 0.1 is the draw for the convert.
    td.puntReturn(2, 95, 200);
    td.draws({clockDraw, plain, plain, plain, plain, plain, 0.1f});
    punt(td.g);
    expectCredits(td, 2, KickGame::puntReturner2,
                  {{duv::stat::puntReturns, 1},
                   {duv::stat::puntReturnYards, 95},
                   {duv::stat::puntReturnLong, 95},
                   {duv::stat::puntReturnTouchdowns, 1}},
                  "punt return touchdown");
}

TEST(KickStatistics, FieldGoalsByBand) {
    KickGame good;
    good.setPossession(1, 70); // 40 to go: a 47-yard kick
    good.g.kickType = 3;
    // Clock, kick and the scored-upon side's choice. fieldGoal is called directly, so the kick-off
    // that follows from that choice is not played here.
    good.draws({clockDraw, plain, plain});
    fieldGoal(good.g);
    expectCredits(good, 1, KickGame::placeKicker,
                  {{duv::stat::fgAttempts40to49, 1},
                   {duv::stat::fgGood40to49, 1},
                   {duv::stat::fgYards, 47},
                   {duv::stat::fgLong, 47}},
                  "good from 47 yards");

    KickGame missed;
    missed.setPossession(1, 72); // 38 to go: a 45-yard kick
    missed.g.kickType = 3;
    missed.g.side(1).ratings[KickGame::placeKicker][31] = 0;
    missed.puntReturn(2, 0);
    // Pick 1 of 12 gives a miss of 41 yards, from 72 to 113. The 0-yard return leaves the returner
    // in his end zone, which scores the single.
    missed.draws({clockDraw, plain, pickDraw(1, 12), plain, plain, plain});
    fieldGoal(missed.g);
    expectCredits(missed, 1, KickGame::placeKicker,
                  {{duv::stat::fgAttempts40to49, 1},
                   {duv::stat::fgMissedKicks, 1},
                   {duv::stat::fgMissedYards, 41},
                   {duv::stat::fgSingles, 1}},
                  "missed from 45 yards, returner tackled in his end zone");
    // A return of 0 yards still counts as one return, while its yardage and longest columns stay
    // 0.
    expectCredits(missed, 2, KickGame::puntReturner2, {{duv::stat::puntReturns, 1}},
                  "the miss's returner");

    KickGame shortKick;
    // 110 - 98 leaves 12 yards to go, and the 7 added make 19, the last distance in the band under
    // 20.
    shortKick.setPossession(1, 98); // 12 to go: a 19-yard kick
    shortKick.g.kickType = 3;
    shortKick.draws({clockDraw, plain, plain});
    fieldGoal(shortKick.g);
    expectCredits(shortKick, 1, KickGame::placeKicker,
                  {{duv::stat::fgAttemptsUnder20, 1},
                   {duv::stat::fgGoodUnder20, 1},
                   {duv::stat::fgYards, 19},
                   {duv::stat::fgLong, 19}},
                  "good from 19 yards");
}

TEST(KickStatistics, ConvertsAndTwoPointConverts) {
    // The place kicker gets an attempt for each normal convert, good or missed, but nothing for a
    // two-point try. In the last case a draw of 0.1 against 0.9 would also have made a normal
    // kick, so the empty list shows that the other kind was played.
    struct Case {
        const char* name;
        float chance, draw;
        bool twoPoint;
        std::vector<Credit> credits;
    } cases[] = {
        {"good convert",
         0.9f,
         0.5f,
         false,
         {{duv::stat::convertAttempts, 1}, {duv::stat::convertsGood, 1}}},
        {"missed convert", 0.1f, 0.5f, false, {{duv::stat::convertAttempts, 1}}},
        {"two-point convert", 0.9f, 0.1f, true, {}},
    };
    for (const auto& c : cases) {
        KickGame k;
        k.g.quarter = 4;
        // At 20 against 22 in the fourth quarter, 850 seconds is past the 840 mark and makes the
        // computer go for two; 100 seconds leaves it with the normal convert.
        k.g.quarterElapsed = c.twoPoint ? 850 : 100;
        k.g.possession = 1;
        k.g.visitorScore = 20;
        k.g.homeScore = 22;
        k.g.kickType = 4;
        k.g.side(1).ratings[KickGame::placeKicker][27] = c.chance;
        k.draws({c.draw});
        convertChoice(k.g);
        expectCredits(k, 1, KickGame::placeKicker, c.credits, c.name);
    }
}
