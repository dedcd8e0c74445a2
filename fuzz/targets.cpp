#include "fuzz/targets.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/platform.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <fstream>
#include <map>
#include <tuple>
#include <unistd.h>

namespace duv::fuzz {

namespace fs = std::filesystem;

namespace {

// A scratch league directory for this process, emptied before each input.
const fs::path& scratch() {
    struct Dir {
        // In memory where there is a tmpfs: the update's fsync calls then cost nothing.
        fs::path path =
            (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            ("duv-fuzz-" + std::to_string(::getpid()));
        Dir() { fs::create_directories(path); }
        ~Dir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static Dir dir;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path, ec)) fs::remove_all(e.path(), ec);
    return dir.path;
}

void writeFile(const fs::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

using duv::testing::Files;
using duv::testing::snapshot;

// Writes the fixture league's files into a directory.
struct Writer {
    const fs::path& dir;
    bool gameFiles = true; // the team files and GAME.DAT
    void write(const std::string& name, const std::string& text) const {
        bool gameFile = name == "GAME.DAT" || name.ends_with(".TM");
        if (gameFiles || !gameFile) writeFile(dir / name, text);
    }
};

// A reader's message must name the file it read.
void expectNamed(const DataError& e, std::string_view file) {
    if (std::string_view(e.what()).find(file) == std::string_view::npos)
        throw FuzzFailure("message does not name " + std::string(file) + ": " + e.what());
}

std::pair<std::string_view, std::string_view> splitAtNul(std::string_view input) {
    std::size_t at = input.find('\0');
    if (at == std::string_view::npos) return {input, {}};
    return {input.substr(0, at), input.substr(at + 1)};
}

// The data item reader on its own: the first byte chooses the mix of reads.
void dataItems(std::string_view input) {
    unsigned plan = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    DataReader in = DataReader::fromText(std::string(input), "ITEMS.DAT");
    try {
        for (int i = 0; i < 100000 && !in.atEnd(); ++i) {
            switch ((plan >> (2 * (i % 4))) & 3) {
            case 0: in.readText(); break;
            case 1: in.readNumber(); break;
            case 2: in.readLine(); break;
            default: in.readInt(-46, 46, "count"); break;
            }
        }
    } catch (const DataError& e) {
        expectNamed(e, "ITEMS.DAT");
    }
}

// DUV.DAT, a NUL, then the league file L.LGE: read by the game (with its screen) and by the
// statistics program.
void league(std::string_view input) {
    const fs::path& dir = scratch();
    auto [directory, leagueFile] = splitAtNul(input);
    writeFile(dir / "DUV.DAT", directory);
    writeFile(dir / "L.LGE", leagueFile);
    HeadlessPlatform hp;
    hp.dir = dir;
    {
        Game g(hp.platform());
        try {
            loadLeague(g);
        } catch (const DataError&) {
        }
    }
    try {
        std::vector<std::string> names = readLeagueDirectory(dir);
        for (std::size_t i = 0; i < names.size() && i < maxStatsLeagues; ++i) {
            try {
                readLeagueFile(dir, names[i], maxStatsTeams, LeagueReader::statistics);
            } catch (const DataError&) {
            }
        }
    } catch (const DataError& e) {
        expectNamed(e, "DUV.DAT");
    }
}

void teamFile(std::string_view input) {
    const fs::path& dir = scratch();
    writeFile(dir / "T.TM", input);
    TeamSide side;
    try {
        readTeamFile(dir / "T.TM", side);
    } catch (const DataError& e) {
        expectNamed(e, "T.TM");
    }
}

void gameData(std::string_view input) {
    const fs::path& dir = scratch();
    writeFile(dir / "GAME.DAT", input);
    try {
        readPlayTables(dir / "GAME.DAT");
    } catch (const DataError& e) {
        expectNamed(e, "GAME.DAT");
    }
}

// Runs the statistics program from its start on `keys`; it ends when the keys run out, by
// its exit choice, or by starting the game.
void runStats(const fs::path& dir, std::string_view keys) {
    HeadlessPlatform hp;
    hp.dir = dir;
    hp.keyboard.type(keys);
    Platform io = hp.platform();
    try {
        runStatsProgram(io);
    } catch (const ProgramExit&) {
    } catch (const EndOfInput&) {
    } catch (const RecordingLauncher::LaunchRequestForTest&) {
    }
}

// A season file is read whole; what the writer makes of it reads back the same.
void seasonFile(std::string_view input) {
    const fs::path& dir = scratch();
    try {
        DataReader in = DataReader::fromText(std::string(input), "S.SEA");
        SeasonStatsFile s = readSeasonStats(in);
        std::string text = seasonStatsText(s, "S.SEA");
        DataReader again = DataReader::fromText(text, "S.SEA");
        SeasonStatsFile t;
        try {
            t = readSeasonStats(again);
        } catch (const DataError& e) {
            throw FuzzFailure(std::string("the written season file does not read back: ") +
                              e.what());
        }
        if (seasonStatsText(t, "S.SEA") != text)
            throw FuzzFailure("the season file changes on a round trip");
    } catch (const DataError& e) {
        expectNamed(e, "S.SEA");
    }
    try {
        DataReader in = DataReader::fromText(std::string(input), "S.SEA");
        readSeasonHeader(in);
    } catch (const DataError& e) {
        expectNamed(e, "S.SEA");
    }
    // The displays of the statistics program read it as team A's file and write nothing.
    testing::writeFixtureLeague(Writer{dir, false});
    writeFile(dir / "AV.SEA", input);
    Files before = snapshot(dir);
    runStats(dir, "x21a" + std::string(12, 'x') + "31" + std::string(12, 'x') + "41" +
                      std::string(40, 'x'));
    if (snapshot(dir) != before) throw FuzzFailure("showing statistics changed a file");
}

// STATS.DAT through the season update of the fixture league (season files AV.SEA, BT.SEA,
// CF.SEA, DL.SEA): either no file changes, or the files that changed are the season files
// STATS.DAT names and every one of them reads back.
void statsUpdate(std::string_view input) {
    const fs::path& dir = scratch();
    // The update reads only STATS.DAT and the season files.
    for (const auto& [file, display, prefix] : {std::tuple{"AV.SEA", "Aville", "Ava"},
                                                {"BT.SEA", "Bton", "Bob"},
                                                {"CF.SEA", "Cford", "Cal"},
                                                {"DL.SEA", "Dlake", "Dan"}})
        writeFile(dir / file, testing::fixtureSeasonFile(display, prefix));
    writeFile(dir / "STATS.DAT", input);
    Files before = snapshot(dir);
    runStats(dir, "x1xx8");
    Files after = snapshot(dir);
    for (const auto& [name, text] : after) {
        auto old = before.find(name);
        if (old == before.end()) throw FuzzFailure("the update left a new file " + name);
        if (old->second == text) continue;
        try {
            DataReader in = DataReader::fromText(text, name);
            readSeasonStats(in);
        } catch (const DataError& e) {
            throw FuzzFailure("the update wrote " + name +
                              " so that it does not read back: " + e.what());
        }
    }
    for (const auto& [name, text] : before)
        if (!after.count(name)) throw FuzzFailure("the update removed " + name);
}

// Draws from a fixed seed; a game that never ends (and never asks for a key) is a fault.
class BoundedRandom final : public Random {
  public:
    float draw() override {
        if (++draws_ > 5'000'000) throw FuzzFailure("the game never ended");
        return inner_.draw();
    }

  private:
    SeededRandom inner_{12345};
    long draws_ = 0;
};

// A line-up the import quota refuses: a coach would have to change it before the game can
// start, which is the program doing its job, not a fault.
struct LineupRefused {};

// The keys of a quick game: the title, Aville at Bton with the computer on both sides, Q at
// any screen the game stops at (line-up screens), then at the post-game menu save (3), which
// starts the statistics program.
class QuickGameKeys final : public Keyboard {
  public:
    explicit QuickGameKeys(const Screen& screen) : screen_(screen) {}
    int getKey() override {
        if (screen_.rowTrimmed(24).starts_with("ILLEGAL LINE UP")) throw LineupRefused{};
        if (++taken_ > 2000)
            throw FuzzFailure("the game kept asking for keys at \"" + screen_.rowTrimmed(23) +
                              "\" / \"" + screen_.rowTrimmed(24) + "\" / \"" +
                              screen_.rowTrimmed(25) + "\"");
        if (!script_.empty()) {
            int k = static_cast<unsigned char>(script_.front());
            script_.erase(0, 1);
            return k;
        }
        if (screen_.rowText(24).find("1 PRINT STATS") != std::string::npos) return '3';
        return 'Q';
    }

  private:
    const Screen& screen_;
    std::string script_ = "xVAHBP";
    int taken_ = 0;
};

// A team file (the visitors', AV.TM) through a whole computer-against-computer game of the
// fixture league, saved at the end: the saved STATS.DAT reads back.
void quickGame(std::string_view input) {
    const fs::path& dir = scratch();
    testing::writeFixtureLeague(Writer{dir});
    writeFile(dir / "AV.TM", input);
    Screen screen;
    QuickGameKeys keys(screen);
    BoundedRandom random;
    RecordingSpeaker speaker;
    MemoryPrinter printer;
    RecordingLauncher launcher;
    Game g(Platform{screen, keys, random, speaker, printer, launcher, dir});
    try {
        runProgram(g);
    } catch (const RecordingLauncher::LaunchRequestForTest&) {
        try {
            DataReader in(dir / "STATS.DAT", "STATS.DAT");
            GameStatsFile saved = readGameStats(in);
            if (saved.visitor.teamStatsFileName != "AV.SEA" ||
                saved.home.teamStatsFileName != "BT.SEA")
                throw FuzzFailure("STATS.DAT names the wrong season files");
        } catch (const DataError& e) {
            throw FuzzFailure(std::string("the saved STATS.DAT does not read back: ") + e.what());
        }
    } catch (const DataError& e) {
        expectNamed(e, "AV.TM");
    } catch (const LineupRefused&) {
    } catch (const ProgramExit&) {
        throw FuzzFailure("the game ended without being saved");
    }
}

// A schedule file: refused with a message naming it, or read, written and read back to the
// same text.
void scheduleFile(std::string_view input) {
    Schedule s;
    try {
        s = parseSchedule(input, "FUZZ.SCH");
    } catch (const DataError& e) {
        expectNamed(e, "FUZZ.SCH");
        return;
    }
    const std::string text = scheduleText(s);
    try {
        if (scheduleText(parseSchedule(text, "FUZZ.SCH")) != text)
            throw FuzzFailure("the schedule written does not read back the same");
    } catch (const DataError& e) {
        throw FuzzFailure(std::string("the schedule written does not read back: ") + e.what());
    }
}

} // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all{
        {"data_items", "the data item reader", dataItems},
        {"league", "DUV.DAT, a NUL byte, a league file", league},
        {"team_file", "a team file", teamFile},
        {"game_data", "GAME.DAT", gameData},
        {"stats_update", "STATS.DAT through the season update", statsUpdate},
        {"season_file", "a season file: read, written, read back, shown", seasonFile},
        {"quick_game", "a team file through a whole quick game", quickGame},
        {"schedule_file", "a league's schedule file: read, written, read back", scheduleFile},
    };
    return all;
}

const Target* findTarget(std::string_view name) {
    for (const Target& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

} // namespace duv::fuzz
