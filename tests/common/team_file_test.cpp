// The team file's model, reader and writer: every shipped team file and every one the data
// generator makes reads and writes back byte for byte, a roster written reads back the same
// to the bit, and what the file cannot hold is refused.
#include "common/team_file.hpp"

#include "common/datareader.hpp"
#include "data/generator/datagen.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

using namespace duv;
namespace fs = std::filesystem;

namespace {

// Opened in binary so that the CR LF line ends arrive unchanged for the byte-for-byte comparisons.
// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The name takes no part in finding data: it is what the reader's error messages show, and the
// messages expected for bad files below rely on the default.
Roster fromText(const std::string& text, const std::string& name = "T.TEM") {
    DataReader in = DataReader::fromText(text, name);
    return readRoster(in);
}

// Equal to the bit: a float that reads back as -0 instead of 0 is another value here.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
::testing::AssertionResult sameRoster(const Roster& a, const Roster& b) {
    // Plain equality comes first because the loop below indexes b by a's player count. It cannot
    // stand alone, since 0 == -0 holds for floats.
    if (!(a == b)) return ::testing::AssertionFailure() << "the rosters differ";
    // Rating columns count from 1, so index c is the column's own number and the failure message
    // can print it as it is; players are counted from 0 and need the + 1.
    for (std::size_t p = 0; p < a.players.size(); ++p)
        for (int c = 1; c <= ratingColumns; ++c)
            if (!sameBits(a.players[p].ratings[c], b.players[p].ratings[c]))
                return ::testing::AssertionFailure() << "player " << p + 1 << " column " << c;
    if (!sameBits(a.formation, b.formation) || !sameBits(a.penaltyTendency, b.penaltyTendency) ||
        !sameBits(a.runBias, b.runBias))
        return ::testing::AssertionFailure() << "the team's numbers";
    return ::testing::AssertionSuccess();
}

RosterPlayer player(const std::string& name) {
    RosterPlayer p{"#1", name, "QB", "RB", "AGE 24  ROOKIE", {}};
    // Rating c holds the value c, so a column lost, shifted or swapped shows at once in the
    // written text.
    for (int c = 1; c <= ratingColumns; ++c) p.ratings[c] = static_cast<float>(c);
    return p;
}

Roster smallRoster() {
    Roster r;
    r.players = {player("A. ONE"), player("B. TWO")};
    // Element 0 has no place in the file: the written line begins with element 1 and reads
    // 2,2,1,1,2,1,2.
    r.specialists = {0, 2, 2, 1, 1, 2, 1, 2};
    r.formation = 8;
    r.penaltyTendency = 12;
    r.runBias = 0.3f;
    return r;
}

} // namespace

TEST(TeamFile, EveryShippedFileReadsAndWritesBackByteForByte) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(DUV_DATA_DIR)) {
        if (e.path().extension() != ".TEM") continue;
        ++files;
        const std::string text = slurp(e.path());
        const Roster roster = fromText(text, e.path().filename().string());
        EXPECT_EQ(rosterFault(roster), "") << e.path();
        // The text must match as well as the roster, so a change in quoting, digits or line ends
        // fails here even when the values survive.
        EXPECT_EQ(rosterText(roster), text) << e.path();
        EXPECT_EQ(readRoster(e.path()), roster) << e.path();
    }
    // Without this count, a directory holding no team files would pass with nothing checked.
    EXPECT_EQ(files, 13);
}

TEST(TeamFile, EveryGeneratedFileReadsAndWritesBackByteForByte) {
    // Other seeds than the shipped files' give other texts, ratings and tendencies.
    for (std::uint64_t seed : {7u, 42u, 2024u}) {
        int files = 0;
        for (const auto& f : datagen::generateAll(seed)) {
            if (!f.name.ends_with(".TEM")) continue;
            ++files;
            EXPECT_EQ(rosterText(fromText(f.content, f.name)), f.content) << seed << " " << f.name;
        }
        EXPECT_EQ(files, 13) << seed;
    }
}

