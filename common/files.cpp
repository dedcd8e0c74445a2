#include "common/files.hpp"

#include "common/datareader.hpp"
#include "common/keyboard.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace duv {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127) return false;
    }
    return true;
}

void requirePlainFileName(std::string_view name, std::string_view source) {
    if (isPlainFileName(name)) return;
    std::string msg = "Refused file name " + quotedItem(name);
    if (!source.empty()) msg += " in " + std::string(source);
    msg += ": data files must be plain names in the league directory";
    throw DataError(msg);
}

std::filesystem::path resolveDataFile(const std::filesystem::path& dir, std::string_view name,
                                      std::string_view source) {
    requirePlainFileName(name, source);
    std::filesystem::path exact = dir / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    std::string want = upperText(name);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (upperText(entry.path().filename().string()) == want) return entry.path();
    }
    return exact;
}

namespace fs = std::filesystem;

namespace {

const std::string_view temporaryMarker = ".duvtmp";
WriteStepHook stepHook = nullptr;

void stepDone(int& step) {
    ++step;
    if (stepHook) stepHook(step);
}

fs::path temporaryPath(const fs::path& target, long pid) {
    fs::path t = target;
    t += std::string(temporaryMarker) + std::to_string(pid);
    return t;
}

std::string shownName(const fs::path& p) {
    return p.filename().string();
}

void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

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
                    std::string_view content, std::string& error) {
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        error = "Cannot write " + shown + ": too many symbolic links";
        return false;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = "Cannot write " + shown + ": not a regular file";
        return false;
    }
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) {
        error = shown + " is read-only, not written";
        return false;
    }
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
    if (fd < 0) {
        error = "Cannot write " + shown;
        return false;
    }
    if (exists) {
        // Where the file system cannot keep owner or mode, the contents still matter more.
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        }
        if (::fchmod(fd, st.st_mode & 07777) != 0) {
        }
    }
    bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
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
    std::size_t at = name.rfind(temporaryMarker);
    if (at == std::string_view::npos || at == 0) return -1;
    std::string_view digits = name.substr(at + temporaryMarker.size());
    if (!isDigits(digits) || digits.size() > 9) return -1;
    return std::stol(std::string(digits));
}

// A temporary file is stale when the process that made it is gone (or it bears our own id:
// the program that started us in its place had it and is gone).
bool staleOwner(long pid) {
    if (pid <= 0) return false;
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A journal entry: a file in the league directory by its name, any other by its full path.
std::string journalEntry(const fs::path& dir, const fs::path& target) {
    fs::path parent = target.parent_path();
    std::error_code ec;
    if (parent.lexically_normal() == dir.lexically_normal() ||
        (fs::exists(parent, ec) && fs::equivalent(parent, dir, ec)))
        return target.filename().string();
    return fs::absolute(target, ec).lexically_normal().string();
}

fs::path entryPath(const fs::path& dir, const std::string& entry) {
    fs::path p(entry);
    return p.is_absolute() ? p : dir / p;
}

struct Journal {
    long pid = -1;
    std::vector<fs::path> targets;
};

// Reads the journal; false when it is not one of ours (or is damaged).
bool readJournal(const fs::path& dir, const fs::path& file, Journal& j) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != "DUV JOURNAL 1") return false;
    if (!std::getline(in, line) || !isDigits(line) || line.size() > 9) return false;
    j.pid = std::stol(line);
    while (std::getline(in, line)) {
        if (line == "END") return true;
        if (line.empty()) return false;
        j.targets.push_back(entryPath(dir, line));
    }
    return false;
}

void removeStaleTemporaries(const fs::path& dir, const std::set<fs::path>& keep) {
    std::error_code ec;
    // Our temporary files lie beside the files written: in the league directory, and beside
    // the files its symbolic links lead to.
    std::set<std::pair<fs::path, std::string>> places; // directory, file name prefix
    places.insert({dir, ""});
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::error_code lec;
        if (!e.is_symlink(lec)) continue;
        fs::path target = writeTarget(e.path());
        fs::path parent = target.parent_path();
        if (parent.lexically_normal() != dir.lexically_normal())
            places.insert({parent, target.filename().string()});
    }
    for (const auto& [where, prefix] : places) {
        std::error_code iec;
        for (const auto& e : fs::directory_iterator(where, iec)) {
            std::string name = e.path().filename().string();
            if (!prefix.empty() && name.rfind(prefix + std::string(temporaryMarker), 0) != 0)
                continue;
            if (!staleOwner(temporaryPid(name))) continue; // not ours, or its owner lives
            if (keep.count(e.path().lexically_normal())) continue;
            std::error_code lec;
            if (e.is_symlink(lec) || !e.is_regular_file(lec)) continue;
            ::unlink(e.path().c_str());
        }
    }
}

} // namespace

