// Batch play: the fidelity contract with the interactive quick game, identical output for any
// number of threads, a season folded game by game, and the messages for bad choices.
#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/screen.hpp"
#include "game/batch/batch.hpp"
#include "game/flow/flow.hpp"
#include "league/commands.hpp"
#include "season/fold_log.hpp"
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iomanip>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace duv;
using duv::testing::TempDir;

namespace {

// A copy of the installed league in a temporary directory.
void copyLeague(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir.path / entry.path().filename());
}

// A user at the keyboard who reads the screen: any key at the title, the league's digit,
// V and H with the team letters, O when overtime is wanted and P on the set-up screen, 3 at
// the post-game menu, and Q on any other screen that waits for a key (the line-up screens).
// It knows nothing of the order in which the program asks.
class ScreenReadingUser final : public Keyboard {
  public:
    ScreenReadingUser(const Screen& screen, int league, char visitors, char home, bool overtime)
        : screen_(screen), league_(league), visitors_(visitors), home_(home), overtime_(overtime) {}
    int getKey() override {
        if (++keys_ > 200) throw EndOfInput{}; // lost: the test fails on the missing file
        if (screen_.rowText(20).find("Press Any Key To Start Game") != std::string::npos)
            return ' ';
        const std::string prompt = screen_.rowTrimmed(22);
        if (prompt.starts_with("Visiting team (type letter) ?")) return visitors_;
        if (prompt.starts_with("Home team (type letter) ?")) return home_;
        if (screen_.rowText(21).find("P Play Game") != std::string::npos) {
            if (league_ != 1 && !leagueChosen_) {
                leagueChosen_ = true;
                return '0' + league_;
            }
            auto shownName = [this](int col, int len) {
                std::string s = screen_.textAt(11, col, len);
                return s.find_first_not_of(' ') != std::string::npos;
            };
            if (!shownName(33, 13)) return 'V';
            if (!shownName(57, 20)) return 'H';
            if (overtime_ && screen_.rowText(16).find("No overtime") != std::string::npos)
                return 'O';
            return 'P';
        }
        if (screen_.rowText(24).starts_with("1 PRINT STATS")) return '3';
        return 'Q';
    }

  private:
    const Screen& screen_;
    int league_;
    char visitors_, home_;
    bool overtime_;
    bool leagueChosen_ = false;
    int keys_ = 0;
};

// STATS.DAT as a user gets it from `duv --seed S`: a quick game saved with 3.
std::string interactiveStatsFile(std::uint64_t seed, int league, char visitors, char home,
                                 bool overtime = false) {
    TempDir dir("interactive");
    copyLeague(dir);
    HeadlessPlatform hp;
    hp.useSeeded = true;
    hp.seeded = SeededRandom(seed);
    hp.dir = dir.path;
    ScreenReadingUser user(hp.screen, league, visitors, home, overtime);
    Platform io = hp.platform();
    Game g(Platform{io.screen, user, io.random, io.speaker, io.printer, io.launcher, io.dir});
    EXPECT_THROW(runProgram(g), RecordingLauncher::LaunchRequestForTest);
    return dir.read("STATS.DAT");
}

int simulate(const std::filesystem::path& dir, SimulateOptions o, std::string& out,
             std::string& err) {
    std::ostringstream o1, o2;
    int status = runSimulate(o, dir, o1, o2);
    out = o1.str();
    err = o2.str();
    return status;
}

} // namespace

TEST(BatchFidelity, SimulateSavesTheSameStatsFileAsTheInteractiveQuickGame) {
    struct Case {
        std::uint64_t seed;
        int league;
        std::string visitors, home;
        char visitorKey, homeKey;
    } cases[] = {
        {1, 1, "A", "E", 'a', 'e'},
        {77, 1, "c", "b", 'C', 'B'},
        {20261214, 1, "FROSTVALE", "i", 'I', 'I'},
        {5, 2, "B", "A", 'b', 'a'},
    };
    for (const Case& c : cases) {
        const std::string expected =
            interactiveStatsFile(c.seed, c.league, c.visitorKey, c.homeKey);
        ASSERT_GT(expected.size(), 1000u) << c.seed;
        TempDir dir("simulate");
        copyLeague(dir);
        SimulateOptions o;
        o.seedText = std::to_string(c.seed);
        o.league = c.league;
        o.visitors = c.visitors;
        o.home = c.home;
        o.save = true;
        std::string out, err;
        ASSERT_EQ(simulate(dir.path, o, out, err), 0) << err;
        EXPECT_EQ(dir.read("STATS.DAT"), expected) << "seed " << c.seed;
    }
}