TEST(TeamFile, TheLayoutOfASmallRoster) {
    Roster r = smallRoster();
    r.players[0].remark = "";         // an empty line
    r.players[1].name = "TWO, B.";    // a comma: quoted
    r.players[1].remark = " AGE 30 "; // outer blanks: quoted
    r.players[1].ratings[rating::completion] = 0.663f;
    r.players[1].ratings[rating::fumble] = -0.0f;
    const std::string ratings = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                                "25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40\r\n";
    const std::string second = "1,2,0.663,4,5,6,7,8,9,10,11,12,13,14,15,16,-0,18,19,20,21,22,23,"
                               "24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40\r\n";
    // The order is the player count, five text lines for each player, then one line of 40 ratings
    // for each player, the seven specialists, and last the formation, penalty tendency and run
    // bias.
    EXPECT_EQ(rosterText(r), "2\r\n"
                             "#1\r\nA. ONE\r\nQB\r\nRB\r\n\r\n"
                             "#1\r\n\"TWO, B.\"\r\nQB\r\nRB\r\n\" AGE 30 \"\r\n" +
                                 ratings + second +
                                 "2,2,1,1,2,1,2\r\n"
                                 "8,12,0.3\r\n");
    // Compared to the bit because of the -0 rating: a reader that lost the sign would still give
    // an equal roster.
    EXPECT_TRUE(sameRoster(fromText(rosterText(r)), r));
}

TEST(TeamFile, AWrittenRosterReadsBackToTheBit) {
    // Numbers of every kind a 32-bit float holds, in the plain digits the reader takes.
    const float numbers[] = {0.1f,
                             1e-7f,
                             -2.5f,
                             16777217.0f,
                             3.0e38f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::min(),
                             -0.0f,
                             0.30000001f,
                             123456.789f};
    Roster r;
    // Filled to the largest count the file takes, so the upper limit is tested along with the
    // numbers.
    for (int p = 1; p <= maxPlayers; ++p) {
        RosterPlayer pl = player("P" + std::to_string(p));
        // The start moves on by one for each player: player 1 begins at numbers[2], which is -2.5,
        // player 2 at numbers[3]. With 12 numbers and 40 columns, each player carries the whole
        // set.
        for (int c = 1; c <= ratingColumns; ++c)
            pl.ratings[c] = numbers[static_cast<std::size_t>(p + c) % std::size(numbers)];
        r.players.push_back(pl);
    }
    r.players[3].jersey = "";
    r.players[4].name = "\tTAB";
    r.players[5].remark = "A \"QUOTED\" WORD"; // a quote inside an unquoted text
    // -32768 and 32767 are the ends of the range the reader accepts. 47 and -1 show that a
    // specialist number need not name an existing player.
    r.specialists = {0, -32768, 32767, 0, 46, 47, -1, 1};
    r.formation = -0.0f;
    r.penaltyTendency = 1e-30f;
    r.runBias = 0.999999f;
    // Must hold before going on, because rosterText throws for a roster with a fault.
    ASSERT_EQ(rosterFault(r), "");
    const std::string text = rosterText(r);
    const Roster back = fromText(text);
    EXPECT_TRUE(sameRoster(back, r));
    EXPECT_EQ(rosterText(back), text);
}

TEST(TeamFile, CorpusFilesReadWriteAndReadBackTheSame) {
    // Team files of every shape (the fuzzers' corpora): what reads, and can be written, gives
    // the same roster again, and that roster's text again.
    int written = 0;
    for (const char* target : {"team_file", "quick_game"})
        for (const auto& e : fs::directory_iterator(fs::path(DUV_FUZZ_DIR) / "corpus" / target)) {
            Roster r;
            try {
                // Refusing an input with DataError is a proper answer for a corpus file; another
                // exception escapes and fails the test.
                r = fromText(slurp(e.path()));
            } catch (const DataError&) {
                continue;
            }
            // Some rosters can be read but not written back, so these are passed over before
            // rosterText would throw.
            if (!rosterFault(r).empty()) continue;
            ++written;
            const std::string text = rosterText(r);
            const Roster back = fromText(text);
            EXPECT_TRUE(sameRoster(back, r)) << e.path();
            // Compared with the first written text, not with the input, whose layout may differ
            // from the writer's while giving the same roster.
            EXPECT_EQ(rosterText(back), text) << e.path();
        }
    EXPECT_GE(written, 4);
}

