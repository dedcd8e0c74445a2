/*
 * Drives a text screen of 25 rows by 80 columns and reads back its cells, cursor, colours and
 * scroll count. The first tests fix how a seen screen wraps, scrolls, steps through print zones
 * and formats numbers. The later ones run tables of writes on a screen that stores no cells: when
 * unwatched, text leaves the cursor alone, and when merely blind, the cursor moves as on a seen
 * screen. Both modes end with setBlind(false), which leaves a blank screen.
 */
#include "common/screen.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
    // The wrap left pending by the 80th x happens only now: row 24 moves up to 23, the x's to 24,
    // and y opens a fresh row 25.
    s.print("y"); // continues past the end of row 25: scrolls
    EXPECT_EQ(s.textAt(23, 75, 6), "ABCDEF");
    EXPECT_EQ(s.rowTrimmed(25), "y");
}

TEST(Screen, PrintLineOnRow25Scrolls) {
    Screen s;
    s.locate(1, 1);
    s.print("top");
    s.locate(25, 1);
    // Unlike a row that is merely filled, a line end on row 25 scrolls at once, so "last" ends on
    // row 24 and "top" is pushed off row 1.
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
    // Zones start at columns 1, 15 and 29, so the cursor stands at 30 after the one letter C.
    EXPECT_EQ(s.col(), 30);
    EXPECT_EQ(s.textAt(3, 15, 1), "B");
    EXPECT_EQ(s.textAt(3, 29, 1), "C");
    s.locate(3, 72);
    // The zone after column 72 would start at 85, beyond column 80, so the cursor goes to the
    // start of row 4.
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
    // A colour change affects later writes only; column 9 was not written and keeps its old
    // foreground.
    EXPECT_EQ(s.at(5, 9).fg, 7);
}

