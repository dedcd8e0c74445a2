/*
 * Turns the fold log's text into entries and back, and reads the log of a league directory or of
 * an archived season's folder. Both readers load the file through readSmallRegularFile under one
 * size limit and hand the text to parseFoldLog, which takes a log whole or throws at its first bad
 * line. foldLogLine writes the fields in the order the parser expects them, so a change to one of
 * the two must be made in the other.
 */
#include "season/fold_log.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/fingerprint.hpp"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duv {

namespace {

// The most a log may hold: about a million folds, far beyond any league's seasons.
constexpr std::size_t maxLogBytes = 64u << 20;

// Takes a decimal number of at most 12 characters, as many as maxFoldNumber has digits. The text
// must be used up: "24x" fails, though `out` may have been set by then. "-3" and "007" pass, so a
// caller that needs a range tests it itself.
bool parseLong(std::string_view text, long& out) {
    if (text.empty() || text.size() > 12) return false;
    const char* first = text.data();
    if (*first == '+') return false;
    auto [end, ec] = std::from_chars(first, first + text.size(), out);
    return ec == std::errc() && end == first + text.size();
}

// Checks the characters, not the form: 1 to 40 printable ASCII characters without a space. Bytes
// above 127 fail whether char is signed (they compare below ' ') or not (above '~').
bool isTimeText(std::string_view text) {
    if (text.empty() || text.size() > 40) return false;
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

// Empty fields are kept, so the count shows a missing or extra tab: two tabs in a row give an
// empty field between them, and an empty line gives one empty field. The views point into the
// caller's text.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        std::size_t tab = line.find('\t');
        out.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        line.remove_prefix(tab + 1);
    }
}

} // namespace

std::vector<FoldLogEntry> parseFoldLog(std::string_view text, std::string_view shown) {
    const std::string name(shown.empty() ? std::string_view(foldLogName) : shown);
    std::vector<FoldLogEntry> entries;
    long lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t nl = text.find('\n');
        // The last line needs its line feed too, so a log cut off in the middle of a line is
        // refused instead of being read with a shortened last field.
        if (nl == std::string_view::npos)
            throw DataError(name + " is damaged: line " + std::to_string(lineNumber) +
                            " is not ended");
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl + 1);
        auto bad = [&](const char* what) {
            return DataError(name + " is damaged: line " + std::to_string(lineNumber) + " " + what);
        };
        std::vector<std::string_view> f = fields(line);
        if (f.size() != 7) throw bad("does not hold the 7 fields of a fold");
        FoldLogEntry e;
        if (!parseLong(f[0], e.number) || e.number < 1 || e.number > maxFoldNumber)
            throw bad("has no fold number");
        // Numbers must rise but may leave gaps: 3 then 7 passes, 3 then 3 does not.
        if (!entries.empty() && e.number <= entries.back().number)
            throw bad("has a fold number that does not follow the one before");
        if (!isStatsFingerprint(f[1])) throw bad("has no fingerprint");
        if (!isPlainFileName(f[2]) || !isPlainFileName(f[4])) throw bad("has no season file");
        if (!parseLong(f[3], e.visitorScore) || !parseLong(f[5], e.homeScore))
            throw bad("has no score");
        if (!isTimeText(f[6])) throw bad("has no time");
        // The fields are copied into strings here, since the readers below parse a local text that
        // is gone when they return.
        e.fingerprint = f[1];
        e.visitorFile = f[2];
        e.homeFile = f[4];
        e.time = f[6];
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<FoldLogEntry> readFoldLog(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / foldLogName;
    // Read without waiting on a FIFO; a link is followed like any data file's.
    std::string text;
    switch (readSmallRegularFile(path, maxLogBytes, true, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return {};
    case SmallFileRead::unreadable: throw DataError(std::string("Cannot read ") + foldLogName);
    case SmallFileRead::refused: throw DataError(std::string(foldLogName) + " is not a fold log");
    case SmallFileRead::tooLarge:
        throw DataError(std::string(foldLogName) + " is too large for a fold log (more than " +
                        std::to_string(maxLogBytes >> 20) + " MB)");
    }
    return parseFoldLog(text);
}

std::vector<FoldLogEntry> readArchivedFoldLog(const std::filesystem::path& folder,
                                              const std::string& shown) {
    std::string text;
    switch (readSmallRegularFile(folder / foldLogName, maxLogBytes, false, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return {};
    case SmallFileRead::unreadable: throw DataError("Cannot read " + shown);
    case SmallFileRead::refused:
        throw DataError(shown + " is not a regular file (a link there is not followed)");
    case SmallFileRead::tooLarge:
        throw DataError(shown + " is too large for a fold log (more than " +
                        std::to_string(maxLogBytes >> 20) + " MB)");
    }
    // The shown name is passed on so that a damaged line is reported against the archived log and
    // not the league's own.
    return parseFoldLog(text, shown);
}

std::string foldLogText(const std::vector<FoldLogEntry>& entries) {
    std::string text;
    for (const FoldLogEntry& e : entries) text += foldLogLine(e);
    return text;
}

// Nothing is escaped: a tab or line feed inside a field would shift the fields or split the line,
// and parseFoldLog could not read the entry back.
std::string foldLogLine(const FoldLogEntry& e) {
    return std::to_string(e.number) + '\t' + e.fingerprint + '\t' + e.visitorFile + '\t' +
           std::to_string(e.visitorScore) + '\t' + e.homeFile + '\t' + std::to_string(e.homeScore) +
           '\t' + e.time + '\n';
}

std::string foldLogTime() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // Twenty characters for a four-digit year, which fits the buffer, and no space among them, as
    // isTimeText demands.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

} // namespace duv
