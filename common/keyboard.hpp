#pragma once
// Keyboard input: one key without echo, and line entry after a prompt.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

class Screen;

namespace key {
constexpr int enter = 13;
constexpr int backspace = 8;
constexpr int escape = 27;
// Only from waitKey (a replay's watcher): the right arrow, and no key before the time was up.
// Neither is a byte, so neither can reach the game or a recording.
constexpr int right = 0x14D;
constexpr int none = -1;
} // namespace key

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Wait for one key; nothing is shown. Throws EndOfInput when input has ended.
    virtual int getKey() = 0;
    // Line entry shows the text cursor while it waits; menus do not.
    virtual void showCursor(bool /*visible*/) {}
    // Waits at most `milliseconds` for a key (below 0: as long as it takes): the key
    // (key::right too), or key::none when the time ran out. A keyboard that cannot time a
    // wait has no key at once, or waits as getKey does when there is no limit.
    virtual int waitKey(int milliseconds) { return milliseconds < 0 ? getKey() : key::none; }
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
    // The next wait runs out with no key (getKey passes over it).
    void typeTimeout() { keys_.push_back(key::none); }
    int getKey() override;
    // The next key in the script, or key::none for a timeout or when the script has run out
    // (EndOfInput when it has run out and the wait has no limit); no time passes. `waits` lists
    // the times asked for.
    int waitKey(int milliseconds) override;
    std::vector<int> waits;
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
