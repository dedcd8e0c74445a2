// `duv simulate`: quick games one after another (or on several threads), printed one line or
// one JSON object each, with an optional table of averages.
#include <malloc.h>

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/progress.hpp"
#include "common/random.hpp"
#include "common/statcolumns.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/league_choice.hpp"
#include "game/batch/simulate.hpp"
#include "season/new_season_mark.hpp"
#include "season/player_json.hpp"
#include "season/record_lines.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace duv {

namespace {

// A side's game: every statistics column summed over its players. The figures are whole
// numbers: summed as integers first (a few vector adds), then added once per column to the
// totals, which are the same exact values. Made by the thread that played the game.
using ColumnSums = std::array<std::int32_t, statColumnCount + 1>; // [column 1..60]

void sumColumns(const QuickGameSide& side, ColumnSums& game) {
    game.fill(0);
    for (int p = 1; p <= side.playerCount; ++p) {
        const auto& row = side.stats[static_cast<std::size_t>(p)];
        for (std::size_t c = 1; c <= statColumnCount; ++c) game[c] += row[c];
    }
}

// Per-team totals over the games of a run, for the averages of --summary: every statistics
// column summed over the team's players and games.
struct TeamTotals {
    double teamGames = 0, points = 0, penalties = 0;
    std::array<double, statColumnCount + 1> columns{}; // [column 1..60]

    void add(const QuickGameSide& side, const ColumnSums& game) {
        teamGames += 1;
        points += side.score;
        penalties += side.penalties;
        for (std::size_t c = 1; c <= statColumnCount; ++c) columns[c] += game[c];
    }

    void add(const TeamTotals& o) {
        teamGames += o.teamGames;
        points += o.points;
        penalties += o.penalties;
        for (std::size_t c = 0; c < columns.size(); ++c) columns[c] += o.columns[c];
    }

    // The total of some columns.
    template <std::size_t N> double sum(const std::array<int, N>& cs) const {
        return sumOfColumns(cs, [this](int c) { return columns[static_cast<std::size_t>(c)]; });
    }
    double touchdowns() const { return sum(stat::touchdownColumns); }
    double fieldGoals() const { return sum(stat::fieldGoalsGoodColumns); }
    double fieldGoalTries() const { return sum(stat::fieldGoalsTriedColumns); }
    double singles() const { return sum(stat::singleColumns); }
    // Column c per team and game; column a over column b, times scale (0 when b is 0).
    double perGame(int c) const { return columns[static_cast<std::size_t>(c)] / teamGames; }
    double ratio(int a, int b, double scale = 1) const {
        const double d = columns[static_cast<std::size_t>(b)];
        return d > 0 ? scale * columns[static_cast<std::size_t>(a)] / d : 0.0;
    }
};

struct Summary {
    TeamTotals visitors, home;
    double games = 0, ties = 0, overtimes = 0;