// With --overtime the set-up screen's overtime rule is on: a game tied after four quarters
// plays on, exactly as a user gets it with O on the set-up screen.
TEST(BatchFidelity, OvertimeIsTheSetUpScreensOvertimeRule) {
    const std::uint64_t seed = 17911839290282890590u; // RAVENHOLT at BRAMBLEFORD goes to overtime
    const std::string expected = interactiveStatsFile(seed, 1, 'A', 'E', true);
    TempDir dir("overtime");
    copyLeague(dir);
    DataCache cache;
    const QuickGameResult played = playQuickGame(dir.path, cache, {1, 1, 5, true, true}, seed);
    EXPECT_TRUE(played.overtime);
    EXPECT_NE(played.visitors.score, played.home.score);
    EXPECT_EQ(dir.read("STATS.DAT"), expected);
    // Without the rule the same draws end tied after four quarters.
    const QuickGameResult tied = playQuickGame(dir.path, cache, {1, 1, 5, false, false}, seed);
    EXPECT_FALSE(tied.overtime);
    EXPECT_EQ(tied.visitors.score, tied.home.score);
}

// Batch games draw nothing: their screen is blind. The game must take every draw and every key
// with the cursor and colours exactly where a seen screen has them (line entry and the drawing
// that follows start from there), and work out the same line strength sums.
namespace {

struct Moment {
    int row, col, fg, bg;
    bool operator==(const Moment&) const = default;
};

struct WatchedGame {
    std::vector<Moment> moments; // at every draw and every key
    float sums[4] = {};
};

class WatchedRandom final : public Random {
  public:
    WatchedRandom(std::uint64_t seed, const Screen& screen, std::vector<Moment>& log)
        : random_(seed), screen_(screen), log_(log) {}
    float draw() override {
        const Screen::Cursor c = screen_.cursor();
        log_.push_back({c.row, c.col, screen_.fg(), screen_.bg()});
        return random_.draw();
    }

  private:
    SeededRandom random_;
    const Screen& screen_;
    std::vector<Moment>& log_;
};

class WatchedKeys final : public Keyboard {
  public:
    WatchedKeys(const std::string& keys, const Screen& screen, std::vector<Moment>& log)
        : keys_(keys), screen_(screen), log_(log) {}
    int getKey() override {
        const Screen::Cursor c = screen_.cursor();
        log_.push_back({c.row, c.col, screen_.fg(), screen_.bg()});
        return keys_.getKey();
    }

  private:
    ScriptedKeyboard keys_;
    const Screen& screen_;
    std::vector<Moment>& log_;
};

WatchedGame watchedQuickGame(const std::filesystem::path& dir, const QuickGameChoice& choice,
                             std::uint64_t seed, bool blind) {
    WatchedGame watched;
    HeadlessPlatform hp;
    hp.dir = dir;
    hp.screen.setBlind(blind);
    WatchedRandom random(seed, hp.screen, watched.moments);
    WatchedKeys keys(quickGameKeys(choice), hp.screen, watched.moments);
    Platform io = hp.platform();
    Game g(Platform{io.screen, keys, random, io.speaker, io.printer, io.launcher, io.dir});
    EXPECT_THROW(runProgram(g), ProgramExit);
    watched.sums[0] = g.visitor.lineSumA;
    watched.sums[1] = g.visitor.lineSumB;
    watched.sums[2] = g.home.lineSumA;
    watched.sums[3] = g.home.lineSumB;
    return watched;
}

} // namespace

TEST(BatchFidelity, ABlindScreenLeavesCursorAndColoursAsTheDrawingDoes) {
    TempDir dir("blind");
    copyLeague(dir);
    struct Case {
        std::uint64_t seed;
        QuickGameChoice choice;
    } cases[] = {
        {1, {1, 1, 5, false, false}},
        {77, {1, 3, 2, false, false}},
        {5, {2, 2, 1, false, false}},
        {17911839290282890590u, {1, 1, 5, false, true}}, // goes to overtime
    };
    for (const Case& c : cases) {
        const WatchedGame seen = watchedQuickGame(dir.path, c.choice, c.seed, false);
        const WatchedGame blind = watchedQuickGame(dir.path, c.choice, c.seed, true);
        ASSERT_GT(seen.moments.size(), 1000u) << c.seed;
        ASSERT_EQ(blind.moments.size(), seen.moments.size()) << c.seed;
        for (std::size_t i = 0; i < seen.moments.size(); ++i) {
            const Moment &a = seen.moments[i], &b = blind.moments[i];
            ASSERT_EQ(b, a) << "seed " << c.seed << ", draw or key " << i << ": seen at " << a.row
                            << "," << a.col << " colours " << a.fg << "/" << a.bg << ", blind at "
                            << b.row << "," << b.col << " colours " << b.fg << "/" << b.bg;
        }
        for (int k = 0; k < 4; ++k) EXPECT_EQ(blind.sums[k], seen.sums[k]) << c.seed;
    }
}

