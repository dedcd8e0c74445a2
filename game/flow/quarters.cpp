// Half time, the end of the game and overtime: the steps after a down that the clock's quarter
// ends call for.
#include "game/clock/clock.hpp"
#include "game/flow/flow.hpp"
#include "game/log/recorder.hpp"
#include "game/postgame/postgame.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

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
    // Possession at a kick-off means the kicking side, so the side that received first now kicks:
    // with openingReceiver 1, side 1 kicks and side 2 receives.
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
        // Leaves before the atGameOver hook, the messages and the menu, so no key is waited for
        // here.
        if (g.stopAtGameOver) {
            g.programEnd = Game::ProgramEnd::exit;
            return;
        }
        if (g.atGameOver) g.atGameOver(g);
        drawScoreboard(g);
        clearMessageLines(g);
        beeps(g, 3);
        say(g, "END OF GAME!");
        pressAnyKey(g);
        postGameMenu(g);
        if (g.programEnded()) return;
    }
    // Zero elapsed time limits this to the start of quarter 5; a tie later in that quarter does
    // not kick off again.
    if (g.quarter == 5 && g.quarterElapsed == 0 && g.visitorScore == g.homeScore) {
        drawScoreboard(g);
        clearMessageLines(g);
        beeps(g, 1);
        say(g, " OVERTIME!");
        pressAnyKey(g);
        // The reverse of half time: with openingReceiver 1, side 2 kicks and side 1 receives
        // again.
        g.possession = g.openingReceiver == 1 ? 2 : 1;
        g.offensivePlay = 0;
        g.kickType = 1;
        g.ballOn = kickoffSpot(g);
        dispatchKick(g);
        drawScoreboard(g);
    }
}

} // namespace duv
