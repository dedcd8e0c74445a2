#include "common/league_dir.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace duv {

namespace fs = std::filesystem;

std::string LeagueDir::describe() const {
    switch (source) {
    case Source::option: return "given by --dir";
    case Source::environment: return "given by DUV_HOME";
    case Source::currentDir: return "the current directory";
    case Source::userDir: return "the user's league directory";
    }
    return "";
}

// The first match wins. A directory from --dir or DUV_HOME is taken without asking holdsLeague, so
// a wrong one shows up only when it is entered or read, and never falls through to the next
// choice.
LeagueDir chooseLeagueDir(const LeagueDirInputs& in,
                          const std::function<bool(const fs::path&)>& holdsLeague) {
    if (!in.dirOption.empty()) return {in.dirOption, LeagueDir::Source::option};
    if (!in.duvHome.empty()) return {in.duvHome, LeagueDir::Source::environment};
    if (holdsLeague(in.currentDir)) return {in.currentDir, LeagueDir::Source::currentDir};
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        return {fs::path(in.xdgDataHome) / "duv", LeagueDir::Source::userDir};
    if (!in.home.empty())
        return {fs::path(in.home) / ".local" / "share" / "duv", LeagueDir::Source::userDir};
    throw FatalError("No league directory: the current directory holds no DUV.DAT and HOME is "
                     "not set; choose one with --dir DIR or DUV_HOME");
}

LeagueDirInputs leagueDirInputs(const std::string& dirOption) {
    auto env = [](const char* name) {
        // getenv gives null for an unset variable, and a std::string must not be built from null.
        // Unset and empty therefore look the same to chooseLeagueDir.
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    LeagueDirInputs in;
    in.dirOption = dirOption;
    in.duvHome = env("DUV_HOME");
    std::error_code ec;
    in.currentDir = fs::current_path(ec);
    // The current directory may have been removed or be unreadable; "." keeps later path joins
    // relative to it.
    if (ec) in.currentDir = ".";
    in.xdgDataHome = env("XDG_DATA_HOME");
    in.home = env("HOME");
    return in;
}

std::vector<fs::path> installedDataDirs(const fs::path& exeDir) {
    std::vector<fs::path> dirs;
#ifdef DUV_BUILD_BIN_DIR
    std::error_code ec;
    // With the error code, a build directory that does not exist counts as no match instead of
    // throwing.
    if (!exeDir.empty() && fs::equivalent(exeDir, DUV_BUILD_BIN_DIR, ec))
        dirs.emplace_back(DUV_SOURCE_DATA_DIR);
#endif
    // Worked out on the text alone, without following links: /usr/bin becomes /usr/share/duv.
    if (!exeDir.empty()) dirs.push_back((exeDir / ".." / "share" / "duv").lexically_normal());
#ifdef DUV_INSTALL_DATA_DIR
    dirs.emplace_back(DUV_INSTALL_DATA_DIR);
#endif
    return dirs;
}

namespace {

FillStepHook fillHook = nullptr;

// The largest shipped file copied: the play tables and team files are a few kilobytes.
constexpr std::size_t maxShippedFileBytes = 64u << 20;

// Before each step of a fill: 0, or the error the step fails with (from a test's hook).
int beforeFillStep(int& step) {
    ++step;
    return fillHook ? fillHook(step) : 0;
}

std::string systemReason(int error) {
    if (error == ENOSPC) return "the disk is full";
    if (error == EDQUOT) return "the disk quota is used up";
    return std::strerror(error);
}

// A fill failed: names the file and, for a full disk, says so.
[[noreturn]] void fillFailed(const std::string& what, const fs::path& dir, int error) {
    throw FatalError("Cannot " + what + " in the league directory " + dir.string() + ": " +
                     systemReason(error));
}

bool standsThere(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

void syncDir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// A shipped file: its name, where it is, its bytes (read when the fill has work to do) and the
// mode it is copied with (the user's to write, whatever the installed file's mode).
struct ShippedFile {
    std::string name;
    fs::path path;
    std::string bytes;
    mode_t mode = 0644;
};

// The files of the shipped data directory, by name, DUV.DAT last: a league directory whose
// DUV.DAT is there holds every other file of the data too.
std::vector<ShippedFile> shippedFiles(const fs::path& source) {
    std::vector<ShippedFile> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const std::string name = e.path().filename().string();
        if (name == "README.md" || name.starts_with(".") || isTemporaryFileName(name)) continue;
        files.push_back({name, e.path(), {}, 0644});
    }
    std::sort(files.begin(), files.end(), [](const ShippedFile& a, const ShippedFile& b) {
        const bool lastA = a.name == "DUV.DAT", lastB = b.name == "DUV.DAT";
        return lastA != lastB ? lastB : a.name < b.name;
    });
    return files;
}

void readShipped(ShippedFile& f) {
    if (readSmallRegularFile(f.path, maxShippedFileBytes, true, f.bytes) != SmallFileRead::read)
        throw FatalError("Cannot read the installed data file " + f.path.string());
    struct stat st {};
    if (::stat(f.path.c_str(), &st) == 0) f.mode = (st.st_mode & 0777) | 0600;
}

// What stands at a shipped file's name in the league directory.
enum class Found {
    missing,
    same,    // the shipped bytes
    cut,     // a regular file holding the first part of the shipped bytes (or nothing)
    changed, // anything else: another regular file, a link, a directory
};

Found compareWithShipped(const fs::path& target, const ShippedFile& f) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return Found::missing;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > f.bytes.size())
        return Found::changed;
    std::string bytes;
    if (readSmallRegularFile(target, f.bytes.size(), false, bytes) != SmallFileRead::read)
        return Found::changed;
    if (bytes == f.bytes) return Found::same;
    return f.bytes.compare(0, bytes.size(), bytes) == 0 ? Found::cut : Found::changed;
}

