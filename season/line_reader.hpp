#pragma once
// What the season's line files have in common (the player register, the offseason report, the
// awards, the odds): their lines one by one, a line's comma-separated fields, and checks of its
// values that name the file and the line when they fail.
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace duv::lines {

// The fields of `line` between its commas; with `most`, the last of `most` fields runs to the
// line's end, commas and all (a name may hold commas).
inline std::vector<std::string_view>
fields(std::string_view line, std::size_t most = std::numeric_limits<std::size_t>::max()) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (out.size() + 1 < most) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) break;
        out.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    out.push_back(line.substr(start));
    return out;
}

// The line being read of file `fileName` (numbered from 1), and its values checked.
struct LineReader {
    const std::string& fileName;
    int lineNumber = 0;

    // The next line of `text` from `pos` into `line`, its line end (LF or CR LF) left out, and
    // counted; false once the text is read.
    bool next(std::string_view text, std::size_t& pos, std::string_view& line) {
        if (pos >= text.size()) return false;
        const std::size_t end = text.find('\n', pos);
        line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        ++lineNumber;
        return true;
    }
    // The first line must be `header`: else "not <what> (the first line is not "<header>")".
    void requireHeader(std::string_view line, std::string_view header, const char* what) const {
        if (line != header)
            fail(std::string("not ") + what + " (the first line is not \"" + std::string(header) +
                 "\")");
    }
    // "LEAGUE,<league file>" (once: `seen` says whether it came before): the plain file name.
    std::string leagueLine(std::string_view line, bool& seen) const {
        const auto f = fields(line, 2);
        if (f.size() != 2 || seen) fail("one LEAGUE line with the league file");
        std::string name(f[1]);
        if (!isPlainFileName(name)) fail("the league file name is not plain");
        seen = true;
        return name;
    }
    // "SEASON,<n>" (once): the season 1..999999.
    int seasonLine(std::string_view line, bool& seen) const {
        const auto f = fields(line, 2);
        if (f.size() != 2 || seen) fail("one SEASON line with the season");
        seen = true;
        return static_cast<int>(number(f[1], 1, 999999, "the season"));
    }
    // Throws DataError "<file>: line <n>: <why>".
    [[noreturn]] void fail(const std::string& why) const {
        throw DataError(shownFileName(fileName) + ": line " + std::to_string(lineNumber) + ": " +
                        why);
    }
    // A whole number lo..hi written in plain digits (no sign).
    long number(std::string_view text, long lo, long hi, const char* what) const {
        long v = 0;
        const char* end = text.data() + text.size();
        const auto res = std::from_chars(text.data(), end, v);
        if (text.empty() || res.ec != std::errc() || res.ptr != end || text[0] == '+' ||
            text[0] == '-' || v < lo || v > hi)
            fail(std::string(what) + " must be a whole number " + std::to_string(lo) + ".." +
                 std::to_string(hi) + ", not " + quotedItem(text));
        return v;
    }
    // A team's number 1..teamCount.
    int team(std::string_view text, int teamCount) const {
        if (teamCount < 1) fail("a team before the TEAM lines");
        return static_cast<int>(number(text, 1, teamCount, "a team number"));
    }
    // A finite number within -1000..1000.
    double amount(std::string_view text, const char* what) const {
        double v = 0;
        const char* end = text.data() + text.size();
        const auto res = std::from_chars(text.data(), end, v);
        if (text.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(v) ||
            std::fabs(v) > 1000)
            fail(std::string(what) + " must be a number, not " + quotedItem(text));
        return v;
    }
};

} // namespace duv::lines
