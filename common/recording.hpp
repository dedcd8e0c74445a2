#pragma once
// Recordings of a program run: the seed, every key read (with the down at which it was read),
// the outcome of every printout and program start, and every few downs a short check value of
// the game state. Played back, the same seed and keys give the same game; a check value that
// differs stops the replay instead of letting it play another game.
//
// The file is text, one item a line:
//   DUV RECORDING
//   version duv 1.10
//   seed 12345
//   key <down> <key code>
//   check <down> <8 hex digits>
//   print <down> ok|failed
//   launch <down> ok|failed <program or message>
//   end <down> <draws> [interrupted]
#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/platform.hpp"
#include "common/random.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace duv {

// A check value is written (and compared) at every down whose number is a multiple of this.
constexpr long recordingCheckInterval = 5;

// What the check value covers, as the game stands when a down starts.
struct DownState {
    float visitorScore = 0, homeScore = 0;
    float quarter = 0, quarterElapsed = 0;
    float down = 0, yardsToGo = 0, possession = 0;
    int ballOn = 0;
};

// Told by the game at the start of every down. Downs are counted from 1 over the whole run of
// the program; keys read before the first down belong to down 0.
class DownMonitor {
  public:
    virtual ~DownMonitor() = default;
    virtual void downStarted(const DownState& state) = 0;
};

// Counts the draws of another source; the draws themselves pass through unchanged.
class CountingRandom final : public Random {
  public:
    explicit CountingRandom(Random& inner) : inner_(inner) {}
    float draw() override {
        ++count_;
        return inner_.draw();
    }
    std::uint64_t count() const { return count_; }

  private:
    Random& inner_;
    std::uint64_t count_ = 0;
};

// Eight hex digits of a hash of the state and the number of draws taken so far.
std::string checkValue(const DownState& state, std::uint64_t draws);

struct Recording {
    struct Key {
        long down = 0;
        int key = 0;
    };
    struct Outcome {
        long down = 0;
        bool ok = true;
        std::string text; // the program started, or the failure's message
    };
    std::string version; // "duv 1.10"
    std::uint64_t seed = 0;
    std::vector<Key> keys;
    std::map<long, std::string> checks; // down -> check value
    std::vector<Outcome> prints;
    std::vector<Outcome> launches;
    bool ended = false;       // the run ended normally: the end line was written
    bool interrupted = false; // ... by Ctrl-C: the replay stops where the run stopped
    long endDown = 0;
    std::uint64_t endDraws = 0;
};

// Reads a recording. Throws FatalError naming the file (and the line) when it cannot be read
// or is not a recording.
Recording readRecording(const std::filesystem::path& path);
Recording parseRecording(const std::string& text, const std::string& name);
// Refuses a recording made by another version: FatalError naming both versions.
void requireVersion(const Recording& rec, const std::string& version, const std::string& name);

// The replay does not follow the recording: "replay out of step at down N".
struct ReplayOutOfStep : FatalError {
    explicit ReplayOutOfStep(long down)
        : FatalError("replay out of step at down " + std::to_string(down)), down(down) {}
    long down;
};

// Writes a recording as the program runs, each line as it happens (a run that crashes still
// leaves its keys). Sits between the program and its keyboard, printer and launcher.
class Recorder final : public DownMonitor {
  public:
    // Creates the file; throws FatalError when it cannot.
    Recorder(const std::filesystem::path& path, const std::string& version, std::uint64_t seed,
             Keyboard& keyboard, Printer& printer, Launcher& launcher, const CountingRandom& draws);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    Keyboard& keyboard() { return keyboard_; }
    Printer& printer() { return printer_; }
    Launcher& launcher() { return launcher_; }
    void downStarted(const DownState& state) override;
    // The end line; `interrupted` when the user broke off the run (Ctrl-C).
    void finish(bool interrupted);
    long down() const { return down_; }

