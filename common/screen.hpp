#pragma once
// The 80x25 text screen. This buffer is the single truth of what is shown; a backend mirrors
// it to a real terminal. Characters are code page 437 bytes (179 is the vertical line, 26 and
// 27 the arrows); rows and columns count from 1 as the screen layouts do.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace duv {

constexpr int screenRows = 25;
constexpr int screenCols = 80;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;    // 0..15
    std::uint8_t bg = 0;    // 0..7
    std::uint8_t spare = 0; // always 0: four bytes a cell copy as one word
    bool operator==(const Cell&) const = default;
};

// Code page 437 characters used by the screens.
namespace cp437 {
constexpr char vline = static_cast<char>(179);
constexpr char rightArrow = static_cast<char>(26);
constexpr char leftArrow = static_cast<char>(27);
} // namespace cp437

class Screen {
  public:
    Screen();

    void clear(); // blank with the current colours, cursor to 1,1
    void locate(int row, int col) {
        row_ = row < 1 ? 1 : row > screenRows ? screenRows : row;
        col_ = col < 1 ? 1 : col > screenCols ? screenCols : col;
    }
    void color(int fg) { fg_ = static_cast<std::uint8_t>(fg & 15); }
    void color(int fg, int bg) {
        fg_ = static_cast<std::uint8_t>(fg & 15);
        bg_ = static_cast<std::uint8_t>(bg & 7);
    }
    // The cursor exactly as it stands, a pending wrap included (column 81), to be put back.
    struct Cursor {
        int row = 1, col = 1;
    };
    Cursor cursor() const { return {row_, col_}; }
    void setCursor(Cursor c) {
        row_ = c.row < 1 ? 1 : c.row > screenRows ? screenRows : c.row;
        col_ = c.col < 1 ? 1 : c.col > screenCols + 1 ? screenCols + 1 : c.col;
    }
    int row() const { return row_; }
    int col() const { return col_ > screenCols ? screenCols : col_; }
    int fg() const { return fg_; }
    int bg() const { return bg_; }

    // Write text at the cursor; the cursor advances and wraps after column 80. The screen
    // scrolls only when a line ends on row 25 and more follows.
    void print(std::string_view text) {
        if (blind_) {
            if (unwatched_) return;
            // Blind, text that stays on the row only moves the cursor.
            if (text.size() <= static_cast<std::size_t>(screenCols + 1 - col_) &&
                (text.empty() || std::memchr(text.data(), '\n', text.size()) == nullptr)) {
                col_ += static_cast<int>(text.size());
                return;
            }
        }
        write(text);
    }
    // Write text and end the line.
    void printLine(std::string_view text = {});
    void newline();
    // `count` copies of one character (a blank strip, a line).
    void printRepeated(char ch, int count);
    // A number as a blank or minus sign, its digits and one trailing blank (" 7 ").
    void printNumber(double value) {
        if (unwatched_) return;
        // Blind, a small whole number only moves the cursor by its length.
        if (blind_ && value > -1000 && value < 1000 && value == static_cast<int>(value) &&
            col_ + 5 <= screenCols + 1) {
            const int mag = value < 0 ? -static_cast<int>(value) : static_cast<int>(value);
            col_ += mag < 10 ? 3 : mag < 100 ? 4 : 5;
            return;
        }
        writeNumber(value);
    }
    // Advance to the next 14-column print zone (columns 1, 15, 29, 43, 57, 71).
    void nextZone();
    // Blank `count` cells from the cursor in the current colours (cursor unchanged).
    void blank(int row, int col, int count);

    const Cell& at(int row, int col) const { return cells_[(row - 1) * screenCols + (col - 1)]; }
    // The characters of one row as 80 bytes (trailing blanks kept).
    std::string rowText(int row) const;
    // The same with trailing blanks removed, handy in tests.
    std::string rowTrimmed(int row) const;
    // The characters of a range of a row.
    std::string textAt(int row, int col, int len) const;

    // Called after every change, so a backend can refresh a live terminal from time to time.
    std::function<void()> onChange;
    // Called by refresh(): a backend brings the terminal up to date at once.
    std::function<void()> onRefresh;
    // Show everything written so far now, not at the next pause: before work that may take
    // a while or end the program (saving, starting the other program).
    void refresh() {
        if (onRefresh) onRefresh();
    }

    // Incremented on every change; backends compare it to skip idle refreshes.
    std::uint64_t version() const { return version_; }
    // A stamp that changes whenever any cell of the row is written (even with what it held):
    // equal stamps mean the row has not been written in between.
    std::uint64_t rowStamp(int row) const { return rowStamps_[static_cast<std::size_t>(row - 1)]; }
    // How often the screen has scrolled since it was made.
    std::uint64_t scrolls() const { return scrolls_; }

    // A blind screen is one nobody sees (batch play): every write moves the cursor and sets
    // the colours exactly as on a seen screen, but no cell, row stamp or version changes, so
    // the cells keep what they held when the screen went blind. Drawing that only decorates
    // may skip itself on a blind screen as long as it leaves the cursor and colours as the
    // drawing would. A screen that sees again starts blank in the current colours.
    void setBlind(bool blind);
    bool blind() const { return blind_; }
    // An unwatched screen is a blind one whose cursor nobody reads either (batch play until its
    // last key): text, numbers, line ends, print zones and repeated characters leave the
    // cursor where it stands, so they cost next to nothing; locate, setCursor, clear and the
    // colours act as on any screen. Seeing again (setBlind(false)) ends it, from a blank screen.
    void setUnwatched();
    bool unwatched() const { return unwatched_; }

  private:
    void write(std::string_view text);
    void writeNumber(double value);
    void scrollUp();
    void moveOver(std::size_t count); // the cursor as `count` characters written move it
    void rowWritten(int row) { rowStamps_[static_cast<std::size_t>(row - 1)] = ++writes_; }
    void touched() {
        ++version_;
        if (onChange) onChange();
    }

    std::array<Cell, screenRows * screenCols> cells_;
    int row_ = 1;
    int col_ = 1; // 81 means "wrap pending": the next character starts a new line
    std::uint8_t fg_ = 7;
    std::uint8_t bg_ = 0;
    std::uint64_t version_ = 0;
    std::uint64_t scrolls_ = 0;
    std::uint64_t writes_ = 0;
    std::array<std::uint64_t, screenRows> rowStamps_{};
    bool blind_ = false;
    bool unwatched_ = false; // only while blind
};

// Format a number as the screens and data files print it: " 7 ", "-4 ", " 0 ".
std::string numberText(double value);
// The same into `buf` (at least numberTextMax bytes) without allocating; returns the length.
constexpr int numberTextMax = 40;
int formatNumber(double value, char* buf);

} // namespace duv
