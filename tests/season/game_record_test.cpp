// The game record's reader and writer on records of their own making: the fixture record of an
// earlier version (every statistic listed, the older fingerprint), the parts a record may do
// without, the JSON the reader takes as the JSON library does, its bounds, and a message
// naming the file and the field for each way a record can be bad.
#include "common/datareader.hpp"
#include "season/game_record.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace duv;
using Json = nlohmann::ordered_json;

namespace {

// The directory comes from the macro DUV_TESTS_DIR, which must expand to a string naming the tests
// folder, so the tests do not depend on the directory they are run from.
const std::filesystem::path fixture =
    std::filesystem::path(DUV_TESTS_DIR) / "season" / "fixtures" / "boxscore-record.json";

// Each call reads the fixture from disk again and hands back a fresh value, so a test may erase or
// change keys without touching another test's copy. The ordered JSON type keeps the keys in the
// file's order. If the file cannot be read, the parse throws and the calling test fails.
Json fixtureJson() {
    std::ifstream in(fixture, std::ios::binary);
    return Json::parse(in);
}

// The reader's message for `text`, or "" when it reads.
std::string refusal(const std::string& text) {
    // DataError is the one exception turned into a message. Any other kind leaves this function
    // and fails the test, so a bad record cannot pass by raising the wrong exception.
    try {
        readGameRecord(text, "GAMES/game-0042.json");
        return "";
    } catch (const DataError& e) {
        return e.what();
    }
}

// The record written and read again is the same record.
void expectRoundTrip(const GameRecord& r, const std::string& what) {
    // Two checks that catch different faults: equal records show that reading recovers what was
    // written, and equal texts show that writing is stable, so a second pass changes no byte.
    const std::string text = gameRecordText(r);
    EXPECT_EQ(readGameRecord(text, "again"), r) << what;
    EXPECT_EQ(gameRecordText(readGameRecord(text, "again")), text) << what;
}

} // namespace

// A record of an earlier version: every statistic of a player listed, 0 or not, and the older
// fingerprint (16 hex digits alone).
TEST(GameRecordReader, ReadsARecordOfAnEarlierVersion) {
    const Json j = fixtureJson();
    const GameRecord r = readGameRecord(j.dump(2), "fixture");
    EXPECT_EQ(r.schemaVersion, 1);
    EXPECT_EQ(r.program, j["program"]);
    EXPECT_EQ(r.seed, j["seed"].get<std::uint64_t>());
    EXPECT_EQ(r.league, "MAPLE.LGE");
    EXPECT_EQ(r.quarters, 4);
    EXPECT_EQ(r.teams[GameRecord::visitors].title, "Ravenholt Ironclads");
    EXPECT_EQ(r.teams[GameRecord::home].lineScore, (std::vector<int>{6, 0, 0, 0}));
    // The sizes are asserted, not just expected, because the indexing that follows would run past
    // the end of a shorter list.
    ASSERT_EQ(r.scoring.size(), j["scoring"].size());
    EXPECT_EQ(r.scoring[2].team, GameRecord::visitors);
    EXPECT_EQ(r.scoring[2].scorer, "K. NORSTOW");
    // The totals are optional in the record, and the lines below dereference them, so the test
    // must stop here when they are absent.
    ASSERT_TRUE(r.teamTotals);
    EXPECT_EQ((*r.teamTotals)[GameRecord::home].timeOfPossession,
              j["teamTotals"]["home"]["timeOfPossession"]);
    EXPECT_EQ((*r.teamTotals)[GameRecord::visitors].puntAverage,
              j["teamTotals"]["visitors"]["puntAverage"].get<double>());
    ASSERT_EQ(r.plays.size(), j["plays"].size());
    EXPECT_EQ(r.plays[0].kind, "kick-off");
    EXPECT_EQ(r.plays[0].messages.size(), 2u);
    ASSERT_EQ(r.players[GameRecord::visitors].size(), j["players"]["visitors"].size());
    EXPECT_EQ(r.players[GameRecord::visitors][0].name, "K. GARBURN");
    EXPECT_EQ(r.players[GameRecord::visitors][0].stats[stat::passYards], 348);
    EXPECT_EQ(r.statsFingerprint, "015de10238114b36");
    // Written again it lists the statistics that are not 0, and reads back the same.
    const std::string text = gameRecordText(r);
    EXPECT_EQ(text.find("\"spareStat\":0"), std::string::npos);
    expectRoundTrip(r, "fixture");
    // Its text, laid out otherwise or with keys in another order, is the same record.
    EXPECT_EQ(readGameRecord(j.dump(), "compact"), r);
    // Converting to the plain JSON type sorts the keys by name, so sides, scores and plays reach
    // the reader with their fields in an order the writer would not use.
    EXPECT_EQ(readGameRecord(nlohmann::json(j).dump(4), "sorted keys"), r);
}

