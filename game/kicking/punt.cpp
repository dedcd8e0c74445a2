// Punts, returns and singles.
//
// A punt is normal or angled out of bounds, now and then shanked or boomed; through the end
// zone it scores a single. Otherwise one of the receiving side's punt returners fields it:
// in his own end zone the receivers may concede a single instead of returning. The return
// code also serves missed field goals kicked into play (`singleChoiceFlag` = 1), whose
// singles go to the place kicker instead of the punter.
#include "common/rating_columns.hpp"
#include "common/statcolumns.hpp"
#include "game/clock/clock.hpp"
#include "game/kicking/kicking.hpp"
#include "game/kicking/kicking_support.hpp"
#include "game/log/recorder.hpp"
#include "game/screen/game_screen.hpp"
#include "game/stats/accumulate.hpp"

namespace duv {

using namespace kicking;

namespace {

bool humanWantsAngledPunt(Game& g) {
    Screen& sc = g.io.screen;
    int choice = readOneOrTwo(g, [&] {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print("1 ");
        sc.color(colour::yellow);
        sc.print("Normal Punt  ");
        sc.color(colour::white);
        sc.print("2 ");
        sc.color(colour::yellow);
        sc.print("Angle out of Bounds");
    });
    return choice == 2;
}

// A single for the kicking side on a punt or a missed field goal: the punter is credited,
// or the place kicker when the kick was a missed field goal (which ends that bookkeeping).
void creditKickingSingle(Game& g, int kicker, std::string_view text) {
    TeamSide& kicking = g.side(kicker);
    g.score(kicker) += 1;
    recordScore(
        g, kicker, "single",
        kicking.playerName(specialist(kicking, g.singleChoiceFlag == 0 ? punter : placeKicker)),
        text);
    if (g.singleChoiceFlag == 0) {
        addStat(kicking, specialist(kicking, punter), stat::puntSingles, 1);
    } else {
        addStat(kicking, specialist(kicking, placeKicker), stat::fgSingles, 1);
        g.singleChoiceFlag = 0;
    }
}

// First and 10 for side `s` on its own 25-yard line.
void firstDownAtOwn25(Game& g, int s) {
    g.ballOn = static_cast<i16>(s == 1 ? 25 : 85);
    g.yardsToGoal = 85;
    g.down = 1;
    g.yardsToGo = 10;
}

} // namespace

void punt(Game& g) {
    Screen& sc = g.io.screen;
    const int kicker = g.offense();
    recordKick(g, 2);
    bool angled = g.computerCoaches(kicker) ? g.yardsToGoal <= 45 : humanWantsAngledPunt(g);

    advanceClock(g);

    TeamSide& kicking = g.side(kicker);
    const int punterPlayer = specialist(kicking, punter);
    int row = g.pick(10);
    int length = g.tables.gain(ratingInt(kicking, punterPlayer, rating::punting), row);
    if (angled) length -= g.pick(10);
    float r = g.draw();
    if (r < 0.03f)
        length -= g.pick(10); // shanked
    else if (r > 0.97f)
        length += g.pick(10);
    g.playGain = roundInt16(length);
    recordGain(g, g.playGain);

    sc.color(colour::yellow, colour::black);
    clearMessageLines(g);
    sayNumber(g, g.playGain);
    say(g, " YARD PUNT BY ");
    say(g, kicking.shownPlayerNameView(punterPlayer));
    pressAnyKey(g);

    g.ballOnBefore = g.ballOn;
    moveBall(g, kicker, g.playGain);

    g.puntFlag = 0;
    accumulateStats(g);

    if (g.ballOn < -20 || g.ballOn > 130) {
        flipPossession(g);
        clearMessageLines(g);
        say(g, "PUNTED THROUGH ENDZONE FOR A SINGLE POINT");
        pressAnyKey(g);
        g.score(kicker) += 1;
        recordScore(g, kicker, "single", kicking.playerName(punterPlayer),
                    "PUNTED THROUGH ENDZONE FOR A SINGLE POINT");
        addStat(kicking, punterPlayer, stat::puntSingles, 1);
        drawScoreboard(g);
        firstDownAtOwn25(g, g.offense());
        drawScoreboard(g);
        g.puntReturnFlag = 1;
        return;
    }

    returnKick(g);
}

void returnKick(Game& g) {
    Screen& sc = g.io.screen;
    // A new return: a flag left from an earlier kick (a conceded single or a return
    // touchdown skip the punt penalty check that would clear it) must not spare this one
    // from the penalty check.
    g.puntReturnFlag = 0;
    drawScoreboard(g);
    flipPossession(g);
    const int receiver = g.offense();
    const int kicker = otherSide(receiver);

    float r1 = g.draw();
    int row = g.pick(10);
    clearMessageLines(g);
    sc.color(colour::yellow);

    TeamSide& returning = g.side(receiver);
    int returner =
        r1 <= 0.3f ? specialist(returning, puntReturner1) : specialist(returning, puntReturner2);
    g.ballCarrier = static_cast<float>(returner);
    say(g, "FIELDED BY ");
    say(g, returning.shownPlayerNameView(returner));

    int gain = g.tables.gain(ratingInt(returning, returner, rating::puntReturn), row);
    g.playGain = roundInt16(gain);

    if (g.ballOn < 0 || g.ballOn > 110) {
        decideSingle(g);
        if (g.puntSingleFlag == 1) {
            g.puntReturnFlag = 1;
            return;
        }
    }

    int longest = ratingInt(returning, returner, rating::longestPuntReturn);
    if (gain > longest) gain = longest;
    if (g.draw() > 0.98f) gain = longest;
    g.playGain = roundInt16(gain);
    say(g, " FOR A RETURN OF ");
    sayNumber(g, g.playGain);

    g.puntFlag = 1;
    accumulateStats(g);
    g.puntFlag = 0;
    pressAnyKey(g);
    clearMessageLines(g);

    moveBall(g, receiver, g.playGain);
    drawScoreboard(g);

    // Tackled in his own end zone: a single for the kickers; the returners scrimmage from
    // their 25.
    if ((receiver == 1 && g.ballOn < 0) || (receiver == 2 && g.ballOn > 110)) {
        creditKickingSingle(g, kicker, "Tackled in the Endzone for a single point");
        clearMessageLines(g);
        say(g, " Tackled in the Endzone for a single point");
        drawScoreboard(g);
        pressAnyKey(g);
        firstDownAtOwn25(g, receiver);
        g.puntReturnFlag = 1;
        return;
    }

    if (g.ballOn == 0) g.ballOn = 1;
    if (g.ballOn == 110) g.ballOn = 109;

    // Returned for a touchdown: the convert, then the scoring side kicks off.
    if (g.ballOn > 110 || g.ballOn < 0) {
        clearMessageLines(g);
        sc.color(colour::yellow, colour::black);
        say(g, "TOUCHDOWN!");
        pressAnyKey(g);
        g.score(g.ballOn > 110 ? 1 : 2) += 6;
        // From where he fielded it to the goal line.
        const int fielded = receiver == 1 ? g.ballOn - g.playGain : g.ballOn + g.playGain;
        recordScore(g, g.ballOn > 110 ? 1 : 2, "touchdown", returning.playerName(returner),
                    "TOUCHDOWN!",
                    {g.singleChoiceFlag == 0 ? "punt return" : "missed field goal return", "",
                     receiver == 1 ? 110 - fielded : fielded});
        addStat(returning, returner, stat::puntReturnTouchdowns, 1);
        drawScoreboard(g);
        g.singleChoiceFlag = 0;
        convertThenKickOff(g);
        g.down = 1;
        g.puntReturnFlag = 1;
        return;
    }

    g.singleChoiceFlag = 0;
    g.down = 1;
    updateYardsToGoal(g);
    g.yardsToGo = g.yardsToGoal < 10 ? g.yardsToGoal : 10;
}

void decideSingle(Game& g) {
    Screen& sc = g.io.screen;
    const int receiver = g.offense();
    const int kicker = otherSide(receiver);

    if (!g.computerCoaches(receiver)) {
        int choice = readOneOrTwo(g, [&] {
            clearMessageLines(g);
            sc.print("1 CONCEDE SINGLE POINT  2 RETURN BALL");
        });
        if (choice == 2) {
            clearMessageLines(g);
            return;
        }
        g.puntSingleFlag = 1;
    } else {
        // The computer returns a ball fielded up to 5 yards deep, and any ball when the
        // game is tied late in the fourth quarter.
        g.yardsToGoal = static_cast<float>(g.ballOn > 110 ? g.ballOn - 110 : -g.ballOn);
        bool tiedLate = g.visitorScore == g.homeScore && g.quarter == 4 && g.quarterElapsed > 780;
        if (g.yardsToGoal <= 5 || tiedLate) return;
        g.puntSingleFlag = 1;
        say(g, " SINGLE POINT CONCEDED");
        pressAnyKey(g);
    }

    creditKickingSingle(g, kicker, "SINGLE POINT CONCEDED");
    drawScoreboard(g);
    g.ballOn = static_cast<i16>(receiver == 1 ? 25 : 85);
    g.down = 1;
    g.yardsToGo = 10;
    updateYardsToGoal(g);
    drawScoreboard(g);
}

} // namespace duv
