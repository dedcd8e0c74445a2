#include "game/batch/batch.hpp"

#include "common/errors.hpp"
#include "common/files.hpp"
#include "game/batch/win_probability.hpp"
#include "game/flow/flow.hpp"
#include "game/record/game_record.hpp"
#include "game/stats/invariants.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fold.hpp"

#include <ostream>
#include <string_view>
#include <utility>

namespace duv {

std::string quickGameKeys(const QuickGameChoice& choice) {
    std::string keys;
    keys += ' '; // the title screen: "Press Any Key To Start Game"
    // The set-up screen opens on league 1 with the quick game chosen; another league is
    // chosen by its digit.
    if (choice.league != 1) keys += static_cast<char>('0' + choice.league);
    keys += 'V';
    keys += static_cast<char>('A' + choice.visitors - 1);
    keys += 'H';
    keys += static_cast<char>('A' + choice.home - 1);
    if (choice.overtime) keys += 'O'; // the overtime rule, off when the screen opens
    keys += 'P';
    // Both line-up screens, visitors first, left as loaded.
    keys += "QQ";
    // The game runs on its own; at the post-game menu 3 saves STATS.DAT, 5 leaves.
    keys += choice.save ? '3' : '5';
    return keys;
}

std::uint64_t gameSeed(std::uint64_t seed, std::uint64_t index) {
    if (index == 0) return seed;
    // splitmix64 of the seed and the index: neighbouring indexes give unrelated seeds.
    std::uint64_t x = seed + (index - 1) * 0x9E3779B97F4A7C15ull;
    return splitmix(x);
}

namespace {

// Saving at the post-game menu starts the statistics program; a batch game ends there, by
// returning (the game plays with endByReturn).
class BatchLauncher final : public Launcher {
  public:
    bool launch(const std::string&, std::string&) override { return true; }
};

// The keys of one quick game on an unwatched screen: nobody watches the game, so nothing is
// drawn and no cursor kept until the last key, the post-game menu's choice, is taken; from
// there on the screen holds what the menu shows, such as the message of a failed save (every
// message of the menu starts at a place it chooses, never where the cursor was left).
class QuickGameKeys final : public Keyboard {
  public:
    explicit QuickGameKeys(Screen& screen) : screen_(screen) {}
    // The keys of the next game, on a screen that has just been made.
    void start(std::string keys) {
        keys_ = std::move(keys);
        next_ = 0;
        screen_.setUnwatched();
    }
    int getKey() override {
        if (next_ == keys_.size()) throw EndOfInput{};
        const int k = static_cast<unsigned char>(keys_[next_++]);
        if (next_ == keys_.size()) screen_.setBlind(false);
        return k;
    }
    std::size_t remaining() const { return keys_.size() - next_; }