// The game is played on a blind screen, but the post-game menu is seen again: a save that fails
// reports the message the menu shows.
TEST(BatchFidelity, AFailedSaveReportsTheMessageOfThePostGameMenu) {
    TempDir dir("save-fails");
    copyLeague(dir);
    std::filesystem::create_directory(dir.path / "STATS.DAT"); // cannot be written as a file
    SimulateOptions o;
    o.seedText = "3";
    o.visitors = "A";
    o.home = "B";
    o.save = true;
    std::string out, err;
    EXPECT_EQ(simulate(dir.path, o, out, err), 1);
    EXPECT_NE(err.find("STATS.DAT"), std::string::npos) << err;
    EXPECT_EQ(err.find("stopped before its end"), std::string::npos) << err;
}

// One player plays game after game on the same screen, generator and game: every game must
// come out exactly as a game played on its own, after a game that failed too.
TEST(BatchFidelity, APlayerPlaysEachGameAsAGameOfItsOwn) {
    TempDir dir("player");
    copyLeague(dir);
    DataCache cache;
    QuickGamePlayer player(dir.path, cache);
    struct Case {
        std::uint64_t seed;
        QuickGameChoice choice;
        bool check, keepRecord;
    } cases[] = {
        {1, {1, 1, 5, false, false}, false, false},
        {77, {1, 3, 2, false, false}, true, true},
        {5, {2, 2, 1, false, false}, false, true},
        {17911839290282890590u, {1, 1, 5, false, true}, true, false}, // goes to overtime
        {9, {1, 4, 6, true, false}, false, false},                    // saves STATS.DAT
        {1, {1, 1, 5, false, false}, false, true},
    };
    auto expectSame = [](const QuickGameResult& a, const QuickGameResult& b, std::uint64_t seed) {
        EXPECT_EQ(a.overtime, b.overtime) << seed;
        EXPECT_EQ(a.violations, b.violations) << seed;
        EXPECT_EQ(a.record, b.record) << seed;
        for (auto [x, y] : {std::pair{&a.visitors, &b.visitors}, std::pair{&a.home, &b.home}}) {
            EXPECT_EQ(x->name, y->name) << seed;
            EXPECT_EQ(x->score, y->score) << seed;
            EXPECT_EQ(x->penalties, y->penalties) << seed;
            EXPECT_EQ(x->playerCount, y->playerCount) << seed;
            for (int p = 1; p <= x->playerCount; ++p)
                EXPECT_EQ(x->playerName(p), y->playerName(p)) << seed << " player " << p;
            EXPECT_EQ(x->stats, y->stats) << seed;
        }
    };
    // One result played into game after game (teams of other sizes, a record or none, a save
    // or none) ends as a new one would.
    QuickGameResult reused;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            const QuickGameResult alone =
                playQuickGame(dir.path, cache, c.choice, c.seed, c.check, c.keepRecord);
            const QuickGameResult inTurn = player.play(c.choice, c.seed, c.check, c.keepRecord);
            expectSame(inTurn, alone, c.seed);
            player.play(c.choice, c.seed, c.check, c.keepRecord, reused);
            expectSame(reused, alone, c.seed);
            EXPECT_EQ(reused.saved.has_value(), alone.saved.has_value()) << c.seed;
        }
        if (pass == 0) {
            // A save that fails ends a game with an error; the player goes on as before.
            std::filesystem::remove(dir.path / "STATS.DAT");
            std::filesystem::create_directory(dir.path / "STATS.DAT");
            EXPECT_THROW(player.play({1, 2, 3, true, false}, 4), FatalError);
            EXPECT_THROW(player.play({1, 2, 3, true, false}, 4, false, false, reused), FatalError);
            std::filesystem::remove(dir.path / "STATS.DAT");
        }
    }
}

// A run that folds each game from memory takes STATS.DAT's contents from the game that saved
// them: they are what reading the saved text gives, game after game of one player.
TEST(BatchFidelity, TheSavedGamesContentsAreWhatItsTextReadsBack) {
    TempDir dir("caught");
    copyLeague(dir);
    DataCache cache;
    CaughtFiles caught;
    QuickGamePlayer player(dir.path, cache, &caught);
    for (std::uint64_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        const QuickGameResult played =
            player.play({1, 1 + int(seed % 9), 1 + int((seed + 4) % 9), true}, seed);
        ASSERT_TRUE(played.saved);
        const std::string text = caught.take("STATS.DAT");
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(caught.take("STATS.JSON").empty());
        DataReader in = DataReader::fromText(text, "STATS.DAT");
        const GameStatsFile read = readGameStats(in);
        const GameStatsFile& held = *played.saved;
        for (auto [a, b] : {std::pair{&read.visitor, &held.visitor}, {&read.home, &held.home}}) {
            EXPECT_EQ(a->teamStatsFileName, b->teamStatsFileName);
            EXPECT_EQ(a->gameResult, b->gameResult);
            EXPECT_EQ(a->ownPoints, b->ownPoints);
            EXPECT_EQ(a->opponentPoints, b->opponentPoints);
            ASSERT_EQ(a->playerCount, b->playerCount);
            EXPECT_GT(a->playerCount, 30);
            EXPECT_EQ(a->playerName, b->playerName);
            EXPECT_EQ(a->stats, b->stats);
        }
        EXPECT_EQ(gameStatsText(held), text);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "STATS.DAT")); // nothing reached the disk
}

