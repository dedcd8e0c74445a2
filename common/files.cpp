/*
 * Replaces data files by writing new contents to a temporary file beside the target and renaming
 * it into place, so that a reader finds the old contents or the new. A group of files adds a
 * journal between the last temporary and the first rename; recovery at the next start reads it
 * back and repeats the renames still open. Both sides must derive the same names, so the
 * temporary's name is built from the target and the writer's process id, and one set of league
 * names decides what a journal may list and which leftovers may be removed. The reading side
 * checks names, file types and sizes before contents are handed on.
 */
#include "common/files.hpp"

#include "common/datareader.hpp"
#include "common/keyboard.hpp"
#include "common/league.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace duv {

// Besides separators this refuses a colon, control characters and ".." anywhere, so "A..B" fails
// too. An empty name fails first.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    // The programs' temporary files are never data files.
    if (upperText(name).find(".DUVTMP") != std::string::npos) return false;
    for (char c : name) {
        // Where char is signed, a byte from 128 up would be negative and fall under the test for
        // control characters; as unsigned it passes.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

// Returns for a plain name and throws DataError otherwise. The marker is tested again just to
// choose the message, so "../A.duvtmp1" is reported as a temporary file although its dots alone
// refuse it.
void requirePlainFileName(std::string_view name, std::string_view source) {
    if (isPlainFileName(name)) return;
    std::string msg = "Refused file name " + quotedItem(name);
    if (!source.empty()) msg += " in " + std::string(source);
    if (upperText(name).find(".DUVTMP") != std::string::npos)
        msg += ": names holding .duvtmp are the programs' temporary files";
    else
        msg += ": data files must be plain names in the league directory";
    throw DataError(msg);
}

// The exact spelling wins; otherwise the directory is searched without regard to case. If several
// entries differ in case alone, the first one the system lists is taken, and that order is not
// specified.
std::filesystem::path resolveDataFile(const std::filesystem::path& dir, std::string_view name,
                                      std::string_view source) {
    requirePlainFileName(name, source);
    std::filesystem::path exact = dir / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    std::string want = upperText(name);
    // With `ec` given, a directory that cannot be opened yields an empty range, and the function
    // falls through to the exact path.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (upperText(entry.path().filename().string()) == want) return entry.path();
    }
    // Nothing matched: the path comes back in the spelling asked for, so a file created from it
    // gets that spelling and an open for reading reports it missing.
    return exact;
}

namespace fs = std::filesystem;

