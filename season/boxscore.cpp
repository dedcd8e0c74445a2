/*
 * Lays out one game record as a text page and works out where game records lie on disk.
 * boxScoreText drives the page from top to bottom, padding each piece with left and right, which
 * count characters and not bytes so that accented names keep the columns straight. The player
 * lines come from the constant array of tables, each holding its headings, a test for who is shown
 * and a function for the figures, and teamTable prints any of them. The path functions stand apart
 * from the layout: foldedGameRecordPath gives the name within a league or season folder, and the
 * archive functions build on it.
 */
#include "season/boxscore.hpp"

#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "season/history.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace duv {

namespace {

constexpr std::size_t pageWidth = 80;

// Columns a UTF-8 text takes (one per character).
std::size_t width(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte "é" takes
    // one column.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The text cut to `w` characters.
std::string cut(const std::string& s, std::size_t w) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            // Reached at the first byte of character w + 1, so the cut falls between characters
            // and never inside one.
            if (chars == w) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

// Cutting first keeps w - width(t) from going below zero, which in an unsigned type would ask for
// a huge padding.
std::string left(const std::string& s, std::size_t w) {
    std::string t = cut(s, w);
    return t + std::string(w - width(t), ' ');
}

// Pads on the other side, but a text that is too long still loses its end, not its beginning.
std::string right(const std::string& s, std::size_t w) {
    std::string t = cut(s, w);
    return std::string(w - width(t), ' ') + t;
}

std::string num(long v) {
    return std::to_string(v);
}

std::string oneDecimal(double v) {
    char buf[32];
    // to_chars pays no heed to the locale, so the decimal mark is a point. It writes no
    // terminating null, hence the string built up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

using Stats = std::array<std::int32_t, statColumnCount + 1>;

// One player's figures for a table, or nothing when he has none to show.
struct Table {
    const char* title;
    std::vector<std::string> headings; // the figure columns
    // Both members are plain function pointers, so the lambdas in the tables must not capture
    // anything.
    bool (*shows)(const Stats& stats); // the player has a line
    std::vector<std::string> (*figures)(const Stats& stats);
};

// Column numbers are used as they are, without subtracting one; the extra element in Stats leaves
// room for the highest.
long st(const Stats& stats, int column) {
    return stats[static_cast<std::size_t>(column)];
}

// Rounds in tenths through roundInt before formatting: 100 yards on 3 carries give 333.3, then
// 333, then "33.3". A tie such as 9 yards on 4 carries, 22.5 tenths, is thus settled by roundInt
// and not by to_chars. A count of zero gives "0.0" instead of a division by zero.
std::string average(long yards, long count) {
    return count > 0 ? oneDecimal(static_cast<double>(roundInt(10.0 * yards / count)) / 10.0)
                     : "0.0";
}

// Field goals are spread over several columns, one set for those made and one for those tried, so
// a total has to be summed.
long fieldGoals(const Stats& s, bool good) {
    long sum = 0;
    for (int c : good ? stat::fieldGoalsGoodColumns : stat::fieldGoalsTriedColumns) sum += st(s, c);
    return sum;
}

// The order here is the order on the page. The figures a table returns must match its headings in
// number and order, since teamTable sets both out by position alone.
const Table tables[] = {
    {"PASSING",
     {"C-A", "YDS", "TD", "INT"},
     [](const Stats& s) { return st(s, stat::passAttempts) > 0; },
     [](const Stats& s) {
         return std::vector<std::string>{
             num(st(s, stat::passCompletions)) + "-" + num(st(s, stat::passAttempts)),
             num(st(s, stat::passYards)), num(st(s, stat::passTouchdowns)),
             num(st(s, stat::passIntercepted))};
     }},
    {"RUSHING",
     {"CAR", "YDS", "AVG", "LG", "TD"},
     [](const Stats& s) { return st(s, stat::rushCarries) > 0; },
     [](const Stats& s) {
         const long carries = st(s, stat::rushCarries), yards = st(s, stat::rushYards);
         return std::vector<std::string>{num(carries), num(yards), average(yards, carries),
                                         num(st(s, stat::rushLong)),
                                         num(st(s, stat::rushTouchdowns))};
     }},
    {"RECEIVING",
     {"REC", "YDS", "AVG", "LG", "TD"},
     [](const Stats& s) { return st(s, stat::receptions) > 0; },
     [](const Stats& s) {
         const long catches = st(s, stat::receptions), yards = st(s, stat::receivingYards);
         return std::vector<std::string>{num(catches), num(yards), average(yards, catches),
                                         num(st(s, stat::receivingLong)),
                                         num(st(s, stat::receivingTouchdowns))};
     }},
    {"DEFENCE",
     {"TKL", "SCK", "INT", "YDS", "FR"},
     [](const Stats& s) {
         // One of the four counts is enough for a line; interception yards alone are not.
         return st(s, stat::tackles) + st(s, stat::sacks) + st(s, stat::interceptions) +
                    st(s, stat::fumbleRecoveries) >
                0;
     },
     [](const Stats& s) {
         return std::vector<std::string>{
             num(st(s, stat::tackles)), num(st(s, stat::sacks)), num(st(s, stat::interceptions)),
             num(st(s, stat::interceptionYards)), num(st(s, stat::fumbleRecoveries))};
     }},
    {"KICKING",
     {"FG", "LG", "CONV", "PUNTS", "AVG", "KO", "SGL"},
     [](const Stats& s) {
         // Attempts are counted, not successes, so a kicker who missed everything still has his
         // line.
         return fieldGoals(s, false) + st(s, stat::convertAttempts) + st(s, stat::punts) +
                    st(s, stat::kickoffs) >
                0;
     },
     [](const Stats& s) {
         // A player listed for his kickoffs may have no punts; average then shows "0.0".
         const long punts = st(s, stat::punts);
         return std::vector<std::string>{
             num(fieldGoals(s, true)) + "-" + num(fieldGoals(s, false)),
             num(st(s, stat::fgLong)),
             num(st(s, stat::convertsGood)) + "-" + num(st(s, stat::convertAttempts)),
             num(punts),
             average(st(s, stat::puntYards), punts),
             num(st(s, stat::kickoffs)),
             num(st(s, stat::kickoffSingles) + st(s, stat::puntSingles) + st(s, stat::fgSingles))};
     }},
};

// The widest table, kicking, has seven figures: 24 + 7 * 7 = 73 columns. An eighth would just fill
// the 80, a ninth would pass them.
constexpr std::size_t nameWidth = 24, figureWidth = 7;

void teamTable(std::ostringstream& out, const Table& t, const std::string& team,
               const std::vector<GameRecord::Player>& players) {
    // Title and team share the name column. "RECEIVING - " takes 12 of its 24 characters, so a
    // longer team name is cut at 12.
    std::string line = left(std::string(t.title) + " - " + team, nameWidth);
    for (const std::string& h : t.headings) line += right(h, figureWidth);
    out << line << '\n';
    bool any = false;
    for (const GameRecord::Player& p : players) {
        if (!t.shows(p.stats)) continue;
        any = true;
        // The indent leaves 22 characters for the player's name.
        std::string row = left("  " + p.name, nameWidth);
        for (const std::string& f : t.figures(p.stats)) row += right(f, figureWidth);
        out << row << '\n';
    }
    if (!any) out << "  (none)\n";
}

} // namespace

// Overtimes are counted from period 5, the first of them without a number: 6 gives "OT2", 7 gives
// "OT3".
std::string periodName(long quarter) {
    if (quarter <= 4) return std::to_string(quarter);
    return quarter == 5 ? "OT" : "OT" + std::to_string(quarter - 4);
}

std::string periodLabel(long quarter) {
    return quarter <= 4 ? "Q" + std::to_string(quarter) : periodName(quarter);
}

std::filesystem::path foldedGameRecordPath(const std::filesystem::path& dir, long n) {
    std::string digits = std::to_string(n);
    // Pads to at least four digits: 7 becomes "0007", while 12345 keeps its five.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return dir / "GAMES" / ("game-" + digits + ".json");
}

// Only builds the path and does not look whether the record is there. With an empty directory
// foldedGameRecordPath returns a relative path, which can be appended; an absolute one would
// replace everything before it.
std::filesystem::path archivedGameRecordPath(const std::filesystem::path& dir,
                                             const std::string& leagueFileName, int season,
                                             long n) {
    return dir / historyFolderName / (leagueStem(leagueFileName) + "-" + std::to_string(season)) /
           foldedGameRecordPath({}, n);
}

std::vector<std::string> archivedGameRecords(const std::filesystem::path& dir,
                                             const std::vector<std::string>& leagueFileNames,
                                             long n) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::size_t l = 0; l < leagueFileNames.size(); ++l)
        for (const ArchivedSeason& a : archivedSeasons(dir, leagueFileNames[l]))
            if (std::filesystem::exists(a.dir / foldedGameRecordPath({}, n), ec))
                found.push_back("season " + std::to_string(a.number) + " of " + leagueFileNames[l] +
                                " (--league " + std::to_string(l + 1) + " --season " +
                                std::to_string(a.number) + ")");
    return found;
}