TEST(BatchFidelity, TheFirstGameOfARunUsesTheSeedItself) {
    EXPECT_EQ(gameSeed(42, 0), 42u);
    EXPECT_NE(gameSeed(42, 1), gameSeed(42, 2));
    EXPECT_NE(gameSeed(42, 1), gameSeed(43, 1));
}

TEST(BatchSimulate, OutputIsTheSameForAnyNumberOfThreads) {
    TempDir dir("jobs");
    copyLeague(dir);
    SimulateOptions o;
    o.seedText = "9";
    o.games = 40;
    o.json = true;
    o.summary = true;
    o.list = true;
    o.check = true; // and every box score holds
    std::string one, two, err;
    ASSERT_EQ(simulate(dir.path, o, one, err), 0) << err;
    o.jobs = 2;
    ASSERT_EQ(simulate(dir.path, o, two, err), 0) << err;
    EXPECT_EQ(one, two);
    // JSON Lines from the first line to the last: 40 games (every pairing of the league in
    // turn), then the summary.
    std::istringstream lines(one);
    std::string line;
    std::vector<nlohmann::json> objects;
    while (std::getline(lines, line)) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line.substr(0, 80);
        objects.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(objects.size(), 41u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i]["schemaVersion"], 1);
        EXPECT_EQ(objects[i]["type"], i < 40 ? "game" : "summary") << i;
    }
    EXPECT_EQ(objects[0]["visitors"]["players"][0]["stats"].size(), 60u);
    EXPECT_EQ(objects[40]["games"], 40);
    EXPECT_EQ(objects[40]["perTeamAndGame"]["all"].size(), 20u);
    EXPECT_TRUE(objects[40]["perTeamAndGame"]["all"].contains("completionPct"));
}

// More games than the workers may play ahead of the report: every thread count gives the
// lines of one thread in game order, and the save of the last game is the same.
TEST(BatchSimulate, ALongRunOnSeveralThreadsReportsAndSavesAsOneThread) {
    TempDir dir("long-run");
    duv::testing::writeFixtureLeague(dir);
    SimulateOptions o;
    o.seedText = "5";
    o.games = 700;
    o.save = true;
    std::string one, err;
    ASSERT_EQ(simulate(dir.path, o, one, err), 0) << err;
    const std::string saved = dir.read("STATS.DAT");
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 700);
    for (int jobs : {2, 3, 16}) {
        std::filesystem::remove(dir.path / "STATS.DAT");
        o.jobs = jobs;
        std::string many;
        ASSERT_EQ(simulate(dir.path, o, many, err), 0) << err;
        EXPECT_EQ(many, one) << jobs << " jobs";
        EXPECT_EQ(dir.read("STATS.DAT"), saved) << jobs << " jobs";
    }
}

// More jobs than games, and no games at all.
TEST(BatchSimulate, MoreJobsThanGamesPlayTheGamesOnce) {
    TempDir dir("few-games");
    duv::testing::writeFixtureLeague(dir);
    SimulateOptions o;
    o.seedText = "5";
    o.games = 3;
    std::string one, many, err;
    ASSERT_EQ(simulate(dir.path, o, one, err), 0) << err;
    o.jobs = 8;
    ASSERT_EQ(simulate(dir.path, o, many, err), 0) << err;
    EXPECT_EQ(many, one);
    EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), 3);
    o.games = 0;
    ASSERT_EQ(simulate(dir.path, o, many, err), 0) << err;
    EXPECT_EQ(many, "");
}

// A game that fails stops the run where it stands, whatever thread played it: the games
// before it are reported, none after it, and the last game's save is not made.
TEST(BatchSimulate, AFailedGameStopsTheRunBeforeTheSave) {
    TempDir dir("fails-midway");
    duv::testing::writeFixtureLeague(dir);
    SimulateOptions o;
    o.seedText = "5";
    o.games = 300;
    std::string all, err;
    ASSERT_EQ(simulate(dir.path, o, all, err), 0) << err;
    // Game 40's record cannot be written: a directory stands in its place.
    std::filesystem::create_directories(dir.path / "records" / "game-000040.json");
    o.records = (dir.path / "records").string();
    o.save = true;
    for (int jobs : {1, 2, 3}) {
        o.jobs = jobs;
        std::string out;
        EXPECT_EQ(simulate(dir.path, o, out, err), 1) << jobs << " jobs";
        std::string first39;
        std::istringstream lines(all);
        std::string line;
        for (int i = 0; i < 39 && std::getline(lines, line); ++i) first39 += line + '\n';
        EXPECT_EQ(out, first39) << jobs << " jobs";
        EXPECT_NE(err.find("game-000040.json"), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "STATS.DAT")) << jobs << " jobs";
    }
}

