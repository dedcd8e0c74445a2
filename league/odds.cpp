// `duv odds`: the rest of the season and the playoffs played over and over in memory, and what
// the runs add up to. Every game is a batch quick game (game/batch), the playoffs of a run are
// seeded and advanced by season/playoffs exactly as `duv playoffs` does it, and a run's
// standings are the season files' plus the run's own results, so the odds follow the rules
// the season itself will follow.
#include "league/odds.hpp"

#include "common/cp437.hpp"
#include "common/errors.hpp"
#include "common/progress.hpp"
#include "common/random.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/league_choice.hpp"
#include "league/league_run.hpp"
#include "season/playoffs.hpp"
#include "season/schedule.hpp"
#include "season/standings.hpp"
#include "statsprog/league_data.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

namespace duv {

namespace {

// The most games the playoffs hold: two brackets of three teams each play a semi-final and a
// division final, and their champions the championship.
constexpr std::uint64_t maxPlayoffGames = 5;

// An unplayed regular-season game: its place in the schedule, and its index among all the
// schedule's games, which its seed in a run follows from (as in `duv season`).
struct Unplayed {
    std::size_t week = 0, slot = 0;
    std::uint64_t index = 0;
};

// The league as it stands, read once under the lock.
struct LeagueNow {
    LeagueChoice league;
    Schedule schedule;
    std::vector<StandingsRow> rows; // the standings now, team t at [t - 1]
    std::vector<float> draws;       // the last tie-break's draws, from the schedule's seed
    std::vector<Unplayed> unplayed; // in schedule order
    std::size_t nextWeek = 0;       // the first week with an unplayed game (or the week count)
    std::uint64_t seedsPerRun = 0;  // run r's games take the seeds of indexes r * this + i
};

// What one run ended with.
enum Reached : std::uint8_t { madePlayoffs = 1, wonDivision = 2, playedFinal = 4, wonTitle = 8 };
struct RunOutcome {
    std::vector<float> wins;           // team t's at [t - 1]
    std::vector<std::uint8_t> reached; // Reached bits, team t's at [t - 1]
    std::vector<float> homeWins;       // the next week's unplayed games: 1, 0.5 for a tie, 0
    std::optional<std::string> failure;
};

LeagueNow readLeagueNow(const std::filesystem::path& dir, LeagueChoice league) {
    LeagueNow now;
    now.schedule = requireSchedule(dir, league);
    now.rows =
        rowsByTeam(computeStandings(dir, league.file, league.fileName), league.file.teamCount);
    now.draws = tieBreakDraws(league.file.teamCount, now.schedule.seed);
    std::uint64_t index = 0;
    now.nextWeek = now.schedule.weeks.size();
    for (std::size_t w = 0; w < now.schedule.weeks.size(); ++w)
        for (std::size_t k = 0; k < now.schedule.weeks[w].games.size(); ++k, ++index) {
            if (now.schedule.weeks[w].games[k].result) continue;
            now.unplayed.push_back(Unplayed{w, k, index});
            now.nextWeek = std::min(now.nextWeek, w);
        }
    now.seedsPerRun = index + maxPlayoffGames;
    now.league = std::move(league);
    return now;
}

// A game's result in the standings: 2 points a win, 1 a tie.
void addResult(std::vector<StandingsRow>& rows, int visitors, int home, int visitorsScore,
               int homeScore) {
    auto add = [](StandingsRow& r, int own, int other) {
        r.wins += own > other ? 1.0f : 0.0f;
        r.losses += own < other ? 1.0f : 0.0f;
        r.ties += own == other ? 1.0f : 0.0f;
        r.pointsFor += static_cast<float>(own);
        r.pointsAgainst += static_cast<float>(other);
        r.points = 2 * r.wins + r.ties;
    };
    add(rows[static_cast<std::size_t>(visitors - 1)], visitorsScore, homeScore);
    add(rows[static_cast<std::size_t>(home - 1)], homeScore, visitorsScore);
}

// The most times a playoff game is played before it has a winner.
constexpr std::uint64_t playoffAttempts = 100;

// Playoff game k (0-based) of `s`, played with overtime on until it has a winner. A game can
// still end level (the points of the play that runs out the fourth quarter are added after
// the clock has ended the game); `duv playoffs` records no such game, and the playoffs played
// again play it with other draws: here with the seeds made from the game's own seed and the
// attempt.
QuickGameResult playPlayoffGame(const LeagueNow& now, QuickGamePlayer& player, const PlayoffGame& g,
                                const Schedule& s, std::size_t k, std::uint64_t seed) {
    auto failure = [&](const std::string& why) {
        return RunFailure{playoffRoundName(s, static_cast<int>(k + 1)) + ": " +
                          gameLine(now.league.file, g.visitors, g.home, {}) + ": " + why};
    };
    for (std::uint64_t attempt = 0; attempt < playoffAttempts; ++attempt) {
        QuickGameResult r;
        try {
            r = player.play(QuickGameChoice{now.league.number, g.visitors, g.home, false, true},
                            gameSeed(seed, attempt));
        } catch (const FatalError& e) {
            throw failure(e.what());
        }
        if (r.visitors.score != r.home.score) return r;
    }
    throw failure("tied every time in " + std::to_string(playoffAttempts) + " games");
}

// Run `run`: the unplayed regular-season games, then the playoffs as `duv playoffs` plays them
// (seeded from the run's standings unless the schedule holds them already, overtime on).
RunOutcome playRun(const LeagueNow& now, QuickGamePlayer& player, std::uint64_t seed,
                   std::uint64_t run) {
    const LeagueFile& file = now.league.file;
    const std::uint64_t first = run * now.seedsPerRun;
    Schedule s = now.schedule;
    RankingInputs in{now.rows, &s, now.draws};
    RunOutcome outcome;
    for (const Unplayed& u : now.unplayed) {
        ScheduledGame& g = s.weeks[u.week].games[u.slot];
        QuickGameResult r;
        try {
            r = player.play(QuickGameChoice{now.league.number, g.visitors, g.home, false, false},
                            gameSeed(seed, first + u.index));
        } catch (const FatalError& e) {
            throw RunFailure{"week " + std::to_string(u.week + 1) + " (" +
                             gameLine(file, g.visitors, g.home, {}) + "): " + e.what()};
        }
        g.result = GameOutcome{r.visitors.score, r.home.score, ""};
        addResult(in.rows, g.visitors, g.home, r.visitors.score, r.home.score);
        if (u.week == now.nextWeek)
            outcome.homeWins.push_back(r.home.score > r.visitors.score    ? 1.0f
                                       : r.home.score == r.visitors.score ? 0.5f
                                                                          : 0.0f);
    }
    if (s.brackets.empty()) {
        s.brackets = seedPlayoffs(file, in);
        advancePlayoffs(s, in);
    }
    const std::uint64_t firstPlayoff = first + now.seedsPerRun - maxPlayoffGames;
    for (std::size_t k = 0; k < s.playoffs.size() && s.champion == 0; ++k) {
        if (s.playoffs[k].result) continue;
        PlayoffGame& g = s.playoffs[k];
        const QuickGameResult r =
            playPlayoffGame(now, player, g, s, k, gameSeed(seed, firstPlayoff + k));
        g.result = GameOutcome{r.visitors.score, r.home.score, ""};
        advancePlayoffs(s, in);
    }
    if (s.champion == 0)
        throw RunFailure{"the playoffs of the schedule cannot be played to a champion"};
    outcome.wins.resize(static_cast<std::size_t>(file.teamCount));
    outcome.reached.assign(static_cast<std::size_t>(file.teamCount), 0);
    for (int t = 1; t <= file.teamCount; ++t)
        outcome.wins[static_cast<std::size_t>(t - 1)] =
            in.rows[static_cast<std::size_t>(t - 1)].wins;
    auto mark = [&outcome](int team, Reached what) {
        outcome.reached[static_cast<std::size_t>(team - 1)] |= what;
    };
    for (const PlayoffBracket& b : s.brackets) {
        for (int t : b.seeds) mark(t, madePlayoffs);
        mark(b.seeds.front(), wonDivision);
    }
    if (!s.playoffs.empty()) {
        mark(s.playoffs.back().visitors, playedFinal);
        mark(s.playoffs.back().home, playedFinal);
    }
    mark(s.champion, wonTitle);
    return outcome;
}

// The runs summed in run order.
struct Totals {
    std::uint64_t runs = 0;
    std::vector<double> wins;
    std::vector<std::array<double, 4>> reached; // by Reached bit: 1, 2, 4, 8
    std::vector<double> homeWins;

