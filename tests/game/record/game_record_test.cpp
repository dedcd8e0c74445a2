// The game record: seeded and recorded games whose records hold to the game and read back as
// the record the game built, the saved record equal to the batch one, the same records for any
// number of threads, and the checks catching a record that does not add up.
#include "common/cp437.hpp"
#include "common/errors.hpp"
#include "common/recording.hpp"
#include "game/batch/batch.hpp"
#include "game/flow/flow.hpp"
#include "game/record/game_record.hpp"
#include "game/stats/invariants.hpp"
#include "game/stats/stats_output.hpp"
#include "league/commands.hpp"
#include "season/fingerprint.hpp"
#include "season/json_writer.hpp"
#include "tests/support/fixture_league.hpp"
#include "tests/support/record_oracle.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;
using Json = nlohmann::json;

namespace {

void copyLeague(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(DUV_DATA_DIR))
        if (entry.is_regular_file())
            std::filesystem::copy_file(entry.path(), dir.path / entry.path().filename());
}

int sum(const Json& list) {
    int total = 0;
    for (const Json& v : list) total += v.get<int>();
    return total;
}

// A finished quick game, kept for the checks.
struct PlayedGame {
    HeadlessPlatform hp;
    std::unique_ptr<Game> g;

    PlayedGame(const std::filesystem::path& dir, const QuickGameChoice& choice,
               std::uint64_t seed) {
        hp.useSeeded = true;
        hp.seeded = SeededRandom(seed);
        hp.dir = dir;
        hp.keyboard = ScriptedKeyboard(quickGameKeys(choice));
        g = std::make_unique<Game>(hp.platform());
        g->log.seed = seed;
        try {
            runProgram(*g);
        } catch (const ProgramExit&) {
        }
    }
};

// The text holds exactly the record's values, laid out a member a line with each item of the
// scoring, the plays and the players (and each side, and each side's totals) flat on its own
// line; a player lists only his statistics that are not 0.
void expectLaidOutAsTheRecord(const std::string& text, const Json& record, std::uint64_t seed) {
    EXPECT_EQ(Json::parse(text), record) << seed;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    const std::size_t items = record["scoring"].size() + record["plays"].size() +
                              record["players"]["visitors"].size() +
                              record["players"]["home"].size();
    // The braces, 6 plain members, the sides, the lists' brackets (scoring, plays, players and
    // its two sides), the totals' 4 lines and the fingerprint, and the items.
    EXPECT_EQ(lines.size(), 2 + 6 + 2 + 2 * 5 + 4 + 1 + items) << seed;
    std::size_t flatItems = 0;
    for (const std::string& line : lines)
        if (line.starts_with("    {") || line.starts_with("      {")) ++flatItems;
    EXPECT_EQ(flatItems, items) << seed;
    for (const Json& player : record["players"]["home"])
        for (const auto& [column, value] : player["stats"].items()) EXPECT_NE(value, 0) << column;
    EXPECT_EQ(lines.back(), "}");
    EXPECT_TRUE(lines[lines.size() - 2].starts_with("  \"statsFingerprint\": \""));
}

// The text read back is the record the game built, and written again the same text.
void expectReadBackAsBuilt(Game& g, const std::string& text, std::uint64_t seed) {
    const GameRecord read = readGameRecord(text, "game-000001.json");
    EXPECT_EQ(read, buildGameRecord(g)) << seed;
    EXPECT_EQ(gameRecordText(read), text) << seed;
}

} // namespace

