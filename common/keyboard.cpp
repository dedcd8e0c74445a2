/*
 * Supplies typed input from two sides: a scripted key queue for running without a terminal, and
 * line and number entry that work on any Keyboard. In the queue, key::none stands for a timed-out
 * wait; getKey drops such entries while waitKey hands them back. Number entry loops over line
 * entry and passes each finished line to the parser until one is accepted.
 */
#include "common/keyboard.hpp"

#include "common/errors.hpp"
#include "common/screen.hpp"

#include <cctype>
#include <cstdlib>

namespace duv {

void ScriptedKeyboard::type(std::string_view keys) {
    // The cast keeps bytes above 127 positive. With a signed char, byte 0xFF would otherwise
    // become -1 and be taken for key::none.
    for (char c : keys) keys_.push_back(c == '\n' ? key::enter : static_cast<unsigned char>(c));
}

int ScriptedKeyboard::getKey() {
    while (!keys_.empty() && keys_.front() == key::none) keys_.pop_front();
    // Reached with only timeouts queued as well, since the loop has already dropped them.
    if (keys_.empty()) throw EndOfInput{};
    int k = keys_.front();
    keys_.pop_front();
    ++taken_;
    return k;
}

int ScriptedKeyboard::waitKey(int milliseconds) {
    waits.push_back(milliseconds);
    if (keys_.empty()) {
        if (milliseconds < 0) throw EndOfInput{}; // no key will ever come
        return key::none;
    }
    int k = keys_.front();
    keys_.pop_front();
    // A scripted timeout leaves the queue but is not counted as a key taken.
    if (k != key::none) ++taken_;
    return k;
}

int upperKey(int k) {
    if (k >= 'a' && k <= 'z') return k - 'a' + 'A';
    return k;
}

std::string upperText(std::string_view text) {
    std::string r(text);
    for (char& c : r) c = static_cast<char>(upperKey(static_cast<unsigned char>(c)));
    return r;
}

std::string inputLine(Screen& screen, Keyboard& kb, std::string_view prompt, bool questionMark) {
    screen.print(prompt);
    if (questionMark) screen.print("? ");
    std::string line;
    int startRow = screen.row(), startCol = screen.col();
    // Tied to scope so that the cursor is hidden again even when getKey throws EndOfInput out of
    // the loop.
    struct CursorShown {
        Keyboard& kb;
        explicit CursorShown(Keyboard& k) : kb(k) { kb.showCursor(true); }
        ~CursorShown() { kb.showCursor(false); }
    } cursor(kb);
    for (;;) {
        int k = kb.getKey();
        if (k == key::enter || k == '\n') break;
        if (k == key::backspace || k == 127) {
            if (!line.empty()) {
                line.pop_back();
                // Rub out the last echoed character.
                int pos = startCol - 1 + static_cast<int>(line.size());
                // pos counts columns from 0 at the left edge of startRow, so long entries wrap.
                // With 80 columns, startCol 78 and 5 characters left, pos is 82: one row down,
                // column 3.
                int r = startRow + pos / screenCols, c = pos % screenCols + 1;
                if (r <= screenRows) {
                    screen.blank(r, c, 1);
                    screen.locate(r, c);
                }
            }
            continue;
        }
        // Enter and Backspace are handled above, so they still work once the line holds 250
        // characters. The range test drops control keys, key::none and key::right.
        if (k < 32 || k > 255 || line.size() >= 250) continue;
        line.push_back(static_cast<char>(k));
        screen.print(std::string(1, static_cast<char>(k)));
    }
    screen.newline();
    return line;
}

bool parseNumber(std::string_view text, double& out) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    std::string_view t = text.substr(i, n - i);
    if (t.empty()) {
        out = 0;
        return true;
    }
    std::size_t j = 0;
    if (t[j] == '+' || t[j] == '-') ++j;
    bool digits = false, point = false;
    for (; j < t.size(); ++j) {
        if (std::isdigit(static_cast<unsigned char>(t[j])))
            digits = true;
        else if (t[j] == '.' && !point)
            point = true;
        else
            return false;
    }
    // Refuses a lone sign or point, such as "-" or "."; "5." and ".5" pass.
    if (!digits) return false;
    // strtod needs a terminated string, which a view does not promise. The scan has already
    // refused exponents, hex and "inf", which strtod would accept.
    out = std::strtod(std::string(t).c_str(), nullptr);
    return true;
}

double inputNumber(Screen& screen, Keyboard& kb, std::string_view prompt) {
    for (;;) {
        std::string line = inputLine(screen, kb, prompt);
        double v = 0;
        if (parseNumber(line, v)) return v;
        screen.printLine("Redo from start");
    }
}

} // namespace duv
