/*
 * Keeps the folds of archived seasons in a text file of fixed-width lines, so that a fingerprint
 * is found by binary search without reading the whole file. The first line holds the last fold
 * number; the lines after it are sorted by fingerprint, then by number. parseFoldIndex checks the
 * whole text, order included, while findArchivedFold and archivedLastFold read single lines
 * through IndexFile and check just the ones they touch. addArchivedFolds changes an index in
 * memory and leaves it sorted, as its own search needs.
 */
#include "season/fold_index.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "season/fingerprint.hpp"
#include "season/history.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace duv {

namespace {

// The most an index may hold: about a million folds, as the fold log.
constexpr std::size_t maxIndexBytes = 64u << 20;
constexpr std::string_view headerStart = "DUV FOLDS.IDX 1\tlast ";
// The first width is exactly that of a new fingerprint, 5 characters of prefix and 16 digits; an
// older one is filled up with spaces.
constexpr std::size_t fingerprintWidth = 21, numberWidth = 12, seasonWidth = 28;
// Counted from 0, the fingerprint takes bytes 0 to 20, a tab 21, the number 22 to 33, a tab 34,
// the season 35 to 62 and the newline 63, which makes 64.
constexpr std::size_t numberAt = fingerprintWidth + 1, seasonAt = numberAt + numberWidth + 1;
static_assert(seasonAt + seasonWidth + 1 == foldIndexLineBytes);

DataError damaged(std::size_t line, const char* what) {
    return DataError(std::string(foldIndexShownName) + " is damaged: line " + std::to_string(line) +
                     " " + what);
}

std::string padded(std::string text, std::size_t width) {
    // This would also cut a longer text, so foldIndexText replaces a season that is too wide
    // before it gets here.
    text.resize(width, ' ');
    return text;
}

std::string_view trimmed(std::string_view field) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
}

std::string digits(long n) {
    std::string text = std::to_string(n);
    // Zeros in front fill the column: 42 becomes "000000000042". The std::min keeps the
    // subtraction from wrapping round.
    return std::string(numberWidth - std::min(numberWidth, text.size()), '0') + text;
}

