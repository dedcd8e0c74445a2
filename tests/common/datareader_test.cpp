/*
 * Checks how data files are read item by item, as texts, numbers, whole lines and rows of
 * statistics, and how such items are written back. Nearly every test builds a reader on a string
 * in memory under an invented file name, reads the items in order, and compares the values or the
 * text of the error. The writing tests append to a string and read it back with the same reader,
 * so the two sides are held to one format. Where a fast path exists, its results are compared with
 * a plain one: the C library's strtof, or reading each number alone.
 */
#include "common/datareader.hpp"

#include "common/app.hpp"
#include "common/screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

using namespace duv;

namespace {

// One expected item: a text or a number.
using Item = std::variant<std::string, float>;

// Returns the text of the DataError that `f` throws, or a fixed text when it throws nothing. Some
// tests throw a DataError of their own at the end of `f` to carry a value or a mark of success out
// the same way. Any other exception passes through and fails the test.
std::string message(const std::function<void()>& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(DataReader, ReadsItemsInEveryEncoding) {
    struct Case {
        const char* what;
        std::string text;
        // The type of each entry picks the call: a string is read with readText, a float with
        // readNumber. This matters for blank lines, which are empty texts to readText but are
        // skipped by readNumber.
        std::vector<Item> items;
    } cases[] = {
        {"one item per line, CR LF", "LEAGUE\r\n9\r\n", {std::string("LEAGUE"), 9.0f}},
        {"one item per line, LF", "LEAGUE\n9\n", {std::string("LEAGUE"), 9.0f}},
        {"commas on one line", "4,8,0.37\r\n", {4.0f, 8.0f, 0.37f}},
        {"leading blanks skipped", "   NAME\r\n   12\r\n", {std::string("NAME"), 12.0f}},
        {"trailing blanks of a text dropped", "NAME   ,7\r\n", {std::string("NAME"), 7.0f}},
        {"quoted text holds a comma", "\"SMITH, J.\",5\r\n", {std::string("SMITH, J."), 5.0f}},
        {"quoted text keeps leading blanks", "\"  PADDED\"\r\n", {std::string("  PADDED")}},
        {"signs and decimal point", "-3.5,+4,.25\r\n", {-3.5f, 4.0f, 0.25f}},
        {"an empty line is an empty text",
         "A\r\n\r\nB\r\n",
         {std::string("A"), std::string(""), std::string("B")}},
        {"a line of blanks is an empty text",
         "A\n   \nB\n",
         {std::string("A"), std::string(""), std::string("B")}},
        {"nothing between commas is an empty text",
         "A,,B\r\n",
         {std::string("A"), std::string(""), std::string("B")}},
        {"a comma at the line end leaves an empty text",
         "4,\r\n5\r\n",
         {4.0f, std::string(""), 5.0f}},
        {"empty second position and remark in a player block",
         "#12\r\nJ. DOE\r\nQB\r\n\r\n\r\n#13\r\n",
         {std::string("#12"), std::string("J. DOE"), std::string("QB"), std::string(""),
          std::string(""), std::string("#13")}},
        {"a number skips the line ends before it", "5\r\n\r\n\r\n6\r\n", {5.0f, 6.0f}},
        {"quoted text keeps trailing blanks", "\"X  \"\r\n", {std::string("X  ")}},
        {"quoted empty text", "\"\"\r\n7\r\n", {std::string(""), 7.0f}},
        {"last item without a line end", "A\r\n17", {std::string("A"), 17.0f}},
        {"texts with inner blanks",
         "OUT LEFT\r\nNO YARDS,15\r\n",
         {std::string("OUT LEFT"), std::string("NO YARDS"), 15.0f}},
    };
    for (const auto& c : cases) {
        DataReader in = DataReader::fromText(c.text, "T.DAT");
        for (const Item& item : c.items) {
            if (const auto* s = std::get_if<std::string>(&item))
                EXPECT_EQ(in.readText(), *s) << c.what;
            else
                EXPECT_EQ(in.readNumber(), std::get<float>(item)) << c.what;
        }
        // The line end after the last item must count as part of it, not as the start of another,
        // empty item.
        EXPECT_TRUE(in.atEnd()) << c.what;
    }
}

// Whole numbers take a short path; every item must read as the C library reads it, signs,
// leading zeros, -0 and values past 2^24 (rounded to the nearest float) included.
TEST(DataReader, NumbersReadAsTheCLibraryReadsThem) {
    // Floats above 2^24 lie 2 apart, so 16777217 falls halfway and reads as 16777216, while
    // -16777219 reads as -16777220: ties go to the even neighbour.
    const char* items[] = {"0",         "-0",        "+0",        "7",          "-7",
                           "+12",       "007",       "-0032",     "16777216",   "16777217",
                           "-16777219", "999999999", "123456789", "1234567890", "-2147483648",
                           "2.5",       "-.5",       " 12  ",     "-0 ",        "99999999999"};
    for (const char* item : items) {
        const float expected = std::strtof(item, nullptr);
        // The item after it shows that the read stopped in the right place, whichever path it
        // took.
        DataReader in = DataReader::fromText(std::string(item) + "\r\n4,", "T.DAT");
        const float got = in.readNumber();
        EXPECT_EQ(got, expected) << item;
        // -0 and 0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << item;
        EXPECT_EQ(in.readNumber(), 4.0f) << "the item after " << item;
    }
    // The whole item must be a number. strtof alone would accept the front of some of these,
    // giving 1000 for 1e3x and 12 for "12 3".
    for (const char* bad : {"1e3x", "+", "-", "12 3", "4\x1a", "\"5\""}) {
        DataReader in = DataReader::fromText(std::string(bad) + "\r\n", "T.DAT");
        EXPECT_THROW(in.readNumber(), DataError) << bad;
    }
}

TEST(DataReader, WholeNumbersRoundHalfToEven) {
    DataReader in = DataReader::fromText("6.5\r\n7.5\r\n-2.5\r\n3.4\r\n", "T.DAT");
    // Halves go to the even neighbour: 6.5 gives 6 but 7.5 gives 8, and -2.5 gives -2. Rounding
    // halves away from zero would give 7, 8 and -3.
    EXPECT_EQ(in.readInt16(), 6);
    EXPECT_EQ(in.readInt16(), 8);
    EXPECT_EQ(in.readInt16(), -2);
    EXPECT_EQ(in.readInt16(), 3);
}

TEST(DataReader, FailuresNameTheFile) {
    EXPECT_EQ(message([] {
                  DataReader in = DataReader::fromText("1\r\n2\r\n", "SHORT.TEM");
                  in.readNumber();
                  in.readNumber();
                  in.readNumber();
              }),
              "Input past end of file SHORT.TEM");
    EXPECT_EQ(message([] {
                  // The byte 1A where an item would start counts as the end of the file. The line
                  // of blanks before it is still an item, so only the third read fails.
                  DataReader in = DataReader::fromText("A\r\n  \r\n\x1a", "EOF.DAT");
                  in.readText();
                  in.readText(); // the blank line: an empty text
                  in.readText();
              }),
              "Input past end of file EOF.DAT");
    EXPECT_EQ(message([] { DataReader in(std::filesystem::path("/nonexistent/dir/GONE.DAT")); }),
              "File not found GONE.DAT");
    // A name given as the second argument takes the place of the path's own file name in messages.
    EXPECT_EQ(
        message([] { DataReader in(std::filesystem::path("/nonexistent/x.lge"), "LEAGUE2.LGE"); }),
        "File not found LEAGUE2.LGE");

    // Items are counted from 1 over the whole file, so TWELVE is item 2. The message must give the
    // file, the place and the text found.
    std::string bad = message([] {
        DataReader in = DataReader::fromText("3\r\nTWELVE\r\n", "BAD.TEM");
        in.readNumber();
        in.readNumber();
    });
    EXPECT_NE(bad.find("BAD.TEM"), std::string::npos) << bad;
    EXPECT_NE(bad.find("item 2"), std::string::npos) << bad;
    EXPECT_NE(bad.find("TWELVE"), std::string::npos) << bad;

    // A quoted item is a text, never a number.
    EXPECT_NE(message([] {
                  DataReader in = DataReader::fromText("\"5\"\r\n", "Q.DAT");
                  in.readNumber();
              }).find("Q.DAT"),
              std::string::npos);

    std::string range = message([] {
        // 47 is a good number but lies one past the upper limit of 46, so the error comes from the
        // range check and carries the caller's description of the value.
        DataReader in = DataReader::fromText("47\r\n", "BIG.TEM");
        in.readInt(1, 46, "number of players");
    });
    EXPECT_NE(range.find("BIG.TEM"), std::string::npos) << range;
    EXPECT_NE(range.find("number of players"), std::string::npos) << range;
}

TEST(DataReader, ReadsAFileFromDisk) {
    auto dir = std::filesystem::temp_directory_path() / "duv_datareader_test";
    std::filesystem::create_directories(dir);
    {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before the reader opens it.
        std::ofstream(dir / "ONE.DAT", std::ios::binary)
            << "2\r\nALPHA.LGE\r\n\"BETA, TWO.LGE\"\r\n";
    }
    DataReader in(dir / "ONE.DAT");
    // The reader's name is the file name alone, without its directory.
    EXPECT_EQ(in.name(), "ONE.DAT");
    EXPECT_EQ(in.readInt(1, 9, "count"), 2);
    EXPECT_EQ(in.readText(), "ALPHA.LGE");
    EXPECT_EQ(in.readText(), "BETA, TWO.LGE");
    EXPECT_TRUE(in.atEnd());
    std::filesystem::remove_all(dir);
}

TEST(DataReader, StatisticsLinesKeepCommas) {
    DataReader in =
        DataReader::fromText("  R. SMITH, JR.\r\n 12 \r\n\"Q\" NAME\r\n\r\nEND  \r\n", "S.SEA");
    // readLine takes the line up to its end and drops the blanks around it, where readText would
    // have stopped at the comma.
    EXPECT_EQ(in.readLine(), "R. SMITH, JR.");
    EXPECT_EQ(in.readNumber(), 12.0f);
    EXPECT_EQ(in.readLine(), "Q"); // a quoted text; the rest of its line is dropped
    // The quoted line above was used up to its end, NAME included, so this read gets the empty
    // line after it and not a leftover.
    EXPECT_EQ(in.readLine(), "");
    EXPECT_EQ(in.readLine(), "END");
    EXPECT_TRUE(in.atEnd());
}

TEST(DataReader, OneTextRuleForItemsAndStatisticsLines) {
    // A text on a line of its own reads the same through the team-file reader and the
    // statistics files' line reader, so a name matches between the game and the season.
    struct Case {
        // A quote opens a quoted text only as the first character after any blanks, so the one in
        // O"NEIL is an ordinary letter. Blanks inside quotes are kept, and a quote that is never
        // closed runs to the end of the line.
        const char* line;
        const char* text;
    } cases[] = {
        {"SMITH", "SMITH"},
        {"SMITH   ", "SMITH"},
        {"   SMITH", "SMITH"},
        {"\t SMITH \t", "SMITH"},
        {"\"  SMITH \"", "  SMITH "},
        {"\"GILLOW, F.\"", "GILLOW, F."},
        {"O\"NEIL", "O\"NEIL"},
        {"", ""},
        {"    ", ""},
        {"\"\"", ""},
        {"\"OPEN", "OPEN"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(c.line) + "\r\n 7 \r\n";
        DataReader items = DataReader::fromText(text, "T.TEM");
        DataReader lines = DataReader::fromText(text, "T.SEA");
        EXPECT_EQ(items.readText(), c.text) << c.line;
        EXPECT_EQ(lines.readLine(), c.text) << c.line;
        // Both readers must leave the next line untouched, or the 7 would be lost.
        EXPECT_EQ(items.readNumber(), 7.0f) << c.line;
        EXPECT_EQ(lines.readNumber(), 7.0f) << c.line;
    }
}

// textItem adds quotes only where the bare text would not read back: for a comma, or for a blank
// or tab at either end. Inside quotes a quote cannot be written, as it would end the text. That is
// why O"NEIL can be written but O"NEIL, JR. cannot: its comma calls for quotes.
TEST(DataReader, WrittenTextItemsReadBackUnchanged) {
    struct Case {
        const char* text;
        const char* item;
    } cases[] = {
        {"SMITH", "SMITH"},
        {"GILLOW, F.", "\"GILLOW, F.\""},
        {" LEAD", "\" LEAD\""},
        {"TRAIL ", "\"TRAIL \""},
        {"\tTAB", "\"\tTAB\""},
        {"", ""},
        {"O\"NEIL", "O\"NEIL"},
        {"A \"NICK\" B", "A \"NICK\" B"},
        {"R. SMITH, JR.", "\"R. SMITH, JR.\""},
    };
    for (const Case& c : cases) {
        // An empty result means the text can be written; a text that no item can carry gets a
        // reason instead.
        EXPECT_EQ(textItemFault(c.text), "") << c.text;
        EXPECT_EQ(textItem(c.text), c.item);
        const std::string file = textItem(c.text) + "\r\n";
        EXPECT_EQ(DataReader::fromText(file, "A").readText(), c.text);
        EXPECT_EQ(DataReader::fromText(file, "B").readLine(), c.text);
    }
    // What no item can carry.
    for (const char* text :
         {"\"ACE\"", "TWO\r\nLINES", "LF\nONLY", "\"", "O\"NEIL, JR.", " \"PADDED\""})
        EXPECT_NE(textItemFault(text), "") << text;
}

TEST(DataReader, NumbersBeyondTheirTypeAreOutOfRange) {
    struct Case {
        // The 16-bit cases are rounded before the range is checked: 32767.4 becomes 32767 and
        // fits, 32767.5 becomes 32768 and does not, and -32768.5 goes to the even -32768. The
        // range of a float is checked earlier still, so the last case gets the float message
        // although it is read as a table value.
        const char* item;
        bool int16;           // read as a 16-bit table value, else as a float
        const char* expected; // the message, or the value read
    } cases[] = {
        {"32767", true, "32767"},
        {"-32768", true, "-32768"},
        {"32767.4", true, "32767"},
        {"-32768.5", true, "-32768"}, // ties to even
        {"32767.5", true,
         "Value out of range in T.DAT at item 2: \"32767.5\" (a table value "
         "must be -32768..32767)"},
        {"32768", true,
         "Value out of range in T.DAT at item 2: \"32768\" (a table value must "
         "be -32768..32767)"},
        {"-32769", true,
         "Value out of range in T.DAT at item 2: \"-32769\" (a table value must "
         "be -32768..32767)"},
        {"99999999999999999999", true,
         "Value out of range in T.DAT at item 2: \"99999999999999999999\" (a table value must "
         "be -32768..32767)"},
        {"340000000000000000000000000000000000000", false, "3.4e+38"},
        {"1000000000000000000000000000000000000000", false,
         "Value out of range in T.DAT at item 2: \"100000000000000000000000...\" (a number must "
         "lie within the range of a 32-bit float)"},
        {"-1000000000000000000000000000000000000000", true,
         "Value out of range in T.DAT at item 2: \"-10000000000000000000000...\" (a number must "
         "lie within the range of a 32-bit float)"},
    };
    for (const Case& c : cases) {
        std::string got = message([&] {
            // The leading 1 makes the tested item number 2, as the messages say.
            DataReader in = DataReader::fromText(std::string("1,") + c.item + "\r\n", "T.DAT");
            in.readNumber();
            std::ostringstream v;
            if (c.int16)
                v << in.readInt16();
            else
                v << in.readNumber();
            // A value read without error leaves as a DataError too, so one comparison serves both
            // kinds of outcome.
            throw DataError(v.str());
        });
        EXPECT_EQ(got, c.expected) << c.item;
    }
}

// A row of statistics read at once gives what reading each number alone gives: the lines
// the files write, what an edited file may hold instead, and the same messages.
TEST(DataReader, RowsOfStatisticsReadAsEachNumberAlone) {
    // The first two rows hold eleven values in mixed spellings: line ends without CR, commas, a
    // tab, a plus sign, a fraction. Each of the others fails at its second item: out of range, not
    // a number, past the end, or quoted.
    const std::string rows[] = {
        " 7 \r\n-3 \r\n 32767 \r\n-32768 \r\n 0\r\n 2.5 \r\n  12  \r\n 4 \n 5 ,6,\t8\r\n",
        " 9 \r\n 9 \r\n 9 \r\n 9 \r\n 9 \r\n 9 \r\n 9 \r\n+9 \r\n 1 \r\n 9 \r\n 9 \r\n",
        " 1 \r\n 32768 \r\n",
        " 1 \r\n x \r\n",
        " 1 \r\n",
        " 1 \r\n\"2\"\r\n",
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        DataReader a = DataReader::fromText(text, "T.DAT"), b = DataReader::fromText(text, "T.DAT");
        std::array<std::int16_t, 11> row{};
        const std::string got = message([&] {
            a.readInt16s(row.data(), 11, "a statistic");
            // Marks a row read to its end. The loop below throws the same text, so the messages
            // agree only if both ways succeed or both fail alike.
            throw DataError("read");
        });
        const std::string expected = message([&] {
            // For a row that fails, the values before the bad item are compared as well, so
            // readInt16s must already have stored them in `row` when it throws.
            for (std::int16_t v : row) EXPECT_EQ(b.readInt16("a statistic"), v);
            throw DataError("read");
        });
        EXPECT_EQ(got, expected);
        // The count of items must agree after a failure too, since it gives the item number in
        // messages.
        EXPECT_EQ(a.itemsRead(), b.itemsRead());
    }
}

// Every 16-bit value is written as its sign (a blank for none), its digits, a blank and CR LF,
// alone or in a row, and a row reads back as it was written.
TEST(DataReader, StatisticsLinesAreWrittenAsTheFilesHoldThem) {
    std::string row, expected;
    std::vector<std::int16_t> values;
    // The counter is an int because a 16-bit one could never pass 32767 to end the loop. It also
    // lets -v hold 32768, which has no 16-bit form.
    for (int v = -32768; v <= 32767; ++v) {
        const std::int16_t value = static_cast<std::int16_t>(v);
        // 7 gives a blank, 7, a blank and CR LF; -3 gives the same with the minus in place of the
        // first blank.
        const std::string line = (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
        // The x already there must survive: appendStatLines adds to the string and does not
        // replace it.
        std::string alone = "x";
        appendStatLines(alone, &value, 1);
        // ASSERT stops at the first wrong value; EXPECT could print 65536 failures.
        ASSERT_EQ(alone, "x" + line) << v;
        values.push_back(value);
        expected += line;
    }
    appendStatLines(row, values.data(), static_cast<int>(values.size()));
    EXPECT_EQ(row, expected);
    DataReader in = DataReader::fromText(row, "T.DAT");
    std::vector<std::int16_t> back(values.size());
    in.readInt16s(back.data(), static_cast<int>(back.size()), "a statistic");
    EXPECT_EQ(back, values);

    // Rows of 0s (written four at a time) broken by other values at every place and length.
    for (int length = 0; length <= 13; ++length)
        for (int at = 0; at <= length; ++at)
            for (std::int16_t other : {std::int16_t{0}, std::int16_t{7}, std::int16_t{-1}}) {
                std::vector<std::int16_t> zeros(static_cast<std::size_t>(length), 0);
                // With `at` equal to `length` nothing is changed and the row stays all 0s. Lengths
                // up to 13 give as many as three full groups of four and one left over, and the
                // other value falls at each place within and between groups. Length 0 must append
                // nothing.
                if (at < length) zeros[static_cast<std::size_t>(at)] = other;
                std::string want, got = "x";
                for (std::int16_t v : zeros)
                    want += (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v) + " \r\n";
                appendStatLines(got, zeros.data(), length);
                ASSERT_EQ(got, "x" + want) << length << " values, " << other << " at " << at;
            }
}

// By default an item is cut after 24 characters and a file name after 40, with three dots to show
// it. Control bytes and bytes from 7F up are written as escapes, so a message holds only printable
// characters.
TEST(DataReader, BadItemsInMessagesAreCutAndEscaped) {
    struct Case {
        std::string item;
        std::string shown;
    } cases[] = {
        {"TWELVE", "\"TWELVE\""},
        {"\x1b[2J\x1b[H", "\"\\x1B[2J\\x1B[H\""},
        {"TAB\tEND", "\"TAB\\tEND\""},
        {std::string(200, 'X'), "\"" + std::string(24, 'X') + "...\""},
        {"\x7f\x80\xff", "\"\\x7F\\x80\\xFF\""},
    };
    EXPECT_EQ(quotedItem(""), "\"\"");
    // File names in messages are cut and escaped the same way.
    EXPECT_EQ(message([] {
                  DataReader in(std::filesystem::path("/nonexistent/") / std::string(300, 'F'));
              }),
              "File not found " + std::string(40, 'F') + "...");
    EXPECT_EQ(message([] { DataReader::fromText("", "E\x1b[2J.DAT").readText(); }),
              "Input past end of file E\\x1B[2J.DAT");
    EXPECT_EQ(quotedItem("ABCDEF", 3), "\"ABC...\"");
    // A text of exactly the limit is shown whole, without dots.
    EXPECT_EQ(quotedItem("ABC", 3), "\"ABC\"");
    for (const Case& c : cases) {
        EXPECT_EQ(quotedItem(c.item), c.shown);
        std::string m = message([&] {
            // The 3 is read first, so the bad text is item 2 in each message.
            DataReader in = DataReader::fromText("3," + c.item + "\r\n", "BAD.TEM");
            in.readNumber();
            in.readNumber();
        });
        EXPECT_EQ(m, "Bad number in BAD.TEM at item 2: " + c.shown);
    }
}

TEST(DataReader, JunkReachesStandardErrorCutAndEscaped) {
    // What the program prints when a data file ends it: short, and no escape sequence for
    // the terminal to act on.
    std::ostringstream err;
    // runGuarded catches the DataError, writes its message and a line end to `err`, and returns
    // status 1.
    RunResult r = runGuarded(
        [] {
            DataReader in = DataReader::fromText(
                "1\r\n\x1b[2J\x1b[H" + std::string(5000, '#') + "\r\n", "JUNK.TEM");
            in.readNumber();
            in.readNumber();
        },
        {}, err);
    EXPECT_EQ(r.status, 1);
    // The cut counts characters of the item, not of its escaped form: the two escape sequences are
    // 4 and 3 bytes, which leaves room for 17 of the # signs within 24.
    EXPECT_EQ(err.str(), "Bad number in JUNK.TEM at item 2: \"\\x1B[2J\\x1B[H" +
                             std::string(17, '#') + "...\"\n");
}

// Numbers read exactly as strtof reads them, whatever the spelling.
TEST(DataReader, NumbersReadAsStrtofReadsThem) {
    // Some of these sit at the edges of rounding: 1.00000005960464477539 lies just below the
    // middle between 1 and the next float, so it must read as 1. The last one is the largest
    // finite float.
    std::vector<std::string> items = {"0",
                                      "-0",
                                      "+7",
                                      "007",
                                      "5.",
                                      ".5",
                                      "-.25",
                                      "3.14159265358979",
                                      "0.1",
                                      "16777217",
                                      "123456789012",
                                      "-32768",
                                      "32767.5",
                                      "1.00000005960464477539",
                                      "340282346638528859811704183484516925440"};
    // Eighths are exact in binary, and to_string writes them with six decimals: -250.000000, then
    // -249.125000, and so on in steps of 0.875.
    for (int i = -2000; i <= 2000; i += 7) items.push_back(std::to_string(i / 8.0));
    std::string text;
    for (const std::string& item : items) text += item + "\r\n";
    // One reader takes all the items in a row, so a read that used too much or too little would
    // also spoil those after it.
    DataReader in = DataReader::fromText(text, "T.DAT");
    for (const std::string& item : items) {
        const float want = std::strtof(item.c_str(), nullptr);
        const float got = in.readNumber();
        // The bytes are compared, not the values, because == would let -0 pass for 0.
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << item << ": " << got;
    }
}

TEST(DataReader, NumberLinesAreTheScreensNumbersWithCrLf) {
    // The expected text comes from numberText, so this holds the two functions to one form and
    // does not check the form itself. The values include both zeros, fractions and whole numbers
    // too large for a 32-bit integer.
    for (double v : {0.0, -0.0, 5.0, -3.0, 123456.0, 16777216.0, -16777216.0, 4294967296.0, 0.5,
                     -2.25, 1e20}) {
        std::string out = "x";
        appendNumberLine(out, v);
        EXPECT_EQ(out, "x" + numberText(v) + "\r\n") << v;
    }
}
