// Temporary stand-in for the post-game menu until the statistics output lands: it offers
// only "5 EXIT" and "4 PLAY ANOTHER GAME".
#include "game/stats/stats_output.hpp"

#include "common/errors.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

void postGameMenu(Game& g) {
    for (;;) {
        clearMessageLines(g);
        g.io.screen.color(colour::white);
        g.io.screen.print("4 PLAY ANOTHER GAME  5 EXIT");
        int k = g.io.keyboard.getKey();
        if (k == '4') {
            g.quarter = 0;
            g.quarterElapsed = 0;
            g.playAgainFlag = 1;
            return;
        }
        if (k == '5') throw ProgramExit{0};
    }
}

} // namespace duv