namespace {

// temporaryPid looks for this exact lower-case spelling, while the checks on data file names
// compare in upper case and so refuse the marker in either case.
const std::string_view temporaryMarker = ".duvtmp";
// Shared by the whole process; null means no step is reported.
WriteStepHook stepHook = nullptr;

// The count rises before the report, so the first finished step is 1. The caller owns the counter.
void stepDone(int& step) {
    ++step;
    if (stepHook) stepHook(step);
}

// Staying in the target's directory keeps the rename within one file system, where it replaces in
// a single step. "A.SCH" written by process 42 becomes "A.SCH.duvtmp42", a name recovery can
// rebuild from the journal's process id.
fs::path temporaryPath(const fs::path& target, long pid) {
    fs::path t = target;
    t += std::string(temporaryMarker) + std::to_string(pid);
    return t;
}

std::string shownName(const fs::path& p) {
    return p.filename().string();
}

// A rename is sure to survive a power loss once its directory is flushed as well. Failure is
// ignored here, since the new file is already in place. An empty path is the parent of a bare file
// name and means the current directory.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal
// before the first byte is no failure.
bool writeAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Writes `content` to the fresh temporary file `tmp` beside `target` and makes it durable.
// The new file takes the target's permissions (and owner, where allowed); a read-only target
// is refused. `shown` is the name used in messages.
bool writeTemporary(const std::string& shown, const fs::path& target, const fs::path& tmp,
                    std::string_view content, std::string& error, bool flush = true) {
    // The target is never a link (writeTarget follows them): one that is now is refused, so
    // what lstat tells of any other is what stat would.
    struct stat st {};
    // A target that cannot be examined counts as absent; the open below then decides whether
    // writing beside it is possible.
    const bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        error = "Cannot write " + shown + ": too many symbolic links";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = "Cannot write " + shown + ": not a regular file";
        return false;
    }
    // The rename needs rights on the directory, not on the file, and would replace a read-only
    // file. The mode bits are tested as well because access grants root writing whatever they say.
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        error = shown + " is read-only, not written";
        return false;
    }
    // O_EXCL makes an existing file or link of this name a failure instead of something to write
    // into. When a target exists the file starts at 0600, so its contents are not open to others
    // before the target's mode is set; a new file gets the usual 0666 less the umask.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) {
        error = "Cannot write " + shown;
        return false;
    }
    // Owner before mode: a change of owner can clear the set-user and set-group bits, which fchmod
    // then sets again.
    if (exists) {
        // Where the file system cannot keep owner or mode, the contents still matter more.
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
        }
    }
    // The data is flushed before any caller renames the file; otherwise a power loss could leave
    // the new name on incomplete contents.
    bool ok = writeAll(fd, content) && (!flush || ::fsync(fd) == 0);
    // close stands on the left so that it runs after a failed write too, and its own error counts
    // as a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        error = "Cannot write " + shown;
    }
    return ok;
}

bool isDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in one of our temporary file names, or -1.
long temporaryPid(std::string_view name) {
    // The last marker counts, and one at the very start leaves no file name before it, so
    // ".duvtmp42" is not a temporary.
    std::size_t at = name.rfind(temporaryMarker);
    if (at == std::string_view::npos || at == 0) return -1;
    std::string_view digits = name.substr(at + temporaryMarker.size());
    // Nine digits reach 999999999 at most, which fits a 32-bit long, so stol cannot throw.
    if (!isDigits(digits) || digits.size() > 9) return -1;
    return std::stol(std::string(digits));
}

// The largest journal read: a few hundred names fit in far less.
constexpr std::size_t maxJournalBytes = 64 * 1024;