// Writes a shipped file into a new temporary beside `target` and makes it durable. Returns 0
// or the system's error.
int writeShippedTemporary(const fs::path& tmp, const ShippedFile& f, int& step) {
    if (int error = beforeFillStep(step)) return error;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < f.bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, f.bytes.data() + done, f.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error = n < 0 ? errno : EIO;
        else
            done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fchmod(fd, f.mode) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(tmp.c_str());
    return error;
}

// Puts the temporary at `target`, never over a file that stands there (one made meanwhile
// is kept: EEXIST). Returns 0 or the system's error.
int placeNew(const fs::path& tmp, const fs::path& target, int& step) {
    if (int error = beforeFillStep(step)) return error;
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    // A file system without the exchange flags: a link never replaces either.
    if (::link(tmp.c_str(), target.c_str()) == 0) {
        ::unlink(tmp.c_str());
        return 0;
    }
    if (errno == EEXIST) return errno;
    if (standsThere(target)) return EEXIST;
    return ::rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// The first free name of NAME.damaged, NAME.damaged2, ...
fs::path damagedName(const fs::path& target) {
    for (int n = 1;; ++n) {
        fs::path aside = target;
        aside += n == 1 ? std::string(".damaged") : ".damaged" + std::to_string(n);
        if (!standsThere(aside)) return aside;
    }
}

// What the marker of an unfinished fill holds once the fill began in a directory without any
// of the data: everything of the data there since is the fill's own.
constexpr std::string_view fillBegun = "DUV FILL 1\nbegun in an empty directory\n";

// The fill's lock: an advisory lock on the marker of an unfinished fill, which is made when
// missing. Two programs starting at once take turns; the second finds the fill finished.
class FillLock {
  public:
    FillLock(const fs::path& marker, int& step) : marker_(marker) {
        const fs::path dir = marker.parent_path();
        if (int error = beforeFillStep(step))
            fillFailed("make " + marker_.filename().string(), dir, error);
        for (;;) {
            fd_ = ::open(marker.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd_ < 0) fillFailed("make " + marker_.filename().string(), dir, errno);
            while (::flock(fd_, LOCK_EX) != 0)
                if (errno != EINTR) {
                    const int error = errno;
                    ::close(fd_);
                    fillFailed("lock " + marker_.filename().string(), dir, error);
                }
            // The holder before may have removed the marker meanwhile: lock the one there.
            struct stat held {};
            struct stat there {};
            if (::fstat(fd_, &held) == 0 && ::lstat(marker.c_str(), &there) == 0 &&
                held.st_dev == there.st_dev && held.st_ino == there.st_ino)
                break;
            ::close(fd_);
        }
        std::string text(fillBegun.size() + 1, '\0');
        const ssize_t n = ::pread(fd_, text.data(), text.size(), 0);
        begun_ = n >= 0 && text.substr(0, static_cast<std::size_t>(n)) == fillBegun;
    }
    ~FillLock() { ::close(fd_); }
    FillLock(const FillLock&) = delete;
    FillLock& operator=(const FillLock&) = delete;
    // Whether a fill began here in a directory without the data and did not finish.
    bool begun() const { return begun_; }
    // Records that the fill begins in a directory without the data.
    void recordBegun() {
        const fs::path dir = marker_.parent_path();
        if (::ftruncate(fd_, 0) != 0 ||
            ::pwrite(fd_, fillBegun.data(), fillBegun.size(), 0) !=
                static_cast<ssize_t>(fillBegun.size()) ||
            ::fsync(fd_) != 0)
            fillFailed("write " + marker_.filename().string(), dir, errno);
        syncDir(dir);
        begun_ = true;
    }

  private:
    fs::path marker_;
    int fd_ = -1;
    bool begun_ = false;
};

} // namespace

