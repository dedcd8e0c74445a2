/*
 * Turns a parsed game record into one fixed-width text, built top to bottom in a string stream and
 * returned only when every section has succeeded. Fields are fetched mostly through a small
 * checker that turns a missing or mistyped one into a DataError naming the source, so a bad record
 * gives an exception and no partial text. The player sections are driven by a list of tables, each
 * pairing its headings with a test for who appears and a function that makes the figures. Lines
 * stay aligned because padding and cutting count characters, not bytes. Arrays for the two teams
 * hold the visitors at index 0 and the home side at 1 throughout.
 */
#include "season/boxscore.hpp"

#include "common/datareader.hpp"
#include "common/rounding.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace duv {

namespace {

using Json = nlohmann::json;

constexpr std::size_t pageWidth = 80;

// Columns a UTF-8 text takes (one per character).
std::size_t width(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the bytes that are not of that
    // form counts characters. An accented letter of two bytes counts as 1.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The text cut to `w` characters.
std::string cut(const std::string& s, std::size_t w) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((s[i] & 0xC0) != 0x80) {
            // The cut is made where character w + 1 starts, so a character of several bytes is
            // never split. A text of w characters or fewer runs through the loop and comes back
            // whole.
            if (chars == w) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}

// Pads on the right to exactly w columns. The cut must come first: it keeps width(t) at or below
// w, and the unsigned subtraction would wrap round otherwise.
std::string left(const std::string& s, std::size_t w) {
    std::string t = cut(s, w);
    return t + std::string(w - width(t), ' ');
}

// As left, but padded in front. A value wider than its column loses its last characters instead of
// pushing later columns out of line.
std::string right(const std::string& s, std::size_t w) {
    std::string t = cut(s, w);
    return std::string(w - width(t), ' ') + t;
}

std::string num(long v) {
    return std::to_string(v);
}

std::string oneDecimal(double v) {
    char buf[32];
    // to_chars ignores the locale, so the decimal sign is a full stop everywhere; 4 becomes "4.0".
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

// A record read with the file's name in every complaint.
struct Reader {
    // Held by reference, so the string must outlive the Reader and the lambdas below that capture
    // it.
    const std::string& source;

    [[noreturn]] void fail(const std::string& what) const { throw DataError(source + ": " + what); }
    const Json& at(const Json& j, const char* key) const {
        // Testing first means the json library's own exception is not what the caller sees. A
        // value that is not an object is reported as lacking the field.
        if (!j.is_object() || !j.contains(key)) fail(std::string("no \"") + key + "\" field");
        return j.at(key);
    }
    long integer(const Json& j, const char* key) const {
        const Json& v = at(j, key);
        // The type in the JSON text decides: 3 passes, while 3.0 is a floating value and is
        // refused.
        if (!v.is_number_integer()) fail(std::string("\"") + key + "\" is not a whole number");
        return v.get<long>();
    }
    double number(const Json& j, const char* key) const {
        const Json& v = at(j, key);
        // Whole numbers pass here too, so an average written as 40 is accepted.
        if (!v.is_number()) fail(std::string("\"") + key + "\" is not a number");
        return v.get<double>();
    }
    std::string text(const Json& j, const char* key) const {
        const Json& v = at(j, key);
        if (!v.is_string()) fail(std::string("\"") + key + "\" is not a text");
        return v.get<std::string>();
    }
    const Json& array(const Json& j, const char* key) const {
        const Json& v = at(j, key);
        if (!v.is_array()) fail(std::string("\"") + key + "\" is not a list");
        return v;
    }
};

// Indexed by the same 0 and 1 as the names and scores in boxScoreText; the order must match.
const char* sideKeys[] = {"visitors", "home"};

// One player's figures for a table, or nothing when he has none to show.
struct Table {
    const char* title;
    // figures must return one value for each heading, in the same order, since teamTable lines
    // them up by position alone.
    std::vector<std::string> headings;               // the figure columns
    bool (*shows)(const Reader&, const Json& stats); // the player has a line
    std::vector<std::string> (*figures)(const Reader&, const Json& stats);
};

// A record lists only the statistics that are not 0.
long st(const Reader& r, const Json& stats, const char* column) {
    // Only a missing key counts as 0. If stats is not an object, or the value is not a whole
    // number, the call goes on to integer, which throws.
    return stats.is_object() && !stats.contains(column) ? 0 : r.integer(stats, column);
}

// Rounds in tenths before printing, so oneDecimal receives a value already settled to one decimal:
// 50 yards on 4 carries give 125 tenths, then "12.5". A count of 0 gives "0.0" and avoids the
// division.
std::string average(long yards, long count) {
    return count > 0 ? oneDecimal(static_cast<double>(roundInt(10.0 * yards / count)) / 10.0)
                     : "0.0";
}

// Adds the five distance ranges, successes when good is true and attempts otherwise. Both arrays
// need the same length, or the conditional in the loop would yield a pointer, which a range-for
// cannot walk.
long fieldGoals(const Reader& r, const Json& s, bool good) {
    static const char* made[] = {"fgGoodUnder20", "fgGood20to29", "fgGood30to39", "fgGood40to49",
                                 "fgGood50Plus"};
    static const char* tried[] = {"fgAttemptsUnder20", "fgAttempts20to29", "fgAttempts30to39",
                                  "fgAttempts40to49", "fgAttempts50Plus"};
    long sum = 0;
    for (const char* c : good ? made : tried) sum += st(r, s, c);
    return sum;
}

// Printed in this order. The lambdas capture nothing, which is what lets them convert to the plain
// function pointers in Table.
const Table tables[] = {
    {"PASSING",
     {"C-A", "YDS", "TD", "INT"},
     [](const Reader& r, const Json& s) { return st(r, s, "passAttempts") > 0; },
     [](const Reader& r, const Json& s) {
         return std::vector<std::string>{
             num(st(r, s, "passCompletions")) + "-" + num(st(r, s, "passAttempts")),
             num(st(r, s, "passYards")), num(st(r, s, "passTouchdowns")),
             num(st(r, s, "passIntercepted"))};
     }},
    {"RUSHING",
     {"CAR", "YDS", "AVG", "LG", "TD"},
     [](const Reader& r, const Json& s) { return st(r, s, "rushCarries") > 0; },
     [](const Reader& r, const Json& s) {
         const long carries = st(r, s, "rushCarries"), yards = st(r, s, "rushYards");
         return std::vector<std::string>{num(carries), num(yards), average(yards, carries),
                                         num(st(r, s, "rushLong")),
                                         num(st(r, s, "rushTouchdowns"))};
     }},
    {"RECEIVING",
     {"REC", "YDS", "AVG", "LG", "TD"},
     [](const Reader& r, const Json& s) { return st(r, s, "receptions") > 0; },
     [](const Reader& r, const Json& s) {
         const long catches = st(r, s, "receptions"), yards = st(r, s, "receivingYards");
         return std::vector<std::string>{num(catches), num(yards), average(yards, catches),
                                         num(st(r, s, "receivingLong")),
                                         num(st(r, s, "receivingTouchdowns"))};
     }},
    {"DEFENCE",
     {"TKL", "SCK", "INT", "YDS", "FR"},
     [](const Reader& r, const Json& s) {
         // Any one of the four is enough for a line. Interception yards are left out of the test,
         // being shown only as a detail.
         return st(r, s, "tackles") + st(r, s, "sacks") + st(r, s, "interceptions") +
                    st(r, s, "fumbleRecoveries") >
                0;
     },
     [](const Reader& r, const Json& s) {
         return std::vector<std::string>{
             num(st(r, s, "tackles")), num(st(r, s, "sacks")), num(st(r, s, "interceptions")),
             num(st(r, s, "interceptionYards")), num(st(r, s, "fumbleRecoveries"))};
     }},
    {"KICKING",
     {"FG", "LG", "CONV", "PUNTS", "AVG", "KO", "SGL"},
     [](const Reader& r, const Json& s) {
         // Attempts are tested, not successes, so a kicker who missed everything still gets a line
         // such as "0-2".
         return fieldGoals(r, s, false) + st(r, s, "convertAttempts") + st(r, s, "punts") +
                    st(r, s, "kickoffs") >
                0;
     },
     [](const Reader& r, const Json& s) {
         const long punts = st(r, s, "punts");
         return std::vector<std::string>{
             num(fieldGoals(r, s, true)) + "-" + num(fieldGoals(r, s, false)),
             num(st(r, s, "fgLong")),
             num(st(r, s, "convertsGood")) + "-" + num(st(r, s, "convertAttempts")),
             num(punts),
             average(st(r, s, "puntYards"), punts),
             num(st(r, s, "kickoffs")),
             num(st(r, s, "kickoffSingles") + st(r, s, "puntSingles") + st(r, s, "fgSingles"))};
     }},
};

// The widest table, KICKING, has seven figures: 24 + 7 * 7 = 73 columns. An eighth would just fit
// in 80, a ninth would not.
constexpr std::size_t nameWidth = 24, figureWidth = 7;

void teamTable(std::ostringstream& out, const Reader& r, const Table& t, const std::string& team,
               const Json& players) {
    // Title and team share the name column and are cut together: "RECEIVING - " takes 12 of the 24
    // characters and leaves 12 for the team.
    std::string line = left(std::string(t.title) + " - " + team, nameWidth);
    for (const std::string& h : t.headings) line += right(h, figureWidth);
    out << line << '\n';
    bool any = false;
    for (const Json& p : players) {
        const Json& stats = r.at(p, "stats");
        // A player without figures for this table is passed over before his name is read.
        if (!t.shows(r, stats)) continue;
        any = true;
        std::string row = left("  " + r.text(p, "name"), nameWidth);
        for (const std::string& f : t.figures(r, stats)) row += right(f, figureWidth);
        out << row << '\n';
    }
    if (!any) out << "  (none)\n";
}

} // namespace

nlohmann::json readGameRecord(const std::filesystem::path& path) {
    // Only the JSON syntax is checked here; fields are checked when boxScoreText reaches them. An
    // empty file gives an empty text, which the parser refuses.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("File not found " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        throw DataError(path.string() + " is not a game record: " + e.what());
    }
}

std::filesystem::path foldedGameRecordPath(const std::filesystem::path& dir, long n) {
    std::string digits = std::to_string(n);
    // Pads to four digits at least: 7 gives "0007", 12345 stays whole. The name has to agree with
    // the one gameRecordName makes when the record is stored.
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    return dir / "GAMES" / ("game-" + digits + ".json");
}

std::string boxScoreText(const nlohmann::json& record, const std::string& source) {
    const Reader r{source};
    std::ostringstream out;
    // Pointers into the record, not copies, so the record must stay unchanged while the text is
    // built.
    const Json* sides[2] = {&r.at(record, "visitors"), &r.at(record, "home")};
    std::string names[2], titles[2];
    long scores[2];
    for (int s = 0; s < 2; ++s) {
        names[s] = r.text(*sides[s], "name");
        titles[s] = r.text(*sides[s], "title");
        scores[s] = r.integer(*sides[s], "score");
    }

    // Heading and line score.
    out << cut(titles[0] + " " + num(scores[0]) + " at " + titles[1] + " " + num(scores[1]),
               pageWidth)
        << '\n';
    // League and seed are optional, unlike the other fields, so they are tested directly and a
    // missing one is no error. The seed appears only beside a league.
    if (record.contains("league") && record.at("league").is_string())
        out << cut(record.at("league").get<std::string>() +
                       (record.contains("seed") ? "  seed " + record.at("seed").dump() : ""),
                   pageWidth)
            << '\n';
    out << '\n';
    const std::size_t quarters = r.array(*sides[0], "lineScore").size();
    // The visitors' list sets the number of columns. Ten is the most that fits: 24 + 10 * 5 + 6 =
    // 80.
    const std::size_t shownQuarters = std::min<std::size_t>(quarters, 10);
    std::string head = std::string(nameWidth, ' ');
    // Columns 0 to 3 are headed 1 to 4, column 4 is "OT", and column 5 becomes "OT2" because 5 - 3
    // = 2.
    for (std::size_t q = 0; q < shownQuarters; ++q)
        head += right(q < 4 ? num(static_cast<long>(q + 1))
                            : "OT" + (q > 4 ? num(static_cast<long>(q - 3)) : ""),
                      5);
    head += right("T", 6);
    out << head << '\n';
    for (int s = 0; s < 2; ++s) {
        const Json& lines = r.array(*sides[s], "lineScore");
        std::string row = left(titles[s], nameWidth);
        // The home list may differ in length from the visitors': surplus entries are not shown,
        // and missing ones leave a gap.
        for (std::size_t q = 0; q < shownQuarters && q < lines.size(); ++q) {
            if (!lines[q].is_number_integer())
                r.fail("\"lineScore\" holds a value that is not a whole number");
            row += right(num(lines[q].get<long>()), 5);
        }
        // Widens the total by 5 for each quarter this side lacks, keeping it under "T". With 4
        // columns shown and 3 values, the width is 6 + 5 = 11.
        row +=
            right(num(scores[s]), 6 + 5 * (shownQuarters - std::min(shownQuarters, lines.size())));
        out << row << '\n';
    }

    // Scoring summary.
    out << "\nSCORING\n";
    const Json& scoring = r.array(record, "scoring");
    if (scoring.empty()) out << "  (no scoring)\n";
    for (const Json& e : scoring) {
        // Anything other than "home" is credited to the visitors.
        const std::string team = r.text(e, "team") == "home" ? names[1] : names[0];
        std::string scorer = r.text(e, "scorer");
        std::string what = r.text(e, "kind");
        // The scorer field must exist but may be empty, in which case the kind stands alone.
        if (!scorer.empty()) what += " " + scorer;
        const std::string score =
            num(r.integer(e, "visitorsScore")) + "-" + num(r.integer(e, "homeScore"));
        std::string line = "Q" + num(r.integer(e, "quarter")) + " " + right(r.text(e, "clock"), 5) +
                           "  " + left(team, 12) + " ";
        // Measured from the line, since the quarter number can grow. With one digit the line so
        // far is 23 wide, so 80 - 23 - 8 = 49 columns remain for the description.
        const std::size_t room = pageWidth - width(line) - 8;
        line += left(what, room) + right(score, 8);
        out << line << '\n';
    }

    // Team totals side by side.
    out << '\n' << left("TEAM TOTALS", 40) << right(names[0], 16) << right(names[1], 16) << '\n';
    const Json& totals = r.at(record, "teamTotals");
    const Json* t[2] = {&r.at(totals, "visitors"), &r.at(totals, "home")};
    // The value argument is a function called once on each side's totals, so both columns are read
    // by the same rule.
    auto row = [&](const std::string& label, auto value) {
        out << left(label, 40) << right(value(*t[0]), 16) << right(value(*t[1]), 16) << '\n';
    };
    auto field = [&](const char* key) {
        // The key is captured by value because the returned lambda outlives this call's
        // parameters; pair does the same.
        return [&r, key](const Json& j) { return num(r.integer(j, key)); };
    };
    auto pair = [&](const char* a, const char* b) {
        return
            [&r, a, b](const Json& j) { return num(r.integer(j, a)) + "-" + num(r.integer(j, b)); };
    };
    row("First downs", field("firstDowns"));
    row("  Rushing-passing-penalty", [&r](const Json& j) {
        return num(r.integer(j, "firstDownsRushing")) + "-" +
               num(r.integer(j, "firstDownsPassing")) + "-" +
               num(r.integer(j, "firstDownsPenalty"));
    });
    row("Offensive plays", field("plays"));
    row("Total yards", field("totalYards"));
    row("  Rushing yards", field("rushingYards"));
    row("  Passing yards", field("passingYards"));
    row("Sacks-yards lost", pair("sacks", "sackYardsLost"));
    row("Fumbles lost", field("fumblesLost"));
    row("Interceptions thrown", field("interceptionsThrown"));
    row("Penalties-yards", pair("penalties", "penaltyYards"));
    row("Punts-average", [&r](const Json& j) {
        // The average is taken from the record as it stands, not worked out from the punts.
        return num(r.integer(j, "punts")) + "-" + oneDecimal(r.number(j, "puntAverage"));
    });
    row("Second-down conversions", pair("secondDownConversions", "secondDownAttempts"));
    row("Time of possession", [&r](const Json& j) { return r.text(j, "timeOfPossession"); });

    // Each team's player lines.
    const Json& players = r.at(record, "players");
    // Tables form the outer loop, so the visitors' and home lines of one kind stand next to each
    // other.
    for (const Table& table : tables) {
        for (int s = 0; s < 2; ++s) {
            out << '\n';
            teamTable(out, r, table, names[s], r.array(players, sideKeys[s]));
        }
    }
    return out.str();
}

} // namespace duv