TEST(BatchSimulate, SummaryAlonePrintsTheTableOnlyAndListAddsTheGames) {
    TempDir dir("summary");
    duv::testing::writeFixtureLeague(dir);
    SimulateOptions o;
    o.seedText = "3";
    o.games = 4;
    std::string games, err;
    ASSERT_EQ(simulate(dir.path, o, games, err), 0) << err;
    o.summary = true;
    std::string table;
    ASSERT_EQ(simulate(dir.path, o, table, err), 0) << err;
    EXPECT_EQ(table.rfind("Per team and game", 0), 0u) << table;
    o.list = true;
    std::string both;
    ASSERT_EQ(simulate(dir.path, o, both, err), 0) << err;
    EXPECT_EQ(both, games + table);
    // JSON: the summary alone is one line.
    o.list = false;
    o.json = true;
    std::string json;
    ASSERT_EQ(simulate(dir.path, o, json, err), 0) << err;
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 1) << json;
    EXPECT_EQ(nlohmann::json::parse(json)["type"], "summary");
}

// The flags counted against each team are the penalties of the game: with the sound on, every
// penalty message opens with the game's only tone, and the sound changes nothing else.
TEST(BatchSimulate, PenaltiesCountTheFlagsThrownInTheGame) {
    TempDir dir("penalties");
    copyLeague(dir);
    for (std::uint64_t seed : {1u, 77u}) {
        DataCache cache;
        const QuickGameChoice choice{1, 1, 2, false};
        const QuickGameResult r = playQuickGame(dir.path, cache, choice, seed);

        HeadlessPlatform hp;
        hp.useSeeded = true;
        hp.seeded = SeededRandom(seed);
        hp.dir = dir.path;
        std::string keys = quickGameKeys(choice);
        keys.insert(1, "S"); // the sound on, on the set-up screen
        hp.keyboard.type(keys);
        Game g(hp.platform());
        EXPECT_THROW(runProgram(g), ProgramExit) << seed;
        EXPECT_EQ(g.visitorScore, r.visitors.score) << seed << ": the same game";
        EXPECT_EQ(g.homeScore, r.home.score) << seed;
        EXPECT_GT(hp.speaker.tones, 0) << seed;
        EXPECT_EQ(r.visitors.penalties + r.home.penalties, hp.speaker.tones) << seed;
        EXPECT_EQ(g.visitor.penaltiesCalled, r.visitors.penalties) << seed;
        EXPECT_EQ(g.home.penaltiesCalled, r.home.penalties) << seed;

        // The first game of a run is this game: its JSON carries the counts, and the table
        // averages them.
        SimulateOptions o;
        o.seedText = std::to_string(seed);
        o.visitors = "A";
        o.home = "B";
        o.json = true;
        std::string out, err;
        ASSERT_EQ(simulate(dir.path, o, out, err), 0) << err;
        EXPECT_NE(out.find("\"score\":" + std::to_string(r.visitors.score) +
                           ",\"penalties\":" + std::to_string(r.visitors.penalties) + ","),
                  std::string::npos)
            << out.substr(0, 200);
        EXPECT_NE(out.find("\"score\":" + std::to_string(r.home.score) +
                           ",\"penalties\":" + std::to_string(r.home.penalties) + ","),
                  std::string::npos);
        std::ostringstream row;
        row << std::fixed << std::setprecision(2) << "Penalties" << std::string(15, ' ')
            << std::setw(10) << double(r.visitors.penalties) << std::setw(10)
            << double(r.home.penalties) << std::setw(10)
            << (r.visitors.penalties + r.home.penalties) / 2.0 << '\n';
        o.json = false;
        o.summary = true;
        ASSERT_EQ(simulate(dir.path, o, out, err), 0) << err;
        EXPECT_NE(out.find(row.str()), std::string::npos) << out;
    }
}

TEST(BatchSimulate, PrintsOneLinePerGameAndPlaysEveryPairingInTurn) {
    TempDir dir("lines");
    duv::testing::writeFixtureLeague(dir);
    SimulateOptions o;
    o.seedText = "4";
    o.games = 7;
    std::string out, err;
    ASSERT_EQ(simulate(dir.path, o, out, err), 0) << err;
    std::istringstream lines(out);
    std::vector<std::string> teams;
    for (std::string line; std::getline(lines, line);) {
        // "Aville 13, Bton 10"
        std::size_t comma = line.find(", ");
        ASSERT_NE(comma, std::string::npos) << line;
        teams.push_back(line.substr(0, line.rfind(' ', comma)) + " at " +
                        line.substr(comma + 2, line.rfind(' ') - comma - 2));
    }
    EXPECT_EQ(teams, (std::vector<std::string>{"Aville at Bton", "Aville at Cford",
                                               "Bton at Aville", "Bton at Cford", "Cford at Aville",
                                               "Cford at Bton", "Aville at Bton"}));
}

