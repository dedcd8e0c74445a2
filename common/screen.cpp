#include "common/screen.hpp"

#include "common/rounding.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace duv {

Screen::Screen() {
    clear();
}

void Screen::touched() {
    ++version_;
    if (onChange) onChange();
}

void Screen::clear() {
    for (auto& c : cells_) c = Cell{' ', fg_, bg_};
    row_ = 1;
    col_ = 1;
    touched();
}

void Screen::locate(int row, int col) {
    if (row < 1) row = 1;
    if (row > screenRows) row = screenRows;
    if (col < 1) col = 1;
    if (col > screenCols) col = screenCols;
    row_ = row;
    col_ = col;
}

void Screen::color(int fg) {
    fg_ = static_cast<std::uint8_t>(fg & 15);
}

void Screen::color(int fg, int bg) {
    fg_ = static_cast<std::uint8_t>(fg & 15);
    bg_ = static_cast<std::uint8_t>(bg & 7);
}

void Screen::scrollUp() {
    for (int r = 1; r < screenRows; ++r)
        for (int c = 1; c <= screenCols; ++c)
            cells_[(r - 1) * screenCols + (c - 1)] = cells_[r * screenCols + (c - 1)];
    for (int c = 1; c <= screenCols; ++c)
        cells_[(screenRows - 1) * screenCols + (c - 1)] = Cell{' ', fg_, bg_};
}

void Screen::newline() {
    col_ = 1;
    if (row_ == screenRows)
        scrollUp();
    else
        ++row_;
}

void Screen::putChar(std::uint8_t ch) {
    if (col_ > screenCols) newline();
    cells_[(row_ - 1) * screenCols + (col_ - 1)] = Cell{ch, fg_, bg_};
    ++col_;
}

void Screen::print(std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        if (*p == '\n') {
            newline();
            ++p;
            continue;
        }
        if (col_ > screenCols) newline();
        // The run of characters that fits on the current row, up to a line end.
        std::size_t room = static_cast<std::size_t>(screenCols + 1 - col_);
        std::size_t n = std::min(room, static_cast<std::size_t>(end - p));
        if (const void* nl = std::memchr(p, '\n', n))
            n = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
        Cell* cell = &cells_[static_cast<std::size_t>((row_ - 1) * screenCols + (col_ - 1))];
        for (std::size_t i = 0; i < n; ++i)
            cell[i] = Cell{static_cast<std::uint8_t>(p[i]), fg_, bg_};
        col_ += static_cast<int>(n);
        p += n;
    }
    touched();
}

void Screen::printRepeated(char ch, int count) {
    for (int i = 0; i < count; ++i) {
        if (col_ > screenCols) newline();
        cells_[static_cast<std::size_t>((row_ - 1) * screenCols + (col_ - 1))] =
            Cell{static_cast<std::uint8_t>(ch), fg_, bg_};
        ++col_;
    }
    touched();
}

void Screen::printLine(std::string_view text) {
    print(text);
    newline();
    touched();
}

void Screen::printNumber(double value) {
    char buf[numberTextMax];
    print(std::string_view(buf, static_cast<std::size_t>(formatNumber(value, buf))));
}

void Screen::nextZone() {
    if (col_ > screenCols) {
        newline();
        return;
    }
    int next = ((col_ - 1) / 14 + 1) * 14 + 1;
    if (next > 71 || next > screenCols) {
        newline();
        return;
    }
    col_ = next;
}

void Screen::blank(int row, int col, int count) {
    for (int i = 0; i < count && col + i <= screenCols; ++i)
        cells_[(row - 1) * screenCols + (col + i - 1)] = Cell{' ', fg_, bg_};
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

int formatNumber(double value, char* buf) {
    // Whole numbers print without a decimal point; others with up to 7 significant digits
    // as single precision does (".5" for 0.5, as BASIC prints it).
    char* out = buf;
    *out++ = value < 0 ? '-' : ' ';
    double mag = std::fabs(value);
    char* limit = buf + numberTextMax - 1;
    if (mag == std::floor(mag) && mag < 1e15) {
        out = std::to_chars(out, limit, static_cast<std::uint64_t>(mag)).ptr;
    } else {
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
