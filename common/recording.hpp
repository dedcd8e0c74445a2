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
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "common/platform.hpp"
#include "common/random.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// A recording that cannot be used (not a recording, a line that is not a recording's, no end
// line, ...): "Not a usable recording: <reason> (line N)".
struct RecordingError : FatalError {
    RecordingError(const std::string& reason, long line)
        : FatalError("Not a usable recording: " + reason + " (line " + std::to_string(line) + ")"),
          line(line) {}
    long line;
};

// One item of a recording after its heading, version and seed.
struct RecordingItem {
    enum class Kind { key, check, print, launch, end };
    Kind kind = Kind::key;
    long down = 0;
    int key = 0;              // key: the key code
    std::string text;         // check: the value; launch: the program, or the failure's message
    bool ok = true;           // print, launch
    std::uint64_t draws = 0;  // end: the draws taken by the whole run
    bool interrupted = false; // end: the run was broken off with Ctrl-C
    long line = 0;            // where it stands in the file
};

// Reads a recording line by line: the heading, version and seed when made, then one item at a
// time, so memory stays the same whatever the recording's length. Every line is checked as it
// is read (downs never go back, checks only at their downs, nothing after the end line); a
// line that is not a recording's throws RecordingError.
class RecordingReader {
  public:
    explicit RecordingReader(std::istream& in);
    const std::string& version() const { return version_; }
    std::uint64_t seed() const { return seed_; }
    // The next item, not taken; null after the end line. A file that stops before its end line
    // throws RecordingError.
    const RecordingItem* peek();
    void take() { has_ = false; }
    // The number of the last line read.
    long line() const { return line_; }

  private:
    bool readLine(std::string& line);
    void parse(const std::string& line);

    std::istream& in_;
    std::string version_;
    std::uint64_t seed_ = 0;
    RecordingItem item_;
    bool has_ = false;
    bool ended_ = false;
    long line_ = 0;
    long lastDown_ = 0, lastCheck_ = 0;
};

// What a whole recording holds, counted by reading it through once (checkRecording).
struct RecordingSummary {
    std::string version; // "duv 1.10"
    std::uint64_t seed = 0;
    long keys = 0;
    long lines = 0;
    bool interrupted = false;
    long endDown = 0;
};

// Reads the whole recording from `in`, checking every line (RecordingError for the first that
// is wrong), then winds `in` back to its start for the replay.
RecordingSummary checkRecording(std::istream& in);

// A whole recording in memory, for tests and tools that look into one.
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
    bool interrupted = false; // the run was broken off by Ctrl-C
    long endDown = 0;
    std::uint64_t endDraws = 0;
};
// Throws RecordingError as RecordingReader does.
Recording parseRecording(const std::string& text);

// Refuses a recording made by another version: FatalError naming the file and both versions.
void requireVersion(const std::string& recorded, const std::string& version,
                    const std::string& name);

// Opens the recording `file` for a replay: every line checked and the version required to be
// `version`. Throws FatalError (RecordingError for a malformed file).
std::ifstream openRecording(const std::filesystem::path& file, const std::string& version);

// The replay does not follow the recording: "replay out of step at down N", and what was
// noticed when there is more to say.
struct ReplayOutOfStep : FatalError {
    explicit ReplayOutOfStep(long down, const std::string& detail = {})
        : FatalError("replay out of step at down " + std::to_string(down) +
                     (detail.empty() ? "" : ": " + detail)),
          down(down) {}
    long down;
};

// Writes a recording as the program runs, each line as it happens (a run that crashes still
// leaves its keys). Sits between the program and its keyboard, printer and launcher.
class Recorder final : public DownMonitor {
  public:
    // Creates the file and writes the heading; throws FatalError when it cannot.
    Recorder(const std::filesystem::path& path, const std::string& version, std::uint64_t seed,
             Keyboard& keyboard, Printer& printer, Launcher& launcher, const CountingRandom& draws);
    // The same into a stream already open (tests give one that fills up); the recorder closes
    // it. `name` is the name messages use.
    Recorder(std::FILE* file, const std::string& name, const std::string& version,
             std::uint64_t seed, Keyboard& keyboard, Printer& printer, Launcher& launcher,
             const CountingRandom& draws);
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

    // The first failure to write the recording ("Cannot write the recording game.rec: No space
    // left on device"), empty while all is well. The run goes on; the recording is incomplete.
    const std::string& writeError() const { return writeError_; }
    // Told once, at the first failure, with writeError().
    std::function<void(const std::string&)> onWriteError;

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
    void failed(int error);

    std::string name_;
    std::FILE* file_ = nullptr;
    Keyboard& innerKeyboard_;
    Printer& innerPrinter_;
    Launcher& innerLauncher_;
    const CountingRandom& draws_;
    Keys keyboard_{*this};
    Print printer_{*this};
    Launch launcher_{*this};
    long down_ = 0;
    bool finished_ = false;
    std::string writeError_;
};

// Shows a problem of the recording on the bottom line of the screen, leaving the cursor and
// the colours as they were.
void showRecordingProblem(Screen& screen, const std::string& text);

