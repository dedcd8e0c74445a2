#pragma once
// The game record: everything the JSON file of one finished game holds (docs/game-record.md
// describes it key by key), its text as the programs write it, and the reading of a record's
// text back. The game builds a GameRecord from its log and statistics (game/record); the box
// score, the web site and the game's own checks read one.
#include "common/statcolumns.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

struct GameRecord {
    // The two sides, as lists of both are indexed and as a record names them ("visitors",
    // "home").
    enum Side : std::uint8_t { visitors = 0, home = 1 };

    // A team: its names in the league file, its final score and its points in each quarter
    // played (overtime periods after the fourth).
    struct Team {
        std::string name, title, statsFile;
        int score = 0;
        std::vector<int> lineScore;
        bool operator==(const Team&) const = default;
    };

    // A score, in the order scored.
    struct Score {
        int quarter = 0;
        std::string clock; // minutes and seconds gone in the quarter: "11:02"
        Side team = visitors;
        std::string kind;   // "touchdown", "convert", "field goal", ...
        std::string scorer; // "" when no player is credited
        // How a touchdown came ("run", "pass", "interception return", ...), the passer of a
        // touchdown pass and the distance a fan counts; "" and none when the record does not
        // say (older records, and the scores that have none).
        std::string how, passer;
        std::optional<int> yards;
        std::string text;                     // the message the game showed for it
        int visitorsScore = 0, homeScore = 0; // the score after it
        int points = 0;
        bool operator==(const Score&) const = default;
    };

    // A team's totals, made from its plays and its players' statistics.
    struct Totals {
        int firstDowns = 0, firstDownsRushing = 0, firstDownsPassing = 0, firstDownsPenalty = 0;
        int plays = 0, totalYards = 0, passingYards = 0, rushingYards = 0;
        int sacks = 0, sackYardsLost = 0, fumblesLost = 0, interceptionsThrown = 0;
        int penalties = 0, penaltyYards = 0, punts = 0;
        double puntAverage = 0;       // one decimal
        std::string timeOfPossession; // "29:41"
        int timeOfPossessionSeconds = 0;
        int secondDownAttempts = 0, secondDownConversions = 0;
        bool operator==(const Totals&) const = default;
    };

    // A flag thrown on a play.
    struct Penalty {
        std::string kind; // the penalty table's name
        Side team = visitors;
        int yards = 0;
        bool accepted = false;
        bool operator==(const Penalty&) const = default;
    };

    // A down, or a kick that is no down.
    struct Play {
        int quarter = 0;
        std::string clock; // before the play
        Side possession = visitors;
        int down = 0, distance = 0;
        std::string spot; // "own 35", "opp 20"
        int ballOn = 0;   // 0..110 from the visitors' goal line
        std::string offence, defence;
        std::vector<std::string> messages;
        int gain = 0;
        std::vector<Penalty> penalties;
        std::vector<std::string> injuries;
        std::string kind; // "run", "pass", "kneel", "kick-off", "punt", "field goal", "convert"
        int rushingYards = 0, passingYards = 0;
        bool sack = false, fumbleLost = false;
        std::string firstDown; // "rushing", "passing", "penalty" or ""
        int seconds = 0;
        // The home team's chance to win from the state at the start of the play, four
        // decimals (records made without the win-probability line have none).
        std::optional<double> winProbability;
        bool operator==(const Play&) const = default;
    };

    // A player of a dressed roster and his statistics of the game, [1] .. [statColumnCount]
    // in column order ([0] unused).
    struct Player {
        std::string name;
        std::array<std::int32_t, statColumnCount + 1> stats{};
        bool operator==(const Player&) const = default;
    };

    int schemaVersion = 1;
    std::string program; // "duv 1.10"
    std::optional<std::uint64_t> seed;
    std::string league; // the league file, as DUV.DAT lists it
    bool overtime = false;
    int quarters = 4;
    std::array<Team, 2> teams;
    std::vector<Score> scoring;
    std::optional<std::array<Totals, 2>> teamTotals; // a record without them reads as none
    // The win-probability line as a whole, when the plays carry one: the games played out
    // from each play's state, the chance at the opening kick-off and the excitement (the sum
    // of the plays' swings, winProbabilitySwing).
    struct WinProbability {
        int rollouts = 0;
        double preGame = 0, excitement = 0;
        bool operator==(const WinProbability&) const = default;
    };
    std::optional<WinProbability> winProbability;
    std::vector<Play> plays;
    std::array<std::vector<Player>, 2> players;
    std::string statsFingerprint; // of the game's STATS.DAT (either form); "" when none

    bool operator==(const GameRecord&) const = default;
};

// "visitors" or "home".
std::string_view sideName(GameRecord::Side side);

// How much play i of the record moved the home team's chance: the chance at the next play's
// start (after the last play, the result: 1 a home win, 0.5 a tie, 0 a loss) less its own.
// 0 for a play without a chance.
double winProbabilitySwing(const GameRecord& record, std::size_t i);
// The sum of the plays' swings, each counted whole, four decimals.
double winProbabilityExcitement(const GameRecord& record);

// The record's text: a JSON object with its keys each on a line and each side, score, team's
// totals, play and player flat on a line of its own, ended by a line feed. A player lists only
// his statistics that are not 0; the totals and the fingerprint are left out when the record
// has none. Written straight, without a JSON object on the way. `RecordLayout::oneLine` writes
// the same object on one line, without blanks between its items (the line of a one-file form
// of a run's records, season/record_lines.hpp), ended by a line feed as well.
enum class RecordLayout { lines, oneLine };
std::string gameRecordText(const GameRecord& record, RecordLayout layout = RecordLayout::lines);

// The most a record's text may hold, and the most of each of its lists.
constexpr std::size_t maxGameRecordBytes = std::size_t{64} << 20;
constexpr std::size_t maxRecordPlays = 20000, maxRecordScores = 5000, maxRecordQuarters = 1000,
                      maxRecordPlayers = 1000, maxRecordPlayItems = 100;

// Reads a record's text. Keys a record does not need are passed over; a record may do without
// its seed, its totals, its plays, its players, its fingerprint (either form), its schema
// version, program and overtime flag, a score's points and any key of a play or of a play's
// flag (each read as 0, "", false or none). Whole numbers stand within -1000000 .. 1000000
// (the seed: any unsigned 64-bit number). Throws DataError "Bad game record <name>: <where>
// <what>" naming the field ("visitors.score", "plays[12].messages[0]") when the text is not
// JSON, is too large or too deep, lacks a key it needs or holds one of the wrong kind.
GameRecord readGameRecord(std::string_view text, std::string_view name);

// The record in the file at `path` (named by the path in messages): DataError "File not found
// <path>" when it cannot be read, else as above.
GameRecord readGameRecord(const std::filesystem::path& path);

// Throws the reader's DataError for a record named `name`: "Bad game record <name>: <where>
// <what>", for a reader of the record that needs a part the record does without.
[[noreturn]] void badGameRecord(std::string_view name, std::string_view where,
                                std::string_view what);

} // namespace duv
