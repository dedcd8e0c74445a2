/*
 * Mirrors the Screen buffer to a curses terminal, reads keys from it and runs a program body on
 * top of both. A change to the screen calls screenChanged, which collects waiting keys and flushes
 * unless the last flush was under 30 ms ago; flush sends just the cells that differ from shadow_.
 * waitKey flushes first, then serves typedAhead_ before it reads new keys. restore undoes start,
 * and the process-wide flag lets the signal and terminate handlers give the terminal back as well.
 */
#include "common/terminal/terminal.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/errors.hpp"
#include "common/recording.hpp"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <langinfo.h>
#include <memory>
#include <string>
#include <vector>

// Both must stand before curses.h. Without the first, curses defines macros with common names such
// as clear, which would rewrite methods of that name; the second brings in the wide-character
// calls.
#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace duv {

namespace {

// Signal handlers cannot reach the Terminal object, so whether curses owns the terminal is
// kept here: it is the one piece of process-wide state of the backend.
volatile std::sig_atomic_t cursesActive = 0;

constexpr int ctrlC = 3;
// Holds back only the flushes caused by screen changes; refresh and a wait for a key flush at
// once.
constexpr auto flushInterval = std::chrono::milliseconds(30);
constexpr int typeAheadLimit = 15; // as many keys as the PC keyboard buffer held
constexpr int failedReadLimit = 8; // reads in a row that fail: the input has ended

// The flag drops before endwin, so a second call, even from a signal during endwin, does nothing.
void giveBackTerminal() {
    if (cursesActive) {
        cursesActive = 0;
        endwin();
    }
}

// Termination and fatal signals: give the terminal back, then die of the same signal.
const int deadlySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                             SIGBUS, SIGFPE,  SIGILL, SIGABRT};

// With the default action back in place the raised signal ends the process instead of coming here
// again. It is blocked while the handler runs and takes effect on return.
extern "C" void onDeadlySignal(int sig) {
    giveBackTerminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::terminate_handler previousTerminate = nullptr;

// The terminal goes back first, so that what the earlier handler prints lands on the normal
// screen. abort covers an earlier handler that is missing or returns.
void onTerminate() {
    giveBackTerminal();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onDeadlySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int sig : deadlySignals) sigaction(sig, &action, nullptr);
    std::terminate_handler previous = std::set_terminate(onTerminate);
    // A second start finds onTerminate already installed; keeping it as the previous handler would
    // make it call itself without end.
    if (previous != onTerminate) previousTerminate = previous;
}

// Sets the default actions, not those in force before start. The terminate handler stays, and with
// cursesActive at 0 it just passes the call on.
void removeSignalHandlers() {
    for (int sig : deadlySignals) std::signal(sig, SIG_DFL);
}

// The PC's colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey) in curses' order.
constexpr short cursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Without a UTF-8 locale the line characters come from the terminal's alternate set and the
// rest from plain ASCII.
const cchar_t* fallbackLine(std::uint8_t ch) {
    // Double and mixed lines share the single-line shapes: 186 gives the same line as 179. Null
    // sends drawCell on to fallbackAscii.
    switch (ch) {
    case 179:
    case 186: return WACS_VLINE;
    case 196:
    case 205: return WACS_HLINE;
    case 218:
    case 201:
    case 213:
    case 214: return WACS_ULCORNER;
    case 191:
    case 187:
    case 184:
    case 183: return WACS_URCORNER;
    case 192:
    case 200:
    case 212:
    case 211: return WACS_LLCORNER;
    case 217:
    case 188:
    case 190:
    case 189: return WACS_LRCORNER;
    case 195:
    case 204:
    case 198:
    case 199: return WACS_LTEE;
    case 180:
    case 185:
    case 181:
    case 182: return WACS_RTEE;
    case 194:
    case 203:
    case 209:
    case 210: return WACS_TTEE;
    case 193:
    case 202:
    case 207:
    case 208: return WACS_BTEE;
    case 197:
    case 206:
    case 216:
    case 215: return WACS_PLUS;
    case 176:
    case 177:
    case 178: return WACS_CKBOARD;
    case 219: return WACS_BLOCK;
    default: return nullptr;
    }
}

wchar_t fallbackAscii(std::uint8_t ch) {
    switch (ch) {
    case 24: return L'^';
    case 25: return L'v';
    case 26:
    case 16: return L'>';
    case 27:
    case 17: return L'<';
    case 0:
    case 255: return L' ';
    default: break;
    }
    if (ch >= 32 && ch < 127) return static_cast<wchar_t>(ch);
    return L'?';
}

} // namespace

Terminal::Terminal(Screen& screen) : screen_(screen) {}

Terminal::~Terminal() {
    restore();
}

