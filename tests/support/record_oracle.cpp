/*
 * Builds one ordered JSON object from the top down: gameRecordJson first finishes the log, derives
 * the points per quarter once for both sides, then adds scoring, totals, plays, players and the
 * fingerprint. The helpers take the game or its log as const and return a value or fragment that
 * is placed under a key. Keys come out in the order they are inserted, so the order of
 * initialisers and assignments is part of the result. Names and message texts pass through
 * cp437ToUtf8, since the JSON library expects its strings in UTF-8.
 */
#include "tests/support/record_oracle.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/rounding.hpp"
#include "game/log/recorder.hpp"
#include "game/record/game_record.hpp"
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"
#include "season/player_json.hpp"

#include <algorithm>

namespace duv::testing {

namespace {

using Json = nlohmann::ordered_json;

// Sides are 1 for the visitors and 2 for home; any value but 2 reads as "visitors".
const char* sideKey(int side) {
    return side == 2 ? "home" : "visitors";
}

// The defensive call as its menu names it ("" when none was made).
std::string_view defenceName(int call) {
    static constexpr std::array<std::string_view, 7> names = {
        "", "RUN", "SHORT PASS", "MED PASS", "LONG PASS", "BLITZ", "KICK"};
    // The clamp keeps the index inside the seven names: -1 gives "" and 9 gives "KICK".
    return names[static_cast<std::size_t>(std::clamp(call, 0, 6))];
}

// The quarters the game went: four, or the last one a play began in when overtime was played.
int quartersPlayed(const Game& g) {
    // Starting at 4 makes a log without plays, or one that stops early, still count four quarters;
    // a play in quarter 6 gives 6.
    int q = 4;
    for (const LoggedPlay& p : g.log.plays) q = std::max(q, p.quarter);
    return q;
}

// Points per quarter from the score before and after every play.
std::vector<std::array<int, 2>> lineScores(const Game& g) {
    // One zeroed {visitors, home} pair per quarter, so a quarter without points or plays still
    // shows 0.
    std::vector<std::array<int, 2>> lines(static_cast<std::size_t>(quartersPlayed(g)));
    std::array<int, 2> before{};
    for (const LoggedPlay& p : g.log.plays) {
        const std::size_t q = static_cast<std::size_t>(std::clamp(p.quarter, 1, 99) - 1);
        if (q >= lines.size()) lines.resize(q + 1);
        // The log holds running scores, so each play adds only its difference. With 7-0 after a
        // play in quarter 1 and 7-3 after one in quarter 2, the rows are {7, 0} and {0, 3}.
        // `before` must advance on every play, or points would be counted again.
        for (std::size_t s = 0; s < 2; ++s) lines[q][s] += p.scoreAfter[s] - before[s];
        before = p.scoreAfter;
    }
    return lines;
}

// `side` is 1 or 2, while the pairs in `lines` are indexed from 0, hence side - 1. Column 2 of the
// league entry, the team file, is left out of the record.
Json sideJson(const Game& g, int side, const std::vector<std::array<int, 2>>& lines) {
    const auto& entry = g.leagueTeams[static_cast<std::size_t>(statsout::teamRow(g, side))];
    Json lineScore = Json::array();
    for (const auto& q : lines) lineScore.push_back(q[static_cast<std::size_t>(side - 1)]);
    return {{"name", cp437ToUtf8(entry[0])},
            {"title", cp437ToUtf8(entry[1])},
            {"statsFile", cp437ToUtf8(entry[3])},
            {"score", roundInt(g.score(side))},
            {"lineScore", std::move(lineScore)}};
}

// puntYards / punts in tenths, rounded; 0 without punts.
int puntAverageTenths(const TeamTotals& t) {
    // Multiplying by 10.0 first keeps the division in floating point: 125 yards on 3 punts is
    // 416.67, rounded to 417.
    return t.punts > 0 ? roundInt(10.0 * t.puntYards / t.punts) : 0;
}

// Indexed by a play's firstDown code; 0 means no first down and reads as "".
constexpr const char* firstDownBy[] = {"", "rushing", "passing", "penalty"};

Json totalsJson(const TeamTotals& t) {
    // Rounding to whole tenths before dividing makes 417 print as 41.7, where 125 / 3 would print
    // a long fraction.
    const double average = static_cast<double>(puntAverageTenths(t)) / 10.0;
    return {{"firstDowns", t.firstDowns},
            {"firstDownsRushing", t.firstDownsRushing},
            {"firstDownsPassing", t.firstDownsPassing},
            {"firstDownsPenalty", t.firstDownsPenalty},
            {"plays", t.plays},
            {"totalYards", t.totalYards},
            {"passingYards", t.passingYards},
            {"rushingYards", t.rushingYards},
            {"sacks", t.sacks},
            {"sackYardsLost", t.sackYardsLost},
            {"fumblesLost", t.fumblesLost},
            {"interceptionsThrown", t.interceptionsThrown},
            {"penalties", t.penalties},
            {"penaltyYards", t.penaltyYards},
            {"punts", t.punts},
            {"puntAverage", average},
            {"timeOfPossession", recordClockText(t.timeOfPossession)},
            {"timeOfPossessionSeconds", t.timeOfPossession},
            {"secondDownAttempts", t.secondDownAttempts},
            {"secondDownConversions", t.secondDownConversions}};
}

// A play stores its penalties, messages and injuries as ranges (first, count) into lists of the
// log, so it must be given the log it belongs to. A count of 0 yields an empty array, not a
// missing key.
Json playJson(const GameLog& log, const LoggedPlay& p) {
    Json penalties = Json::array();
    for (std::uint32_t i = 0; i < p.penalties.count; ++i) {
        const LoggedPenalty& f = log.penalties[p.penalties.first + i];
        penalties.push_back({{"kind", cp437ToUtf8(log.word(f.kind))},
                             {"team", sideKey(f.team)},
                             {"yards", f.yards},
                             {"accepted", f.accepted}});
    }
    Json messages = Json::array();
    for (std::uint32_t i = 0; i < p.messages.count; ++i)
        messages.push_back(cp437ToUtf8(log.message(p.messages.first + i)));
    // Two lookups here: the range picks entries of log.injuries, and each entry is in turn
    // resolved by log.word.
    Json injuries = Json::array();
    for (std::uint32_t i = 0; i < p.injuries.count; ++i)
        injuries.push_back(cp437ToUtf8(log.word(log.injuries[p.injuries.first + i])));
    return {{"quarter", p.quarter},
            {"clock", recordClockText(p.elapsed)},
            {"possession", sideKey(p.possession)},
            {"down", p.down},
            {"distance", p.distance},
            {"spot", spotText(p.ballOn, p.possession)},
            {"ballOn", p.ballOn},
            {"offence", cp437ToUtf8(log.word(p.offence))},
            {"defence", defenceName(p.defenceCall)},
            {"messages", std::move(messages)},
            {"gain", p.gain},
            {"penalties", std::move(penalties)},
            {"injuries", std::move(injuries)},
            {"kind", playKindName(p.kind)},
            {"rushingYards", p.rushingYards},
            {"passingYards", p.passingYards},
            {"sack", p.sack},
            {"fumbleLost", p.fumbleLost},
            {"firstDown", firstDownBy[std::clamp(p.firstDown, 0, 3)]},
            {"seconds", p.seconds}};
}

// Roster slots are numbered from 1, so slot 0 is never read; field 1 of a player's text is the
// name.
Json playersJson(const Game& g, int side) {
    const TeamSide& team = g.side(side);
    Json players = Json::array();
    for (int p = 1; p <= team.rosterSize(); ++p)
        players.push_back(playerJson(team.playerText[static_cast<std::size_t>(p)][1],
                                     team.gameStats[static_cast<std::size_t>(p)],
                                     StatsListed::nonZero));
    return players;
}

} // namespace

// finishLog has to run before anything reads the log, and it is why the game is taken by non-const
// reference.
nlohmann::ordered_json gameRecordJson(Game& g) {
    finishLog(g);
    const auto lines = lineScores(g);
    Json record = {{"schemaVersion", 1}, {"program", versionText("duv")}};
    // Without a seed the key is absent, not null.
    if (g.log.seed) record["seed"] = *g.log.seed;
    // League numbers count from 1; 0 or less is taken as 1, and a number past the list, such as 3
    // with two files, gives "".
    const std::size_t league = static_cast<std::size_t>(std::max(1, roundInt(g.leagueNumber)));
    record["league"] =
        league <= g.leagueFileNames.size() ? cp437ToUtf8(g.leagueFileNames[league - 1]) : "";
    // This tells whether an overtime rule is set, not whether overtime was played; "quarters"
    // above 4 shows that.
    record["overtime"] = g.overtimeRule != 0;
    record["quarters"] = static_cast<int>(lines.size());
    record["visitors"] = sideJson(g, 1, lines);
    record["home"] = sideJson(g, 2, lines);
    Json scoring = Json::array();
    for (const LoggedScore& s : g.log.scoring) {
        Json score = {{"quarter", s.quarter},
                      {"clock", recordClockText(s.elapsed)},
                      {"team", sideKey(s.team)},
                      {"kind", g.log.word(s.kind)},
                      {"scorer", cp437ToUtf8(g.log.word(s.scorer))}};
        // "how", "passer" and "yards" appear only when known: an empty word or negative yards
        // drops the key, but 0 yards is written.
        if (!g.log.word(s.how).empty()) score["how"] = g.log.word(s.how);
        if (!g.log.word(s.passer).empty()) score["passer"] = cp437ToUtf8(g.log.word(s.passer));
        if (s.yards >= 0) score["yards"] = s.yards;
        score["text"] = cp437ToUtf8(g.log.word(s.text));
        score["visitorsScore"] = s.visitors;
        score["homeScore"] = s.home;
        score["points"] = s.points;
        scoring.push_back(std::move(score));
    }
    record["scoring"] = std::move(scoring);
    record["teamTotals"] = {{"visitors", totalsJson(teamTotals(g, 1))},
                            {"home", totalsJson(teamTotals(g, 2))}};
    Json plays = Json::array();
    for (const LoggedPlay& p : g.log.plays) plays.push_back(playJson(g.log, p));
    record["plays"] = std::move(plays);
    record["players"] = {{"visitors", playersJson(g, 1)}, {"home", playersJson(g, 2)}};
    record["statsFingerprint"] = statsFingerprint(statsFileText(g));
    return record;
}

} // namespace duv::testing
