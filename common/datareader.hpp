#pragma once
// Reader of the data files' item encoding: items separated by commas or line ends (CR LF or
// LF), leading blanks skipped, texts in double quotes when they hold a comma or leading
// blanks, numbers in decimal (sign and point allowed).
//
// One text rule for every file: an unquoted text loses its trailing blanks, a quoted one is
// taken as it stands between the quotes, and an empty line (or nothing between two commas)
// is an empty text. A number skips the line ends before it.
#include "common/errors.hpp"
#include "common/files.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace duv {

// A data file could not be read: missing, short, or malformed. what() is the full message,
// e.g. "File not found GAME.DAT" or "Input past end of file TEAM1.TM".
struct DataError : FatalError {
    using FatalError::FatalError;
};

class DataReader {
  public:
    // Opens the file; throws DataError("File not found <name>") when it cannot be read, and
    // names it when it is not a regular file or holds more than maxDataFileBytes
    // (readLimitedFile). `displayName` is the name used in messages (defaults to the file
    // name); `links` says whether a link at the file's name is followed.
    explicit DataReader(const std::filesystem::path& path, std::string displayName = {},
                        Links links = Links::followed);
    // Read from text already in memory (tests).
    static DataReader fromText(std::string text, std::string displayName);

    std::string readText();
    // A decimal number; one beyond the range of a 32-bit float is refused ("out of range").
    float readNumber();
    // A number rounded half to even; refused ("out of range") outside -32768..32767.
    std::int16_t readInt16(std::string_view field = "a table value");
    // `count` numbers read as readInt16 reads each; a statistics line (" 7 \r\n") at once.
    void readInt16s(std::int16_t* out, int count, std::string_view field);
    int readInt(int lo, int hi, std::string_view field); // a count or index, range-checked
    bool atEnd() const;                                  // only blanks and line ends remain
    int itemsRead() const { return items_; }
    const std::string& name() const { return name_; }

    // Statistics files (STATS.DAT and season files) hold one item per line: a text runs to
    // the end of its line without its leading blanks, commas included. A text that begins
    // with a double quote is a quoted text as in every other file (what follows its closing
    // quote on the line is dropped); an unquoted one loses its trailing blanks.
    std::string readLine();

    // Message for an item out of range: "Value out of range in <file> at item <n>: <item>
    // (<what>)".
    [[noreturn]] void outOfRange(std::string_view item, std::string_view what) const;

  private:
    DataReader() = default;
    // The item as it stands in the text (valid as long as the reader).
    std::string_view rawItem(bool& quoted, bool number);
    float readNumber(std::string_view& item); // also gives the item as read
    // The general path of readNumber: any decimal number, and the messages. Kept apart so the
    // usual whole number is read without its weight.
    [[gnu::noinline]] float readAnyNumber(std::string_view& item);
    [[noreturn]] void pastEnd() const;
    void separatorRead(); // consumes the separator after an item (a comma or a line end)

    std::string text_;
    std::size_t pos_ = 0;
    std::string name_;
    int items_ = 0;
};

// A text as an item of a data file: in double quotes when it holds a comma or begins or ends
// with a blank (read back unquoted it would lose them), else as it stands. Only texts that
// textItemFault accepts read back unchanged.
std::string textItem(std::string_view text);
// Why no item can carry `text` (a line break; a double quote at its start, or inside a text
// that must be quoted), or empty when every reader gives textItem's item back unchanged.
std::string_view textItemFault(std::string_view text);

// The largest whole number a 32-bit float holds together with every whole number below it.
constexpr double maxExactWhole = 16777216.0;

// A whole number as the statistics files write it: a blank (or a minus sign), the decimal
// digits and one blank; always plain digits. Nothing for a value that is not whole or lies
// beyond maxExactWhole (such a value cannot be written so that it reads back the same).
std::optional<std::string> wholeNumberItem(double value);
// Whether wholeNumberItem writes `value`.
inline bool isWholeNumberItem(double value) {
    return std::fabs(value) <= maxExactWhole && value == std::floor(value);
}
// A number as numberText writes it and the line end CR LF, appended to `out` at once.
void appendNumberLine(std::string& out, double value);
// `count` statistics as the statistics files write them, each as appendNumberLine writes a
// whole number, appended at once.
void appendStatLines(std::string& out, const std::int16_t* values, int count);

} // namespace duv
