/*
 * Constructing the fixture writes the league and its season files into the test's directory; the
 * other write methods add files there when a test calls them, before it builds the site. The
 * static helpers write nothing: side, totals and row supply the parts that record assembles into
 * one game, and schedule and played do the same for the schedules. What ties the files together is
 * agreement by hand, in player names, season file names, scores and record file names, so a change
 * to one usually needs the same change in the others. writeSchedule names record files without
 * creating them; writeRecords supplies those.
 */
#pragma once
// A small league for the web site's tests: three teams (names holding HTML's special
// characters and a code page 437 letter), their season files and hand-made game records in
// GAMES/ shaped as every game record is (the keys in the record's order); on demand a schedule
// (three of six weeks played, the playoffs with a champion) and one archived season.
#include "common/team_file.hpp"
#include "season/history.hpp"
#include "season/player_json.hpp"
#include "season/schedule.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <nlohmann/json.hpp>

namespace duv::testing {

// Adds no data members of its own: the state is the files under dir, which is why the write
// methods can be const. ordered_json keeps keys in the order they are inserted, which a plain json
// object would sort.
struct SiteFixture : StatsFixture {
    using Json = nlohmann::ordered_json;

    // "Al "Ace" <Ray> & Co" plays for team 1; "Ren\x82 O'Hara" (Rene with e acute in code
    // page 437) for team 2.
    static constexpr const char* trickyName = "Al \"Ace\" <Ray> & Co";
    // The space after \x82 ends the escape; a hex digit in its place would be read as part of it.
    // The byte is not valid UTF-8, which dump refuses, so record passes this name through
    // playerJson and never puts it into a Json directly.
    static constexpr const char* accentName = "Ren\x82 O'Hara";

    // The two teams that have played mirror each other, 41 points for and 37 against facing 37 and
    // 41. TEAM3 has no games and its one player no figures, so every test also meets an empty
    // season.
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

    // Nothing checks score against lines, so callers keep the sum right: 24 goes with 7, 3, 7 and
    // 7.
    static Json side(const char* name, const char* title, const char* file, int score,
                     std::vector<int> lines) {
        return Json{{"name", name},
                    {"title", title},
                    {"statsFile", file},
                    {"score", score},
                    {"lineScore", lines}};
    }

    // The figures agree among themselves: 5 + 11 + 1 first downs make 17, and 29:41 is 29 * 60 +
    // 41 = 1781 seconds. Rushing is fixed at 90 and passing takes the rest, so 351 yards give 261
    // passing; a total below 90 would make it negative.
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

    // Builds a full row from pairs of column and value. Columns not named stay 0, a column named
    // twice keeps the later value, and values must fit in 16 bits.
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
        // The length of vLines alone decides the number of periods, so hLines must be as long.
        // Five entries mean one overtime period.
        r["overtime"] = vLines.size() > 4;
        r["quarters"] = vLines.size();
        // The first score and list belong to TEAM1 even when reversed is true; the flag changes
        // who is at home, not whose points they are.
        Json a = side("TEAM1", "The Team 1 <Ones>", "S1.SEA", visitorsScore, vLines);
        Json b = side("TEAM2", "The Team 2", "S2.SEA", homeScore, hLines);
        // With reversed, record(20, 17, ...) becomes TEAM2 visiting with 17 and TEAM1 at home with
        // 20.
        r["visitors"] = reversed ? b : a;
        r["home"] = reversed ? a : b;
        // These two scores are fixed and credited to the visitors, whatever the result and
        // whichever team visits. A caller that needs them for the home side changes them
        // afterwards, as writeChampionshipRecord does.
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
        // The totals belong to the side, not the team: visitors get 351 yards in a reversed game
        // too.
        r["teamTotals"] = Json{{"visitors", totals(351)}, {"home", totals(288)}};
        Json plays = Json::array();
        // One play for each period, overtime included, with the visitors in possession in odd
        // periods and the home team in even ones. The message holds <, > and &, so a page that
        // prints it has to escape them.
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
        // The lists swap together with the sides, so each player stays with his own team.
        r["players"] =
            Json{{"visitors", reversed ? teamB : teamA}, {"home", reversed ? teamA : teamB}};
        return r;
    }

    // Creating a directory that already exists is no error, so this can be called for any number
    // of records.
    void writeRecord(const std::string& name, const Json& r) const {
        std::filesystem::create_directories(dir.path / "GAMES");
        dir.write("GAMES/" + name, r.dump(2) + "\n");
    }

    // An empty record name stands for a game played without a record; a game not yet played is
    // std::nullopt instead.
    static std::optional<GameOutcome> played(int visitors, int home, std::string record = "") {
        return GameOutcome{visitors, home, std::move(record)};
    }

