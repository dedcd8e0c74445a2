#include "common/recording.hpp"

#include "common/cp437.hpp"
#include "common/screen.hpp"

#include <bit>
#include <cerrno>
#include <charconv>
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
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint8_t>(v >> (8 * i));
            h *= 16777619u;
        }
    }
    void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
};

std::string hex8(std::uint32_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = digits[v & 15];
        v >>= 4;
    }
    return s;
}

template <class T> bool parseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Splits a line into its first `n` words and the rest of the line.
std::vector<std::string> words(const std::string& line, std::size_t n) {
    std::vector<std::string> w;
    std::size_t pos = 0;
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
    Platform io{screen, via.keyboard(), random, speaker, via.printer(), via.launcher(), dir};
    io.monitor = &via;
    return io;
}

} // namespace

std::string checkValue(const DownState& s, std::uint64_t draws) {
    Hash h;
    for (float v : {s.visitorScore, s.homeScore, s.quarter, s.quarterElapsed, s.down, s.yardsToGo,
                    s.possession})
        h.add(v);
    h.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(s.ballOn)));
    h.add(draws);
    return hex8(h.h);
}

Recording parseRecording(const std::string& text, const std::string& name) {
    Recording rec;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto bad = [&](const std::string& what) {
        return FatalError("Not a usable recording: " + name + " line " + std::to_string(number) +
                          ": " + what);
    };
    bool sawVersion = false, sawSeed = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != magic) throw FatalError("Not a recording: " + name);
            continue;
        }
        if (line.empty()) continue;
        if (rec.ended) throw bad("text after the end line");
        std::vector<std::string> w = words(line, 3);
        const std::string& kind = w[0];
        long down = 0;
        if (kind == "version") {
            rec.version = line.substr(8);
            sawVersion = true;
        } else if (kind == "seed") {
            if (w.size() != 2 || !parseWhole(w[1], rec.seed)) throw bad("seed");
            sawSeed = true;
        } else if (w.size() < 3 || !parseWhole(w[1], down) || down < 0) {
            throw bad("expected a kind, a down and a value");
        } else if (kind == "key") {
            int key = 0;
            if (w.size() != 3 || !parseWhole(w[2], key) || key < 0 || key > 255)
                throw bad("key code");
            rec.keys.push_back({down, key});
        } else if (kind == "check") {
            if (w.size() != 3 || w[2].size() != 8) throw bad("check value");
            rec.checks[down] = w[2];
        } else if (kind == "print" || kind == "launch") {
            std::vector<std::string> p = words(line, 3);
            if (p[2] != "ok" && p[2] != "failed") throw bad("outcome");
            Recording::Outcome o{down, p[2] == "ok", p.size() > 3 ? p[3] : std::string{}};
            (kind == "print" ? rec.prints : rec.launches).push_back(o);
        } else if (kind == "end") {
            std::vector<std::string> e = words(line, 3);
            if (!parseWhole(e[2], rec.endDraws)) throw bad("end");
            rec.ended = true;
            rec.endDown = down;
            rec.interrupted = e.size() > 3 && e[3] == "interrupted";
        } else {
            throw bad("unknown line \"" + kind + "\"");
        }
    }
    if (number == 0) throw FatalError("Not a recording: " + name + " is empty");
    if (!sawVersion || !sawSeed)
        throw FatalError("Not a usable recording: " + name + " has no version or no seed");
    return rec;
}

Recording readRecording(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FatalError("Cannot read the recording " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseRecording(ss.str(), path.string());
}

void requireVersion(const Recording& rec, const std::string& version, const std::string& name) {
    if (rec.version != version)
        throw FatalError(name + " was recorded by " + rec.version + ", this is " + version +
                         ": it cannot be replayed");
}

// ---- Recorder -------------------------------------------------------------------------------

Recorder::Recorder(const std::filesystem::path& path, const std::string& version,
                   std::uint64_t seed, Keyboard& keyboard, Printer& printer, Launcher& launcher,
                   const CountingRandom& draws)
    : name_(path.string()), innerKeyboard_(keyboard), innerPrinter_(printer),
      innerLauncher_(launcher), draws_(draws) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw FatalError("Cannot write the recording " + name_ + ": " + std::strerror(errno));
    line(magic);
    line("version " + version);
    line("seed " + std::to_string(seed));
}

Recorder::~Recorder() {
    if (file_) std::fclose(file_);
}

void Recorder::line(const std::string& text) {
    if (!file_) return;
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    // Each line goes out at once: a run that ends in a crash still leaves what led to it.
    std::fflush(file_);
}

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

void Recorder::downStarted(const DownState& state) {
    ++down_;
    if (down_ % recordingCheckInterval == 0)
        line("check " + std::to_string(down_) + " " + checkValue(state, draws_.count()));
}