TEST(BatchSimulate, AFailedSaveIsOneMessageWithoutTheScreensPrompt) {
    TempDir dir("save-fails");
    duv::testing::writeFixtureLeague(dir);
    dir.write("STATS.DAT", "old");
    std::filesystem::permissions(dir.path / "STATS.DAT", std::filesystem::perms::owner_read);
    SimulateOptions o;
    o.seedText = "1";
    o.save = true;
    std::string out, err;
    EXPECT_EQ(simulate(dir.path, o, out, err), 1);
    EXPECT_NE(err.find("STATS.DAT"), std::string::npos) << err;
    EXPECT_EQ(err.find("Any Key"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(dir.read("STATS.DAT"), "old");
}

TEST(BatchSimulate, BadChoicesAndFilesAreReported) {
    TempDir dir("bad");
    duv::testing::writeFixtureLeague(dir);
    struct Case {
        const char* name;
        std::string visitors, home;
        int league;
        int status;
        const char* message;
    } cases[] = {
        {"letter beyond the league", "D", "", 1, 2, "--visitors \"D\": no such team in league 1"},
        {"unknown name", "", "Zville", 1, 2, "--home \"Zville\": no such team"},
        {"league not listed", "", "", 3, 2, "--league must be 1..2 (DUV.DAT lists 2 leagues)"},
        {"name either case", "aville anchors", "BTON", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SimulateOptions o;
        o.visitors = c.visitors;
        o.home = c.home;
        o.league = c.league;
        o.seedText = "1";
        std::string out, err;
        EXPECT_EQ(simulate(dir.path, o, out, err), c.status) << c.name;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        if (c.status != 0) {
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
    // The list of teams comes with the message.
    SimulateOptions o;
    o.visitors = "Q";
    std::string out, err;
    simulate(dir.path, o, out, err);
    EXPECT_NE(err.find("A Aville, B Bton, C Cford"), std::string::npos) << err;

    // A missing data file: the game's own message, status 1.
    std::filesystem::remove(dir.path / "GAME.DAT");
    o = SimulateOptions{};
    EXPECT_EQ(simulate(dir.path, o, out, err), 1);
    EXPECT_EQ(err, "File not found GAME.DAT\n");
    TempDir empty("empty");
    EXPECT_EQ(simulate(empty.path, o, out, err), 1);
    EXPECT_EQ(err, "File not found DUV.DAT\n");
}

TEST(BatchCommandLine, BadOptionsGiveOneLineTheHintAndStatus2) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"simulate", "--bogus"}, "The following argument was not expected: --bogus"},
        {{"simulate", "one", "two", "three"},
         "The following arguments were not expected: one two three"},
        {{"simulate", "--games", "0"}, "--games must be 1..1000000000"},
        {{"simulate", "--games", "abc"}, "--games: abc is not a whole number"},
        {{"simulate", "--games", "0x10"}, "--games: 0x10 is not a whole number"},
        {{"simulate", "--games", "1e3"}, "--games: 1e3 is not a whole number"},
        {{"simulate", "--games", "99999999999999999999"}, "--games must be 1..1000000000"},
        {{"simulate", "--jobs", "0"}, "--jobs must be 1..256"},
        {{"simulate", "--league", "1x"}, "--league: 1x is not a whole number"},
        {{"simulate", "--seed", "-3"}, "--seed: -3 is not a whole number"},
        {{"season", "--rounds", "x"}, "--rounds: x is not a whole number"},
        {{"season", "--fresh", "--continue"}, "--continue excludes --fresh"},
        {{"season", "--visitors", "A"}, "The following arguments were not expected: --visitors A"},
        {{"simulate", "--visitors"}, "--visitors needs a value: T"},
    };
    for (const Case& c : cases) {
        BatchOptions options;
        CommandLineParser parser(duvProgram(options));
        CommandLine cl = parser.parse(c.args);
        std::ostringstream out, err;
        EXPECT_EQ(answerCommandLine(cl, "duv", out, err), 2) << c.message;
        EXPECT_EQ(err.str(),
                  std::string("duv: ") + c.message + "\nRun with --help for more information.\n");
        EXPECT_TRUE(out.str().empty());
    }
    // A bad seed is found when the command runs.
    SimulateOptions o;
    o.seedText = "-3";
    std::ostringstream out, err;
    EXPECT_EQ(runSimulate(o, ".", out, err), 2);
    EXPECT_EQ(err.str(), "duv simulate: --seed needs a whole number, not '-3'\n");
}

TEST(BatchCommandLine, EveryLineOfHelpFitsEightyColumns) {
    BatchOptions options;
    CommandLineParser parser(duvProgram(options));
    for (std::vector<std::string> args :
         {std::vector<std::string>{"simulate", "--help"}, {"season", "--help"}}) {
        CommandLine cl = parser.parse(args);
        ASSERT_EQ(cl.action, CommandLine::Action::help);
        std::istringstream lines(cl.helpText);
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            EXPECT_LE(line.size(), 80u) << line;
            ++count;
        }
        EXPECT_GT(count, 5);
        EXPECT_NE(cl.helpText.find("Examples:"), std::string::npos) << args[0];
    }
}