// Each part a record may do without: it reads as none (or 0, "", false), is written without
// it where it can be, and reads back the same.
TEST(GameRecordReader, APartARecordDoesWithoutReadsAsNone) {
    // A row pairs an edit of the fixture's JSON with a question about the record read from it. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* what;
        void (*drop)(Json&);
        bool (*check)(const GameRecord&);
    } cases[] = {
        {"seed", [](Json& j) { j.erase("seed"); }, [](const GameRecord& r) { return !r.seed; }},
        {"team totals", [](Json& j) { j.erase("teamTotals"); },
         [](const GameRecord& r) { return !r.teamTotals; }},
        {"plays", [](Json& j) { j.erase("plays"); },
         [](const GameRecord& r) { return r.plays.empty(); }},
        {"players", [](Json& j) { j.erase("players"); },
         [](const GameRecord& r) { return r.players[0].empty() && r.players[1].empty(); }},
        {"one side's players", [](Json& j) { j["players"].erase("home"); },
         [](const GameRecord& r) { return !r.players[0].empty() && r.players[1].empty(); }},
        {"fingerprint", [](Json& j) { j.erase("statsFingerprint"); },
         [](const GameRecord& r) { return r.statsFingerprint.empty(); }},
        {"version, program and overtime",
         [](Json& j) {
             // A missing version reads as 1 and not as 0. The check looks at the version and the
             // program; the missing overtime is covered by the record being read without refusal
             // and by the round trip.
             j.erase("schemaVersion");
             j.erase("program");
             j.erase("overtime");
         },
         [](const GameRecord& r) { return r.schemaVersion == 1 && r.program.empty(); }},
        {"a score's points", [](Json& j) { j["scoring"][0].erase("points"); },
         [](const GameRecord& r) { return r.scoring[0].points == 0; }},
        {"every key of a play and of its flag",
         [](Json& j) {
             // An empty object is a legal play and must equal a default-constructed one, so the
             // defaults in the type and those in the reader have to stay in step.
             j["plays"][1] = Json::object();
             // One empty penalty must still count as a penalty: the check expects a list of one
             // default entry, not an empty list.
             j["plays"][2]["penalties"] = {Json::object()};
         },
         [](const GameRecord& r) {
             return r.plays[1] == GameRecord::Play{} &&
                    r.plays[2].penalties == std::vector<GameRecord::Penalty>(1);
         }},
        {"keys it does not know",
         [](Json& j) {
             // Unknown keys are put at four levels: the record, a side, a play and a player's
             // statistics. The first holds nested lists, an object and a null, so the reader has
             // to pass over a whole value and not just a single token.
             j["comment"] = {{"nested", {1, 2, {{"deeper", nullptr}}}}};
             j["visitors"]["colour"] = "red";
             j["plays"][0]["weather"] = "rain";
             j["players"]["visitors"][0]["stats"]["notAStatistic"] = 5;
         },
         [](const GameRecord& r) { return r.plays[0].kind == "kick-off"; }},
    };
    // The untouched record is the yardstick for the teams. No case removes anything the reader
    // keeps about a side, so the teams must come out equal each time.
    const GameRecord whole = readGameRecord(fixtureJson().dump(2), "fixture");
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps one case's removals from adding to the next.
        Json j = fixtureJson();
        c.drop(j);
        const GameRecord r = readGameRecord(j.dump(2), c.what);
        EXPECT_TRUE(c.check(r)) << c.what;
        EXPECT_EQ(r.teams, whole.teams) << c.what;
        expectRoundTrip(r, c.what);
    }
    // A record without them is written without those keys.
    Json j = fixtureJson();
    for (const char* key : {"seed", "teamTotals", "statsFingerprint"}) j.erase(key);
    const std::string text = gameRecordText(readGameRecord(j.dump(), "bare"));
    for (const char* key : {"\"seed\"", "\"teamTotals\"", "\"statsFingerprint\""})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
}

