// The mark of a new-season under way: its name, text, reader and the writers' refusal.
#include "season/new_season_mark.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "season/schedule.hpp"

#include <charconv>
#include <sstream>

namespace duv {

namespace {

constexpr std::string_view heading = "DUV NEW-SEASON 1";
// A few short lines and a number for each pick of a draft.
constexpr std::size_t maxMarkBytes = 64u << 10;

// Takes a whole number only. The length cap of 20 is the digit count of the largest 64-bit value,
// 18446744073709551615; a 20-digit number above that still fails, through the range error of
// from_chars. An unsigned from_chars takes no sign or leading space, and the test on the end
// pointer turns away "12x", where reading stops at the x.
bool parseNumber(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 20) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at spaces, and a run of them gives no empty words: "humans 3  7" becomes "humans", "3",
// "7". The views point into the caller's line, which must outlive them.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t sp = line.find(' ', at);
        const std::size_t end = sp == std::string_view::npos ? line.size() : sp;
        if (end > at) words.push_back(line.substr(at, end - at));
        // With no space left, end is the line's size, so this step goes past it and ends the loop.
        at = end + 1;
    }
    return words;
}

} // namespace

std::string newSeasonMarkFileName(const std::string& leagueFileName) {
    return leagueStem(leagueFileName) + ".NEWSEASON";
}

// parseNewSeasonMark finds these lines by position, so a line added, dropped or moved here needs
// the same change in its key list and line count. An empty list of humans or picks leaves the bare
// keyword, which reads back as an empty list.
std::string newSeasonMarkText(const NewSeasonMark& m) {
    std::ostringstream out;
    out << heading << "\r\n";
    out << "season " << m.season << "\r\n";
    out << "seed " << m.seed << "\r\n";
    out << "rosters " << (m.keepRosters ? "kept" : "offseason") << "\r\n";
    out << "schedule " << m.gamesPerTeam << "\r\n";
    out << "humans";
    for (int h : m.humans) out << ' ' << h;
    out << "\r\n";
    out << "step " << (m.step == NewSeasonMark::Step::draft ? "draft" : "writing") << "\r\n";
    out << "picks";
    for (int p : m.picks) out << ' ' << p;
    out << "\r\nend\r\n";
    return out.str();
}

NewSeasonMark parseNewSeasonMark(const std::string& text, const std::string& fileName) {
    // Builds the error and leaves the throw to the caller, so each refusal below stays visible as
    // a throw.
    auto bad = [&](const std::string& what) {
        return DataError(shownFileName(fileName) + " is damaged (" + what +
                         "); it marks a duvstats new-season under way");
    };
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        // Each line must end in a line feed, the last one included, so a text that stops in the
        // middle of a line is refused instead of being read as a shorter value.
        if (nl == std::string::npos) throw bad("cut short");
        std::string line = text.substr(at, nl - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = nl + 1;
    }
    const char* keys[] = {"season", "seed", "rosters", "schedule", "humans", "step", "picks"};
    // Nine lines: the heading, the seven keyed ones and "end". The closing line catches a text cut
    // exactly between two lines, which the line feed test above lets through.
    if (lines.size() != 9 || lines[0] != heading || lines[8] != "end") throw bad("not its lines");
    // Holds views into the strings of lines, so that vector must not grow or change from here on.
    std::vector<std::vector<std::string_view>> fields;
    for (std::size_t i = 0; i < 7; ++i) {
        std::vector<std::string_view> w = wordsOf(lines[i + 1]);
        if (w.empty() || w[0] != keys[i]) throw bad(std::string("no ") + keys[i] + " line");
        // Drops the keyword, so that fields[i] holds just the values of keys[i].
        w.erase(w.begin());
        fields.push_back(std::move(w));
    }
    // Checks the upper bound while the value is still 64 bits wide, so the casts to int below
    // cannot lose anything.
    auto number = [&](std::string_view word, std::uint64_t most, const char* what) {
        std::uint64_t v = 0;
        if (!parseNumber(word, v) || v > most) throw bad(std::string("its ") + what);
        return v;
    };
    // For the keys with exactly one value: both "season" alone and "season 4 5" are refused.
    auto one = [&](std::size_t i) {
        if (fields[i].size() != 1) throw bad(std::string("its ") + keys[i]);
        return fields[i][0];
    };
    NewSeasonMark m;
    m.season = static_cast<int>(number(one(0), 999999, "season"));
    // number() sets no lower bound, so season 0 has to be refused here.
    if (m.season < 1) throw bad("its season");
    m.seed = number(one(1), UINT64_MAX, "seed");
    const std::string_view rosters = one(2);
    if (rosters != "kept" && rosters != "offseason") throw bad("its rosters");
    m.keepRosters = rosters == "kept";
    m.gamesPerTeam = static_cast<int>(number(one(3), 9999, "schedule"));
    for (std::string_view h : fields[4])
        m.humans.push_back(static_cast<int>(number(h, 9999, "humans")));
    const std::string_view step = one(5);
    if (step != "draft" && step != "writing") throw bad("its step");
    m.step = step == "draft" ? NewSeasonMark::Step::draft : NewSeasonMark::Step::writing;
    for (std::string_view p : fields[6])
        m.picks.push_back(static_cast<int>(number(p, 99999, "picks")));
    return m;
}

