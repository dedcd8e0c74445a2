// The printed statistics: the score line and both teams' blocks as one listing of lines.
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"

#include "common/rating_columns.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"

#include <algorithm>
#include <functional>
#include <vector>

namespace duv {

namespace {

using statsout::Row;

// The listing's lines. Each team's block is its sections in the printed order: the offence,
// the kicking game, the defence, the injury report.
struct Listing {
    using Build = std::function<std::string(Row&)>;

    // Keeps a reference, so the game must outlive the listing.
    explicit Listing(const Game& game) : g(game) {}

    const Game& g;
    std::vector<std::string> lines;

    // Called without an argument it adds a blank line, which is how the sections are spaced.
    void line(std::string s = {}) { lines.push_back(std::move(s)); }

    // The only way into the sections: it sets the team they read, and that pointer is null until
    // then.
    void block(int side);

  private:
    // The team of the block being written, visitors (v) or home.
    const TeamSide* team = nullptr;
    // Also selects the headings and pictures, since the two teams' blocks are spaced differently.
    bool v = true;

    // A list section: one line per player with a positive filter column.
    void list(int filter, const Build& build);
    // A run-on list: every row on one line, which ends after the last row.
    void runOn(int filter, const Build& build);
    // A specialist's row, when his filter column (if any) is positive.
    void specialist(int p, int filter, const Build& build);

