#pragma once
// Keyboard input: one key without echo, and line entry after a prompt.
#include <deque>
#include <string>
#include <string_view>

namespace duv {

class Screen;

namespace key {
constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int escape = 27;
} // namespace key

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Wait for one key; nothing is shown. Throws EndOfInput when input has ended.
    virtual int getKey() = 0;
    // Line entry shows the text cursor while it waits; menus do not.
    virtual void showCursor(bool /*visible*/) {}
};

// Keys from a script, for tests and batch runs. When the script runs out, getKey throws
// EndOfInput, which unwinds to main: no test can hang waiting for a key.
class ScriptedKeyboard final : public Keyboard {
  public:
    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::string_view keys) { type(keys); }
    // Queue keys; "\r" (or "\n") is Enter.
    void type(std::string_view keys);
    void typeKey(int k) { keys_.push_back(k); }
    int getKey() override;
    std::size_t remaining() const { return keys_.size(); }
    std::size_t taken() const { return taken_; }

  private:
    std::deque<int> keys_;
    std::size_t taken_ = 0;
};

// Upper-case a key if it is a letter.
int upperKey(int k);
// The text with its letters a..z in upper case (the way keys and file names are compared).
std::string upperText(std::string_view text);

// Read a line at the cursor: prints the prompt and "? ", echoes the typed characters,
// Backspace rubs out, Enter ends the line (the cursor moves to the next line).
std::string inputLine(Screen& screen, Keyboard& kb, std::string_view prompt,
                      bool questionMark = true);

// A number entry: as inputLine, but an entry that is not a number prints "Redo from start"
// and asks again. An empty entry counts as 0.
double inputNumber(Screen& screen, Keyboard& kb, std::string_view prompt);

// Parse a number as the number entry accepts it (leading/trailing blanks, sign, point).
bool parseNumber(std::string_view text, double& out);

} // namespace duv
