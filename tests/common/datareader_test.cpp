#include "common/datareader.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

using namespace duv;

namespace {

// One expected item: a text or a number.
using Item = std::variant<std::string, float>;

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
        {"blank lines between items skipped",
         "A\r\n\r\n\r\nB\r\n",
         {std::string("A"), std::string("B")}},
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
        EXPECT_TRUE(in.atEnd()) << c.what;
    }
}

TEST(DataReader, WholeNumbersRoundHalfToEven) {
    DataReader in = DataReader::fromText("6.5\r\n7.5\r\n-2.5\r\n3.4\r\n", "T.DAT");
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
                  DataReader in = DataReader::fromText("A\r\n  \r\n\x1a", "EOF.DAT");
                  in.readText();
                  in.readText();
              }),
              "Input past end of file EOF.DAT");
    EXPECT_EQ(message([] { DataReader in(std::filesystem::path("/nonexistent/dir/GONE.DAT")); }),
              "File not found GONE.DAT");
    EXPECT_EQ(
        message([] { DataReader in(std::filesystem::path("/nonexistent/x.lge"), "LEAGUE2.LGE"); }),
        "File not found LEAGUE2.LGE");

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
        std::ofstream(dir / "ONE.DAT", std::ios::binary)
            << "2\r\nALPHA.LGE\r\n\"BETA, TWO.LGE\"\r\n";
    }
    DataReader in(dir / "ONE.DAT");
    EXPECT_EQ(in.name(), "ONE.DAT");
    EXPECT_EQ(in.readInt(1, 9, "count"), 2);
    EXPECT_EQ(in.readText(), "ALPHA.LGE");
    EXPECT_EQ(in.readText(), "BETA, TWO.LGE");
    EXPECT_TRUE(in.atEnd());
    std::filesystem::remove_all(dir);
}

TEST(DataReader, StatisticsLinesKeepCommasAndQuotes) {
    DataReader in = DataReader::fromText("  R. SMITH, JR.\r\n 12 \r\n\"Q\" NAME\r\n", "S.SEA");
    EXPECT_EQ(in.readLine(), "R. SMITH, JR.");
    EXPECT_EQ(in.readNumber(), 12.0f);
    EXPECT_EQ(in.readLine(), "\"Q\" NAME");
}

// Numbers read exactly as strtof reads them, whatever the spelling.
TEST(DataReader, NumbersReadAsStrtofReadsThem) {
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
                                      "340282356779733661637539395458142568448",
                                      "9999999999999999999999999999999999999999999"};
    for (int i = -2000; i <= 2000; i += 7) items.push_back(std::to_string(i / 8.0));
    std::string text;
    for (const std::string& item : items) text += item + "\r\n";
    DataReader in = DataReader::fromText(text, "T.DAT");
    for (const std::string& item : items) {
        const float want = std::strtof(item.c_str(), nullptr);
        const float got = in.readNumber();
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << item << ": " << got;
    }
}