    // Fills in only the heading; weeks, brackets, playoffs and champion are left to the caller.
    // Teams are referred to by number from 1, so 1 is TEAM1 although it is the first element of
    // the list.
    static Schedule schedule(int gamesPerTeam) {
        Schedule s;
        s.leagueFile = "TEST.LGE";
        s.teams = {"TEAM1", "TEAM2", "TEAM3"};
        s.seed = 7;
        s.gamesPerTeam = gamesPerTeam;
        return s;
    }

    // TEST.SCH: six weeks, one game and one bye each. Weeks 1 and 2 are the records'
    // games, week 3 was played without a record, weeks 4 to 6 are not played yet. The
    // playoffs: EAST (TEAM2 seeded first) plays its final, TEAM1 wins it with the playoff
    // record and then the championship against WEST's TEAM3 (no record).
    void writeSchedule() const {
        Schedule s = schedule(4);
        // Appends to s through the reference, so the order of the calls below is the order of the
        // weeks. Six games among three teams give each the four passed to schedule.
        auto week = [&s](int v, int h, std::optional<GameOutcome> r) {
            s.weeks.push_back(ScheduleWeek{{ScheduledGame{v, h, std::move(r)}}});
        };
        week(1, 2, played(24, 17, "game-0001.json"));
        // The visitors' score comes first, so TEAM2's 17 precedes TEAM1's 20, matching the
        // reversed record that writeRecords stores under this name.
        week(2, 1, played(17, 20, "game-0002.json"));
        week(3, 1, played(10, 14));
        week(1, 3, std::nullopt);
        week(2, 3, std::nullopt);
        week(3, 2, std::nullopt);
        s.brackets = {PlayoffBracket{"EAST", {2, 1}}, PlayoffBracket{"WEST", {3}}};
        // TEAM1 visits TEAM2 and wins 21-20, then is at home to TEAM3 and wins 27-10. The champion
        // below is set by hand and must stay the winner of the last game.
        s.playoffs = {PlayoffGame{1, 2, played(21, 20, "playoff-TEST-1.json")},
                      PlayoffGame{3, 1, played(10, 27)}};
        s.champion = 1;
        dir.write("TEST.SCH", scheduleText(s));
    }

    // The schedule above with the championship's record (TEAM3 at TEAM1, 10-27):
    // GAMES/playoff-TEST-2.json, its scoring a touchdown pass and its convert.
    void writeChampionshipRecord() const {
        // Writes the schedule itself, so no earlier call is needed. Calling writeSchedule
        // afterwards would put back a schedule without this record's name.
        writeSchedule();
        Schedule s = parseSchedule(dir.read("TEST.SCH"), "TEST.SCH");
        // The result is an optional and is dereferenced unchecked; this relies on writeSchedule
        // having given the second playoff game a score.
        s.playoffs[1].result->record = "playoff-TEST-2.json";
        dir.write("TEST.SCH", scheduleText(s));
        Json r = record(27, 10, {7, 10, 3, 7}, {0, 3, 7, 0}, true);
        // record knows only TEAM1 and TEAM2, so the visitors it made are replaced, here the side
        // and next the players. Otherwise TEAM2's players would stand in TEAM3's game.
        r["visitors"] = side("TEAM3", "The Team 3", "S3.SEA", 10, {0, 3, 7, 0});
        r["players"]["visitors"] =
            Json::array({playerJson("Idle", row({{duv::stat::tackles, 4}}))});
        // The scorers that record fills in are TEAM1's, and TEAM1 is the home team here, so both
        // scores move to the home side.
        r["scoring"][0]["team"] = "home";
        r["scoring"][0]["how"] = "pass";
        r["scoring"][0]["passer"] = "Runner One";
        r["scoring"][0]["yards"] = 12;
        r["scoring"][1]["team"] = "home";
        // Turns the running score round as well: 6-0 and 7-0 for the visitors become 0-6 and 0-7.
        // The copy has to come before the visitors' score is cleared.
        for (Json& score : r["scoring"]) {
            score["homeScore"] = score["visitorsScore"];
            score["visitorsScore"] = 0;
        }
        writeRecord("playoff-TEST-2.json", r);
    }

