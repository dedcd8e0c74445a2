// Kick-offs and onside kicks.
//
// On entry `possession` is the kicking side and `ballOn` its kick-off spot. A kick goes
// through the end zone for a single, or is fielded and returned by one of the receiving
// side's two kick-off returners; a return can end in the returner's own end zone (a single
// for the kickers) or in the kickers' end zone (a touchdown, followed by the convert and the
// scoring side's kick-off).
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

// The computer kicks onside only in the last minute of the fourth quarter (never in
// overtime) when the kicking side trails by 1 to 8 points.
bool computerWantsOnside(const Game& g, int kicker) {
    float own = kicker == 2 ? g.homeScore : g.visitorScore;
    float other = kicker == 2 ? g.visitorScore : g.homeScore;
    return g.quarter == 4 && g.quarterElapsed > 840 && own < other && own + 8 >= other;
}

bool humanWantsOnside(Game& g, int kicker) {
    Screen& sc = g.io.screen;
    int teamColour = roundInt(g.colour(kicker));
    int choice = readOneOrTwo(g, [&] {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print("1");
        sc.color(teamColour);
        sc.print(" Normal KO  ");
        sc.color(colour::white);
        sc.print("2");
        sc.color(teamColour);
        sc.printLine(" Onside KO");
    });
    sc.color(colour::yellow, colour::black);
    return choice == 2;
}

// The yard line as the messages name it: the distance from the nearer goal line.
int shownYardLine(int ballOn) {
    return ballOn < 55 ? ballOn : 110 - ballOn;
}

// The kick's length, shown, and the ball moved: the kicker's table column, and now and then a
// boomer.
void kickTheBall(Game& g, int kicker, int kickerPlayer) {
    TeamSide& kicking = g.side(kicker);
    int row = g.pick(10);
    int length = g.tables.gain(ratingInt(kicking, kickerPlayer, rating::kickoff), row);
    if (g.draw() > 0.98f) length += g.pick(25) + 10;
    g.playGain = roundInt16(length);
    recordGain(g, g.playGain);

    g.io.screen.color(colour::yellow, colour::black);
    clearMessageLines(g);
    say(g, "KO IS ");
    sayNumber(g, g.playGain);
    say(g, " YDS...");
    pressAnyKey(g);

    moveBall(g, kicker, g.playGain);
}

// Through the end zone: a single, and the receivers scrimmage from their 35. False when the
// ball came down in the field of play.
bool throughTheEndZone(Game& g, int kicker, int kickerPlayer) {
    if (!((kicker == 1 && g.ballOn > 130) || (kicker == 2 && g.ballOn < -20))) return false;
    clearMessageLines(g);
    say(g, "Ball went through the endzone for a single point - what a boomer!");
    g.score(kicker) += 1;
    recordScore(g, kicker, "single", g.side(kicker).playerName(kickerPlayer),
                "Ball went through the endzone for a single point - what a boomer!");
    drawScoreboard(g);
    pressAnyKey(g);
    g.kickStatB = 1;
    accumulateStats(g);
    g.kickStatB = 0;
    flipPossession(g);
    g.down = 1;
    g.ballOn = static_cast<i16>(g.possession == 1 ? 35 : 75);
    updateYardsToGoal(g);
    g.yardsToGo = 10;
    return true;
}

// Fielded by one of the two kick-off returners and run back, capped by his longest return;
// the kick and the return credited, and the ball moved. Returns the returner.
int fieldAndReturn(Game& g, int receiver) {
    accumulateStats(g);
    flipPossession(g);
    clearMessageLines(g);
    say(g, "FIELDED AT THE ");
    sayNumber(g, shownYardLine(g.ballOn));

    TeamSide& returning = g.side(receiver);
    int returner = g.draw() < 0.7f ? specialist(returning, kickoffReturner1)
                                   : specialist(returning, kickoffReturner2);
    g.ballCarrier = static_cast<float>(returner);
    say(g, " BY ");
    say(g, returning.shownPlayerNameView(returner));

    int row = g.pick(10);
    int longest = ratingInt(returning, returner, rating::longestKickoffReturn);
    int gain = g.tables.gain(ratingInt(returning, returner, rating::kickoffReturn), row);
    if (gain > longest) gain = longest;
    if (g.draw() > 0.98f) gain = longest;
    g.playGain = roundInt16(gain);
    say(g, "...RETURN OF ");
    sayNumber(g, g.playGain);

    g.kickStatA = 1;
    accumulateStats(g);
    g.kickStatA = 0;

    moveBall(g, receiver, g.playGain);
    return returner;
}

