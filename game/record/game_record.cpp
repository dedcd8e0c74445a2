#include "game/record/game_record.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/record/recorder.hpp"
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"
#include "season/player_json.hpp"

#include <algorithm>

namespace duv {

namespace {

using Json = nlohmann::ordered_json;

const char* sideKey(int side) {
    return side == 2 ? "home" : "visitors";
}

int columnTotal(const TeamSide& team, int column) {
    int sum = 0;
    for (int p = 1; p <= team.rosterSize(); ++p)
        sum += team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
    return sum;
}

bool isScrimmage(const LoggedPlay& p) {
    return p.kind == "run" || p.kind == "pass" || p.kind == "kneel";
}

// The quarters the game went: four, or the last one a play began in when overtime was played.
int quartersPlayed(const Game& g) {
    int q = 4;
    for (const LoggedPlay& p : g.log.plays) q = std::max(q, p.quarter);
    return q;
}

// Points per quarter from the score before and after every play.
std::vector<std::array<int, 2>> lineScores(const Game& g) {
    std::vector<std::array<int, 2>> lines(static_cast<std::size_t>(quartersPlayed(g)));
    std::array<int, 2> before{};
    for (const LoggedPlay& p : g.log.plays) {
        const std::size_t q = static_cast<std::size_t>(std::clamp(p.quarter, 1, 99) - 1);
        if (q >= lines.size()) lines.resize(q + 1);
        for (std::size_t s = 0; s < 2; ++s) lines[q][s] += p.scoreAfter[s] - before[s];
        before = p.scoreAfter;
    }
    return lines;
}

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

Json totalsJson(const TeamTotals& t) {
    const double average =
        t.punts > 0 ? static_cast<double>(roundInt(10.0 * t.puntYards / t.punts)) / 10.0 : 0.0;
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

Json playJson(const LoggedPlay& p) {
    Json penalties = Json::array();
    for (const LoggedPenalty& f : p.penalties)
        penalties.push_back({{"kind", cp437ToUtf8(f.kind)},
                             {"team", sideKey(f.team)},
                             {"yards", f.yards},
                             {"accepted", f.accepted}});
    Json messages = Json::array();
    for (const std::string& m : p.messages) messages.push_back(cp437ToUtf8(m));
    Json injuries = Json::array();
    for (const std::string& name : p.injuries) injuries.push_back(cp437ToUtf8(name));
    static constexpr const char* firstDownBy[] = {"", "rushing", "passing", "penalty"};
    return {{"quarter", p.quarter},
            {"clock", recordClockText(p.elapsed)},
            {"possession", sideKey(p.possession)},
            {"down", p.down},
            {"distance", p.distance},
            {"spot", spotText(p.ballOn, p.possession)},
            {"ballOn", p.ballOn},
            {"offence", cp437ToUtf8(p.offence)},
            {"defence", p.defence},
            {"messages", std::move(messages)},
            {"gain", p.gain},
            {"penalties", std::move(penalties)},
            {"injuries", std::move(injuries)},
            {"kind", p.kind},
            {"rushingYards", p.rushingYards},
            {"passingYards", p.passingYards},
            {"sack", p.sack},
            {"fumbleLost", p.fumbleLost},
            {"firstDown", firstDownBy[std::clamp(p.firstDown, 0, 3)]},
            {"seconds", p.seconds}};
}

Json playersJson(const Game& g, int side) {
    const TeamSide& team = g.side(side);
    Json players = Json::array();
    for (int p = 1; p <= team.rosterSize(); ++p)
        players.push_back(playerJson(team.playerText[static_cast<std::size_t>(p)][1],
                                     team.gameStats[static_cast<std::size_t>(p)]));
    return players;
}

} // namespace

std::string spotText(int ballOn, int side) {
    const int own = side == 2 ? 110 - ballOn : ballOn;
    return own <= 55 ? "own " + std::to_string(own) : "opp " + std::to_string(110 - own);
}

std::string recordClockText(int elapsed) {
    const int m = elapsed / 60, s = elapsed % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

TeamTotals teamTotals(const Game& g, int side) {
    TeamTotals t;
    const TeamSide& own = g.side(side);
    const std::size_t ownIndex = static_cast<std::size_t>(side - 1);
    int scoreBefore = 0;
    for (const LoggedPlay& p : g.log.plays) {
        const int pointsOnPlay = p.scoreAfter[ownIndex] - scoreBefore;
        scoreBefore = p.scoreAfter[ownIndex];
        for (const LoggedPenalty& f : p.penalties)
            if (f.team == side && f.accepted) {
                ++t.penalties;
                t.penaltyYards += f.yards;
            }
        if (p.firstDown != 0 && p.firstDownTeam == side) {
            ++t.firstDowns;
            if (p.firstDown == 1) ++t.firstDownsRushing;
            if (p.firstDown == 2) ++t.firstDownsPassing;
            if (p.firstDown == 3) ++t.firstDownsPenalty;
        }
        if (p.possession != side) continue;
        t.timeOfPossession += p.seconds;
        if (p.fumbleLost) ++t.fumblesLost;
        if (p.sack) {
            ++t.sacks;
            t.sackYardsLost -= p.gain;
        }
        if (!isScrimmage(p)) continue;
        ++t.plays;
        if (p.down == 2) {
            ++t.secondDownAttempts;
            // Converted: a first down, or a touchdown scored by the offence on the play.
            if ((p.firstDown != 0 && p.firstDownTeam == side) || pointsOnPlay >= 6)
                ++t.secondDownConversions;
        }
    }
    t.passingYards = columnTotal(own, stat::passYards);
    t.rushingYards = columnTotal(own, stat::rushYards);
    t.totalYards = t.passingYards + t.rushingYards;
    t.interceptionsThrown = columnTotal(own, stat::passIntercepted);
    t.punts = columnTotal(own, stat::punts);
    t.puntYards = columnTotal(own, stat::puntYards);
    return t;
}

nlohmann::ordered_json gameRecord(Game& g) {
    finishLog(g);
    const auto lines = lineScores(g);
    Json record = {{"schemaVersion", 1}, {"program", versionText("duv")}};
    if (g.log.seed) record["seed"] = *g.log.seed;
    const std::size_t league = static_cast<std::size_t>(std::max(1, roundInt(g.leagueNumber)));
    record["league"] =
        league <= g.leagueFileNames.size() ? cp437ToUtf8(g.leagueFileNames[league - 1]) : "";
    record["overtime"] = g.overtimeRule != 0;
    record["quarters"] = static_cast<int>(lines.size());
    record["visitors"] = sideJson(g, 1, lines);
    record["home"] = sideJson(g, 2, lines);
    Json scoring = Json::array();
    for (const LoggedScore& s : g.log.scoring)
        scoring.push_back({{"quarter", s.quarter},
                           {"clock", recordClockText(s.elapsed)},
                           {"team", sideKey(s.team)},
                           {"kind", s.kind},
                           {"scorer", cp437ToUtf8(s.scorer)},
                           {"text", cp437ToUtf8(s.text)},
                           {"visitorsScore", s.visitors},
                           {"homeScore", s.home},
                           {"points", s.points}});
    record["scoring"] = std::move(scoring);
    record["teamTotals"] = {{"visitors", totalsJson(teamTotals(g, 1))},
                            {"home", totalsJson(teamTotals(g, 2))}};
    Json plays = Json::array();
    for (const LoggedPlay& p : g.log.plays) plays.push_back(playJson(p));
    record["plays"] = std::move(plays);
    record["players"] = {{"visitors", playersJson(g, 1)}, {"home", playersJson(g, 2)}};
    record["statsFingerprint"] = statsFingerprint(statsFileText(g));
    return record;
}

std::string gameRecordText(Game& g) {
    // dump(2) and a line feed, written into one buffer sized for a whole game's record (a
    // quarter of a megabyte) instead of one grown and copied as it fills.
    const Json record = gameRecord(g);
    std::string text;
    text.reserve(384 * 1024);
    nlohmann::detail::serializer<Json> out(nlohmann::detail::output_adapter<char>(text), ' ');
    out.dump(record, true, false, 2);
    text += '\n';
    return text;
}

} // namespace duv
