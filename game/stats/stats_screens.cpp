// The three statistics screens of one side: passing, rushing, receiving and the kicking
// game; tackles, interceptions, sacks and fumbles; the injury report.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/rating_columns.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>
#include <functional>

namespace duv {

namespace {

using statsout::Row;

// Draws the screens of one side straight onto the terminal. Position matters as well as order: a
// list may run into the section below, so a section has to be drawn after the one above it for its
// heading to end up on top.
struct StatsScreen {
    Game& g;
    int side;
    bool visitors;
    const TeamSide& team;

    // A side other than 2 counts as the visitors, for the layout, the team and the colours alike.
    StatsScreen(Game& game, int s)
        : g(game), side(s), visitors(s != 2), team(game.side(s == 2 ? 2 : 1)) {}

    Screen& sc() { return g.io.screen; }

    // A section heading: its title at (row, col), its column titles at column 15 for the
    // left half of the screen and column 60 for the right half.
    void heading(int row, int col, std::string_view title, std::string_view columns) {
        // The column titles are printed second, so a title has 14 characters of room from column 1
        // and 15 from column 45 before they would overwrite it.
        sc().color(statsout::headingColour(g, side));
        sc().locate(row, col);
        sc().print(title);
        sc().locate(row, col < 45 ? 15 : 60);
        sc().print(columns);
    }

    // One data row at (row, col) in the team's colour. Rows are not limited by the section
    // below (its heading overwrites them), but a row past the bottom of the screen is not
    // shown, and a row on the last line is cut at its end so that the screen never scrolls.
    void put(int row, int col, const std::string& text) {
        if (row > screenRows) return;
        sc().color(statsout::teamColour(g, side));
        sc().locate(row, col);
        // At column 45 this leaves 81 - 45 = 36 characters, which fill columns 45 to 80.
        if (row == screenRows)
            sc().print(std::string_view(text).substr(
                0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(81 - col))));
        else
            sc().print(text);
    }

    // A list section: the k-th player with a positive filter column goes to row h + k.
    void list(int h, int col, int filter, const std::function<std::string(Row&)>& build) {
        // k counts the players shown, not those looked at, so skipped players leave no gaps: with
        // h = 5 the first one shown is on row 6.
        int k = 0;
        for (int p = 1; p <= team.rosterSize(); ++p) {
            if (team.gameStats[p][filter] <= 0) continue;
            ++k;
            Row r(team, p);
            put(h + k, col, build(r));
        }
    }

    // A specialist's row, when his filter column (if any) is positive.
    void specialist(int row, int p, int filter, const std::function<std::string(Row&)>& build) {
        // Filter 0 draws the row unconditionally. A filtered-out specialist leaves his fixed row
        // blank; nothing below moves up.
        if (filter > 0 && statsout::statValue(team, p, filter) <= 0) return;
        Row r(team, p);
        put(row, 45, build(r));
    }

