#pragma once
// A league's records and hall of fame, computed whenever they are shown from what the league
// directory already keeps: the archived seasons of the history folder (season/history.hpp) and
// the season under way. Nothing of it is stored.
//
// - Single-game records come from the game records' player lines (the regular season's
//   games: the season files, which the season and career records add up, hold no playoff
//   game); season records from each season's season files; career records from a player's
//   seasons added up (addSeasonRow: the longest plays keep the greatest). A player is one
//   career by his register number (season/players.hpp) where the season's register knows him;
//   a season without a register (the first, before any offseason) gives his name, which joins
//   the register number of the one registered player of that name, else stands for itself
//   within the league.
// - Every record has its holder, his team, the season (and the game) and the figure; the
//   franchise records are the same counted only with that team; the all-time leaders are the
//   best ten career figures of each statistic. The longest plays are single-game records only
//   (a season's or a career's longest is its longest game).
// - Ties: the figure reached first keeps the record: the earlier season, then the earlier game
//   (in fold order), then the team first in the league file, then the player first on his
//   team's season file. Career figures tie-break by the first season of the careers, then the
//   same way by the team and place of that first season.
// - The hall of fame (hallOfFameRules below; docs/records.md lists them): a retired player is
//   inducted in the season after his last one when his career meets a threshold of his
//   position group: his first position in the last season whose team file the history kept
//   (any statistic's threshold when no team file tells it). Offensive linemen have no
//   statistics: they go in by their seasons as a starter (a season in which he stood in one of
//   the 24 line-up slots of his team file's depth chart). No draws: the same league gives the
//   same hall. A career of at least:
//     quarterbacks (QB)                 30,000 passing yards or 200 touchdown passes
//     running backs (RB F)              8,000 rushing yards or 70 rushing touchdowns
//     receivers (WB SB SE WR TE)        8,000 receiving yards or 60 receiving touchdowns
//     defensive linemen (DE DT)         70 sacks
//     linebackers (OLB MLB)             550 tackles or 50 sacks
//     defensive backs (CB S DH)         25 interceptions or 500 tackles
//     kickers (K P)                     300 field goals
//     offensive linemen (C G T)         10 seasons as a starter
#include "season/history.hpp"
#include "season/players.hpp"
#include "season/season_file.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

// The statistics that have records, in the order every table lists them.
enum class RecordStat {
    passingYards,
    passingTouchdowns,
    rushingYards,
    rushingTouchdowns,
    receivingYards,
    receivingTouchdowns,
    interceptions,
    sacks,
    tackles,
    fieldGoals,
    points,
    longestRun,
    longestPass,      // the longest reception
    longestReturn,    // a kick-off, punt, interception or fumble return
    longestFieldGoal, // the longest field goal made
};
inline constexpr int recordStatCount = 15;
inline constexpr std::array<RecordStat, recordStatCount> allRecordStats = {
    RecordStat::passingYards,    RecordStat::passingTouchdowns,
    RecordStat::rushingYards,    RecordStat::rushingTouchdowns,
    RecordStat::receivingYards,  RecordStat::receivingTouchdowns,
    RecordStat::interceptions,   RecordStat::sacks,
    RecordStat::tackles,         RecordStat::fieldGoals,
    RecordStat::points,          RecordStat::longestRun,
    RecordStat::longestPass,     RecordStat::longestReturn,
    RecordStat::longestFieldGoal};

// "Passing yards", "Longest run", ...
std::string_view recordStatName(RecordStat s);
// "passingYards", ... (page anchors, tests).
std::string_view recordStatKey(RecordStat s);
// A longest play: a single-game record only.
bool isLongestPlay(RecordStat s);
// The statistic's figure of a line of columns 1..60 (a game's, a season's or a career's);
// points as the scoring leaders count them: 6 a touchdown, 3 a field goal, 1 a convert and a
// single.
long recordFigure(RecordStat s, const CareerRow& line);

// --- What the records are made of ----------------------------------------------------------

// A player's line of a game record, his name as the record writes it (UTF-8).
struct RecordGamePlayer {
    std::string name;
    CareerRow stats{};
};

// A regular-season game of a season: its record's name ("game-0007.json"), the fold's number,
// both sides' teams (numbers in the league file, 0 for none of it) and their players.
struct RecordGame {
    std::string record;
    int number = 0;
    std::array<int, 2> team{}; // visitors, home
    std::array<std::vector<RecordGamePlayer>, 2> players;
};

