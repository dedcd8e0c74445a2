/*
 * Writes a run's keys, print and launch results and periodic check values to a text file, and
 * plays such a file back in place of keyboard, printer and launcher. Recorder wraps the real
 * services and tags each event with the number of downs started so far; RecordingReader later
 * hands the items to Replayer one by one. Both runs draw from a generator with the same seed, so
 * the same input must lead to the same states and draw counts, which the check values compare. A
 * replay's output files go into place only after Replayer::finish has accepted the end line.
 */
#include "common/recording.hpp"

#include "common/cp437.hpp"
#include "common/screen.hpp"

#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

namespace duv {

namespace {

const char* const magic = "DUV RECORDING";

// FNV-1a over the bytes of the values.
struct Hash {
    std::uint32_t h = 2166136261u;
    // Takes all eight bytes, lowest first, so the result does not depend on the machine's byte
    // order.
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 16777619u;
        }
    }
    // Hashes the bits, not a rounded value: the smallest difference in a float counts, and 0.0 and
    // -0.0 differ.
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
};

// Fills from the right and keeps leading zeros: 255 gives "000000ff". isCheckValue relies on the
// fixed width of 8.
std::string hex8(std::uint32_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = digits[v & 15];
        v >>= 4;
    }
    return s;
}

// The number must take up the whole text: "12x", "+5", " 5" and a value too large for T are all
// refused.
template <class T> bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits a line into its first `n` words and the rest of the line.
std::vector<std::string> words(const std::string& line, std::size_t n) {
    std::vector<std::string> w;
    std::size_t pos = 0;
    // With n = 3, "launch 4 failed Cannot start x" gives "launch", "4", "failed" and "Cannot start
    // x", the rest keeping its blanks. A trailing blank yields an extra empty word, which parse
    // refuses after a key or check value. Even an empty line gives one word, so w[0] exists.
    while (w.size() < n && pos <= line.size()) {
        std::size_t space = line.find(' ', pos);
        if (space == std::string::npos) {
            w.push_back(line.substr(pos));
            return w;
        }
        w.push_back(line.substr(pos, space - pos));
        pos = space + 1;
    }
    if (pos <= line.size()) w.push_back(line.substr(pos));
    return w;
}

// The services of a recorded or replayed run: keys, printer and launcher go through `via`
// (a Recorder or a Replayer), which is also told of every down.
template <class Via>
Platform platformThrough(Via& via, Screen& screen, Random& random, Speaker& speaker,
                         const std::filesystem::path& dir) {
    // The platform holds references into `via`, so `via` must outlive it. No cache or output is
    // set here; replayRecording adds its own output.
    Platform io{screen, via.keyboard(), random, speaker, via.printer(), via.launcher(), dir};
    io.monitor = &via;
    return io;
}

} // namespace

// The fields, their order and their widths are part of the recording format: changing one makes
// existing recordings fail at their first check value. The draw count goes in as well, so an extra
// draw is noticed even while the score and position still agree.
std::string checkValue(const DownState& s, std::uint64_t draws) {
    Hash h;
    for (float v : {s.visitorScore, s.homeScore, s.quarter, s.quarterElapsed, s.down, s.yardsToGo,
                    s.possession})
        h.add(v);
    h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(s.ballOn)));
    h.add(draws);
    return hex8(h.h);
}

// ---- Reading -------------------------------------------------------------------------------

