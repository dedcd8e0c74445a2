#pragma once
// The game in progress: one record that every operation of the game reads and writes.
// Floats hold whole values and are compared exactly; int16 fields are the play tables,
// ball position, play codes, line-ups, specialists and statistics.
#include "common/league.hpp"
#include "common/platform.hpp"
#include "common/rounding.hpp"
#include "common/team_file.hpp"
#include "game/state/game_log.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duv {

using i16 = std::int16_t;

constexpr int maxLeagueTeams = 13;

// The most characters of a name (a player's or a team's) that a game screen shows. A longer
// name is cut, so that it keeps to its field and never wraps the screen or scrolls it.
constexpr std::size_t shownNameLength = 20;
inline std::string shownName(std::string_view name, std::size_t width = shownNameLength) {
    return std::string(name.substr(0, width));
}

// The texts of a side's players, rows 0..maxPlayers, each 0 detail-screen prefix, 1 name, 2
// first position, 3 second position, 4 remark. A side loaded with a team's texts shares them
// with the cached team (a batch game puts a team on a side without copying its texts, and a
// copy of the state shares them too); a row changed (edit) first makes the side's texts its
// own copy. Until something is put there, every text is empty.
class PlayerTexts {
  public:
    using Row = std::array<std::string, 5>;
    using Rows = std::array<Row, maxPlayers + 1>;

    const Row& operator[](std::size_t p) const { return rows_ ? (*rows_)[p] : blank()[p]; }
    // Player p's texts to change: the side's texts made its own first.
    Row& edit(std::size_t p) { return own()[p]; }

    // A team's `count` players' texts in rows 1..count, every other text of `rows` empty: taken
    // as they stand (shared) when the texts held so far are empty past `count`, as when the
    // side was empty or held no more players; otherwise rows 1..count replace the rows held
    // and the rest stay as they are.
    void put(std::shared_ptr<const Rows> rows, int count);

  private:
    Rows& own();
    static const Rows& blank();

    std::shared_ptr<const Rows> rows_; // nothing: every text empty
    // With rows a team's texts shared as put: its player count, its texts empty past it and
    // in row 0. -1 for texts of the side's own (which no one else holds while `owned_`).
    int teamCount_ = 0;
    bool owned_ = false;
};

// Two position codes (or other short texts) the same, compared in line: the lengths, then the
// characters, as == compares them, without the library call for a few characters.
inline bool sameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// A team file's roster with its texts as a side takes them, cached together (game/data).
struct LoadedTeam;

// One side's roster, ratings, line-up, specialists, tendencies and game statistics.
// Player and slot numbers count from 1; index 0 is unused.
struct TeamSide {
    std::string name;      // visitorName / homeName
    float playerCount = 0; // 1..46
    // Texts per player: 0 detail-screen prefix, 1 name, 2 first position, 3 second position,
    // 4 remark.
    PlayerTexts playerText;
    // Ratings per player, columns 0..40; column 0 is the injury state of this game.
    std::array<std::array<float, ratingColumns + 1>, maxPlayers + 1> ratings{};
    std::array<i16, maxPlayers + 1> lineup{}; // slot -> player number
    std::array<i16, 8> specialists{};         // 1 KO kicker, 2 punter, 3 place kicker,
                                              // 4/5 KO returners, 6/7 punt returners
    float formation = 4;                      // 4 = 4-3-5, 3 = 3-4-5, 8 = 4-2-6, 6 = 3-3-6
    float penaltyFactor = 0;                  // penalty tendency
    float runBias = 0;                        // the computer coach's run bias
    float lineSumA = 0;                       // offensive slots' position ratings
    float lineSumB = 0;                       // defensive slots' position ratings
    // The cached roster (batch play) the side's texts and position ratings were put from;
    // nothing when they were read for this game alone.
    const Roster* cachedRoster = nullptr;
    std::array<std::array<i16, 61>, maxPlayers + 1> gameStats{}; // [player][column 1..60]
    int penaltiesCalled = 0; // flags thrown against this side in the game, declined or not

