#pragma once
// `duvstats records`: the league records, the all-time leaders and the hall of fame
// (statsprog/league_records.hpp) of a league directory, read and printed as text.
#include "common/app.hpp"
#include "common/league.hpp"
#include "statsprog/league_records.hpp"

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace duv {

struct GameRecord;

// What the records of league `fileName` of `dir` are made of: every complete season of the
// history folder (its season files, regular-season game records, register and team files) and
// the season under way (the league directory's). Reads nothing unbounded and follows no link
// planted in the history. The caller holds the league's lock (lockLeagueForReading). Throws
// DataError naming a bad file ("HISTORY/MAPLE-1/GAMES/game-0003.json").
RecordsInput readRecordsInput(const std::filesystem::path& dir, const std::string& fileName);
// The same, without the game records when `withGames` is false (every RecordSeason::games
// empty): for a reader that reads the records itself and adds them through RecordGameLines.
RecordsInput readRecordsInput(const std::filesystem::path& dir, const std::string& fileName,
                              bool withGames);

// The regular-season games of one league's records as its record book takes them, added a
// record at a time: the seasons oldest first, each season's games in fold order. Of a game it
// keeps the player lines that may still hold a single-game record (in some statistic a figure
// above 0 and above the best of the player's team in the games before): a record goes to the
// first line of the highest figure, so the book made from them is the book made from every
// line.
class RecordGameLines {
  public:
    RecordGameLines(const LeagueFile& league, std::string fileName);
    // Adds the game of record `r`, GAMES/`name`, to `season` when it is a regular-season game
    // (game-NNNN.json) of the league.
    void add(RecordSeason& season, const GameRecord& r, const std::string& name);

  private:
    LeagueFile league_;
    std::string fileName_;
    std::vector<std::array<long, recordStatCount>> best_; // team t at [t - 1]
};

// The book as text within 80 columns: its title line naming `leagueName` (the league file's
// name) and the seasons, the league records (single game, season, career), the best
// `leaders` careers of each statistic and the hall of fame with its thresholds. With `team`
// (1..), that team's franchise records instead of the league's, and its leaders.
std::string recordsText(const RecordBook& book, const std::string& leagueName, int team = 0,
                        std::size_t leaders = 5);

struct RecordsOptions {
    int league = 1;   // the league's number in DUV.DAT
    std::string team; // a letter or a name: that team's franchise records
};

// `duvstats records [--league N] [--team T]`: read under the league's lock after an
// interrupted update is finished (waiting up to `lockWaitSeconds` for another program, saying
// so on `err`). Returns 0, 1 for a file that cannot be read (or a league in use), 2 for a
// league or team that is not there.
int runRecords(const std::filesystem::path& dir, const RecordsOptions& options, std::ostream& out,
               std::ostream& err, int lockWaitSeconds = 15);

// The command table's row of `duvstats records`, its options bound to `options`, listed under
// `group`.
Command recordsCommand(RecordsOptions& options, const std::string& group);

} // namespace duv
