/*
 * Turns a finished game's log, score and player statistics into the game record, and the record
 * into text. buildGameRecord calls finishLog first, then fills the record part by part: heading,
 * teams, scoring, totals, plays, players, win probability and fingerprint. Points by quarter and
 * by play are not stored as such; they are worked out as differences between the running scores
 * the plays carry, so the plays must stand in playing order. The record passed in may hold an
 * earlier game, so optional parts and lists are reset or resized as well as filled.
 */
#include "game/record/game_record.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/log/recorder.hpp"
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"
#include "season/json_writer.hpp"

#include <algorithm>
#include <charconv>

namespace duv {

namespace {

// The ball's spot for side `side`: in its own half (up to midfield) or the opponent's, and the
// yards from that goal line.
struct Spot {
    bool own;
    int yards;
};
// ballOn runs from the visitors' goal line (0) to the home side's (110), so it is mirrored for
// side 2. At 75 the home side sees 110 - 75 = 35, its own 35; the visitors see 75, past midfield,
// so the opponent's 35. Midfield, 55, counts as "own" for both sides.
Spot spotOf(int ballOn, int side) {
    const int own = side == 2 ? 110 - ballOn : ballOn;
    return own <= 55 ? Spot{true, own} : Spot{false, 110 - own};
}

// Any side other than 2 is filed under the visitors.
GameRecord::Side recordSide(int side) {
    return side == 2 ? GameRecord::home : GameRecord::visitors;
}

// Roster numbers start at 1, so row 0 of gameStats is left out. An empty roster gives 0.
int columnTotal(const TeamSide& team, int column) {
    int sum = 0;
    for (int p = 1; p <= team.rosterSize(); ++p)
        sum += team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
    return sum;
}

// Kicks and converts are left out, so they count neither as plays nor as second-down attempts.
bool isScrimmage(const LoggedPlay& p) {
    return p.kind == PlayKind::run || p.kind == PlayKind::pass || p.kind == PlayKind::kneel;
}

// The defensive call as its menu names it ("" when none was made).
constexpr std::array<std::string_view, 7> defenceNames = {
    "", "RUN", "SHORT PASS", "MED PASS", "LONG PASS", "BLITZ", "KICK"};
// Indexed by a play's firstDown code, so the order is fixed; bothTeamTotals tests the same codes 1
// to 3.
constexpr std::array<std::string_view, 4> firstDownNames = {"", "rushing", "passing", "penalty"};

// The quarters the game went: four, or the last one a play began in when overtime was played.
int quartersPlayed(const Game& g) {
    // Starting at 4 gives a log with fewer quarters four columns all the same; a play in quarter 6
    // makes it six.
    int q = 4;
    for (const LoggedPlay& p : g.log.plays) q = std::max(q, p.quarter);
    return q;
}

// Points per quarter from the score before and after every play.
std::vector<std::array<int, 2>> lineScores(const Game& g) {
    // With scores after three plays of 0-0 and 7-0 in the first quarter and 7-3 in the second, the
    // differences give {7, 0} and {0, 3}. Points go to the quarter in which their play began.
    std::vector<std::array<int, 2>> lines(static_cast<std::size_t>(quartersPlayed(g)));
    std::array<int, 2> before{};
    for (const LoggedPlay& p : g.log.plays) {
        // A quarter below 1 is counted in the first, so the unsigned index cannot wrap round.
        const std::size_t q = static_cast<std::size_t>(std::clamp(p.quarter, 1, 99) - 1);
        if (q >= lines.size()) lines.resize(q + 1);
        for (std::size_t s = 0; s < 2; ++s) lines[q][s] += p.scoreAfter[s] - before[s];
        before = p.scoreAfter;
    }
    return lines;
}

// puntYards / punts in tenths, rounded; 0 without punts.
int puntAverageTenths(const TeamTotals& t) {
    // 115 yards on 3 punts is 1150 / 3 = 383.3, rounded to 383, which stands for 38.3. The 10.0
    // keeps the division from being cut to whole yards.
    return t.punts > 0 ? roundInt(10.0 * t.puntYards / t.punts) : 0;
}

// Puts `text` in `out`, in the room it has (a record is refilled game after game).
inline void put(std::string& out, std::string_view text) {
    // `text` must not point into `out`, which is emptied before the copy.
    out.clear();
    out.append(text);
}

// A text of the game's code page 437 as the record holds it, in UTF-8; `plain`: it is known to
// need no conversion (plainText).
inline void setText(std::string& out, std::string_view text, bool plain) {
    // With `plain` set the text is not scanned again; otherwise it is tested here and converted
    // only when it needs it.
    if (plain || plainText(text))
        put(out, text);
    else
        out = cp437ToUtf8(text);
}

// "m:ss" of the seconds gone in the quarter.
void setClock(std::string& out, int elapsed) {
    // Gives the text of recordClockText without a temporary string: 754 seconds become "12:34".
    // The minutes may take 12 characters, which leaves room in the 24 for the colon and two
    // digits.
    std::array<char, 24> text;
    char* p = std::to_chars(text.data(), text.data() + 12, elapsed / 60).ptr;
    const int sec = elapsed % 60;
    *p++ = ':';
    *p++ = static_cast<char>('0' + sec / 10);
    *p++ = static_cast<char>('0' + sec % 10);
    put(out, {text.data(), static_cast<std::size_t>(p - text.data())});
}

void setSpot(std::string& out, int ballOn, int side) {
    const Spot spot = spotOf(ballOn, side);
    std::array<char, 24> text{'o', 'w', 'n', ' '};
    // Both words are four characters long, so the number starts at place 4 either way.
    if (!spot.own) std::copy_n("opp ", 4, text.data());
    char* p = std::to_chars(text.data() + 4, text.data() + text.size(), spot.yards).ptr;
    put(out, {text.data(), static_cast<std::size_t>(p - text.data())});
}

} // namespace

std::string spotText(int ballOn, int side) {
    const Spot spot = spotOf(ballOn, side);
    return (spot.own ? "own " : "opp ") + std::to_string(spot.yards);
}

// The seconds are padded to two digits: 605 gives "10:05".
std::string recordClockText(int elapsed) {
    const int m = elapsed / 60, s = elapsed % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {

// The totals of both sides, from one pass over the plays.
std::array<TeamTotals, 2> bothTeamTotals(const Game& g) {
    std::array<TeamTotals, 2> both{};
    std::array<int, 2> scoreBefore{};
    const auto sideIndex = [](int side) { return static_cast<std::size_t>(side - 1); };
    for (const LoggedPlay& p : g.log.plays) {
        const std::array<int, 2> points = {p.scoreAfter[0] - scoreBefore[0],
                                           p.scoreAfter[1] - scoreBefore[1]};
        // Must come before the `continue` lines below. Otherwise the points of a skipped kick
        // would be added to a later play and could make it look like a converted second down.
        scoreBefore = p.scoreAfter;
        // Accepted penalties count against the side that fouled, whichever side had the ball;
        // declined ones are left out.
        for (std::uint32_t i = 0; i < p.penalties.count; ++i)
            if (const LoggedPenalty& f = g.log.penalties[p.penalties.first + i]; f.accepted) {
                TeamTotals& t = both[sideIndex(f.team)]; // 1 or 2, as recorded
                ++t.penalties;
                t.penaltyYards += f.yards;
            }
        // A first down is credited to the side that earned it, not to the one in possession, so
        // this too stands before the possession test.
        const bool firstDown = p.firstDown != 0 && (p.firstDownTeam == 1 || p.firstDownTeam == 2);
        if (firstDown) {
            TeamTotals& t = both[sideIndex(p.firstDownTeam)];
            ++t.firstDowns;
            if (p.firstDown == 1) ++t.firstDownsRushing;
            if (p.firstDown == 2) ++t.firstDownsPassing;
            if (p.firstDown == 3) ++t.firstDownsPenalty;
        }
        if (p.possession != 1 && p.possession != 2) continue;
        TeamTotals& t = both[sideIndex(p.possession)];
        // Kicks count here as well: their seconds go to the side in possession, though they are
        // not counted as plays below.
        t.timeOfPossession += p.seconds;
        if (p.fumbleLost) ++t.fumblesLost;
        if (p.sack) {
            ++t.sacks;
            // The gain of a sack is negative, so subtracting it adds to the yards lost: a gain of
            // -7 adds 7.
            t.sackYardsLost -= p.gain;
        }
        if (!isScrimmage(p)) continue;
        ++t.plays;
        // If a second-down run by side 1 takes the score from 7-3 to 13-3, `points` is {6, 0}, and
        // the down counts as converted even with no first down logged.
        if (p.down == 2) {
            ++t.secondDownAttempts;
            // Converted: a first down, or a touchdown scored by the offence on the play.
            if ((firstDown && p.firstDownTeam == p.possession) ||
                points[sideIndex(p.possession)] >= 6)
                ++t.secondDownConversions;
        }
    }
    // These figures come from the players' columns, not from the plays' gains, so total yards need
    // not equal the sum of the gains.
    for (int side : {1, 2}) {
        TeamTotals& t = both[sideIndex(side)];
        const TeamSide& own = g.side(side);
        t.passingYards = columnTotal(own, stat::passYards);
        t.rushingYards = columnTotal(own, stat::rushYards);
        t.totalYards = t.passingYards + t.rushingYards;
        t.interceptionsThrown = columnTotal(own, stat::passIntercepted);
        t.punts = columnTotal(own, stat::punts);
        t.puntYards = columnTotal(own, stat::puntYards);
    }
    return both;
}

} // namespace

// Reads the log as it stands: unlike buildGameRecord it does not call finishLog, so the last
// play's score may not be set yet.
TeamTotals teamTotals(const Game& g, int side) {
    return bothTeamTotals(g)[side == 2 ? 1 : 0];
}

namespace {

GameRecord::Totals recordTotals(const TeamTotals& t) {
    GameRecord::Totals r;
    r.firstDowns = t.firstDowns;
    r.firstDownsRushing = t.firstDownsRushing;
    r.firstDownsPassing = t.firstDownsPassing;
    r.firstDownsPenalty = t.firstDownsPenalty;
    r.plays = t.plays;
    r.totalYards = t.totalYards;
    r.passingYards = t.passingYards;
    r.rushingYards = t.rushingYards;
    r.sacks = t.sacks;
    r.sackYardsLost = t.sackYardsLost;
    r.fumblesLost = t.fumblesLost;
    r.interceptionsThrown = t.interceptionsThrown;
    r.penalties = t.penalties;
    r.penaltyYards = t.penaltyYards;
    r.punts = t.punts;
    // The average is rounded to tenths before the division, so the record holds 38.3 and not
    // 38.333.
    r.puntAverage = static_cast<double>(puntAverageTenths(t)) / 10.0;
    setClock(r.timeOfPossession, t.timeOfPossession);
    r.timeOfPossessionSeconds = t.timeOfPossession;
    r.secondDownAttempts = t.secondDownAttempts;
    r.secondDownConversions = t.secondDownConversions;
    return r;
}

void fillPlay(GameRecord::Play& r, const GameLog& log, bool plainMessages, bool plainWords,
              const LoggedPlay& p) {
    r.quarter = p.quarter;
    setClock(r.clock, p.elapsed);
    r.possession = recordSide(p.possession);
    r.down = p.down;
    r.distance = p.distance;
    setSpot(r.spot, p.ballOn, p.possession);
    r.ballOn = p.ballOn;
    setText(r.offence, log.word(p.offence), plainWords);
    // The clamp keeps a call outside 0 to 6 within the table.
    put(r.defence, defenceNames[static_cast<std::size_t>(std::clamp(p.defenceCall, 0, 6))]);
    // Messages, penalties and injuries are ranges in the log's shared lists, given by a first
    // index and a count. Resizing drops entries left from an earlier game's play and keeps the
    // other strings' room.
    r.messages.resize(p.messages.count);
    for (std::uint32_t i = 0; i < p.messages.count; ++i)
        setText(r.messages[i], log.message(p.messages.first + i), plainMessages);
    r.gain = p.gain;
    r.penalties.resize(p.penalties.count);
    for (std::uint32_t i = 0; i < p.penalties.count; ++i) {
        const LoggedPenalty& f = log.penalties[p.penalties.first + i];
        GameRecord::Penalty& to = r.penalties[i];
        setText(to.kind, log.word(f.kind), plainWords);
        to.team = recordSide(f.team);
        to.yards = f.yards;
        to.accepted = f.accepted;
    }
    r.injuries.resize(p.injuries.count);
    for (std::uint32_t i = 0; i < p.injuries.count; ++i)
        setText(r.injuries[i], log.word(log.injuries[p.injuries.first + i]), plainWords);
    put(r.kind, playKindName(p.kind));
    r.rushingYards = p.rushingYards;
    r.passingYards = p.passingYards;
    r.sack = p.sack;
    r.fumbleLost = p.fumbleLost;
    put(r.firstDown, firstDownNames[static_cast<std::size_t>(std::clamp(p.firstDown, 0, 3))]);
    r.seconds = p.seconds;
}

} // namespace

void buildGameRecord(Game& g, GameRecord& r, std::string_view statsFingerprintText) {
    // Must come before the log is read: the line scores and totals need the last play's
    // scoreAfter, which is set here.
    finishLog(g);
    const GameLog& log = g.log;
    const auto lines = lineScores(g);
    r.schemaVersion = 1;
    r.program = versionText("duv");
    r.seed = log.seed;
    // League numbers count from 1, and the lower bound keeps `league - 1` from wrapping. A number
    // beyond the list leaves the name empty.
    const std::size_t league = static_cast<std::size_t>(std::max(1, roundInt(g.leagueNumber)));
    if (league <= g.leagueFileNames.size())
        setText(r.league, g.leagueFileNames[league - 1], false);
    else
        r.league.clear();
    r.overtime = g.overtimeRule != 0;
    r.quarters = static_cast<int>(lines.size());
    for (int side : {1, 2}) {
        const auto& entry = g.leagueTeams[static_cast<std::size_t>(statsout::teamRow(g, side))];
        GameRecord::Team& team = r.teams[recordSide(side)];
        setText(team.name, entry[0], false);
        setText(team.title, entry[1], false);
        setText(team.statsFile, entry[3], false);
        team.score = roundInt(g.score(side));
        // Cleared because push_back would add to the quarters of an earlier game.
        team.lineScore.clear();
        for (const auto& q : lines) team.lineScore.push_back(q[static_cast<std::size_t>(side - 1)]);
    }
    // Whether the log's two texts hold only plain text: then each of the texts kept in them is
    // taken as it stands.
    const bool plainMessages = plainText(log.text), plainWords = plainText(log.words);
    r.scoring.resize(log.scoring.size());
    for (std::size_t i = 0; i < log.scoring.size(); ++i) {
        const LoggedScore& s = log.scoring[i];
        GameRecord::Score& to = r.scoring[i];
        to.quarter = s.quarter;
        setClock(to.clock, s.elapsed);
        to.team = recordSide(s.team);
        put(to.kind, log.word(s.kind)); // the program's own word, not converted
        setText(to.scorer, log.word(s.scorer), plainWords);
        setText(to.text, log.word(s.text), plainWords);
        put(to.how, log.word(s.how)); // the program's own word, not converted
        setText(to.passer, log.word(s.passer), plainWords);
        // A distance of -1 means none; 0 yards is a real distance and is kept.
        to.yards = s.yards >= 0 ? std::optional<int>(s.yards) : std::nullopt;
        to.visitorsScore = s.visitors;
        to.homeScore = s.home;
        to.points = s.points;
    }
    const std::array<TeamTotals, 2> totals = bothTeamTotals(g);
    if (!r.teamTotals) r.teamTotals.emplace();
    for (int side : {1, 2})
        (*r.teamTotals)[recordSide(side)] =
            recordTotals(totals[static_cast<std::size_t>(side - 1)]);
    r.plays.resize(log.plays.size());
    for (std::size_t i = 0; i < log.plays.size(); ++i)
        fillPlay(r.plays[i], log, plainMessages, plainWords, log.plays[i]);
    // The win-probability line, when the game has one for every play.
    const bool line = !log.plays.empty() && g.winProbabilities.size() == log.plays.size();
    // Without a full line each play's value is set to nullopt, which also removes one left from an
    // earlier game.
    for (std::size_t i = 0; i < log.plays.size(); ++i)
        r.plays[i].winProbability =
            line ? std::optional<double>(g.winProbabilities[i]) : std::nullopt;
    for (int side : {1, 2}) {
        const TeamSide& team = g.side(side);
        auto& players = r.players[recordSide(side)];
        players.resize(static_cast<std::size_t>(std::max(0, team.rosterSize())));
        // Player p of the roster, counted from 1, lands at index p - 1 of the record.
        for (std::size_t p = 1; p <= players.size(); ++p) {
            GameRecord::Player& to = players[p - 1];
            setText(to.name, team.playerText[p][1], false);
            std::copy(team.gameStats[p].begin(), team.gameStats[p].end(), to.stats.begin());
        }
    }
    // winProbabilityExcitement is handed the record itself, so this stands after the plays have
    // their probabilities. `line` is false for an empty log, so front() has an element to return.
    if (line)
        r.winProbability = GameRecord::WinProbability{
            g.winProbabilityRollouts, g.winProbabilities.front(), winProbabilityExcitement(r)};
    else
        r.winProbability.reset();
    // Without a fingerprint from the caller, the whole STATS.DAT text is made here just to take
    // one; writeStatsFile hands its own in and spares that.
    if (statsFingerprintText.empty())
        r.statsFingerprint = statsFingerprint(statsFileText(g));
    else
        r.statsFingerprint = statsFingerprintText;
}

GameRecord buildGameRecord(Game& g, std::string_view statsFingerprintText) {
    GameRecord r;
    buildGameRecord(g, r, statsFingerprintText);
    return r;
}

std::string gameRecordText(Game& g, std::string_view statsFingerprintText, RecordLayout layout) {
    // Batch play writes a record a game: each thread builds them in one record kept from its
    // game before, whose texts and lists are refilled in the room they have.
    thread_local GameRecord record;
    // The record outlives the call, so a field added to it must be set or reset on every path of
    // buildGameRecord, or one game's value shows up in the next.
    buildGameRecord(g, record, statsFingerprintText);
    return gameRecordText(record, layout);
}

} // namespace duv