    const std::string& playerName(int p) const { return playerText[clampPlayer(p)][1]; }
    // The player's first (which 1) or second (which 2) position code.
    const std::string& position(int p, int which = 1) const {
        return playerText[clampPlayer(p)][which == 2 ? 3 : 2];
    }
    // The player count as a whole number 0..46.
    int rosterSize() const { return std::clamp(roundInt(playerCount), 0, maxPlayers); }
    // The name as a game screen shows it (cut to shownNameLength).
    std::string shownPlayerName(int p) const { return shownName(playerName(p)); }
    // The same without a copy, for a message printed at once.
    std::string_view shownPlayerNameView(int p) const {
        return std::string_view(playerName(p)).substr(0, shownNameLength);
    }
    // The player in line-up slot s (0 when out of range).
    int playerInSlot(int s) const { return (s >= 1 && s <= maxPlayers) ? lineup[s] : 0; }
    float rating(int p, int c) const {
        return (c >= 0 && c <= ratingColumns) ? ratings[clampPlayer(p)][c] : 0.0f;
    }
    static int clampPlayer(int p) { return (p >= 0 && p <= maxPlayers) ? p : 0; }
};

// The play tables read from GAME.DAT.
struct PlayTables {
    std::array<std::array<i16, 11>, 85> gainTable{};                // [a 1..84][b 1..10]
    std::array<std::array<std::array<i16, 3>, 13>, 9> runTable{};   // [k 0..8][j 0..12][m]
    std::array<std::array<std::array<i16, 3>, 10>, 14> passTable{}; // [a 0..13][b 0..9][m]
    std::array<std::string, 10> penaltyName{};                      // 1..9
    std::array<float, 10> penaltyYards{};                           // 1..9
    std::array<std::string, 23> playName{};                         // 0..22
    std::array<std::array<std::string, 13>, 5> slotPositions{};     // [k 0..4][s 1..12]

