/*
 * Pins the fingerprint to fixed FNV-1a results, because the fold log stores it and later folds
 * compare it.
 */
#include "season/fingerprint.hpp"

#include <gtest/gtest.h>

namespace duv {

TEST(StatsFingerprint, IsSixteenHexDigitsOfFnv1a64) {
    EXPECT_EQ(statsFingerprint(""), "cbf29ce484222325");
    EXPECT_EQ(statsFingerprint("a"), "af63dc4c8601ec8c");
    EXPECT_NE(statsFingerprint("STATS 1\r\n"), statsFingerprint("STATS 2\r\n"));
}

} // namespace duv
