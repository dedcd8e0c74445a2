/*
 * Keeps a grid of coloured character cells and a cursor counted from 1, and turns text, numbers,
 * tab zones and repeated characters into cell writes in the current colours. Output runs from the
 * cursor, wraps at the right edge and scrolls at the bottom row; a full row leaves the cursor one
 * column past the edge, and the wrap waits for the next character. While blind, output moves the
 * cursor and counts scrolls but leaves the cells alone; while unwatched, which implies blind, line
 * ends and zones are skipped as well. Writes that reach the cells report the rows through
 * rowWritten and then call touched.
 */
#include "common/screen.hpp"

#include "common/rounding.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace duv {

namespace {

// Cells are written as whole 32-bit words: the colours of a run are fixed, only the character
// changes. (Cell is four bytes, the character first.)
static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);

// The fourth byte is fixed at 0, so equal character and colours give equal words.
std::uint32_t cellWord(std::uint8_t ch, std::uint8_t fg, std::uint8_t bg) {
    return std::bit_cast<std::uint32_t>(Cell{ch, fg, bg, 0});
}

// The word of a cell holding `ch` in the colours of `colours` (a cellWord with character 0).
std::uint32_t withChar(std::uint32_t colours, std::uint8_t ch) {
    // The character is the first byte in memory, which is the low byte of the word on a
    // little-endian machine and the high byte otherwise. The or works only because that byte is
    // still 0 in the colours word.
    if constexpr (std::endian::native == std::endian::little)
        return colours | ch;
    else
        return colours | (std::uint32_t{ch} << 24);
}

// memcpy writes the word without treating a Cell as an integer object, which the aliasing rules
// forbid.
void storeCell(Cell* to, std::uint32_t word) {
    std::memcpy(static_cast<void*>(to), &word, sizeof word);
}

void fillCells(Cell* to, std::size_t n, std::uint32_t word) {
    // Whole blocks copied from one block made once: a few wide copies instead of a store a
    // cell (a clear fills the 2000 cells of the screen).
    constexpr std::size_t block = 64;
    std::uint32_t words[block];
    std::fill(words, words + block, word);
    for (; n >= block; n -= block, to += block)
        std::memcpy(static_cast<void*>(to), words, sizeof words);
    // Fewer than 64 cells are left here: a row of 80 is one block and then 16 cells. With n at 0
    // nothing is copied.
    std::memcpy(static_cast<void*>(to), words, n * sizeof word);
}

} // namespace

Screen::Screen() {
    clear();
}

void Screen::setUnwatched() {
    setBlind(true);
    unwatched_ = true;
}

// Leaving blind mode also ends unwatched, and blanks the cells but keeps the cursor where it is. A
// call that changes nothing returns before the blanking, so it cannot wipe a screen in use.
void Screen::setBlind(bool blind) {
    if (!blind) unwatched_ = false;
    if (blind == blind_) return;
    blind_ = blind;
    if (blind) return;
    // What was written while blind is not in the cells: start from a blank screen.
    const std::uint32_t word = cellWord(' ', fg_, bg_);
    fillCells(cells_.data(), cells_.size(), word);
    for (int r = 1; r <= screenRows; ++r) rowWritten(r);
    touched();
}

// Moves the cursor as writing count characters would, with the same late wrap. On 80 columns, 5
// characters from column 79 take 2 to reach column 81, then a newline, and the other 3 end at
// column 4.
void Screen::moveOver(std::size_t count) {
    while (count > 0) {
        if (col_ > screenCols) newline();
        const std::size_t n = std::min(count, static_cast<std::size_t>(screenCols + 1 - col_));
        col_ += static_cast<int>(n);
        count -= n;
    }
}

void Screen::clear() {
    if (blind_) {
        row_ = 1;
        col_ = 1;
        return;
    }
    fillCells(cells_.data(), cells_.size(), cellWord(' ', fg_, bg_));
    for (int r = 1; r <= screenRows; ++r) rowWritten(r);
    row_ = 1;
    col_ = 1;
    touched();
}

// Counts the scroll even when blind. The copy runs forward onto earlier cells, so the overlapping
// ranges are fine, and the freed bottom row takes the current colours.
void Screen::scrollUp() {
    ++scrolls_;
    if (blind_) return;
    for (int r = 1; r <= screenRows; ++r) rowWritten(r);
    std::copy(cells_.begin() + screenCols, cells_.end(), cells_.begin());
    fillCells(&cells_[static_cast<std::size_t>((screenRows - 1) * screenCols)], screenCols,
              cellWord(' ', fg_, bg_));
}

void Screen::newline() {
    if (unwatched_) return;
    col_ = 1;
    if (row_ == screenRows)
        scrollUp();
    else
        ++row_;
}

void Screen::write(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    if (blind_) {
        for (;;) {
            const void* line = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (line == nullptr) {
                moveOver(static_cast<std::size_t>(end - p));
                return;
            }
            const char* const at = static_cast<const char*>(line);
            moveOver(static_cast<std::size_t>(at - p));
            newline();
            p = at + 1;
        }
    }
    const std::uint32_t colours = cellWord(0, fg_, bg_);
    while (p != end) {
        if (*p == '\n') {
            newline();
            ++p;
            continue;
        }
        // Wrapping here and not when the row fills means that a full row followed by a line feed
        // advances one row, not two.
        if (col_ > screenCols) newline();
        // The characters that fit on the current row, up to a line end.
        rowWritten(row_);
        Cell* const row = &cells_[static_cast<std::size_t>((row_ - 1) * screenCols)];
        Cell* to = row + (col_ - 1);
        const std::size_t room = static_cast<std::size_t>(screenCols + 1 - col_);
        // The lengths are compared first so that p + room is formed only when it lies within the
        // text.
        const char* const stop = static_cast<std::size_t>(end - p) < room ? end : p + room;
        for (; p != stop && *p != '\n'; ++p, ++to)
            storeCell(to, withChar(colours, static_cast<std::uint8_t>(*p)));
        col_ = static_cast<int>(to - row) + 1;
    }
    touched();
}