// The fingerprint in either form, and nothing else.
TEST(GameRecordReader, TakesEitherFormOfTheFingerprint) {
    // The accepted forms are 16 lower-case hex digits, alone or after "xxh3-". The writer must
    // give back the form it was given and not convert the older one.
    for (const char* fingerprint : {"xxh3-0123456789abcdef", "0123456789abcdef"}) {
        Json j = fixtureJson();
        j["statsFingerprint"] = fingerprint;
        const GameRecord r = readGameRecord(j.dump(), fingerprint);
        EXPECT_EQ(r.statsFingerprint, fingerprint);
        EXPECT_NE(gameRecordText(r).find(std::string("\"statsFingerprint\": \"") + fingerprint),
                  std::string::npos);
    }
    // An empty text is refused although a missing key is allowed. The others fail on too few
    // digits, on capital letters and on an unknown prefix.
    for (const char* fingerprint : {"", "xxh3-0123", "0123456789ABCDEF", "fnv-0123456789abcdef"}) {
        Json j = fixtureJson();
        j["statsFingerprint"] = fingerprint;
        EXPECT_NE(refusal(j.dump()).find("statsFingerprint is not the fingerprint"),
                  std::string::npos)
            << fingerprint;
    }
}

// The win-probability line is written and read back as it stands; a record without it reads
// as none, and its text has no trace of it.
TEST(GameRecordReader, TheWinProbabilityLineRoundTrips) {
    GameRecord r = readGameRecord(fixtureJson().dump(), "fixture");
    // The search for 0.6125 further down needs a second play, since that is the one given this
    // chance.
    ASSERT_GE(r.plays.size(), 2u);
    EXPECT_FALSE(r.winProbability);
    for (const GameRecord::Play& p : r.plays) EXPECT_FALSE(p.winProbability);
    EXPECT_EQ(gameRecordText(r).find("winProbability"), std::string::npos);
    // The chances are dealt out in turn, so play 6 gets 0 again. Both ends of the range are among
    // them, and the 0 on the first play shows that a chance of 0 is not the same as no chance.
    const double chances[] = {0, 0.6125, 1, 0.5, 0.0025, 0.9975};
    for (std::size_t i = 0; i < r.plays.size(); ++i)
        r.plays[i].winProbability = chances[i % std::size(chances)];
    // The excitement is worked out from the plays' chances, so this has to come after the loop
    // that sets them.
    r.winProbability = GameRecord::WinProbability{200, 0, winProbabilityExcitement(r)};
    const std::string text = gameRecordText(r);
    // The line stands on its own row, indented by two, with its object written compactly. The
    // search stops before the excitement's value, which depends on the fixture's plays and score.
    EXPECT_NE(text.find("\n  \"winProbability\": {\"rollouts\":200,\"preGame\":0,\"excitement\":"),
              std::string::npos)
        << text;
    // The comma before and the brace after pin the chance as the last key of its play.
    EXPECT_NE(text.find(",\"winProbability\":0.6125}"), std::string::npos) << text;
    // The doubles are compared exactly, so the writer must print enough digits for the excitement
    // to come back as the same value.
    EXPECT_EQ(readGameRecord(text, "again"), r);
}