void setFillStepHookForTests(FillStepHook hook) {
    fillHook = hook;
}

int fillLeagueDir(const fs::path& dir, const std::vector<fs::path>& dataDirs) {
    std::error_code ec;
    const fs::path* source = nullptr;
    for (const fs::path& d : dataDirs)
        if (fs::is_regular_file(d / "DUV.DAT", ec)) {
            source = &d;
            break;
        }
    if (!source) return 0;
    const fs::path filled = dir / filledMarkerName, filling = dir / fillingMarkerName;
    std::vector<ShippedFile> shipped = shippedFiles(*source);
    // The usual start: the fill finished and every file is there.
    auto allThere = [&] {
        for (const ShippedFile& f : shipped)
            if (!standsThere(dir / f.name)) return false;
        return true;
    };
    if (standsThere(filled) && !standsThere(filling) && allThere()) return 0;
    auto allMissing = [&] {
        for (const ShippedFile& f : shipped)
            if (standsThere(dir / f.name)) return false;
        return true;
    };

    fs::create_directories(dir, ec);
    if (ec)
        throw FatalError("Cannot create the league directory " + dir.string() + ": " +
                         systemReason(ec.value()));
    // A directory no one can write, with every file there, is used as it stands.
    if (allThere() && ::access(dir.c_str(), W_OK) != 0) return 0;
    int step = 0;
    FillLock lock(filling, step);
    // How a file that is there but not the shipped one is taken:
    // - the fill finished (the marker of a finished fill is there): it is the user's, kept;
    // - the fill did not finish and began in a directory without the data (its marker says
    //   so): nothing but the fill wrote there, so it is moved aside and the shipped file copied;
    // - a directory filled before fills were marked: only a cut copy (the first part of the
    //   shipped file, or nothing) is taken for damaged; any other file is the user's.
    enum class Mode { finished, unfinished, unmarked };
    Mode mode = Mode::finished;
    if (!standsThere(filled)) {
        mode = Mode::unfinished;
        if (!lock.begun()) {
            if (allMissing())
                lock.recordBegun();
            else
                mode = Mode::unmarked;
        }
    }
    for (ShippedFile& f : shipped) readShipped(f);
    // With the lock held no other fill owns a temporary here.
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (!isTemporaryFileName(name)) continue;
        const std::string base = name.substr(0, name.rfind(".duvtmp"));
        const bool ours = std::any_of(shipped.begin(), shipped.end(),
                                      [&](const ShippedFile& f) { return f.name == base; }) ||
                          base == filledMarkerName;
        struct stat st {};
        if (ours && ::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(e.path().c_str());
    }
    int copied = 0;
    const std::string pid = std::to_string(::getpid());
    for (const ShippedFile& f : shipped) {
        const fs::path target = dir / f.name;
        const Found found = compareWithShipped(target, f);
        if (found == Found::same) continue;
        if (found != Found::missing) {
            const bool damaged =
                mode == Mode::unfinished || (mode == Mode::unmarked && found == Found::cut);
            if (!damaged) continue;
            const fs::path aside = damagedName(target);
            int error = beforeFillStep(step);
            if (error == 0 && ::rename(target.c_str(), aside.c_str()) != 0) error = errno;
            if (error != 0)
                fillFailed("move " + f.name + " aside as " + aside.filename().string(), dir, error);
        }
        fs::path tmp = target;
        tmp += ".duvtmp" + pid;
        if (int error = writeShippedTemporary(tmp, f, step))
            fillFailed("copy " + f.name, dir, error);
        if (int error = placeNew(tmp, target, step); error != 0) {
            ::unlink(tmp.c_str());
            if (error != EEXIST) fillFailed("copy " + f.name, dir, error);
            continue; // made meanwhile by the user: kept
        }
        syncDir(dir);
        ++copied;
    }
    if (mode != Mode::finished) {
        // Recorded once every file is in place: the next start takes the files as they are.
        ShippedFile marker{
            filledMarkerName, {}, "DUV FILL 1\nfrom " + source->string() + "\n", 0644};
        fs::path tmp = filled;
        tmp += ".duvtmp" + pid;
        int error = writeShippedTemporary(tmp, marker, step);
        if (error == 0) error = placeNew(tmp, filled, step);
        if (error != 0 && error != EEXIST) {
            ::unlink(tmp.c_str());
            fillFailed("write " + std::string(filledMarkerName), dir, error);
        }
        ::unlink(tmp.c_str());
        syncDir(dir);
    }
    (void)beforeFillStep(step);
    ::unlink(filling.c_str());
    syncDir(dir);
    return copied;
}