// Seeded games of both leagues, with and without overtime: every check holds, and the record's
// own figures agree with the game.
TEST(GameRecord, SeededGamesHoldToTheirGame) {
    TempDir dir("record-seeded");
    copyLeague(dir);
    struct Case {
        std::uint64_t seed;
        QuickGameChoice choice;
    } cases[] = {
        {1, {1, 1, 5, false, false}},
        {42, {1, 3, 2, false, false}},
        {17911839290282890590u, {1, 1, 5, false, true}}, // goes to overtime
        {5, {2, 2, 1, false, false}},
        {20261214, {1, 9, 4, false, false}},
    };
    for (const Case& c : cases) {
        PlayedGame played(dir.path, c.choice, c.seed);
        Game& g = *played.g;
        ASSERT_EQ(g.gameOverFlag, 1) << c.seed;
        const std::string text = gameRecordText(g);
        expectLaidOutAsTheRecord(text, duv::testing::gameRecordJson(g), c.seed);
        EXPECT_TRUE(recordViolations(g, text).empty())
            << c.seed << ": " << recordViolations(g, text).front();
        expectReadBackAsBuilt(g, text, c.seed);
        const Json r = Json::parse(text);
        EXPECT_EQ(r["schemaVersion"], 1);
        EXPECT_EQ(r["seed"].get<std::uint64_t>(), c.seed);
        EXPECT_EQ(r["statsFingerprint"], statsFingerprint(statsFileText(g)));
        for (const char* side : {"visitors", "home"}) {
            EXPECT_EQ(r[side]["lineScore"].size(), r["quarters"].get<std::size_t>());
            EXPECT_EQ(sum(r[side]["lineScore"]), r[side]["score"].get<int>());
        }
        const int quarters = r["quarters"];
        EXPECT_EQ(quarters > 4, g.quarter > 5) << c.seed;
        // Every score moves the running score by its points, in order.
        int v = 0, h = 0;
        for (const Json& s : r["scoring"]) {
            (s["team"] == "home" ? h : v) += s["points"].get<int>();
            EXPECT_EQ(s["visitorsScore"].get<int>(), v);
            EXPECT_EQ(s["homeScore"].get<int>(), h);
        }
        EXPECT_EQ(v, roundInt(g.visitorScore));
        EXPECT_EQ(h, roundInt(g.homeScore));
        // Time of possession shares out the quarters played.
        EXPECT_EQ(r["teamTotals"]["visitors"]["timeOfPossessionSeconds"].get<int>() +
                      r["teamTotals"]["home"]["timeOfPossessionSeconds"].get<int>(),
                  900 * quarters);
        // Plays in order, each but a kneel-down (which the screen does not report) with its
        // messages.
        ASSERT_GT(r["plays"].size(), 100u);
        EXPECT_EQ(r["plays"][0]["kind"], "kick-off");
        for (const Json& p : r["plays"])
            EXPECT_TRUE(p["kind"] == "kneel" || !p["messages"].empty()) << p.dump();
        // The same seed keeps the same record, byte for byte.
        PlayedGame again(dir.path, c.choice, c.seed);
        EXPECT_EQ(gameRecordText(*again.g), text);
    }
}

// The record's text is written straight, not through a JSON object: it holds the record's
// values exactly, for more seeded games (overtime among them) and for players whose names need
// escapes or are converted from code page 437.
TEST(GameRecord, TextHoldsTheRecordsValues) {
    TempDir dir("record-text");
    copyLeague(dir);
    // The first player of every team gets a name with a double quote, a backslash, code page
    // 437 letters (u and e with accents), a symbol from a control byte and the last byte 127.
    const std::string tricky = "C. \"VAN\" B\\RN \x81\x82 \x01\x1f\x7f\xe1";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        if (entry.path().extension() != ".TEM") continue;
        std::string text = dir.read(entry.path().filename().string());
        std::size_t start = 0;
        for (int line = 0; line < 2; ++line) start = text.find('\n', start) + 1;
        text.replace(start, text.find('\r', start) - start, tricky);
        std::ofstream(entry.path(), std::ios::binary) << text;
    }
    struct Case {
        std::uint64_t seed;
        QuickGameChoice choice;
    } cases[] = {
        {17911839290282890590u, {1, 1, 5, false, true}}, // goes to overtime
        {3, {1, 3, 2, false, true}},
        {99, {2, 1, 2, false, false}},
        {123456789, {1, 6, 7, false, true}},
    };
    bool sawTricky = false;
    for (const Case& c : cases) {
        PlayedGame played(dir.path, c.choice, c.seed);
        Game& g = *played.g;
        ASSERT_EQ(g.gameOverFlag, 1) << c.seed;
        const std::string text = gameRecordText(g);
        expectLaidOutAsTheRecord(text, duv::testing::gameRecordJson(g), c.seed);
        EXPECT_TRUE(recordViolations(g, text).empty()) << c.seed;
        expectReadBackAsBuilt(g, text, c.seed);
        sawTricky = sawTricky || text.find(R"(C. \"VAN\" B\\RN üé ☺▼⌂ß)") != std::string::npos;
    }
    EXPECT_TRUE(sawTricky);
}

