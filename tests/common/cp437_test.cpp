/*
 * Checks that code page 437 bytes turn into the right Unicode characters, each its own, and that
 * characters a user can type lead back to the same byte.
 */
#include "common/cp437.hpp"
#include "common/screen.hpp"

#include <gtest/gtest.h>
#include <set>

using namespace duv;

TEST(Cp437, ScreenCharactersShowAsTheirUnicodeEquivalents) {
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(cp437::vline)), U'\u2502');
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(cp437::rightArrow)), U'\u2192');
    EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(cp437::leftArrow)), U'\u2190');
    EXPECT_EQ(cp437ToUnicode(0), U' ');
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    EXPECT_EQ(cp437ToUnicode(127), U'\u2302');
    EXPECT_EQ(cp437ToUnicode(130), U'\u00E9');
    EXPECT_EQ(cp437ToUnicode(201), U'\u2554');
    EXPECT_EQ(cp437ToUnicode(219), U'\u2588');
    EXPECT_EQ(cp437ToUnicode(255), U'\u00A0');
}

TEST(Cp437, EveryByteHasItsOwnCharacterAndTypedCharactersMapBack) {
    std::set<char32_t> seen;
    // Starts at 1 because byte 0 shows as a space, just like byte 32. Bytes 1 to 31 and 127 have
    // characters too, but are not required to map back.
    for (int b = 1; b <= 255; ++b) {
        char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(seen.insert(u).second) << b;
        // Typed characters: printable ASCII and the upper half come back as the same byte.
        if ((b >= 32 && b < 127) || b >= 128) {
            EXPECT_EQ(unicodeToCp437(u), b) << b;
        }
    }
    // 0 is the answer for a character without a byte.
    EXPECT_EQ(unicodeToCp437(U'\u4E2D'), 0); // not in the code page
    EXPECT_EQ(unicodeToCp437(U'\t'), 0);
}