    void screen1();
    void screen2();
    void screen3();
};

// Lays out the left half from top to bottom, then the right half. The row numbers are fixed, so
// moving a heading changes how many rows the list above it can show.
void StatsScreen::screen1() {
    const bool v = visitors;
    sc().clear();

    heading(1, 1, "PASSING", "ATT COMP PCTG. YDS TD INT");
    // Rows 2 to 4 hold three passers before the RUSHING heading on row 5. Both layouts end at
    // character 38, but the home side has two digit positions for attempts and one for touchdowns
    // where the visitors have three for each.
    list(1, 1, stat::passAttempts, [&](Row& r) {
        r.name(v ? 13 : 14).field(stat::passAttempts, v ? "###" : "##");
        if (v) r.text(" ");
        r.field(stat::passCompletions, v ? "###" : "   ##");
        if (v) r.text("   ");
        return r.average(stat::passCompletions, stat::passAttempts, v ? "#.###" : "  #.###")
            .field(stat::passYards, v ? "####" : " ###")
            .field(stat::passTouchdowns, v ? "###" : " #")
            .field(stat::passIntercepted, v ? "###" : "  ##")
            .str();
    });

    heading(5, 1, "RUSHING", v ? "NO YDS AVG LONG TD" : "NO YDS AVG. LONG TD");
    // Rows 6 to 12 hold seven carriers; an eighth goes to row 13, where the RECEIVING heading is
    // then printed over him.
    list(5, 1, stat::rushCarries, [&](Row& r) {
        return r.name(13)
            .field(stat::rushCarries, "##")
            .field(stat::rushYards, " ###")
            .average(stat::rushYards, stat::rushCarries, " ##.#")
            .field(stat::rushLong, " ###")
            .field(stat::rushTouchdowns, "   #")
            .str();
    });

    heading(13, 1, "RECEIVING", v ? "NO YDS  AVG.  LONG TD" : "NO YDS  AVG. LONG TD");
    // The last section on the left: it runs down to the bottom of the screen, and put() drops the
    // receivers beyond that.
    list(13, 1, stat::receptions, [&](Row& r) {
        return r.name(v ? 13 : 14)
            .field(stat::receptions, "##")
            .field(stat::receivingYards, " ###")
            .average(stat::receivingYards, stat::receptions, v ? "   ##.#" : "  ##.#")
            .field(stat::receivingLong, v ? "  ###" : " ###")
            .field(stat::receivingTouchdowns, "  #")
            .str();
    });

    const int kickoffKicker = team.specialists[1];
    const int punter = team.specialists[2];
    const int placeKicker = team.specialists[3];

    heading(1, 45, "KICKOFFS", "NO YDS LONG S AVG.");
    // Exactly one row lies between this heading and PUNTS on row 3. Unlike the printed listing,
    // the screen also shows the kickoff singles.
    specialist(2, kickoffKicker, stat::kickoffs, [&](Row& r) {
        return r.name(15)
            .field(stat::kickoffs, "##")
            .field(stat::kickoffYards, " ###")
            .field(stat::kickoffLong, " ###")
            .field(stat::kickoffSingles, "  #")
            .average(stat::kickoffYards, stat::kickoffs, " ##.#")
            .str();
    });

    heading(3, 45, "PUNTS", "NO YDS LONG S AVG.");
    // Shared by the punter and the place kicker. Both calls filter on punts, so the average never
    // divides by zero.
    auto puntRow = [&](Row& r) {
        return r.name(15)
            .field(stat::punts, "##")
            .field(stat::puntYards, " ###")
            .field(stat::puntLong, " ###")
            .field(stat::puntSingles, "  #")
            .average(stat::puntYards, stat::punts, " ##.#")
            .str();
    };
    specialist(4, punter, stat::punts, puntRow);
    // The comparison keeps one man who does both jobs from being listed twice. Row 5 is the last
    // one free before KO RETURNS; the printed listing has no such second row.
    if (placeKicker != punter) specialist(5, placeKicker, stat::punts, puntRow);

    const char* returnTitles = v ? "NO YDS LONG TD AVG." : "NO YDS  LONG TD  AVG.";
    heading(6, 45, "KO RETURNS", returnTitles);
    // Rows 7 to 9 hold three returners. The home row is 36 characters, from column 45 exactly to
    // column 80, so widening any of its pictures would push it over the edge; put() cuts only on
    // the last line of the screen.
    list(6, 45, stat::kickoffReturns, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::kickoffReturns, v ? "##" : " #")
            .field(stat::kickoffReturnYards, v ? " ###" : "  ###")
            .field(stat::kickoffReturnLong, v ? "  ###" : " ###")
            .field(stat::kickoffReturnTouchdowns, v ? "  #" : "   #")
            .average(stat::kickoffReturnYards, stat::kickoffReturns, "  ##.#")
            .str();
    });

    heading(10, 45, "PUNT RETURNS", returnTitles);
    // Rows 11 to 13 hold three returners before FIELD GOALS on row 14.
    list(10, 45, stat::puntReturns, [&](Row& r) {
        return r.name(14)
            .field(stat::puntReturns, "##")
            .field(stat::puntReturnYards, " ###")
            .field(stat::puntReturnLong, "  ###")
            .field(stat::puntReturnTouchdowns, v ? "  #" : "   #")
            .average(stat::puntReturnYards, stat::puntReturns, v ? " ##.#" : "  ##.#")
            .str();
    });

    heading(14, 45, "FIELD GOALS", "TRIED GOOD LONG S");
    // Drawn even when he tried none. The two totals are summed over the distance bands and so
    // bypass field(), which reads a single column.
    specialist(15, placeKicker, 0, [&](Row& r) {
        int tried = r.fieldGoalsTried();
        int good = r.fieldGoalsGood();
        return r.name(15)
            .text(usingNumber("  #  ", tried))
            .text(usingNumber(v ? "  #  " : "  # ", good))
            .field(stat::fgLong, v ? "  ##" : "   ##")
            .field(stat::fgSingles, "  #")
            .str();
    });

    heading(16, 45, "FG MISSED", "NO YDS AVG.");
    specialist(17, placeKicker, 0, [&](Row& r) {
        r.name(15).field(stat::fgMissedKicks, " #").field(stat::fgMissedYards, " ###");
        // The row is drawn even without a miss, so the divisor has to be checked here; with none
        // the average is left off.
        if (r.stat(stat::fgMissedKicks) > 0)
            r.average(stat::fgMissedYards, stat::fgMissedKicks, " ##.#");
        return r.str();
    });

    heading(18, 45, "CONVERTS", "TRIED GOOD");
    specialist(19, placeKicker, 0, [&](Row& r) {
        return r.name(15)
            .field(stat::convertAttempts, "  #  ")
            .field(stat::convertsGood, "  #")
            .str();
    });
}