// Strings are escaped as nlohmann escapes them: every byte below 0x80 alone, and UTF-8 text.
TEST(GameRecord, StringsEscapedAsTheJsonLibraryDoes) {
    for (int b = 0; b < 0x80; ++b) {
        const std::string one(1, static_cast<char>(b));
        std::string mine;
        appendJsonString(mine, one);
        EXPECT_EQ(mine, Json(one).dump()) << b;
    }
    for (const std::string& text :
         {std::string(), std::string("plain"), std::string("a\"b\\c\nd\te\x01\x1f\x7f f"),
          cp437ToUtf8("\x81\x9c\xe1\xdb"), std::string("\"\"\\\\")}) {
        std::string mine;
        appendJsonString(mine, text);
        EXPECT_EQ(mine, Json(text).dump()) << text;
    }
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("empty").beginArray();
    w.endArray();
    w.key("none").beginObject();
    w.endObject();
    w.key("list").beginArray();
    w.value(-3);
    w.value(true);
    w.value(std::uint64_t{18446744073709551615u});
    w.endArray();
    for (int tenths : {0, 5, 10, 383, 400, 1234, -5, -35})
        w.key("t" + std::to_string(tenths)).tenths(tenths);
    w.endObject();
    w.finish();
    nlohmann::ordered_json expected = {{"empty", Json::array()},
                                       {"none", Json::object()},
                                       {"list", {-3, true, 18446744073709551615u}}};
    for (int tenths : {0, 5, 10, 383, 400, 1234, -5, -35})
        expected["t" + std::to_string(tenths)] = static_cast<double>(tenths) / 10.0;
    EXPECT_EQ(out, expected.dump(2));

    // Flat containers: as a compact dump writes them, with containers inside them flat too.
    std::string flat;
    JsonWriter f(flat);
    f.beginObject();
    f.key("line").beginObject(true);
    f.key("a").value(1);
    f.key("list").beginArray();
    f.value("x");
    f.value(false);
    f.endArray();
    f.key("none").beginArray();
    f.endArray();
    f.endObject();
    f.key("items").beginArray();
    f.beginArray(true);
    f.endArray();
    f.beginObject(true);
    f.key("t").tenths(-35);
    f.endObject();
    f.endArray();
    f.endObject();
    f.finish();
    EXPECT_EQ(flat, "{\n  \"line\": {\"a\":1,\"list\":[\"x\",false],\"none\":[]},\n  \"items\": "
                    "[\n    [],\n    {\"t\":-3.5}\n  ]\n}");
}

// A record that does not add up is reported, each fault by its own line.
TEST(GameRecord, ChecksReportARecordThatDoesNotAddUp) {
    TempDir dir("record-faults");
    copyLeague(dir);
    PlayedGame played(dir.path, {1, 1, 2, false, false}, 7);
    const Json good = Json::parse(gameRecordText(*played.g));
    struct Fault {
        const char* what;
        void (*spoil)(Json&);
        const char* reported;
    } faults[] = {
        {"line score",
         [](Json& r) { r["home"]["lineScore"][1] = r["home"]["lineScore"][1].get<int>() + 1; },
         "line score"},
        {"scoring summary",
         [](Json& r) { r["scoring"][0]["points"] = r["scoring"][0]["points"].get<int>() + 2; },
         "scoring summary"},
        {"player statistics",
         [](Json& r) {
             Json& stats = r["players"]["visitors"][0]["stats"];
             stats["tackles"] = stats.value("tackles", 0) + 1;
         },
         "STATS.DAT"},
        {"play yards",
         [](Json& r) {
             for (Json& p : r["plays"])
                 if (p["kind"] == "run") {
                     p["rushingYards"] = p["rushingYards"].get<int>() + 5;
                     break;
                 }
         },
         "rushing yards"},
        {"seconds", [](Json& r) { r["plays"][3]["seconds"] = 0; }, "seconds"},
        {"team totals", [](Json& r) { r.erase("teamTotals"); }, "no team totals"},
        {"a bad field", [](Json& r) { r["plays"][3]["seconds"] = "ten"; },
         "plays[3].seconds is not a whole number"},
        {"not JSON", [](Json& r) { r = "{"; }, "cannot be read"},
    };
    EXPECT_TRUE(recordViolations(*played.g, good.dump()).empty());
    for (const Fault& f : faults) {
        Json spoilt = good;
        f.spoil(spoilt);
        const std::string text = spoilt.is_string() ? spoilt.get<std::string>() : spoilt.dump();
        const auto found = recordViolations(*played.g, text);
        ASSERT_FALSE(found.empty()) << f.what;
        EXPECT_NE(found.front().find(f.reported), std::string::npos)
            << f.what << ": " << found.front();
    }
}

