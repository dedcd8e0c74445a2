// Menu choices (6) and (7): zeroing a team's season file and editing it by hand.
#include "common/files.hpp"
#include "common/rounding.hpp"
#include "season/new_season_mark.hpp"
#include "statsprog/commands.hpp"
#include "statsprog/stats_program.hpp"

#include <cmath>

namespace duv {

namespace {

// One field of the edit screen. `stat` is both the number shown for the user to type and the index
// into the player's row of seasonStats, so it follows the numbering of the statistics and not the
// place on the screen: " Sacked: " stands in row 6, after column 5, but is column 56.
struct EditorEntry {
    int row;
    int col;
    int stat;
    const char* label;
};

// The player screen: columns 1 to 57 in three blocks; 58 to 60 are not shown.
constexpr EditorEntry editorLayout[] = {
    {1, 1, 1, " PA: "},           {2, 1, 2, " PC: "},           {3, 1, 3, " P YDS: "},
    {4, 1, 4, " P TD: "},         {5, 1, 5, " P Int: "},        {6, 1, 56, " Sacked: "},
    {7, 1, 57, " Sack Yds: "},    {9, 1, 6, " Carries: "},      {10, 1, 7, " Yds Rush: "},
    {11, 1, 8, " Long Run: "},    {12, 1, 9, " TD Rush: "},     {14, 1, 10, " Recept: "},
    {15, 1, 11, " Yds Rec: "},    {16, 1, 12, " Long Rec: "},   {17, 1, 13, " TD Rec: "},
    {19, 1, 14, " Fumb: "},       {20, 1, 15, " F Rec: "},      {21, 1, 16, " F YDS: "},
    {22, 1, 33, " Long F: "},     {23, 1, 34, " F TDS: "},      {1, 25, 17, " Int: "},
    {2, 25, 18, " Int YDS: "},    {3, 25, 35, " Long Int: "},   {4, 25, 36, " Int TD: "},
    {6, 25, 19, " KO: "},         {7, 25, 20, " KO YDS: "},     {8, 25, 37, " Long KO: "},
    {9, 25, 38, " KO S: "},       {11, 25, 21, " Punt: "},      {12, 25, 22, " Punt Yds: "},
    {13, 25, 39, " Long Punt: "}, {14, 25, 40, " Punt S: "},    {16, 25, 23, " FGA<20: "},
    {17, 25, 24, " FGG<20: "},    {18, 25, 41, " FGA20-29: "},  {19, 25, 42, " FGG20-29: "},
    {20, 25, 43, " FGA30-39: "},  {21, 25, 44, " FGG30-39: "},  {22, 25, 45, " FGA40-49: "},
    {23, 25, 46, " FGG40-49: "},  {1, 50, 47, " FGA50+: "},     {2, 50, 48, " FGG50+: "},
    {3, 50, 53, " FG YDS: "},     {4, 50, 54, " Long FG: "},    {5, 50, 55, " FG S: "},
    {7, 50, 25, " Conv A: "},     {8, 50, 26, " Conv G: "},     {10, 50, 27, " KOR: "},
    {11, 50, 28, " KOR YDS: "},   {12, 50, 49, " Long KOR: "},  {13, 50, 50, " KOR TD: "},
    {15, 50, 29, " P Ret: "},     {16, 50, 30, " P Ret YDS: "}, {17, 50, 51, " Long P Ret: "},
    {18, 50, 52, " P Ret TD: "},  {20, 50, 31, " Sacks: "},     {21, 50, 32, " Tackles: "},
};
// Catches an entry dropped or added by mistake. It checks the count alone, so a column number
// given twice still compiles. The rows used end at 23, which leaves row 24 to the prompts of
// askNumber; a new entry must keep it free.
static_assert(std::size(editorLayout) == 57);

// A whole number typed at row 24 after `prompt`, asked again until it lies in lo..hi.
long askNumber(Platform& io, const char* prompt, long lo, long hi) {
    Screen& s = io.screen;
    for (;;) {
        s.color(13);
        s.blank(24, 1, 75);
        s.locate(24, 1);
        double v = inputNumber(s, io.keyboard, prompt);
        // Tested before rounding so that the result fits a long even where that has 32 bits. NaN
        // fails the comparison too and is asked for again. The range is checked on the rounded
        // number: with hi = 60, an entry of 60.4 becomes 60 and is taken.
        if (std::fabs(v) < 1e9) {
            long n = roundHalfEven(v);
            if (n >= lo && n <= hi) return n;
        }
    }
}

// Writes sp.season as it stands in memory to the chosen team's file. Failures come in two ways, a
// false return that leaves its reason in `error` and a DataError thrown while the path or the text
// is made; both end in the one report below, so callers do not report again.
bool writeSeasonFile(Platform& io, StatsProgram& sp) {
    std::string error;
    try {
        // teamChoice counts from 1, the teams vector from 0.
        const std::string& name =
            sp.league.teams[static_cast<std::size_t>(sp.teamChoice - 1)].statsFileName;
        if (writeFileAtomically(seasonFilePath(io, sp, sp.teamChoice),
                                seasonStatsText(sp.season, name), error))
            return true;
    } catch (const DataError& e) {
        error = e.what();
    }
    reportFailure(io, error);
    return false;
}

void showPlayerList(Platform& io, const SeasonStatsFile& season) {
    Screen& s = io.screen;
    s.clear();
    for (int p = 1; p <= season.playerCount(); ++p) {
        const std::string& name = season.seasonPlayerName[static_cast<std::size_t>(p)];
        // An entry of 11 characters begun in column 70 ends in 70 + 11 - 1 = 80. In column 1 no
        // new line is started, since even an overlong entry would gain nothing by it.
        std::string number = numberText(p);
        // An entry that does not fit on the rest of the line starts the next one.
        if (s.col() > 1 && s.col() + static_cast<int>(number.size() + name.size()) - 1 > screenCols)
            s.newline();
        s.color(15);
        s.print(number);
        s.color(14);
        s.print(name);
        s.nextZone();
    }
}

void showPlayerScreen(Platform& io, const SeasonStatsFile& season, int p) {
    Screen& s = io.screen;
    s.clear();
    for (const EditorEntry& e : editorLayout) {
        s.locate(e.row, e.col);
        s.color(15);
        s.printNumber(e.stat);
        s.color(14);
        s.print(e.label);
        s.printNumber(season.seasonStats[static_cast<std::size_t>(p)][e.stat]);
    }
}

// Changes stay in sp.season until 0 is entered, and then the team's file is written once with all
// of them. The screen is drawn again on each pass, so a new value shows at once.
void editPlayer(Platform& io, StatsProgram& sp, int p) {
    for (;;) {
        showPlayerScreen(io, sp.season, p);
        long k = askNumber(io, "Enter number of stat (0 to exit and save)", 0, statColumnCount);
        if (k == 0) {
            writeSeasonFile(io, sp);
            return;
        }
        long v = askNumber(io, "Enter the new value for the stat", INT16_MIN, INT16_MAX);
        // The bounds given to askNumber make the cast exact, and k is at least 1 here because 0
        // has returned above.
        sp.season.seasonStats[static_cast<std::size_t>(p)][k] = static_cast<std::int16_t>(v);
    }
}

} // namespace

// False after saying so when the league chosen is between two seasons (a duvstats
// new-season under way): its season files are not changed by hand meanwhile.
static bool leagueBetweenSeasonsRefused(Platform& io, const StatsProgram& sp) {
    // The file name is looked up from 0, while the league number itself is passed on counted from
    // 1. An empty answer means that nothing stands in the way.
    const std::string problem = unfinishedNewSeason(
        io.dir, sp.leagueFileName[static_cast<std::size_t>(sp.leagueChoice - 1)], sp.leagueChoice);
    if (problem.empty()) return true;
    reportFailure(io, problem);
    return false;
}

void zeroStatsFile(Platform& io, StatsProgram& sp) {
    Screen& s = io.screen;
    s.clear();
    // Held from reading the team's file to writing it back.
    std::optional<LeagueLock> lock;
    // The lock comes before the choices because they read files that the write below relies on.
    // The league must be chosen before it can be checked for an unfinished new season, and that
    // check precedes the choice of a team.
    if (!lockLeague(io, "duvstats (zeroing a team)", lock)) return;
    if (!chooseLeague(io, sp)) return;
    if (!leagueBetweenSeasonsRefused(io, sp)) return;
    if (!chooseTeam(io, sp, true)) return;
    s.locate(17, 1);
    s.color(12);
    s.print("ENTER 'Y' TO CONFIRM ZEROING OF STATS FOR " +
            sp.league.teams[static_cast<std::size_t>(sp.teamChoice - 1)].name);
    if (upperKey(io.keyboard.getKey()) != 'Y') return;
    s.locate(21, 1);
    s.color(14);
    s.printLine("WRITING STATS FILE...");
    // This clears the copy in memory; the file changes with the write that follows.
    zeroSeason(sp.season);
    writeSeasonFile(io, sp);
}

void editTeamStatistics(Platform& io, StatsProgram& sp) {
    // Held from reading the team's file to the last change written back.
    std::optional<LeagueLock> lock;
    if (!lockLeague(io, "duvstats (editing a team)", lock)) return;
    if (!chooseLeague(io, sp)) return;
    if (!leagueBetweenSeasonsRefused(io, sp)) return;
    if (!chooseTeam(io, sp, true)) return;
    for (;;) {
        showPlayerList(io, sp.season);
        // Player numbers start at 1, so 0 is free to mean exit. Nothing is written on leaving, as
        // editPlayer has already saved on its own way out.
        long p = askNumber(io, "Player No. to Edit. (0 to Exit)", 0, sp.season.playerCount());
        if (p == 0) return;
        editPlayer(io, sp, static_cast<int>(p));
    }
}

} // namespace duv
