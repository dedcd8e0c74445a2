#include "fuzz/targets.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/league.hpp"
#include "common/platform.hpp"
#include "common/recording.hpp"
#include "common/team_file.hpp"
#include "game/data/data_files.hpp"
#include "game/flow/flow.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fold.hpp"
#include "season/fold_index.hpp"
#include "season/fold_log.hpp"
#include "season/schedule.hpp"
#include "season/season_file.hpp"
#include "season/standings.hpp"
#include "statsprog/leaders.hpp"
#include "statsprog/stats_program.hpp"
#include "statsprog/statsprog.hpp"
#include "tests/support/fixture_league.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace duv::fuzz {

namespace fs = std::filesystem;

namespace {

// A scratch league directory for this process.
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
    return dir.path;
}

// A directory of this process for one target's files, made once.
fs::path ownDirectory(const std::string& tag) {
    struct Dir {
        fs::path path;
        explicit Dir(fs::path p) : path(std::move(p)) { fs::create_directories(path); }
        Dir(const Dir&) = delete;
        Dir& operator=(const Dir&) = delete;
        ~Dir() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static std::map<std::string, Dir> dirs;
    auto it = dirs.find(tag);
    if (it == dirs.end()) {
        fs::path base = scratch();
        it = dirs.try_emplace(tag, fs::path(base.string() + "-" + tag)).first;
    }
    return it->second.path;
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

// The fixture league's first league file, read once.
const LeagueFile& fixtureLeague() {
    static const LeagueFile league = [] {
        const fs::path dir = ownDirectory("league");
        testing::writeFixtureLeague(Writer{dir, false});
        return readLeagueFile(dir, "ONE.LGE", maxStatsTeams, LeagueReader::statistics);
    }();
    return league;
}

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
// statistics program, from the two files (rewritten for each input; nothing else is ever in
// the directory, so the readers find exactly them).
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

// A team file read as the game reads it (from memory: the reader is the one for files).
void teamFile(std::string_view input) {
    TeamSide side;
    try {
        DataReader in = DataReader::fromText(std::string(input), "T.TM");
        applyRoster(readRoster(in), side);
    } catch (const DataError& e) {
        expectNamed(e, "T.TM");
    }
}

void gameData(std::string_view input) {
    try {
        DataReader in = DataReader::fromText(std::string(input), "GAME.DAT");
        readPlayTables(in);
    } catch (const DataError& e) {
        expectNamed(e, "GAME.DAT");
    }
}

// A season file is read whole; what the writer makes of it reads back the same.
void seasonFile(std::string_view input) {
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
    // What the statistics program shows of it, all in memory: the team's four screens, the
    // standings of the fixture league with it as team A, and the fourteen leaders tables.
    SeasonStatsFile season;
    try {
        DataReader in = DataReader::fromText(std::string(input), "S.SEA");
        season = readSeasonStats(in);
    } catch (const DataError&) {
        return;
    }
    HeadlessPlatform hp;
    hp.keyboard.type(std::string(12, 'x'));
    Platform io = hp.platform();
    try {
        showTeamStatisticsScreens(io, season);
    } catch (const EndOfInput&) {
    }
    const LeagueFile& league = fixtureLeague();
    std::vector<SeasonStatsFile> seasons(static_cast<std::size_t>(league.teamCount));
    seasons[0] = season;
    drawStandings(hp.screen, standingsOf(league, seasons));
    for (int c = 1; c <= leaderCategoryCount; ++c) {
        LeaderTable table{};
        offerTeam(table, c, league.teams[0].name, season);
        for (int r = 1; r <= leaderRowsShown; ++r)
            leaderRowText(c, table.rows[static_cast<std::size_t>(r)]);
    }
}

// STATS.DAT through the season update's fold, in memory, against the fixture league's season
// files (AV.SEA, BT.SEA, CF.SEA, DL.SEA, found without regard to case as the update finds
// them): either the fold is refused with a message naming a file, or every season file it
// makes reads back as what it wrote.
void statsUpdate(std::string_view input) {
    static const std::map<std::string, SeasonStatsFile> seasons = [] {
        std::map<std::string, SeasonStatsFile> m;
        for (const auto& [file, display, prefix] : {std::tuple{"AV.SEA", "Aville", "Ava"},
                                                    {"BT.SEA", "Bton", "Bob"},
                                                    {"CF.SEA", "Cford", "Cal"},
                                                    {"DL.SEA", "Dlake", "Dan"}}) {
            DataReader in = DataReader::fromText(testing::fixtureSeasonFile(display, prefix), file);
            m[file] = readSeasonStats(in);
        }
        return m;
    }();
    try {
        DataReader in = DataReader::fromText(std::string(input), "STATS.DAT");
        GameStatsFile game = readGameStats(in);
        std::map<std::string, SeasonStatsFile> folded; // by the upper-case name
        for (const TeamGameBlock* block : {&game.visitor, &game.home}) {
            requirePlainFileName(block->teamStatsFileName, "STATS.DAT");
            const std::string name = upperText(block->teamStatsFileName);
            auto it = folded.find(name);
            if (it == folded.end()) {
                auto known = seasons.find(name);
                if (known == seasons.end())
                    throw DataError("File not found " + block->teamStatsFileName);
                it = folded.emplace(name, known->second).first;
            }
            std::vector<std::string> skipped;
            foldTeamBlock(it->second, *block, name, {}, skipped);
        }
        for (const auto& [name, season] : folded) {
            const std::string text = seasonStatsText(season, name);
            try {
                DataReader back = DataReader::fromText(text, name);
                if (seasonStatsText(readSeasonStats(back), name) != text)
                    throw FuzzFailure("the update's " + name + " changes when read back");
            } catch (const DataError& e) {
                throw FuzzFailure("the update wrote " + name +
                                  " so that it does not read back: " + e.what());
            }
        }
    } catch (const DataError& e) {
        const std::string m = e.what();
        if (m.find("STATS.DAT") == std::string::npos && m.find(".SEA") == std::string::npos &&
            m.find("File not found") == std::string::npos)
            throw FuzzFailure("message names no file: " + m);
    }
}

// A journal (DUV.JNL) as the recovery reads it: in memory, through the recovery's own parser
// and its judgement of names, every name it accepts is a plain name of the league (or
// GAMES/<plain name>.json). Then, for each kind of journal not seen before in this process (a
// damaged one, or a new set of names; at most a few hundred, so the disk is not the fuzzer's
// bottleneck), through the recovery itself in a league directory made once: it must judge the
// file as the parser judged the text, and change no data file whatever the journal says.
void journal(std::string_view input) {
    static const fs::path dir = [] {
        const fs::path d = ownDirectory("journal");
        testing::writeFixtureLeague(Writer{d});
        return d;
    }();
    static const Files data = snapshot(dir);
    long pid = 0;
    std::vector<std::string> entries;
    // The league's files do not change between inputs: each name is judged once.
    static std::map<std::string, bool, std::less<>> judged;
    const bool read = parseJournal(
        input,
        [](std::string_view e) {
            if (auto it = judged.find(e); it != judged.end()) return it->second;
            const bool accepted = isGroupWriteName(dir, e);
            if (judged.size() < 100000) judged.emplace(std::string(e), accepted);
            return accepted;
        },
        pid, entries);
    for (const std::string& e : entries) {
        std::string_view name = e;
        if (name.starts_with("GAMES/")) name.remove_prefix(6);
        if (!read || !isPlainFileName(name))
            throw FuzzFailure("the journal names " + e + " outside the league");
    }

    static std::set<std::string> kinds;
    std::string kind = "damaged";
    if (read) {
        std::sort(entries.begin(), entries.end());
        kind = "read";
        for (const std::string& e : entries) kind += "\n" + e;
    }
    if (kinds.size() >= 300 || !kinds.insert(kind).second) return;
    writeFile(dir / writeJournalName, input);
    const std::string problem = recoverInterruptedWrites(dir);
    std::error_code ec;
    fs::remove(dir / writeJournalName, ec);
    // The recovery reads no journal longer than 64 KiB.
    const bool fileRead = read && input.size() <= 64 * 1024;
    if (fileRead != (problem.find("damaged") == std::string::npos))
        throw FuzzFailure("the recovery judged the journal otherwise than its parser: " +
                          (problem.empty() ? std::string("finished") : problem));
    if (snapshot(dir) != data) throw FuzzFailure("the recovery changed a data file");
}

// The fold log: what reads is written back line for line and reads the same.
void foldLog(std::string_view input) {
    std::vector<FoldLogEntry> entries;
    try {
        entries = parseFoldLog(input);
    } catch (const DataError& e) {
        expectNamed(e, "FOLDS.LOG");
        return;
    }
    std::string text;
    for (const FoldLogEntry& e : entries) text += foldLogLine(e);
    std::vector<FoldLogEntry> again;
    try {
        again = parseFoldLog(text);
    } catch (const DataError& e) {
        throw FuzzFailure(std::string("the written fold log does not read back: ") + e.what());
    }
    std::string back;
    for (const FoldLogEntry& e : again) back += foldLogLine(e);
    if (back != text || again.size() != entries.size())
        throw FuzzFailure("the fold log changes on a round trip");
}

// The index of archived folds: what reads is written back byte for byte.
void foldIndex(std::string_view input) {
    FoldIndex index;
    try {
        index = parseFoldIndex(input);
    } catch (const DataError& e) {
        expectNamed(e, "HISTORY/FOLDS.IDX");
        return;
    }
    const std::string text = foldIndexText(index);
    if (text != input) throw FuzzFailure("the index of archived folds changes on a round trip");
}

// Draws from a fixed seed; a game that never ends (and never asks for a key) is a fault. With
// a budget, the game is cut (GameCut) once it has drawn that many numbers.
struct GameCut {};
class BoundedRandom final : public Random {
  public:
    explicit BoundedRandom(long budget) : budget_(budget) {}
    float draw() override {
        if (++draws_ > 5'000'000) throw FuzzFailure("the game never ended");
        if (budget_ > 0 && draws_ > budget_) throw GameCut{};
        return inner_.draw();
    }
    long draws() const { return draws_; }

  private:
    SeededRandom inner_{12345};
    long budget_;
    long draws_ = 0;
};

// A line-up the import quota refuses: a coach would have to change it before the game can
// start, which is the program doing its job, not a fault.
struct LineupRefused {};

// The keys of a quick game: the title, Aville at Bton with the computer on both sides, Q at
// any screen the game stops at (line-up screens), then at the post-game menu exit (5).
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
        if (screen_.rowText(24).find("1 PRINT STATS") != std::string::npos) {
            atPostGameMenu = true;
            return '5';
        }
        return 'Q';
    }
    bool atPostGameMenu = false;

  private:
    const Screen& screen_;
    std::string script_ = "xVAHBP";
    int taken_ = 0;
};

