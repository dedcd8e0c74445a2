#pragma once
// The player register of a league: every player who has been on one of its rosters, with a
// number that stays his across seasons, his age, his seasons in the league, whether he is an
// import (rating column 37), how he joined (with the team files, or by the draft: season, round,
// pick, team) and the season after which he retired. It lives in the league directory as
// <LEAGUE FILE STEM>.PLY beside the schedule, a plain text file of CR LF lines
// (docs/formats.md). The team files keep their own format: the register finds a team's players
// in its team file by their names, and the remark (text 4) keeps showing age and seasons.
//
// A league directory without a register gets one from its team files on first use: every
// player in league order, then roster order, numbered from 1, his age and seasons read from his
// remark ("AGE 31  10TH SEASON").
#include "common/league.hpp"
#include "common/team_file.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The most bytes a register file may hold before it is refused unread.
inline constexpr std::size_t maxPlayersFileBytes = std::size_t{32} << 20;

// The pick that brought a player in: the draft held before season `season`, its round and the
// pick's number within the round (1 first), and the team (its number in the league file).
struct DraftPick {
    int season = 0;
    int round = 0;
    int pick = 0;
    int team = 0;

    friend bool operator==(const DraftPick&, const DraftPick&) = default;
};

struct RegisteredPlayer {
    int id = 0;       // 1, 2, ... never given to anybody else
    std::string name; // as his team file holds it
    int team = 0;     // his team's number in the league file (his last team once retired)
    int age = 0;      // in the register's season (in his last season once retired)
    int seasons = 0;  // seasons in the league with this one (his whole career once retired)
    bool import = false;
    std::optional<DraftPick> draft; // none: he came with the team files
    int retired = 0;                // 0 while he plays, else the last season he played

    bool active() const { return retired == 0; }
    friend bool operator==(const RegisteredPlayer&, const RegisteredPlayer&) = default;
};

struct PlayerRegister {
    std::string leagueFile;                // the league file's name as DUV.DAT lists it
    int season = 1;                        // the season the team files are for
    std::vector<RegisteredPlayer> players; // ids ascending

    // The number the next new player gets.
    int nextId() const;
    // The player with number `id`, or null.
    const RegisteredPlayer* find(int id) const;
    RegisteredPlayer* find(int id);

    friend bool operator==(const PlayerRegister&, const PlayerRegister&) = default;
};

// MAPLE.LGE -> MAPLE.PLY
std::string playersFileName(const std::string& leagueFileName);

// The file's text, CR LF line ends. Throws std::invalid_argument for a register the file cannot
// hold (a name with a line break or none at all).
std::string playersText(const PlayerRegister& players);
// Reads a register's text. Throws DataError naming `fileName` and the line for anything that is
// not a well-formed register of a league of `teamCount` teams: an unknown line, a number out of
// its range, a player number given twice, a draft or a retirement that does not fit the season,
// two players of a team with one name.
PlayerRegister parsePlayers(std::string_view text, const std::string& fileName, int teamCount);
// The register of league `leagueFileName` in `dir`, or nothing when there is none. Throws
// DataError when the file is not a regular file of at most maxPlayersFileBytes, cannot be read,
// is malformed or belongs to another league file.
std::optional<PlayerRegister> readPlayers(const std::filesystem::path& dir,
                                          const std::string& leagueFileName,
                                          const LeagueFile& league);

// The age and seasons a remark begins with: "AGE 31  10TH SEASON" (age 31, in his tenth
// season) or "AGE 22  ROOKIE" (his first), one or more blanks between; `length` is how much of
// the remark they take. Nothing for any other remark.
struct RemarkCareer {
    int age = 0;
    int seasons = 0;
    std::size_t length = 0;
};
std::optional<RemarkCareer> remarkCareer(std::string_view remark);
// "AGE 32  11TH SEASON", "AGE 22  ROOKIE".
std::string careerRemark(int age, int seasons);
// `remark` with the age and seasons it begins with replaced (what follows, "  IMPORT", kept);
// a remark that does not begin with them is kept as it stands.
std::string remarkWithCareer(const std::string& remark, int age, int seasons);

// What first use assumes for a player whose remark does not give his age and seasons.
inline constexpr int assumedAge = 26;
inline constexpr int assumedSeasons = 4;

// The register of a league that has none: the players of `rosters` (team t at [t - 1]) in that
// order, numbered from 1, as joined with the team files, their age and seasons from their
// remarks, the import flag from column 37.
PlayerRegister registerFromRosters(const std::string& leagueFile, int season,
                                   const std::vector<Roster>& rosters);

// Every roster place's player number (team t's player p at [t - 1][p - 1]), found by name among
// the register's active players of that team (the k-th player of a name in a team file is the
// k-th of that name in the register). A player the register does not know there joins it as at
// first use; a player of the register no longer on his team file retires after the season
// before `players.season`. The register is updated in place.
std::vector<std::vector<int>> matchRosters(PlayerRegister& players,
                                           const std::vector<Roster>& rosters);

} // namespace duv