// Where the return ended: a single in the receivers' end zone, a touchdown (the convert and
// the scoring side's kick-off follow), or first down where he was brought down.
void endOfReturn(Game& g, int kicker, int kickerPlayer, int receiver, int returner) {
    TeamSide& kicking = g.side(kicker);
    TeamSide& returning = g.side(receiver);
    // Tackled in his own end zone: a single for the kickers, credited to the kick-off
    // kicker like a kick through the end zone, so the box score adds up to the score.
    if ((receiver == 1 && g.ballOn < 0) || (receiver == 2 && g.ballOn > 110)) {
        clearMessageLines(g);
        sayLine(g, "Tackled in the endzone for a single point");
        g.score(kicker) += 1;
        recordScore(g, kicker, "single", kicking.playerName(kickerPlayer),
                    "Tackled in the endzone for a single point");
        addStat(kicking, kickerPlayer, stat::kickoffSingles, 1);
        drawScoreboard(g);
        pressAnyKey(g);
        g.down = 1;
        g.ballOn = static_cast<i16>(receiver == 1 ? 35 : 75);
        updateYardsToGoal(g);
        g.yardsToGo = 10;
        return;
    }

    // Returned all the way: touchdown, the convert, and the scoring side kicks off.
    if ((receiver == 1 && g.ballOn > 110) || (receiver == 2 && g.ballOn < 0)) {
        say(g, "...TOUCHDOWN!!!");
        pressAnyKey(g);
        g.score(receiver) += 6;
        // From where he fielded it to the goal line.
        const int fielded = receiver == 1 ? g.ballOn - g.playGain : g.ballOn + g.playGain;
        recordScore(g, receiver, "touchdown", returning.playerName(returner), "...TOUCHDOWN!!!",
                    {"kick-off return", "", receiver == 1 ? 110 - fielded : fielded});
        addStat(returning, returner, stat::kickoffReturnTouchdowns, 1);
        drawScoreboard(g);
        convertThenKickOff(g);
        return;
    }

    if (g.ballOn == 0) g.ballOn = 1;
    if (g.ballOn == 110) g.ballOn = 109;
    say(g, " TO THE ");
    sayNumber(g, shownYardLine(g.ballOn));
    drawScoreboard(g);
    pressAnyKey(g);
    clearMessageLines(g);
    updateYardsToGoal(g);
    g.down = 1;
    g.yardsToGo = g.yardsToGoal < 10 ? g.yardsToGoal : 10;
    drawScoreboard(g);
}

} // namespace

void kickOff(Game& g) {
    recordKick(g, 1);
    advanceClock(g);

    const int kicker = g.offense();
    const int receiver = otherSide(kicker);
    bool onside =
        g.computerCoaches(kicker) ? computerWantsOnside(g, kicker) : humanWantsOnside(g, kicker);
    if (onside) {
        onsideKick(g);
        return;
    }

    const int kickerPlayer = specialist(g.side(kicker), kickoffKicker);
    kickTheBall(g, kicker, kickerPlayer);
    if (throughTheEndZone(g, kicker, kickerPlayer)) return;
    const int returner = fieldAndReturn(g, receiver);
    endOfReturn(g, kicker, kickerPlayer, receiver, returner);
}

void onsideKick(Game& g) {
    const int kicker = g.offense();
    bool recovered = g.draw() <= 0.1f;

    clearMessageLines(g);
    if (recovered)
        sayLine(g, "Onside Kick Good!");
    else
        say(g, "Onside Kick failed!");
    moveBall(g, kicker, g.pick(3) + 10);
    pressAnyKey(g);
    clearMessageLines(g);
    say(g, "Ball recovered at the ");
    sayNumber(g, g.ballOn <= 55 ? g.ballOn : 110 - g.ballOn);
    if (!recovered) flipPossession(g);

    g.down = 1;
    g.yardsToGo = 10;
    updateYardsToGoal(g);
    drawScoreboard(g);
    pressAnyKey(g);
}

} // namespace duv
