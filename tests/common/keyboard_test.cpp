/*
 * Checks the reading of keys, lines and numbers against an in-memory screen. A scripted keyboard
 * supplies the keys, inputLine takes them and echoes the text on the Screen, and inputNumber asks
 * again until the text parses. Running out of scripted keys shows up as EndOfInput, which passes
 * through the line entry to the caller. A small recording keyboard wraps the scripted one to
 * observe when the cursor is shown.
 */
#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/screen.hpp"

#include <gtest/gtest.h>

using namespace duv;

TEST(ScriptedKeyboard, HandsOutKeysThenReportsEndOfInput) {
    ScriptedKeyboard kb("a\n");
    kb.typeKey(key::escape);
    EXPECT_EQ(kb.getKey(), 'a');
    EXPECT_EQ(kb.getKey(), key::enter);
    EXPECT_EQ(kb.getKey(), key::escape);
    EXPECT_EQ(kb.taken(), 3u);
    EXPECT_THROW(kb.getKey(), EndOfInput);
    EXPECT_THROW(kb.getKey(), EndOfInput); // stays ended
}

TEST(InputLine, PromptEchoBackspaceAndEnter) {
    Screen s;
    ScriptedKeyboard kb("NAMX\bE\r");
    s.locate(10, 5);
    s.color(14);
    std::string line = inputLine(s, kb, "YOUR");
    EXPECT_EQ(line, "NAME");
    EXPECT_EQ(s.rowTrimmed(10), "    YOUR? NAME");
    // "YOUR? " fills columns 5 to 10, so the answer starts at 11 and column 14 is the E typed
    // after the backspace removed the X.
    EXPECT_EQ(s.at(10, 14).fg, 14); // echoed in the current colour
    EXPECT_EQ(s.row(), 11);         // Enter ends the line
    EXPECT_EQ(s.col(), 1);
}

TEST(InputLine, BackspaceOnEmptyLineAndWithoutQuestionMark) {
    Screen s;
    // The first two backspaces meet an empty line, and the third one after AB has nothing left to
    // delete; the prompt must survive both.
    ScriptedKeyboard kb("\b\bAB\b\b\bC\r");
    EXPECT_EQ(inputLine(s, kb, "X: ", false), "C");
    EXPECT_EQ(s.rowTrimmed(1), "X: C");
}

TEST(InputLine, EndOfInputWhileTypingUnwinds) {
    Screen s;
    ScriptedKeyboard kb("12");
    EXPECT_THROW(inputLine(s, kb, "N"), EndOfInput);
}

TEST(InputNumber, RedoFromStartUntilANumber) {
    Screen s;
    ScriptedKeyboard kb("1X\r-2.5\r");
    EXPECT_EQ(inputNumber(s, kb, "YARDS"), -2.5);
    EXPECT_EQ(s.rowTrimmed(1), "YARDS? 1X");
    EXPECT_EQ(s.rowTrimmed(2), "Redo from start");
    EXPECT_EQ(s.rowTrimmed(3), "YARDS? -2.5");
    EXPECT_EQ(kb.remaining(), 0u);
}

TEST(InputNumber, AcceptsWhatANumberEntryAccepts) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"", true, 0},     {"  7 ", true, 7},   {"+3", true, 3}, {".5", true, 0.5},
                 {"-0", true, 0},   {"1.2.3", false, 0}, {"-", false, 0}, {"1 2", false, 0},
                 {"abc", false, 0}, {".", false, 0}};
    for (const Case& c : cases) {
        // No case expects -99, so an accepted text that leaves v unset fails.
        double v = -99;
        EXPECT_EQ(parseNumber(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

namespace {
// Records the cursor hints a line entry gives.
class CursorKeyboard final : public Keyboard {
  public:
    explicit CursorKeyboard(std::string_view keys) : inner(keys) {}
    int getKey() override {
        // Sampled before the key is taken; one request with the cursor hidden leaves the flag
        // false for good.
        shownWhileWaiting = shownWhileWaiting && visible;
        return inner.getKey();
    }
    void showCursor(bool v) override { visible = v; }
    ScriptedKeyboard inner;
    bool visible = false;
    bool shownWhileWaiting = true;
};
} // namespace

TEST(InputLine, ShowsTheCursorOnlyWhileReadingALine) {
    Screen s;
    CursorKeyboard kb("ab\r");
    inputLine(s, kb, "P");
    EXPECT_TRUE(kb.shownWhileWaiting);
    EXPECT_FALSE(kb.visible);
    CursorKeyboard cut("a"); // input ends mid-line: the cursor is still hidden again
    EXPECT_THROW(inputLine(s, cut, "P"), EndOfInput);
    EXPECT_FALSE(cut.visible);
}