namespace {

constexpr std::size_t longestLine = 1024;

// Only lower case passes, because check values are compared as text with what hex8 writes.
bool isCheckValue(std::string_view v) {
    if (v.size() != 8) return false;
    for (char c : v)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

bool RecordingReader::readLine(std::string& line) {
    // Room for the longest line, a carriage return and the closing null.
    char buf[longestLine + 2];
    in_.getline(buf, sizeof buf);
    const std::streamsize got = in_.gcount();
    // Even an empty line counts its line feed, so a count of 0 means that nothing is left to read.
    if (got == 0) return false;
    ++line_;
    if (in_.fail() && !in_.eof())
        throw RecordingError("a line longer than " + std::to_string(longestLine) + " characters",
                             line_);
    // The line feed is counted but not stored; the last line may lack it.
    std::size_t length = static_cast<std::size_t>(in_.eof() ? got : got - 1);
    line.assign(buf, length);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// The heading has a fixed order: the magic line first, then version, then seed. Blank lines are
// passed over before the last two but not before the magic line. Everything after the heading is
// left for peek.
RecordingReader::RecordingReader(std::istream& in) : in_(in) {
    std::string line;
    if (!readLine(line)) throw RecordingError("the file is empty", 1);
    if (line != magic) throw RecordingError("the first line is not \"DUV RECORDING\"", line_);
    auto header = [&](std::string_view kind) {
        do {
            if (!readLine(line))
                throw RecordingError("no " + std::string(kind) + " line", line_ + 1);
        } while (line.empty());
        if (!line.starts_with(std::string(kind) + " "))
            throw RecordingError("no " + std::string(kind) + " line", line_);
        return line.substr(kind.size() + 1);
    };
    version_ = header("version");
    if (version_.empty()) throw RecordingError("the version line names no version", line_);
    if (!parseWhole(header("seed"), seed_)) throw RecordingError("the seed is not a number", line_);
}

// Checks one line fully before it replaces item_, using what earlier lines left in lastDown_,
// lastCheck_ and ended_. Errors carry the line number, so a damaged recording can be found by
// hand.
void RecordingReader::parse(const std::string& line) {
    std::vector<std::string> w = words(line, 3);
    const std::string& kind = w[0];
    RecordingItem item;
    item.line = line_;
    auto bad = [&](const std::string& what) { return RecordingError(what, line_); };
    if (kind == "version" || kind == "seed") throw bad("a second " + kind + " line");
    if (kind == "key")
        item.kind = RecordingItem::Kind::key;
    else if (kind == "check")
        item.kind = RecordingItem::Kind::check;
    else if (kind == "print")
        item.kind = RecordingItem::Kind::print;
    else if (kind == "launch")
        item.kind = RecordingItem::Kind::launch;
    else if (kind == "end")
        item.kind = RecordingItem::Kind::end;
    else
        throw bad("unknown line " + quotedItem(kind));
    if (w.size() < 3 || !parseWhole(w[1], item.down) || item.down < 0)
        throw bad("a " + kind + " line needs a down and a value");
    // Downs may repeat, since several keys can belong to one down, but they may not go back:
    // Replayer takes an item from an earlier down as a sign that the game left it unread.
    if (item.down < lastDown_)
        throw bad("down " + w[1] + " after down " + std::to_string(lastDown_));
    switch (item.kind) {
    case RecordingItem::Kind::key:
        if (w.size() != 3 || !parseWhole(w[2], item.key) || item.key < 0 || item.key > 255)
            throw bad("the key code is not a number 0..255");
        break;
    case RecordingItem::Kind::check:
        if (w.size() != 3 || !isCheckValue(w[2])) throw bad("the check value is not 8 hex digits");
        // Recorder writes check values only at multiples of the interval, and counts a down before
        // writing, so down 0 has none.
        if (item.down == 0 || item.down % recordingCheckInterval != 0)
            throw bad("a check value at down " + w[1] + ", which has none");
        if (item.down == lastCheck_) throw bad("a second check value for down " + w[1]);
        item.text = w[2];
        lastCheck_ = item.down;
        break;
    case RecordingItem::Kind::print:
        if (w.size() != 3 || (w[2] != "ok" && w[2] != "failed"))
            throw bad("a print line ends in ok or failed");
        item.ok = w[2] == "ok";
        break;
    case RecordingItem::Kind::launch:
        if (w[2] != "ok" && w[2] != "failed") throw bad("a launch line needs ok or failed");
        item.ok = w[2] == "ok";
        // The fourth word is the rest of the line: the program after "ok", the error message after
        // "failed". Only the program is required, since replay compares it with the one the game
        // starts.
        item.text = w.size() > 3 ? w[3] : std::string{};
        if (item.ok && item.text.empty()) throw bad("a launch line names no program");
        break;
    case RecordingItem::Kind::end:
        if (!parseWhole(w[2], item.draws) || (w.size() > 3 && w[3] != "interrupted"))
            throw bad("an end line holds the draws and may say interrupted");
        item.interrupted = w.size() > 3;
        // From here on peek accepts nothing but blank lines, and without this flag it reports the
        // recording as cut short.
        ended_ = true;
        break;
    }
    lastDown_ = item.down;
    item_ = std::move(item);
}

// Returns the same item until it is taken, and null only once the end line has been taken and the
// text is used up. The pointer leads to item_, which the next line parsed overwrites, so it must
// not be kept across a take and another peek.
const RecordingItem* RecordingReader::peek() {
    if (has_) return &item_;
    std::string line;
    while (readLine(line)) {
        if (line.empty()) continue;
        if (ended_) throw RecordingError("text after the end line", line_);
        parse(line);
        has_ = true;
        return &item_;
    }
    if (!ended_) throw RecordingError("no end line: the recording stops early", line_);
    return nullptr;
}

// Reads the whole recording once before any play, so that a format error is reported before the
// game starts and not in the middle of it. The stream is then rewound for the replay.
RecordingSummary checkRecording(std::istream& in) {
    RecordingReader reader(in);
    RecordingSummary sum;
    sum.version = reader.version();
    sum.seed = reader.seed();
    while (const RecordingItem* item = reader.peek()) {
        if (item->kind == RecordingItem::Kind::key) ++sum.keys;
        if (item->kind == RecordingItem::Kind::end) {
            sum.interrupted = item->interrupted;
            sum.endDown = item->down;
        }
        reader.take();
    }
    sum.lines = reader.line();
    // Reading to the end left the stream in a failed state, in which seekg would do nothing. A
    // pipe cannot go back, hence the test after it.
    in.clear();
    in.seekg(0);
    if (!in) throw FatalError("Cannot read the recording again: it must be a file");
    return sum;
}

Recording parseRecording(const std::string& text) {
    std::istringstream in(text);
    RecordingReader reader(in);
    Recording rec;
    rec.version = reader.version();
    rec.seed = reader.seed();
    while (const RecordingItem* item = reader.peek()) {
        switch (item->kind) {
        case RecordingItem::Kind::key: rec.keys.push_back({item->down, item->key}); break;
        // One entry a down is enough: parse has refused a second check value for the same down.
        case RecordingItem::Kind::check: rec.checks[item->down] = item->text; break;
        case RecordingItem::Kind::print: rec.prints.push_back({item->down, item->ok, {}}); break;
        case RecordingItem::Kind::launch:
            rec.launches.push_back({item->down, item->ok, item->text});
            break;
        case RecordingItem::Kind::end:
            rec.interrupted = item->interrupted;
            rec.endDown = item->down;
            rec.endDraws = item->draws;
            break;
        }
        reader.take();
    }
    return rec;
}

// The texts must match exactly: another version may draw or ask for keys in a different order, and
// the recording would fall out of step.
void requireVersion(const std::string& recorded, const std::string& version,
                    const std::string& name) {
    if (recorded != version)
        throw FatalError(name + " was recorded by " + messageText(recorded, 40) + ", this is " +
                         version + ": it cannot be replayed");
}

std::ifstream openRecording(const std::filesystem::path& file, const std::string& version) {
    // On Linux a directory may open for reading without an error and fail only at the first read,
    // so it is caught beforehand.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        throw FatalError("Cannot read the recording " + file.string() + ": it is a directory");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FatalError("Cannot read the recording " + file.string() + ": " +
                         std::strerror(errno));
    // The format is checked before the version, so a damaged file is reported by its bad line. The
    // stream goes back to the caller rewound to its beginning.
    RecordingSummary sum = checkRecording(in);
    requireVersion(sum.version, version, file.string());
    return in;
}

// ---- Recorder -------------------------------------------------------------------------------

namespace {

// An existing file is emptied. This runs before any member of Recorder is set up, so a file that
// cannot be opened leaves nothing to undo.
std::FILE* createRecording(const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw FatalError("Cannot write the recording " + path.string() + ": " +
                         std::strerror(errno));
    return file;
}

} // namespace

Recorder::Recorder(const std::filesystem::path& path, const std::string& version,
                   std::uint64_t seed, Keyboard& keyboard, Printer& printer, Launcher& launcher,
                   const CountingRandom& draws)
    : Recorder(createRecording(path), path.string(), version, seed, keyboard, printer, launcher,
               draws) {}

Recorder::Recorder(std::FILE* file, const std::string& name, const std::string& version,
                   std::uint64_t seed, Keyboard& keyboard, Printer& printer, Launcher& launcher,
                   const CountingRandom& draws)
    : name_(name), file_(file), innerKeyboard_(keyboard), innerPrinter_(printer),
      innerLauncher_(launcher), draws_(draws) {
    // onWriteError cannot be set yet at this point, so a failure here shows only in writeError_.
    // By then failed() has closed the file, and the exception leaves nothing open.
    line(magic);
    line("version " + version);
    line("seed " + std::to_string(seed));
    // Not even the heading could be written: no run to record.
    if (!writeError_.empty()) throw FatalError(writeError_);
}

// Without a call to finish the file gets no end line, and a reader will reject it as stopping
// early.
Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

// Clearing file_ turns every later line() into a no-op: the run goes on unrecorded and the problem
// is told once. `error` is passed by value because fclose may change errno.
void Recorder::failed(int error) {
    std::fclose(file_);
    file_ = nullptr;
    writeError_ =
        "Cannot write the recording " + shownFileName(name_) + ": " + std::strerror(error);
    if (onWriteError) onWriteError(writeError_);
}

void Recorder::line(const std::string& text) {
    if (!file_) return;
    // Cleared so that an old error is not taken for this one; if the failing call sets nothing,
    // EIO stands in.
    errno = 0;
    // Each line goes out at once: a run that ends in a crash still leaves what led to it.
    if (std::fputs(text.c_str(), file_) == EOF || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0)
        failed(errno != 0 ? errno : EIO);
}

// If the inner keyboard throws, no key line is written. The next item is then usually the end line
// with the same down, which Replayer::expect takes as the place to stop.
int Recorder::Keys::getKey() {
    int k = r.innerKeyboard_.getKey();
    r.line("key " + std::to_string(r.down_) + " " + std::to_string(k));
    return k;
}

bool Recorder::Print::finish() {
    bool ok = r.innerPrinter_.finish();
    r.line("print " + std::to_string(r.down_) + (ok ? " ok" : " failed"));
    return ok;
}

// A launcher that succeeds normally leaves by an exception, so the "ok" line is written in the
// handler before it passes on. One that returns true is recorded the same way.
bool Recorder::Launch::launch(const std::string& program, std::string& error) {
    bool ok = false;
    try {
        ok = r.innerLauncher_.launch(program, error);
    } catch (...) {
        r.line("launch " + std::to_string(r.down_) + " ok " + program);
        throw;
    }
    r.line("launch " + std::to_string(r.down_) + (ok ? " ok " + program : " failed " + error));
    return ok;
}

// The count goes up first, so the first down is 1 and keys asked for before it carry 0. The check
// value is written before any key of its down, an order Replayer::downStarted depends on.
void Recorder::downStarted(const DownState& state) {
    ++down_;
    if (down_ % recordingCheckInterval == 0)
        line("check " + std::to_string(down_) + " " + checkValue(state, draws_.count()));
}

// Only the first call counts. If writing the end line fails, file_ is already null and the closing
// below is skipped, so the error is not reported twice.
void Recorder::finish(bool interrupted) {
    if (finished_) return;
    finished_ = true;
    line("end " + std::to_string(down_) + " " + std::to_string(draws_.count()) +
         (interrupted ? " interrupted" : ""));
    if (file_) {
        errno = 0;
        // fclose can be the first to report a failed write, so its result is checked like any
        // other.
        int closed = std::fclose(file_);
        file_ = nullptr;
        if (closed != 0) {
            writeError_ = "Cannot write the recording " + shownFileName(name_) + ": " +
                          std::strerror(errno != 0 ? errno : EIO);
            if (onWriteError) onWriteError(writeError_);
        }
    }
}

void showRecordingProblem(Screen& screen, const std::string& text) {
    const Screen::Cursor cursor = screen.cursor();
    const int fg = screen.fg(), bg = screen.bg();
    // Cut and padded to one fixed width, so that nothing of the bottom row's earlier text shows
    // beside a short message. Colours and cursor are put back afterwards, so the game's next print
    // is unaffected.
    std::string shown = text.substr(0, screenCols - 1);
    shown.resize(screenCols - 1, ' ');
    screen.locate(screenRows, 1);
    screen.color(15, 4);
    screen.print(shown);
    screen.color(fg, bg);
    screen.setCursor(cursor);
    screen.refresh();
}

// Whatever way `body` ends, the end line is written before the exception passes on; without it the
// recording could not be replayed. Starting the other program also leaves by an exception and
// counts as a normal end.
void recordRun(const std::filesystem::path& file, const std::string& version, std::uint64_t seed,
               Screen& screen, Keyboard& keyboard, Speaker& speaker, Printer& printer,
               Launcher& launcher, const std::filesystem::path& dir,
               const std::function<void(Platform&)>& body, std::string* writeError) {
    SeededRandom seeded(seed);
    CountingRandom random(seeded);
    Recorder recorder(file, version, seed, keyboard, printer, launcher, random);
    recorder.onWriteError = [&screen](const std::string& text) {
        showRecordingProblem(screen, text);
    };
    Platform io = platformThrough(recorder, screen, random, speaker, dir);
    auto finish = [&](bool interrupted) {
        recorder.finish(interrupted);
        // Copied out here because the recorder is gone once recordRun returns.
        if (writeError) *writeError = recorder.writeError();
    };
    try {
        body(io);
    } catch (const ProgramExit& e) {
        // Exit status 130 is what marks a run as interrupted; other statuses end it normally.
        finish(e.status == 130);
        throw;
    } catch (...) {
        finish(false);
        throw;
    }
    finish(false);
}

// ---- Replayer -------------------------------------------------------------------------------

ReplayPace::ReplayPace(Keyboard& watcher, int delayMs, std::function<std::int64_t()> nowMs,
                       Screen* screen)
    : watcher_(watcher), delayMs_(delayMs), nowMs_(std::move(nowMs)), screen_(screen) {
    // The default clock is a steady one, so setting the system time does not stretch or cut a
    // delay. A caller may pass its own.
    if (!nowMs_)
        nowMs_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

void ReplayPace::showPaused(bool shown) {
    // A filled under_ means that the note is on the screen. Asking for the state already there
    // does nothing; otherwise a second call would save the note itself as the text beneath it.
    if (!screen_ || shown == !under_.empty()) return;
    static const std::string note = " PAUSED: space resumes, Enter steps, q stops ";
    const int first = screenCols + 1 - static_cast<int>(note.size());
    const Screen::Cursor cursor = screen_->cursor();
    const int fg = screen_->fg(), bg = screen_->bg();
    if (shown) {
        for (int c = first; c <= screenCols; ++c) under_.push_back(screen_->at(screenRows, c));
        screen_->locate(screenRows, first);
        screen_->color(0, 7);
        screen_->print(note);
    } else {
        // Each cell goes back with its own colours, since the covered text may have had several.
        for (int c = first; c <= screenCols; ++c) {
            const Cell& cell = under_[static_cast<std::size_t>(c - first)];
            screen_->locate(screenRows, c);
            screen_->color(cell.fg, cell.bg);
            screen_->print(std::string(1, static_cast<char>(cell.ch)));
        }
        under_.clear();
    }
    screen_->color(fg, bg);
    screen_->setCursor(cursor);
}

// Waits before a play is shown: for the delay when running, for a key when paused. Returning lets
// the play go ahead; stopping throws ReplayStopped, which watchReplay turns into false.
void ReplayPace::beforePlay(long down) {
    auto isStop = [](int k) { return k == 'q' || k == 'Q'; };
    try {
        if (!paused_) {
            const std::int64_t start = nowMs_();
            for (;;) {
                // With a delay of 500 ms and an unrelated key after 200 ms, 300 ms remain. A
                // negative rest becomes 0, because -1 is the value used below to wait for a key.
                const std::int64_t left = delayMs_ - (nowMs_() - start);
                const int k = watcher_.waitKey(static_cast<int>(left > 0 ? left : 0));
                if (k == key::none || k == key::enter || k == key::right) return;
                if (isStop(k)) throw ReplayStopped{down};
                if (k == ' ') {
                    paused_ = true;
                    break;
                }
                // Any other key: the wait goes on for the rest of its time.
            }
        }
        showPaused(true);
        for (;;) {
            const int k = watcher_.waitKey(-1);
            if (k == ' ') paused_ = false;
            // Space resumes; Enter or the right arrow play this play, then it waits again.
            if (k == ' ' || k == key::enter || k == key::right) {
                showPaused(false);
                return;
            }
            if (isStop(k)) throw ReplayStopped{down};
        }
    } catch (const EndOfInput&) {
        // replayRecording takes EndOfInput for the end of the recorded game, so the loss of the
        // watcher's own input must travel as a different exception.
        throw ReplayStopped{down};
    }
}

// Whatever was not committed is dropped, so a replay that fails or is stopped leaves the files in
// the league directory as they were.
HeldBackFiles::~HeldBackFiles() {
    for (const PendingWrite& p : pending_) discardFileWrite(p);
}

bool HeldBackFiles::write(const std::filesystem::path& path, std::string_view content,
                          std::string& error) {
    // A file written again: the later contents are the ones to keep.
    const std::filesystem::path target = writeTarget(path);
    // At most one write is pending for a target, so the search can stop at the first match.
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
        if (it->target == target) {
            discardFileWrite(*it);
            pending_.erase(it);
            break;
        }
    PendingWrite pending;
    if (!prepareFileWrite(path, content, pending, error)) return false;
    pending_.push_back(std::move(pending));
    return true;
}

void HeldBackFiles::commit() {
    // Moved out first, so the destructor does not discard these files a second time.
    std::vector<PendingWrite> files = std::move(pending_);
    pending_.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (!commitFileWrite(files[i], error)) {
            // If the second of three files fails, the first is already in place and stays there,
            // and the third is discarded.
            for (std::size_t j = i + 1; j < files.size(); ++j) discardFileWrite(files[j]);
            throw FatalError(error);
        }
    }
}

Replayer::Replayer(RecordingReader& reader, const CountingRandom& draws, Keyboard* cursor,
                   ReplayPace* pace)
    : reader_(reader), draws_(draws), cursor_(cursor), pace_(pace) {}

// Does not return, which is why callers may use `next` right after handing a null one to it.
void Replayer::outOfStep(const RecordingItem*) {
    throw ReplayOutOfStep(down_);
}

// Hands over the next item if it has the wanted kind and belongs to the current down; anything
// else means that the game took another path. The result refers to the reader's own item, so it
// must be used before the next peek.
const RecordingItem& Replayer::expect(RecordingItem::Kind kind) {
    const RecordingItem* next = reader_.peek();
    if (!next) outOfStep(next);
    // The recorded run ended here: its input ended, or it was broken off while it waited.
    if (next->kind == RecordingItem::Kind::end && next->down == down_) throw ReplayFinished{};
    if (next->kind != kind || next->down != down_) outOfStep(next);
    reader_.take();
    return *next;
}

int Replayer::Keys::getKey() {
    return r.expect(RecordingItem::Kind::key).key;
}

bool Replayer::Print::finish() {
    return r.expect(RecordingItem::Kind::print).ok;
}

// Nothing is started during a replay. A recorded failure gives the game the same message again; a
// recorded success must name the same program and then ends the replay.
bool Replayer::Launch::launch(const std::string& program, std::string& error) {
    const RecordingItem& o = r.expect(RecordingItem::Kind::launch);
    if (!o.ok) {
        error = o.text;
        return false;
    }
    if (o.text != program) r.outOfStep(&o);
    // The recorded run ended here, starting the other program.
    throw ReplayFinished{};
}

void Replayer::downStarted(const DownState& state) {
    ++down_;
    const RecordingItem* next = reader_.peek();
    if (!next) outOfStep(next);
    // Something from an earlier down is still unread. If down 13 starts while "key 12 65" is next,
    // the game asked for fewer keys than it did when recorded.
    if (next->down < down_) {
        // The recorded run was broken off during the last down: the replay stops here too.
        if (next->kind == RecordingItem::Kind::end && next->interrupted) throw ReplayFinished{};
        // Otherwise it ended, or read more keys, before this down.
        outOfStep(next);
    }
    if (down_ % recordingCheckInterval == 0) {
        // Every down the recorded run started at this interval has its check value first.
        if (next->kind != RecordingItem::Kind::check || next->down != down_)
            throw RecordingError("no check value for down " + std::to_string(down_), next->line);
        // The draw count is taken at the same point as in Recorder::downStarted, before this down
        // draws anything through the monitor's caller.
        if (next->text != checkValue(state, draws_.count())) outOfStep(next);
        reader_.take();
    }
    // Comes last, so a replay out of step is reported at once and not after the delay.
    if (pace_) pace_->beforePlay(down_);
}

// Call once the game has ended. The next item must be the end line; leftover items are read
// through only to count the keys for the message.
void Replayer::finish() {
    const RecordingItem* next = reader_.peek();
    if (!next) outOfStep(next);
    if (next->kind != RecordingItem::Kind::end) {
        const long line = next->line;
        long keys = 0;
        for (; next && next->kind != RecordingItem::Kind::end; next = reader_.peek()) {
            if (next->kind == RecordingItem::Kind::key) ++keys;
            reader_.take();
        }
        throw ReplayOutOfStep(down_, "the game stopped before the recording's end, with " +
                                         std::to_string(keys) + " of its keys left (line " +
                                         std::to_string(line) + ")");
    }
    // An interrupted run may have been broken off between any two draws, so its counts are not
    // compared.
    if (!next->interrupted && (next->down != down_ || next->draws != draws_.count()))
        outOfStep(next);
    reader_.take();
    reader_.peek(); // nothing but blank lines may follow
}

// Expects the stream at its beginning, as openRecording returns it. The game may end by
// ReplayFinished, by EndOfInput or by an exit other than 130; each still has to pass finish before
// the files are committed. Any other exception skips both steps, and the held-back files are
// dropped.
void replayRecording(std::istream& in, Screen& screen, Speaker& speaker, Keyboard* cursor,
                     const std::filesystem::path& dir, const std::function<void(Platform&)>& body,
                     ReplayPace* pace) {
    RecordingReader reader(in);
    SeededRandom seeded(reader.seed());
    CountingRandom random(seeded);
    Replayer replayer(reader, random, cursor, pace);
    HeldBackFiles files;
    Platform io = platformThrough(replayer, screen, random, speaker, dir);
    io.output = &files;
    try {
        body(io);
    } catch (const ReplayFinished&) {
    } catch (const EndOfInput&) {
    } catch (const ProgramExit& e) {
        if (e.status == 130) throw;
    }
    replayer.finish();
    files.commit();
}

std::string screenText(const Screen& screen) {
    std::string text;
    // Each screen row gives a line, even a blank one, so the number of lines is fixed.
    for (int r = 1; r <= screenRows; ++r) text += cp437ToUtf8(screen.rowTrimmed(r)) + "\n";
    return text;
}

// False means that the watcher stopped the replay, in which case no output file was put into
// place. A recording out of step is not caught here and goes on to the caller.
bool watchReplay(std::istream& in, Screen& screen, Speaker& speaker, Keyboard& watcher,
                 const std::filesystem::path& dir, const std::function<void(Platform&)>& body,
                 int delayMs, std::function<std::int64_t()> nowMs) {
    ReplayPace pace(watcher, delayMs, std::move(nowMs), &screen);
    try {
        replayRecording(in, screen, speaker, &watcher, dir, body, &pace);
    } catch (const ReplayStopped&) {
        return false;
    }
    // The last screen of the replay stays until a key is pressed.
    const std::string note = " End of replay: press any key ";
    screen.locate(screenRows, screenCols + 1 - static_cast<int>(note.size()));
    screen.color(0, 7);
    screen.print(note);
    try {
        // A return without a key does not end the wait; the end of the watcher's input does.
        while (watcher.waitKey(-1) == key::none) {
        }
    } catch (const EndOfInput&) {
    }
    return true;
}

int runHeadlessReplay(const std::filesystem::path& file, const std::string& version,
                      const std::function<void(Platform&)>& body, std::ostream& out,
                      std::ostream& err) {
    try {
        std::ifstream in = openRecording(file, version);
        Screen screen;
        RecordingSpeaker speaker;
        // No watcher and no pace, so it runs without waiting. The screen is printed only after the
        // replay has passed all its checks; a failure gives its message and status 1 instead.
        replayRecording(in, screen, speaker, nullptr, ".", body);
        out << screenText(screen);
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