std::optional<NewSeasonMark> readNewSeasonMark(const std::filesystem::path& dir,
                                               const std::string& leagueFileName) {
    const std::string name = newSeasonMarkFileName(leagueFileName);
    std::string text;
    // Only a file that is not there means no mark. A mark that is there but cannot be read throws,
    // because taking it for none would let a writer go ahead between two seasons.
    switch (readSmallRegularFile(dir / name, maxMarkBytes, false, text)) {
    case SmallFileRead::missing: return std::nullopt;
    case SmallFileRead::read: return parseNewSeasonMark(text, name);
    default:
        throw DataError(shownFileName(name) +
                        " cannot be read (not a regular file, or too large); it marks a "
                        "duvstats new-season under way");
    }
}

std::string unfinishedNewSeason(const std::filesystem::path& dir, const std::string& leagueFileName,
                                int league) {
    const std::string name = newSeasonMarkFileName(leagueFileName);
    std::optional<NewSeasonMark> mark;
    std::string damaged;
    // A damaged mark must still stop the writer, so its error becomes part of the refusal.
    // Exceptions other than DataError pass on to the caller.
    try {
        mark = readNewSeasonMark(dir, leagueFileName);
    } catch (const DataError& e) {
        damaged = e.what();
    }
    if (!mark && damaged.empty()) return {};
    const std::string option = " --league " + std::to_string(league);
    if (!damaged.empty())
        return damaged + "; " + leagueFileName +
               " is between two seasons: run duvstats new-season" + option + ", which finishes it";
    // At the draft the run waits for a human pick, so the hint names the draft command; a run
    // stopped while writing is finished by running new-season again.
    if (mark->step == NewSeasonMark::Step::draft)
        return leagueFileName + " is between two seasons: its new-season stopped at the draft (" +
               name + "); run duvstats draft" + option +
               " (--auto lets the computer pick), which finishes it";
    return leagueFileName + " is between two seasons: duvstats new-season" + option +
           " stopped before it finished (" + name + "); run duvstats new-season" + option +
           ", which finishes it";
}

namespace {

// Goes through the leagues in directory order and returns the first refusal found. With
// writingOnly, a mark at the draft step is passed over.
std::string unfinishedOfAny(const std::filesystem::path& dir, bool writingOnly) {
    std::vector<std::string> leagues;
    try {
        leagues = readLeagueDirectory(dir);
    } catch (const std::exception&) {
        return {};
    }
    for (std::size_t i = 0; i < leagues.size(); ++i) {
        if (writingOnly) {
            try {
                const std::optional<NewSeasonMark> m = readNewSeasonMark(dir, leagues[i]);
                // A damaged mark throws instead of reaching this test. The empty catch then lets
                // it fall through to the call below, which reports it, since its step cannot be
                // known.
                if (!m || m->step == NewSeasonMark::Step::draft) continue;
            } catch (const DataError&) {
            }
        }
        // League numbers count from 1, so the league at index 0 is named as --league 1 in the
        // hint.
        if (std::string m = unfinishedNewSeason(dir, leagues[i], static_cast<int>(i) + 1);
            !m.empty())
            return m;
    }
    return {};
}

} // namespace

std::string unfinishedNewSeasonOfAny(const std::filesystem::path& dir) {
    return unfinishedOfAny(dir, false);
}

std::string halfWrittenNewSeasonOfAny(const std::filesystem::path& dir) {
    return unfinishedOfAny(dir, true);
}

} // namespace duv