    // Yardage for a table column chosen by a rating and a row chosen by pick(10). Columns
    // outside 1..84 and rows outside 1..10 are held to the nearest edge.
    int gain(int column, int row) const {
        column = std::clamp(column, 1, 84);
        row = std::clamp(row, 1, 10);
        return gainTable[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
};

struct GameState {
    // --- Game progress ---
    float visitorScore = 0, homeScore = 0;
    float quarter = 0;        // 1..4, 5+ overtime, 0 before a game
    float quarterElapsed = 0; // 0..899
    float clockMinutes = 0, clockSeconds = 0;
    float down = 0; // 0..3
    float yardsToGo = 0;
    float possession = 1; // 1 visitors, 2 home
    i16 ballOn = 0;       // 0..110 from the visitors' goal line
    float yardsToGoal = 0;
    float openingReceiver = 1;
    float gameOverFlag = 0;
    float playAgainFlag = 0;

    // --- The play of the current down ---
    i16 offensivePlay = 0; // 0 kick, 1..8 runs, 9..21 passes, 22 option
    i16 kickType = 1;      // 1 kick-off, 2 punt, 3 field goal, 4 convert
    i16 defensiveCall = 1; // 1 run .. 5 blitz, 6 kick
    float blitzLevel = 0;
    float ballCarrier = 0;
    float coverPlayer = 0;
    float tacklerSlot = 0;
    i16 playGain = 0;
    float ballOnBefore = 0, yardsToGoBefore = 0;
    float sackLoss = 0;
    float returnYards = 0;
    float passChance = 0, passChance2 = 0;
    float fgWork = 0;
    float kickStatA = 0, kickStatB = 0;

    // --- Outcome flags ---
    float qbSneakCalled = 0;
    float kneelTaken = 0;
    float interceptionFlag = 0;
    float fumbleLostFlag = 0;
    float sackFlag = 0;
    float forcedRunFlag = 0;
    float safetyChoice = 0; // 1 kick-off follows, 2 scrimmage at own 35
    float incompleteFlag = 0;
    float penaltyFlag = 0;
    float fieldGoalFlag = 0;
    float puntSingleFlag = 0;
    float singleChoiceFlag = 0;
    float puntFlag = 0, puntReturnFlag = 0;
    float convertPending = 0;
    float kickAgainFlag = 0;

    // --- Options and set-up ---
    float computerRole = 4; // 1 visitors, 2 home, 3 neither, 4 both (quick game)
    float quotaRule = 1;
    float injuryRule = 1;
    float overtimeRule = 0;
    std::string soundOption = "N";
    float kickoffYardLine = 35;
    float visitorColour = 12, homeColour = 11;
    float leagueNumber = 1;
    float visitorTeamIndex = 0, homeTeamIndex = 0;
    float visitorNoHuddle = 0, homeNoHuddle = 0;
    float offenseRunBias = 0; // the run bias of the team in possession

    // --- League data ---
    float leagueCount = 0;
    std::vector<std::string> leagueFileNames; // 1..leagueCount at [0..]
    std::string leagueName;
    float teamCount = 0;
    // leagueTeams(t, f): t = 1..13, f = 0 name, 1 title, 2 team file, 3 season file.
    std::array<std::array<std::string, 4>, maxLeagueTeams + 1> leagueTeams{};
    float lineupCount = 0;
    float importQuota = 0;

    // --- The two sides ---
    TeamSide visitor, home;

    // Per-side access by side number (1 visitors, 2 home).
    TeamSide& side(int s) { return s == 2 ? home : visitor; }
    const TeamSide& side(int s) const { return s == 2 ? home : visitor; }
    float& score(int s) { return s == 2 ? homeScore : visitorScore; }
    float score(int s) const { return s == 2 ? homeScore : visitorScore; }
    float& colour(int s) { return s == 2 ? homeColour : visitorColour; }
    float& noHuddle(int s) { return s == 2 ? homeNoHuddle : visitorNoHuddle; }
    float& teamIndex(int s) { return s == 2 ? homeTeamIndex : visitorTeamIndex; }
    float teamIndex(int s) const { return s == 2 ? homeTeamIndex : visitorTeamIndex; }
    // Side s's entry in the league's team table (an index outside it held to 0..13).
    const std::array<std::string, 4>& leagueEntry(int s) const {
        return leagueTeams[static_cast<std::size_t>(
            std::clamp(roundInt(teamIndex(s)), 0, maxLeagueTeams))];
    }
    int offense() const { return possession == 2 ? 2 : 1; }
    int defense() const { return possession == 2 ? 1 : 2; }
    TeamSide& offenseSide() { return side(offense()); }
    TeamSide& defenseSide() { return side(defense()); }
    // The computer coaches side s under the current computerRole.
    bool computerCoaches(int s) const {
        return computerRole == 4 || (computerRole == 1 && s == 1) || (computerRole == 2 && s == 2);
    }

    // --- Play calling ---
    std::string offenseKey; // the key last accepted by the human offence menu
};

// What the scoreboard last drew (game/screen), row by row: the values a row showed and the
// row's write stamp as the drawing left it. A row asked for again with the same values, and
// not written since, would come out cell for cell as it stands, so it is not drawn again.
// Not part of the game's state.
struct RowShown {
    bool valid = false;
    std::uint64_t stamp = 0;
    std::array<float, 4> values{};
    std::string name;
};
struct ScoreboardShown {
    RowShown visitorRow, homeRow, downRow, clockRow, ballRow;
};
// The same for the formation diagram (rows 11..22): the sides, colours and formation, the
// names in slots 1..24 (offence 1..12, defence 13..24), the rows' stamps and the cursor as the
// drawing left them.
struct FormationShown {
    static constexpr int firstRow = 11, rowCount = 12;
    bool valid = false;
    std::array<float, 4> values{};
    std::array<std::string, 24> names{};
    std::array<std::uint64_t, rowCount> stamps{};
    Screen::Cursor cursor{};
};

// The game context: the state, the play tables and the platform services. Every operation of
// the game takes it by reference.
struct Game : GameState {
    explicit Game(Platform p) : io(p), seeded(dynamic_cast<SeededRandom*>(&io.random)) {}
    Platform io;
    PlayTables tables;
    // The cached tables `tables` is a copy of (nothing without a cache): a game of a batch run
    // reading the same cached tables again keeps its copy. Nothing in a game changes them.
    std::shared_ptr<const PlayTables> tablesFrom;
    // The cached league directory, league files and teams a batch game has taken from the
    // cache, the files by their names in the game's directory: a later game of the run taking
    // one again finds it here without making its key and looking it up. The cache hands back
    // the same value for a key every time, so this is what the cache would give.
    std::shared_ptr<const std::vector<std::string>> leagueNamesFrom;
    std::vector<std::pair<std::string, std::shared_ptr<const LeagueFile>>> leagueFilesMet;
    std::vector<std::pair<std::string, std::shared_ptr<const LoadedTeam>>> teamsMet;
    // The line strength sums of the line-ups met so far in a batch run, each with what they
    // are worked out from (a side's cached roster, formation and slots 1..24 under the same
    // tables): a line-up screen that is not drawn takes them instead of adding them up again.
    struct LineSums {
        const Roster* roster = nullptr;
        const PlayTables* tables = nullptr;
        float formation = 0;
        std::array<i16, 25> lineup{};
        float sumA = 0, sumB = 0;
    };
    std::vector<LineSums> lineSumsMet;
    ScoreboardShown scoreboardShown;
    FormationShown formationShown;
    GameLog log; // what happened in the game, for its record

    // The win-probability line of the game (game/batch/win_probability). With keepPlayStates
    // (and the log on) the state at the start of every logged play is kept, playStates[i] for
    // log.plays[i]: a copy, drawing nothing. At the end of the game, before the post-game menu
    // (whose save writes the record), atGameOver is called; it fills winProbabilities, one
    // chance a logged play, which the record then carries (none when empty).
    bool keepPlayStates = false;
    std::vector<GameState> playStates;
    std::function<void(Game&)> atGameOver;
    std::vector<double> winProbabilities;
    int winProbabilityRollouts = 0; // the games played out from each state
    // A game played out from a kept state stops at its end instead of opening the post-game
    // menu (programEnd is then exit).
    bool stopAtGameOver = false;

    // How the program ends. Interactive play leaves by exceptions that unwind to main
    // (ProgramExit, the launcher's request to start the statistics program), so the terminal is
    // always restored. Batch play (endByReturn) has no terminal and ends its many games by
    // returning instead: the post-game menu's exit and a save whose launcher returned true set
    // programEnd, and each caller up to runProgram returns at once.
    enum class ProgramEnd { none, exit, launched };
    bool endByReturn = false;
    ProgramEnd programEnd = ProgramEnd::none;
    bool programEnded() const { return programEnd != ProgramEnd::none; }

    // Every draw of the game. When the source is the seeded generator itself (batch play, most
    // tests) its draws are made in line instead of through the virtual call: the same draws.
    float draw() { return seeded != nullptr ? seeded->next() : io.random.draw(); }
    int pick(int n) { return pickFrom(draw(), n); }

  private:
    SeededRandom* seeded;
};

// Operations on the record.
void flipPossession(Game& g);
inline void updateYardsToGoal(Game& g) {
    g.yardsToGoal =
        (g.possession == 1) ? static_cast<float>(110 - g.ballOn) : static_cast<float>(g.ballOn);
}
void resetGame(Game& g);

} // namespace duv
