#pragma once
// A small league for the web site's tests: three teams (names holding HTML's special
// characters and a code page 437 letter), their season files and hand-made game records in
// GAMES/ shaped as every game record is (the keys in the record's order).
#include "season/player_json.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <nlohmann/json.hpp>

namespace duv::testing {

struct SiteFixture : StatsFixture {
    using Json = nlohmann::ordered_json;

    // "Al "Ace" <Ray> & Co" plays for team 1; "Ren\x82 O'Hara" (Rene with e acute in code
    // page 437) for team 2.
    static constexpr const char* trickyName = "Al \"Ace\" <Ray> & Co";
    static constexpr const char* accentName = "Ren\x82 O'Hara";

    SiteFixture() {
        namespace st = duv::stat;
        writeLeague(3, 2);
        SeasonSpec one{"TEAM1", 1, 1, 0, 41, 37, {}};
        one.players = {
            {trickyName,
             {{st::passAttempts, 30},
              {st::passCompletions, 20},
              {st::passYards, 301},
              {st::passTouchdowns, 3}}},
            {"Runner One", {{st::rushCarries, 20}, {st::rushYards, 97}, {st::rushLong, 31}}},
            {"Kicker One", {{st::convertAttempts, 4}, {st::convertsGood, 4}}}};
        writeSeason(1, one);
        SeasonSpec two{"TEAM2", 1, 1, 0, 37, 41, {}};
        two.players = {{accentName, {{st::receptions, 9}, {st::receivingYards, 140}}},
                       {"Tackler Two", {{st::tackles, 11}, {st::sacks, 2}}}};
        writeSeason(2, two);
        writeSeason(3, SeasonSpec{"TEAM3", 0, 0, 0, 0, 0, {{"Idle", {}}}});
    }

    static Json side(const char* name, const char* title, const char* file, int score,
                     std::vector<int> lines) {
        return Json{{"name", name},
                    {"title", title},
                    {"statsFile", file},
                    {"score", score},
                    {"lineScore", lines}};
    }

    static Json totals(int yards) {
        return Json{{"firstDowns", 17},
                    {"firstDownsRushing", 5},
                    {"firstDownsPassing", 11},
                    {"firstDownsPenalty", 1},
                    {"plays", 61},
                    {"totalYards", yards},
                    {"passingYards", yards - 90},
                    {"rushingYards", 90},
                    {"sacks", 2},
                    {"sackYardsLost", 14},
                    {"fumblesLost", 1},
                    {"interceptionsThrown", 0},
                    {"penalties", 4},
                    {"penaltyYards", 35},
                    {"punts", 6},
                    {"puntAverage", 42.5},
                    {"timeOfPossession", "29:41"},
                    {"timeOfPossessionSeconds", 1781},
                    {"secondDownAttempts", 14},
                    {"secondDownConversions", 6}};
    }

    static PlayerStatRow row(std::initializer_list<std::pair<int, int>> values) {
        PlayerStatRow r{};
        for (auto [c, v] : values) r[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(v);
        return r;
    }

    // TEAM1 (visitors) at TEAM2 (home), with `quarters` periods.
    static Json record(int visitorsScore, int homeScore, std::vector<int> vLines,
                       std::vector<int> hLines, bool reversed = false) {
        namespace st = duv::stat;
        Json r;
        r["schemaVersion"] = 1;
        r["program"] = "duv 1.10";
        r["seed"] = 42;
        r["league"] = "TEST.LGE";
        r["overtime"] = vLines.size() > 4;
        r["quarters"] = vLines.size();
        Json a = side("TEAM1", "The Team 1 <Ones>", "S1.SEA", visitorsScore, vLines);
        Json b = side("TEAM2", "The Team 2", "S2.SEA", homeScore, hLines);
        r["visitors"] = reversed ? b : a;
        r["home"] = reversed ? a : b;
        r["scoring"] = Json::array({Json{{"quarter", 1},
                                         {"clock", "11:02"},
                                         {"team", "visitors"},
                                         {"kind", "touchdown"},
                                         {"scorer", std::string(trickyName)},
                                         {"text", "TOUCHDOWN!"},
                                         {"visitorsScore", 6},
                                         {"homeScore", 0}},
                                    Json{{"quarter", 1},
                                         {"clock", "11:02"},
                                         {"team", "visitors"},
                                         {"kind", "convert"},
                                         {"scorer", "Kicker One"},
                                         {"text", "CONVERT GOOD"},
                                         {"visitorsScore", 7},
                                         {"homeScore", 0}}});
        r["teamTotals"] = Json{{"visitors", totals(351)}, {"home", totals(288)}};
        Json plays = Json::array();
        for (int q = 1; q <= static_cast<int>(vLines.size()); ++q)
            plays.push_back(Json{
                {"quarter", q},
                {"clock", "15:00"},
                {"possession", q % 2 ? "visitors" : "home"},
                {"down", 1},
                {"distance", 10},
                {"spot", "own 35"},
                {"ballOn", 35},
                {"offence", "LONG PASS"},
                {"defence", "PASS"},
                {"messages", {"Pass to <the> end & back", "GAIN OF 12"}},
                {"gain", 12},
                {"penalties",
                 Json::array({Json{
                     {"kind", "OFFSIDE"}, {"team", "home"}, {"yards", 5}, {"accepted", true}}})},
                {"injuries", Json::array({"Runner One"})}});
        r["plays"] = plays;
        Json teamA = Json::array(
            {playerJson(trickyName, row({{st::passAttempts, 30},
                                         {st::passCompletions, 20},
                                         {st::passYards, 301},
                                         {st::passTouchdowns, 3}})),
             playerJson("Runner One", row({{st::rushCarries, 20}, {st::rushYards, 97}}))});
        Json teamB = Json::array(
            {playerJson(accentName, row({{st::receptions, 9}, {st::receivingYards, 140}})),
             playerJson("Tackler Two", row({{st::tackles, 11}, {st::sacks, 2}}))});
        r["players"] =
            Json{{"visitors", reversed ? teamB : teamA}, {"home", reversed ? teamA : teamB}};
        return r;
    }

    void writeRecord(const std::string& name, const Json& r) const {
        std::filesystem::create_directories(dir.path / "GAMES");
        dir.write("GAMES/" + name, r.dump(2) + "\n");
    }

    // Two folded games (the second after overtime) and a playoff game.
    void writeRecords() const {
        writeRecord("game-0001.json", record(24, 17, {7, 3, 7, 7}, {0, 10, 0, 7}));
        writeRecord("game-0002.json", record(20, 17, {3, 7, 0, 7, 3}, {7, 0, 7, 3, 0}, true));
        writeRecord("playoff-TEST-1.json", record(21, 20, {7, 7, 0, 7}, {10, 0, 3, 7}));
    }
};

} // namespace duv::testing