    void offence();
    void kicking();
    void defence();
    void injuries();
};

// Goes through the roster in number order. Sections that print an average filter on its divisor,
// so a row that gets here has no division by zero. When no player qualifies, just the heading
// remains.
void Listing::list(int filter, const Build& build) {
    for (int p = 1; p <= team->rosterSize(); ++p) {
        if (team->gameStats[p][filter] <= 0) continue;
        Row r(*team, p);
        line(build(r));
    }
}

// Gathers the rows into one string. The number that ends each row carries a trailing space, which
// keeps it apart from the next name. Nothing is added when no player qualifies, not even a blank
// line.
void Listing::runOn(int filter, const Build& build) {
    std::string s;
    bool any = false;
    for (int p = 1; p <= team->rosterSize(); ++p) {
        if (team->gameStats[p][filter] <= 0) continue;
        Row r(*team, p);
        s += build(r);
        any = true;
    }
    if (any) line(s);
}

void Listing::specialist(int p, int filter, const Build& build) {
    // A filter of 0 means no condition, so the row is printed even when the figures are zero. The
    // value is read through statValue because a specialist number may name no player; that counts
    // as 0 and gives no row.
    if (filter > 0 && statsout::statValue(*team, p, filter) <= 0) return;
    Row r(*team, p);
    line(build(r));
}

// Sets v and team before any section runs, since all four read them. The same Listing serves both
// teams because each call sets them afresh.
void Listing::block(int side) {
    v = side != 2;
    team = &g.side(v ? 1 : 2);
    line(g.leagueTeams[statsout::teamRow(g, side)][1]);
    offence();
    kicking();
    defence();
    injuries();
}

// Passing, rushing and receiving.
void Listing::offence() {
    line("PASSING       ATT COMP PCTG. YDS TD INT");
    // The percentage is a fraction, not a figure out of a hundred: 12 completions in 20 attempts
    // print as 0.600.
    list(stat::passAttempts, [&](Row& r) {
        r.name(v ? 13 : 14)
            .field(stat::passAttempts, "###")
            .text(" ")
            .field(stat::passCompletions, "###")
            .text(v ? "   " : "  ")
            .average(stat::passCompletions, stat::passAttempts, "#.###");
        // Both tails take 10 characters, 4 + 3 + 3 for the visitors and 1 + 3 + 1 + 2 + 3 for the
        // home side. A change to one picture shifts the columns after it.
        if (v)
            r.field(stat::passYards, "####")
                .field(stat::passTouchdowns, " ##")
                .field(stat::passIntercepted, " ##");
        else
            r.text(" ")
                .field(stat::passYards, "###")
                .text(" ")
                .field(stat::passTouchdowns, "##")
                .field(stat::passIntercepted, "###");
        return r.str();
    });
    line();

    line(v ? "RUSHING       NO YDS AVG LONG TD" : "RUSHING      NO YDS  AVG LONG TD");
    list(stat::rushCarries, [&](Row& r) {
        r.name(13)
            .field(stat::rushCarries, "##")
            .text(" ")
            .field(stat::rushYards, "###")
            .text(" ")
            .average(stat::rushYards, stat::rushCarries, "##.#");
        // Either branch adds 8 characters, so the rows end at the same column although the spaces
        // come from text in one and from the pictures in the other.
        if (v)
            r.text(" ").field(stat::rushLong, "###").text("   ").field(stat::rushTouchdowns, "#");
        else
            r.field(stat::rushLong, "####").field(stat::rushTouchdowns, "   #");
        return r.str();
    });
    line();

    line(v ? "RECEIVING     NO YDS  AVG  LONG TD" : "RECEIVING     NO YDS  AVG. LONG TD");
    // The visitors' name is one character narrower, and the gaps after it make up for that: both
    // rows come to 34 characters.
    list(stat::receptions, [&](Row& r) {
        if (v)
            r.name(13)
                .field(stat::receptions, "##")
                .text(" ")
                .field(stat::receivingYards, "###")
                .text("   ")
                .average(stat::receivingYards, stat::receptions, "##.#")
                .text(" ")
                .field(stat::receivingLong, "###")
                .text("  ")
                .field(stat::receivingTouchdowns, " #");
        else
            r.name(14)
                .field(stat::receptions, "##")
                .field(stat::receivingYards, " ###")
                .average(stat::receivingYards, stat::receptions, "  ##.#")
                .field(stat::receivingLong, " ###")
                .field(stat::receivingTouchdowns, "   #");
        return r.str();
    });
    line();
}

// Kick-offs, punts, missed field goals, returns, field goals and converts.
void Listing::kicking() {
    // The same specialist numbers that the kick credits use. A row shows the player who holds the
    // post when the listing is made, not everyone who kicked.
    const int kickoffKicker = team->specialists[1];
    const int punter = team->specialists[2];
    const int placeKicker = team->specialists[3];

    line("KICKOFFS       NO YDS LONG AVG.");
    specialist(kickoffKicker, stat::kickoffs, [&](Row& r) {
        return r.name(15)
            .field(stat::kickoffs, v ? "# " : " #")
            .field(stat::kickoffYards, " ###")
            .field(stat::kickoffLong, v ? " ###" : "  ##")
            .average(stat::kickoffYards, stat::kickoffs, "  ##.#")
            .str();
    });
    line();

    line("PUNTS          NO YDS LONG S AVG.");
    specialist(punter, stat::punts, [&](Row& r) {
        return r.name(15)
            .field(stat::punts, "##")
            .field(stat::puntYards, " ###")
            .field(stat::puntLong, " ###")
            .field(stat::puntSingles, "  #")
            .average(stat::puntYards, stat::punts, " ##.#")
            .str();
    });
    line();

    line("MISSED FG      NO YDS AVG.");
    // Left out when there was no miss, which also keeps the average from dividing by zero.
    specialist(placeKicker, stat::fgMissedKicks, [&](Row& r) {
        return r.name(15)
            .field(stat::fgMissedKicks, "##")
            .field(stat::fgMissedYards, " ###")
            .average(stat::fgMissedYards, stat::fgMissedKicks, " ##.#")
            .str();
    });
    line();

    line(v ? "KO RETURNS     NO YDS LONG TD AVG." : "KO RETURNS    NO  YDS  LONG TD AVG.");
    // Any player may have returned a kick, so this goes through the roster, unlike the kicks
    // above, which belong to one specialist.
    list(stat::kickoffReturns, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::kickoffReturns, v ? "##" : "#")
            .field(stat::kickoffReturnYards, " ###")
            .field(stat::kickoffReturnLong, v ? "  ###" : "   ###")
            .field(stat::kickoffReturnTouchdowns, v ? "  #" : "   #")
            .average(stat::kickoffReturnYards, stat::kickoffReturns, v ? "  ##.#" : " ##.#")
            .str();
    });
    line();

    line(v ? "PUNT RETURNS   NO YDS LONG TD  AVG." : "PUNT RETURNS  NO YDS  LONG TD AVG.");
    list(stat::puntReturns, [&](Row& r) {
        return r.name(14)
            .field(stat::puntReturns, "##")
            .field(stat::puntReturnYards, " ###")
            .field(stat::puntReturnLong, "  ###")
            .field(stat::puntReturnTouchdowns, v ? "   #" : "  #")
            .average(stat::puntReturnYards, stat::puntReturns, " ##.#")
            .str();
    });
    line();

    line(v ? "FIELD GOALS    TRIED GOOD LONG S" : "FIELD GOALS    TRIED GOOD  LONG S");
    // Filter 0 prints the place kicker even if he never tried. Tries and good kicks are each
    // spread over five distance columns, so they are summed first and formatted as plain numbers,
    // not as a single field.
    specialist(placeKicker, 0, [&](Row& r) {
        int tried = r.fieldGoalsTried();
        int good = r.fieldGoalsGood();
        return r.name(15)
            .text(usingNumber("  #  ", tried))
            .text(usingNumber(v ? "  #  " : "  # ", good))
            .field(stat::fgLong, v ? "  ##" : "    ##")
            .field(stat::fgSingles, "  #")
            .str();
    });
    line();

