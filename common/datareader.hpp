#pragma once
// Reader of the data files' item encoding: items separated by commas or line ends (CR LF or
// LF), leading blanks skipped, texts in double quotes when they hold a comma or leading
// blanks, numbers in decimal (sign and point allowed).
#include "common/errors.hpp"

#include <cstdint>
#include <filesystem>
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
    // Opens the file; throws DataError("File not found <name>") when it cannot be read.
    // `displayName` is the name used in messages (defaults to the file name).
    explicit DataReader(const std::filesystem::path& path, std::string displayName = {});
    // Read from text already in memory (tests).
    static DataReader fromText(std::string text, std::string displayName);

    std::string readText();
    float readNumber();
    std::int16_t readInt16();                            // a number rounded half to even
    int readInt(int lo, int hi, std::string_view field); // a count or index, range-checked
    bool atEnd() const;                                  // only blanks and line ends remain
    int itemsRead() const { return items_; }
    const std::string& name() const { return name_; }

    // Statistics files (STATS.DAT and season files) hold one item per line: a text runs to
    // the end of its line without its leading blanks, commas and quotes included.
    std::string readLine();

  private:
    DataReader() = default;
    std::string rawItem(bool& quoted);
    [[noreturn]] void pastEnd() const;

    std::string text_;
    std::size_t pos_ = 0;
    std::string name_;
    int items_ = 0;
};

} // namespace duv
