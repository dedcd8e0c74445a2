// `duv season`: the league's whole schedule played headless, each game saved by the
// post-game menu and folded into both teams' season files by the season program's update,
// then the standings as the season program shows them.
#include "common/app.hpp"
#include "common/errors.hpp"
#include "game/batch/batch.hpp"
#include "game/batch/commands.hpp"
#include "game/batch/league_choice.hpp"
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>
#include <csignal>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace duv {

namespace {

// Set by SIGINT, SIGTERM or SIGHUP: the season stops after the game being folded, so every
// season file holds whole games. Signal handlers cannot reach the run's objects, so this flag
// is the one piece of process-wide state of the command.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int) {
    stopRequested = 1;
}

class StopSignals {
  public:
    StopSignals() {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(signals_); ++i)
            sigaction(signals_[i], &action, &saved_[i]);
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(signals_); ++i)
            sigaction(signals_[i], &saved_[i], nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool requested() const { return stopRequested != 0; }

  private:
    const int signals_[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction saved_[3]{};
};

std::vector<std::string> rowsOf(const Screen& screen, int first, int last) {
    std::vector<std::string> rows;
    for (int r = first; r <= last; ++r) rows.push_back(screen.rowTrimmed(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::string joined(const std::vector<std::string>& rows, const char* separator) {
    std::string text;
    for (const std::string& row : rows) {
        if (row.empty()) continue;
        if (!text.empty()) text += separator;
        text += row;
    }
    return text;
}

// The keys of the season program's update: at every pause the screen is kept and the run
// goes on.
class PauseKeyboard final : public Keyboard {
  public:
    explicit PauseKeyboard(const Screen& screen) : screen_(screen) {}
    int getKey() override {
        pauses.push_back(rowsOf(screen_, 1, screenRows));
        return ' ';
    }
    std::vector<std::vector<std::string>> pauses; // the screen at each pause

  private:
    const Screen& screen_;
};

class NoLauncher final : public Launcher {
  public:
    bool launch(const std::string& program, std::string& error) override {
        error = "Cannot start " + program + " from a batch run";
        return false;
    }
};

// A season program run on a headless screen.
struct StatsRun {
    Screen screen;
    PauseKeyboard keyboard;
    SeededRandom random{0};
    SilentSpeaker speaker;
    NoPrinter printer;
    NoLauncher launcher;
    StatsProgram sp;
    Platform io;
    explicit StatsRun(const std::filesystem::path& dir)
        : keyboard(screen), io{screen, keyboard, random, speaker, printer, launcher, dir, nullptr} {
    }
};

// The message rows (22 and 23) of a failure the season program reported.
std::string failureText(const std::vector<std::string>& rows) {
    std::vector<std::string> message;
    for (std::size_t r = 21; r < rows.size() && r <= 22; ++r) message.push_back(rows[r]);
    std::string text = joined(message, "");
    return text.empty() ? joined(rows, " / ") : text;
}

void drawProgress(std::ostream& err, std::size_t done, std::size_t total) {
    constexpr std::size_t width = 40;
    const std::size_t filled = total ? done * width / total : width;
    err << "\r[" << std::string(filled, '#') << std::string(width - filled, '.') << "] " << done
        << '/' << total << " games" << std::flush;
}

} // namespace

int runSeason(const SeasonOptions& o, const std::filesystem::path& dir, std::ostream& out,
              std::ostream& err) {
    std::uint64_t seed = 0;
    DataCache cache;
    LeagueChoice league;
    if (int status = startBatchRun("season", dir, o.seedText, seed, err,
                                   [&] { league = chooseLeague(dir, cache, o.league); }))
        return status;
    if (int status = checkSeasonStart(o, dir, league.file, league.fileName, err)) return status;

    // Every team hosts every other team once a round.
    std::vector<QuickGameChoice> schedule;
    for (int round = 1; round <= o.rounds; ++round)
        for (int home = 1; home <= league.file.teamCount; ++home)
            for (int visitors = 1; visitors <= league.file.teamCount; ++visitors)
                if (visitors != home)
                    schedule.push_back(
                        QuickGameChoice{league.number, visitors, home, true, o.overtime});

    const bool progress = o.progress && isatty(STDERR_FILENO) == 1;
    std::size_t folded = 0;
    int status = 0;
    {
        StopSignals signals;
        for (std::size_t k = 0; k < schedule.size() && !signals.requested(); ++k) {
            const QuickGameChoice& game = schedule[k];
            auto teamName = [&league](int t) {
                return league.file.teams[static_cast<std::size_t>(t - 1)].name;
            };
            const std::string which = "game " + std::to_string(k + 1) + " (" +
                                      teamName(game.visitors) + " at " + teamName(game.home) + ")";
            try {
                playQuickGame(dir, cache, game, gameSeed(seed, k));
            } catch (const FatalError& e) {
                if (progress) err << '\n';
                err << "duv season: " << which << ": " << e.what() << '\n';
                status = 1;
                break;
            }
            StatsRun run(dir);
            const bool ok = updateStatistics(run.io, run.sp);
            if (!ok) {
                if (progress) err << '\n';
                err << "duv season: " << which << " not folded: "
                    << (run.keyboard.pauses.empty() ? std::string("the update failed")
                                                    : failureText(run.keyboard.pauses.back()))
                    << '\n';
                status = 1;
                break;
            }
            ++folded;
            for (const auto& notice : run.keyboard.pauses)
                err << "duv season: " << which << ": " << joined(notice, " / ") << '\n';
            if (progress) drawProgress(err, folded, schedule.size());
        }
        if (progress) err << '\n';
        if (signals.requested() && status == 0) status = 130;
    }

    out << "Folded " << folded << " of " << schedule.size() << " game"
        << (schedule.size() == 1 ? "" : "s") << " into the season files of " << league.fileName
        << (status == 130 ? " (interrupted)" : "") << ".\n";
    if (status != 0) return status;

    // The standings, as the season program's choice (3) draws them.
    std::array<StandingsGroup, 2> groups;
    try {
        groups = computeStandings(dir, league.file, league.fileName);
    } catch (const DataError& e) {
        err << "duv season: " << e.what() << '\n';
        return 1;
    }
    Screen screen;
    drawStandings(screen, groups);
    const std::vector<std::string> table = rowsOf(screen, 1, 23);
    out << '\n';
    for (const std::string& row : table) out << row << '\n';
    out.flush();
    return 0;
}

} // namespace duv
