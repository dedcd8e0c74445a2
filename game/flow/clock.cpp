// The game clock: time charged per play, quarter ends, half time, end of game, overtime.
#include "common/rounding.hpp"
#include <algorithm>

#include "game/flow/flow.hpp"
#include "game/lineups/lineups.hpp"
#include "game/record/recorder.hpp"
#include "game/screen/game_screen.hpp"
#include "game/stats/stats_output.hpp"

namespace duv {

// Yard lines run from 0 to 110 and side 1 attacks upwards, so side 2's spot is mirrored: a
// kickoffYardLine of 45 gives 45 or 65. Possession must already be with the kicking side.
i16 kickoffSpot(const Game& g) {
    float spot = g.possession == 1 ? g.kickoffYardLine : 110.0f - g.kickoffYardLine;
    return static_cast<i16>(roundInt(spot));
}

// Works from the play just run, so playGain, offensivePlay and incompleteFlag must still describe
// it when this is called.
void advanceClock(Game& g) {
    float t = 0;
    if (g.kneelTaken == 1) {
        t = (g.down == 1) ? 2.0f : 22.0f;
    } else {
        // Drawn even when a later branch replaces the time; skipping it would shift the draws that
        // follow.
        t = 25.0f + static_cast<float>(g.pick(7));
        const bool sideline = g.offensivePlay == 14 || g.offensivePlay == 15;
        if (g.incompleteFlag == 1 || sideline) t = 22.0f + static_cast<float>(g.pick(5));
        if (g.offensivePlay > 0 && g.playGain > 20) t += 3.0f + static_cast<float>(g.pick(4));
        // Gain is tested before the kind of play, so a 32-yard sideline play takes the 8-second
        // base, not the 3.
        if (g.noHuddle(g.offense()) == 1) {
            // The draws above have been made; the no-huddle time replaces them.
            if (g.playGain >= 30)
                t = 8.0f + static_cast<float>(g.pick(3));
            else if (g.playGain >= 20)
                t = 6.0f + static_cast<float>(g.pick(3));
            else if (g.offensivePlay == 0)
                t = 7.0f + static_cast<float>(g.pick(5));
            else if (sideline)
                t = 3.0f + static_cast<float>(g.pick(3));
            else if (g.incompleteFlag == 1)
                t = 3.0f + static_cast<float>(g.pick(3));
            else
                t = 6.0f + static_cast<float>(g.pick(4));
        }
        g.incompleteFlag = 0;
    }
    // Time beyond the end of the quarter is dropped: the play is charged what was left, and
    // nothing once the game is over.
    if (g.gameOverFlag != 1)
        recordSeconds(g, roundInt(std::min(t, std::max(0.0f, 900.0f - g.quarterElapsed))));
    // Must follow the recording, which needs the old value: at 890 a play of 27 seconds is
    // recorded as 10, then 917 ends the quarter.
    g.quarterElapsed += t;
    if (g.quarterElapsed >= 900) {
        g.quarterElapsed = 0; // time beyond the quarter is dropped
        g.quarter += 1;
        // A lead ends the game after the fourth or any later quarter. A tie ends it only after the
        // fourth, and only with overtimeRule 0; otherwise play goes on.
        if (g.quarter >= 5 && g.visitorScore != g.homeScore) g.gameOverFlag = 1;
        if (g.quarter == 5 && g.visitorScore == g.homeScore && g.overtimeRule == 0)
            g.gameOverFlag = 1;
        if (g.computerRole != 3 && g.gameOverFlag == 0) computerLineupChanges(g);
    }
    drawScoreboard(g);
    // This is time elapsed, not time left: 754 seconds become 12 minutes and 34 seconds.
    g.clockMinutes = static_cast<float>(static_cast<int>(g.quarterElapsed / 60.0f));
    g.clockSeconds = g.quarterElapsed - 60.0f * g.clockMinutes;
}

namespace {
void beeps(Game& g, int n) {
    if (g.soundOption != "Y") return;
    for (int i = 0; i < n; ++i) g.io.speaker.beep();
}
} // namespace

void halfOver(Game& g) {
    clearMessageLines(g);
    g.io.screen.color(colour::lightMagenta);
    say(g, "Half Over");
    beeps(g, 2);
    // The side that received the opening kick-off now kicks. This comes before kickoffSpot and
    // updateYardsToGoal, since the spot depends on possession.
    g.possession = g.openingReceiver;
    g.down = 1;
    g.yardsToGo = 10;
    g.ballOn = kickoffSpot(g);
    updateYardsToGoal(g);
    drawScoreboard(g);
    drawField(g);
    drawBallMarker(g);
    pressAnyKey(g);
    g.offensivePlay = 0;
    g.kickType = 1;
    dispatchKick(g);
}

void checkEndOfGame(Game& g) {
    if (g.gameOverFlag == 1) {
        drawScoreboard(g);
        clearMessageLines(g);
        beeps(g, 3);
        say(g, "END OF GAME!");
        pressAnyKey(g);
        postGameMenu(g);
        // Without this return, a finished program could go on into the overtime test.
        if (g.programEnded()) return;
    }
    // advanceClock resets the elapsed time to exactly 0 at a quarter's end, so this matches only
    // at the start of the fifth quarter.
    if (g.quarter == 5 && g.quarterElapsed == 0 && g.visitorScore == g.homeScore) {
        drawScoreboard(g);
        clearMessageLines(g);
        beeps(g, 1);
        say(g, " OVERTIME!");
        pressAnyKey(g);
        // Unlike at half time, the opening receiver's opponent kicks: if side 1 received first,
        // side 2 kicks off.
        g.possession = g.openingReceiver == 1 ? 2 : 1;
        g.offensivePlay = 0;
        g.kickType = 1;
        g.ballOn = kickoffSpot(g);
        dispatchKick(g);
        drawScoreboard(g);
    }
}

} // namespace duv