bool isTemporaryFileName(std::string_view name) {
    return temporaryPid(name) >= 0;
}

void setWriteStepHookForTests(WriteStepHook hook) {
    stepHook = hook;
}

fs::path writeTarget(const fs::path& path) {
    fs::path p = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) break;
        fs::path link = fs::read_symlink(p, ec);
        if (ec) break;
        p = (link.is_absolute() ? link : p.parent_path() / link).lexically_normal();
    }
    return p;
}

bool writeFileAtomically(const fs::path& path, std::string_view content, std::string& error) {
    fs::path target = writeTarget(path);
    fs::path tmp = temporaryPath(target, ::getpid());
    std::string shown = shownName(path);
    if (!writeTemporary(shown, target, tmp, content, error)) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        error = "Cannot replace " + shown;
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

bool prepareFileWrite(const fs::path& path, std::string_view content, PendingWrite& pending,
                      std::string& error) {
    pending.target = writeTarget(path);
    pending.temporary = temporaryPath(pending.target, ::getpid());
    pending.shown = shownName(path);
    return writeTemporary(pending.shown, pending.target, pending.temporary, content, error);
}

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

GroupWrite writeFilesTogether(const fs::path& dir, const std::vector<FileReplacement>& files,
                              std::string& error) {
    struct Item {
        std::string shown;
        fs::path target, tmp;
    };
    std::vector<Item> items;
    const long pid = ::getpid();
    for (const FileReplacement& f : files) {
        fs::path target = writeTarget(f.path);
        items.push_back({shownName(f.path), target, temporaryPath(target, pid)});
    }
    auto discard = [&items](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) ::unlink(items[i].tmp.c_str());
    };

    int step = 0;
    if (stepHook) stepHook(0);
    std::string journal = "DUV JOURNAL 1\n" + std::to_string(pid) + "\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!writeTemporary(items[i].shown, items[i].target, items[i].tmp, files[i].content,
                            error)) {
            discard(i);
            return GroupWrite::unchanged;
        }
        stepDone(step);
        std::string entry = journalEntry(dir, items[i].target);
        if (entry.find_first_of("\r\n") != std::string::npos) {
            discard(i + 1);
            error = "Cannot write " + items[i].shown + ": unusable file name";
            return GroupWrite::unchanged;
        }
        journal += entry + "\n";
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
    syncDirectory(dir);
    stepDone(step);

    std::set<fs::path> dirs;
    for (const Item& item : items) {
        if (::rename(item.tmp.c_str(), item.target.c_str()) != 0) {
            error = "Cannot replace " + item.shown +
                    " - the update is finished when the program starts again";
            return GroupWrite::pending;
        }
        dirs.insert(item.target.parent_path());
        stepDone(step);
    }
    for (const fs::path& d : dirs) syncDirectory(d);
    ::unlink(journalPath.c_str());
    syncDirectory(dir);
    stepDone(step);
    return GroupWrite::written;
}

std::string recoverInterruptedWrites(const fs::path& dir) {
    std::string problem;
    std::set<fs::path> keep;
    fs::path journalPath = dir / writeJournalName;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(journalPath, ec))) {
        Journal j;
        if (!readJournal(dir, journalPath, j)) {
            // Not ours to judge: leave it and every temporary file for the user to look at.
            return std::string(writeJournalName) + " is damaged - remove it by hand";
        } else {
            std::set<fs::path> dirs;
            for (const fs::path& target : j.targets) {
                fs::path tmp = temporaryPath(target, j.pid);
                struct stat st {};
                if (::lstat(tmp.c_str(), &st) != 0) continue; // already in place
                if (!S_ISREG(st.st_mode) || ::rename(tmp.c_str(), target.c_str()) != 0) {
                    problem =
                        "Cannot finish the interrupted update of " + target.filename().string();
                    keep.insert(tmp.lexically_normal());
                    continue;
                }
                dirs.insert(target.parent_path());
            }
            for (const fs::path& d : dirs) syncDirectory(d);
            if (problem.empty()) {
                ::unlink(journalPath.c_str());
                syncDirectory(dir);
            }
        }
    }
    removeStaleTemporaries(dir, keep);
    return problem;
}

} // namespace duv