// Equal spelling is enough, even for directories that do not exist. Otherwise the system compares
// them, so that two routes to one directory match; an error counts as different.
bool sameDirectory(const fs::path& a, const fs::path& b) {
    if (a.lexically_normal() == b.lexically_normal()) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// True when `p` is a directory itself, not a link to one.
bool isRealDirectory(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name a group write gives `path` in the journal, or empty when it lies elsewhere.
std::string journalEntry(const fs::path& dir, const fs::path& path) {
    // The entry is the name as the caller gave it, not that of a link's target, and is relative to
    // the league directory, since recovery joins it to that directory again.
    const fs::path parent = path.parent_path();
    const std::string name = path.filename().string();
    if (sameDirectory(parent, dir)) return name;
    if (parent.filename() == gamesDirName && sameDirectory(parent.parent_path(), dir))
        return std::string(gamesDirName) + "/" + name;
    return {};
}

struct Journal {
    // Stays -1 without a journal, which tells removeStaleTemporaries to leave the targets of links
    // alone.
    long pid = -1;
    std::vector<std::string> entries;
};

// `none` lets recovery go straight to cleaning, `read` has it finish the renames first, and
// `damaged` makes it stop without touching a file.
enum class JournalState { none, read, damaged };

// Reads the journal: only a regular file (never through a link, never waiting on a FIFO or a
// device) of at most maxJournalBytes, whole, naming only files a group write may replace.
JournalState readJournal(const fs::path& file, const LeagueWriteNames& writes, Journal& j) {
    std::string text;
    // Only a missing file counts as no journal. One that exists but cannot be read must not, or
    // the cleaning would delete temporaries that it still needs.
    switch (readSmallRegularFile(file, maxJournalBytes, false, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return JournalState::none;
    case SmallFileRead::unreadable:
    case SmallFileRead::refused:
    case SmallFileRead::tooLarge: return JournalState::damaged;
    }
    return parseJournal(
               text, [&writes](std::string_view entry) { return writes.groupWrite(entry); }, j.pid,
               j.entries)
               ? JournalState::read
               : JournalState::damaged;
}

// "<base>.duvtmp<digits>" -> base; empty when the name is not one of our temporaries.
std::string_view temporaryBase(std::string_view name) {
    // The result points into `name`, which must outlive it. "A.SCH.duvtmp42" gives "A.SCH".
    if (temporaryPid(name) < 0) return {};
    return name.substr(0, name.rfind(temporaryMarker));
}

// A directory or link that happens to bear a temporary's name stays where it is.
void unlinkRegular(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
}

// Removes the temporaries of the files the programs write: in the league directory and in its
// GAMES directory (neither scan follows a link), and beside the targets of the league's links
// those of the journal's writer. `keep` holds the temporaries an unfinished journal still needs.
void removeStaleTemporaries(const fs::path& dir, const LeagueWriteNames& writes, long journalPid,
                            const std::set<fs::path>& keep) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const fs::path path = e.path();
        const std::string name = path.filename().string();
        std::string_view base = temporaryBase(name);
        if (!base.empty()) {
            // `keep` holds normalized paths, so the path is normalized before the lookup; a
            // differing spelling would miss and delete a file still needed.
            if (writes.written(base) && !keep.count(path.lexically_normal())) unlinkRegular(path);
            continue;
        }
        struct stat st {};
        // A link's temporary lies beside its target, perhaps in a directory not scanned here, so
        // its name is computed instead of found. That needs the writer's process id, hence the
        // journal.
        if (journalPid > 0 && writes.written(name) && ::lstat(path.c_str(), &st) == 0 &&
            S_ISLNK(st.st_mode)) {
            fs::path tmp = temporaryPath(writeTarget(path), journalPid);
            if (!keep.count(tmp.lexically_normal())) unlinkRegular(tmp);
        }
    }
    const fs::path games = dir / gamesDirName;
    if (!isRealDirectory(games)) return;
    for (const auto& e : fs::directory_iterator(games, ec)) {
        const fs::path path = e.path();
        const std::string name = path.filename().string();
        std::string_view base = temporaryBase(name);
        // groupWrite knows the files of this directory by their prefixed names, so the prefix is
        // put back before asking.
        if (!base.empty() &&
            writes.groupWrite(std::string(gamesDirName) + "/" + std::string(base)) &&
            !keep.count(path.lexically_normal()))
            unlinkRegular(path);
    }
}

} // namespace

// Collects two sets: names the programs write at all, and those that may be part of a group write.
// Unreadable league files do not stop it; they merely contribute no names.
LeagueWriteNames::LeagueWriteNames(const fs::path& dir) {
    // These are written singly; of the four, only the fold log is also entered as a group file
    // below.
    for (const char* name : {foldLogFileName, "STATS.DAT", "STATS.JSON", writeJournalName})
        written_.insert(name);
    grouped_.insert(foldLogFileName);
    std::vector<std::string> leagues;
    try {
        leagues = readLeagueDirectory(dir);
    } catch (const DataError&) {
        return; // no league: none of its files
    }
    for (const std::string& leagueName : leagues) {
        std::string stem = upperText(leagueName);
        // The extension is cut at the last dot, so "ABC.X" leads to "ABC.SCH" and "ABC.PLY".
        if (std::size_t dot = stem.rfind('.'); dot != std::string::npos) stem.resize(dot);
        if (!stem.empty()) {
            add(stem + ".SCH");
            add(stem + ".PLY"); // the player register
        }
        try {
            LeagueFile league = readLeagueFile(dir, leagueName, 99, LeagueReader::statistics);
            for (const LeagueTeam& team : league.teams) add(upperText(team.statsFileName));
        } catch (const DataError&) {
            // A league file that cannot be read names no season file.
        }
        // A second reading in a try of its own: when one reader refuses the file, the names found
        // by the other are still kept.
        try {
            // The team files, which the offseason writes with the season files.
            LeagueFile league = readLeagueFile(dir, leagueName, 99, LeagueReader::game);
            for (const LeagueTeam& team : league.teams) add(upperText(team.fileName));
        } catch (const DataError&) {
        }
    }
}