LeagueDir findLeagueDir(const std::string& dirOption, const fs::path& exeDir) {
    LeagueDir dir = chooseLeagueDir(leagueDirInputs(dirOption), [](const fs::path& d) {
        std::error_code ec;
        return fs::is_regular_file(d / "DUV.DAT", ec);
    });
    // Runs each time the user's directory is chosen, not just the first. Files already there are
    // skipped, so a later run only brings back missing ones. Directories from the other sources
    // are never filled.
    if (dir.source == LeagueDir::Source::userDir)
        fillLeagueDir(dir.path, installedDataDirs(exeDir));
    return dir;
}

void enterLeagueDir(const LeagueDir& dir) {
    std::error_code ec;
    // Changes the directory of the whole process. A relative dir.path would be resolved from the
    // new place if this were called again.
    fs::current_path(dir.path, ec);
    if (ec)
        throw FatalError("Cannot use the league directory " + dir.path.string() + " (" +
                         dir.describe() + "): " + ec.message() +
                         "; choose another with --dir DIR or DUV_HOME");
}

std::string withLeagueDirHint(const std::string& message, const LeagueDir& dir) {
    // Recognises the error by its wording, so this text must stay in step with the message thrown
    // for a missing file.
    if (message.find("File not found") == std::string::npos) return message;
    return message + " in " + dir.path.string() + " (" + dir.describe() +
           "); choose another league directory with --dir DIR or DUV_HOME";
}

} // namespace duv