namespace {

// The win-probability line: the chance before the game, the plays that moved it most and the
// excitement.
void writeWinProbability(std::ostream& out, const GameRecord& record, const std::string& home) {
    // The caller must have checked that the record has a win probability.
    const GameRecord::WinProbability& line = *record.winProbability;
    auto percent = [](double chance) { return oneDecimal(chance * 100.0) + "%"; };
    out << "\n"
        << cut("WIN PROBABILITY (" + home + "'s chance, " + num(line.rollouts) +
                   " games played out from each play)",
               pageWidth)
        << '\n';
    out << "  Before the game " << percent(line.preGame) << '\n';
    // Holds indexes and not plays, because winProbabilitySwing needs the play's place in the
    // record. Plays without a chance are left out, which lets the rows below read it unchecked.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < record.plays.size(); ++i)
        if (record.plays[i].winProbability) order.push_back(i);
    // Sorted by the size of the swing in either direction; the stable sort leaves equal swings in
    // the order of play.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::abs(winProbabilitySwing(record, a)) > std::abs(winProbabilitySwing(record, b));
    });
    // The minimum matters with fewer than three plays: a plain resize to 3 would add zeros, which
    // would read as play 0.
    order.resize(std::min<std::size_t>(order.size(), 3));
    if (!order.empty()) out << "  Biggest swings\n";
    for (std::size_t i : order) {
        const GameRecord::Play& p = record.plays[i];
        // The swing keeps its sign here. A chance of 0.42 with a swing of -0.13 is shown as "42.0%
        // to 29.0%"; six columns are just enough for "100.0%".
        const double swing = winProbabilitySwing(record, i);
        std::string play = p.offence.empty() ? p.kind : p.offence;
        if (!p.messages.empty()) play += ": " + p.messages.front();
        std::string row = "    " + periodLabel(p.quarter) + " " + right(p.clock, 5) + "  " +
                          right(percent(*p.winProbability), 6) + " to " +
                          right(percent(*p.winProbability + swing), 6) + "  ";
        out << cut(row + play, pageWidth) << '\n';
    }
    out << "  Excitement " << oneDecimal(line.excitement)
        << " (the swings of the plays added up)\n";
}

} // namespace

