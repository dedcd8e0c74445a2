// The post-game menu: print, view or save the statistics, play another game or leave.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/errors.hpp"
#include "common/league_lock.hpp"
#include "game/postgame/postgame.hpp"
#include "game/screen/game_screen.hpp"

#include <optional>

namespace duv {

namespace {

// The league's lock for the save, into `lock`: while another program holds it, the message
// lines say who and wait for a key. False when the user gave up (Esc). In a directory that
// cannot be written the save goes on without it and reports why it failed.
bool lockForSave(Game& g, std::optional<LeagueLock>& lock) {
    Screen& sc = g.io.screen;
    std::string holder;
    lock = LeagueLock::tryAcquire(g.io.dir, "duv (saving a game)", holder);
    if (lock || leagueCannotBeWritten(holder)) return true;
    lock = LeagueLock::acquire(g.io.dir, "duv (saving a game)", [&](const std::string& holder) {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print((leagueInUseMessage(holder) + " - waiting").substr(0, screenCols));
        sc.locate(screenRows, 1);
        sc.color(colour::lightGreen);
        sc.print("Any key to try again, Esc to give up");
        const bool again = g.io.keyboard.getKey() != key::escape;
        sc.color(colour::yellow);
        return again;
    });
    return lock.has_value();
}

} // namespace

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
            // Batch play (reading through a cache) holds the league's lock for its whole run.
            std::optional<LeagueLock> lock;
            if (g.io.cache == nullptr && !lockForSave(g, lock)) break; // not saved
            statsSaved = true;
            std::string error;
            if (!writeStatsFile(g, error)) {
                statsout::showProblem(g, error);
                break;
            }
            g.io.launcher.keepSaveLock(lock);
            lock.reset();
            // Does not return when the statistics program starts, unless the launcher hands over
            // by returning true (batch play): then the program ends here.
            if (!g.io.launcher.launch("duvstats", error)) {
                statsout::showProblem(g, "STATS.DAT saved. " + error);
                break;
            }
            g.programEnd = Game::ProgramEnd::launched;
            return;
        }
        case 4:
            g.quarter = 0;
            g.quarterElapsed = 0;
            g.playAgainFlag = 1;
            return;
        case 5:
            if (!g.endByReturn) throw ProgramExit{0};
            g.programEnd = Game::ProgramEnd::exit;
            return;
        default: break;
        }
    }
}

} // namespace duv
