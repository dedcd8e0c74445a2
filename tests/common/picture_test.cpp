#include "common/picture.hpp"

#include <gtest/gtest.h>

using namespace duv;

TEST(Picture, NumberFields) {
    struct Case {
        const char* picture;
        double value;
        const char* out;
    } cases[] = {
        // Whole numbers, right-aligned, literal blanks around the field.
        {"###", 7, "  7"},
        {"###", 0, "  0"},
        {"##", 12, "12"},
        {" ###", 45, "  45"},
        {"  ###", 103, "  103"},
        {"   #", 2, "   2"},
        {"## ", 3, " 3 "},
        {"# ", 4, "4 "},
        {"### ", 11, " 11 "},
        {" ####", 1234, " 1234"},
        // Decimals: a digit position before the point is always filled.
        {"#.###", 0.583, "0.583"},
        {"#.###", 7.0 / 12.0, "0.583"},
        {"#.###", 1, "1.000"},
        {"  #.###", 0.5, "  0.500"},
        {"##.#", 0.5, " 0.5"},
        {" ##.#", 4.5, "  4.5"},
        {"  ##.#", 12.25, "  12.3"},
        {"   ##.#", 58.3333, "   58.3"},
        {" ##.#", 40.0, " 40.0"},
        // With decimals, rounding is half away from zero on the value's decimal text.
        {"##.#", 2.25, " 2.3"},
        {"##.#", 4.45f, " 4.5"},
        {"##.#", 89.0 / 20.0, " 4.5"},
        // With no decimals the value is a printed integer: half to even, like every other
        // conversion to an integer.
        {"##", 2.5, " 2"},
        {"##", 3.5, " 4"},
        {"##", -2.5, "-2"},
        {"##", -3.5, "-4"},
        {"#", 0.5, "0"},
        {"#", -0.5, "0"},
        {"###", 2.4, "  2"},
        {"###", 2.6, "  3"},
        {"##.", 4.5, " 4."},
        {"##.", 5.5, " 6."},
        {"##", 0.4, " 0"},
        {"#.###", 0.9996, "1.000"},
        {"##.#", 9.96, "10.0"},
        // A minus sign takes a digit position; the digit position before the point is always
        // filled, so a negative fraction in "#.#" overflows.
        {" ###", -3, "  -3"},
        {" ##.#", -1.5, " -1.5"},
        {"##.#", -12.5, "%-12.5"},
        {"#.#", -0.5, "%-0.5"},
        {"#.#", -0.04, "0.0"},
        {"##.#", -0.5, "-0.5"},
        {"#.##", -0.999, "%-1.00"},
        {"##.#", -0.04, " 0.0"},
        {"##", -9, "-9"},
        {"#", -1, "%-1"},
        // Too wide: a percent sign and the number in full, literals kept.
        {"##", 123, "%123"},
        {"##", 100, "%100"},
        {"### ", 1000, "%1000 "},
        {" ##.#", 123.45, " %123.5"},
        {"#.###", 12.5, "%12.500"},
        {"#", 10, "%10"},
        // A point with no digit positions before it.
        {".##", 0.5, ".50"},
        {".##", 1.5, "%1.50"},
        // Huge values: plain digits after the percent sign, never an exponent.
        {"###", 1e16, "%10000000000000000"},
        // A picture without a numeric field prints as it stands.
        {"AVG", 3, "AVG"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usingNumber(c.picture, c.value), c.out)
            << "picture \"" << c.picture << "\" value " << c.value;
}

TEST(Picture, TextFields) {
    struct Case {
        const char* picture;
        const char* text;
        const char* out;
    } cases[] = {
        {"\\           \\", "J. SMITHERS", "J. SMITHERS  "},
        {"\\  \\", "ABCDEFG", "ABCD"},
        {"\\\\", "XYZ", "XY"},
        {"\\ \\", "", "   "},
        {"> \\  \\ <", "AB", "> AB   <"},
        {"no field", "AB", "no field"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usingText(c.picture, c.text), c.out) << "picture \"" << c.picture << "\"";
}