    // The second form of the missed field goals: always the place kicker, no blank line.
    line("FG MISSED       NO YDS AVG.");
    specialist(placeKicker, 0, [&](Row& r) {
        r.name(15).field(stat::fgMissedKicks, " #").field(stat::fgMissedYards, " ###");
        // This row has no filter to rule out zero misses, so the divisor is tested here and the
        // average is left off.
        if (r.stat(stat::fgMissedKicks) > 0)
            r.average(stat::fgMissedYards, stat::fgMissedKicks, " ##.#");
        return r.str();
    });

    line("CONVERTS       TRIED GOOD");
    // Printed without a filter too, so a kicker with no converts shows zeros.
    specialist(placeKicker, 0, [&](Row& r) {
        return r.name(15)
            .field(stat::convertAttempts, "  #  ")
            .field(stat::convertsGood, "  #")
            .str();
    });
    line();
}

// Fumbles, tackles, interceptions, sacks and fumble recoveries.
void Listing::defence() {
    line("FUMBLES       NO.");
    // The visitors' fumbles take a line for each player and a blank line after them. The home
    // side's share one line, and the next heading follows directly.
    if (v) {
        list(stat::fumbles, [&](Row& r) { return r.name(14).plain(stat::fumbles).str(); });
        line();
    } else {
        runOn(stat::fumbles, [&](Row& r) { return r.name(14).plain(stat::fumbles).str(); });
    }

    line("TACKLES");
    // Uses the name at its own length, because entries on a shared line have no columns to keep.
    runOn(stat::tackles, [&](Row& r) { return r.name().plain(stat::tackles).str(); });
    line();

    line(v ? "INTERCEPTIONS NO. YDS LONG TD AVG." : "INTERCEPTIONS NO. YDS LONG  TD  AVG.");
    list(stat::interceptions, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::interceptions, "#")
            .field(stat::interceptionYards, v ? "  ###" : " ###")
            .field(stat::interceptionLong, "  ###")
            .field(stat::interceptionTouchdowns, v ? "   #" : "    #")
            .average(stat::interceptionYards, stat::interceptions, " ##.#")
            .str();
    });
    line();

    line("SACKS");
    runOn(stat::sacks, [&](Row& r) { return r.name().plain(stat::sacks).str(); });
    line();

    line(v ? "FUMBLE REC.   NO. YDS LONG TD " : "FUMBLE REC.    NO. YDS  LONG TD");
    // No average here, so the filter serves just to pick the players with a recovery.
    list(stat::fumbleRecoveries, [&](Row& r) {
        return r.name(v ? 14 : 15)
            .field(stat::fumbleRecoveries, "#")
            .field(stat::fumbleReturnYards, "  ###")
            .field(stat::fumbleReturnLong, v ? " ###" : "  ###")
            .field(stat::fumbleReturnTouchdowns, v ? "   #" : "    #")
            .str();
    });
    line();
    line();
}

// The injured players and how long each is out ("ROG": the rest of the game).
void Listing::injuries() {
    line("INJURY REPORT");
    // lineupCount is a float, so it is rounded, then held to 0 to maxPlayers to keep the row
    // numbers below inside the tables.
    const int last = std::clamp(roundInt(g.lineupCount), 0, maxPlayers);
    for (int p = 1; p <= last; ++p) {
        float injury = team->ratings[p][rating::injury];
        if (injury <= 0) continue;
        std::string s = team->playerText[p][1] + " ";
        // This rating decides the wording: when it is not zero the injury value is printed as a
        // number of games, and at zero the line says ROG whatever the value.
        if (team->ratings[p][rating::injuryProneness] != 0)
            s += numberText(injury) + " games";
        else
            s += "ROG";
        line(s);
    }
    line();
}

} // namespace

// Builds the lines without touching the printer or changing the game. The score line takes the
// first text of each team's league row, while the block headings take the second.
std::vector<std::string> statsListing(const Game& g) {
    Listing l(g);
    l.line(g.leagueTeams[statsout::teamRow(g, 1)][0] + numberText(g.visitorScore) + "   " +
           g.leagueTeams[statsout::teamRow(g, 2)][0] + numberText(g.homeScore));
    l.line();
    l.line();
    l.block(1);
    l.line();
    l.line();
    l.block(2);
    // Returning a member of a local object copies the vector; the Listing is discarded afterwards.
    return l.lines;
}

// All lines are sent before finish() is asked for the outcome, so a failure is reported once for
// the whole listing and not line by line. The message waits for a key, so it is seen before the
// menu returns.
void printStats(Game& g) {
    for (const std::string& s : statsListing(g)) g.io.printer.printLine(s);
    if (!g.io.printer.finish())
        statsout::showProblem(g, "Printer not ready: the statistics were not printed");
}

} // namespace duv