// Runs `body` once on the given services, recording it into `file` (draws from `seed`). The
// way the run ended (ProgramExit, EndOfInput, a launch, ...) is passed on after the end line is
// written. A failure to write the recording is shown on the screen at once and the run goes
// on; `writeError`, when given, receives it at the end (empty when the recording is whole).
void recordRun(const std::filesystem::path& file, const std::string& version, std::uint64_t seed,
               Screen& screen, Keyboard& keyboard, Speaker& speaker, Printer& printer,
               Launcher& launcher, const std::filesystem::path& dir,
               const std::function<void(Platform&)>& body, std::string* writeError = nullptr);

// Thrown by the replay's keyboard, printer or launcher when the recording has reached its end.
struct ReplayFinished {};

// The watcher of a replay pressed q: the replay stops where it is and writes nothing.
struct ReplayStopped {
    long down = 0;
};

// The pace of a replay someone watches: before every play it waits `delayMs` milliseconds on
// the watcher's keyboard. Space pauses and resumes, Enter or the right arrow plays the next
// play at once (while paused: that one play, then it waits again), q stops the replay
// (ReplayStopped). `nowMs` is the clock the waits are measured on. While paused, a note in the
// bottom right corner of `screen` (when given) says so and what the keys do.
class ReplayPace {
  public:
    ReplayPace(Keyboard& watcher, int delayMs, std::function<std::int64_t()> nowMs = {},
               Screen* screen = nullptr);
    // Called before each play of down `down`.
    void beforePlay(long down);
    bool paused() const { return paused_; }

  private:
    void showPaused(bool shown);

    Keyboard& watcher_;
    int delayMs_;
    std::function<std::int64_t()> nowMs_;
    Screen* screen_;
    bool paused_ = false;
    std::vector<Cell> under_; // what the note covers
};

// The files a replay writes are held back: each is written beside its target when the game
// writes it (so a write fails just as it did in the recorded run) and renamed into place only
// when the replay has reached the recording's end in step. Otherwise they are removed.
class HeldBackFiles final : public OutputFiles {
  public:
    HeldBackFiles() = default;
    ~HeldBackFiles() override;
    HeldBackFiles(const HeldBackFiles&) = delete;
    HeldBackFiles& operator=(const HeldBackFiles&) = delete;
    bool write(const std::filesystem::path& path, std::string_view content,
               std::string& error) override;
    // Puts every held file into place, in the order written; FatalError when one cannot be.
    void commit();
    std::size_t held() const { return pending_.size(); }

  private:
    std::vector<PendingWrite> pending_;
};

// Plays a recording back: keys, printer and launcher outcomes from the recording, checks at
// the recorded downs, all in the order the recorded run met them.
class Replayer final : public DownMonitor {
  public:
    // `cursor`: the keyboard that shows the text cursor (the terminal), or none; `pace`: how
    // the replay is watched, none for as fast as it goes.
    Replayer(RecordingReader& reader, const CountingRandom& draws, Keyboard* cursor = nullptr,
             ReplayPace* pace = nullptr);
    Keyboard& keyboard() { return keyboard_; }
    Printer& printer() { return printer_; }
    Launcher& launcher() { return launcher_; }
    void downStarted(const DownState& state) override;
    // After the program stopped: the run must have stopped where the recorded one did, the end
    // line next. Throws ReplayOutOfStep or RecordingError otherwise.
    void finish();
    long down() const { return down_; }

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
    // The next item, which must be of `kind` at this down; otherwise the replay is out of step
    // (or has reached the end of an interrupted run: ReplayFinished).
    const RecordingItem& expect(RecordingItem::Kind kind);
    [[noreturn]] void outOfStep(const RecordingItem* next);

    RecordingReader& reader_;
    const CountingRandom& draws_;
    Keyboard* cursor_;
    ReplayPace* pace_;
    Keys keyboard_{*this};
    Print printer_{*this};
    Launch launcher_{*this};
    long down_ = 0;
};

// Plays the recording read from `in` back through `body` (the program: it builds its state on
// the platform it is given and runs) in the league directory `dir`, showing on `screen`. Draws
// come from the recorded seed. Returns at the recording's end, in step, with the files the
// run wrote put into place; throws ReplayOutOfStep when the run leaves the recording,
// RecordingError at a line that is not a recording's, and lets ProgramExit{130} (Ctrl-C) and
// ReplayStopped through. Unless it returns, no file the run wrote is changed.
void replayRecording(std::istream& in, Screen& screen, Speaker& speaker, Keyboard* cursor,
                     const std::filesystem::path& dir, const std::function<void(Platform&)>& body,
                     ReplayPace* pace = nullptr);

// The screen as UTF-8 text: its 25 rows without trailing blanks, each ended by a line feed.
std::string screenText(const Screen& screen);

// A replay watched on `screen`: paced on `watcher`'s keys (ReplayPace), then the last screen
// stays, with a note, until a key is pressed. Returns false when the watcher stopped it with q
// (nothing written); the replay's failures are thrown as by replayRecording.
bool watchReplay(std::istream& in, Screen& screen, Speaker& speaker, Keyboard& watcher,
                 const std::filesystem::path& dir, const std::function<void(Platform&)>& body,
                 int delayMs, std::function<std::int64_t()> nowMs = {});

// `duv --replay FILE --headless`: reads the recording (refusing another version's), plays it
// back without a terminal in the current directory and writes the last screen on `out`.
// Returns the exit status: 0, or 1 with the message on `err`.
int runHeadlessReplay(const std::filesystem::path& file, const std::string& version,
                      const std::function<void(Platform&)>& body, std::ostream& out,
                      std::ostream& err);

} // namespace duv
