#pragma once
// The awards of a finished season, kept with it in its history folder as AWARDS.TXT
// (docs/formats.md, docs/awards.md): who won each award, his team, his position and the figure
// that won it. `duvstats new-season` computes them (league/awards.hpp) and writes the file
// into the season's folder before the folder is renamed into place; `duvstats awards`, the web
// site and anything else that shows a player's or a team's awards read them here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

inline constexpr const char* awardsFileName = "AWARDS.TXT";
// The most bytes an awards file may hold before it is refused unread.
inline constexpr std::size_t maxAwardsFileBytes = std::size_t{1} << 20;

// The awards, in the order the file and every listing give them.
enum class Award {
    outstandingPlayer,  // "player": the most outstanding player
    defensivePlayer,    // "defence"
    rookie,             // "rookie": in his first season in the league
    nationalPlayer,     // "national": not an import
    specialTeamsPlayer, // "special"
    championshipGame,   // "final": the championship game's most valuable player
    allLeague,          // "all": a place of the all-league team (many lines)
};
inline constexpr int awardKinds = 7;

// What a figure counts: award points (docs/awards.md), or, for an offensive lineman of the
// all-league team, his offence's yards a game.
enum class AwardUnit { points, yards };

struct AwardWinner {
    Award award = Award::outstandingPlayer;
    int player = 0;       // his number in the player register (0: the register did not know him)
    int team = 0;         // his team's number in the league file
    std::string position; // his first position ("QB"), "-" when his team file did not list him
    long figure = 0;      // in hundredths (31244: 312.44 points)
    AwardUnit unit = AwardUnit::points;
    std::string name; // as his season file holds it (code page 437)

    friend bool operator==(const AwardWinner&, const AwardWinner&) = default;
};

struct SeasonAwards {
    std::string leagueFile; // as DUV.DAT lists it
    int season = 0;
    std::vector<AwardWinner> winners; // by award in the enum's order; all-league by place

    // The winner of a single award (not allLeague), or null when nobody won it.
    const AwardWinner* winner(Award award) const;
    // The all-league team's places in order.
    std::vector<const AwardWinner*> allLeague() const;

    friend bool operator==(const SeasonAwards&, const SeasonAwards&) = default;
};

// "Most outstanding player", ..., "All-league team".
std::string awardName(Award award);
// The file's word for an award: "player", "defence", "rookie", "national", "special",
// "final", "all".
std::string_view awardKey(Award award);
// "312.44 points", "388.50 yards a game".
std::string figureText(long figure, AwardUnit unit);

// The file's text, CR LF line ends. Throws std::invalid_argument for a winner no line can hold
// (a name that is empty or holds a line break, a position that is empty or holds a comma).
std::string awardsText(const SeasonAwards& awards);
// Reads the file's text. Throws DataError naming `fileName` and the line for anything that is
// not a well-formed awards file of a league of `teamCount` teams: an unknown line, a number out
// of range, a single award given twice, the LEAGUE or SEASON line missing or given twice.
SeasonAwards parseAwards(std::string_view text, const std::string& fileName, int teamCount);

// The awards kept in an archived season's folder `seasonDir` (HISTORY/<STEM>-<n>), or none
// when the folder has no AWARDS.TXT (a season archived before awards were kept). `shownDir`
// names the folder in messages ("HISTORY/MAPLE-3"). Throws DataError when the file is a link,
// not a regular file, larger than maxAwardsFileBytes, malformed or of another league or season.
std::optional<SeasonAwards> readSeasonAwards(const std::filesystem::path& seasonDir,
                                             const std::string& shownDir,
                                             const std::string& leagueFileName, int season,
                                             int teamCount);

// The awards of every complete archived season of league `leagueFileName` in `leagueDir`,
// oldest first; a season without an awards file is left out. Throws as readSeasonAwards.
std::vector<SeasonAwards> leagueAwards(const std::filesystem::path& leagueDir,
                                       const std::string& leagueFileName, int teamCount);

// One award a player or a team won.
struct AwardWon {
    int season = 0;
    AwardWinner winner;

    friend bool operator==(const AwardWon&, const AwardWon&) = default;
};
// Every award the player with register number `player` won, oldest season first, in award
// order within a season.
std::vector<AwardWon> awardsOfPlayer(const std::vector<SeasonAwards>& seasons, int player);
// Every award the players of team `team` (its number in the league file) won.
std::vector<AwardWon> awardsOfTeam(const std::vector<SeasonAwards>& seasons, int team);

} // namespace duv