void Recorder::finish(bool interrupted) {
    if (finished_) return;
    finished_ = true;
    line("end " + std::to_string(down_) + " " + std::to_string(draws_.count()) +
         (interrupted ? " interrupted" : ""));
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void recordRun(const std::filesystem::path& file, const std::string& version, std::uint64_t seed,
               Screen& screen, Keyboard& keyboard, Speaker& speaker, Printer& printer,
               Launcher& launcher, const std::filesystem::path& dir,
               const std::function<void(Platform&)>& body) {
    SeededRandom seeded(seed);
    CountingRandom random(seeded);
    Recorder recorder(file, version, seed, keyboard, printer, launcher, random);
    Platform io = platformThrough(recorder, screen, random, speaker, dir);
    try {
        body(io);
    } catch (const ProgramExit& e) {
        recorder.finish(e.status == 130);
        throw;
    } catch (...) {
        recorder.finish(false);
        throw;
    }
    recorder.finish(false);
}

// ---- Replayer -------------------------------------------------------------------------------

Replayer::Replayer(const Recording& rec, const CountingRandom& draws, Keyboard* cursor)
    : rec_(rec), draws_(draws), cursor_(cursor) {}

int Replayer::Keys::getKey() {
    if (r.nextKey_ >= r.rec_.keys.size()) throw ReplayFinished{};
    const Recording::Key& k = r.rec_.keys[r.nextKey_];
    if (k.down != r.down_) throw ReplayOutOfStep(r.down_);
    ++r.nextKey_;
    return k.key;
}

const Recording::Outcome& Replayer::nextOutcome(const std::vector<Recording::Outcome>& list,
                                                std::size_t& next) {
    if (next >= list.size()) {
        // A recording that stops without an end line stopped here.
        if (!rec_.ended) throw ReplayFinished{};
        throw ReplayOutOfStep(down_);
    }
    const Recording::Outcome& o = list[next];
    if (o.down != down_) throw ReplayOutOfStep(down_);
    ++next;
    return o;
}

bool Replayer::Print::finish() {
    return r.nextOutcome(r.rec_.prints, r.nextPrint_).ok;
}

bool Replayer::Launch::launch(const std::string& program, std::string& error) {
    const Recording::Outcome& o = r.nextOutcome(r.rec_.launches, r.nextLaunch_);
    if (!o.ok) {
        error = o.text;
        return false;
    }
    if (o.text != program) throw ReplayOutOfStep(r.down_);
    // The recorded run ended here, starting the other program.
    throw ReplayFinished{};
}

void Replayer::downStarted(const DownState& state) {
    ++down_;
    if (rec_.ended && down_ > rec_.endDown) {
        if (rec_.interrupted) throw ReplayFinished{};
        throw ReplayOutOfStep(down_);
    }
    if (down_ % recordingCheckInterval != 0) return;
    auto it = rec_.checks.find(down_);
    if (it == rec_.checks.end()) {
        if (!rec_.ended) throw ReplayFinished{}; // the recording stops before this down
        throw ReplayOutOfStep(down_);
    }
    if (it->second != checkValue(state, draws_.count())) throw ReplayOutOfStep(down_);
}

void Replayer::finish() const {
    if (!rec_.ended || rec_.interrupted) return;
    if (down_ != rec_.endDown || draws_.count() != rec_.endDraws || nextKey_ != rec_.keys.size())
        throw ReplayOutOfStep(down_);
}

void replayRecording(const Recording& rec, Screen& screen, Speaker& speaker, Keyboard* cursor,
                     const std::filesystem::path& dir, const std::function<void(Platform&)>& body) {
    SeededRandom seeded(rec.seed);
    CountingRandom random(seeded);
    Replayer replayer(rec, random, cursor);
    Platform io = platformThrough(replayer, screen, random, speaker, dir);
    try {
        body(io);
    } catch (const ReplayFinished&) {
    } catch (const EndOfInput&) {
    } catch (const ProgramExit& e) {
        if (e.status == 130) throw;
    }
    replayer.finish();
}

std::string screenText(const Screen& screen) {
    std::string text;
    for (int r = 1; r <= screenRows; ++r) text += cp437ToUtf8(screen.rowTrimmed(r)) + "\n";
    return text;
}

int runHeadlessReplay(const std::filesystem::path& file, const std::string& version,
                      const std::function<void(Platform&)>& body, std::ostream& out,
                      std::ostream& err) {
    try {
        Recording rec = readRecording(file);
        requireVersion(rec, version, file.string());
        Screen screen;
        RecordingSpeaker speaker;
        replayRecording(rec, screen, speaker, nullptr, ".", body);
        out << screenText(screen);
        return 0;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace duv
