#pragma once
// A player's career as the league directory keeps it: the player register (<STEM>.PLY), every
// archived season of the history folder (the team files and the register as they stood, the
// season files and OFFSEASON.TXT, the offseason that followed it) and the season under way.
// `duvstats player`, the export's players.json and the site's player and draft pages read it
// here, one model for all three.
//
// A season archived without its team files (new-season --keep-rosters) had the rosters of the
// season after it: the team files stay as they are then. A season archived without a register
// had the register a first use makes from its team files (season/players.hpp), as the offseason
// that followed it did.
#include "common/league.hpp"
#include "common/rating_columns.hpp"
#include "common/team_file.hpp"
#include "season/history.hpp"
#include "season/offseason_file.hpp"
#include "season/players.hpp"
#include "season/season_file.hpp"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// An award a player won in a season ("most outstanding player"): the seam through which the
// league's awards reach the career card, players.json and the site.
struct PlayerAward {
    int season = 0;
    int player = 0; // his number in the register
    std::string award;

    friend bool operator==(const PlayerAward&, const PlayerAward&) = default;
};

using Ratings = std::array<float, ratingColumns + 1>; // columns 1..40

// One season of a player's career.
struct CareerSeason {
    int season = 0;
    bool current = false; // the season under way
    int team = 0;         // its number in the league file
    int place = 0;        // his place (1..n) in that season's team file
    int age = 0;
    std::string jersey;   // "#13", as the team file holds it
    std::string position; // his first position that season
    Ratings ratings{};
    // What the offseason after this season changed (none for the season under way), by column.
    std::vector<RatingChange> changes;
    PlayerStatRow stats{}; // his row of the team's season file (all 0 when it has none)
    bool inSeasonFile = false;
};

struct PlayerCareer {
    RegisteredPlayer player; // as the register holds him now
    std::string teamName;    // his team's name in the league file (his last team once retired)
    std::string position;    // his first position in his last season
    std::string jersey;      // "#13" when his last team file holds one, else ""
    Ratings ratings{};       // as his last season's team file holds them
    std::vector<CareerSeason> seasons; // oldest first
    CareerRow totals{};                // his statistics over every season here
    std::string retirementLine;        // the career line OFFSEASON.TXT kept when he retired
    std::vector<PlayerAward> awards;   // by season

    bool active() const { return player.active(); }
    // "#13" without its mark ("13"), or "" when the team file holds none.
    std::string number() const;
};

// One season's draft: the picks in order, each with the player's number in the register.
struct SeasonDraft {
    int season = 0; // the season the draft was held before
    std::vector<DraftSelection> picks;
};

// Everything the careers are made of, read once for a league.
struct LeagueHistory {
    std::string leagueFile; // as DUV.DAT names it
    LeagueFile league;
    PlayerRegister players; // the register as it stands, the team files matched to it
    int currentSeason = 1;

    // One season's files as they stood.
    struct Season {
        int number = 0;
        bool current = false;
        std::vector<Roster> rosters;           // team t at [t - 1]
        std::vector<std::vector<int>> ids;     // each roster place's player number
        std::vector<SeasonStatsFile> seasons;  // team t at [t - 1]
        PlayerRegister players;                // the register of that season
        std::optional<OffseasonReport> report; // the offseason after it, when it had one
    };
    std::vector<Season> seasons; // oldest first, the season under way last

    // The league's awards of every archived season (season/awards.hpp), as readLeagueHistory
    // reads them; every career's awards come from it.
    std::vector<PlayerAward> awards;

    // The drafts held so far, oldest first.
    std::vector<SeasonDraft> drafts() const;
    bool hasDraft() const;
};

// The most archived seasons a history read takes; a league holds far fewer.
inline constexpr int maxHistorySeasons = 9999;

// Reads the league's register, team files and season files and every complete archived season
// in `dir` (the caller holds the league's lock, an interrupted write finished first:
// lockLeagueForReading). Every file is read bounded and no link is followed in the history
// folder. Throws DataError naming a bad file ("HISTORY/MAPLE-2/RAVENHLT.TEM ...").
LeagueHistory readLeagueHistory(const std::filesystem::path& dir, const std::string& leagueFile);

// Whether the league keeps players to tell of: its league file reads as the game reads it and
// every team file it names is there. A league of season files alone (the season program's
// own) has none.
bool leagueHasRosters(const std::filesystem::path& dir, const std::string& leagueFile);

// Player `id`'s career, or none when the register has no such player.
std::optional<PlayerCareer> playerCareer(const LeagueHistory& history, int id);
// Every player's career, by number.
std::vector<PlayerCareer> allCareers(const LeagueHistory& history);
// Every career of a league read once, for the pages that show many (the site).
struct LeagueCareers {
    explicit LeagueCareers(LeagueHistory history);
    LeagueHistory history;
    std::vector<PlayerCareer> careers; // by number

    const PlayerCareer* find(int id) const;
    // The player named `name` on team `team`'s roster in season `season` (the first of that
    // name), or null.
    const PlayerCareer* onRoster(int season, int team, const std::string& name) const;
};

// The players whose name is `name` in any case, by number.
std::vector<const RegisteredPlayer*> playersNamed(const LeagueHistory& history,
                                                  std::string_view name);

// The rating columns that matter for a player of first position `position`, in the order a
// card shows them: his rating, his position's skills, his injury proneness.
std::vector<int> ratingsThatMatter(std::string_view position);
// The columns a career shows: those that matter for his last position, then any other column
// an offseason changed, in column order.
std::vector<int> careerRatingColumns(const PlayerCareer& career);
// A rating as a card shows it: chances in percent ("70", "2.2"), anything else as it stands.
std::string ratingText(int column, float value);
// "Quarterback" for "QB"; the code itself for one it does not know.
std::string positionName(std::string_view position);

} // namespace duv
