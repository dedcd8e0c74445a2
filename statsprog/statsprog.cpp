/*
 * Starts the statistics program, loops over its main menu and holds the screen pieces its
 * functions share. All state sits in one StatsProgram, made at start and passed by reference.
 * chooseLeague fills the league names, leagueChoice and league; chooseTeam indexes with these to
 * set teamChoice and season, so a league must be chosen first. In both, a DataError from reading
 * is shown by reportFailure and turned into false. The menu loop has no exit of its own and ends
 * only when something throws through it.
 */
#include "statsprog/statsprog.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>

namespace duv {

void runStatsProgram(Platform& io) {
    StatsProgram sp;
    sp.gameUpdatedFlag = 0;
    // Finish a season update that a kill or power loss interrupted, before any file is read -
    // only when no other program is at work in the league (then its update is its own).
    std::string problem, holder;
    // The lock lives only as long as this if statement, so it is already released when the title
    // screen waits for a key.
    if (auto lock = LeagueLock::tryAcquire(io.dir, "duvstats (start)", holder))
        problem = recoverInterruptedWrites(io.dir);
    showTitleScreen(io);
    // Held back until now because showTitleScreen clears the screen and would wipe the message
    // out.
    if (!problem.empty()) {
        io.screen.clear();
        reportFailure(io, problem);
    }
    runMainMenu(io, sp);
}

void showTitleScreen(Platform& io) {
    Screen& s = io.screen;
    s.color(7, 0);
    s.clear();
    s.locate(12, 32);
    s.color(14);
    s.print("DUV Stats Program");
    s.locate(14, 35);
    s.color(11);
    s.print("Version 1.10");
    s.color(10);
    s.locate(17, 32);
    s.print("Season Statistics");
    s.locate(18, 29);
    s.print("for DUV Canadian Football");
    s.locate(23, 30);
    s.color(12);
    s.print("Press Any Key To Continue");
    io.keyboard.getKey();
}

void drawMainMenu(Platform& io) {
    Screen& s = io.screen;
    s.clear();
    s.color(14);
    for (const char* line :
         {"(1) UPDATE STATISTICS", "(2) DISPLAY TEAM STATISTICS", "(3) DISPLAY STANDINGS",
          "(4) DISPLAY LEAGUE LEADERS", "(5) RETURN TO DUV FOOTBALL", "(6) ZERO STATS FILE",
          "(7) EDIT TEAM STATISTICS", "(8) EXIT TO DOS"})
        s.printLine(line);
}

void runMainMenu(Platform& io, StatsProgram& sp) {
    for (;;) {
        int key;
        // The menu is drawn inside the loop, so a key outside '1'..'8' redraws it and waits again.
        do {
            drawMainMenu(io);
            key = io.keyboard.getKey();
        } while (key < '1' || key > '8');
        runMenuChoice(io, sp, key);
    }
}

void runMenuChoice(Platform& io, StatsProgram& sp, int key) {
    switch (key) {
    case '1':
        if (sp.gameUpdatedFlag == 0) {
            // Set before the call, because updateStatistics puts it back to 0 when nothing was
            // written; setting it afterwards would undo that and block a retry.
            sp.gameUpdatedFlag = 1;
            updateStatistics(io, sp);
        } else {
            io.screen.clear();
            io.screen.color(12);
            io.screen.print("Stats already updated!");
            io.keyboard.getKey();
        }
        break;
    case '2': displayTeamStatistics(io, sp); break;
    case '3': displayStandings(io, sp); break;
    case '4': displayLeagueLeaders(io, sp); break;
    case '5': returnToGame(io); break;
    case '6': zeroStatsFile(io, sp); break;
    case '7': editTeamStatistics(io, sp); break;
    case '8': throw ProgramExit{0};
    default: break;
    }
}

void returnToGame(Platform& io) {
    std::string error;
    if (!io.launcher.launch("duv", error)) reportFailure(io, error);
}

void keyPause(Platform& io) {
    io.screen.locate(24, 1);
    io.screen.color(10);
    io.screen.print("Any Key");
    io.keyboard.getKey();
}

void reportFailure(Platform& io, const std::string& message) {
    Screen& s = io.screen;
    s.color(12);
    // Rows 22..25 to themselves: the message on 22-23, the key pause alone on row 24, so
    // neither is mixed with what a function had printed there (the update's progress lines).
    for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
    s.locate(22, 1);
    // Cut to two rows of text, so a long message cannot run into row 24, where keyPause prints.
    s.print(message.substr(0, 2 * screenCols));
    keyPause(io);
}

bool chooseLeague(Platform& io, StatsProgram& sp) {
    Screen& s = io.screen;
    try {
        sp.leagueFileName = readLeagueDirectory(io.dir);
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return false;
    }
    if (sp.leagueFileName.size() > static_cast<std::size_t>(maxStatsLeagues))
        sp.leagueFileName.resize(static_cast<std::size_t>(maxStatsLeagues));
    sp.leagueCount = static_cast<int>(sp.leagueFileName.size());

    s.clear();
    for (int n = 1; n <= sp.leagueCount; ++n) {
        s.color(15);
        s.printNumber(n);
        s.print(" ");
        s.color(14);
        s.printLine(sp.leagueFileName[static_cast<std::size_t>(n - 1)]);
    }
    int choice;
    do {
        s.locate(20, 1);
        s.color(15);
        s.printLine("ENTER LEAGUE (or 0 to exit): ");
        int key = io.keyboard.getKey();
        // One key decides, and a key that is no digit counts as 0 and leaves. With 2 leagues, '2'
        // picks leagueFileName[1] and '3' asks again.
        choice = key >= '0' && key <= '9' ? key - '0' : 0;
    } while (choice > sp.leagueCount);
    if (choice == 0) return false;
    sp.leagueChoice = choice;
    try {
        sp.league = readLeagueFile(io.dir, sp.leagueFileName[static_cast<std::size_t>(choice - 1)],
                                   maxStatsTeams, LeagueReader::statistics);
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return false;
    }
    return true;
}

bool chooseTeam(Platform& io, StatsProgram& sp, bool lockHeld) {
    Screen& s = io.screen;
    s.clear();
    // Must return here: with no teams the loop below would accept no key and never end.
    if (sp.league.teamCount == 0) {
        reportFailure(io, "No teams in " +
                              sp.leagueFileName[static_cast<std::size_t>(sp.leagueChoice - 1)]);
        return false;
    }
    s.color(14);
    for (int t = 1; t <= sp.league.teamCount; ++t)
        s.printLine(std::string(1, static_cast<char>(64 + t)) + " " +
                    sp.league.teams[static_cast<std::size_t>(t - 1)].name);
    int choice;
    do {
        s.locate(20, 1);
        s.color(15);
        s.printLine("ENTER TEAM: ");
        // 'A' is 65, so A gives 1, B gives 2 and so on; with 2 teams, C gives 3 and asks again.
        choice = upperKey(io.keyboard.getKey()) - 64;
    } while (choice < 1 || choice > sp.league.teamCount);
    sp.teamChoice = choice;
    std::optional<LeagueLock> lock;
    // Taken only after the letter is read, so the league is not held during that wait; the local
    // lock is released on return.
    if (!lockHeld && !lockForReading(io, lock)) return false;
    try {
        loadSeasonFile(io, sp, choice);
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return false;
    }
    return true;
}

std::filesystem::path seasonFilePath(const Platform& io, const StatsProgram& sp, int t) {
    // leagueChoice is 0 until a league is chosen, and 0 - 1 would index outside the vector.
    std::string source = sp.leagueChoice >= 1
                             ? sp.leagueFileName[static_cast<std::size_t>(sp.leagueChoice - 1)]
                             : std::string{};
    return teamSeasonPath(io.dir, sp.league, source, t);
}

void loadSeasonFile(Platform& io, StatsProgram& sp, int t) {
    Screen& s = io.screen;
    const std::string& name = sp.league.teams[static_cast<std::size_t>(t - 1)].statsFileName;
    s.locate(15, 1);
    s.color(12);
    s.printLine("LOADING..." + name);
    DataReader in(seasonFilePath(io, sp, t), name);
    sp.season = readSeasonStats(in);
    // Blanks the 10 characters of "LOADING..." and up to 17 of the name. When the read throws,
    // this is not reached and the line stays.
    s.locate(15, 1);
    s.print(std::string(27, ' '));
}

} // namespace duv
