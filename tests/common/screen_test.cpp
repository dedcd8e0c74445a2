#include "common/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace duv;

TEST(Screen, WritesWrapAtColumn80AndScrollOnlyAfterRow25) {
    Screen s;
    s.locate(24, 75);
    s.print("ABCDEFGH"); // 6 on row 24, 2 wrap onto row 25
    EXPECT_EQ(s.textAt(24, 75, 6), "ABCDEF");
    EXPECT_EQ(s.textAt(25, 1, 2), "GH");
    s.locate(25, 1);
    s.print(std::string(80, 'x')); // fills row 25 exactly: no scroll yet
    EXPECT_EQ(s.textAt(24, 75, 6), "ABCDEF");
    s.print("y"); // continues past the end of row 25: scrolls
    EXPECT_EQ(s.textAt(23, 75, 6), "ABCDEF");
    EXPECT_EQ(s.rowTrimmed(25), "y");
}

TEST(Screen, PrintLineOnRow25Scrolls) {
    Screen s;
    s.locate(1, 1);
    s.print("top");
    s.locate(25, 1);
    s.printLine("last");
    EXPECT_EQ(s.rowTrimmed(24), "last");
    EXPECT_EQ(s.rowTrimmed(25), "");
    EXPECT_EQ(s.rowTrimmed(1), "");
}

TEST(Screen, PrintZonesAreFourteenColumnsWide) {
    Screen s;
    s.locate(3, 1);
    s.print("A");
    s.nextZone();
    s.print("B");
    s.nextZone();
    s.print("C");
    EXPECT_EQ(s.col(), 30);
    EXPECT_EQ(s.textAt(3, 15, 1), "B");
    EXPECT_EQ(s.textAt(3, 29, 1), "C");
    s.locate(3, 72);
    s.nextZone(); // past the last zone: next line
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.col(), 1);
}

TEST(Screen, NumbersHaveSignPositionAndTrailingBlank) {
    EXPECT_EQ(numberText(7), " 7 ");
    EXPECT_EQ(numberText(-4), "-4 ");
    EXPECT_EQ(numberText(0), " 0 ");
    EXPECT_EQ(numberText(21), " 21 ");
}

TEST(Screen, ColoursAreKeptPerCell) {
    Screen s;
    s.color(14, 2);
    s.locate(5, 8);
    s.print("Z");
    EXPECT_EQ(s.at(5, 8).fg, 14);
    EXPECT_EQ(s.at(5, 8).bg, 2);
    EXPECT_EQ(s.at(5, 9).fg, 7);
}

// The number text must stay exactly what printf's "%.0f" / "%.7g" gave.
TEST(NumberText, MatchesThePrintfFormatting) {
    auto reference = [](double value) {
        char buf[64];
        double mag = std::fabs(value);
        if (mag == std::floor(mag) && mag < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", mag);
        else
            std::snprintf(buf, sizeof buf, "%.7g", mag);
        std::string digits = buf;
        if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
        return std::string(value < 0 ? "-" : " ") + digits + " ";
    };
    std::vector<double> values = {0,     -0.0,    1,        -1,     9,          10,
                                  99,    100,     32767,    -32768, 65536,      1e6,
                                  1e14,  1e15,    1e16,     1e20,   0.5,        -0.5,
                                  0.25,  1.5,     2.25,     1234.5, 0.0001234,  123456789.5,
                                  4.45f, 1.0 / 3, -2.0 / 3, 1e-7,   3.14159265, 999999.95};
    for (int i = -300; i <= 300; ++i) values.push_back(i * 7.0 / 4.0);
    for (double v : values) EXPECT_EQ(numberText(v), reference(v)) << v;
}
