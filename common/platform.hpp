#pragma once
// The services a program runs on: screen, keyboard, random draws, speaker, printer, launcher
// and the league directory. Tests build these headless; main builds them on the terminal.
#include "common/data_cache.hpp"
#include "common/keyboard.hpp"
#include "common/league_lock.hpp"
#include "common/random.hpp"
#include "common/screen.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duv {

class Speaker {
  public:
    virtual ~Speaker() = default;
    virtual void beep() = 0;
    virtual void tone(int hertz, int milliseconds) = 0;
};

// Counts what was sounded (tests) or rings the terminal bell (terminal backend).
class RecordingSpeaker final : public Speaker {
  public:
    void beep() override { ++beeps; }
    void tone(int hertz, int ms) override {
        ++tones;
        lastHertz = hertz;
        lastMs = ms;
    }
    int beeps = 0, tones = 0, lastHertz = 0, lastMs = 0;
};

// No sound at all (batch play).
class SilentSpeaker final : public Speaker {
  public:
    void beep() override {}
    void tone(int, int) override {}
};

// The printer: lines of text, each ended with CR LF by the printer.
class Printer {
  public:
    virtual ~Printer() = default;
    virtual void printLine(std::string_view line) = 0;
    // Finish a listing (flush, close a pipe). Throws FatalError-free: returns false on failure.
    virtual bool finish() { return true; }
};

// Prints nothing: batch play has no printer, and a listing would go nowhere.
class NoPrinter final : public Printer {
  public:
    void printLine(std::string_view) override {}
};

class MemoryPrinter final : public Printer {
  public:
    void printLine(std::string_view line) override {
        text += line;
        text += "\r\n";
    }
    std::string text;
};

// Appends to a file, or pipes to a command when the target starts with '|'.
// The target comes from DUV_PRINTER, else PRINTOUT.TXT in the league directory.
class SystemPrinter final : public Printer {
  public:
    explicit SystemPrinter(std::string target);
    ~SystemPrinter() override;
    void printLine(std::string_view line) override;
    bool finish() override;
    const std::string& target() const { return target_; }

  private:
    std::string target_;
    std::FILE* out_ = nullptr;
    bool pipe_ = false;
    bool failed_ = false;
    void (*savedPipeHandler_)(int) = nullptr; // SIGPIPE disposition while a pipe is open
};

std::string defaultPrinterTarget(const std::filesystem::path& leagueDir);

// Starts the other program in place of this one.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // Returns false (and leaves a message in `error`) when the program cannot be found;
    // otherwise it does not return: it throws LaunchRequest, which main carries out after
    // restoring the terminal. Batch play's launcher returns true instead: the game that saved
    // then ends by returning (Game::endByReturn).
    virtual bool launch(const std::string& program, std::string& error) = 0;
    // Called once a save has written its files, before `launch`, with the league's lock the
    // save took still held (none where it went on without one). A launcher whose caller goes
    // on with the saved game (`duv next` folds it) takes the lock from `lock`, so that nothing
    // writes the league between the save and the fold; by default the save releases it.
    virtual void keepSaveLock(std::optional<LeagueLock>& lock) { (void)lock; }
};

// Finds the sibling executable next to the running binary, then on PATH.
class SystemLauncher final : public Launcher {
  public:
    explicit SystemLauncher(std::filesystem::path selfDir) : selfDir_(std::move(selfDir)) {}
    bool launch(const std::string& program, std::string& error) override;
    std::filesystem::path resolve(const std::string& program) const;

  private:
    std::filesystem::path selfDir_;
};

class RecordingLauncher final : public Launcher {
  public:
    bool launch(const std::string& program, std::string& error) override {
        launched.push_back(program);
        if (!succeed) {
            error = "Cannot start " + program;
            return false;
        }
        throw LaunchRequestForTest{program};
    }
    struct LaunchRequestForTest {
        std::string program;
    };
    std::vector<std::string> launched;
    bool succeed = true;
};

class DownMonitor;

// Where the files a run writes (STATS.DAT) go: straight into place, or held back (a replay puts
// them into place only when it has followed its recording to the end).
class OutputFiles {
  public:
    virtual ~OutputFiles() = default;
    // As writeFileAtomically: false with `error` naming the file when it cannot be written.
    virtual bool write(const std::filesystem::path& path, std::string_view content,
                       std::string& error) = 0;
};

struct Platform {
    Screen& screen;
    Keyboard& keyboard;
    Random& random;
    Speaker& speaker;
    Printer& printer;
    Launcher& launcher;
    std::filesystem::path dir;  // the league directory: every data file lives here
    DataCache* cache = nullptr; // when set, unchanging data files are read once (batch play)
    // Told at the start of every down while a run is recorded or replayed (common/recording).
    DownMonitor* monitor = nullptr;
    // Where written files go; none: straight into place (writeOutputFile).
    OutputFiles* output = nullptr;
};

// Writes a file the run produces (STATS.DAT) through `io.output`, or whole into place.
bool writeOutputFile(const Platform& io, const std::filesystem::path& path,
                     std::string_view content, std::string& error);

// A complete headless platform for tests: scripted keys, scripted or seeded draws.
struct HeadlessPlatform {
    Screen screen;
    ScriptedKeyboard keyboard;
    ScriptedRandom scripted;
    SeededRandom seeded{1};
    RecordingSpeaker speaker;
    MemoryPrinter printer;
    RecordingLauncher launcher;
    bool useSeeded = false;
    std::filesystem::path dir = ".";
    Platform platform() {
        return Platform{screen,  keyboard, useSeeded ? static_cast<Random&>(seeded) : scripted,
                        speaker, printer,  launcher,
                        dir};
    }
};

} // namespace duv