TEST(BatchSeason, FoldsEveryGameOnceIntoBothTeamsSeasonFiles) {
    TempDir dir("season");
    duv::testing::writeFixtureLeague(dir);
    SeasonOptions o;
    o.seedText = "12";
    o.winProbabilityRollouts = 0; // the folds are what is tested, not the records' line
    o.oddsRuns = 0;
    o.rounds = 2;
    std::ostringstream out, err;
    ASSERT_EQ(runSeason(o, dir.path, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("Folded 12 of 12 games into the season files of ONE.LGE."),
              std::string::npos)
        << out.str();

    // The same games played again give each team's points for and against.
    DataCache cache;
    std::map<int, std::pair<int, int>> points; // team -> for, against
    std::uint64_t k = 0;
    for (int round = 1; round <= 2; ++round)
        for (int home = 1; home <= 3; ++home)
            for (int visitors = 1; visitors <= 3; ++visitors) {
                if (visitors == home) continue;
                TempDir replay("replay");
                duv::testing::writeFixtureLeague(replay);
                QuickGameResult r = playQuickGame(replay.path, cache, {1, visitors, home, false},
                                                  gameSeed(12, k++));
                points[visitors].first += r.visitors.score;
                points[visitors].second += r.home.score;
                points[home].first += r.home.score;
                points[home].second += r.visitors.score;
            }
    const char* files[] = {"AV.SEA", "BT.SEA", "CF.SEA"};
    for (int t = 1; t <= 3; ++t) {
        DataReader in = DataReader::fromText(dir.read(files[t - 1]), files[t - 1]);
        SeasonStatsFile season = readSeasonStats(in);
        EXPECT_EQ(season.seasonWins + season.seasonLosses + season.seasonTies, 8) << files[t - 1];
        EXPECT_EQ(season.seasonPointsFor, points[t].first) << files[t - 1];
        EXPECT_EQ(season.seasonPointsAgainst, points[t].second) << files[t - 1];
    }
    // The standings as the season program shows them: both groups, every team.
    for (const char* shown : {"EAST", "WEST", "Aville", "Bton", "Cford"})
        EXPECT_NE(out.str().find(shown), std::string::npos) << shown << "\n" << out.str();
}

TEST(BatchSeason, StopsAtTheFirstGameThatCannotBeFolded) {
    TempDir dir("season-bad");
    duv::testing::writeFixtureLeague(dir);
    std::filesystem::remove(dir.path / "CF.SEA");
    const std::string before = dir.read("AV.SEA");
    SeasonOptions o;
    o.seedText = "2";
    std::ostringstream out, err;
    EXPECT_EQ(runSeason(o, dir.path, out, err), 1);
    // Home A: B at A, then C at A, which names the missing file.
    EXPECT_NE(out.str().find("Folded 1 of 6 games"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("game 2 (Cford at Aville) not folded: File not found CF.SEA"),
              std::string::npos)
        << err.str();
    EXPECT_NE(dir.read("AV.SEA"), before); // the first game is in
    // The game not folded stands in the league directory as its save left it, for the season
    // program to fold once the file is back.
    EXPECT_NE(dir.read("STATS.DAT").find("CF.SEA"), std::string::npos);
    EXPECT_EQ(readFoldLog(dir.path).size(), 1u);
}

TEST(BatchSeason, CtrlCStopsBetweenGamesWithEveryFileHoldingWholeGames) {
    TempDir dir("season-stop");
    duv::testing::writeFixtureLeague(dir);
    const std::string untouched = dir.read("AV.SEA");
    SeasonOptions o;
    o.seedText = "3";
    o.winProbabilityRollouts = 0; // the folds are what is tested, not the records' line
    o.oddsRuns = 0;
    o.rounds = 100;
    std::ostringstream out, err;
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        // Once the first game is in, Ctrl-C.
        while (!done && dir.read("AV.SEA") == untouched)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!done) ::kill(::getpid(), SIGINT);
    });
    const int status = runSeason(o, dir.path, out, err);
    done = true;
    interrupter.join();
    ASSERT_EQ(status, 130) << out.str() << err.str();
    int folded = -1;
    ASSERT_EQ(std::sscanf(out.str().c_str(), "Folded %d of 600 games", &folded), 1) << out.str();
    EXPECT_GT(folded, 0);
    EXPECT_LT(folded, 600);
    EXPECT_NE(out.str().find("(interrupted)"), std::string::npos);
    // Every folded game is in both teams' files, no other.
    float games = 0;
    for (const char* file : {"AV.SEA", "BT.SEA", "CF.SEA"}) {
        DataReader in = DataReader::fromText(dir.read(file), file);
        SeasonStatsFile season = readSeasonStats(in);
        games += season.seasonWins + season.seasonLosses + season.seasonTies;
    }
    EXPECT_EQ(games, 2.0f * static_cast<float>(folded));
}

