// Regenerates the regression catalogue: recorded games of chosen situations, each with the
// STATS.DAT and the last screen its replay gives. For every situation it tries seeds (and, for a
// human coach, keys chosen by a seeded robot) until a recorded game shows the situation, so the
// catalogue can be made again after any intended change of the game.
//
//   duv_catalogue DATA_DIR CATALOGUE_DIR [--max-seeds N]
#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/recording.hpp"
#include "common/statcolumns.hpp"
#include "game/flow/flow.hpp"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace duv;

namespace {

// What happened in a game, gathered at the start of every down and from the message lines.
struct Seen {
    bool safety = false;
    bool returnTouchdown = false;
    bool overtime = false;
    bool penalty = false;
    bool injury = false;
    int humanOffenceMenus = 0;
    bool saved = false; // the game ended by saving its statistics
};

// Watches the game: forwards each down to the recorder, then looks at the game record.
class Watcher final : public DownMonitor {
  public:
    Watcher(DownMonitor* next, Seen& seen) : next_(next), seen_(seen) {}
    void attach(const Game* g) { game_ = g; }
    void downStarted(const DownState& s) override {
        if (next_) next_->downStarted(s);
        if (s.quarter >= 5) seen_.overtime = true;
        if (!game_) return;
        for (const TeamSide* t : {&game_->visitor, &game_->home}) {
            const int n = static_cast<int>(t->playerCount);
            for (int p = 1; p <= n && p <= maxPlayers; ++p) {
                const auto& row = t->gameStats[static_cast<std::size_t>(p)];
                if (row[stat::kickoffReturnTouchdowns] > 0 || row[stat::puntReturnTouchdowns] > 0 ||
                    row[stat::interceptionTouchdowns] > 0 || row[stat::fumbleReturnTouchdowns] > 0)
                    seen_.returnTouchdown = true;
                if (t->ratings[static_cast<std::size_t>(p)][0] != 0) seen_.injury = true;
            }
        }
    }

  private:
    DownMonitor* next_;
    Seen& seen_;
    const Game* game_ = nullptr;
};

// Keys for a game: a fixed opening, then answers to what the message lines ask. A human coach
// picks plays at random (from its own seed) among the usual menu keys; the post-game menu
// saves the statistics, which ends the recording.
class Robot final : public Keyboard {
  public:
    Robot(const Screen& screen, std::uint64_t seed, std::string_view opening, Seen& seen)
        : screen_(screen), rng_(seed), seen_(seen) {
        for (char c : opening) script_.push_back(static_cast<unsigned char>(c));
    }
    int getKey() override {
        if (++taken_ > 50000) throw EndOfInput{}; // a game takes far fewer
        if (!script_.empty()) {
            const int k = script_.front();
            script_.pop_front();
            return k;
        }
        const std::string line = screen_.rowTrimmed(24);
        if (line.starts_with("1 PRINT STATS")) return '3';
        if (line.starts_with("1 RUN  2 SHORT PASS")) {
            ++seen_.humanOffenceMenus;
            return any("1111222333444557KN6");
        }
        if (line.starts_with("DEFENSE:")) return any("1234556");
        if (line.starts_with("RUSHER")) return any("1234567");
        if (line.starts_with("RECEIVER")) return any("234567");
        if (line.starts_with("1 DECLINE")) return any("12");
        // A line-up screen: leave it as it is.
        if (screen_.rowTrimmed(23).starts_with("(Q)UIT")) return 'Q';
        return any("12345678 \r");
    }