    void add(const RunOutcome& o) {
        ++runs;
        for (std::size_t i = 0; i < o.wins.size(); ++i) {
            wins[i] += o.wins[i];
            for (std::size_t b = 0; b < 4; ++b)
                if (o.reached[i] & (1u << b)) reached[i][b] += 1;
        }
        for (std::size_t g = 0; g < o.homeWins.size(); ++g) homeWins[g] += o.homeWins[g];
    }
};

// The runs played at a time: their outcomes are kept until they are summed, so a long run
// needs no more memory than a short one; the progress line moves on after each lot.
constexpr std::uint64_t runsAtATime = 256;

// Every run, on `jobs` threads, summed in run order. Each run's outcome depends only on its
// own seeds, so the sums are the same for any number of threads. A run that fails stops the
// others from starting; every run before it has been taken and is finished, so the first
// failure in run order, which is reported, is the same for any number of threads too.
Totals playRuns(const LeagueNow& now, const std::filesystem::path& dir, DataCache& cache,
                std::uint64_t seed, std::uint64_t runs, unsigned jobs, Progress* progress) {
    Totals totals;
    const std::size_t teams = static_cast<std::size_t>(now.league.file.teamCount);
    totals.wins.assign(teams, 0.0);
    totals.reached.assign(teams, {});
    for (const Unplayed& u : now.unplayed)
        if (u.week == now.nextWeek) totals.homeWins.push_back(0.0);
    // One player a thread, kept with its data and its room from run to run.
    std::vector<std::unique_ptr<QuickGamePlayer>> players;
    for (std::uint64_t t = 0; t < std::min<std::uint64_t>(std::max(1u, jobs), runs); ++t)
        players.push_back(std::make_unique<QuickGamePlayer>(dir, cache));
    std::vector<RunOutcome> outcomes;
    for (std::uint64_t start = 0; start < runs; start += runsAtATime) {
        const std::uint64_t count = std::min(runsAtATime, runs - start);
        outcomes.assign(count, RunOutcome{});
        std::atomic<std::uint64_t> next{0};
        std::atomic<bool> failed{false};
        auto work = [&](QuickGamePlayer& player) {
            while (!failed.load()) {
                const std::uint64_t i = next.fetch_add(1);
                if (i >= count) return;
                try {
                    outcomes[i] = playRun(now, player, seed, start + i);
                } catch (const RunFailure& f) {
                    outcomes[i].failure = f.message;
                    failed.store(true);
                } catch (const std::exception& e) {
                    outcomes[i].failure = e.what();
                    failed.store(true);
                }
            }
        };
        if (players.size() == 1) {
            work(*players.front());
        } else {
            std::vector<std::jthread> threads;
            for (const auto& player : players) threads.emplace_back(work, std::ref(*player));
        } // joined here
        for (std::uint64_t i = 0; i < count; ++i) {
            if (outcomes[i].failure)
                throw RunFailure{"run " + std::to_string(start + i + 1) + ", " +
                                 *outcomes[i].failure};
            totals.add(outcomes[i]);
        }
        if (progress) progress->advance(count);
    }
    return totals;
}

std::string fixed(double value, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

// A chance of `count` in `runs` as a percentage with one decimal: 0.0% and 100.0% only when
// it is certain in every run, "<0.1%" and ">99.9%" for what rounds to them.
std::string percent(double count, std::uint64_t runs) {
    const double all = static_cast<double>(runs);
    std::string text = fixed(100 * count / all, 1);
    if (count > 0 && text == "0.0") return "<0.1%";
    if (count < all && text == "100.0") return ">99.9%";
    return text + "%";
}

// The league's groups as the standings and the playoffs have them: the first division, and
// everyone else (one group when either is empty). Each: its name and its teams.
std::vector<std::pair<std::string, std::vector<int>>> groupsOf(const LeagueFile& league) {
    const int first = league.divisions.empty() ? league.teamCount : league.divisions[0].teamCount;
    auto nameOf = [&league](std::size_t d) {
        return league.divisions.size() > d ? league.divisions[d].name : std::string();
    };
    std::vector<int> a, b;
    for (int t = 1; t <= league.teamCount; ++t) (t <= first ? a : b).push_back(t);
    if (a.empty()) return {{nameOf(1), b}};
    if (b.empty()) return {{nameOf(0), a}};
    return {{nameOf(0), a}, {nameOf(1), b}};
}

void printText(std::ostream& out, const LeagueNow& now, const Totals& t, std::uint64_t seed) {
    const LeagueFile& file = now.league.file;
    const std::size_t unplayed = now.unplayed.size();
    out << file.name << " (" << now.league.fileName << "): ";
    if (now.schedule.champion != 0)
        out << "the season is over\n";
    else
        out << (unplayed == 0 ? std::string()
                              : std::to_string(unplayed) + " unplayed game" +
                                    (unplayed == 1 ? "" : "s") + " and ")
            << "the playoffs\nplayed " << t.runs << " time" << (t.runs == 1 ? "" : "s") << " (seed "
            << seed << ")\n";
    std::size_t width = 16;
    for (const LeagueTeam& team : file.teams) width = std::max(width, team.name.size() + 2);
    auto cell = [&out](const std::string& text, std::size_t w) {
        out << std::string(w > text.size() ? w - text.size() : 0, ' ') << text;
    };
    const double runs = static_cast<double>(t.runs);
    for (const auto& [name, teams] : groupsOf(file)) {
        out << '\n' << name << std::string(width > name.size() ? width - name.size() : 1, ' ');
        cell("Wins", 5);
        for (const char* heading : {"Playoffs", "First", "Title game", "Champion"})
            cell(heading, 12);
        out << '\n';
        // Most expected wins first; level teams in the league file's order.
        std::vector<int> order = teams;
        std::stable_sort(order.begin(), order.end(), [&t](int a, int b) {
            return t.wins[static_cast<std::size_t>(a - 1)] >
                   t.wins[static_cast<std::size_t>(b - 1)];
        });
        for (int team : order) {
            const std::size_t i = static_cast<std::size_t>(team - 1);
            const std::string& shown = teamName(file, team);
            out << shown << std::string(width - shown.size(), ' ');
            cell(fixed(t.wins[i] / runs, 1), 5);
            for (std::size_t b = 0; b < 4; ++b) cell(percent(t.reached[i][b], t.runs), 12);
            out << '\n';
        }
    }
    out << "\nWins: expected wins. Then the chances to make the playoffs, to finish first in\n"
           "the division, to play in the championship game and to win it.\n";
    if (!t.homeWins.empty()) {
        out << "\nWeek " << now.nextWeek + 1
            << ": the home team's chance to win (a tie counts half)\n";
        std::size_t g = 0, lineWidth = 0;
        std::vector<std::string> lines;
        for (const Unplayed& u : now.unplayed) {
            if (u.week != now.nextWeek) continue;
            const ScheduledGame& game = now.schedule.weeks[u.week].games[u.slot];
            lines.push_back(gameLine(file, game.visitors, game.home, {}));
            lineWidth = std::max(lineWidth, lines.back().size());
        }
        for (const std::string& line : lines) {
            out << "  " << line;
            cell(percent(t.homeWins[g++], t.runs), lineWidth - line.size() + 9);
            out << '\n';
        }
    }
}

void printJson(std::ostream& out, const LeagueNow& now, const Totals& t, std::uint64_t seed) {
    const LeagueFile& file = now.league.file;
    const double runs = static_cast<double>(t.runs);
    nlohmann::ordered_json teams = nlohmann::ordered_json::array();
    for (int team = 1; team <= file.teamCount; ++team) {
        const std::size_t i = static_cast<std::size_t>(team - 1);
        teams.push_back({{"team", cp437ToUtf8(teamName(file, team))},
                         {"expectedWins", t.wins[i] / runs},
                         {"playoffs", t.reached[i][0] / runs},
                         {"firstPlace", t.reached[i][1] / runs},
                         {"championshipGame", t.reached[i][2] / runs},
                         {"champion", t.reached[i][3] / runs}});
    }
    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    std::size_t g = 0;
    for (const Unplayed& u : now.unplayed) {
        if (u.week != now.nextWeek) continue;
        const ScheduledGame& game = now.schedule.weeks[u.week].games[u.slot];
        games.push_back({{"week", u.week + 1},
                         {"visitors", cp437ToUtf8(teamName(file, game.visitors))},
                         {"home", cp437ToUtf8(teamName(file, game.home))},
                         {"homeWins", t.homeWins[g++] / runs}});
    }
    nlohmann::ordered_json j = {{"type", "odds"},
                                {"schemaVersion", oddsSchemaVersion},
                                {"league", now.league.number},
                                {"runs", t.runs},
                                {"seed", seed},
                                {"teams", std::move(teams)},
                                {"games", std::move(games)}};
    out << j.dump() << '\n';
}

} // namespace

std::vector<TeamOdds> leagueOdds(const std::filesystem::path& dir, DataCache& cache,
                                 const LeagueChoice& league, std::uint64_t seed, std::uint64_t runs,
                                 unsigned jobs, std::optional<LeagueLock>* releaseAfterReading) {
    const LeagueNow now = readLeagueNow(dir, league);
    // The runs play from what was read: a long run lets the league's lock go meanwhile.
    if (releaseAfterReading) releaseAfterReading->reset();
    const Totals t = playRuns(now, dir, cache, seed, std::max<std::uint64_t>(1, runs),
                              std::max(1u, jobs), nullptr);
    const double all = static_cast<double>(t.runs);
    std::vector<TeamOdds> odds;
    for (std::size_t i = 0; i < t.wins.size(); ++i)
        odds.push_back(TeamOdds{t.wins[i] / all, t.reached[i][0] / all, t.reached[i][1] / all,
                                t.reached[i][2] / all, t.reached[i][3] / all});
    return odds;
}

std::uint64_t weekOddsSeed(std::uint64_t seasonSeed, int week) {
    // A salt keeps the stream apart from gameSeed(seasonSeed, i), which the season's games use.
    std::uint64_t x = seasonSeed ^ 0x0DD5C0DE5EA5011Dull;
    x += static_cast<std::uint64_t>(week) * 0xBF58476D1CE4E5B9ull;
    return splitmix(x);
}

int runOdds(const OddsOptions& o, const std::filesystem::path& dir, std::ostream& out,
            std::ostream& err) {
    try {
        // The league is read, and its games played, under its lock with an interrupted update
        // finished first: the runs start from what an update left whole, and the files the
        // games read (through the cache, once) cannot change under them. Nothing is written.
        const auto lock = lockLeagueForReading(dir, "duv odds", 0, out);
        std::uint64_t seed = 0;
        DataCache cache;
        LeagueChoice league;
        if (int status = startBatchRun("odds", dir, o.seedText, seed, err,
                                       [&] { league = chooseLeague(dir, cache, o.league); }))
            return status;
        const LeagueNow now = readLeagueNow(dir, std::move(league));
        const std::uint64_t runs = static_cast<std::uint64_t>(std::max(1, o.runs));
        Progress progress(err, progressOnTerminal(err, o.progress), "runs", runs);
        const Totals totals = playRuns(now, dir, cache, seed, runs,
                                       static_cast<unsigned>(std::max(1, o.jobs)), &progress);
        progress.clear();
        if (o.json)
            printJson(out, now, totals, seed);
        else
            printText(out, now, totals, seed);
    } catch (const RunFailure& f) {
        out.flush();
        err << "duv odds: " << f.message << '\n';
        return 1;
    } catch (const FatalError& e) {
        out.flush();
        err << "duv odds: " << e.what() << '\n';
        return 1;
    }
    out.flush();
    return 0;
}

} // namespace duv