void Terminal::start() {
    if (active_) return;
    // The locale must be set before curses starts, because curses takes the character encoding
    // from it.
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

    // newterm reports failure by a null result, where initscr would end the program.
    if (!newterm(nullptr, stdout, stdin)) {
        const char* term = std::getenv("TERM");
        throw FatalError(std::string("Cannot use the terminal (TERM=") + (term ? term : "") +
                         "); run this program in an 80x25 or larger colour terminal");
    }
    // Set as soon as curses owns the terminal, so that restore and the handlers can undo it if a
    // later step fails.
    active_ = true;
    cursesActive = 1;
    installSignalHandlers();

    // raw delivers Ctrl-C as character 3 instead of a signal, which readKey relies on. keypad
    // joins escape sequences into single key codes, and the 25 ms is how long a lone Escape waits
    // to be told from one.
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    set_escdelay(25);
    curs_set(0);

    if (has_colors()) {
        start_color();
        // Pairs run from 1 to 1 + 7 * 16 + 15 = 128, so 129 are needed with pair 0. A bright
        // foreground is the base colour plus 8: 12 becomes COLOR_RED + 8.
        if (COLORS >= 16 && COLOR_PAIRS >= 129) {
            colours_ = ColourMode::sixteen;
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 16; ++fg)
                    init_pair(static_cast<short>(1 + bg * 16 + fg),
                              static_cast<short>(cursesColour[fg & 7] + (fg & 8)),
                              cursesColour[bg]);
        } else if (COLOR_PAIRS >= 65) {
            colours_ = ColourMode::eight;
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 8; ++fg)
                    init_pair(static_cast<short>(1 + bg * 8 + fg), cursesColour[fg],
                              cursesColour[bg]);
        } else if (COLOR_PAIRS >= 64) {
            // Pair 0 is fixed to the default colours: make those light grey on black and let
            // it stand for that combination.
            colours_ = ColourMode::eightWithDefault;
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 8; ++fg) {
                    // XOR with 7 puts light grey on black (7) on pair 0 and black on black (0) on
                    // pair 7. Each combination still has its own number in 0..63.
                    int pair = (bg * 8 + fg) ^ 7;
                    if (pair != 0)
                        init_pair(static_cast<short>(pair), cursesColour[fg], cursesColour[bg]);
                }
        }
    }

    // Both callbacks hold this object's address, so restore must clear them before the object
    // goes.
    screen_.onChange = [this] { screenChanged(); };
    screen_.onRefresh = [this] { flush(); };
    redrawAll();
}

// The destructor calls this too; a second call returns at once. The callbacks go before curses
// ends, so later writes to the screen no longer reach it.
void Terminal::restore() {
    if (!active_) return;
    active_ = false;
    screen_.onChange = nullptr;
    screen_.onRefresh = nullptr;
    giveBackTerminal();
    removeSignalHandlers();
    std::fflush(stdout);
}

// Must number the pairs exactly as start made them. Foreground 14 on background 1 gives 1 + 16 +
// 14 = 31 with sixteen colours, 1 + 8 + 6 = 15 with eight, and 14 ^ 7 = 9 with the default pair.
// The brightness lost by `fg & 7` comes back as bold in drawCell.
int Terminal::colourPair(int fg, int bg) const {
    switch (colours_) {
    case ColourMode::sixteen: return 1 + bg * 16 + fg;
    case ColourMode::eight: return 1 + bg * 8 + (fg & 7);
    case ColourMode::eightWithDefault: return (bg * 8 + (fg & 7)) ^ 7;
    case ColourMode::mono: break;
    }
    return 0;
}

void Terminal::drawCell(int row, int col, const Cell& cell) {
    attr_t attrs = A_NORMAL;
    int fg = cell.fg & 15, bg = cell.bg & 7;
    if (colours_ != ColourMode::sixteen && (fg & 8)) attrs |= A_BOLD;
    if (colours_ == ColourMode::mono && bg != 0) attrs |= A_REVERSE;
    short pair = static_cast<short>(colourPair(fg, bg));

    cchar_t cc{};
    if (utf8_) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
        setcchar(&cc, text, attrs, pair, nullptr);
    } else if (const cchar_t* line = fallbackLine(cell.ch)) {
        cc = *line;
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t lineAttrs = 0;
        short linePair = 0;
        // The ready-made line character carries attributes of its own, such as the alternate
        // character set. It is taken apart and rebuilt so that these stay while the cell's
        // attributes and pair are added.
        getcchar(line, text, &lineAttrs, &linePair, nullptr);
        setcchar(&cc, text, lineAttrs | attrs, pair, nullptr);
    } else {
        wchar_t text[2] = {fallbackAscii(cell.ch), L'\0'};
        setcchar(&cc, text, attrs, pair, nullptr);
    }
    // Writing the bottom-right cell of the terminal reports an error although it is drawn.
    mvwadd_wch(stdscr, row - 1, col - 1, &cc);
}

