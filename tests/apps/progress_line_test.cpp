// The progress line of the long commands as a user sees it: on a terminal (a pseudo-terminal
// holding standard input, output and error) it is drawn and always cleared before anything
// else is written; with standard error in a file, or with --quiet, there is none; and what
// the command writes is the same byte for byte.
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

struct Written {
    int status = -1;
    std::string out, err;
    std::string screen; // what a terminal received
};

bool built() {
    return fs::exists(fs::path(DUV_BIN_DIR) / "duv") &&
           fs::exists(fs::path(DUV_BIN_DIR) / "duvstats");
}

std::vector<std::string> words(const std::string& program, const std::string& args) {
    std::vector<std::string> w{(fs::path(DUV_BIN_DIR) / program).string()};
    std::istringstream in(args);
    for (std::string a; in >> a;) w.push_back(a);
    return w;
}

int exitStatus(int raw) {
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// `program args` in `dir`, standard output and error each into a file.
Written runToFiles(const fs::path& dir, const std::string& program, const std::string& args) {
    std::string command = "cd \"" + dir.string() + "\" &&";
    for (const std::string& w : words(program, args)) command += " \"" + w + "\"";
    command += " </dev/null >run.out 2>run.err";
    Written r;
    r.status = exitStatus(std::system(command.c_str()));
    std::ifstream out(dir / "run.out", std::ios::binary), err(dir / "run.err", std::ios::binary);
    r.out.assign(std::istreambuf_iterator<char>(out), {});
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    fs::remove(dir / "run.out");
    fs::remove(dir / "run.err");
    return r;
}

// `program args` in `dir` on a raw 80x25 pseudo-terminal: every byte as the program wrote it.
// With `outToFile`, standard output goes into a file instead (`out`).
Written runOnTerminal(const fs::path& dir, const std::string& program, const std::string& args,
                      bool outToFile = false) {
    const std::vector<std::string> w = words(program, args);
    std::vector<char*> argv;
    for (const std::string& a : w) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string where = dir.string();
    termios mode{};
    ::cfmakeraw(&mode);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, &mode, &size);
    Written r;
    if (pid < 0) return r;
    if (pid == 0) {
        if (::chdir(where.c_str()) != 0) ::_exit(127);
        if (outToFile) {
            const int fd = ::open("run.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(127);
            ::close(fd);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0)
            r.screen.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // EIO once the program has ended
    }
    ::close(master);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    r.status = exitStatus(raw);
    if (outToFile) {
        std::ifstream out(dir / "run.out", std::ios::binary);
        r.out.assign(std::istreambuf_iterator<char>(out), {});
        out.close();
        fs::remove(dir / "run.out");
    }
    return r;
}

// What a terminal received, told apart: the progress lines drawn (each a carriage return and
// the line, blanks after it), the clears (a carriage return, blanks, a carriage return) and
// the rest, which must never come while a line is shown.
struct OnScreen {
    std::string rest;
    std::vector<std::string> lines;
    int clears = 0;
    bool mixed = false;     // something else written over a line shown
    bool leftShown = false; // a line still shown at the end
};

OnScreen split(const std::string& s) {
    OnScreen o;
    bool shown = false;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '\r') {
            if (shown) o.mixed = true;
            o.rest += s[i++];
            continue;
        }
        const std::size_t next = s.find('\r', i + 1);
        const std::string segment =
            s.substr(i + 1, next == std::string::npos ? next : next - i - 1);
        if (next != std::string::npos && segment.find_first_not_of(' ') == std::string::npos) {
            shown = false; // a clear
            ++o.clears;
            i = next + 1;
            continue;
        }
        const std::size_t end = std::min(next, s.find('\n', i + 1));
        std::string line = s.substr(i + 1, end == std::string::npos ? end : end - i - 1);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        o.lines.push_back(line);
        shown = true;
        i = end == std::string::npos ? s.size() : end;
    }
    o.leftShown = shown;
    return o;
}

using Steps = std::vector<std::pair<std::string, std::string>>;

// A fresh copy of the shipped league, put through `setUp` (commands run with their output in
// files).
struct League {
    TempDir dir{"progress-line"};
    explicit League(const Steps& setUp) {
        for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
        for (const auto& [program, args] : setUp) runToFiles(dir.path, program, args);
    }
};