// A score's fan details (how a touchdown came, its passer, the distance) are written only
// when the score has them, and read back; the fixture's older scores have none.
TEST(GameRecordReader, AScoresFanDetailsRoundTrip) {
    GameRecord r = readGameRecord(fixtureJson().dump(), "fixture");
    ASSERT_GE(r.scoring.size(), 2u);
    for (const GameRecord::Score& s : r.scoring) {
        EXPECT_TRUE(s.how.empty());
        EXPECT_TRUE(s.passer.empty());
        EXPECT_FALSE(s.yards);
    }
    // The quotes around each key keep the search from matching the same word inside a score's
    // text.
    for (const char* key : {"\"how\"", "\"passer\"", "\"yards\""})
        EXPECT_EQ(gameRecordText(r).find(key), std::string::npos) << key;
    // The first score gets all three details and the second just a distance, so the distance has
    // to be written and read without a kind or a passer beside it.
    r.scoring[0].how = "pass";
    r.scoring[0].passer = "V. PENLEY";
    r.scoring[0].yards = 12;
    r.scoring[1].yards = 34;
    const std::string text = gameRecordText(r);
    // This fixes the order of the keys too: the details come together, ahead of the score's text.
    EXPECT_NE(text.find(",\"how\":\"pass\",\"passer\":\"V. PENLEY\",\"yards\":12,\"text\":"),
              std::string::npos)
        << text;
    expectRoundTrip(r, "fan details");
}

// A play's swing is the next play's chance less its own, the last play's the result less its
// own; the excitement adds them up whole.
TEST(GameRecordReader, SwingsAndExcitementFollowTheResult) {
    GameRecord r = readGameRecord(fixtureJson().dump(), "fixture");
    // Play 2 must be the last one, so that its swing is taken against the final score. The fixture
    // needs no particular chances, as they are set here.
    r.plays.resize(3);
    // Quarters are exact in binary, so the sums and differences below can be compared with plain
    // equality.
    r.plays[0].winProbability = 0.5;
    r.plays[1].winProbability = 0.75;
    r.plays[2].winProbability = 0.25;
    // The chance is the home side's, and the result counts as 1, 0 or 0.5 for a home win, a loss
    // or a tie. At 7 to 14 the last swing is 1 - 0.25 = 0.75, and the excitement 0.25 + 0.5 + 0.75
    // = 1.5. At 14 to 7 the last swing is -0.25 and the sum of sizes 1.0; a tie gives 0.25 and
    // 1.0.
    struct Case {
        int visitors, home;
        double last, excitement;
    } cases[] = {{7, 14, 0.75, 1.5}, {14, 7, -0.25, 1.0}, {7, 7, 0.25, 1.0}};
    for (const Case& c : cases) {
        r.teams[GameRecord::visitors].score = c.visitors;
        r.teams[GameRecord::home].score = c.home;
        // The first two swings come from the plays alone, 0.75 - 0.5 and 0.25 - 0.75, so they must
        // stay the same whatever the score is.
        EXPECT_EQ(winProbabilitySwing(r, 0), 0.25);
        EXPECT_EQ(winProbabilitySwing(r, 1), -0.5);
        EXPECT_EQ(winProbabilitySwing(r, 2), c.last);
        EXPECT_EQ(winProbabilitySwing(r, 3), 0.0); // no such play
        EXPECT_EQ(winProbabilityExcitement(r), c.excitement);
    }
}