// Accepts a ".json" file directly in GAMES, or a plain name from the grouped set. "GAMES/a.json"
// passes; "GAMES/.json" has nothing before the extension and "GAMES/b/a.json" holds a second
// slash, so both fail. The prefix and the extension are case-sensitive, the grouped names are not.
bool LeagueWriteNames::groupWrite(std::string_view entry) const {
    if (entry.size() > 6 && entry.substr(0, 6) == "GAMES/") {
        std::string_view name = entry.substr(6);
        return isPlainFileName(name) && name.size() > 5 && name.substr(name.size() - 5) == ".json";
    }
    return isPlainFileName(entry) && grouped_.count(upperText(entry)) != 0;
}

bool LeagueWriteNames::written(std::string_view name) const {
    return written_.count(upperText(name)) != 0;
}

// The name must already be in upper case, because the lookups convert theirs first and would never
// find another spelling.
void LeagueWriteNames::add(const std::string& upper) {
    written_.insert(upper);
    grouped_.insert(upper);
}

// Accepts the text as a whole or not at all. "DUV JOURNAL 1", "42", "A.SCH" and "END", each ended
// by a line feed, give process id 42 and one entry. On failure `entries` is empty, but `pid` may
// already be set.
bool parseJournal(std::string_view text, const std::function<bool(std::string_view)>& accepted,
                  long& pid, std::vector<std::string>& entries) {
    entries.clear();
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) return false; // cut short
        lines.push_back(text.substr(0, nl));
        text.remove_prefix(nl + 1);
    }
    // The length is tested first, which keeps lines[0] and back() valid on an empty text. Three
    // lines are a journal without entries.
    if (lines.size() < 3 || lines[0] != "DUV JOURNAL 1" || lines.back() != "END") return false;
    if (!isDigits(lines[1]) || lines[1].size() > 9) return false;
    pid = std::stol(std::string(lines[1]));
    // Entries start after the header and process id and stop before "END". One refused entry
    // rejects the journal, so recovery never finishes just a part of it unawares.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        if (!accepted(lines[i])) {
            entries.clear();
            return false;
        }
        entries.emplace_back(lines[i]);
    }
    return true;
}

// Reads the league files anew at each call; for many names, keep one LeagueWriteNames and ask it.
bool isGroupWriteName(const fs::path& dir, std::string_view entry) {
    return LeagueWriteNames(dir).groupWrite(entry);
}

bool isTemporaryFileName(std::string_view name) {
    return temporaryPid(name) >= 0;
}

void setWriteStepHookForTests(WriteStepHook hook) {
    stepHook = hook;
}

// `text` holds the file's contents only when the result is `read`; after a failure it may be
// partly filled.
SmallFileRead readSmallRegularFile(const fs::path& path, std::size_t limit, bool followLinks,
                                   std::string& text) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; for a regular file it
    // makes no difference.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        if (errno == ENOENT) return SmallFileRead::missing;
        struct stat st {};
        // A link not followed (O_NOFOLLOW fails with ELOOP).
        if (!followLinks && errno == ELOOP && ::lstat(path.c_str(), &st) == 0 &&
            S_ISLNK(st.st_mode))
            return SmallFileRead::refused;
        return SmallFileRead::unreadable;
    }
    struct stat st {};
    // The type is asked of the open descriptor, not of the path, so the answer holds for the very
    // file read below even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return SmallFileRead::refused;
    }
    if (static_cast<std::size_t>(st.st_size) > limit) {
        ::close(fd);
        return SmallFileRead::tooLarge;
    }
    // One byte more than its size: a file that grew while read is refused too.
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    text.assign(size + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return SmallFileRead::unreadable; // not a part of it taken for the whole
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // With a limit of 100, a file of 40 bytes that grew gives 41 and is refused, while one of 100
    // gives 101 and is too large. A file that shrank is accepted at the length read.
    if (got > size) return got > limit ? SmallFileRead::tooLarge : SmallFileRead::refused;
    text.resize(got);
    return SmallFileRead::read;
}

