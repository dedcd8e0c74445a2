// The terminal backend (ncursesw): mirrors the Screen buffer to the terminal, reads keys and
// rings the bell. This is the only code that sees curses; the header keeps it out of view.
#pragma once
#include "common/app.hpp"
#include "common/keyboard.hpp"
#include "common/platform.hpp"
#include "common/screen.hpp"

#include <array>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

namespace duv {

class Terminal final : public Keyboard, public Speaker {
  public:
    explicit Terminal(Screen& screen);
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Takes over the terminal: raw keys, no echo, colours, signal handlers that give the
    // terminal back before the process dies. Throws FatalError when there is no usable
    // terminal.
    void start();
    // Gives the terminal back (endwin). Safe to call more than once.
    void restore();
    bool active() const { return active_; }

    // One key, not shown. Enter is 13, Backspace and Delete 8, Escape 27, printable
    // characters as they are. Ctrl-C throws ProgramExit{130}; the end of input throws
    // EndOfInput.
    int getKey() override;
    // As getKey, but at most `milliseconds` (below 0: no limit); the right arrow is a key here.
    int waitKey(int milliseconds) override;
    void showCursor(bool visible) override;

    void beep() override;
    void tone(int hertz, int milliseconds) override;

    // Sends the cells that changed since the last flush.
    void flush();

  private:
    enum class ColourMode { mono, eight, eightWithDefault, sixteen };

    void screenChanged();
    void pollInput();
    // Reads one raw key, waiting at most `timeoutMs` (below 0: until one comes): the
    // translated key, -1 for a key to ignore, -2 when nothing came in time. Handles resizes and
    // Ctrl-C.
    int readKey(int timeoutMs);
    bool tooSmall() const;
    void waitUntilBigEnough();
    void redrawAll();
    void drawCell(int row, int col, const Cell& cell);
    int colourPair(int fg, int bg) const;

    Screen& screen_;
    bool active_ = false;
    bool utf8_ = false;
    bool cursorWanted_ = false;
    ColourMode colours_ = ColourMode::mono;
    std::array<Cell, screenRows * screenCols> shadow_{};
    std::deque<int> typedAhead_;
    int failedReads_ = 0;
    std::chrono::steady_clock::time_point lastFlush_{};
};

// The whole life of a program on the terminal, shared by both programs' main(): builds the
// platform (seeded draws, printer, launcher, the current directory as
// the league directory), runs `body`, gives the terminal back on every way out and starts the
// other program when asked to. Returns the exit status.
// `cl` is the parsed command line (its seed), `argv0` the program's argv[0].
// `rec` records the run or replays a recording instead of reading the keyboard.
int runTerminalProgram(const CommandLine& cl, const char* argv0,
                       const std::function<void(Platform&)>& body,
                       const RecordingOptions& rec = {});

} // namespace duv