// Every way a record can be bad is refused by a message naming the file, then the field (or
// "the file") and what is wrong with it.
TEST(GameRecordReader, ABadRecordIsNamedByFileAndField) {
    struct Case {
        const char* what;
        // The text is built by a function when its case runs, so the very large ones are not all
        // held at once. The oversized text is nothing but spaces, which is not JSON either; its
        // expected message therefore requires the size to be checked before the parse.
        std::string (*text)();
        const char* says; // after "Bad game record GAMES/game-0042.json: "
    } cases[] = {
        {"empty", [] { return std::string(); }, "the file is not JSON (at byte 0)"},
        {"cut short", [] { return fixtureJson().dump().substr(0, 500); }, "the file is not JSON"},
        {"more after it", [] { return fixtureJson().dump() + " {}"; }, "the file is not JSON"},
        {"a list", [] { return std::string("[1, 2]"); }, "the file is not a JSON object"},
        {"no league",
         [] {
             Json j = fixtureJson();
             j.erase("league");
             return j.dump();
         },
         "league is missing"},
        {"no home side",
         [] {
             Json j = fixtureJson();
             j.erase("home");
             return j.dump();
         },
         "home is missing"},
        {"a side without its name",
         [] {
             Json j = fixtureJson();
             j["visitors"].erase("name");
             return j.dump();
         },
         "visitors.name is missing"},
        {"a quarter's points as a text",
         [] {
             Json j = fixtureJson();
             // Positions in a message count from 0, so the second quarter is lineScore[1].
             j["visitors"]["lineScore"][1] = "7";
             return j.dump();
         },
         "visitors.lineScore[1] is not a whole number in range"},
        {"a score out of range",
         [] {
             Json j = fixtureJson();
             // 1000001 lies just past a million. On the negative side, the writer test below has
             // -1000000 read back from a statistic.
             j["home"]["score"] = 1000001;
             return j.dump();
         },
         "home.score is not a whole number in range"},
        {"a fraction",
         [] {
             Json j = fixtureJson();
             j["quarters"] = 4.5;
             return j.dump();
         },
         "quarters is not a whole number in range"},
        {"a side that is neither",
         [] {
             Json j = fixtureJson();
             j["scoring"][1]["team"] = "away";
             return j.dump();
         },
         "scoring[1].team is not \"visitors\" or \"home\""},
        {"a score without its clock",
         [] {
             Json j = fixtureJson();
             // The clock is required, while the points of the same score may be left out and read
             // as 0.
             j["scoring"][0].erase("clock");
             return j.dump();
         },
         "scoring[0].clock is missing"},
        {"totals without one side",
         [] {
             Json j = fixtureJson();
             // The totals may be absent as a whole, but once present they need both sides. The
             // players differ: there one side may be missing.
             j["teamTotals"].erase("home");
             return j.dump();
         },
         "teamTotals.home is missing"},
        {"totals without a figure",
         [] {
             Json j = fixtureJson();
             j["teamTotals"]["visitors"].erase("punts");
             return j.dump();
         },
         "teamTotals.visitors.punts is missing"},
        {"an average as a text",
         [] {
             Json j = fixtureJson();
             j["teamTotals"]["home"]["puntAverage"] = "44.9";
             return j.dump();
         },
         "teamTotals.home.puntAverage is not a number"},
        {"a message that is no text",
         [] {
             Json j = fixtureJson();
             j["plays"][2]["messages"][0] = 5;
             return j.dump();
         },
         "plays[2].messages[0] is not a text"},
        {"a flag as a number",
         [] {
             Json j = fixtureJson();
             // A number is not taken for a truth value, not even 1.
             j["plays"][0]["sack"] = 1;
             return j.dump();
         },
         "plays[0].sack is not true or false"},
        {"a play that is no object",
         [] {
             Json j = fixtureJson();
             j["plays"][1] = "run";
             return j.dump();
         },
         "plays[1] is not an object"},
        {"plays that are no list",
         [] {
             Json j = fixtureJson();
             j["plays"] = Json::object();
             return j.dump();
         },
         "plays is not a list"},
        {"a player without his name",
         [] {
             Json j = fixtureJson();
             j["players"]["home"][1].erase("name");
             return j.dump();
         },
         "players.home[1].name is missing"},
        {"a statistic out of range",
         [] {
             Json j = fixtureJson();
             j["players"]["visitors"][0]["stats"]["tackles"] = -2000000;
             return j.dump();
         },
         "players.visitors[0].stats.tackles is not a whole number in range"},
        {"a negative seed",
         [] {
             Json j = fixtureJson();
             // The seed is read as an unsigned 64-bit number, so -1 must be refused and not wrap
             // round to a huge seed.
             j["seed"] = -1;
             return j.dump();
         },
         "seed is not a whole number in range"},
        {"an overtime rule as a text",
         [] {
             Json j = fixtureJson();
             j["overtime"] = "no";
             return j.dump();
         },
         "overtime is not true or false"},
        {"more plays than a record holds",
         [] {
             Json j = fixtureJson();
             j["plays"] = Json::array();
             // The loop runs up to and including the limit, which makes one play too many. Empty
             // plays are legal, so their number is the sole thing wrong with the record.
             for (std::size_t i = 0; i <= maxRecordPlays; ++i) j["plays"].push_back(Json::object());
             return j.dump();
         },
         "plays holds more than 20000 items"},
        {"more messages than a play holds",
         [] {
             Json j = fixtureJson();
             j["plays"][0]["messages"] = Json(std::vector<std::string>(maxRecordPlayItems + 1));
             return j.dump();
         },
         "plays[0].messages holds more than 100 items"},
        {"nested too deep",
         [] {
             Json j = fixtureJson();
             std::string text = j.dump();
             // The new key goes in right after the opening brace, hence the comma at its end. The
             // brackets balance, so the text is valid JSON and is refused for its depth alone,
             // even under a key the record does not know. The path gains a [0] per level, and the
             // expected text matches just its end.
             text.insert(1, "\"deep\": " + std::string(80, '[') + std::string(80, ']') + ",");
             return text;
         },
         "[0][0] is nested too deep"},
        {"too large", [] { return std::string(maxGameRecordBytes + 1, ' '); },
         "the file holds more than 64 MB"},
        {"a play's chance above 1",
         [] {
             Json j = fixtureJson();
             j["plays"][1]["winProbability"] = 1.25;
             return j.dump();
         },
         "plays[1].winProbability is not a chance from 0 to 1"},
        {"a play's chance as a text",
         [] {
             Json j = fixtureJson();
             // The type is judged before the range: 0.5 would be a fine chance, but as a text it
             // is not a number.
             j["plays"][0]["winProbability"] = "0.5";
             return j.dump();
         },
         "plays[0].winProbability is not a number"},
        {"a line without its pre-game chance",
         [] {
             Json j = fixtureJson();
             // The line may be absent from a record, but one that is there must carry its pre-game
             // chance.
             j["winProbability"] = {{"rollouts", 200}, {"excitement", 1.5}};
             return j.dump();
         },
         "winProbability.preGame is missing"},
        {"a pre-game chance below 0",
         [] {
             Json j = fixtureJson();
             j["winProbability"] = {{"rollouts", 200}, {"preGame", -0.1}, {"excitement", 0}};
             return j.dump();
         },
         "winProbability.preGame is not a chance from 0 to 1"},
    };
    for (const Case& c : cases) {
        const std::string message = refusal(c.text());
        // Searching backwards from position 0 asks whether the message starts with the prefix. A
        // record that was wrongly accepted gives an empty message and fails here as well.
        EXPECT_EQ(message.rfind("Bad game record GAMES/game-0042.json: ", 0), 0u)
            << c.what << ": " << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
    }
}