// The draws of a game's first downs (a whole game draws some thousands).
constexpr long firstDownsDraws = 300;

// A team file (the visitors', AV.TM) through a computer-against-computer game of the
// fixture league, all in memory: the game reads its data files through a cache, as batch play
// does, that holds the fixture's files read once and the input as AV.TM; at the post-game
// menu (or where the game was cut) the STATS.DAT the save would write (the same text,
// refused for the same reasons) must read back (the save itself, a file write, is left to the tests
// of the post-game menu).
void quickGame(std::string_view input) {
    struct Fixture {
        fs::path dir = ownDirectory("quick-game");
        PlayTables tables;
        std::vector<std::string> leagues;
        LeagueFile league;
        Roster home;
        Fixture() {
            testing::writeFixtureLeague(Writer{dir});
            // Only the input is AV.TM: a game that went to the disk for it would not find it.
            fs::remove(dir / "AV.TM");
            tables = readPlayTables(dir / "GAME.DAT");
            leagues = readLeagueDirectory(dir);
            league = readLeagueFile(dir, leagues.at(0), maxLeagueTeams);
            home = readRoster(dir / "BT.TM");
        }
    };
    static const Fixture fixture;
    const fs::path& dir = fixture.dir;
    // The keys the game's loaders use (game/data/data_files.cpp).
    DataCache cache;
    cache.get<PlayTables>("tables:" + dir.string(), [] { return fixture.tables; });
    cache.get<std::vector<std::string>>("leagues:" + dir.string(), [] { return fixture.leagues; });
    cache.get<LeagueFile>("league:" + (dir / fixture.leagues.at(0)).string(),
                          [] { return fixture.league; });
    cache.get<Roster>("team:" + (dir / "BT.TM").string(), [] { return fixture.home; });
    bool parsed = false;
    try {
        cache.get<Roster>("team:" + (dir / "AV.TM").string(), [&] {
            parsed = true;
            DataReader in = DataReader::fromText(std::string(input), "AV.TM");
            return readRoster(in);
        });
    } catch (const DataError& e) {
        expectNamed(e, "AV.TM");
        return;
    }
    Screen screen;
    QuickGameKeys keys(screen);
    // A whole game costs some milliseconds in the fuzz build: most inputs play its first
    // downs only (the team file's players at work in every kind of play), one in 16 the whole
    // game, so the fuzzer tries thousands of team files a second.
    const bool whole = std::hash<std::string_view>{}(input) % 16 == 0;
    BoundedRandom random(whole ? 0 : firstDownsDraws);
    SilentSpeaker speaker;
    NoPrinter printer;
    RecordingLauncher launcher;
    Game g(Platform{screen, keys, random, speaker, printer, launcher, dir, &cache});
    try {
        runProgram(g);
    } catch (const GameCut&) {
        // STATS.DAT of the game so far, below.
    } catch (const ProgramExit&) {
        if (!keys.atPostGameMenu) throw FuzzFailure("the game ended before its post-game menu");
    } catch (const DataError& e) {
        if (!parsed) throw FuzzFailure("the game did not take AV.TM from the input");
        expectNamed(e, "AV.TM");
        return;
    } catch (const LineupRefused&) {
        return;
    }
    if (!parsed) throw FuzzFailure("the game did not take AV.TM from the input");
    // The team file reader takes no text that STATS.DAT could not carry.
    if (std::string refused = statsFileRefusal(g); !refused.empty())
        throw FuzzFailure("the save would be refused: " + refused);
    try {
        DataReader in = DataReader::fromText(statsFileText(g), "STATS.DAT");
        GameStatsFile saved = readGameStats(in);
        if (saved.visitor.teamStatsFileName != "AV.SEA" || saved.home.teamStatsFileName != "BT.SEA")
            throw FuzzFailure("STATS.DAT names the wrong season files");
    } catch (const DataError& e) {
        throw FuzzFailure(std::string("the saved STATS.DAT does not read back: ") + e.what());
    }
}