TEST(BatchCommandLine, TheProgramsSeedServesTheSubcommand) {
    TempDir dir("seed");
    duv::testing::writeFixtureLeague(dir);
    auto run = [&dir](std::vector<std::string> args) {
        BatchOptions options;
        CommandLineParser parser(duvProgram(options));
        CommandLine cl = parser.parse(args);
        std::ostringstream out, err;
        const LeagueDir league{dir.path, LeagueDir::Source::option};
        EXPECT_EQ(parser.run(cl, CommandContext{cl, league, nullptr, out, err, nullptr}), 0)
            << err.str();
        return out.str();
    };
    const std::string after = run({"simulate", "--seed", "42", "--games", "3"});
    EXPECT_EQ(run({"--seed", "42", "simulate", "--games", "3"}), after);
    EXPECT_NE(run({"simulate", "--seed", "43", "--games", "3"}), after);
}

// What stands at a record's name in the records directory is replaced by the record, never
// written through: a link planted there leaves the file it leads to as it was.
TEST(BatchSimulate, RecordsReplaceWhatStandsAtTheirNamesAndNeverFollowALink) {
    struct Case {
        const char* what;
        void (*plant)(const std::filesystem::path& name, const std::filesystem::path& outside);
    } cases[] = {
        {"a link to a file outside",
         [](const std::filesystem::path& n, const std::filesystem::path& o) {
             std::filesystem::create_symlink(o / "precious.txt", n);
         }},
        {"a dangling link",
         [](const std::filesystem::path& n, const std::filesystem::path& o) {
             std::filesystem::create_symlink(o / "made.txt", n);
         }},
        {"a link to /dev/zero",
         [](const std::filesystem::path& n, const std::filesystem::path&) {
             std::filesystem::create_symlink("/dev/zero", n);
         }},
        {"a FIFO", [](const std::filesystem::path& n,
                      const std::filesystem::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        TempDir dir("records-planted"), outside("records-outside");
        duv::testing::writeFixtureLeague(dir);
        outside.write("precious.txt", "precious");
        std::filesystem::create_directory(dir.path / "records");
        c.plant(dir.path / "records" / "game-000001.json", outside.path);
        SimulateOptions o;
        o.seedText = "5";
        o.games = 2;
        o.records = (dir.path / "records").string();
        std::string out, err;
        ASSERT_EQ(simulate(dir.path, o, out, err), 0) << c.what << ": " << err;
        EXPECT_EQ(outside.read("precious.txt"), "precious") << c.what;
        EXPECT_FALSE(std::filesystem::exists(outside.path / "made.txt")) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(dir.path / "records" / "game-000001.json").type(),
                  std::filesystem::file_type::regular)
            << c.what;
        EXPECT_EQ(dir.read("records/game-000001.json").substr(0, 1), "{") << c.what;
    }
}

// A run killed while writing a record leaves its temporary file: the next run into the
// directory removes it, and nothing else.
TEST(BatchSimulate, TheNextRunRemovesTheTemporariesOfAKilledOne) {
    TempDir dir("records-leftovers"), outside("records-leftovers-outside");
    duv::testing::writeFixtureLeague(dir);
    outside.write("precious.txt", "precious");
    const std::filesystem::path records = dir.path / "records";
    std::filesystem::create_directory(records);
    std::ofstream(records / "game-000007.json.duvtmp99999") << "{\"cut";
    std::ofstream(records / "notes.txt.duvtmp12") << "the user's";
    std::filesystem::create_symlink(outside.path / "precious.txt",
                                    records / "game-000008.json.duvtmp4242");
    SimulateOptions o;
    o.seedText = "5";
    o.games = 1;
    o.records = records.string();
    std::string out, err;
    ASSERT_EQ(simulate(dir.path, o, out, err), 0) << err;
    EXPECT_FALSE(std::filesystem::exists(records / "game-000007.json.duvtmp99999"));
    EXPECT_TRUE(std::filesystem::exists(records / "notes.txt.duvtmp12"));
    EXPECT_TRUE(std::filesystem::is_symlink(records / "game-000008.json.duvtmp4242"));
    EXPECT_EQ(outside.read("precious.txt"), "precious");
    EXPECT_TRUE(std::filesystem::exists(records / "game-000001.json"));
}