// The reader takes the JSON the JSON library takes, and only that: each value under a key the
// record does not know (so passed over), and each as a player's name (so decoded).
TEST(GameRecordReader, TakesTheJsonTheLibraryTakes) {
    // The list does not say which values are good; the library decides. It covers malformed
    // numbers, 18446744073709551616, which is one more than 64 unsigned bits hold but still valid
    // JSON, surrogate escapes paired and alone, a raw control character, and UTF-8 that is
    // overlong, cut short, an encoded surrogate or beyond U+10FFFF.
    const std::string values[] = {
        "0",
        "-0",
        "01",
        "-",
        "1.",
        ".5",
        "1.5e3",
        "1E+5",
        "1e",
        "-12",
        "18446744073709551616",
        "true",
        "tru",
        "false",
        "null",
        "nul",
        "[]",
        "[1,]",
        "[[],[{}]]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:2}",
        "\"plain\"",
        "\"\\u00e9\\u20ac\"",
        "\"\\ud83d\\ude00\"",
        "\"\\ud83d\"",
        "\"\\udc00\"",
        "\"\\ud83dx\"",
        "\"\\u12g4\"",
        "\"\\/\\b\\f\\n\\r\\t\"",
        "\"\\q\"",
        "\"a\x01\"",
        "\"\xc3\xa9\"",
        "\"\xc0\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xe2\x82\"",
        "\"\x80\"",
        "\"\xff\"",
        " \t\r\n7",
        "\"unterminated",
    };
    const std::string base = fixtureJson().dump();
    for (const std::string& v : values) {
        // The base text loses its opening brace, and the new one brings the extra key in front of
        // the rest.
        const std::string unknown = "{\"extra\":" + v + "," + base.substr(1);
        EXPECT_EQ(refusal(unknown).empty(), nlohmann::json::accept(unknown)) << v;
        Json j = fixtureJson();
        std::string named = j.dump();
        const std::string name = "\"K. GARBURN\"";
        // Just the first match is replaced, so the player's entry must be the first place where
        // this quoted name stands in the fixture's text.
        named.replace(named.find(name), name.size(), v);
        // There are three outcomes: invalid JSON is refused with any message, a valid text is
        // decoded to the same bytes as the library's, and a valid value of another type is refused
        // by the field's name.
        if (!nlohmann::json::accept(named)) {
            EXPECT_NE(refusal(named), "") << v;
        } else if (nlohmann::json::parse(named)["players"]["visitors"][0]["name"].is_string()) {
            EXPECT_EQ(
                readGameRecord(named, "name").players[0][0].name,
                nlohmann::json::parse(named)["players"]["visitors"][0]["name"].get<std::string>())
                << v;
        } else {
            EXPECT_NE(refusal(named).find("players.visitors[0].name is not a text"),
                      std::string::npos)
                << v;
        }
    }
    // A byte order mark before the record, as the library reads it.
    EXPECT_EQ(readGameRecord("\xef\xbb\xbf" + base, "bom"), readGameRecord(base, "no bom"));
    // A key with escapes is the key it spells.
    std::string escaped = base;
    escaped.replace(escaped.find("\"league\""), 8, "\"le\\u0061gue\"");
    EXPECT_EQ(readGameRecord(escaped, "escaped").league, "MAPLE.LGE");
}

