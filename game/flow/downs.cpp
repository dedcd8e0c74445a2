// The down loop's handlers and the play and kick dispatchers.
#include "common/recording.hpp"
#include "game/calling/calling.hpp"
#include "game/clock/clock.hpp"
#include "game/flow/flow.hpp"
#include "game/kicking/kicking.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/screen/game_screen.hpp"
#include "game/stats/accumulate.hpp"

namespace duv {

namespace {

// Move the ball by a gain in the direction the offence attacks.
void moveBall(Game& g, int gain) {
    int on = g.possession == 1 ? g.ballOn + gain : g.ballOn - gain;
    g.ballOn = static_cast<i16>(on);
}

// A ball left on a goal line is placed on the 1.
void offGoalLine(Game& g) {
    if (g.ballOn <= 0) g.ballOn = 1;
    if (g.ballOn >= 110) g.ballOn = 109;
}

void playResult(Game& g, int d) {
    const int gain = g.playGain;
    recordGain(g, gain);
    if (gain > g.yardsToGoal) {
        advanceClock(g);
        clearMessageLines(g);
        say(g, "TOUCHDOWN!!!!!");
        pressAnyKey(g);
        g.score(g.offense()) += 6;
        const bool pass = g.qbSneakCalled != 1 && g.offensivePlay >= 9 && g.offensivePlay <= 22;
        recordScore(g, g.offense(), "touchdown",
                    g.offenseSide().playerName(roundInt(g.ballCarrier)), "TOUCHDOWN!!!!!",
                    {pass ? "pass" : "run",
                     pass ? std::string_view(
                                g.offenseSide().playerName(detail::quarterback(g.offenseSide())))
                          : std::string_view(),
                     roundInt(g.yardsToGoal)});
        drawScoreboard(g);
        g.offensivePlay = 0;
        g.kickType = 4;
        convertChoice(g);
        g.ballOn = kickoffSpot(g);
        drawScoreboard(g);
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
        g.offensivePlay = 0;
        g.kickType = 1;
        dispatchPlay(g);
        if (g.qbSneakCalled == 1) g.qbSneakCalled = 0;
        return;
    }
    if (gain >= g.yardsToGo) {
        recordFirstDown(g, g.offense(), false);
        advanceClock(g);
        g.down = 1;
        moveBall(g, gain);
        if (g.ballOn == 110 || g.ballOn == 0) {
            offGoalLine(g);
            updateYardsToGoal(g);
            g.yardsToGo = 1;
        } else {
            updateYardsToGoal(g);
            g.yardsToGo = g.yardsToGoal < 10 ? g.yardsToGoal : 10;
        }
        drawScoreboard(g);
        return;
    }
    if (d < 3) {
        g.yardsToGo -= static_cast<float>(gain);
        g.down = static_cast<float>(d + 1);
        advanceClock(g);
        moveBall(g, gain);
        offGoalLine(g);
        updateYardsToGoal(g);
        drawScoreboard(g);
        injuryCheck(g);
        return;
    }
    // Short on third down: the ball goes over on downs.
    moveBall(g, gain);
    offGoalLine(g);
    updateYardsToGoal(g);
    flipPossession(g);
    g.down = 1;
    g.yardsToGo = 10;
    advanceClock(g);
    updateYardsToGoal(g);
    if (g.yardsToGoal < 10) g.yardsToGo = g.yardsToGoal + 1;
    drawScoreboard(g);
}

DownState downState(const Game& g) {
    return {g.visitorScore, g.homeScore, g.quarter,    g.quarterElapsed,
            g.down,         g.yardsToGo, g.possession, g.ballOn};
}

// One down; d is the handler's down (1..3).
void playDown(Game& g, int d) {
    if (g.io.monitor) g.io.monitor->downStarted(downState(g));
    recordDownStart(g);
    if (d < 3) drawScoreboard(g);
    callPlay(g);
    recordCalls(g);
    if (g.kneelTaken == 1) {
        g.kneelTaken = 0;
        return;
    }
    if (g.qbSneakCalled == 1) {
        g.qbSneakCalled = 0;
        playResult(g, d);
        return;
    }
    dispatchPlay(g);
    if (g.safetyChoice == 2) {
        g.safetyChoice = 0;
        return;
    }
    // The spot of the snap, for penalty enforcement. A punt has kept the spot it was kicked
    // from itself: the ball now stands where the return ended, and roughing the kicker is
    // enforced from the spot of the punt.
    if (g.offensivePlay != 0 || g.kickType != 2) g.ballOnBefore = g.ballOn;
    g.yardsToGoBefore = g.yardsToGo;
    if (g.offensivePlay != 0) {
        scrimmagePenalty(g);
    } else if (g.kickType == 2) {
        if (g.puntSingleFlag == 0)
            puntPenalty(g);
        else
            g.puntSingleFlag = 0;
    }
    if (g.penaltyFlag == 1) {
        g.penaltyFlag = 0;
        updateYardsToGoal(g);
        advanceClock(g);
        drawScoreboard(g);
        return;
    }
    if (g.playGain > g.yardsToGoal) g.playGain = static_cast<i16>(g.yardsToGoal + 1);
    // A turnover returned for a touchdown has already turned the play into the kick-off that
    // follows the convert (offensivePlay 0): its flag still has to be consumed below, where
    // that kick-off is played.
    if (g.offensivePlay == 0 && g.interceptionFlag == 0 && g.fumbleLostFlag == 0) {
        if (g.fieldGoalFlag == 1) {
            g.fieldGoalFlag = 0;
            drawScoreboard(g);
        }
        return;
    }
    if (g.forcedRunFlag == 1) {
        dispatchPlay(g); // the pass became a run with the quarterback carrying
        g.forcedRunFlag = 0;
    }
    if (g.sackFlag == 1) {
        accumulateStats(g);
        g.sackFlag = 0;
        if (d < 3) g.down = static_cast<float>(d + 1);
        advanceClock(g);
        if (d == 3) {
            flipPossession(g);
            g.down = 1;
            g.yardsToGo = 10;
            updateYardsToGoal(g);
        }
        drawScoreboard(g);
        return;
    }
    if (g.interceptionFlag == 1) {
        g.interceptionFlag = 0;
        advanceClock(g);
        drawScoreboard(g);
        if (g.convertPending == 1) {
            g.convertPending = 0;
            dispatchPlay(g); // the kick-off by the side that scored on the return
        }
        return;
    }
    if (g.fumbleLostFlag == 1) {
        // A fumble returned for a touchdown has been credited by the fumble check before the
        // convert and kick-off were set up (offensivePlay is then 0): crediting here again
        // would count a kick-off that has not happened.
        if (g.offensivePlay != 0) accumulateStats(g);
        g.fumbleLostFlag = 0;
        advanceClock(g);
        drawScoreboard(g);
        if (g.convertPending == 1) {
            g.convertPending = 0;
            dispatchPlay(g);
        }
        return;
    }
    accumulateStats(g);
    playResult(g, d);
}

} // namespace

void playFirstDown(Game& g) {
    playDown(g, 1);
}
void playSecondDown(Game& g) {
    playDown(g, 2);
}
void playThirdDown(Game& g) {
    playDown(g, 3);
}

void dispatchPlay(Game& g) {
    if (g.offensivePlay == 0) dispatchKick(g);
    if (g.offensivePlay >= 1 && g.offensivePlay <= 8) resolveRun(g);
    if (g.offensivePlay >= 9 && g.offensivePlay <= 22) resolvePass(g);
}

void dispatchKick(Game& g) {
    for (;;) {
        switch (g.kickType) {
        case 1: kickOff(g); break;
        case 2: punt(g); break;
        case 3: fieldGoal(g); break;
        case 4: convertChoice(g); break;
        default: break;
        }
        if (g.convertPending == 1) {
            g.convertPending = 0;
            continue;
        }
        if (g.kickAgainFlag == 1) {
            g.kickAgainFlag = 0;
            continue;
        }
        return;
    }
}

} // namespace duv