// Turns each failure into a DataError with its message; a file that exists but cannot be opened or
// read is also reported as not found.
std::string readLimitedFile(const fs::path& path, std::string_view shown, std::size_t limit,
                            std::string_view kind, Links links) {
    std::string text;
    const std::string name(shown);
    switch (readSmallRegularFile(path, limit, links == Links::followed, text)) {
    case SmallFileRead::read: return text;
    case SmallFileRead::missing:
    case SmallFileRead::unreadable: throw DataError("File not found " + name);
    case SmallFileRead::refused: {
        struct stat st {};
        // This second look at the path only chooses the message; the file has been refused
        // already.
        if (links == Links::refused && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            throw DataError(name + " is a symbolic link (not followed)");
        throw DataError(name + " is not a regular file");
    }
    case SmallFileRead::tooLarge: break;
    }
    // Shifting by 20 divides by 1048576, so a limit of 16777216 is shown as 16.
    throw DataError(name + " is too large for " + std::string(kind) + " (more than " +
                    std::to_string(limit >> 20) + " MB)");
}

// Renaming onto a link would replace the link itself, so writers rename onto what it leads to. A
// dangling link gives the missing file's path, which can then be created. After 40 links the
// result may still be a link, and writeTemporary refuses it.
fs::path writeTarget(const fs::path& path) {
    fs::path p = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) break;
        fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from its own directory: "a/L" holding "../b/F" leads to "b/F".
        p = (link.is_absolute() ? link : p.parent_path() / link).lexically_normal();
    }
    return p;
}

// On failure the target keeps its old contents. Messages use the name the caller gave, even when a
// link leads elsewhere.
bool writeFileAtomically(const fs::path& path, std::string_view content, std::string& error,
                         Durability durability) {
    const bool flush = durability == Durability::flushed;
    fs::path target = writeTarget(path);
    fs::path tmp = temporaryPath(target, ::getpid());
    std::string shown = shownName(path);
    if (!writeTemporary(shown, target, tmp, content, error, flush)) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        error = "Cannot replace " + shown;
        return false;
    }
    if (flush) syncDirectory(target.parent_path());
    return true;
}

// Unlike writeFileAtomically this does not follow a link at `path` but replaces it, and it neither
// takes over the old file's mode and owner nor refuses a read-only one.
bool replaceFileName(const fs::path& path, std::string_view content, std::string& error,
                     Durability durability) {
    const bool flush = durability == Durability::flushed;
    const std::string shown = shownName(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "Cannot write " + shown + ": a directory stands in its place";
        return false;
    }
    const fs::path tmp = temporaryPath(path, ::getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "Cannot write " + shown + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, content) && (!flush || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        // errno is saved because the unlink below may change it.
        const int why = errno;
        ::unlink(tmp.c_str());
        error = "Cannot write " + shown + ": " + std::strerror(why);
        return false;
    }
    if (flush) syncDirectory(path.parent_path());
    return true;
}