// The text of a record whose average is not a number of tenths, or whose texts need escapes:
// as the JSON library writes those values, and the same record read back.
TEST(GameRecordWriter, WritesAnyRecordAsTheLibraryWritesItsValues) {
    GameRecord r = readGameRecord(fixtureJson().dump(), "fixture");
    (*r.teamTotals)[GameRecord::home].puntAverage = 42.55;
    (*r.teamTotals)[GameRecord::visitors].puntAverage = -3.0;
    // The name mixes characters that must be escaped, namely a quote, a backslash, a tab and a
    // control character, with a two-byte UTF-8 letter that the library writes as it stands.
    r.teams[GameRecord::home].name = "Quote \" back\\slash \t tab \x01 \xc3\xa9";
    // The lengths vary on purpose: 0, 1, 16 and 40 bytes. Each byte of the last needs a
    // six-character escape, so it grows to 240 characters.
    r.plays[0].messages = {"", "x", "16 bytes exactly", std::string(40, '\x1f')};
    r.players[GameRecord::home][0].stats[stat::tackles] = -1000000;
    const std::string text = gameRecordText(r);
    // The library parses the text first, so a mistake the project's writer and reader had in
    // common would still show.
    const Json j = Json::parse(text);
    EXPECT_EQ(j["teamTotals"]["home"]["puntAverage"].dump(), Json(42.55).dump());
    // The ".0" has to be in the text: written as -3, the value would parse as an integer and print
    // without it.
    EXPECT_EQ(j["teamTotals"]["visitors"]["puntAverage"].dump(), "-3.0");
    EXPECT_NE(text.find(nlohmann::json(r.teams[GameRecord::home].name).dump()), std::string::npos);
    EXPECT_EQ(j["plays"][0]["messages"], Json(r.plays[0].messages));
    EXPECT_EQ(j["players"]["home"][0]["stats"]["tackles"], -1000000);
    EXPECT_EQ(readGameRecord(text, "written"), r);
}