TEST(TeamFile, WhatTheFileCannotHoldIsRefused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; each changes a
        // fresh small roster, so one case cannot affect the next.
        void (*change)(Roster&);
        std::string fault;
    } cases[] = {
        {"no players", [](Roster& r) { r.players.clear(); }, "the player count 0 is outside 1..46"},
        {"47 players", [](Roster& r) { r.players.resize(47, player("X")); },
         "the player count 47 is outside 1..46"},
        {"a line break", [](Roster& r) { r.players[1].name = "A\nB"; },
         "player 2's name holds a line break"},
        {"a leading quote", [](Roster& r) { r.players[0].jersey = "\"7"; },
         "player 1's jersey begins with a double quote"},
        {"a quote and a comma", [](Roster& r) { r.players[0].remark = "A \"B\", C"; },
         "player 1's remark holds a double quote as well as a comma or an outer blank"},
        {"the end-of-file mark", [](Roster& r) { r.players[1].secondPosition = "\x1a"; },
         "player 2's second position begins with an end-of-file mark"},
        {"no number", [](Roster& r) { r.players[1].ratings[17] = std::nanf(""); },
         "player 2's rating 17 is not a finite number"},
        {"an infinite bias", [](Roster& r) { r.runBias = INFINITY; },
         "the run bias is not a finite number"},
        {"an infinite tendency", [](Roster& r) { r.penaltyTendency = -INFINITY; },
         "the penalty tendency is not a finite number"},
        {"no formation", [](Roster& r) { r.formation = std::nanf(""); },
         "the formation is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Roster r = smallRoster();
        c.change(r);
        EXPECT_EQ(rosterFault(r), c.fault);
        try {
            // The result is dropped on purpose: the call has to throw, with the text of
            // rosterFault after a fixed prefix.
            rosterText(r);
            ADD_FAILURE() << "written";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), "the team file cannot hold this roster: " + c.fault);
        }
    }
}

TEST(TeamFile, ABadFileIsRefusedNamingIt) {
    // The cut and altered cases below build on this text. Dropping its last 5 characters removes
    // 0.3 and the line end, leaving 8,12, without a run bias. The seventh specialist is item 98: 1
    // count, 2 x 5 texts and 2 x 40 ratings make 91, and 7 more follow.
    const std::string good = rosterText(smallRoster());
    struct Case {
        std::string text, message;
    } cases[] = {
        {"", "Input past end of file T.TEM"},
        {"0\r\n", "Value out of range in T.TEM at item 1 (number of players must be 1..46)"},
        {"47\r\n", "Value out of range in T.TEM at item 1 (number of players must be 1..46)"},
        {"X\r\n", "Bad number in T.TEM at item 1: \"X\""},
        {good.substr(0, good.size() - 5), "Input past end of file T.TEM"},
        {good.substr(0, good.find("2,2,1")) + "2,2,1,1,2,1,99999\r\n8,12,0.3\r\n",
         "Value out of range in T.TEM at item 98: \"99999\" (a specialist number must be "
         "-32768..32767)"},
    };
    for (const Case& c : cases) {
        try {
            fromText(c.text);
            ADD_FAILURE() << c.message;
        } catch (const DataError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    // The path overload names the file without its directory.
    try {
        readRoster(fs::path(DUV_DATA_DIR) / "NO-SUCH.TEM");
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "File not found NO-SUCH.TEM");
    }
}

TEST(TeamFile, WhatFollowsTheRunBiasIsNotRead) {
    const Roster r = smallRoster();
    EXPECT_TRUE(sameRoster(fromText(rosterText(r) + "anything\r\n"), r));
    // Laid out otherwise (one item a line, LF line ends), the same roster reads.
    std::string loose = rosterText(r);
    // Replacing commas blindly works because no text in the small roster contains one. The
    // line-end loop has to come second, as this one adds more CR LF pairs; both end because the
    // replacement never contains what is searched for.
    for (std::size_t i; (i = loose.find(",")) != std::string::npos;) loose.replace(i, 1, "\r\n");
    for (std::size_t i; (i = loose.find("\r\n")) != std::string::npos;) loose.replace(i, 2, "\n");
    EXPECT_TRUE(sameRoster(fromText(loose), r));
}