// The directory stays locked while the object lives. Runs share the lock, so they can write side
// by side, and the first one in clears the leftovers.
HeldWriteDirectory::HeldWriteDirectory(const fs::path& dir,
                                       const std::function<bool(std::string_view)>& ours) {
    fd_ = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return; // the writes then say what is wrong
    // The exclusive lock is tried without waiting and fails while another run holds its shared
    // one; the leftovers then stay, as they may be that run's files in use.
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        // No other run writes here: every temporary is a leftover.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            const std::string_view base = temporaryBase(name);
            if (!base.empty() && ours(base)) unlinkRegular(e.path());
        }
    }
    // On the same descriptor this turns an exclusive lock into a shared one and so lets other runs
    // in; without one it waits until a cleaning run has done the same.
    while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
    }
}

HeldWriteDirectory::~HeldWriteDirectory() {
    // Closing the descriptor gives up the lock.
    if (fd_ >= 0) ::close(fd_);
}

// First half of a write in two steps: the target is untouched until commitFileWrite. After success
// the caller must commit or discard, or the temporary stays behind.
bool prepareFileWrite(const fs::path& path, std::string_view content, PendingWrite& pending,
                      std::string& error) {
    pending.target = writeTarget(path);
    pending.temporary = temporaryPath(pending.target, ::getpid());
    pending.shown = shownName(path);
    return writeTemporary(pending.shown, pending.target, pending.temporary, content, error);
}

// The prepared write is used up either way, since a failed rename removes the temporary.
bool commitFileWrite(const PendingWrite& pending, std::string& error) {
    if (::rename(pending.temporary.c_str(), pending.target.c_str()) != 0) {
        ::unlink(pending.temporary.c_str());
        error = "Cannot replace " + pending.shown;
        return false;
    }
    syncDirectory(pending.target.parent_path());
    return true;
}

void discardFileWrite(const PendingWrite& pending) {
    ::unlink(pending.temporary.c_str());
}

// `unchanged` means no target was replaced. `pending` means the journal is in place and some
// targets may be new already; the caller must then leave the temporaries alone. `written` means
// every file is replaced and the journal gone.
GroupWrite writeFilesTogether(const fs::path& dir, const std::vector<FileReplacement>& files,
                              std::string& error, const LeagueWriteNames* names) {
    struct Item {
        std::string shown, entry;
        fs::path target, tmp;
    };
    std::vector<Item> items;
    const long pid = ::getpid();
    // Only files that the next start would finish from the journal are written together.
    std::optional<LeagueWriteNames> read;
    // Without `names` the set is built into `read`, which lives until the function returns and so
    // keeps the reference valid.
    const LeagueWriteNames& writes = names ? *names : read.emplace(dir);
    for (const FileReplacement& f : files) {
        const std::string entry = journalEntry(dir, f.path);
        if (entry.empty() || !writes.groupWrite(entry)) {
            error =
                "Cannot write " + shownName(f.path) + ": not a season file of a league in DUV.DAT";
            return GroupWrite::unchanged;
        }
        if (entry.rfind(std::string(gamesDirName) + "/", 0) == 0 &&
            !isRealDirectory(dir / gamesDirName)) {
            error =
                "Cannot write " + shownName(f.path) + ": " + gamesDirName + " is not a directory";
            return GroupWrite::unchanged;
        }
        fs::path target = writeTarget(f.path);
        // The entry keeps the link's name while the temporary lies beside its target; recovery
        // follows the link again to reach the same pair.
        items.push_back({shownName(f.path), entry, target, temporaryPath(target, pid)});
    }
    auto discard = [&items](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) ::unlink(items[i].tmp.c_str());
    };

    // For two files the hook sees 0 at the start, 1 and 2 for the temporaries, 3 for the journal,
    // 4 and 5 for the renames and 6 once the journal is removed.
    int step = 0;
    if (stepHook) stepHook(0);
    std::string journal = "DUV JOURNAL 1\n" + std::to_string(pid) + "\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!writeTemporary(items[i].shown, items[i].target, items[i].tmp, files[i].content,
                            error)) {
            // Only the temporaries before this one are removed here; writeTemporary cleans up its
            // own after a failed write. A file listed twice ends here as well, because the second
            // O_EXCL open meets the first temporary.
            discard(i);
            return GroupWrite::unchanged;
        }
        stepDone(step);
        journal += items[i].entry + "\n";
    }
    journal += "END\n";

    // The journal is the commit: once it is in place, the new files are what the next start
    // finishes putting in place.
    fs::path journalPath = dir / writeJournalName;
    fs::path journalTmp = temporaryPath(journalPath, pid);
    std::string journalError;
    if (!writeTemporary(writeJournalName, journalPath, journalTmp, journal, journalError) ||
        ::rename(journalTmp.c_str(), journalPath.c_str()) != 0) {
        ::unlink(journalTmp.c_str());
        discard(items.size());
        error =
            journalError.empty() ? "Cannot write " + std::string(writeJournalName) : journalError;
        return GroupWrite::unchanged;
    }
    // The journal's name must be durable before the first rename, or a power loss could leave some
    // files new with nothing to say which others are to follow.
    syncDirectory(dir);
    stepDone(step);

    std::set<fs::path> dirs;
    for (const Item& item : items) {
        if (::rename(item.tmp.c_str(), item.target.c_str()) != 0) {
            error = "Cannot replace " + item.shown +
                    " - the update is finished when the program starts again";
            // Journal and temporaries are left on purpose: recovery needs both to finish the
            // remaining renames.
            return GroupWrite::pending;
        }
        // Targets behind links may lie in several directories; the set has each flushed once.
        dirs.insert(item.target.parent_path());
        stepDone(step);
    }
    // The renames are made durable before the journal goes; in the other order a power loss could
    // keep its removal and lose a rename.
    for (const fs::path& d : dirs) syncDirectory(d);
    ::unlink(journalPath.c_str());
    syncDirectory(dir);
    stepDone(step);
    return GroupWrite::written;
}