// The number text must stay exactly what printf's "%.0f" / "%.7g" gave.
TEST(NumberText, MatchesThePrintfFormatting) {
    auto reference = [](double value) {
        char buf[64];
        // Formatting the magnitude keeps the sign out of the digits, so the leading zero can be
        // cut first: -0.5 gives "0.5", then ".5", then "-.5 ".
        double mag = std::fabs(value);
        // The limit is exclusive: 1e14 is written out in full, while 1e15 takes the other branch
        // and becomes "1e+15".
        if (mag == std::floor(mag) && mag < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", mag);
        else
            std::snprintf(buf, sizeof buf, "%.7g", mag);
        std::string digits = buf;
        if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
        // -0.0 is not less than zero, so it gets the blank and reads " 0 ".
        return std::string(value < 0 ? "-" : " ") + digits + " ";
    };
    std::vector<double> values = {0,     -0.0,    1,        -1,     9,          10,
                                  99,    100,     32767,    -32768, 65536,      1e6,
                                  1e14,  1e15,    1e16,     1e20,   0.5,        -0.5,
                                  0.25,  1.5,     2.25,     1234.5, 0.0001234,  123456789.5,
                                  4.45f, 1.0 / 3, -2.0 / 3, 1e-7,   3.14159265, 999999.95};
    // Steps of 1.75 from -525 to 525 mix whole numbers, at multiples of four, with fractions of
    // .25, .5 and .75.
    for (int i = -300; i <= 300; ++i) values.push_back(i * 7.0 / 4.0);
    for (double v : values) EXPECT_EQ(numberText(v), reference(v)) << v;
}

// An unwatched screen (batch play) keeps no cursor for what is written, but positions and
// colours as any screen; seeing again ends it and starts from a blank screen.
TEST(UnwatchedScreen, WritesLeaveTheCursorPositionsAndColoursAct) {
    Screen s;
    s.locate(3, 4);
    s.print("kept");
    s.setUnwatched();
    ASSERT_TRUE(s.blind());
    ASSERT_TRUE(s.unwatched());
    // Taken after the switch, so that only changes made while unwatched would show against it.
    const std::uint64_t version = s.version();
    struct Step {
        const char* what;
        void (*apply)(Screen&);
        int row, col; // where the cursor stands after the step
    } steps[] = {
        {"locate", [](Screen& x) { x.locate(5, 70); }, 5, 70},
        {"text", [](Screen& x) { x.print("a long text that would wrap onto the next row"); }, 5,
         70},
        {"line", [](Screen& x) { x.printLine("ab\ncd"); }, 5, 70},
        {"line end", [](Screen& x) { x.newline(); }, 5, 70},
        {"number", [](Screen& x) { x.printNumber(-12.5); }, 5, 70},
        {"repeated", [](Screen& x) { x.printRepeated('-', 200); }, 5, 70},
        {"print zone", [](Screen& x) { x.nextZone(); }, 5, 70},
        {"cursor put back",
         [](Screen& x) {
             // Column 81 stands for a full row whose wrap is still pending; it must be kept as
             // given, not pulled back to 80.
             x.setCursor({7, 81});
         },
         7, 81},
        {"clear", [](Screen& x) { x.clear(); }, 1, 1},
        {"line on row 25", [](Screen& x) { x.locate(25, 1), x.printLine("end"); }, 25, 1},
    };
    // The steps share one screen, so the position set by the first must survive each of the writes
    // after it.
    for (const Step& step : steps) {
        step.apply(s);
        EXPECT_EQ(s.cursor().row, step.row) << step.what;
        EXPECT_EQ(s.cursor().col, step.col) << step.what;
    }
    s.color(12, 3);
    EXPECT_EQ(s.fg(), 12);
    EXPECT_EQ(s.bg(), 3);
    // The line printed on row 25 would have scrolled a seen screen.
    EXPECT_EQ(s.scrolls(), 0u);
    EXPECT_EQ(s.version(), version);
    // The cells still hold the text from before the switch, even after clear; the three blanks are
    // columns 1 to 3.
    EXPECT_EQ(s.rowTrimmed(3), "   kept"); // nothing written

    s.setBlind(false);
    EXPECT_FALSE(s.unwatched());
    for (int r = 1; r <= screenRows; ++r) EXPECT_EQ(s.rowTrimmed(r), "") << r;
    s.locate(2, 1);
    s.print("seen");
    EXPECT_EQ(s.rowTrimmed(2), "seen");
    // Writes move the cursor again: four letters from column 1 leave it at 5.
    EXPECT_EQ(s.col(), 5);
}

// A blind screen (batch play) must move the cursor, scroll count and colours exactly as a seen
// one for every kind of write, wraps, line ends and scrolling on row 25 included, while its
// cells stay as they were; seeing again starts from a blank screen.
TEST(BlindScreen, MovesTheCursorAsASeenScreenWithoutWritingCells) {
    // Both screens get the same start and the same steps, so the seen one supplies the expected
    // values.
    Screen seen, blind;
    for (Screen* s : {&seen, &blind}) {
        s->locate(3, 4);
        s->print("kept");
    }
    blind.setBlind(true);
    ASSERT_TRUE(blind.blind());
    const std::string before = blind.rowText(3);
    const std::uint64_t version = blind.version();
    // Steps build on each other: several rely on the wrap left pending by the one before, so their
    // order matters.
    struct Step {
        const char* what;
        void (*apply)(Screen&);
    } steps[] = {
        {"short text", [](Screen& s) { s.print("HELLO"); }},
        {"text to the last column", [](Screen& s) { s.locate(2, 71), s.print("0123456789"); }},
        {"then one more character wraps", [](Screen& s) { s.print("x"); }},
        {"text across rows", [](Screen& s) { s.locate(4, 60), s.print(std::string(150, 'a')); }},
        {"line ends inside text", [](Screen& s) { s.print("ab\ncd\n\nef"); }},
        {"empty text at a pending wrap",
         [](Screen& s) { s.locate(6, 80), s.print("z"), s.print(""); }},
        {"row 25 filled, no scroll yet",
         [](Screen& s) { s.locate(25, 1), s.print(std::string(80, 'q')); }},
        {"one more scrolls", [](Screen& s) { s.print("r"); }},
        {"line on row 25 scrolls", [](Screen& s) { s.locate(25, 5), s.printLine("end"); }},
        {"text from row 25 across the end",
         [](Screen& s) { s.locate(25, 70), s.print(std::string(200, 'w')); }},
        {"repeated characters", [](Screen& s) { s.locate(7, 8), s.printRepeated(' ', 65); }},
        {"repeated across rows", [](Screen& s) { s.locate(8, 79), s.printRepeated('-', 100); }},
        {"one repeated character", [](Screen& s) { s.locate(9, 80), s.printRepeated('|', 1); }},
        {"no repeated character", [](Screen& s) { s.printRepeated('|', 0); }},
        {"small numbers",
         [](Screen& s) {
             s.locate(10, 1);
             // With sign position and trailing blank these take 3, 3, 3, 3, 4, 5, 5 and 5 columns,
             // 31 in all, so the row is not filled.
             for (double v : {0.0, -0.0, 7.0, -4.0, 21.0, 110.0, -999.0, 999.0}) s.printNumber(v);
         }},
        {"other numbers",
         [](Screen& s) {
             for (double v : {1000.0, -32768.0, 0.5, -2.25, 1e20, 123456789.5}) s.printNumber(v);
         }},
        {"numbers at the right edge",
         [](Screen& s) {
             // " 55 " takes exactly the last four columns, "-7 " from column 79 needs one more
             // than is left, and " 3 " from 80 needs two more.
             s.locate(11, 77);
             s.printNumber(55);
             s.locate(12, 79);
             s.printNumber(-7);
             s.locate(13, 80);
             s.printNumber(3);
         }},
        {"numbers at a pending wrap",
         [](Screen& s) { s.locate(14, 80), s.print("#"), s.printNumber(12); }},
        {"print zones",
         [](Screen& s) {
             // The zones lead from column 3 to 15 and 29; from 75 there is none left on the row,
             // so the cursor drops to row 16.
             s.locate(15, 3), s.nextZone(), s.nextZone(), s.locate(15, 75), s.nextZone();
         }},
        {"colours", [](Screen& s) { s.color(12, 3), s.print("c"), s.color(5); }},
        {"blanking leaves the cursor", [](Screen& s) { s.locate(16, 4), s.blank(20, 1, 80); }},
        {"clear", [](Screen& s) { s.locate(17, 9), s.clear(); }},
        {"cursor put back at a pending wrap",
         [](Screen& s) {
             // The k has to wrap first, landing on row 19, column 1.
             s.setCursor({18, 81}), s.print("k");
         }},
    };
    for (const Step& step : steps) {
        step.apply(seen);
        step.apply(blind);
        EXPECT_EQ(blind.cursor().row, seen.cursor().row) << step.what;
        EXPECT_EQ(blind.cursor().col, seen.cursor().col) << step.what;
        EXPECT_EQ(blind.fg(), seen.fg()) << step.what;
        EXPECT_EQ(blind.bg(), seen.bg()) << step.what;
        // The scroll count is compared too, since the blind screen's cells cannot show that a
        // scroll took place.
        EXPECT_EQ(blind.scrolls(), seen.scrolls()) << step.what;
    }
    // Row 3 is unchanged although the steps scrolled and cleared the screen.
    EXPECT_EQ(blind.rowText(3), before); // nothing written
    EXPECT_EQ(blind.version(), version);

    blind.setBlind(false);
    for (int r = 1; r <= screenRows; ++r) EXPECT_EQ(blind.rowTrimmed(r), "") << r;
    // The blank cells take the current background, which the steps have kept equal on both
    // screens.
    EXPECT_EQ(blind.at(3, 4).bg, seen.bg());
    blind.print("seen");
    // The cursor carries on from where the blind writes left it, so the text is looked up in the
    // four columns just before it.
    EXPECT_EQ(blind.textAt(blind.row(), blind.col() - 4, 4), "seen");
}