// The left half has tackles and interceptions, the right half sacks, recoveries and fumbles. As on
// the first screen, each section is drawn after the one above it.
void StatsScreen::screen2() {
    const bool v = visitors;
    sc().clear();

    heading(1, 1, "TACKLES", "NO.");
    // Rows 2 to 16 hold fifteen players; a sixteenth falls on the INTERCEPTIONS heading row and is
    // printed over.
    list(1, 1, stat::tackles, [&](Row& r) { return r.name(14).plain(stat::tackles).str(); });

    heading(17, 1, "INTERCEPTIONS", v ? "NO. YDS LONG TD  AVG." : "NO. YDS LONG  TD  AVG.");
    list(17, 1, stat::interceptions, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::interceptions, "#")
            .field(stat::interceptionYards, v ? "  ###" : " ###")
            .field(stat::interceptionLong, "  ###")
            .field(stat::interceptionTouchdowns, v ? "   #" : "    #")
            .average(stat::interceptionYards, stat::interceptions, "  ##.#")
            .str();
    });

    heading(1, 45, "SACKS", "NO.");
    // Rows 2 to 11 give room for ten players before FUMBLE REC. on row 12.
    list(1, 45, stat::sacks, [&](Row& r) { return r.name(14).plain(stat::sacks).str(); });

    heading(12, 45, "FUMBLE REC.", v ? "NO. YDS LONG  TD " : "NO. YDS  LONG TD");
    // Rows 13 to 17 give room for five players before FUMBLES on row 18.
    list(12, 45, stat::fumbleRecoveries, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::fumbleRecoveries, v ? " #" : "#")
            .field(stat::fumbleReturnYards, "  ###")
            .field(stat::fumbleReturnLong, v ? " ###" : "  ###")
            .field(stat::fumbleReturnTouchdowns, "    #")
            .str();
    });

    heading(18, 45, "FUMBLES", "NO.");
    list(18, 45, stat::fumbles, [&](Row& r) { return r.name(14).plain(stat::fumbles).str(); });
}

void StatsScreen::screen3() {
    sc().clear();
    sc().color(statsout::headingColour(g, side));
    sc().locate(1, 1);
    sc().print("INJURY REPORT");
    const int last = std::clamp(roundInt(g.lineupCount), 0, maxPlayers);
    int row = 1;
    for (int p = 1; p <= last; ++p) {
        float injury = team.ratings[p][rating::injury];
        if (injury <= 0) continue;
        std::string line = shownName(team.playerText[p][1]) + " ";
        if (team.ratings[p][rating::injuryProneness] != 0)
            line += numberText(injury) + " games";
        else
            line += "ROG";
        put(++row, 1, line);
    }
}

} // namespace

// Each screen clears the terminal itself, so they can be drawn singly and in any order. A number
// outside 1 to 3 draws nothing and leaves the terminal as it is.
void drawStatsScreen(Game& g, int side, int screen) {
    StatsScreen s(g, side);
    if (screen == 1) s.screen1();
    if (screen == 2) s.screen2();
    if (screen == 3) s.screen3();
}

// Leaves the third screen on the terminal when it returns; the caller has to redraw the field. The
// post-game menu sets computerRole to 3 beforehand so that the pressAnyKey pauses wait as well.
void showStatsScreens(Game& g, int side) {
    drawStatsScreen(g, side, 1);
    g.io.keyboard.getKey(); // screen 1 always waits, in every game mode
    drawStatsScreen(g, side, 2);
    pressAnyKey(g);
    drawStatsScreen(g, side, 3);
    pressAnyKey(g);
}

} // namespace duv
