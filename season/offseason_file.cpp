/*
 * Turns an offseason report into comma-separated text lines and back, and words single rating
 * changes for display. offseasonText writes a header, three lines about the run, then the changes,
 * retirements and draft picks; parseOffseason tells the lines apart by their first word and checks
 * each field. The two must agree on field order, and free text stands last on its line so that it
 * may hold commas. The display side keeps to itself: breakdownText joins the label and scale of a
 * column with the parts of its change, and its rounding never reaches the file.
 */
#include "season/offseason_file.hpp"

#include "season/line_reader.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/rating_columns.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace duv {

using lines::fields;
using lines::LineReader;

namespace {

constexpr std::string_view headerLine = "DUV OFFSEASON 1";

// to_chars without a precision writes the shortest text that reads back as the same double, so
// amounts survive the file exactly. The test against 0 also matches negative zero and keeps "-0"
// out of the text.
void appendAmount(std::string& out, double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v == 0 ? 0.0 : v);
    out.append(buf, r.ptr);
}

// A line break inside a reason or career line would start a new record and spoil the file for
// parseOffseason, so the writer throws before that text is added.
void requireLineText(const std::string& text, const char* what) {
    if (text.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("an offseason's ") + what +
                                    " cannot hold a line break");
}

// "+3", "-0.25", "+0": the sign always, at most three decimals.
std::string signedAmount(double v) {
    const double rounded = std::round(v * 1000) / 1000;
    char buf[64];
    // Anything that rounds to nothing becomes plain 0, so -0.0002 shows as "+0" and not as "-0".
    // The three fixed decimals guarantee a decimal point, which stops the trimming below from
    // eating the zeros of a whole number: 10 goes from "10.000" to "10." to "10".
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(rounded) < 0.0005 ? 0.0 : rounded,
                                 std::chars_format::fixed, 3);
    std::string s(buf, r.ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // to_chars writes a minus but no plus, so only the plus is added.
    return (s.front() == '-' ? "" : "+") + s;
}

} // namespace

std::string offseasonText(const OffseasonReport& r) {
    std::string text;
    auto end = [&text] { text += "\r\n"; };
    text += headerLine;
    end();
    text += "LEAGUE," + r.leagueFile;
    end();
    text += "SEASON," + std::to_string(r.season);
    end();
    text += "SEED," + std::to_string(r.seed);
    end();
    for (const RatingChange& c : r.changes) {
        requireLineText(c.why, "reason");
        text += "CHANGE," + std::to_string(c.player) + "," + std::to_string(c.column);
        // The order of the fields in a CHANGE line, which parseOffseason reads back by position.
        for (double v : {c.change, c.age, c.play, c.luck, c.limit}) {
            text += ',';
            appendAmount(text, v);
        }
        text += "," + c.why;
        end();
    }
    for (const Retirement& t : r.retirements) {
        requireLineText(t.career, "career line");
        text += "RETIRED," + std::to_string(t.player) + "," + t.career;
        end();
    }
    for (const DraftSelection& d : r.draft) {
        text += "DRAFTED," + std::to_string(d.pick.round) + "," + std::to_string(d.pick.pick) +
                "," + std::to_string(d.pick.team) + "," + std::to_string(d.player);
        end();
    }
    return text;
}