// The league's files, but for the time of day each fold was made at.
duv::testing::Files leagueFiles(const fs::path& dir) {
    duv::testing::Files files = duv::testing::snapshot(dir);
    if (auto log = files.find("FOLDS.LOG"); log != files.end())
        log->second = std::regex_replace(log->second, std::regex("\t[0-9TZ:-]+\n"), "\n");
    return files;
}

} // namespace

TEST(ProgressLine, OnATerminalItIsDrawnAndClearedBeforeOutputAndNeverChangesIt) {
    if (!built()) GTEST_SKIP() << "duv and duvstats are not built";
    const Steps played = {{"duv", "season --seed 2 --no-win-probability"}};
    const Steps scheduled = {{"duv", "schedule --seed 3"}};
    struct Case {
        Steps setUp;
        std::string program, args, what;
    } cases[] = {
        {{}, "duv", "simulate --games 4 --seed 5", "games"}, // a line of output per game
        {{}, "duv", "simulate --games 40 --seed 5 --summary --jobs 3", "games"},
        {{}, "duv", "season --seed 7 --no-win-probability", "games"},
        {scheduled, "duv", "season --seed 8 --weeks 3 --no-win-probability --no-odds", "games"},
        {played, "duvstats", "site --out site", "(pages built|files written)"},
    };
    for (const Case& c : cases) {
        const std::string name = c.program + " " + c.args;
        League plain(c.setUp), shown(c.setUp), quiet(c.setUp);
        const Written file = runToFiles(plain.dir.path, c.program, c.args);
        ASSERT_EQ(file.status, 0) << name << ": " << file.err;
        EXPECT_EQ(file.err, "") << name << ": standard error in a file gets no line";

        const Written terminal = runOnTerminal(shown.dir.path, c.program, c.args);
        EXPECT_EQ(terminal.status, 0) << name;
        const OnScreen screen = split(terminal.screen);
        EXPECT_EQ(screen.rest, file.out) << name;
        ASSERT_FALSE(screen.lines.empty()) << name << ": no line drawn";
        const std::regex line("[0-9]+/[0-9]+ " + c.what +
                              "  [0-9]+%(  [0-9.]+/s(  [0-9:]+ left)?)?");
        for (const std::string& l : screen.lines)
            EXPECT_TRUE(std::regex_match(l, line)) << name << ": " << l;
        EXPECT_FALSE(screen.mixed) << name << ": written over the line";
        EXPECT_FALSE(screen.leftShown) << name << ": the line is left at the end";
        EXPECT_TRUE(leagueFiles(plain.dir.path) == leagueFiles(shown.dir.path))
            << name << ": the league's files differ";

        const Written silent = runOnTerminal(quiet.dir.path, c.program, c.args + " --quiet");
        EXPECT_EQ(silent.status, 0) << name;
        EXPECT_EQ(silent.screen, file.out) << name << " --quiet";
    }
}

TEST(ProgressLine, WithOutputInAFileTheLineStaysUpBetweenItsLines) {
    if (!built()) GTEST_SKIP() << "duv and duvstats are not built";
    // A line of output per game, a week's results at a time: none of it reaches the screen,
    // so the line is cleared only when the command ends.
    struct Case {
        Steps setUp;
        std::string args;
    } cases[] = {
        {{}, "simulate --games 400 --seed 5"},
        {{{"duv", "schedule --seed 3"}},
         "season --seed 8 --weeks 4 --no-win-probability --no-odds"},
    };
    for (const auto& [setUp, args] : cases) {
        League plain(setUp), shown(setUp);
        const Written file = runToFiles(plain.dir.path, "duv", args);
        ASSERT_EQ(file.status, 0) << args << ": " << file.err;
        const Written terminal = runOnTerminal(shown.dir.path, "duv", args, true);
        EXPECT_EQ(terminal.status, 0) << args;
        EXPECT_EQ(terminal.out, file.out) << args;
        const OnScreen screen = split(terminal.screen);
        EXPECT_EQ(screen.rest, "") << args;
        EXPECT_FALSE(screen.lines.empty()) << args;
        EXPECT_EQ(screen.clears, 1) << args;
        EXPECT_FALSE(screen.leftShown) << args;
    }
}
