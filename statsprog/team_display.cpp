// Menu choice (2): a team's season statistics on four screens.
#include "common/picture.hpp"
#include "statsprog/stats_program.hpp"

#include <functional>

namespace duv {

namespace {

using Stats = PlayerStatRow;

// The two backslashes count towards the width: 13 gives a picture of 11 blanks between them. The
// width must be at least 2, since a negative blank count would turn into a huge size in the cast.
std::string textField(std::string_view text, int width) {
    std::string picture = "\\" + std::string(static_cast<std::size_t>(width - 2), ' ') + "\\";
    return usingText(picture, text);
}

// Both values become float before dividing, so 7 over 2 is 3.5 and not 3. Nothing here guards
// against a zero count; each caller divides by the same column that its section's filter requires
// to be above zero. Keep the two in step when changing either.
float average(int total, int count) {
    return static_cast<float>(total) / static_cast<float>(count);
}

// Leaves the cursor just after the title and the colour at the heading's, which is why printRows
// sets its own colour first.
void heading(Screen& s, int row, int col, std::string_view title) {
    s.locate(row, col);
    s.color(2, 0);
    s.print(title);
}

// Rows either follow the heading line (`firstRow` 0) or go to firstRow + k - 1 at `col`.
struct Section {
    int firstRow;
    int col;
    int nameWidth;
    // Runs before fields for each player, and fields is called only when it returns true, so
    // fields may divide by the column tested here.
    std::function<bool(const Stats&)> filter;
    // The text after the name. With firstRow 0 it must end in a newline, because nothing else
    // moves the cursor to the next line; with a placed section the newline is optional.
    std::function<std::string(const Stats&)> fields;
};

// Prints one line for each player that passes the section's filter, in the order of the season
// file. It is shared by all the sections, which differ only in position, name width, filter and
// fields.
void printRows(Screen& s, const SeasonStatsFile& season, const Section& section) {
    s.color(14);
    int k = 0;
    // Players are numbered from 1, and the same p indexes both the statistics and the names, so
    // entry 0 is never printed.
    for (int p = 1; p <= season.playerCount(); ++p) {
        const Stats& st = season.seasonStats[static_cast<std::size_t>(p)];
        if (!section.filter(st)) continue;
        // Counts the players printed, not those looked at, so placed rows have no gaps: with
        // firstRow 16, if only players 2 and 5 pass, they go to rows 16 and 17.
        ++k;
        if (section.firstRow > 0) {
            int row = section.firstRow + k - 1;
            if (row > screenRows) break; // no room left on the screen
            s.locate(row, section.col);
        }
        std::string line =
            textField(season.seasonPlayerName[static_cast<std::size_t>(p)], section.nameWidth) +
            section.fields(st);
        // A placed row on the last line keeps the screen from scrolling.
        if (section.firstRow > 0 && s.row() == screenRows && !line.empty() && line.back() == '\n')
            line.pop_back();
        s.print(line);
    }
}

// The column is captured by value, as the returned function is used after this call has ended.
std::function<bool(const Stats&)> positive(int column) {
    return [column](const Stats& st) { return st[column] > 0; };
}

// Attempts are spread over several columns, so the total has to be added up for each player;
// fgGood does the same for the successful ones.
int fgTried(const Stats& st) {
    return sumOfColumns(stat::fieldGoalsTriedColumns, [&st](int c) { return int{st[c]}; });
}

int fgGood(const Stats& st) {
    return sumOfColumns(stat::fieldGoalsGoodColumns, [&st](int c) { return int{st[c]}; });
}

// Passing and rushing flow down the left side from their headings, while receiving and fumbles are
// placed at column 43. The placed sections need explicit rows, since a plain newline would take
// the cursor away from the right half.
void screenOne(Screen& s, const SeasonStatsFile& season) {
    using namespace stat;
    heading(s, 1, 1, "PASSING");
    heading(s, 1, 15, "ATT COMP PCTG.  YDS TD INT");
    // Needed here: the passing rows have firstRow 0 and would otherwise begin on the heading line
    // itself.
    s.newline();
    printRows(s, season, {0, 1, 13, positive(passAttempts), [](const Stats& st) {
                              return usingNumber("###", st[passAttempts]) + " " +
                                     usingNumber("###", st[passCompletions]) + "   " +
                                     usingNumber("#.###",
                                                 average(st[passCompletions], st[passAttempts])) +
                                     usingNumber(" ####", st[passYards]) +
                                     usingNumber("###", st[passTouchdowns]) +
                                     usingNumber("###", st[passIntercepted]) + "\n";
                          }});
    // A heading on row 7 leaves rows 2 to 6, five lines, for the passers above it.
    heading(s, 7, 1, "RUSHING");
    heading(s, 7, 15, " NO  YDS  AVG LONG TD");
    s.newline();
    printRows(s, season, {0, 1, 13, positive(rushCarries), [](const Stats& st) {
                              return usingNumber(" ###", st[rushCarries]) +
                                     usingNumber(" ####", st[rushYards]) +
                                     usingNumber(" ##.#", average(st[rushYards], st[rushCarries])) +
                                     usingNumber(" ###", st[rushLong]) +
                                     usingNumber(" ##", st[rushTouchdowns]) + "\n";
                          }});
    heading(s, 1, 43, "RECEIVING");
    heading(s, 1, 57, " NO  YDS  AVG  LONG TD");
    s.newline();
    printRows(s, season, {2, 43, 13, positive(receptions), [](const Stats& st) {
                              return usingNumber(" ###", st[receptions]) +
                                     usingNumber(" ####", st[receivingYards]) +
                                     usingNumber(" ##.#",
                                                 average(st[receivingYards], st[receptions])) +
                                     usingNumber("  ###", st[receivingLong]) +
                                     usingNumber(" ##", st[receivingTouchdowns]) + "\n";
                          }});
    heading(s, 15, 43, "FUMBLES");
    heading(s, 15, 58, "NO.");
    // No newline at the end of the fields, because printRows locates each row from 16 down.
    printRows(s, season, {16, 43, 14, positive(fumbles), [](const Stats& st) {
                              return numberText(st[fumbles]);
                          }});
}

// Every section here is placed, so the firstRow values fix the layout and the newlines after some
// headings do not move any rows. When a heading is moved, its section's firstRow has to move with
// it. The left side allows three rows for kickoffs (2 to 4), four for punts (6 to 9) and three for
// field goals (11 to 13).
void screenTwo(Screen& s, const SeasonStatsFile& season) {
    using namespace stat;
    heading(s, 1, 1, "KICKOFFS");
    heading(s, 1, 15, "NO   YDS  LONG S  AVG.");
    s.newline();
    printRows(s, season,
              {2, 1, 15, positive(kickoffs), [](const Stats& st) {
                   return usingNumber("## ", st[kickoffs]) +
                          usingNumber(" ####", st[kickoffYards]) +
                          usingNumber(" ###", st[kickoffLong]) +
                          usingNumber(" ##", st[kickoffSingles]) +
                          usingNumber("  ##.#", average(st[kickoffYards], st[kickoffs])) + "\n";
               }});
    heading(s, 5, 1, "PUNTS");
    heading(s, 5, 15, "NO  YDS LONG   S AVG.");
    printRows(s, season,
              {6, 1, 14, positive(punts), [](const Stats& st) {
                   return usingNumber("###", st[punts]) + usingNumber(" ####", st[puntYards]) +
                          usingNumber(" ###", st[puntLong]) + usingNumber("  ##", st[puntSingles]) +
                          usingNumber(" ##.#", average(st[puntYards], st[punts])) + "\n";
               }});
    heading(s, 10, 1, "FIELD GOALS");
    heading(s, 10, 15, "TRIED GOOD LONG S");
    printRows(s, season,
              {11, 1, 15, [](const Stats& st) { return fgTried(st) > 0; },
               [](const Stats& st) {
                   return usingNumber(" ### ", fgTried(st)) + usingNumber(" ### ", fgGood(st)) +
                          usingNumber("  ##", st[fgLong]) + usingNumber(" ##", st[fgSingles]);
               }});
    heading(s, 14, 1, "FG MISSED");
    heading(s, 14, 15, "NO YDS AVG.");
    // Filtered on misses alone, so a kicker who missed none appears only in the list above. The
    // average is yards per miss: 90 yards over 2 misses show as 45.0.
    printRows(s, season, {15, 1, 15, positive(fgMissedKicks), [](const Stats& st) {
                              return usingNumber(" #", st[fgMissedKicks]) +
                                     usingNumber(" ###", st[fgMissedYards]) +
                                     usingNumber(" ##.#",
                                                 average(st[fgMissedYards], st[fgMissedKicks]));
                          }});
    heading(s, 18, 1, "CONVERTS");
    heading(s, 18, 15, "TRIED GOOD");
    s.newline();
    printRows(s, season, {19, 1, 15, positive(convertAttempts), [](const Stats& st) {
                              return usingNumber(" ##  ", st[convertAttempts]) +
                                     usingNumber(" ##", st[convertsGood]) + "\n";
                          }});
    heading(s, 1, 43, "KO RETURNS");
    heading(s, 1, 58, "NO  YDS LONG TD AVG.");
    s.newline();
    // Rows 2 to 7 are free before the next heading on row 8, room for six returners.
    printRows(s, season, {2, 43, 14, positive(kickoffReturns), [](const Stats& st) {
                              return usingNumber("###", st[kickoffReturns]) +
                                     usingNumber(" ####", st[kickoffReturnYards]) +
                                     usingNumber("  ###", st[kickoffReturnLong]) +
                                     usingNumber("  #", st[kickoffReturnTouchdowns]) +
                                     usingNumber(" ##.#", average(st[kickoffReturnYards],
                                                                  st[kickoffReturns])) +
                                     "\n";
                          }});
    heading(s, 8, 43, "PUNT RETURNS");
    heading(s, 8, 58, "NO  YDS LONG TD AVG.");
    s.newline();
    printRows(s, season, {9, 43, 14, positive(puntReturns), [](const Stats& st) {
                              return usingNumber("###", st[puntReturns]) +
                                     usingNumber(" ####", st[puntReturnYards]) +
                                     usingNumber("  ###", st[puntReturnLong]) +
                                     usingNumber("  #", st[puntReturnTouchdowns]) +
                                     usingNumber(" ##.#",
                                                 average(st[puntReturnYards], st[puntReturns])) +
                                     "\n";
                          }});
}

void screenThree(Screen& s, const SeasonStatsFile& season) {
    using namespace stat;
    heading(s, 1, 17, "TACKLES  SACKS");
    printRows(s, season,
              {2, 1, 14, [](const Stats& st) { return st[tackles] > 0 || st[sacks] > 0; },
               [](const Stats& st) {
                   return usingNumber("   ###", st[tackles]) + usingNumber("     ##", st[sacks]);
               }});
}

// Both lists start on row 2 and are placed separately, at columns 1 and 45, so the length of one
// does not shift the other.
void screenFour(Screen& s, const SeasonStatsFile& season) {
    using namespace stat;
    heading(s, 1, 1, "INTERCEPTIONS");
    heading(s, 1, 15, "NO. YDS  LONG TD AVG.");
    printRows(s, season, {2, 1, 14, positive(interceptions), [](const Stats& st) {
                              return usingNumber("##", st[interceptions]) +
                                     usingNumber("  ###", st[interceptionYards]) +
                                     usingNumber("  ###", st[interceptionLong]) +
                                     usingNumber("   #", st[interceptionTouchdowns]) +
                                     usingNumber(" ##.#",
                                                 average(st[interceptionYards], st[interceptions]));
                          }});
    heading(s, 1, 45, "FUMBLE REC.");
    heading(s, 1, 60, "NO. YDS LONG TD ");
    printRows(s, season, {2, 45, 14, positive(fumbleRecoveries), [](const Stats& st) {
                              return usingNumber(" #", st[fumbleRecoveries]) +
                                     usingNumber("  ###", st[fumbleReturnYards]) +
                                     usingNumber(" ###", st[fumbleReturnLong]) +
                                     usingNumber("   #", st[fumbleReturnTouchdowns]);
                          }});
}

} // namespace

// Works only from the season passed in, so it needs no league or team choice. Each screen is
// cleared first because the sections write only their own rows and would leave the previous
// screen's text between them. The first three wait for a key without a prompt; the last uses
// keyPause, which writes one on row 24.
void showTeamStatisticsScreens(Platform& io, const SeasonStatsFile& season) {
    Screen& s = io.screen;
    s.clear();
    screenOne(s, season);
    io.keyboard.getKey();
    s.clear();
    screenTwo(s, season);
    io.keyboard.getKey();
    s.clear();
    screenThree(s, season);
    io.keyboard.getKey();
    s.clear();
    screenFour(s, season);
    keyPause(io);
}

void displayTeamStatistics(Platform& io, StatsProgram& sp) {
    io.screen.clear();
    // The league has to come first, as chooseTeam lists the teams of sp.league and loads the
    // chosen one into sp.season. Both report their own failures, so returning quietly to the menu
    // is enough.
    if (!chooseLeague(io, sp)) return;
    if (!chooseTeam(io, sp)) return;
    showTeamStatisticsScreens(io, sp.season);
}

} // namespace duv