    void add(const QuickGameResult& r, const ColumnSums& visitorColumns,
             const ColumnSums& homeColumns) {
        visitors.add(r.visitors, visitorColumns);
        home.add(r.home, homeColumns);
        games += 1;
        if (r.visitors.score == r.home.score) ties += 1;
        if (r.overtime) overtimes += 1;
    }
};

std::string fixed(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// One figure of the summary: per team and game, except the ratios (percent and yards per
// play) over the whole run.
struct SummaryLine {
    const char* key;   // its name in the JSON summary
    const char* label; // its label in the table
    double (*value)(const TeamTotals&);
    int decimals;
};

const SummaryLine summaryLines[] = {
    {"points", "Points", [](const TeamTotals& t) { return t.points / t.teamGames; }, 1},
    {"touchdowns", "Touchdowns", [](const TeamTotals& t) { return t.touchdowns() / t.teamGames; },
     2},
    {"fieldGoalsMade", "Field goals made",
     [](const TeamTotals& t) { return t.fieldGoals() / t.teamGames; }, 2},
    {"fieldGoalsTried", "Field goals tried",
     [](const TeamTotals& t) { return t.fieldGoalTries() / t.teamGames; }, 2},
    {"singles", "Singles", [](const TeamTotals& t) { return t.singles() / t.teamGames; }, 2},
    {"passAttempts", "Pass attempts",
     [](const TeamTotals& t) { return t.perGame(stat::passAttempts); }, 1},
    {"completions", "Completions",
     [](const TeamTotals& t) { return t.perGame(stat::passCompletions); }, 1},
    {"completionPct", "Completion %",
     [](const TeamTotals& t) { return t.ratio(stat::passCompletions, stat::passAttempts, 100); },
     1},
    {"passingYards", "Passing yards",
     [](const TeamTotals& t) { return t.perGame(stat::passYards); }, 1},
    {"interceptions", "Interceptions",
     [](const TeamTotals& t) { return t.perGame(stat::passIntercepted); }, 2},
    {"sacks", "Sacks", [](const TeamTotals& t) { return t.perGame(stat::sacks); }, 2},
    {"rushingAttempts", "Rushing attempts",
     [](const TeamTotals& t) { return t.perGame(stat::rushCarries); }, 1},
    {"rushingYards", "Rushing yards",
     [](const TeamTotals& t) { return t.perGame(stat::rushYards); }, 1},
    {"yardsPerCarry", "Yards per carry",
     [](const TeamTotals& t) { return t.ratio(stat::rushYards, stat::rushCarries); }, 2},
    {"punts", "Punts", [](const TeamTotals& t) { return t.perGame(stat::punts); }, 2},
    {"puntGrossAverage", "Punt gross average",
     [](const TeamTotals& t) { return t.ratio(stat::puntYards, stat::punts); }, 1},
    {"kickoffReturnAverage", "Kick-off return average",
     [](const TeamTotals& t) { return t.ratio(stat::kickoffReturnYards, stat::kickoffReturns); },
     1},
    {"puntReturnAverage", "Punt return average",
     [](const TeamTotals& t) { return t.ratio(stat::puntReturnYards, stat::puntReturns); }, 1},
    {"fumbles", "Fumbles", [](const TeamTotals& t) { return t.perGame(stat::fumbles); }, 2},
    {"penalties", "Penalties", [](const TeamTotals& t) { return t.penalties / t.teamGames; }, 2},
};

void printSummary(std::ostream& out, const Summary& s) {
    TeamTotals sum = s.visitors;
    sum.add(s.home);
    const TeamTotals& all = sum;
    auto cell = [&out](const std::string& text, std::size_t width) {
        out << std::string(width > text.size() ? width - text.size() : 0, ' ') << text;
    };
    auto label = [&out](const std::string& text) {
        out << text << std::string(text.size() < 24 ? 24 - text.size() : 0, ' ');
    };
    label("Per team and game");
    cell("Visitors", 10);
    cell("Home", 10);
    cell("All", 10);
    out << '\n';
    if (s.games == 0) return;
    for (const SummaryLine& line : summaryLines) {
        label(line.label);
        for (const TeamTotals* t : {&s.visitors, &s.home, &all})
            cell(fixed(line.value(*t), line.decimals), 10);
        out << '\n';
    }
    for (auto [text, count] : {std::pair{"Ties %", s.ties}, std::pair{"Overtime %", s.overtimes}}) {
        label(text);
        const std::string share = fixed(100 * count / s.games, 1);
        for (int column = 0; column < 3; ++column) cell(share, 10);
        out << '\n';
    }
    label("Games");
    std::string games = fixed(s.games, 0);
    cell(games, 10);
    cell(games, 10);
    cell(games, 10);
    out << '\n';
}

// The summary as the last line of JSON Lines: the table's figures, rounded as it shows them,
// by side.
std::string summaryJson(const Summary& s) {
    TeamTotals sum = s.visitors;
    sum.add(s.home);
    auto rounded = [](double value, int decimals) { return std::stod(fixed(value, decimals)); };
    nlohmann::ordered_json sides = nlohmann::ordered_json::object();
    const std::pair<const char*, const TeamTotals*> columns[] = {
        {"visitors", &s.visitors}, {"home", &s.home}, {"all", &sum}};
    for (auto [name, totals] : columns) {
        nlohmann::ordered_json figures = nlohmann::ordered_json::object();
        if (s.games > 0)
            for (const SummaryLine& line : summaryLines)
                figures[line.key] = rounded(line.value(*totals), line.decimals);
        sides[name] = std::move(figures);
    }
    auto share = [&](double count) {
        return s.games > 0 ? rounded(100 * count / s.games, 1) : 0.0;
    };
    nlohmann::ordered_json j = {{"schemaVersion", simulateSchemaVersion},
                                {"type", "summary"},
                                {"games", static_cast<std::uint64_t>(s.games)},
                                {"tiesPct", share(s.ties)},
                                {"overtimePct", share(s.overtimes)},
                                {"perTeamAndGame", std::move(sides)}};
    return j.dump();
}

nlohmann::ordered_json sideJson(const QuickGameSide& side) {
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (int p = 1; p <= side.playerCount; ++p)
        players.push_back(playerJson(side.playerName(p), side.stats[static_cast<std::size_t>(p)]));
    return {{"team", cp437ToUtf8(side.name)},
            {"score", side.score},
            {"penalties", side.penalties},
            {"players", std::move(players)}};
}

std::string gameJson(std::uint64_t number, const QuickGameResult& r) {
    nlohmann::ordered_json j = {{"schemaVersion", simulateSchemaVersion},
                                {"type", "game"},
                                {"game", number},
                                {"seed", r.seed},
                                {"league", r.choice.league},
                                {"overtime", r.overtime},
                                {"visitors", sideJson(r.visitors)},
                                {"home", sideJson(r.home)}};
    return j.dump();
}

// "game-000001.json": the record file of game `number` of a run.
std::string recordFileName(std::uint64_t number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return "game-" + digits + ".json";
}

// True for a name recordFileName gives.
bool isRecordFileName(std::string_view name) {
    constexpr std::string_view head = "game-", tail = ".json";
    if (name.size() < head.size() + 6 + tail.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const std::string_view digits =
        name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One game of a run: the result, or what went wrong, and the invariant violations found.
// The result is made by the game itself: nothing is cleared first (a vector's new outcomes
// are made by the constructor, not zeroed).
struct GameOutcome {
    GameOutcome() {}
    std::optional<QuickGameResult> result;
    std::exception_ptr error;
    // With --summary, the sides' column sums, so the reporting thread need not read the
    // players' statistics.
    ColumnSums visitorColumns, homeColumns;
};

// A worker's game: its player, what turns its record into a one-file form's bytes (when the
// run keeps them so), the game's number and the room of its outcome.
using PlayOne =
    std::function<void(QuickGamePlayer&, RecordLineMaker*, std::uint64_t, GameOutcome&)>;

// The games of a run played by worker threads (several jobs, or one job keeping records)
// while the thread that made them reports the outcomes in game order. The workers are made
// once for the run, each with a player of its own that keeps its room from game to game, and
// each takes the next game as it comes free, at most `window` games ahead of the report. They
// are never all put to sleep and woken together: workers woken at once start on one core and
// share it until the scheduler moves one away. A worker waiting for room waits for the report
// of one game, and only that report wakes it (waking every waiting worker at every report
// made the workers and the reporting thread take turns at the lock, most of the run's time
// in the system past eight workers). The game that saves (the run's last, with `lastSaves`)
// is played only once every game before it has been reported, so a failed game still stops
// the run before it.
class Workers {
  public:
    Workers(unsigned count, std::uint64_t window, std::uint64_t total, bool lastSaves,
            RecordFileForm lineForm, const std::filesystem::path& dir, DataCache& cache,
            PlayOne play)
        : play_(std::move(play)), window_(window), total_(total), lastSaves_(lastSaves),
          lineForm_(lineForm), slots_(window) {
        // No more workers than games, nor than the machine's cores: a worker beyond them only
        // takes turns on a core with the others, and a game the report awaits waits for its
        // worker's turn.
        const unsigned cores = std::thread::hardware_concurrency();
        const std::uint64_t workers =
            std::min<std::uint64_t>({count, total, cores > 0 ? cores : count});
        threads_.reserve(workers);
        try {
            for (std::uint64_t t = 0; t < workers; ++t)
                threads_.emplace_back([this, &dir, &cache] { work(dir, cache); });
        } catch (...) { // a thread the system would not make: the ones made are ended
            stop();
            throw;
        }
    }
    ~Workers() { stop(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The outcome of game i, the first game not reported yet, once it has been played.
    GameOutcome& outcome(std::uint64_t i) {
        if (!slot(i).done.load()) {
            // Woken once for a few games rather than for every one. The save waits for the
            // report, so the games before it are awaited on their own.
            const std::uint64_t lastBeforeReport =
                lastSaves_ && i + 1 < total_ ? total_ - 2 : total_ - 1;
            awaitPlayed(std::max(i, std::min(i + wakeEvery - 1, lastBeforeReport)));
            awaitPlayed(i); // games end out of order
        }
        return slot(i).outcome;
    }
    // Game i has been reported: its room takes a later game.
    void reported(std::uint64_t i) {
        Slot& s = slot(i);
        s.done.store(false);
        reported_.store(i + 1);
        if (s.waitingForReport.load() > 0) {
            { std::lock_guard<std::mutex> lock(mutex_); }
            s.reportedNow.notify_all();
        }
    }

  private:
    static constexpr std::uint64_t wakeEvery = 16; // less than any window
    static constexpr std::uint64_t nobody = ~std::uint64_t{0};
    // A slot's own cache lines: the worker that plays its game and the reporting thread write
    // it, the other workers' slots are left alone.
    struct alignas(64) Slot {
        GameOutcome outcome;
        std::atomic<bool> done{false};
        // The workers waiting for this slot's game to be reported (usually none, at most one
        // unless there are more workers than the window) and where they wait.
        std::atomic<int> waitingForReport{0};
        std::condition_variable reportedNow;
    };
    Slot& slot(std::uint64_t i) { return slots_[i % window_]; }

    // The games being played are finished; no other is started.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        for (Slot& s : slots_) s.reportedNow.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    void awaitPlayed(std::uint64_t g) {
        Slot& s = slot(g);
        if (s.done.load()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        awaited_.store(g);
        played_.wait(lock, [&] { return s.done.load(); });
        awaited_.store(nobody);
    }

    void work(const std::filesystem::path& dir, DataCache& cache) {
        QuickGamePlayer player(dir, cache);
        std::optional<RecordLineMaker> lines;
        if (lineForm_ != RecordFileForm::directory) lines.emplace(lineForm_);
        for (;;) {
            const std::uint64_t g = next_.fetch_add(1);
            if (g >= total_) return;
            // Game g may be played once this many games are reported.
            const std::uint64_t needed =
                lastSaves_ && g + 1 == total_ ? g : (g >= window_ ? g + 1 - window_ : 0);
            if (reported_.load() < needed || stopping_.load()) {
                // Made to wait, the worker waits for a quarter of the window more (never past
                // its own game, which the report needs next): woken once for many reports.
                const std::uint64_t resume =
                    needed == g ? needed : std::min(g, needed + window_ / 4);
                Slot& before = slot(resume - 1); // woken by the report of game resume - 1
                std::unique_lock<std::mutex> lock(mutex_);
                before.waitingForReport.fetch_add(1);
                before.reportedNow.wait(
                    lock, [&] { return stopping_.load() || reported_.load() >= resume; });
                before.waitingForReport.fetch_sub(1);
                if (stopping_.load()) return;
            }
            Slot& s = slot(g);
            play_(player, lines ? &*lines : nullptr, g, s.outcome);
            s.done.store(true);
            if (awaited_.load() == g) {
                { std::lock_guard<std::mutex> lock(mutex_); }
                played_.notify_one();
            }
        }
    }

    PlayOne play_;
    const std::uint64_t window_, total_;
    const bool lastSaves_;
    const RecordFileForm lineForm_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    // Each on a cache line of its own: every worker takes from next_, the reporting thread
    // writes reported_ and awaited_ and the workers read them.
    alignas(64) std::atomic<std::uint64_t> next_{0};     // the next game a worker takes
    alignas(64) std::atomic<std::uint64_t> reported_{0}; // the games reported
    alignas(64) std::atomic<std::uint64_t> awaited_{nobody};
    alignas(64) std::mutex mutex_;
    std::condition_variable played_;
    std::atomic<bool> stopping_{false}; // set under the mutex
};

} // namespace

int runSimulate(const SimulateOptions& o, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err) {
    std::uint64_t seed = 0;
    DataCache cache;
    std::vector<QuickGameChoice> pairings;
    std::string leagueFileName;
    // Only --save writes the league: then the league's lock is held for the whole run.
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "simulate", dir, o.seedText, seed, err,
            [&] {
                const LeagueChoice league = chooseLeague(dir, cache, o.league);
                leagueFileName = league.fileName;
                pairings = league.pairings(o.visitors, o.home);
            },
            o.save ? &lock : nullptr))
        return status;
    // A game saved into a league between two seasons would belong to neither.
    if (o.save)
        if (const std::string problem = unfinishedNewSeason(dir, leagueFileName, o.league);
            !problem.empty()) {
            err << "duv simulate: " << problem << '\n';
            return 1;
        }

    const bool keepRecords = !o.records.empty();
    // --records NAME.jsonl or NAME.jsonl.zst: the records in one file, else a directory.
    const RecordFileForm form = keepRecords ? recordFileForm(o.records) : RecordFileForm::directory;
    const bool oneFile = form != RecordFileForm::directory;
    if (keepRecords) {
        const std::filesystem::path made = oneFile ? std::filesystem::path(o.records).parent_path()
                                                   : std::filesystem::path(o.records);
        std::error_code ec;
        if (!made.empty()) std::filesystem::create_directories(made, ec);
        if (ec) {
            err << "Cannot create the records directory " << made.string() << ": " << ec.message()
                << '\n';
            return 1;
        }
    }
    // Held for the run: the first run to find the directory free removes the temporaries of
    // records an interrupted run left.
    std::optional<HeldWriteDirectory> recordsDir;
    std::optional<RecordFileWriter> recordsFile;
    try {
        if (keepRecords && oneFile)
            recordsFile.emplace(o.records);
        else if (keepRecords)
            recordsDir.emplace(o.records, isRecordFileName);
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
    const std::uint64_t total = static_cast<std::uint64_t>(o.games);
    const unsigned jobs = static_cast<unsigned>(std::max(1, o.jobs));
    Summary summary;
    std::uint64_t violationCount = 0;
    // A record is written by the thread that played its game when several play (no run then
    // holds more than a game's record a thread), and by this thread as it reports the game
    // when one plays: the files are made while the next games are played. A run can write its
    // records again, so they are not flushed to the disk file by file. In the one-file forms
    // the thread that played a game makes its line (and compresses it), and this thread
    // appends the lines in game order.
    const bool reportWrites = keepRecords && (jobs == 1 || oneFile);
    auto writeRecord = [&](std::uint64_t i, std::string& record, std::string& error) {
        const bool written =
            oneFile ? recordsFile->append(record, error)
                    : replaceFileName(std::filesystem::path(o.records) / recordFileName(i + 1),
                                      record, error, Durability::replaceable);
        std::string().swap(record);
        return written;
    };
    auto play = [&](QuickGamePlayer& player, RecordLineMaker* lines, std::uint64_t i,
                    GameOutcome& outcome) {
        outcome.error = nullptr;
        try {
            QuickGameChoice choice = pairings[i % pairings.size()];
            choice.save = o.save && i + 1 == total;
            choice.overtime = o.overtime;
            player.setWinProbability(o.winProbability);
            player.setRecordLayout(oneFile ? RecordLayout::oneLine : RecordLayout::lines);
            // Into the outcome's result of the game before, whose room it takes over.
            if (!outcome.result) outcome.result.emplace();
            player.play(choice, gameSeed(seed, i), o.check, keepRecords, *outcome.result);
            if (keepRecords && lines) lines->make(outcome.result->record);
            if (o.summary) {
                sumColumns(outcome.result->visitors, outcome.visitorColumns);
                sumColumns(outcome.result->home, outcome.homeColumns);
            }
            std::string error;
            if (keepRecords && !reportWrites && !writeRecord(i, outcome.result->record, error))
                throw FatalError(error);
        } catch (...) {
            outcome.error = std::current_exception();
        }
    };
    // With one job and no records this thread plays each game and reports it; else workers
    // play them and this thread reports them in game order as they come in.
    std::optional<QuickGamePlayer> mainPlayer;
    GameOutcome single;
    std::optional<Workers> workers;
    if (jobs > 1 || reportWrites)
        workers.emplace(jobs, reportWrites ? 32 : 256, total, o.save,
                        keepRecords ? form : RecordFileForm::directory, dir, cache, play);
    else if (total > 0)
        mainPlayer.emplace(dir, cache);
    // The games reported so far, on a terminal; cleared before each message, and before each
    // line of output when that may reach the screen.
    Progress progress(err, progressOnTerminal(err, o.progress), "games", total);
    progress.output(out);
    for (std::uint64_t i = 0; i < total; ++i) {
        if (!workers) play(*mainPlayer, nullptr, i, single);
        GameOutcome& outcome = workers ? workers->outcome(i) : single;
        std::string writeError;
        if (!outcome.error && reportWrites && !writeRecord(i, outcome.result->record, writeError))
            outcome.error = std::make_exception_ptr(FatalError(writeError));
        if (outcome.error) {
            progress.clear();
            out.flush();
            try {
                std::rethrow_exception(outcome.error);
            } catch (const std::exception& e) {
                err << e.what() << '\n';
            }
            return 1;
        }
        const QuickGameResult& r = *outcome.result;
        if (!o.summary || o.list) {
            progress.beforeOutput();
            if (o.json)
                out << gameJson(i + 1, r) << '\n';
            else
                out << r.visitors.name << ' ' << r.visitors.score << ", " << r.home.name << ' '
                    << r.home.score << '\n';
        }
        if (o.summary) summary.add(r, outcome.visitorColumns, outcome.homeColumns);
        for (const std::string& v : r.violations) {
            ++violationCount;
            progress.clear();
            err << "game " << i + 1 << " (seed " << r.seed << "): " << v << '\n';
        }
        if (workers) workers->reported(i);
        progress.advance();
    }
    progress.clear();
    if (recordsFile) {
        std::string error;
        if (!recordsFile->commit(error)) {
            out.flush();
            err << error << '\n';
            return 1;
        }
    }
    if (o.summary) {
        if (o.json)
            out << summaryJson(summary) << '\n';
        else
            printSummary(out, summary);
    }
    out.flush();
    if (violationCount > 0) {
        err << "duv simulate: " << violationCount << " box-score violation"
            << (violationCount == 1 ? "" : "s") << " in " << total << " games\n";
        return 1;
    }
    return 0;
}

void keepFreedMemoryForBatchGames() {
    // A batch run makes and drops a game's worth of memory (the game, its log and record)
    // over and over: the freed memory is kept for the next game instead of going back to the
    // system and being faulted in again, game after game.
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_MMAP_THRESHOLD, 16 << 20);
}

} // namespace duv
