// The odds file: the playoff chances of each team after each week, one line a team a week.
#include "season/odds_file.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/line_reader.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <cstdio>

namespace duv {

namespace {

constexpr std::string_view header = "DUV ODDS 1";

// Fixed notation rounded to the given places, never an exponent: 0.61537 at four places gives
// "0.6154".
std::string decimals(double v, int places) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

} // namespace

// Looks at every line instead of trusting the last one, so the answer holds even for lines that
// were filled in unsorted.
int OddsHistory::lastWeek() const {
    int last = 0;
    for (const WeekOdds& l : lines) last = std::max(last, l.week);
    return last;
}

// The pointer leads into the lines vector, so it is good only until the vector changes, as in
// replaceFrom.
const WeekOdds* OddsHistory::find(int week, int team) const {
    for (const WeekOdds& l : lines)
        if (l.week == week && l.team == team) return &l;
    return nullptr;
}

// With weeks 1 to 5 held, replacing from week 3 drops weeks 3, 4 and 5, keeps 1 and 2 and adds the
// new lines as week 3. Empty weekLines just cut the history off.
void OddsHistory::replaceFrom(int week, std::vector<WeekOdds> weekLines) {
    std::erase_if(lines, [week](const WeekOdds& l) { return l.week >= week; });
    for (WeekOdds& l : weekLines) {
        // The argument decides the week, whatever the caller's lines say.
        l.week = week;
        lines.push_back(l);
    }
    // Restores the order by week, then team, that parseOdds insists on. The sort removes no
    // repeats, so weekLines must name each team once for the written file to be read back.
    std::stable_sort(lines.begin(), lines.end(), [](const WeekOdds& a, const WeekOdds& b) {
        return a.week != b.week ? a.week < b.week : a.team < b.team;
    });
}

std::string oddsFileName(const std::string& leagueFileName) {
    return leagueStem(leagueFileName) + ".ODD";
}

// Rounding makes the text shorter than the values in memory, so a history read back can differ
// from the one written in the later decimals. Lines go out in the order held; nothing is sorted
// here.
std::string oddsText(const OddsHistory& odds) {
    std::string s(header);
    s += "\r\n";
    for (const WeekOdds& l : odds.lines) {
        s += std::to_string(l.week) + "," + std::to_string(l.team) + "," + std::to_string(l.runs) +
             "," + decimals(l.expectedWins, 2);
        for (double chance : {l.playoffs, l.firstPlace, l.championshipGame, l.champion})
            s += "," + decimals(chance, 4);
        s += "\r\n";
    }
    return s;
}

OddsHistory parseOdds(std::string_view text, const std::string& fileName) {
    OddsHistory odds;
    lines::LineReader in{fileName};
    std::size_t pos = 0;
    bool sawHeader = false;
    std::string_view line;
    while (in.next(text, pos, line)) {
        // Comes before the test for empty lines, so a blank line ahead of the header is refused,
        // while blank lines after it are skipped.
        if (!sawHeader) {
            if (line != header)
                in.fail("the first line must be \"" + std::string(header) + "\", not " +
                        quotedItem(line));
            sawHeader = true;
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string_view> f = lines::fields(line);
        if (f.size() != 8)
            in.fail("a line holds 8 fields (week, team, runs, expected wins and four chances), "
                    "not " +
                    std::to_string(f.size()));
        WeekOdds l;
        l.week = static_cast<int>(in.number(f[0], 1, maxOddsWeeks, "the week"));
        l.team = static_cast<int>(in.number(f[1], 1, maxOddsTeams, "the team"));
        l.runs = in.number(f[2], 1, 100000000, "the runs");
        l.expectedWins = in.amount(f[3], "the expected wins");
        if (l.expectedWins < 0) in.fail("the expected wins cannot be negative");
        // Same order as the loop over the chances in oddsText; the two must change together, or
        // the chances would swap places without an error.
        double* chances[] = {&l.playoffs, &l.firstPlace, &l.championshipGame, &l.champion};
        for (std::size_t k = 0; k < 4; ++k) {
            *chances[k] = in.amount(f[4 + k], "a chance");
            if (*chances[k] < 0 || *chances[k] > 1)
                in.fail("a chance must lie within 0..1, not " + quotedItem(f[4 + k]));
        }
        if (!odds.lines.empty()) {
            const WeekOdds& before = odds.lines.back();
            // Comparing with the line before is enough to prove the whole file sorted and free of
            // repeats. After week 3, team 5, another week 3, team 5 fails, while week 4, team 1
            // passes.
            if (l.week < before.week || (l.week == before.week && l.team <= before.team))
                in.fail("the lines must go by week, then team, each once");
        }
        odds.lines.push_back(l);
    }
    if (!sawHeader) {
        in.lineNumber = 1;
        in.fail("the file is empty (its first line is \"" + std::string(header) + "\")");
    }
    return odds;
}

std::optional<OddsHistory> readOddsFile(const std::filesystem::path& dir,
                                        const std::string& leagueFileName) {
    const std::string name = oddsFileName(leagueFileName);
    std::error_code ec;
    const std::filesystem::path path = dir / name;
    // symlink_status looks at the link itself, so a link with no target still counts as present
    // and goes on to the read, which is told to refuse links, instead of passing for a missing
    // file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    return parseOdds(readLimitedFile(path, shownFileName(name), maxOddsFileBytes, "an odds file",
                                     Links::refused),
                     name);
}

} // namespace duv
