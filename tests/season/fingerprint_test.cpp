/*
 * Pins the text of both fingerprint forms to known hashes, then checks how they are told apart and
 * matched to a game's bytes. Today's form is "xxh3-" and 16 lowercase hex digits; the older one is
 * the 16 digits alone. StatsFingerprints holds one game's bytes and answers to either form, which
 * keeps fingerprints already stored in the older form usable.
 */
#include "season/fingerprint.hpp"

#include <gtest/gtest.h>

namespace duv {

TEST(StatsFingerprint, IsTheXxh3HashOfTheBytesAndTheOlderFormFnv1a64) {
    EXPECT_EQ(statsFingerprint(""), "xxh3-2d06800538d394c2");
    EXPECT_EQ(statsFingerprint("a"), "xxh3-e6c632b61e964e1f");
    EXPECT_NE(statsFingerprint("STATS 1\r\n"), statsFingerprint("STATS 2\r\n"));
    // FNV-1a of no bytes is its starting value, unchanged.
    EXPECT_EQ(olderStatsFingerprint(""), "cbf29ce484222325");
    EXPECT_EQ(olderStatsFingerprint("a"), "af63dc4c8601ec8c");
    // Longer than a word at a time, with a tail.
    EXPECT_EQ(olderStatsFingerprint("STATS.DAT\r\n"), olderStatsFingerprint("STATS.DAT\r\n"));
    // The text has 11 bytes, a word of 8 and a tail of 3. Only the last byte differs, so the tail
    // must count.
    EXPECT_NE(olderStatsFingerprint("STATS.DAT\r\n"), olderStatsFingerprint("STATS.DAT\r\r"));
}

TEST(StatsFingerprint, EitherFormNamesItsBytes) {
    struct Case {
        const char* text;
        // The first flag is for either form, the second for the older form alone.
        bool fingerprint, older;
    } cases[] = {
        {"xxh3-0123456789abcdef", true, false},   {"0123456789abcdef", true, true},
        {"xxh3-0123456789ABCDEF", false, false},  {"xxh3-0123456789abcde", false, false},
        {"xxh3-0123456789abcdef0", false, false}, {"xxh4-0123456789abcdef", false, false},
        {"0123456789abcdeg", false, false},       {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isStatsFingerprint(c.text), c.fingerprint) << c.text;
        EXPECT_EQ(isOlderStatsFingerprint(c.text), c.older) << c.text;
    }
    const std::string bytes = "VISITORS.SEA\r\nW\r\n";
    StatsFingerprints f(bytes);
    EXPECT_EQ(f.fingerprint(), statsFingerprint(bytes));
    EXPECT_TRUE(f.names(statsFingerprint(bytes)));
    EXPECT_TRUE(f.names(olderStatsFingerprint(bytes)));
    EXPECT_FALSE(f.names(statsFingerprint("other")));
    EXPECT_FALSE(f.names(olderStatsFingerprint("other")));
    // One made already is taken as it stands.
    EXPECT_EQ(StatsFingerprints(bytes, "xxh3-0000000000000000").fingerprint(),
              "xxh3-0000000000000000");
}

} // namespace duv