// A player's place in his team file: his first position and whether he starts (line-up slots
// 1..24 of the depth chart).
struct PlayerRole {
    std::string position;
    bool starter = false;
};

struct RecordSeason {
    int number = 0;                             // 1, 2, ...
    std::vector<SeasonStatsFile> teams;         // team t at [t - 1]; a missing one empty
    std::vector<RecordGame> games;              // regular season, in fold order
    std::optional<PlayerRegister> players;      // the register as it stood in that season
    std::vector<std::vector<PlayerRole>> roles; // team t's roster place p at [t - 1][p - 1]
};

struct RecordsInput {
    std::vector<std::string> teams;    // the league file's team names, team t at [t - 1]
    std::vector<RecordSeason> seasons; // oldest first; the last is the season under way
};

// --- The records ------------------------------------------------------------------------

// Who holds a figure. Names and teams are the season files' and the league file's.
struct RecordHolder {
    std::string name;
    int id = 0;                       // his register number, 0 when no register knows him
    int team = 0;                     // his team (a career: the team of his last season)
    int season = 0;                   // the season (a career: his last season)
    int player = 0;                   // his place in that season's season file of `team`
    int firstSeason = 0, seasons = 0; // a career: his first season and how many he played
    std::string game;                 // a single game: the record's name ("game-0007.json")
    int gameNumber = 0;
    int opponent = 0; // a single game: the other team (0 for none of the league)
    long figure = 0;

    friend bool operator==(const RecordHolder&, const RecordHolder&) = default;
};

// One statistic's records: none (nullopt) when nobody has a figure above 0.
struct StatRecords {
    RecordStat stat{};
    std::optional<RecordHolder> game, season, career;
};

struct TeamRecords {
    int team = 0;
    std::vector<StatRecords> records; // in allRecordStats' order
};

struct Leaders {
    RecordStat stat{};
    std::vector<RecordHolder> rows; // the best careers, at most allTimeLeaderCount
};
inline constexpr std::size_t allTimeLeaderCount = 10;

// --- The hall of fame -------------------------------------------------------------------

enum class HallMeasure { statistic, startingSeasons };

// One threshold of a position group: a career figure at least `threshold`.
struct HallOfFameRule {
    std::string_view group;     // "Quarterbacks"
    std::string_view positions; // first positions, separated by blanks ("QB")
    HallMeasure measure = HallMeasure::statistic;
    RecordStat stat{}; // for HallMeasure::statistic
    long threshold = 0;
};
// The thresholds, a group's rules one after another; meeting any rule of his group inducts a
// player. A player whose position no team file gives is measured by every statistic rule.
const std::vector<HallOfFameRule>& hallOfFameRules();
// "8,000 rushing yards", "10 seasons as a starter": the rule's threshold.
std::string hallOfFameRuleText(const HallOfFameRule& rule);
// The same with `figure` for the threshold: a player's career mark ("9,041 rushing yards").
std::string hallOfFameMarkText(const HallOfFameRule& rule, long figure);

struct HallOfFamer {
    RecordHolder player;                  // his career; `figure` is the figure of the rule met
    std::string position;                 // as his last known team file gives it, "" when none did
    int retired = 0;                      // his last season
    int inducted = 0;                     // retired + 1
    const HallOfFameRule* rule = nullptr; // the first rule of his group he meets
    std::vector<int> teams;               // every team he played for, in order of first season
};

// Whether a career of `position` ("" for unknown) with `line` over `startingSeasons` meets a
// rule; the first rule met, or null.
const HallOfFameRule* hallOfFameRuleMet(std::string_view position, const CareerRow& line,
                                        int startingSeasons);

// --- The book ---------------------------------------------------------------------------

struct RecordBook {
    std::vector<std::string> teams;
    int firstSeason = 0, lastSeason = 0; // the seasons read (0, 0 for none)
    std::vector<StatRecords> league;     // in allRecordStats' order
    std::vector<TeamRecords> franchises; // team t at [t - 1]
    std::vector<Leaders> leaders;        // in allRecordStats' order, the longest plays left out
    std::vector<HallOfFamer> hallOfFame; // by season inducted, then register number

    // Whether any statistic has a record.
    bool any() const;
};

RecordBook recordBook(const RecordsInput& input);

} // namespace duv