bool parseDigits(std::string_view text, long& out) {
    // Only the full width is taken, digits alone, with no sign or spaces; `out` is left as it was
    // on failure.
    if (text.size() != numberWidth) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

bool ended(std::string_view line) {
    // The first newline must be the last byte, since one further in means that the lines do not
    // stand at their places.
    return line.size() == foldIndexLineBytes && line.back() == '\n' &&
           line.find('\n') == foldIndexLineBytes - 1;
}

// Line 1's last fold number. `line` is the line's number for the message.
long parseHeader(std::string_view line) {
    // The number follows the fixed start, and everything after it up to the newline must be
    // spaces.
    long last = 0;
    if (!ended(line) || !line.starts_with(headerStart) ||
        !parseDigits(line.substr(headerStart.size(), numberWidth), last) ||
        trimmed(line.substr(headerStart.size() + numberWidth,
                            foldIndexLineBytes - 1 - headerStart.size() - numberWidth))
                .size() != 0)
        throw damaged(1, "is not the index's first line");
    return last;
}

ArchivedFold parseFold(std::string_view line, std::size_t lineNumber) {
    // `ended` comes first because it proves the length, without which the two tab positions might
    // lie outside the line.
    if (!ended(line) || line[fingerprintWidth] != '\t' || line[seasonAt - 1] != '\t')
        throw damaged(lineNumber, "is not a line of an archived fold");
    ArchivedFold f;
    const std::string_view fingerprint = trimmed(line.substr(0, fingerprintWidth));
    if (!isStatsFingerprint(fingerprint)) throw damaged(lineNumber, "has no fingerprint");
    if (!parseDigits(line.substr(numberAt, numberWidth), f.number) || f.number < 1 ||
        f.number > maxFoldNumber)
        throw damaged(lineNumber, "has no fold number");
    const std::string_view season = trimmed(line.substr(seasonAt, seasonWidth));
    // "-" stands for a season that is not kept and leaves the field empty.
    if (season != "-" && !isPlainFileName(season)) throw damaged(lineNumber, "has no season");
    f.fingerprint = fingerprint;
    if (season != "-") f.season = season;
    return f;
}

bool before(const ArchivedFold& a, const ArchivedFold& b) {
    // One fingerprint may stand in several lines, as a game folded again gets a new number. The
    // lowest number comes first, so a search meets the earliest fold.
    return a.fingerprint != b.fingerprint ? a.fingerprint < b.fingerprint : a.number < b.number;
}

std::filesystem::path indexPath(const std::filesystem::path& dir) {
    return dir / historyFolderName / foldIndexName;
}

// The index opened for reading lines by their place: a regular file whose size is whole
// lines, within the limit; a link at its name is refused, a FIFO never waited on.
class IndexFile {
  public:
    explicit IndexFile(const std::filesystem::path& dir) {
        fd_ = ::open(indexPath(dir).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            // No index yet is not an error: the descriptor stays -1 and exists() says false.
            if (errno == ENOENT || errno == ENOTDIR) return;
            if (errno == ELOOP)
                throw DataError(std::string(foldIndexShownName) +
                                " is a symbolic link (not followed)");
            throw DataError(std::string("Cannot read ") + foldIndexShownName);
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            // The destructor does not run when a constructor throws, so each failing check closes
            // the descriptor itself.
            close();
            throw DataError(std::string(foldIndexShownName) + " is not a regular file");
        }
        const auto size = static_cast<std::size_t>(st.st_size);
        if (size > maxIndexBytes) {
            close();
            throw DataError(std::string(foldIndexShownName) +
                            " is too large for an index of folds (more than " +
                            std::to_string(maxIndexBytes >> 20) + " MB)");
        }
        // An empty file is refused too, so an index that exists has at least its first line to
        // read.
        if (size == 0 || size % foldIndexLineBytes != 0) {
            close();
            throw DataError(std::string(foldIndexShownName) +
                            " is damaged: it is not whole lines of " +
                            std::to_string(foldIndexLineBytes) + " bytes");
        }
        lines_ = size / foldIndexLineBytes;
    }
    ~IndexFile() { close(); }
    IndexFile(const IndexFile&) = delete;
    IndexFile& operator=(const IndexFile&) = delete;

    bool exists() const { return fd_ >= 0; }
    std::size_t lines() const { return lines_; }
    // Line `n` (from 1).
    std::string line(std::size_t n) const {
        std::string text(foldIndexLineBytes, '\0');
        const auto at = static_cast<off_t>((n - 1) * foldIndexLineBytes);
        std::size_t got = 0;
        while (got < text.size()) {
            // One read may bring fewer bytes than asked, so the loop goes on from `got`. A result
            // of 0 means that the file ended early, which is an error because the size was checked
            // at opening.
            const ssize_t r =
                ::pread(fd_, text.data() + got, text.size() - got, at + static_cast<off_t>(got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) throw DataError(std::string("Cannot read ") + foldIndexShownName);
            got += static_cast<std::size_t>(r);
        }
        return text;
    }

  private:
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    std::size_t lines_ = 0;
};

// The first fold line (from 2) whose fingerprint is not below `fingerprint`, and its fold.
std::optional<ArchivedFold> search(const IndexFile& file, std::string_view fingerprint) {
    std::size_t lo = 2, hi = file.lines() + 1;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (parseFold(file.line(mid), mid).fingerprint < fingerprint)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Every fingerprint in the file is below the one sought, or there are no folds.
    if (lo > file.lines()) return std::nullopt;
    ArchivedFold f = parseFold(file.line(lo), lo);
    if (f.fingerprint != fingerprint) return std::nullopt;
    return f;
}

} // namespace

std::string foldIndexText(const FoldIndex& index) {
    std::vector<ArchivedFold> folds = index.folds;
    std::sort(folds.begin(), folds.end(), before);
    std::string text =
        padded(std::string(headerStart) + digits(index.lastFold), foldIndexLineBytes - 1) + '\n';
    for (const ArchivedFold& f : folds) {
        // A season too wide for its column is left out rather than cut, as a cut name would be a
        // different one; the fold and its number are still found.
        const std::string season =
            f.season.empty() || f.season.size() > seasonWidth ? "-" : f.season;
        text += padded(f.fingerprint, fingerprintWidth) + '\t' + digits(f.number) + '\t' +
                padded(season, seasonWidth) + '\n';
    }
    return text;
}

FoldIndex parseFoldIndex(std::string_view text) {
    FoldIndex index;
    if (text.size() % foldIndexLineBytes != 0 || text.empty())
        throw DataError(std::string(foldIndexShownName) + " is damaged: it is not whole lines of " +
                        std::to_string(foldIndexLineBytes) + " bytes");
    index.lastFold = parseHeader(text.substr(0, foldIndexLineBytes));
    const std::size_t lines = text.size() / foldIndexLineBytes;
    for (std::size_t n = 2; n <= lines; ++n) {
        ArchivedFold f =
            parseFold(text.substr((n - 1) * foldIndexLineBytes, foldIndexLineBytes), n);
        // Two lines with the same fingerprint and number fail here as well, since neither comes
        // before the other.
        if (!index.folds.empty() && !before(index.folds.back(), f))
            throw damaged(n, "is out of order");
        // archivedLastFold reads the first line alone, so no fold may have a number above the one
        // given there.
        if (f.number > index.lastFold) throw damaged(n, "has a number above the last fold");
        index.folds.push_back(std::move(f));
    }
    return index;
}

FoldIndex readFoldIndex(const std::filesystem::path& dir) {
    std::string text;
    switch (readSmallRegularFile(indexPath(dir), maxIndexBytes, false, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return {};
    case SmallFileRead::unreadable:
        throw DataError(std::string("Cannot read ") + foldIndexShownName);
    case SmallFileRead::refused:
        throw DataError(std::string(foldIndexShownName) +
                        " is not a regular file (a link there is not followed)");
    case SmallFileRead::tooLarge:
        throw DataError(std::string(foldIndexShownName) +
                        " is too large for an index of folds (more than " +
                        std::to_string(maxIndexBytes >> 20) + " MB)");
    }
    return parseFoldIndex(text);
}

bool addArchivedFolds(FoldIndex& index, const std::vector<FoldLogEntry>& entries,
                      const std::string& season) {
    bool changed = false;
    std::vector<ArchivedFold> added;
    for (const FoldLogEntry& e : entries) {
        // The season takes no part in the comparisons below, so a fold already in the index keeps
        // the season it was first given.
        ArchivedFold f{e.fingerprint, e.number, season};
        const auto at = std::lower_bound(index.folds.begin(), index.folds.end(), f, before);
        if (at != index.folds.end() && at->fingerprint == f.fingerprint && at->number == f.number)
            continue;
        // New folds wait in a list of their own, because adding them unsorted would break the
        // binary search above. That search cannot see them, so an entry that comes twice in the
        // log is caught here.
        if (std::find_if(added.begin(), added.end(), [&](const ArchivedFold& a) {
                return a.fingerprint == f.fingerprint && a.number == f.number;
            }) != added.end())
            continue;
        added.push_back(std::move(f));
    }
    // Goes over every entry, those already in the index too: a last fold of 40 and entries up to
    // 45 give 45.
    for (const FoldLogEntry& e : entries)
        if (e.number > index.lastFold) {
            index.lastFold = e.number;
            changed = true;
        }
    if (!added.empty()) {
        changed = true;
        index.folds.insert(index.folds.end(), added.begin(), added.end());
        std::sort(index.folds.begin(), index.folds.end(), before);
    }
    return changed;
}

long archivedLastFold(const std::filesystem::path& dir) {
    const IndexFile file(dir);
    // With 0, an empty log starts numbering at 1.
    if (!file.exists()) return 0;
    return parseHeader(file.line(1));
}

std::optional<ArchivedFold> findArchivedFold(const std::filesystem::path& dir,
                                             std::string_view statsText,
                                             std::string_view fingerprint) {
    const IndexFile file(dir);
    if (!file.exists() || file.lines() < 2) return std::nullopt;
    if (std::optional<ArchivedFold> f = search(file, fingerprint)) return f;
    // The older form sorts before every "xxh3-" one: the index holds some only when its
    // first fold has that form.
    if (isOlderStatsFingerprint(fingerprint)) return std::nullopt;
    // Saves hashing the whole statistics text again when the index holds no older fingerprints.
    if (!isOlderStatsFingerprint(parseFold(file.line(2), 2).fingerprint)) return std::nullopt;
    return search(file, olderStatsFingerprint(statsText));
}

} // namespace duv