  private:
    std::string keys_;
    std::size_t next_ = 0;
    Screen& screen_;
};

// What the result keeps of a side: its name (moved out, the game ends here), its players'
// texts (shared, as the game shares them with the cached team) and statistics. `out` may hold
// a side of an earlier game: every field is set as in a new QuickGameSide.
void keep(Game& g, int s, QuickGameSide& out) {
    TeamSide& team = g.side(s);
    const int before = out.playerCount;
    out.name = std::move(team.name);
    out.score = static_cast<int>(g.score(s));
    out.playerCount = team.rosterSize();
    out.penalties = team.penaltiesCalled;
    out.texts = team.playerText;
    for (int p = 1; p <= out.playerCount; ++p)
        out.stats[static_cast<std::size_t>(p)] = team.gameStats[static_cast<std::size_t>(p)];
    // Rows past this side's players are empty, as in a new result.
    for (int p = out.playerCount + 1; p <= before; ++p)
        out.stats[static_cast<std::size_t>(p)].fill(0);
}

std::string messageLines(const Screen& screen) {
    std::string text;
    for (int r = 22; r <= 25; ++r) {
        std::string row = screen.rowTrimmed(r);
        std::size_t start = row.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        // The screen's prompt to go on means nothing in a batch run's message.
        if (row.substr(start).rfind("Press Any Key", 0) == 0) continue;
        if (!text.empty()) text += ' ';
        text += row.substr(start);
    }
    return text;
}

} // namespace

struct QuickGamePlayer::Parts {
    explicit Parts(std::filesystem::path leagueDir, DataCache& dataCache, OutputFiles* output)
        : dir(std::move(leagueDir)), cache(dataCache),
          game(Platform{screen, keyboard, random, speaker, printer, launcher, dir, &cache, nullptr,
                        output}) {}
    std::filesystem::path dir;
    DataCache& cache;
    Screen screen;
    QuickGameKeys keyboard{screen};
    SeededRandom random{0};
    SilentSpeaker speaker;
    NoPrinter printer;
    BatchLauncher launcher;
    RecordLayout recordLayout = RecordLayout::lines;
    Game game;
    const GameState fresh;    // the state a game starts from
    const Screen freshScreen; // and its screen, made once instead of cleared for every game
};

QuickGamePlayer::QuickGamePlayer(std::filesystem::path dir, DataCache& cache, OutputFiles* output)
    : parts_(std::make_unique<Parts>(std::move(dir), cache, output)) {}

QuickGamePlayer::~QuickGamePlayer() = default;

void QuickGamePlayer::setWinProbability(int rollouts, unsigned threads) {
    useWinProbability(parts_->game, rollouts, threads);
}

void QuickGamePlayer::setRecordLayout(RecordLayout layout) {
    parts_->recordLayout = layout;
}

QuickGameResult playQuickGame(const std::filesystem::path& dir, DataCache& cache,
                              const QuickGameChoice& choice, std::uint64_t seed, bool check,
                              bool keepRecord, OutputFiles* output, int winProbabilityRollouts,
                              unsigned winProbabilityThreads) {
    QuickGamePlayer player(dir, cache, output);
    player.setWinProbability(winProbabilityRollouts, winProbabilityThreads);
    return player.play(choice, seed, check, keepRecord);
}

QuickGameResult QuickGamePlayer::play(const QuickGameChoice& choice, std::uint64_t seed, bool check,
                                      bool keepRecord) {
    QuickGameResult result;
    play(choice, seed, check, keepRecord, result);
    return result;
}

void QuickGamePlayer::play(const QuickGameChoice& choice, std::uint64_t seed, bool check,
                           bool keepRecord, QuickGameResult& result) {
    Parts& p = *parts_;
    // Everything as a game made from nothing has it. Assigned rather than made anew, the texts
    // keep the room they had; the play tables are read in full at the title screen.
    p.screen = p.freshScreen;
    p.keyboard.start(quickGameKeys(choice));
    p.random = SeededRandom(seed);
    Game& g = p.game;
    static_cast<GameState&>(g) = p.fresh;
    g.scoreboardShown = ScoreboardShown{};
    g.formationShown = FormationShown{};
    g.log.clear();
    g.programEnd = Game::ProgramEnd::none;
    // The log costs a little: kept only when a record is wanted (a save writes one).
    g.log.on = check || keepRecord || choice.save;
    g.log.seed = seed;
    // The post-game menu's choice ends the game by returning: unwinding the game's stack as an
    // exception would cost a good part of a game's time.
    g.endByReturn = true;
    try {
        runProgram(g);
    } catch (const ProgramExit&) {
        // Left before the post-game menu: reported below.
    } catch (const EndOfInput&) {
        // The keys ran out before the game got to its end: a failed save waits at the
        // post-game menu with its message.
        std::string shown = messageLines(p.screen);
        throw FatalError(shown.empty() ? "The quick game stopped before its end" : shown);
    }
    const bool finished =
        g.programEnd == (choice.save ? Game::ProgramEnd::launched : Game::ProgramEnd::exit);
    if (!finished || p.keyboard.remaining() != 0)
        throw FatalError("The quick game did not end at the post-game menu");
    result.seed = seed;
    result.choice = choice;
    result.violations.clear();
    result.record.clear();
    result.saved.reset();
    // The record and the checks read the names: taken before they are moved out of the game.
    if (check || keepRecord) {
        std::string record = gameRecordText(g, {}, parts_->recordLayout);
        if (check) {
            result.violations = boxScoreViolations(g);
            for (std::string& v : recordViolations(g, record))
                result.violations.push_back(std::move(v));
        }
        if (keepRecord) result.record = std::move(record);
    }
    if (choice.save) result.saved = gameStatsOf(g);
    keep(g, 1, result.visitors);
    keep(g, 2, result.home);
    // A game over at the end of the fourth quarter stands in quarter 5; overtime goes past it.
    result.overtime = g.quarter > 5;
}

bool CaughtFiles::write(const std::filesystem::path& path, std::string_view content, std::string&) {
    files_[path.filename().string()].assign(content);
    return true;
}

std::string CaughtFiles::take(const std::string& name) {
    auto it = files_.find(name);
    if (it == files_.end()) return {};
    std::string text = std::move(it->second);
    files_.erase(it);
    return text;
}

void leaveSavedGame(const std::filesystem::path& dir, const GameToFold& game, std::ostream& err) {
    if (game.statsText.empty()) return;
    std::string error;
    if ((game.recordText.empty() ||
         writeFileAtomically(dir / "STATS.JSON", game.recordText, error)) &&
        writeFileAtomically(dir / "STATS.DAT", game.statsText, error))
        return;
    err << "The last game's STATS.DAT was not left in the league directory: " << error << '\n';
}

} // namespace duv
