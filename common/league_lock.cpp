#include "common/league_lock.hpp"

#include "common/errors.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace duv {

namespace {

// What a holder wrote into the lock file, as a message may show it. A holder writes its name
// just after it takes the lock: a file found empty is read again for a little while.
std::string readHolder(int fd) {
    std::string text;
    for (int attempt = 0; attempt < 25 && text.empty(); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        char buffer[200];
        ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (std::size_t nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    }
    return text.empty() ? std::string("another program") : messageText(text, 80);
}

// What a holder text says (after the lock file's name) when the lock could not be taken at all.
const std::string cannotLock = " cannot be made: ";

} // namespace

LeagueLock::LeagueLock(int fd, std::filesystem::path path)
    : fd_(fd), owner_(static_cast<long>(::getpid())), path_(std::move(path)) {}

LeagueLock::LeagueLock(LeagueLock&& other) noexcept
    : fd_(other.fd_), owner_(other.owner_), path_(std::move(other.path_)) {
    other.fd_ = -1;
}

LeagueLock& LeagueLock::operator=(LeagueLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        owner_ = other.owner_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

LeagueLock::~LeagueLock() {
    release();
}

void LeagueLock::release() noexcept {
    if (fd_ < 0) return;
    // Removed while still held: a program that opens the name afterwards makes a new file and
    // locks that; one that opened the old file finds it gone once it holds it, and tries again.
    if (owner_ == static_cast<long>(::getpid())) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

std::optional<LeagueLock> LeagueLock::tryAcquire(const std::filesystem::path& dir,
                                                 const std::string& who, std::string& holder,
                                                 LockFile file) {
    const std::string lockName = file == LockFile::writes ? leagueLockName : longRunLockName;
    const std::filesystem::path path = dir / lockName;
    for (int attempt = 0; attempt < 100; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0) {
            const int error = errno;
            // A directory no one can write to: no writer can be at work in it.
            if (error == ENOENT || error == EACCES || error == EROFS || error == EPERM ||
                error == ENOTDIR)
                holder = lockName + cannotLock + std::strerror(error);
            else
                holder = "an unknown program (" + lockName +
                         " cannot be opened: " + std::strerror(error) + ")";
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            holder = "an unknown program (" + lockName + " is not a plain file)";
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK || error == EINTR) {
                holder = readHolder(fd);
                ::close(fd);
                return std::nullopt;
            }
            ::close(fd);
            holder = "an unknown program (" + lockName +
                     " cannot be locked: " + std::strerror(error) + ")";
            return std::nullopt;
        }
        // The file may have been removed by its last holder between our open and our lock:
        // then the lock is on a file nobody else will find. Try again with the name's file.
        struct stat now {};
        if (::lstat(path.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        const std::string description = who + " (process " + std::to_string(::getpid()) + ")\n";
        if (::ftruncate(fd, 0) == 0 &&
            ::pwrite(fd, description.data(), description.size(), 0) < 0) {
            // The description is for messages only; the lock holds without it.
        }
        return LeagueLock(fd, path);
    }
    holder = "another program";
    return std::nullopt;
}

std::optional<LeagueLock>
LeagueLock::acquire(const std::filesystem::path& dir, const std::string& who,
                    const std::function<bool(const std::string&)>& keepWaiting) {
    for (;;) {
        std::string holder;
        if (auto lock = tryAcquire(dir, who, holder)) return lock;
        if (leagueCannotBeWritten(holder)) return std::nullopt; // waiting does not help
        if (!keepWaiting(holder)) return std::nullopt;
        // Asked about once a second; the lock is tried again at short intervals in between.
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (auto lock = tryAcquire(dir, who, holder)) return lock;
        }
    }
}

bool leagueCannotBeWritten(const std::string& holder) {
    for (const char* name : {leagueLockName, longRunLockName})
        if (holder.rfind(name + cannotLock, 0) == 0) return true;
    return false;
}

std::string leagueInUseMessage(const std::string& holder) {
    if (leagueCannotBeWritten(holder)) return "The league directory cannot be locked: " + holder;
    return "The league directory is in use by " + holder;
}

} // namespace duv