// A program for replays that costs next to nothing: it reads keys and starts downs as the keys
// say (a key below 32 starts a down, '3' writes STATS.DAT, 'p' finishes a printout, 'l' starts
// the other program, 'e' leaves), so the recording steers it as far as it will go.
void keyDrivenProgram(Platform& io) {
    for (int i = 0; i < 100000; ++i) {
        const int k = io.keyboard.getKey();
        if (k < 32 && io.monitor)
            io.monitor->downStarted(DownState{0, 0, 1, static_cast<float>(k), 1, 10, 1, 35});
        std::string error;
        if (k == '3' && !writeOutputFile(io, io.dir / "STATS.DAT", "saved\n", error))
            throw FuzzFailure("the held-back write failed: " + error);
        if (k == 'p') io.printer.finish();
        if (k == 'l' && !io.launcher.launch("duvstats", error)) io.printer.finish();
        if (k == 'e') throw ProgramExit{0};
        (void)io.random.draw();
    }
}

// A recording: checked whole, then played back through a small program. A malformed file must
// be refused by both with the same clean message; STATS.DAT may change only when the replay
// reached the end in step, and no temporary file may stay behind.
void recording(std::string_view input) {
    // Only STATS.DAT and its temporary matter here: no directory work per input.
    static const fs::path dir = scratch();
    static const fs::path temporary = dir / ("STATS.DAT.duvtmp" + std::to_string(::getpid()));
    const std::string text(input);
    std::string checked;
    {
        std::istringstream in(text);
        try {
            checkRecording(in);
        } catch (const RecordingError& e) {
            checked = e.what();
        }
    }
    try {
        (void)parseRecording(text);
        if (!checked.empty()) throw FuzzFailure("checked: " + checked + ", parsed: whole");
    } catch (const RecordingError& e) {
        if (checked != e.what()) throw FuzzFailure("checked: " + checked + ", parsed: " + e.what());
    }
    writeFile(dir / "STATS.DAT", "before\n");
    Screen screen;
    RecordingSpeaker speaker;
    std::istringstream in(text);
    bool replayed = false;
    try {
        replayRecording(in, screen, speaker, nullptr, dir, keyDrivenProgram);
        replayed = true;
    } catch (const RecordingError& e) {
        // The replay reads as far as it plays: what it refuses, the check refused first, but
        // for a check value missing at a down the run reached.
        if (checked.empty() &&
            !std::string_view(e.what()).starts_with("Not a usable recording: no check value"))
            throw FuzzFailure(std::string("replay refused a checked file: ") + e.what());
    } catch (const ReplayOutOfStep&) {
    } catch (const ProgramExit& e) {
        if (e.status != 130) throw FuzzFailure("a replay let ProgramExit through");
    }
    if (replayed && !checked.empty()) throw FuzzFailure("replayed a refused file: " + checked);
    std::ifstream saved(dir / "STATS.DAT", std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(saved)), {});
    if (!replayed && now != "before\n") throw FuzzFailure("a failed replay changed STATS.DAT");
    if (fs::exists(temporary)) throw FuzzFailure("a replay left " + temporary.string());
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
        {"journal", "DUV.JNL through the recovery of an interrupted update", journal},
        {"fold_log", "FOLDS.LOG read and written back", foldLog},
        {"fold_index", "HISTORY/FOLDS.IDX read and written back", foldIndex},
        {"recording", "a recording: checked, then replayed through a small program", recording},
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
