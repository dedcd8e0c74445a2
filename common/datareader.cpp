#include "common/datareader.hpp"

#include "common/rounding.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace duv {

DataReader::DataReader(const std::filesystem::path& path, std::string displayName) {
    name_ = displayName.empty() ? path.filename().string() : std::move(displayName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw DataError("File not found " + name_);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("File not found " + name_);
    std::ostringstream ss;
    ss << in.rdbuf();
    text_ = ss.str();
}

DataReader DataReader::fromText(std::string text, std::string displayName) {
    DataReader r;
    r.text_ = std::move(text);
    r.name_ = std::move(displayName);
    return r;
}

void DataReader::pastEnd() const {
    throw DataError("Input past end of file " + name_);
}

bool DataReader::atEnd() const {
    for (std::size_t i = pos_; i < text_.size(); ++i) {
        char c = text_[i];
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\x1a') return false;
    }
    return true;
}

// One item: skips leading blanks (and a line end left from the previous item), then reads a
// quoted text or everything up to the next comma or line end. Consumes the separator.
std::string DataReader::rawItem(bool& quoted) {
    quoted = false;
    // Skip blanks and empty line ends before the item.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\n'))
        ++pos_;
    if (pos_ >= text_.size() || text_[pos_] == '\x1a') pastEnd();
    std::string item;
    if (text_[pos_] == '"') {
        quoted = true;
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n' &&
               text_[pos_] != '\r')
            item.push_back(text_[pos_++]);
        if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
        // Skip to the separator.
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    } else {
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' &&
               text_[pos_] != '\r')
            item.push_back(text_[pos_++]);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    }
    if (pos_ < text_.size()) {
        if (text_[pos_] == ',')
            ++pos_;
        else if (text_[pos_] == '\r') {
            ++pos_;
            if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        } else if (text_[pos_] == '\n')
            ++pos_;
    }
    ++items_;
    return item;
}

std::string DataReader::readText() {
    bool quoted;
    return rawItem(quoted);
}

float DataReader::readNumber() {
    bool quoted;
    std::string item = rawItem(quoted);
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    bool digits = false, point = false, ok = !quoted;
    for (; ok && i < item.size(); ++i) {
        char c = item[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            ok = false;
    }
    if (!ok || !digits)
        throw DataError("Bad number in " + name_ + " at item " + std::to_string(items_) + ": \"" +
                        item + "\"");
    // from_chars rounds exactly as strtof does (to nearest) and is much cheaper; it takes no
    // '+' sign, and anything it leaves over goes to strtof.
    const char* first = item.data() + (item[0] == '+' ? 1 : 0);
    const char* last = item.data() + item.size();
    float value = 0;
    if (auto [end, ec] = std::from_chars(first, last, value); ec == std::errc{} && end == last)
        return value;
    return std::strtof(item.c_str(), nullptr);
}

std::int16_t DataReader::readInt16() {
    return roundInt16(readNumber());
}

int DataReader::readInt(int lo, int hi, std::string_view field) {
    float v = readNumber();
    long r = roundHalfEven(v);
    if (r < lo || r > hi)
        throw DataError("Value out of range in " + name_ + " at item " + std::to_string(items_) +
                        " (" + std::string(field) + " must be " + std::to_string(lo) + ".." +
                        std::to_string(hi) + ")");
    return static_cast<int>(r);
}

std::string DataReader::readLine() {
    // Skip a line end left by the previous item and leading blanks.
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size() || text_[pos_] == '\x1a') pastEnd();
    std::string item;
    while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r')
        item.push_back(text_[pos_++]);
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++items_;
    return item;
}

} // namespace duv
