// Program start, the set-up of each game and the endless down loop.
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league_lock.hpp"
#include "game/calling/calling.hpp"
#include "game/clock/clock.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "game/kicking/kicking.hpp"
#include "game/lineups/lineups.hpp"
#include "game/log/recorder.hpp"
#include "game/screen/game_screen.hpp"
#include "game/setup/setup.hpp"

namespace duv {

bool afterDown(Game& g, bool firstDown) {
    bool periodKickedOff = false;
    if (g.quarter == 3 && g.quarterElapsed == 0) {
        halfOver(g);
        periodKickedOff = true;
    }
    periodKickedOff = periodKickedOff || (g.gameOverFlag == 0 && g.quarter == 5 &&
                                          g.quarterElapsed == 0 && g.visitorScore == g.homeScore);
    checkEndOfGame(g);
    if (g.programEnded()) return true;
    // A safety touch on a kneel-down can end the half, regulation or the game. The kick-off
    // that opens the second half or overtime replaces the one the safety would have brought,
    // and a finished game leaves nothing pending for the next one.
    if (periodKickedOff || g.playAgainFlag == 1) g.safetyChoice = 0;
    auto safetyKickOff = [&g] {
        if (g.safetyChoice == 1) {
            // The kick-off after a safety touch goes through the kick dispatcher, so that a
            // kick-off returned for a touchdown gets its convert and the kick-off after it.
            g.offensivePlay = 0;
            g.kickType = 1;
            dispatchKick(g);
            g.safetyChoice = 0;
        }
    };
    if (firstDown) {
        safetyKickOff();
        if (g.playAgainFlag == 1) return true;
    } else {
        if (g.playAgainFlag == 1) return true;
        safetyKickOff();
    }
    return false;
}

namespace {

// The down loop from the handler of down `entry` (1..3), until another game is asked for or
// the program ends.
void playDowns(Game& g, int entry) {
    for (;;) {
        if (entry == 1) {
            drawFormation(g);
            playFirstDown(g);
            if (afterDown(g, true)) break;
            entry = g.down == 1 ? 1 : 2;
        } else if (entry == 2) {
            playSecondDown(g);
            if (afterDown(g, false)) break;
            entry = g.down == 1 ? 1 : g.down == 2 ? 2 : 3;
        } else {
            playThirdDown(g);
            if (afterDown(g, false)) break;
            entry = g.down == 2 ? 2 : g.down == 3 ? 3 : 1;
        }
    }
}

void setUpAndKickOff(Game& g) {
    if (g.playAgainFlag == 1) {
        resetGame(g);
        g.playAgainFlag = 0;
        g.gameOverFlag = 0;
    }
    g.io.screen.color(colour::yellow, colour::black);
    g.io.screen.clear();
    // The set-up screen opens on the first league. Teams chosen in another league in the
    // previous game are not rows of this league's table (their titles and season files would
    // be taken from the wrong teams), so they have to be chosen again.
    if (g.leagueNumber != 1) {
        g.visitorTeamIndex = 0;
        g.homeTeamIndex = 0;
    }
    g.leagueNumber = 1;
    loadLeague(g);
    setUpGame(g);
    visitorLineupScreen(g);
    homeLineupScreen(g);

    g.io.screen.color(colour::yellow, colour::black);
    g.io.screen.clear();
    drawScoreboard(g);
    drawField(g);
    drawBallMarker(g);
    coinToss(g);

    g.ballOn = kickoffSpot(g);
    g.quarter = 1;
    g.quarterElapsed = 0;
    g.down = 0;
    g.yardsToGo = 0;
    g.openingReceiver = g.possession == 1 ? 2 : 1;
    drawScoreboard(g);
    drawField(g);
    drawBallMarker(g);

    recordGameStart(g);
    g.offensivePlay = 0;
    g.kickType = 1;
    callPlay(g);
    dispatchPlay(g);
    drawScoreboard(g);
    checkEndOfGame(g);
    if (g.programEnded()) return;

    g.down = 1;
    g.yardsToGo = 10;
    drawScoreboard(g);
    updateYardsToGoal(g);
}

} // namespace

void playRestOfGame(Game& g, bool atDown) {
    g.computerRole = 4;
    if (atDown) {
        playDowns(g, g.down == 2 ? 2 : g.down == 3 ? 3 : 1);
        return;
    }
    // A kick that is no down: it is played as the down loop plays it, then the steps after it.
    const bool opening = g.down == 0; // the game's opening kick-off
    const bool secondHalf = g.quarter == 3 && g.quarterElapsed == 0;
    const int kick = g.kickType;
    g.safetyChoice = 0; // a kick-off after a safety touch is this kick
    g.convertPending = 0;
    g.kickAgainFlag = 0;
    g.offensivePlay = 0;
    dispatchKick(g);
    if (kick == 4) {
        // The kick-off after the convert, by the side that scored.
        g.ballOn = kickoffSpot(g);
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
        g.offensivePlay = 0;
        g.kickType = 1;
        dispatchPlay(g);
    }
    if (opening) {
        checkEndOfGame(g);
        if (g.programEnded()) return;
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
    } else if (secondHalf && g.quarter == 3 && g.quarterElapsed == 0) {
        // The second half's kick-off took no time: its half time is over already.
        checkEndOfGame(g);
        if (g.programEnded()) return;
    } else if (afterDown(g, false)) {
        return;
    }
    playDowns(g, g.down == 2 ? 2 : g.down == 3 ? 3 : 1);
}

void runProgram(Game& g) {
    // A season update that a kill interrupted is finished first, and stale temporary files of
    // ours go. What cannot be finished the statistics program reports; the game needs no
    // season file.
    // Batch play, which reads its data through a cache, does it once before its first game.
    // Only when no other program is at work in the league: its journal is then its own.
    if (g.io.cache == nullptr) {
        std::string holder;
        if (auto lock = LeagueLock::tryAcquire(g.io.dir, "duv (start)", holder))
            recoverInterruptedWrites(g.io.dir);
    }
    showTitle(g);
    g.visitorNoHuddle = 0;
    g.homeNoHuddle = 0;
    g.gameOverFlag = 0;
    for (;;) {
        setUpAndKickOff(g);
        if (g.programEnded()) return;
        playDowns(g, 1);
        if (g.programEnded()) return;
    }
}

} // namespace duv