void Screen::printRepeated(char ch, int count) {
    if (blind_) {
        // While unwatched, newline leaves the column alone, so moveOver could never get off a full
        // row; hence the test.
        if (count > 0 && !unwatched_) moveOver(static_cast<std::size_t>(count));
        return;
    }
    const std::uint32_t word = cellWord(static_cast<std::uint8_t>(ch), fg_, bg_);
    if (count == 1 && col_ <= screenCols) { // one line character: the most common case
        rowWritten(row_);
        storeCell(&cells_[static_cast<std::size_t>((row_ - 1) * screenCols + (col_ - 1))], word);
        ++col_;
        touched();
        return;
    }
    while (count > 0) {
        if (col_ > screenCols) newline();
        const int n = std::min(count, screenCols + 1 - col_);
        rowWritten(row_);
        fillCells(&cells_[static_cast<std::size_t>((row_ - 1) * screenCols + (col_ - 1))],
                  static_cast<std::size_t>(n), word);
        col_ += n;
        count -= n;
    }
    touched();
}

void Screen::printLine(std::string_view text) {
    print(text);
    newline();
    if (!blind_) touched();
}

void Screen::writeNumber(double value) {
    if (blind_) {
        // Only the length counts: a sign place, the digits and a blank for a whole number.
        const double mag = std::fabs(value);
        // The range test comes first because converting a double too large for the integer type is
        // undefined; a NaN fails it too. For 42 the cursor moves 4 places, the length of " 42 "
        // from formatNumber. Other values are formatted in full below.
        if (mag < 1e9 && mag == static_cast<double>(static_cast<std::uint32_t>(mag))) {
            std::size_t digits = 1;
            for (auto n = static_cast<std::uint32_t>(mag); n >= 10; n /= 10) ++digits;
            moveOver(digits + 2);
            return;
        }
    }
    char buf[numberTextMax];
    print(std::string_view(buf, static_cast<std::size_t>(formatNumber(value, buf))));
}

void Screen::nextZone() {
    if (unwatched_) return;
    if (col_ > screenCols) {
        newline();
        return;
    }
    // Zones start at columns 1, 15, 29, 43, 57 and 71. From column 14 the next is 15; from 71 it
    // would be 85, so a new line starts instead. Cells skipped over keep their contents.
    int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (next > 71 || next > screenCols) {
        newline();
        return;
    }
    col_ = next;
}

// Clips at the right edge and leaves the cursor where it is. The row and column are not checked,
// so they must lie on the screen.
void Screen::blank(int row, int col, int count) {
    if (blind_) return;
    const int n = std::min(count, screenCols + 1 - col);
    if (n > 0) {
        rowWritten(row);
        fillCells(&cells_[static_cast<std::size_t>((row - 1) * screenCols + (col - 1))],
                  static_cast<std::size_t>(n), cellWord(' ', fg_, bg_));
    }
    touched();
}

std::string Screen::rowText(int row) const {
    std::string s(screenCols, ' ');
    for (int c = 1; c <= screenCols; ++c) s[c - 1] = static_cast<char>(at(row, c).ch);
    return s;
}

std::string Screen::rowTrimmed(int row) const {
    std::string s = rowText(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Screen::textAt(int row, int col, int len) const {
    return rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(len));
}

// Writes a sign place, the digits and a closing blank, and returns the length; no terminating zero
// is added. buf must hold numberTextMax characters.
int formatNumber(double value, char* buf) {
    // Whole numbers print without a decimal point; others with up to 7 significant digits
    // as single precision does (".5" for 0.5, as BASIC prints it).
    char* out = buf;
    *out++ = value < 0 ? '-' : ' ';
    const double mag = std::fabs(value);
    // Keeps one character back for the closing blank.
    char* const limit = buf + numberTextMax - 1;
    if (mag < 1000 && mag == static_cast<double>(static_cast<int>(mag))) {
        // The usual case (yards, downs, scores): up to three digits.
        const int n = static_cast<int>(mag);
        if (n >= 100) *out++ = static_cast<char>('0' + n / 100);
        // Testing n and not the digit keeps inner zeros: 305 gives 3, 0, 5.
        if (n >= 10) *out++ = static_cast<char>('0' + n / 10 % 10);
        *out++ = static_cast<char>('0' + n % 10);
    } else if (mag < 4294967295.0 && mag == static_cast<double>(static_cast<std::uint32_t>(mag))) {
        out = std::to_chars(out, limit, static_cast<std::uint32_t>(mag)).ptr;
    } else if (mag == std::floor(mag) && mag < 1e15) {
        out = std::to_chars(out, limit, static_cast<std::uint64_t>(mag)).ptr;
    } else {
        // Fractions, whole numbers from 1e15 up, infinities and NaN end here. For 0.25 the text
        // "0.25" loses its leading zero by moving ".25" one place left, after the sign already
        // written.
        char* start = out;
        out = std::to_chars(out, limit, mag, std::chars_format::general, 7).ptr;
        if (out - start >= 2 && start[0] == '0' && start[1] == '.') {
            std::memmove(start, start + 1, static_cast<std::size_t>(out - start - 1));
            --out;
        }
    }
    *out++ = ' ';
    return static_cast<int>(out - buf);
}

std::string numberText(double value) {
    char buf[numberTextMax];
    return std::string(buf, static_cast<std::size_t>(formatNumber(value, buf)));
}

} // namespace duv
