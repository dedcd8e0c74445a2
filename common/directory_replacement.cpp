// A directory replaced whole (DirectoryReplacement) and the new files written into it.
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

namespace fs = std::filesystem;

namespace duv {

namespace {

DirectoryStepHook directoryHook = nullptr;
bool directoryExchange = true;

void directoryStep(int step) {
    if (directoryHook) directoryHook(step);
}

std::string reason(int error) {
    return std::strerror(error);
}

// The names in the directory open as `fd` ("." and ".." left out), read through a descriptor
// of its own so `fd` is left as it was.
std::vector<std::string> entriesAt(int fd) {
    std::vector<std::string> names;
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return names;
    DIR* d = ::fdopendir(own);
    if (!d) {
        ::close(own);
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

// Removes `name` in the directory open as `dirfd`, a directory with everything in it; a
// link is removed itself, never followed.
void removeEntryAt(int dirfd, const std::string& name) {
    struct stat st {};
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(dirfd, name.c_str(), 0);
        return;
    }
    const int fd = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        for (const std::string& e : entriesAt(fd)) removeEntryAt(fd, e);
        ::close(fd);
    }
    ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR);
}

bool existsAt(int dirfd, const std::string& name) {
    struct stat st {};
    return ::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Makes every regular file and directory below the directory open as `fd` durable (never
// through a link), then the directory itself. `shown` is its path, for the failure.
bool flushTreeAt(int fd, const fs::path& shown, DirectoryReplacement::Failure& failure) {
    for (const std::string& name : entriesAt(fd)) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
        const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                          (S_ISDIR(st.st_mode) ? O_DIRECTORY : 0);
        const int child = ::openat(fd, name.c_str(), flags);
        bool ok = child >= 0;
        if (ok && S_ISDIR(st.st_mode)) {
            ok = flushTreeAt(child, shown / name, failure);
            ::close(child);
            if (!ok) return false;
            continue;
        }
        ok = ok && ::fsync(child) == 0;
        const int error = errno;
        if (child >= 0) ::close(child);
        if (!ok) {
            failure = {DirectoryReplacement::Step::flush, shown / name, reason(error)};
            return false;
        }
    }
    if (::fsync(fd) != 0) {
        failure = {DirectoryReplacement::Step::flush, shown, reason(errno)};
        return false;
    }
    return true;
}

// The parent directories this process holds locked, shared by the replacements in each.
struct HeldDirectory {
    dev_t dev;
    ino_t ino;
    int fd;
    int users;
};
std::vector<HeldDirectory> heldDirectories;

// Opens and locks `dir` (waiting for another process that holds it); -1 when it cannot be
// opened. Where the file system has no locks, the directory is used without one.
int holdDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    for (HeldDirectory& h : heldDirectories)
        if (h.dev == st.st_dev && h.ino == st.st_ino) {
            ::close(fd);
            ++h.users;
            return h.fd;
        }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    heldDirectories.push_back({st.st_dev, st.st_ino, fd, 1});
    return fd;
}

void releaseDirectory(int fd) {
    for (auto it = heldDirectories.begin(); it != heldDirectories.end(); ++it)
        if (it->fd == fd) {
            if (--it->users == 0) {
                ::close(fd); // and the lock with it
                heldDirectories.erase(it);
            }
            return;
        }
}

// The system cannot exchange two names on this file system.
bool noExchange(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

} // namespace

void setDirectoryReplacementForTests(DirectoryStepHook hook, bool exchange) {
    directoryHook = hook;
    directoryExchange = exchange;
}

DirectoryReplacement::DirectoryReplacement(fs::path target, Existing existing)
    : target_(std::move(target)), existing_(existing) {
    name_ = target_.filename().string();
    freshName_ = "." + name_ + ".duvnew";
    asideName_ = "." + name_ + ".duvold";
    fresh_ = target_.parent_path() / freshName_;
}

DirectoryReplacement::~DirectoryReplacement() {
    finish();
}

bool DirectoryReplacement::begin(Failure& failure) {
    if (state_ != State::idle || name_.empty() || name_ == "." || name_ == "..") {
        failure = {Step::create, fresh_, reason(EINVAL)};
        return false;
    }
    const fs::path parent = target_.parent_path().empty() ? "." : target_.parent_path();
    parent_ = holdDirectory(parent);
    if (parent_ < 0) {
        failure = {Step::create, fresh_, reason(errno)};
        return false;
    }
    // What an interrupted replacement left: an old directory moved aside goes back when the
    // target is missing (the kill came between the two renames); any other leftover is the
    // old directory of a finished replacement or a new one never put in place.
    if (existsAt(parent_, asideName_) && !existsAt(parent_, name_) &&
        ::renameat(parent_, asideName_.c_str(), parent_, name_.c_str()) == 0)
        (void)::fsync(parent_);
    if (existsAt(parent_, name_)) removeEntryAt(parent_, asideName_);
    removeEntryAt(parent_, freshName_);
    if (::mkdirat(parent_, freshName_.c_str(), 0777) != 0) {
        failure = {Step::create, fresh_, reason(errno)};
        releaseDirectory(parent_);
        parent_ = -1;
        return false;
    }
    state_ = State::begun;
    directoryStep(0);
    return true;
}

bool DirectoryReplacement::swapIn(Failure& failure) {
    if (state_ != State::begun) {
        failure = {Step::move, target_, reason(EINVAL)};
        return false;
    }
    {
        const int fd =
            ::openat(parent_, freshName_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            failure = {Step::flush, fresh_, reason(errno)};
            return false;
        }
        const bool flushed = flushTreeAt(fd, fresh_, failure);
        ::close(fd);
        if (!flushed) return false;
    }
    int step = 1;
    directoryStep(step);
    const char* fresh = freshName_.c_str();
    const char* target = name_.c_str();
    const char* aside = asideName_.c_str();
    if (!existsAt(parent_, name_)) {
        // Nothing to replace: the new directory is renamed in, never over something that
        // appeared meanwhile.
        int done = ::renameat2(parent_, fresh, parent_, target, RENAME_NOREPLACE);
        if (done != 0 && noExchange(errno)) done = ::renameat(parent_, fresh, parent_, target);
        if (done != 0) {
            failure = {Step::move, target_, reason(errno)};
            return false;
        }
        state_ = State::created;
    } else if (existing_ == Existing::refused) {
        failure = {Step::move, target_, reason(EEXIST)};
        return false;
    } else if (directoryExchange &&
               ::renameat2(parent_, fresh, parent_, target, RENAME_EXCHANGE) == 0) {
        state_ = State::exchanged; // the old directory under the new one's name
    } else if (directoryExchange && !noExchange(errno)) {
        failure = {Step::aside, target_, reason(errno)};
        return false;
    } else {
        if (::renameat(parent_, target, parent_, aside) != 0) {
            failure = {Step::aside, target_, reason(errno)};
            return false;
        }
        directoryStep(++step);
        if (::renameat(parent_, fresh, parent_, target) != 0) {
            failure = {Step::move, target_, reason(errno)};
            if (::renameat(parent_, aside, parent_, target) == 0) (void)::fsync(parent_);
            return false;
        }
        state_ = State::movedAside;
    }
    (void)::fsync(parent_);
    directoryStep(++step);
    return true;
}

void DirectoryReplacement::undo() {
    const char* fresh = freshName_.c_str();
    const char* target = name_.c_str();
    switch (state_) {
    case State::idle:
    case State::begun: return;
    case State::exchanged:
        if (::renameat2(parent_, fresh, parent_, target, RENAME_EXCHANGE) != 0) return;
        break;
    case State::movedAside:
        // The new one out of the way first: a kill between the renames leaves the target
        // missing and the old one aside, which the next begin puts back.
        if (::renameat(parent_, target, parent_, fresh) != 0) return;
        if (::renameat(parent_, asideName_.c_str(), parent_, target) != 0) {
            (void)::renameat(parent_, fresh, parent_, target);
            return;
        }
        break;
    case State::created:
        if (::renameat(parent_, target, parent_, fresh) != 0) return;
        break;
    }
    (void)::fsync(parent_);
    state_ = State::begun; // what remains beside the target goes with finish
}

void DirectoryReplacement::finish() {
    if (state_ == State::idle) return;
    const bool swapped = state_ != State::begun;
    removeEntryAt(parent_, freshName_);
    // With the target missing the old directory aside is all there is: the next begin puts it
    // back.
    if (existsAt(parent_, name_)) removeEntryAt(parent_, asideName_);
    if (swapped) directoryStep(state_ == State::movedAside ? 4 : 3);
    releaseDirectory(parent_);
    parent_ = -1;
    state_ = State::idle;
}

namespace {

const std::string_view scratchMarker = ".duvscratch";

// True for ".<prefix>.duvscratch<digits>".
bool isScratchName(std::string_view name) {
    const std::size_t at = name.rfind(scratchMarker);
    if (name.empty() || name.front() != '.' || at == std::string_view::npos || at < 2) return false;
    const std::string_view digits = name.substr(at + scratchMarker.size());
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

void removeAbandonedScratchDirectories(const fs::path& parent) {
    const int dirfd =
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return;
    for (const std::string& name : entriesAt(dirfd)) {
        if (!isScratchName(name)) continue;
        const int fd =
            ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // not a directory (or a link): not one of ours
        // A living run holds its directory locked.
        const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (abandoned) removeEntryAt(dirfd, name);
    }
    ::close(dirfd);
}

ScratchDirectory::~ScratchDirectory() {
    if (fd_ < 0) return;
    const int dirfd = ::open(path_.parent_path().empty() ? "." : path_.parent_path().c_str(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        removeEntryAt(dirfd, path_.filename().string());
        ::close(dirfd);
    }
    ::close(fd_);
}

bool ScratchDirectory::create(const fs::path& parent, std::string_view prefix, std::string& why) {
    removeAbandonedScratchDirectories(parent);
    const std::string name =
        "." + std::string(prefix) + std::string(scratchMarker) + std::to_string(::getpid());
    const fs::path path = (parent.empty() ? fs::path(".") : parent) / name;
    if (::mkdir(path.c_str(), 0700) != 0) {
        why = reason(errno);
        return false;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        why = reason(errno);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ::rmdir(path.c_str());
        return false;
    }
    path_ = path;
    return true;
}

bool writeNewFile(const std::filesystem::path& path, std::string_view content, std::string& why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace duv
