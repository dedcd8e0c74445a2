#include "common/screen.hpp"

#include "common/rounding.hpp"

#include <cmath>
#include <cstdio>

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
    ++scrolls_;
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
    for (char ch : text) {
        if (ch == '\n')
            newline();
        else
            putChar(static_cast<std::uint8_t>(ch));
    }
    touched();
}

void Screen::printLine(std::string_view text) {
    print(text);
    newline();
    touched();
}

void Screen::printNumber(double value) {
    print(numberText(value));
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

std::string numberText(double value) {
    // Whole numbers print without a decimal point; others with up to 7 significant digits
    // as single precision does.
    std::string digits;
    double mag = std::fabs(value);
    if (mag == std::floor(mag) && mag < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", mag);
        digits = buf;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.7g", mag);
        digits = buf;
        if (digits.rfind("0.", 0) == 0) digits.erase(0, 1); // .5 as BASIC prints it
    }
    return std::string(value < 0 ? "-" : " ") + digits + " ";
}

} // namespace duv
