#pragma once
// Batch play: quick games without the terminal. Every game is the game program itself, run
// headless from the title screen with the keys a user types for a quick game, so a batch game
// plays exactly what the interactive quick game plays, screens and draws included.
#include "common/data_cache.hpp"
#include "common/platform.hpp"
#include "game/state/game_state.hpp"
#include "season/game_record.hpp"
#include "season/season_file.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duv {

// What a user picks on the set-up screen for one quick game, and the post-game choice.
struct QuickGameChoice {
    int league = 1;   // 1..9, chosen with its digit
    int visitors = 1; // team numbers, chosen with their letters (A is 1)
    int home = 2;
    bool save = false;     // 3 SAVE STATS at the post-game menu, else 5 EXIT
    bool overtime = false; // the set-up screen's O: a game tied after four quarters goes on
};

// The keys of one quick game, from the title screen to the post-game menu. This is the one
// place that knows what the screens ask for on the way.
std::string quickGameKeys(const QuickGameChoice& choice);

// What is kept of a finished game.
struct QuickGameSide {
    std::string name; // the league's team name
    int score = 0;
    int playerCount = 0;
    int penalties = 0; // flags thrown against the team, declined or not
    // The players' texts as the game had them (shared with the cached team, not copied);
    // rows 1..playerCount are the side's players.
    PlayerTexts texts;
    std::array<std::array<i16, 61>, maxPlayers + 1> stats{}; // [player][column 1..60]

    // Player p's name, p in 1..playerCount.
    const std::string& playerName(int p) const { return texts[static_cast<std::size_t>(p)][1]; }
};

struct QuickGameResult {
    std::uint64_t seed = 0;
    QuickGameChoice choice;
    QuickGameSide visitors, home;
    bool overtime = false;               // the game went past the fourth quarter
    std::vector<std::string> violations; // box-score rules broken (when checked)
    std::string record;                  // the game record's text (when kept)
    // With choice.save: STATS.DAT's contents as the game saved them (what reading the saved
    // text gives), so a run that folds the game at once need not read the text back.
    std::optional<GameStatsFile> saved;
};

// Plays one quick game in the league directory `dir` with the draws of `seed`. The data
// files come through `cache` (read once per run). With choice.save the post-game menu writes
// STATS.DAT. Throws FatalError with the game's own message when a data file is missing or
// bad or the save fails. With `check` the finished game's box score and record are checked;
// with `keepRecord` the record's text is kept in the result.
// With `output` the files the save writes go there instead of into `dir`. With
// `winProbabilityRollouts` the record (kept or saved) has a win-probability line.
QuickGameResult playQuickGame(const std::filesystem::path& dir, DataCache& cache,
                              const QuickGameChoice& choice, std::uint64_t seed, bool check = false,
                              bool keepRecord = false, OutputFiles* output = nullptr,
                              int winProbabilityRollouts = 0, unsigned winProbabilityThreads = 1);

// The files a save wrote, caught in memory by their names ("STATS.DAT", "STATS.JSON"): a run
// that folds each game at once (duv season) takes them from here instead of from the disk.
struct GameToFold;
// The last game a run folded from memory, left in the league directory as its save would
// have left it (STATS.JSON, then STATS.DAT): the directory ends as after a game saved at the
// post-game menu, and a game whose fold failed can still be folded by the season program.
// Nothing when no game was saved; a failure is told on `err`.
void leaveSavedGame(const std::filesystem::path& dir, const GameToFold& game, std::ostream& err);

class CaughtFiles final : public OutputFiles {
  public:
    bool write(const std::filesystem::path& path, std::string_view content,
               std::string& error) override;
    // The file's text, moved out (empty when none was written).
    std::string take(const std::string& name);

  private:
    std::map<std::string, std::string> files_;
};

// The same for many games in a row on one thread: the screen, keys, generator and game are
// made once and set back to their state at the start before each game, so the texts a game
// takes from the data files are copied into room kept from the game before instead of being
// allocated and freed again. Every game plays exactly as playQuickGame plays it.
class QuickGamePlayer {
  public:
    // `output`: where the files a save writes go (none: into `dir`), as for playQuickGame.
    QuickGamePlayer(std::filesystem::path dir, DataCache& cache, OutputFiles* output = nullptr);
    ~QuickGamePlayer();
    QuickGamePlayer(const QuickGamePlayer&) = delete;
    QuickGamePlayer& operator=(const QuickGamePlayer&) = delete;

    QuickGameResult play(const QuickGameChoice& choice, std::uint64_t seed, bool check = false,
                         bool keepRecord = false);
    // The games kept as records (or saved) from now on carry a win-probability line of
    // `rollouts` games played out from each play's state (game/batch/win_probability), on
    // `threads` threads; 0: none.
    void setWinProbability(int rollouts, unsigned threads = 1);
    // The records kept from now on are written in `layout` (a line each for a one-file form).
    void setRecordLayout(RecordLayout layout);
    // The same into `result`, which may hold an earlier game's result: it ends as the result
    // play returns, its texts in the room they had (a run reusing one result a thread).
    void play(const QuickGameChoice& choice, std::uint64_t seed, bool check, bool keepRecord,
              QuickGameResult& result);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The seed of game `index` (0 for the first) of a run seeded with `seed`: the first game uses
// the seed itself, so it replays `duv --seed S`; the others a mix of the seed and the index.
std::uint64_t gameSeed(std::uint64_t seed, std::uint64_t index);

} // namespace duv
