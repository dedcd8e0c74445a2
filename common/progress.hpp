#pragma once
// One line of progress for long work (games played, pages built) on standard error when that
// is a terminal: done of total, the rate and the time left, redrawn in place with a carriage
// return at most ten times a second. A message on standard error goes after clear(), and a
// line of standard output after beforeOutput(), so neither ever mixes with the line.
//
//     Progress progress(err, progressOnTerminal(err, options.progress), "games", total);
//     progress.output(out);
//     for (...) {
//         progress.beforeOutput();
//         out << ...;
//         progress.advance();
//     }
//     progress.clear();
//
// advance() costs an addition and a comparison: the clock is read only every so many units,
// as many as take about a hundredth of a second, and never when the line is off.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>

namespace duv {

// Whether a command draws its progress line: when it is wanted (no --quiet) and `err` is the
// program's own standard error on a terminal. A stream of a test never is.
bool progressOnTerminal(const std::ostream& err, bool wanted);

// The text of the line, without the carriage return: "1234/10000 games  12%  456/s  0:19 left".
// The rate and the time left appear once a tenth of a second has passed and a unit is done.
std::string progressText(std::string_view what, std::uint64_t done, std::uint64_t total,
                         std::chrono::steady_clock::duration elapsed);

class Progress {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The shortest time between two draws of the line.
    static constexpr std::chrono::milliseconds interval{100};

    // `what` names the units ("games", "pages built"). Off (`enabled` false), nothing is ever
    // written and the clock is never read. `clock` is the steady clock unless a test gives its
    // own. The line is first drawn at the first advance, then when it is due.
    Progress(std::ostream& err, bool enabled, std::string what, std::uint64_t total,
             Clock clock = {});
    ~Progress(); // clear()
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The command's standard output: flushed before each draw, so what was written there
    // stands above the line. When it may reach the screen (a terminal, or a pipe to a program
    // that may show it), beforeOutput() clears the line; written into a file it leaves the
    // line as it is.
    void output(std::ostream& out);

    // `n` more units done; the line is redrawn when it is due.
    void advance(std::uint64_t n = 1) {
        done_ += n;
        if (done_ >= nextLook_) look();
    }
    // Erases the line when it is shown: called before anything else is written. The next
    // advance that is due draws it again.
    void clear() {
        if (shown_) erase();
    }
    // Called before anything is written on the standard output given to output().
    void beforeOutput() {
        if (outputOnScreen_) clear();
    }
    // Another stage of the work (writing what was built): its own units, counted from zero,
    // its rate from now. A line shown is redrawn in place when due.
    void restart(std::string what, std::uint64_t total);

    bool enabled() const { return enabled_; }
    std::uint64_t done() const { return done_; }

  private:
    static constexpr std::uint64_t never = std::numeric_limits<std::uint64_t>::max();
    void begin();
    void look();
    void draw(std::chrono::steady_clock::time_point now);
    void erase();

    std::ostream& err_;
    std::ostream* out_ = nullptr;
    bool outputOnScreen_ = false;
    const bool enabled_;
    std::string what_;
    std::uint64_t total_;
    Clock clock_;
    std::uint64_t done_ = 0;
    std::uint64_t nextLook_ = never; // the count at which the clock is read next
    std::uint64_t stride_ = 1;       // units between two readings of the clock
    std::uint64_t lookedAt_ = 0;     // the count at the last reading
    std::chrono::steady_clock::time_point start_, lastLook_, lastDraw_;
    bool drawn_ = false;    // drawn at least once
    bool shown_ = false;    // on the screen now
    std::size_t width_ = 0; // the columns the line covers
};

} // namespace duv
