#pragma once
// One writer at a time in a league directory: an advisory lock (flock) on DUV.LCK there. Every
// program that changes the league's files holds it for its whole read-modify-write; the
// holder's description is written into the lock file, so a program that is refused can say
// who holds it. The lock file is removed again when the lock is released.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace duv {

// The lock file's name in the league directory.
inline constexpr const char* leagueLockName = "DUV.LCK";
// A second lock, DUV.RUN, held for the whole of a long run that writes the league week by week
// (`duv season`, `duv playoffs`) and by `duvstats new-season`: such a run takes DUV.LCK only
// while it writes a week, so that the programs that read the league wait for a week, never for
// the run, while a second long run is refused. It is always taken before DUV.LCK.
inline constexpr const char* longRunLockName = "DUV.RUN";
enum class LockFile { writes, longRun };

class LeagueLock {
  public:
    // Takes the lock or returns nullopt with `holder` set to who holds it, e.g. "duv season
    // (process 123)". `who` names this program and what it does ("duv season").
    static std::optional<LeagueLock> tryAcquire(const std::filesystem::path& dir,
                                                const std::string& who, std::string& holder,
                                                LockFile file = LockFile::writes);
    // Waits for the lock; `keepWaiting(holder)` is asked about once a second while another
    // program holds it; nullopt when it says stop (or at once when the lock file cannot be
    // made: see leagueCannotBeWritten).
    static std::optional<LeagueLock>
    acquire(const std::filesystem::path& dir, const std::string& who,
            const std::function<bool(const std::string&)>& keepWaiting);

    LeagueLock(LeagueLock&& other) noexcept;
    LeagueLock& operator=(LeagueLock&& other) noexcept;
    LeagueLock(const LeagueLock&) = delete;
    LeagueLock& operator=(const LeagueLock&) = delete;
    ~LeagueLock();

  private:
    LeagueLock(int fd, std::filesystem::path path);
    void release() noexcept;
    int fd_ = -1;
    long owner_ = 0; // the process that took it (a forked child must not remove the file)
    std::filesystem::path path_;
};

// True when `holder` (from a refused tryAcquire or acquire) says that the lock file cannot be
// made because the directory is missing or cannot be written: then no program can write the
// league either. An interactive program goes on and lets its writes report the fault.
bool leagueCannotBeWritten(const std::string& holder);

// "The league directory is in use by <holder>" (or, when the lock file cannot be made, why).
std::string leagueInUseMessage(const std::string& holder);

} // namespace duv
