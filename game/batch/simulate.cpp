// `duv simulate`: quick games one after another (or on several threads), printed one line or
// one JSON object each, with an optional table of averages.
#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/random.hpp"
#include "common/statcolumns.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/commands.hpp"
#include "game/batch/league_choice.hpp"
#include "season/player_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace duv {

namespace {

// Per-team totals over the games of a run, for the averages of --summary: every statistics
// column summed over the team's players and games.
struct TeamTotals {
    double teamGames = 0, points = 0, penalties = 0;
    std::array<double, statColumnCount + 1> columns{}; // [column 1..60]

    void add(const QuickGameSide& side) {
        teamGames += 1;
        points += side.score;
        penalties += side.penalties;
        // The figures are whole numbers: summed over the players as integers first (a few
        // vector adds), then added once per column. The totals are the same exact values.
        std::array<std::int32_t, statColumnCount + 1> game{};
        for (int p = 1; p <= side.playerCount; ++p) {
            const auto& row = side.stats[static_cast<std::size_t>(p)];
            for (std::size_t c = 1; c <= statColumnCount; ++c) game[c] += row[c];
        }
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

    void add(const QuickGameResult& r) {
        visitors.add(r.visitors);
        home.add(r.home);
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
        players.push_back(playerJson(side.players[static_cast<std::size_t>(p)],
                                     side.stats[static_cast<std::size_t>(p)]));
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

// One game of a run: the result, or what went wrong, and the invariant violations found.
// The result is made by the game itself: nothing is cleared first (a vector's new outcomes
// are made by the constructor, not zeroed).
struct GameOutcome {
    GameOutcome() {}
    std::optional<QuickGameResult> result;
    std::exception_ptr error;
};

} // namespace

int runSimulate(const SimulateOptions& o, const std::filesystem::path& dir, std::ostream& out,
                std::ostream& err) {
    std::uint64_t seed = 0;
    DataCache cache;
    std::vector<QuickGameChoice> pairings;
    // Only --save writes the league: then the league's lock is held for the whole run.
    std::optional<LeagueLock> lock;
    if (int status = startBatchRun(
            "simulate", dir, o.seedText, seed, err,
            [&] { pairings = chooseLeague(dir, cache, o.league).pairings(o.visitors, o.home); },
            o.save ? &lock : nullptr))
        return status;

    const bool keepRecords = !o.records.empty();
    if (keepRecords) {
        std::error_code ec;
        std::filesystem::create_directories(o.records, ec);
        if (ec) {
            err << "Cannot create the records directory " << o.records << ": " << ec.message()
                << '\n';
            return 1;
        }
    }
    const std::uint64_t total = static_cast<std::uint64_t>(o.games);
    const unsigned jobs = static_cast<unsigned>(std::max(1, o.jobs));
    const std::uint64_t chunk = std::max<std::uint64_t>(256, 16ull * jobs);
    Summary summary;
    std::uint64_t violationCount = 0;
    auto play = [&](QuickGamePlayer& player, std::uint64_t i, GameOutcome& outcome) {
        outcome.error = nullptr;
        try {
            QuickGameChoice choice = pairings[i % pairings.size()];
            choice.save = o.save && i + 1 == total;
            choice.overtime = o.overtime;
            outcome.result.emplace(player.play(choice, gameSeed(seed, i), o.check, keepRecords));
            // The record is written by the thread that played the game, so no run holds more
            // than a game's record at a time; a run can write it again, so it is not flushed to
            // the disk file by file.
            if (keepRecords) {
                std::string error;
                if (!writeFileAtomically(std::filesystem::path(o.records) / recordFileName(i + 1),
                                         outcome.result->record, error, Durability::replaceable))
                    throw FatalError(error);
                std::string().swap(outcome.result->record);
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
    };
    // The games of a run are played a chunk at a time. With several jobs the workers play the
    // next chunk while this thread reports the one before; the chunk that saves the last game
    // is started only once everything before it has been reported, so a failed game still
    // stops the run before the save.
    struct Chunk {
        std::uint64_t first = 0, count = 0;
        std::vector<GameOutcome> outcomes;
        std::atomic<std::uint64_t> next{0};
        std::vector<std::thread> workers;
        void finish() {
            for (std::thread& w : workers) w.join();
            workers.clear();
        }
        ~Chunk() { finish(); }
    };
    std::array<Chunk, 2> chunks;
    // Each thread plays its games with a player of its own.
    std::optional<QuickGamePlayer> mainPlayer;
    auto start = [&](Chunk& c, std::uint64_t first) {
        c.first = first;
        c.count = std::min(chunk, total - first);
        c.outcomes.resize(c.count); // the room of the chunk before is reused
        if (jobs == 1 || c.count == 1) {
            if (!mainPlayer) mainPlayer.emplace(dir, cache);
            for (std::uint64_t k = 0; k < c.count; ++k) play(*mainPlayer, first + k, c.outcomes[k]);
            return;
        }
        c.next = 0;
        for (unsigned t = 0; t < std::min<std::uint64_t>(jobs, c.count); ++t)
            c.workers.emplace_back([&c, &play, &dir, &cache] {
                QuickGamePlayer player(dir, cache);
                for (std::uint64_t k; (k = c.next.fetch_add(1)) < c.count;)
                    play(player, c.first + k, c.outcomes[k]);
            });
    };
    auto startsEarly = [&](std::uint64_t first) {
        return jobs > 1 && first < total && !(o.save && total - first <= chunk);
    };
    if (total > 0) start(chunks[0], 0);
    for (std::uint64_t first = 0, n = 0; first < total; first += chunk, ++n) {
        Chunk& current = chunks[n % 2];
        current.finish();
        const std::uint64_t following = first + chunk;
        const bool early = startsEarly(following);
        if (early) start(chunks[(n + 1) % 2], following);
        const std::uint64_t count = current.count;
        const std::vector<GameOutcome>& outcomes = current.outcomes;
        // Results in game order, whatever thread played them.
        for (std::uint64_t k = 0; k < count; ++k) {
            const GameOutcome& outcome = outcomes[k];
            if (outcome.error) {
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
                if (o.json)
                    out << gameJson(first + k + 1, r) << '\n';
                else
                    out << r.visitors.name << ' ' << r.visitors.score << ", " << r.home.name << ' '
                        << r.home.score << '\n';
            }
            if (o.summary) summary.add(r);
            for (const std::string& v : r.violations) {
                ++violationCount;
                err << "game " << first + k + 1 << " (seed " << r.seed << "): " << v << '\n';
            }
        }
        if (!early && following < total) start(chunks[(n + 1) % 2], following);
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

} // namespace duv