bool Terminal::tooSmall() const {
    int h = 0, w = 0;
    getmaxyx(stdscr, h, w);
    return h < screenRows || w < screenCols;
}

// Forgets what was shown, so the flush draws all cells, and clearok makes curses repaint the whole
// terminal instead of sending differences.
void Terminal::redrawAll() {
    for (auto& c : shadow_) c = Cell{0, 255, 255}; // matches no real cell
    werase(stdscr);
    clearok(stdscr, TRUE);
    flush();
}

void Terminal::flush() {
    if (!active_) return;
    lastFlush_ = std::chrono::steady_clock::now();
    // Must come before the loop: the wait resets shadow_, so the loop then draws the full screen
    // over the message.
    if (tooSmall()) waitUntilBigEnough();
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c) {
            Cell& seen = shadow_[static_cast<std::size_t>((r - 1) * screenCols + (c - 1))];
            const Cell& now = screen_.at(r, c);
            if (seen == now) continue;
            drawCell(r, c, now);
            seen = now;
        }
    curs_set(cursorWanted_ ? 1 : 0);
    // Curses counts from 0. With a wrap pending, col() gives 80, which keeps the cursor inside the
    // row.
    wmove(stdscr, screen_.row() - 1, screen_.col() - 1);
    wrefresh(stdscr);
}

// Returns only once the window is large enough; Ctrl-C or ended input leaves by exception.
void Terminal::waitUntilBigEnough() {
    while (tooSmall()) {
        int h = 0, w = 0;
        getmaxyx(stdscr, h, w);
        werase(stdscr);
        attr_t attrs = A_BOLD;
        short pair = static_cast<short>(colourPair(14, 0));
        std::string lines[] = {"This game needs a terminal of at least 80x25.",
                               "Please enlarge it (now " + std::to_string(w) + "x" +
                                   std::to_string(h) + ").",
                               "Ctrl-C quits."};
        int row = 0;
        for (const std::string& text : lines) {
            // Lines that do not fit a very low window are dropped, and each one is cut to the
            // width.
            if (row >= h) break;
            std::string cut = text.substr(0, static_cast<std::size_t>(w > 0 ? w : 0));
            wattr_set(stdscr, attrs, pair, nullptr);
            mvwaddnstr(stdscr, row++, 0, cut.c_str(), static_cast<int>(cut.size()));
        }
        wattr_set(stdscr, A_NORMAL, 0, nullptr);
        curs_set(0);
        wrefresh(stdscr);
        // Waits without limit; a resize arrives as a key and makes the loop measure again.
        wtimeout(stdscr, -1);
        wint_t wch = 0;
        int got = wget_wch(stdscr, &wch);
        if (got == ERR) {
            if (++failedReads_ >= failedReadLimit) throw EndOfInput{};
            continue;
        }
        failedReads_ = 0;
        if (got == OK && wch == ctrlC) throw ProgramExit{130};
        // Other keys are ignored: nothing of the game can be seen to answer them.
    }
    for (auto& c : shadow_) c = Cell{0, 255, 255};
    werase(stdscr);
    clearok(stdscr, TRUE);
}

// Returns a key of 0 or more, -1 when the read brought no usable key, or -2 when a timed read
// found nothing. A negative timeout blocks. The difference matters to pollInput, which stops at -2
// but reads on past -1.
int Terminal::readKey(int timeoutMs) {
    const bool blocking = timeoutMs < 0;
    wtimeout(stdscr, blocking ? -1 : timeoutMs);
    wint_t wch = 0;
    int got = wget_wch(stdscr, &wch);
    if (got == ERR) {
        if (!blocking) return -2;
        // Only blocking reads count as failures, since a timed one fails whenever no key comes. A
        // successful read resets the count, which waitUntilBigEnough shares.
        if (++failedReads_ >= failedReadLimit) throw EndOfInput{};
        return -1;
    }
    failedReads_ = 0;
    // Function keys and characters both arrive in wch; only `got` tells them apart, so this test
    // precedes the character switch.
    if (got == KEY_CODE_YES) {
        switch (wch) {
        case KEY_RESIZE:
            if (tooSmall()) waitUntilBigEnough();
            redrawAll();
            return -1;
        case KEY_ENTER: return key::enter;
        case KEY_RIGHT: return key::right;
        case KEY_BACKSPACE:
        case KEY_DC: return key::backspace;
        default: return -1;
        }
    }
    switch (wch) {
    case ctrlC: throw ProgramExit{130};
    case '\r':
    case '\n': return key::enter;
    case 8:
    case 127: return key::backspace;
    case 27: return key::escape;
    default: break;
    }
    if (wch < 32) return -1;
    std::uint8_t byte = unicodeToCp437(static_cast<char32_t>(wch));
    return byte == 0 ? -1 : byte;
}