// The save of an interactive quick game writes STATS.JSON, naming the STATS.DAT beside it, and
// it is the record `duv simulate --records` writes for the same seed and teams.
TEST(GameRecord, TheSavedRecordIsTheBatchRecord) {
    for (std::uint64_t seed : {3u, 77u}) {
        TempDir play("record-save");
        copyLeague(play);
        HeadlessPlatform hp;
        hp.useSeeded = true;
        hp.seeded = SeededRandom(seed);
        hp.dir = play.path;
        hp.keyboard = ScriptedKeyboard(quickGameKeys({1, 3, 2, true, false}));
        Game g(hp.platform());
        g.log.seed = seed; // as `duv --seed S` does
        EXPECT_THROW(runProgram(g), RecordingLauncher::LaunchRequestForTest);
        const std::string saved = play.read("STATS.JSON");
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(Json::parse(saved)["statsFingerprint"], statsFingerprint(play.read("STATS.DAT")));

        TempDir batch("record-batch");
        copyLeague(batch);
        SimulateOptions o;
        o.seedText = std::to_string(seed);
        o.visitors = "C";
        o.home = "B";
        o.records = (batch.path / "records").string();
        std::ostringstream out, err;
        ASSERT_EQ(runSimulate(o, batch.path, out, err), 0) << err.str();
        EXPECT_EQ(batch.read("records/game-000001.json"), saved) << "seed " << seed;
    }
}

TEST(GameRecord, RecordsAreTheSameForAnyNumberOfThreads) {
    TempDir dir("record-jobs");
    copyLeague(dir);
    SimulateOptions o;
    o.seedText = "11";
    o.games = 6;
    o.check = true;
    std::ostringstream out, err;
    o.records = (dir.path / "one").string();
    ASSERT_EQ(runSimulate(o, dir.path, out, err), 0) << err.str();
    o.jobs = 2;
    o.records = (dir.path / "two").string();
    ASSERT_EQ(runSimulate(o, dir.path, out, err), 0) << err.str();
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "game-00000" + std::to_string(n) + ".json";
        const std::string one = dir.read("one/" + name);
        ASSERT_FALSE(one.empty()) << name;
        EXPECT_EQ(one, dir.read("two/" + name)) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "one" / "game-000007.json"));
}

// The recorded games of the catalogue (overtime, a return for a touchdown, a safety, flags and
// injuries among them): the STATS.JSON each saves reads back as the record its game builds, and
// is written again byte for byte.
TEST(GameRecord, TheCataloguesSavedRecordsReadBackAsTheirGames) {
    const std::filesystem::path catalogue = std::filesystem::path(DUV_TESTS_DIR) / "catalogue";
    int saved = 0, overtime = 0;
    for (const auto& entry : std::filesystem::directory_iterator(catalogue / "games")) {
        if (!entry.is_directory()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        TempDir dir("record-catalogue");
        copyLeague(dir);
        Screen screen;
        RecordingSpeaker speaker;
        std::optional<GameRecord> built;
        std::ifstream in(entry.path() / "game.rec", std::ios::binary);
        replayRecording(in, screen, speaker, nullptr, dir.path, [&built](Platform& io) {
            Game g(io);
            try {
                runProgram(g);
            } catch (...) {
                if (g.gameOverFlag == 1) built = buildGameRecord(g);
                throw;
            }
            if (g.gameOverFlag == 1) built = buildGameRecord(g);
        });
        const std::string text = dir.read("STATS.JSON");
        if (text.empty()) continue;
        ++saved;
        ASSERT_TRUE(built);
        const GameRecord read = readGameRecord(text, "STATS.JSON");
        EXPECT_EQ(read, *built);
        EXPECT_EQ(gameRecordText(read), text);
        overtime += read.quarters > 4;
    }
    EXPECT_GE(saved, 5);
    EXPECT_GE(overtime, 1);
}

TEST(GameRecord, SpotsAndClocksAsTheRecordShowsThem) {
    EXPECT_EQ(spotText(35, 1), "own 35");
    EXPECT_EQ(spotText(90, 1), "opp 20");
    EXPECT_EQ(spotText(75, 2), "own 35");
    EXPECT_EQ(spotText(20, 2), "opp 20");
    EXPECT_EQ(spotText(55, 2), "own 55");
    EXPECT_EQ(recordClockText(0), "0:00");
    EXPECT_EQ(recordClockText(662), "11:02");
    EXPECT_EQ(recordClockText(900), "15:00");
}