std::string boxScoreText(const GameRecord& record, const std::string& source) {
    // Tested before anything is laid out, since teamTotals is read unchecked further down.
    if (!record.teamTotals) badGameRecord(source, "teamTotals", "is missing");
    std::ostringstream out;
    std::string names[2], titles[2];
    long scores[2];
    for (int s = 0; s < 2; ++s) {
        const GameRecord::Team& team = record.teams[static_cast<std::size_t>(s)];
        names[s] = team.name;
        titles[s] = team.title;
        scores[s] = team.score;
    }

    // Heading and line score.
    out << cut(titles[0] + " " + num(scores[0]) + " at " + titles[1] + " " + num(scores[1]),
               pageWidth)
        << '\n';
    out << cut(record.league + (record.seed ? "  seed " + std::to_string(*record.seed) : ""),
               pageWidth)
        << '\n';
    out << '\n';
    const std::size_t quarters = record.teams[GameRecord::visitors].lineScore.size();
    // Ten periods fill the page exactly: 24 + 10 * 5 + 6 = 80. Later ones are not shown, but the
    // total is the team's score from the record and not a sum of the row.
    const std::size_t shownQuarters = std::min<std::size_t>(quarters, 10);
    std::string head = std::string(nameWidth, ' ');
    for (std::size_t q = 0; q < shownQuarters; ++q)
        head += right(periodName(static_cast<long>(q + 1)), 5);
    head += right("T", 6);
    out << head << '\n';
    for (int s = 0; s < 2; ++s) {
        const std::vector<int>& lines = record.teams[static_cast<std::size_t>(s)].lineScore;
        std::string row = left(titles[s], nameWidth);
        for (std::size_t q = 0; q < shownQuarters && q < lines.size(); ++q)
            row += right(num(lines[q]), 5);
        // A team with fewer periods than are shown gets a wider total instead of blanks. With four
        // periods shown and three in its list the width is 6 + 5 = 11, which keeps the score under
        // the T.
        row +=
            right(num(scores[s]), 6 + 5 * (shownQuarters - std::min(shownQuarters, lines.size())));
        out << row << '\n';
    }

    // Scoring summary.
    out << "\nSCORING\n";
    if (record.scoring.empty()) out << "  (no scoring)\n";
    for (const GameRecord::Score& e : record.scoring) {
        const std::string& team = names[e.team];
        std::string what = e.kind;
        if (!e.scorer.empty()) what += " " + e.scorer;
        const std::string score = num(e.visitorsScore) + "-" + num(e.homeScore);
        std::string line =
            periodLabel(e.quarter) + " " + right(e.clock, 5) + "  " + left(team, 12) + " ";
        // What is left after the 8 columns of the score. A "Q1" line starts with 2 + 1 + 5 + 2 +
        // 12 + 1 = 23 columns, leaving 49; "OT2" leaves 48, so the score ends at column 80 either
        // way.
        const std::size_t room = pageWidth - width(line) - 8;
        line += left(what, room) + right(score, 8);
        out << line << '\n';
    }

    if (record.winProbability) writeWinProbability(out, record, names[GameRecord::home]);

    // Team totals side by side.
    out << '\n' << left("TEAM TOTALS", 40) << right(names[0], 16) << right(names[1], 16) << '\n';
    const std::array<GameRecord::Totals, 2>& t = *record.teamTotals;
    using Totals = GameRecord::Totals;
    // Takes any function from a team's totals to text and calls it for the visitors, then for the
    // home team.
    auto row = [&](const std::string& label, auto value) {
        out << left(label, 40) << right(value(t[0]), 16) << right(value(t[1]), 16) << '\n';
    };
    // Turns a pointer to an int member into such a function, so a plain figure needs only its
    // name; pair does the same for two joined by a dash.
    auto field = [](int Totals::*figure) {
        return [figure](const Totals& j) { return num(j.*figure); };
    };
    auto pair = [](int Totals::*a, int Totals::*b) {
        return [a, b](const Totals& j) { return num(j.*a) + "-" + num(j.*b); };
    };
    row("First downs", field(&Totals::firstDowns));
    row("  Rushing-passing-penalty", [](const Totals& j) {
        return num(j.firstDownsRushing) + "-" + num(j.firstDownsPassing) + "-" +
               num(j.firstDownsPenalty);
    });
    row("Offensive plays", field(&Totals::plays));
    row("Total yards", field(&Totals::totalYards));
    row("  Rushing yards", field(&Totals::rushingYards));
    row("  Passing yards", field(&Totals::passingYards));
    row("Sacks-yards lost", pair(&Totals::sacks, &Totals::sackYardsLost));
    row("Fumbles lost", field(&Totals::fumblesLost));
    row("Interceptions thrown", field(&Totals::interceptionsThrown));
    row("Penalties-yards", pair(&Totals::penalties, &Totals::penaltyYards));
    // The average is taken from the record as it stands, not worked out from yards and punts.
    row("Punts-average",
        [](const Totals& j) { return num(j.punts) + "-" + oneDecimal(j.puntAverage); });
    row("Second-down conversions",
        pair(&Totals::secondDownConversions, &Totals::secondDownAttempts));
    row("Time of possession", [](const Totals& j) { return j.timeOfPossession; });

    // Each team's player lines.
    for (const Table& table : tables) {
        // The teams are the inner loop, so both teams' lines of one kind stand one below the
        // other.
        for (int s = 0; s < 2; ++s) {
            out << '\n';
            teamTable(out, table, names[s], record.players[static_cast<std::size_t>(s)]);
        }
    }
    return out.str();
}

} // namespace duv