OffseasonReport parseOffseason(std::string_view text, const std::string& fileName) {
    LineReader r{fileName};
    OffseasonReport report;
    bool seenLeague = false, seenSeason = false, seenSeed = false;
    std::size_t pos = 0;
    std::string_view line;
    while (r.next(text, pos, line)) {
        if (r.lineNumber == 1) {
            r.requireHeader(line, headerLine, "an offseason");
            continue;
        }
        if (line.empty()) continue;
        // For a line without a comma, find gives npos and the whole line is the kind; a bare
        // "SEED" thus reaches its own branch and its own error message.
        const std::string_view kind = line.substr(0, line.find(','));
        if (kind == "LEAGUE") {
            report.leagueFile = r.leagueLine(line, seenLeague);
        } else if (kind == "SEASON") {
            report.season = r.seasonLine(line, seenSeason);
        } else if (kind == "SEED") {
            const auto f = fields(line, 2);
            if (f.size() != 2 || seenSeed) r.fail("one SEED line with the seed");
            std::uint64_t seed = 0;
            const char* e = f[1].data() + f[1].size();
            const auto res = std::from_chars(f[1].data(), e, seed);
            // The number must fill the whole field: "12x" stops early, "-5" does not parse as
            // unsigned, and a value beyond 64 bits sets the error code.
            if (f[1].empty() || res.ec != std::errc() || res.ptr != e)
                r.fail("the seed must be a whole number");
            report.seed = seed;
            seenSeed = true;
        } else if (kind == "CHANGE") {
            // The kind and eight values. The reason comes last, so the commas of one like
            // "starter, 412 attempts at 68 %" stay in it instead of making further fields.
            const auto f = fields(line, 9);
            if (f.size() != 9)
                r.fail("CHANGE takes 8 fields: player, column, change, age, play, luck, limit, "
                       "reason");
            RatingChange c;
            c.player = static_cast<int>(r.number(f[1], 1, 99999999, "a player number"));
            c.column = static_cast<int>(r.number(f[2], 1, ratingColumns, "a rating column"));
            c.change = r.amount(f[3], "the change");
            c.age = r.amount(f[4], "the age part");
            c.play = r.amount(f[5], "the play part");
            c.luck = r.amount(f[6], "the luck part");
            c.limit = r.amount(f[7], "the limit part");
            // Sums of doubles are seldom exact (0.1 + 0.2 is not quite 0.3), hence a tolerance
            // instead of equality. Age 1, play 1.5, luck 0.5 and limit 0 pass for a change of 3
            // and fail for 3.5.
            if (std::fabs(c.age + c.play + c.luck + c.limit - c.change) > 1e-6)
                r.fail("the parts do not add up to the change");
            c.why = std::string(f[8]);
            report.changes.push_back(std::move(c));
        } else if (kind == "RETIRED") {
            const auto f = fields(line, 3);
            if (f.size() != 3) r.fail("RETIRED takes 2 fields: player, career line");
            report.retirements.push_back(
                {static_cast<int>(r.number(f[1], 1, 99999999, "a player number")),
                 std::string(f[2])});
        } else if (kind == "DRAFTED") {
            // Splits for one field more than the five expected, so that a line with a value too
            // many fails the count instead of hiding the surplus in the player field.
            const auto f = fields(line, 6);
            if (f.size() != 5) r.fail("DRAFTED takes 4 fields: round, pick, team, player");
            DraftSelection d;
            d.pick.round = static_cast<int>(r.number(f[1], 1, maxPlayers, "a round"));
            d.pick.pick = static_cast<int>(r.number(f[2], 1, 99, "a pick"));
            d.pick.team = static_cast<int>(r.number(f[3], 1, 99, "a team number"));
            d.player = static_cast<int>(r.number(f[4], 1, 99999999, "a player number"));
            report.draft.push_back(d);
        } else {
            r.fail("unknown line " + quotedItem(line));
        }
    }
    if (!seenLeague || !seenSeason || !seenSeed) {
        r.lineNumber = std::max(r.lineNumber, 1);
        r.fail("the LEAGUE, SEASON and SEED lines must all be there");
    }
    // The file does not store the season of a pick; the draft belongs to the season after the one
    // that ended, so a report of season 3 gives picks of season 4. This waits for the end because
    // a DRAFTED line may come before the SEASON line.
    for (DraftSelection& d : report.draft) d.pick.season = report.season + 1;
    return report;
}

std::string ratingLabel(int column) {
    // The position in the list is the column number, so an entry put in or taken out shifts the
    // label of every later column. A list that is too short still compiles and leaves null
    // pointers at its end, which must not become a std::string.
    static const std::array<const char*, ratingColumns + 1> labels = {
        "injury",
        "rating",
        "second rating",
        "completion",
        "interception",
        "sack loss",
        "inside run",
        "outside run",
        "longest run",
        "hook",
        "out",
        "dump",
        "screen",
        "post",
        "flag",
        "bomb",
        "longest reception",
        "fumble",
        "fumble return",
        "longest fumble return",
        "kick-off return",
        "longest kick-off return",
        "punt return",
        "longest punt return",
        "hands",
        "interception return",
        "column 26",
        "convert",
        "field goal under 20",
        "field goal 20-29",
        "field goal 30-39",
        "field goal 40-49",
        "field goal 50+",
        "punting",
        "kick-off",
        "pass rush",
        "injury proneness",
        "import",
        "mobility",
        "lead blocking",
        "receiving grade",
    };
    // Both 0 and ratingColumns are valid here. A negative column has to be caught before the cast,
    // which would turn it into a huge index.
    if (column < 0 || column > ratingColumns) return "column " + std::to_string(column);
    return labels[static_cast<std::size_t>(column)];
}

// For display only: a completion change held as 0.03 shows as +3, while a change of 1 in a column
// not listed here stays +1. Reports keep the unscaled amounts.
double ratingShownScale(int column) {
    switch (column) {
    case rating::completion:
    case rating::interception:
    case rating::fumble:
    case rating::convert:
    case rating::fieldGoalUnder20:
    case rating::fieldGoal20to29:
    case rating::fieldGoal30to39:
    case rating::fieldGoal40to49:
    case rating::fieldGoal50Plus: return 100;
    default: return 1;
    }
}

// Change, parts and limit all take the same scale, so the shown parts still add up, apart from
// rounding to three decimals. Without a reason the word "play" stands in: a change of -1 from age
// -1.5, play 0 and luck 0.5 in the hook column gives "-1 hook: age -1.5, play +0, luck +0.5".
std::string breakdownText(const RatingChange& c) {
    const double k = ratingShownScale(c.column);
    std::string s = signedAmount(c.change * k) + " " + ratingLabel(c.column) + ": age " +
                    signedAmount(c.age * k) + ", " + (c.why.empty() ? std::string("play") : c.why) +
                    " " + signedAmount(c.play * k) + ", luck " + signedAmount(c.luck * k);
    // The same threshold as in signedAmount, taken after scaling, so a limit that would show as
    // "+0" is left out.
    if (std::fabs(c.limit * k) >= 0.0005) s += ", limit " + signedAmount(c.limit * k);
    return s;
}

} // namespace duv
