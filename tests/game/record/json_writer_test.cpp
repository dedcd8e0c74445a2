// The record writer's pieces: the plain-text check that lets a text be copied as it stands,
// the writer's output handed over a buffer at a time, and the log's growing text.
#include "game/state/game_log.hpp"
#include "season/json_writer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace duv;

namespace {

bool plainByte(unsigned char b) {
    return b >= 0x20 && b <= 0x7e && b != '"' && b != '\\';
}

} // namespace

// Every byte value at the start, in the middle, at the end of the 16-byte blocks and in the
// last few bytes, for texts of lengths around the block size and the word sizes below it.
TEST(RecordJsonWriter, PlainTextFindsEveryByteThatIsNotPlain) {
    EXPECT_TRUE(plainText(""));
    EXPECT_TRUE(plainText(std::string_view()));
    for (std::size_t length :
         {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        const std::string base(length, 'x');
        EXPECT_TRUE(plainText(base)) << length;
        for (std::size_t at : {std::size_t{0}, std::size_t{1} % length, length / 2, length - 1}) {
            for (int b = 0; b < 256; ++b) {
                std::string text = base;
                text[at] = static_cast<char>(b);
                EXPECT_EQ(plainText(text), plainByte(static_cast<unsigned char>(b)))
                    << "length " << length << " at " << at << " byte " << b;
            }
        }
    }
}

// A text longer than the writer's buffer, a value that alone needs more room than the buffer,
// and many small items: the same text as a JSON dump, in order.
TEST(RecordJsonWriter, LongTextsComeOutWholeAndInOrder) {
    std::string out = "before:";
    {
        JsonWriter w(out, 16);
        nlohmann::ordered_json expected = nlohmann::ordered_json::object();
        w.beginObject();
        w.key("items").beginArray();
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (int i = 0; i < 3000; ++i) {
            const std::string item = "item " + std::to_string(i) + (i % 7 == 0 ? " \"q\"" : "");
            w.value(item);
            items.push_back(item);
        }
        w.endArray();
        expected["items"] = items;
        const std::string huge(40000, 'h'); // more than a buffer at once
        w.key("huge").value(huge);
        expected["huge"] = huge;
        w.key("after").value(-12345);
        expected["after"] = -12345;
        w.endObject();
        w.finish();
        EXPECT_EQ(out, "before:" + expected.dump(2));
    }
    EXPECT_TRUE(out.starts_with("before:{")); // nothing added when the writer goes
    EXPECT_TRUE(out.ends_with("-12345\n}"));
}

TEST(RecordGameLog, LogTextGrowsKeepsAndCuts) {
    LogText text;
    std::string same;
    for (int i = 0; i < 2000; ++i) { // from no room at all, grown many times
        const std::string piece = "piece " + std::to_string(i) + ' ';
        text += piece;
        same += piece;
    }
    text += "";
    EXPECT_EQ(text.view(), same);
    // Pieces of every length up to beyond the short copies, each byte its own.
    std::string source;
    for (int i = 0; i < 80; ++i) source += static_cast<char>('!' + i);
    for (std::size_t n = 0; n <= source.size(); ++n) {
        text += std::string_view(source).substr(n % 7, std::min(n, source.size() - n % 7));
        same += source.substr(n % 7, std::min(n, source.size() - n % 7));
    }
    EXPECT_EQ(text.view(), same);
    text.cut(10);
    EXPECT_EQ(text.view(), same.substr(0, 10));
    text.cut(99); // not past its end
    EXPECT_EQ(text.size(), 10u);
    LogText copy = text;
    copy += "more";
    EXPECT_EQ(copy.view(), same.substr(0, 10) + "more");
    EXPECT_EQ(text.view(), same.substr(0, 10));
    text.clear();
    EXPECT_EQ(text.view(), "");

    // A text moved from (as a game's state may be) is empty and takes text again.
    LogText moved = std::move(copy);
    EXPECT_EQ(moved.view(), same.substr(0, 10) + "more");
    EXPECT_EQ(copy.size(), 0u); // NOLINT(bugprone-use-after-move): what is left is defined
    copy += "again";
    EXPECT_EQ(copy.view(), "again");
    copy = std::move(moved);
    moved += "x";
    EXPECT_EQ(moved.view(), "x");
    EXPECT_EQ(copy.view(), same.substr(0, 10) + "more");
}

// A play's messages stand one after another: their bytes together are those of each.
TEST(RecordGameLog, MessagesSizeIsTheirBytesTogether) {
    GameLog log;
    for (const char* m : {"FIRST", "SECOND ONE", "3", "LAST MESSAGE"}) {
        log.text += m;
        log.messageEnds.push_back(static_cast<std::uint32_t>(log.text.size()));
    }
    struct Case {
        LoggedRange range;
        std::size_t size;
    } cases[] = {{{0, 0}, 0}, {{0, 1}, 5}, {{1, 2}, 11}, {{0, 4}, 28}, {{3, 1}, 12}};
    for (const Case& c : cases) {
        std::size_t sum = 0;
        for (std::uint32_t i = 0; i < c.range.count; ++i)
            sum += log.message(c.range.first + i).size();
        EXPECT_EQ(sum, c.size);
        EXPECT_EQ(log.messagesSize(c.range), c.size) << c.range.first << "+" << c.range.count;
    }
}