// Keys beyond the fifteenth are still read and then dropped, so a Ctrl-C behind them is reached.
void Terminal::pollInput() {
    for (;;) {
        int k = readKey(0);
        if (k == -2) break;
        if (k >= 0 && static_cast<int>(typedAhead_.size()) < typeAheadLimit)
            typedAhead_.push_back(k);
    }
}

// Runs inside the Screen call that made the change, so the exception for Ctrl-C passes out through
// that call.
void Terminal::screenChanged() {
    // A change skipped here has no timer to show it: it appears with a later change, a refresh or
    // the next wait for a key.
    if (std::chrono::steady_clock::now() - lastFlush_ < flushInterval) return;
    // A game running on its own still notices a resize or Ctrl-C; other keys wait their turn.
    pollInput();
    flush();
}

int Terminal::getKey() {
    // The right arrow is for a replay's watcher only: the game never sees it.
    for (;;) {
        int k = waitKey(-1);
        if (k >= 0 && k != key::right) return k;
    }
}

// A negative time waits until a key comes; otherwise key::none means that none came. Keys typed
// ahead are served first, in the order typed.
int Terminal::waitKey(int milliseconds) {
    if (!active_) throw EndOfInput{};
    // Comes before the typed-ahead keys, so the screen is brought up to date even when the answer
    // is already waiting.
    flush();
    if (!typedAhead_.empty()) {
        int k = typedAhead_.front();
        typedAhead_.pop_front();
        return k;
    }
    for (;;) {
        int k = readKey(milliseconds);
        if (k >= 0) return k;
        if (milliseconds >= 0) return key::none; // the time is up (or a resize cut it short)
        flush();
    }
}

// Before start only the wish is kept; the first flush carries it out.
void Terminal::showCursor(bool visible) {
    cursorWanted_ = visible;
    if (active_) curs_set(visible ? 1 : 0);
}

void Terminal::beep() {
    if (active_) ::beep();
}

void Terminal::tone(int /*hertz*/, int /*milliseconds*/) {
    // The terminal has no tone generator: the bell stands in for it.
    if (active_) ::beep();
}

int runTerminalProgram(const CommandLine& cl, const char* argv0,
                       const std::function<void(Platform&)>& body, const RecordingOptions& rec) {
    Screen screen;
    Terminal terminal(screen);
    const std::uint64_t seed = cl.seed ? *cl.seed : timeOfDaySeed();
    SeededRandom seeded(seed);
    CountingRandom random(seeded); // counts the draws for recordings; the draws are unchanged
    SystemPrinter printer(defaultPrinterTarget("."));
    SystemLauncher launcher(executableDir(argv0));
    std::unique_ptr<Recorder> recorder;
    if (!rec.record.empty()) {
        // Opened before the terminal starts, so a failure is reported on the normal screen and
        // nothing needs restoring.
        try {
            recorder = std::make_unique<Recorder>(rec.record, rec.version, seed, terminal, printer,
                                                  launcher, random);
        } catch (const FatalError& e) {
            std::cerr << e.what() << '\n';
            return 1;
        }
    }
    // When recording, the body gets the recorder's keyboard, printer and launcher in place of the
    // real ones the recorder was built on.
    Platform platform{screen,
                      recorder ? recorder->keyboard() : static_cast<Keyboard&>(terminal),
                      random,
                      terminal,
                      recorder ? recorder->printer() : static_cast<Printer&>(printer),
                      recorder ? recorder->launcher() : static_cast<Launcher&>(launcher),
                      ".",
                      nullptr,
                      recorder.get()};

    if (recorder)
        recorder->onWriteError = [&](const std::string& text) {
            showRecordingProblem(screen, text);
        };
    bool stopped = false;
    RunResult result = runGuarded(
        [&] {
            terminal.start();
            if (rec.replay) {
                // A false result from watchReplay means the replay was stopped, which is reported
                // after the run.
                stopped =
                    !watchReplay(*rec.replay, screen, terminal, terminal, ".", body, rec.delayMs);
                return;
            }
            body(platform);
        },
        [&] { terminal.restore(); }, std::cerr);
    if (recorder) {
        recorder->finish(result.status == 130);
        // The run went on after a write error; it did not give what was asked for.
        if (!recorder->writeError().empty()) {
            std::cerr << recorder->writeError() << "; the recording is incomplete\n";
            // Turns a successful status into 1 but keeps an existing error status, and does not
            // touch a run that ends by launching another program.
            if (result.status == 0 && !result.launch) result.status = 1;
        }
    }
    if (stopped) std::cout << "Replay stopped before its end: nothing written\n";
    // Placed ahead of both returns, so printing is finished before another program is launched.
    printer.finish();
    if (result.launch) return execLaunch(*result.launch, std::cerr);
    return result.status;
}

} // namespace duv