  private:
    int any(std::string_view keys) {
        return keys[static_cast<std::size_t>(rng_.nextBits() % keys.size())];
    }
    const Screen& screen_;
    SeededRandom rng_;
    Seen& seen_;
    std::deque<int> script_;
    long taken_ = 0;
};

struct Situation {
    std::string name;
    std::string about;
    std::string opening; // keys from the title screen to the kick-off
    std::function<bool(const Seen&)> shows;
};

// The league directory the games are played in: a copy of the data files.
void copyData(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file() && e.path().filename() != "README.md")
            fs::copy_file(e.path(), to / e.path().filename());
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void playGames(Platform& io, Watcher* watcher) {
    Platform watched = io;
    watched.monitor = watcher;
    Game g(watched);
    watcher->attach(&g);
    runProgram(g);
}

// Records one game into `work`/game.rec; returns what was seen.
Seen recordGame(const fs::path& work, const Situation& s, std::uint64_t seed) {
    fs::remove(work / "STATS.DAT");
    Seen seen;
    HeadlessPlatform hp;
    Robot robot(hp.screen, seed, s.opening, seen);
    hp.screen.onChange = [&] {
        for (int r = 24; r <= 25; ++r) {
            const std::string row = hp.screen.rowText(r);
            if (row.find("PENALTY...") != std::string::npos) seen.penalty = true;
            if (row.find("SAFETY TOUCH") != std::string::npos) seen.safety = true;
        }
    };
    try {
        recordRun(work / "game.rec", versionText("duv"), seed, hp.screen, robot, hp.speaker,
                  hp.printer, hp.launcher, work, [&](Platform& io) {
                      Watcher watcher(io.monitor, seen);
                      playGames(io, &watcher);
                  });
    } catch (const RecordingLauncher::LaunchRequestForTest& l) {
        seen.saved = l.program == "duvstats";
    } catch (const ProgramExit&) {
    } catch (const EndOfInput&) {
    }
    return seen;
}

// Replays the recording in a fresh copy of the data and keeps what the catalogue test expects.
void writeEntry(const fs::path& data, const fs::path& work, const fs::path& entry,
                const Situation& s, std::uint64_t seed) {
    const std::string recording = readFile(work / "game.rec");
    const fs::path replayDir = work / "replay";
    copyData(data, replayDir);
    Screen screen;
    RecordingSpeaker speaker;
    std::istringstream in(recording);
    replayRecording(in, screen, speaker, nullptr, replayDir, [](Platform& io) {
        Game g(io);
        runProgram(g);
    });
    fs::create_directories(entry);
    std::string error;
    const std::string about = s.about + "\nseed " + std::to_string(seed) + "\n";
    for (const auto& [name, content] : {std::pair<std::string, std::string>{"game.rec", recording},
                                        {"STATS.DAT", readFile(replayDir / "STATS.DAT")},
                                        {"screen.txt", screenText(screen)},
                                        {"about.txt", about}})
        if (!writeFileAtomically(entry / name, content, error)) throw FatalError(error);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "Usage: duv_catalogue DATA_DIR CATALOGUE_DIR [--max-seeds N]\n";
        return 2;
    }
    const fs::path data = argv[1], catalogue = argv[2];
    std::uint64_t maxSeeds = 3000;
    if (argc == 5 && std::string(argv[3]) == "--max-seeds") maxSeeds = std::stoull(argv[4]);

    // The shipped MAPLE league: Ravenholt (A) visits Brambleford (E). The set-up screen starts
    // on the quick game; C steps the computer's role to the home team only (C, C).
    const std::vector<Situation> situations{
        {"quick-game", "A quick game (the computer coaches both teams), saved at the end.",
         "xVAHEP", [](const Seen& s) { return s.saved; }},
        {"human-offence", "A human coaches the visitors against the computer's home team.",
         "xVAHECCP", [](const Seen& s) { return s.saved && s.humanOffenceMenus > 20; }},
        {"safety", "A quick game with a safety touch.", "xVAHEP",
         [](const Seen& s) { return s.saved && s.safety; }},
        {"return-touchdown",
         "A quick game with a kick, interception or fumble returned for a touchdown.", "xVAHEP",
         [](const Seen& s) { return s.saved && s.returnTouchdown; }},
        {"overtime", "A quick game with the overtime rule on that goes to overtime.", "xVAHEOP",
         [](const Seen& s) { return s.saved && s.overtime; }},
        {"penalty-injury", "A quick game with a penalty and an injury.", "xVAHEP",
         [](const Seen& s) { return s.saved && s.penalty && s.injury; }},
    };

    const fs::path work =
        fs::temp_directory_path() / ("duv-catalogue-" + std::to_string(::getpid()));
    int missing = 0;
    try {
        fs::create_directories(catalogue);
        for (const Situation& s : situations) {
            const fs::path entry = catalogue / s.name;
            std::uint64_t found = 0;
            copyData(data, work);
            for (std::uint64_t seed = 1; seed <= maxSeeds && found == 0; ++seed)
                if (s.shows(recordGame(work, s, seed))) found = seed;
            if (found == 0) {
                std::cout << s.name << ": no game in seeds 1.." << maxSeeds
                          << " shows it; left out of the catalogue\n";
                fs::remove_all(entry);
                ++missing;
                continue;
            }
            writeEntry(data, work, entry, s, found);
            std::cout << s.name << ": seed " << found << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        fs::remove_all(work);
        return 1;
    }
    fs::remove_all(work);
    std::cout << (situations.size() - static_cast<std::size_t>(missing)) << " of "
              << situations.size() << " situations in " << catalogue.string() << "\n";
    return 0;
}