// Meant for the start of a program, before it reads the files. Returns an empty text when nothing
// is left open, else the message to show.
std::string recoverInterruptedWrites(const fs::path& dir) {
    std::string problem;
    std::set<fs::path> keep;
    const LeagueWriteNames writes(dir);
    Journal j;
    switch (readJournal(dir / writeJournalName, writes, j)) {
    case JournalState::none: break;
    case JournalState::damaged:
        // Not ours to judge: leave it and every temporary file for the user to look at.
        return std::string(writeJournalName) + " is damaged - remove it by hand";
    case JournalState::read: {
        std::set<fs::path> dirs;
        for (const std::string& entry : j.entries) {
            const fs::path named = dir / entry;
            const bool inGames = entry.find('/') != std::string::npos;
            const fs::path target = writeTarget(named);
            const fs::path tmp = temporaryPath(target, j.pid);
            struct stat st {};
            // A rename consumes its temporary, so a missing one means this file was replaced
            // before the interruption. That also makes a second recovery after another
            // interruption harmless.
            if (::lstat(tmp.c_str(), &st) != 0) continue; // already in place
            if ((inGames && !isRealDirectory(dir / gamesDirName)) || !S_ISREG(st.st_mode) ||
                ::rename(tmp.c_str(), target.c_str()) != 0) {
                problem = "Cannot finish the interrupted update of " + shownFileName(entry);
                // The cleaning below must spare this temporary, which holds the only copy of the
                // new contents.
                keep.insert(tmp.lexically_normal());
                continue;
            }
            dirs.insert(target.parent_path());
        }
        for (const fs::path& d : dirs) syncDirectory(d);
        // After a failure the journal stays, and the next start tries the entries still open
        // again.
        if (problem.empty()) {
            ::unlink((dir / writeJournalName).c_str());
            syncDirectory(dir);
        }
        break;
    }
    }
    // Comes after the renames, so a temporary still present and not in `keep` is needed by no
    // journal entry.
    removeStaleTemporaries(dir, writes, j.pid, keep);
    removeAbandonedScratchDirectories(dir);
    return problem;
}

} // namespace duv