  private:
    struct Keys final : Keyboard {
        Recorder& r;
        explicit Keys(Recorder& rec) : r(rec) {}
        int getKey() override;
        void showCursor(bool visible) override { r.innerKeyboard_.showCursor(visible); }
    };
    struct Print final : Printer {
        Recorder& r;
        explicit Print(Recorder& rec) : r(rec) {}
        void printLine(std::string_view line) override { r.innerPrinter_.printLine(line); }
        bool finish() override;
    };
    struct Launch final : Launcher {
        Recorder& r;
        explicit Launch(Recorder& rec) : r(rec) {}
        bool launch(const std::string& program, std::string& error) override;
    };
    void line(const std::string& text);

    std::FILE* file_ = nullptr;
    std::string name_;
    Keyboard& innerKeyboard_;
    Printer& innerPrinter_;
    Launcher& innerLauncher_;
    const CountingRandom& draws_;
    Keys keyboard_{*this};
    Print printer_{*this};
    Launch launcher_{*this};
    long down_ = 0;
    bool finished_ = false;
};

// Runs `body` once on the given services, recording it into `file` (draws from `seed`). The
// way the run ended (ProgramExit, EndOfInput, a launch, ...) is passed on after the end line is
// written.
void recordRun(const std::filesystem::path& file, const std::string& version, std::uint64_t seed,
               Screen& screen, Keyboard& keyboard, Speaker& speaker, Printer& printer,
               Launcher& launcher, const std::filesystem::path& dir,
               const std::function<void(Platform&)>& body);

// Thrown by the replay's keyboard, printer or launcher when the recording has reached its end.
struct ReplayFinished {};

// Plays a recording back: keys, printer and launcher outcomes from the recording, checks at
// the recorded downs.
class Replayer final : public DownMonitor {
  public:
    // `cursor`: the keyboard that shows the text cursor (the terminal), or none.
    Replayer(const Recording& rec, const CountingRandom& draws, Keyboard* cursor = nullptr);
    Keyboard& keyboard() { return keyboard_; }
    Printer& printer() { return printer_; }
    Launcher& launcher() { return launcher_; }
    void downStarted(const DownState& state) override;
    // After the program stopped: the run must have stopped where the recorded one did.
    // Throws ReplayOutOfStep otherwise.
    void finish() const;
    long down() const { return down_; }
    std::size_t keysLeft() const { return rec_.keys.size() - nextKey_; }

  private:
    struct Keys final : Keyboard {
        Replayer& r;
        explicit Keys(Replayer& rep) : r(rep) {}
        int getKey() override;
        void showCursor(bool visible) override {
            if (r.cursor_) r.cursor_->showCursor(visible);
        }
    };
    struct Print final : Printer {
        Replayer& r;
        explicit Print(Replayer& rep) : r(rep) {}
        void printLine(std::string_view) override {}
        bool finish() override;
    };
    struct Launch final : Launcher {
        Replayer& r;
        explicit Launch(Replayer& rep) : r(rep) {}
        bool launch(const std::string& program, std::string& error) override;
    };
    const Recording::Outcome& nextOutcome(const std::vector<Recording::Outcome>& list,
                                          std::size_t& next);

    const Recording& rec_;
    const CountingRandom& draws_;
    Keyboard* cursor_;
    Keys keyboard_{*this};
    Print printer_{*this};
    Launch launcher_{*this};
    long down_ = 0;
    std::size_t nextKey_ = 0, nextPrint_ = 0, nextLaunch_ = 0;
};

// Plays `rec` back through `body` (the program: it builds its state on the platform it is given
// and runs) in the league directory `dir`, showing on `screen`. Draws come from the recorded
// seed. Returns at the recording's end; throws ReplayOutOfStep when the run leaves the
// recording, and lets ProgramExit{130} (Ctrl-C) through.
void replayRecording(const Recording& rec, Screen& screen, Speaker& speaker, Keyboard* cursor,
                     const std::filesystem::path& dir, const std::function<void(Platform&)>& body);

// The screen as UTF-8 text: its 25 rows without trailing blanks, each ended by a line feed.
std::string screenText(const Screen& screen);

// `duv --replay FILE --headless`: reads the recording (refusing another version's), plays it
// back without a terminal in the current directory and writes the last screen on `out`.
// Returns the exit status: 0, or 1 with the message on `err`.
int runHeadlessReplay(const std::filesystem::path& file, const std::string& version,
                      const std::function<void(Platform&)>& body, std::ostream& out,
                      std::ostream& err);

} // namespace duv
