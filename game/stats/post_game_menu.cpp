// The post-game menu: print, view or save the statistics, play another game or leave.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/errors.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

void postGameMenu(Game& g) {
    bool statsSaved = false; // a save has started during this visit of the menu
    Screen& sc = g.io.screen;
    for (;;) {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print("1 PRINT STATS  2 VIEW STATS  3 SAVE STATS  4 PLAY ANOTHER GAME  5 EXIT");
        const int k = g.io.keyboard.getKey();
        const int choice = (k >= '0' && k <= '9') ? k - '0' : 0;
        switch (choice) {
        case 1: printStats(g); break;
        case 2:
            // Both coaches human from now on, so the screens' key pauses wait even after a
            // quick game.
            g.computerRole = 3;
            showStatsScreens(g, 1);
            showStatsScreens(g, 2);
            sc.clear();
            drawField(g);
            drawScoreboard(g);
            break;
        case 3: {
            if (statsSaved) {
                clearMessageLines(g);
                if (g.soundOption == "Y") g.io.speaker.beep();
                sc.print("Stats Already Saved");
                pressAnyKey(g);
                break;
            }
            clearMessageLines(g);
            sc.color(colour::white);
            sc.locate(24, 1);
            sc.print("Save Underway");
            // On the terminal before the file is written and the other program takes over.
            sc.refresh();
            statsSaved = true;
            std::string error;
            if (!writeStatsFile(g, error)) {
                statsout::showProblem(g, error);
                break;
            }
            // Does not return when the statistics program starts.
            if (!g.io.launcher.launch("duvstats", error))
                statsout::showProblem(g, "STATS.DAT saved. " + error);
            break;
        }
        case 4:
            g.quarter = 0;
            g.quarterElapsed = 0;
            g.playAgainFlag = 1;
            return;
        case 5: throw ProgramExit{0};
        default: break;
        }
    }
}

} // namespace duv
