// The marker of a scheduled game in play: its name, its reader and its writer.
#include "season/game_in_play.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace duv {

namespace {

constexpr const char* markerSuffix = ".PLAYING";
constexpr std::string_view markerHeading = "DUV PLAYING 1";
// A marker holds four short lines.
constexpr std::size_t maxMarkerBytes = 4096;

// The marker's lines: the heading, the process, the league file, the game.
std::optional<GameInPlay> parseMarker(const std::string& text) {
    // Each line must end in a line feed, so a marker still being written is not taken for a
    // complete one.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) return std::nullopt; // cut short
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    // At most nine digits for the process: 999999999 fits even a 32-bit long, so std::stol below
    // cannot overflow, and the digit test keeps it from throwing on other text.
    if (lines.size() != 4 || lines[0] != markerHeading || lines[1].empty() || lines[1].size() > 9 ||
        !std::all_of(lines[1].begin(), lines[1].end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return GameInPlay{lines[2], std::stol(lines[1]), lines[3]};
}

// Reads by position, so the descriptor's own offset plays no part. A read error ends the text
// early, and parseMarker then rejects what is incomplete. Reading stops once the limit is passed,
// so a huge file is not loaded.
std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxMarkerBytes) break;
    }
    return text;
}

// Reads the marker at `path` when a program holds it: its contents, or a description of
// nothing better when they cannot be read (a holder still writing them).
std::optional<GameInPlay> heldMarker(const std::filesystem::path& path,
                                     const std::string& leagueFileName) {
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<GameInPlay> playing;
    // The lock, not the file's existence, tells whether a game is in play. A shared lock is tried
    // without waiting: being refused means that someone holds the exclusive one, while getting it
    // means the marker is stale, and closing the descriptor gives it up again.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK) {
        playing = parseMarker(readAll(fd));
        // The holder locks the file before writing it, so a reader may find it empty. The game is
        // still reported then, with process 0 for unknown.
        if (!playing) playing = GameInPlay{leagueFileName, 0, "a scheduled game"};
    }
    ::close(fd);
    return playing;
}

} // namespace

std::string gameInPlayFileName(const std::string& leagueFileName) {
    return leagueStem(leagueFileName) + markerSuffix;
}

std::optional<GameInPlay> scheduledGameInPlay(const std::filesystem::path& dir,
                                              const std::string& leagueFileName) {
    return heldMarker(dir / gameInPlayFileName(leagueFileName), leagueFileName);
}

std::optional<GameInPlay> scheduledGameInPlay(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string suffix = markerSuffix;
    // With `ec` given, a directory that cannot be opened yields no entries, hence no game in play.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) && isPlainFileName(name))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the marker reported the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (auto playing = heldMarker(dir / name, name.substr(0, name.size() - suffix.size())))
            return playing;
    return std::nullopt;
}

std::optional<GameInPlayMarker> GameInPlayMarker::begin(const std::filesystem::path& dir,
                                                        const std::string& leagueFileName,
                                                        const std::string& game, std::string& error,
                                                        std::optional<GameInPlay>& playing) {
    const std::string name = gameInPlayFileName(leagueFileName);
    const std::filesystem::path path = dir / name;
    playing.reset();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // No O_TRUNC: the file may belong to a running game, whose text must survive until the
        // lock is won. O_CLOEXEC keeps a program started by exec from inheriting the descriptor
        // and, with it, the lock.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "Cannot make " + name + ": " + std::strerror(errno);
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = "Cannot make " + name + ": not a regular file";
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved at once, because the calls that follow may change errno.
            const int why = errno;
            if (why == EWOULDBLOCK) {
                playing = parseMarker(readAll(fd));
                if (!playing) playing = GameInPlay{leagueFileName, 0, "a scheduled game"};
                error = playing->game + " is being played" +
                        (playing->pid > 0 ? " (process " + std::to_string(playing->pid) + ")"
                                          : std::string());
            } else {
                error = "Cannot lock " + name + ": " + std::strerror(why);
            }
            ::close(fd);
            return std::nullopt;
        }
        // Removed by its last holder between our open and our lock: try the name's file.
        struct stat now {};
        // A lock on a file that has lost its name protects nothing, since another program could
        // create and lock a new file there. Device and inode are therefore compared with what the
        // name now leads to, and a mismatch starts over.
        if (::lstat(path.c_str(), &now) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev) {
            ::close(fd);
            continue;
        }
        // A stale marker is overwritten.
        const std::string text = std::string(markerHeading) + "\n" + std::to_string(::getpid()) +
                                 "\n" + leagueFileName + "\n" + game + "\n";
        // Emptied first, or a shorter text would leave the tail of a longer old one behind and
        // parseMarker would reject the marker.
        if (::ftruncate(fd, 0) != 0 ||
            ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            error = "Cannot write " + name + ": " + std::strerror(errno);
            ::unlink(path.c_str());
            ::close(fd);
            return std::nullopt;
        }
        // The object takes over the descriptor, and the lock lasts as long as it stays open.
        return GameInPlayMarker(fd, path);
    }
    error = "Cannot make " + name;
    return std::nullopt;
}

GameInPlayMarker::GameInPlayMarker(int fd, std::filesystem::path path)
    : fd_(fd), path_(std::move(path)) {}

GameInPlayMarker::GameInPlayMarker(GameInPlayMarker&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
    // The moved-from object must own nothing, or its destructor would remove the marker of a game
    // still in play.
    other.fd_ = -1;
}

GameInPlayMarker& GameInPlayMarker::operator=(GameInPlayMarker&& other) noexcept {
    if (this != &other) {
        // Gives up the marker held so far before taking the other; otherwise its descriptor would
        // leak and its lock would stay.
        release();
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

GameInPlayMarker::~GameInPlayMarker() {
    release();
}

void GameInPlayMarker::release() noexcept {
    // -1 means nothing is held, so releasing twice or after a move does nothing. The name goes
    // before the lock: in the other order a program could lock the file in between and have its
    // marker removed. One that already has the file open finds the mismatch in begin and tries
    // again.
    if (fd_ < 0) return;
    // Removed while still held, as the league's lock is.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

} // namespace duv