    // The team files T1.TM .. T3.TM: the passer a national QB of 25 (#12, completion 62 %), Runner
    // One an import RB, Kicker One a K; team 2's receiver an SE, Tackler Two an MLB; Idle a G.
    // Each player's age and seasons stand in his remark.
    void writeTeamFiles() const {
        struct Player {
            const char* jersey;
            std::string name;
            const char* first;
            const char* second;
            const char* remark;
            // Pairs of rating column and value, so that a player lists only the ratings that
            // matter for him.
            std::vector<std::pair<int, float>> ratings;
        };
        // The outer position gives the file number, the first list going to T1.TM. The names must
        // match those in the season files exactly, which is why the two special ones use the
        // shared constants.
        const std::vector<std::vector<Player>> teams{
            {{"#12",
              trickyName,
              "QB",
              "RB",
              "AGE 25  3RD SEASON",
              {{rating::firstPosition, 4}, {rating::completion, 0.62f}, {rating::mobility, 3}}},
             {"#33",
              "Runner One",
              "RB",
              "F",
              "AGE 23  ROOKIE  IMPORT",
              {{rating::firstPosition, 3}, {rating::insideRun, 7}, {rating::import, 1}}},
             {"#5",
              "Kicker One",
              "K",
              "P",
              "AGE 31  9TH SEASON",
              {{rating::convert, 0.97f}, {rating::fieldGoal40to49, 0.7f}}}},
            {{"#81", accentName, "SE", "WR", "AGE 27  5TH SEASON", {{rating::hook, 74}}},
             {"#44", "Tackler Two", "MLB", "OLB", "AGE 29  7TH SEASON", {{rating::passRush, 3}}}},
            {{"#60", "Idle", "G", "T", "AGE 24  2ND SEASON", {}}}};
        for (std::size_t t = 0; t < teams.size(); ++t) {
            Roster r;
            for (const Player& p : teams[t]) {
                RosterPlayer rp{p.jersey, p.name, p.first, p.second, p.remark, {}};
                // Copies the listed pairs into the full set of ratings, which starts out from the
                // empty braces above.
                for (auto [c, v] : p.ratings) rp.ratings[static_cast<std::size_t>(c)] = v;
                r.players.push_back(rp);
            }
            dir.write("T" + std::to_string(t + 1) + ".TM", rosterText(r));
        }
    }

    // HISTORY/TEST-1: season 1, every game played, TEAM3 the champion; one game record.
    // "Runner One" of TEAM1 played then too (12 carries for 60 yards, long 44).
    void writeArchive() const {
        namespace st = duv::stat;
        const std::string folder = "HISTORY/TEST-1/";
        // Makes every missing level of the path at once, down to the archive's own GAMES.
        std::filesystem::create_directories(dir.path / folder / "GAMES");
        SeasonSpec one{"TEAM1", 1, 1, 0, 50, 30, {}};
        // Runner One's long of 44 beats the 31 of the current season, so a best over both seasons
        // is 44 where a sum would be 75. Gone Since appears in no current file.
        one.players = {
            {"Runner One", {{st::rushCarries, 12}, {st::rushYards, 60}, {st::rushLong, 44}}},
            {"Gone Since", {{st::tackles, 3}}}};
        dir.write(folder + "S1.SEA", one.text());
        dir.write(
            folder + "S2.SEA",
            SeasonSpec{"TEAM2", 0, 2, 0, 10, 51, {{"Tackler Two", {{st::tackles, 5}}}}}.text());
        // TEAM3's totals follow from the schedule below: 14 + 21 = 35 points for and 7 + 20 = 27
        // against, in two wins.
        dir.write(folder + "S3.SEA", SeasonSpec{"TEAM3", 2, 0, 0, 35, 27, {{"Idle", {}}}}.text());
        Schedule s = schedule(2);
        s.weeks = {ScheduleWeek{{ScheduledGame{1, 2, played(30, 3, "game-0001.json")}}},
                   ScheduleWeek{{ScheduledGame{2, 3, played(7, 14)}}},
                   ScheduleWeek{{ScheduledGame{3, 1, played(21, 20)}}}};
        s.brackets = {PlayoffBracket{"EAST", {1, 2}}, PlayoffBracket{"WEST", {3}}};
        // TEAM1 beats TEAM2 13-10 at home, then loses 28-7 at TEAM3, which makes team 3 the
        // champion.
        s.playoffs = {PlayoffGame{2, 1, played(10, 13)}, PlayoffGame{1, 3, played(7, 28)}};
        s.champion = 3;
        dir.write(folder + "TEST.SCH", scheduleText(s));
        // writeRecord would put this into the current season's GAMES, where a game-0001.json of
        // the same name may stand, so the archive's copy is written by its full path.
        dir.write(folder + "GAMES/game-0001.json",
                  record(30, 3, {7, 7, 7, 9}, {0, 3, 0, 0}).dump(2) + "\n");
        dir.write(folder + archiveCompleteName, "Season of TEST.LGE\r\n");
    }

    // Two folded games (the second after overtime) and a playoff game.
    void writeRecords() const {
        writeRecord("game-0001.json", record(24, 17, {7, 3, 7, 7}, {0, 10, 0, 7}));
        // Five entries a side make this the overtime game.
        writeRecord("game-0002.json", record(20, 17, {3, 7, 0, 7, 3}, {7, 0, 7, 3, 0}, true));
        // Score and file name are those of the first playoff game in writeSchedule.
        writeRecord("playoff-TEST-1.json", record(21, 20, {7, 7, 0, 7}, {10, 0, 3, 7}));
    }
};

} // namespace duv::testing
