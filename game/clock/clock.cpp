// The game clock: the time charged per play and the quarter ends it brings; the kick-off spot.
#include "common/rounding.hpp"
#include <algorithm>

#include "game/clock/clock.hpp"
#include "game/lineups/lineups.hpp"
#include "game/log/recorder.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

i16 kickoffSpot(const Game& g) {
    float spot = g.possession == 1 ? g.kickoffYardLine : 110.0f - g.kickoffYardLine;
    return static_cast<i16>(roundInt(spot));
}

void advanceClock(Game& g) {
    float t = 0;
    if (g.kneelTaken == 1) {
        t = (g.down == 1) ? 2.0f : 22.0f;
    } else {
        t = 25.0f + static_cast<float>(g.pick(7));
        const bool sideline = g.offensivePlay == 14 || g.offensivePlay == 15;
        if (g.incompleteFlag == 1 || sideline) t = 22.0f + static_cast<float>(g.pick(5));
        if (g.offensivePlay > 0 && g.playGain > 20) t += 3.0f + static_cast<float>(g.pick(4));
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
        recordSeconds(g, std::min(t, std::max(0.0f, 900.0f - g.quarterElapsed)));
    g.quarterElapsed += t;
    if (g.quarterElapsed >= 900) {
        g.quarterElapsed = 0; // time beyond the quarter is dropped
        g.quarter += 1;
        if (g.quarter >= 5 && g.visitorScore != g.homeScore) g.gameOverFlag = 1;
        if (g.quarter == 5 && g.visitorScore == g.homeScore && g.overtimeRule == 0)
            g.gameOverFlag = 1;
        if (g.computerRole != 3 && g.gameOverFlag == 0) computerLineupChanges(g);
    }
    drawScoreboard(g);
    g.clockMinutes = static_cast<float>(static_cast<int>(g.quarterElapsed / 60.0f));
    g.clockSeconds = g.quarterElapsed - 60.0f * g.clockMinutes;
}

} // namespace duv
