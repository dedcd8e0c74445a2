// Field goals, converts and two-point converts.
//
// A field goal's chance is the place kicker's rating for the distance band; a good kick
// lets the side scored upon choose between receiving the kick-off and scrimmaging from its
// own 35, a missed one stays in play and is returned like a punt. After every touchdown the
// scoring side kicks a convert or tries for two.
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

// The place kicker's rating column for a field goal of d yards.
int fieldGoalColumn(float d) {
    if (d < 20) return rating::fieldGoalUnder20;
    if (d < 30) return rating::fieldGoal20to29;
    if (d < 40) return rating::fieldGoal30to39;
    if (d < 50) return rating::fieldGoal40to49;
    return rating::fieldGoal50Plus;
}

// The side scored upon by a good field goal chooses: 1 receive the kick-off, 2 take the
// ball at its own 35.
int scoredUponChoice(Game& g, int kicker, int scoredUpon) {
    Screen& sc = g.io.screen;
    if (!g.computerCoaches(scoredUpon)) {
        return readOneOrTwo(g, [&] {
            clearMessageLines(g);
            sc.color(colour::yellow, colour::black);
            sc.print("(1) KO AFTER FG   (2) TAKE BALL AT 35");
        });
    }
    clearMessageLines(g);
    sc.color(colour::yellow);
    const std::string name = shownName(g.side(scoredUpon).name);
    if (g.draw() > 0.1f) {
        say(g, name);
        say(g, kicker == 1 ? " ELECTS TO RECIEVE KICK OFF" : " ELECTS TO RECEIVE KICK OFF");
        pressAnyKey(g);
        return 1;
    }
    say(g, name);
    say(g, " TAKES THE BALL AT THEIR 35");
    pressAnyKey(g);
    return 2;
}

} // namespace

void fieldGoal(Game& g) {
    Screen& sc = g.io.screen;
    recordKick(g, 3);
    advanceClock(g);
    g.fieldGoalFlag = 1;
    float r = g.draw();

    if (g.yardsToGoal > 53) {
        clearMessageLines(g);
        sc.color(colour::yellow, colour::black);
        say(g, "NOT POSSIBLE");
        pressAnyKey(g);
        return;
    }

    const int kicker = g.offense();
    const int scoredUpon = otherSide(kicker);
    TeamSide& kicking = g.side(kicker);
    const int kickerPlayer = specialist(kicking, placeKicker);
    float distance = g.yardsToGoal + 7;
    recordGain(g, roundInt(distance));
    float chance = kicking.rating(kickerPlayer, fieldGoalColumn(distance));

    clearMessageLines(g);
    if (chance > r) {
        say(g, "FIELD GOAL GOOD!");
        g.kickAgainFlag = 1;
        accumulateStats(g);
        g.score(kicker) += 3;
        recordScore(g, kicker, "field goal", kicking.playerName(kickerPlayer), "FIELD GOAL GOOD!",
                    {"", "", roundInt(distance)});
        drawScoreboard(g);
        pressAnyKey(g);

        if (scoredUponChoice(g, kicker, scoredUpon) == 1) {
            // The kicking side kicks off at once (the kick dispatcher sees kickAgainFlag).
            g.ballOn = kickoffSpot(g);
            g.offensivePlay = 0;
            g.kickType = 1;
            drawScoreboard(g);
        } else {
            g.down = 1;
            g.yardsToGo = 10;
            g.ballOn = static_cast<i16>(scoredUpon == 2 ? 75 : 35);
            g.possession = static_cast<float>(scoredUpon);
            updateYardsToGoal(g);
            g.kickAgainFlag = 0;
            drawScoreboard(g);
        }
        return;
    }

    // Missed: the kick stays in play and the defence returns it; a single on it goes to
    // the place kicker.
    g.singleChoiceFlag = 1;
    accumulateStats(g);
    clearMessageLines(g);
    say(g, "FIELD GOAL NOT GOOD!");
    pressAnyKey(g);
    g.fgWork = static_cast<float>(g.pick(12) + 40);
    int kickLength = roundInt(g.fgWork);
    moveBall(g, kicker, kickLength);
    addStat(kicking, kickerPlayer, stat::fgMissedKicks, 1);
    addStat(kicking, kickerPlayer, stat::fgMissedYards, kickLength);
    g.kickType = 2;
    returnKick(g);
}

void convertChoice(Game& g) {
    Screen& sc = g.io.screen;
    recordKick(g, 4);
    const int scorer = g.offense();
    const int other = otherSide(scorer);

    bool twoPoint;
    if (!g.computerCoaches(scorer)) {
        twoPoint = readOneOrTwo(g, [&] {
                       clearMessageLines(g);
                       sc.print("1 Normal Convert  2 Two Point Convert");
                   }) == 2;
    } else {
        // Late in the game the computer goes for two when that ties the score.
        twoPoint =
            g.quarter == 4 && g.quarterElapsed > 840 && g.score(scorer) + 2 == g.score(other);
    }
    if (twoPoint) {
        twoPointConvert(g);
        return;
    }

    TeamSide& kicking = g.side(scorer);
    float r = g.draw();
    float chance = kicking.rating(specialist(kicking, placeKicker), rating::convert);
    clearMessageLines(g);
    if (chance > r) {
        say(g, "CONVERT IS GOOD!");
        g.kickAgainFlag = 1;
        accumulateStats(g);
        g.kickAgainFlag = 0;
        g.score(scorer) += 1;
        recordScore(g, scorer, "convert", kicking.playerName(specialist(kicking, placeKicker)),
                    "CONVERT IS GOOD!");
        drawScoreboard(g);
    } else {
        say(g, "CONVERT MISSED");
        accumulateStats(g);
    }
    pressAnyKey(g);
}

void twoPointConvert(Game& g) {
    float r = g.draw();
    clearMessageLines(g);
    if (r > 0.5f) {
        sayLine(g, "Two point convert is not good!");
    } else {
        sayLine(g, "Two point convert is good!");
        g.score(g.offense()) += 2;
        recordScore(g, g.offense(), "two-point convert", "", "Two point convert is good!");
    }
    pressAnyKey(g);
}

} // namespace duv
