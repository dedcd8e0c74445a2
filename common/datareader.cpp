#include "common/datareader.hpp"

#include "common/files.hpp"
#include "common/rounding.hpp"
#include "common/screen.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace duv {

DataReader::DataReader(const std::filesystem::path& path, std::string displayName, Links links) {
    name_ = shownFileName(displayName.empty() ? path.filename().string() : displayName);
    text_ = readLimitedFile(path, name_, maxDataFileBytes, "a data file", links);
}

DataReader DataReader::fromText(std::string text, std::string displayName) {
    DataReader r;
    r.text_ = std::move(text);
    r.name_ = shownFileName(displayName);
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

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}
} // namespace

// One item: skips leading blanks (for a number also the line ends before it), then reads a
// quoted text or everything up to the next comma or line end. Consumes the separator. For a
// text an empty line or an empty field between commas is an empty item.
std::string_view DataReader::rawItem(bool& quoted, bool number) {
    quoted = false;
    while (pos_ < text_.size() && (isBlank(text_[pos_]) || (number && isLineEnd(text_[pos_]))))
        ++pos_;
    if (pos_ >= text_.size() || text_[pos_] == '\x1a') pastEnd();
    std::string_view item;
    if (text_[pos_] == '"') {
        quoted = true;
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && !isLineEnd(text_[pos_])) ++pos_;
        item = std::string_view(text_).substr(start, pos_ - start);
        if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
        // Skip to the separator.
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && isBlank(text_[end - 1])) --end;
        item = std::string_view(text_).substr(start, end - start);
    }
    separatorRead();
    return item;
}

void DataReader::separatorRead() {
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
}

std::string DataReader::readText() {
    bool quoted;
    return std::string(rawItem(quoted, false));
}

void DataReader::outOfRange(std::string_view item, std::string_view what) const {
    throw DataError("Value out of range in " + name_ + " at item " + std::to_string(items_) + ": " +
                    quotedItem(item) + " (" + std::string(what) + ")");
}

namespace {
// The item's float, or nothing when the text is not a decimal number.
bool parseNumber(std::string_view item, float& value, bool& tooLarge) {
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < item.size(); ++i) {
        char c = item[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    if (!digits) return false;
    // from_chars rounds exactly as strtof does (to nearest) and is much cheaper; it takes no
    // '+' sign, and what it cannot take (a value out of range) goes to strtof.
    const char* first = item.data() + (item[0] == '+' ? 1 : 0);
    const char* last = item.data() + item.size();
    if (auto [end, ec] = std::from_chars(first, last, value); ec == std::errc{} && end == last) {
        tooLarge = false;
        return true;
    }
    value = std::strtof(std::string(item).c_str(), nullptr);
    tooLarge = !std::isfinite(value);
    return true;
}
} // namespace

float DataReader::readNumber() {
    std::string_view item;
    return readNumber(item);
}

float DataReader::readNumber(std::string_view& item) {
    // The usual item, read straight from the text: a sign and up to nine digits, then blanks
    // and the separator. It reads exactly as the general path below would read it; anything
    // else goes there.
    const char* const base = text_.data();
    const char* const e = base + text_.size();
    const char* p = base + pos_;
    while (p != e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    const char* const start = p;
    const bool minus = p != e && *p == '-';
    if (p != e && (minus || *p == '+')) ++p;
    const char* const digits = p;
    std::int32_t n = 0;
    for (; p != e && p - digits < 9 && static_cast<unsigned char>(*p - '0') <= 9; ++p)
        n = n * 10 + (*p - '0');
    if (p != digits) {
        const char* end = p; // a tenth digit is no separator: the general path takes it
        while (end != e && (*end == ' ' || *end == '\t')) ++end;
        if (end == e || *end == ',' || *end == '\r' || *end == '\n') {
            item = std::string_view(start, static_cast<std::size_t>(p - start));
            pos_ = static_cast<std::size_t>(end - base);
            separatorRead();
            return minus ? (n == 0 ? -0.0f : static_cast<float>(-n)) : static_cast<float>(n);
        }
    }
    return readAnyNumber(item);
}

float DataReader::readAnyNumber(std::string_view& item) {
    bool quoted;
    item = rawItem(quoted, true);
    float v = 0;
    bool tooLarge = false;
    if (quoted || !parseNumber(item, v, tooLarge))
        throw DataError("Bad number in " + name_ + " at item " + std::to_string(items_) + ": " +
                        quotedItem(item));
    if (tooLarge) outOfRange(item, "a number must lie within the range of a 32-bit float");
    return v;
}

std::int16_t DataReader::readInt16(std::string_view field) {
    // The usual item, read straight from the text: a minus sign and up to five digits within
    // range, then blanks and the separator. It gives what the general path below gives for it;
    // anything else goes there.
    const char* const base = text_.data();
    const char* const e = base + text_.size();
    const char* p = base + pos_;
    while (p != e && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    const bool minus = p != e && *p == '-';
    const char* const digits = p + (minus ? 1 : 0);
    int n = 0;
    for (p = digits; p != e && p - digits < 5 && static_cast<unsigned char>(*p - '0') <= 9; ++p)
        n = n * 10 + (*p - '0');
    if (p != digits && n <= (minus ? 32768 : 32767)) {
        const char* end = p;
        while (end != e && (*end == ' ' || *end == '\t')) ++end;
        if (end == e || *end == ',' || *end == '\r' || *end == '\n') {
            pos_ = static_cast<std::size_t>(end - base);
            separatorRead();
            return static_cast<std::int16_t>(minus ? -n : n);
        }
    }
    std::string_view item;
    float v = readNumber(item);
    if (auto r = roundedIfFits<std::int16_t>(v)) return *r;
    outOfRange(item, std::string(field) + " must be -32768..32767");
}

void DataReader::readInt16s(std::int16_t* out, int count, std::string_view field) {
    const char* const base = text_.data();
    const char* const e = base + text_.size();
    for (int i = 0; i < count; ++i) {
        // Most statistics are one digit on a line as the files write it (" 7 \r\n"); anything
        // else is read as readInt16 reads it.
        const char* const p = base + pos_;
        if (e - p >= 5 && p[0] == ' ' && static_cast<unsigned char>(p[1] - '0') <= 9 &&
            p[2] == ' ' && p[3] == '\r' && p[4] == '\n') {
            out[i] = static_cast<std::int16_t>(p[1] - '0');
            pos_ += 5;
            ++items_;
            continue;
        }
        out[i] = readInt16(field);
    }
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
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size() || text_[pos_] == '\x1a') pastEnd();
    std::string item;
    if (text_[pos_] == '"') {
        const std::size_t start = ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"' && !isLineEnd(text_[pos_])) ++pos_;
        item.assign(text_, start, pos_ - start);
        while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !isLineEnd(text_[pos_])) ++pos_;
        std::size_t end = pos_;
        while (end > start && isBlank(text_[end - 1])) --end;
        item.assign(text_, start, end - start);
    }
    separatorRead(); // the line end
    return item;
}

namespace {
bool needsQuotes(std::string_view text) {
    return text.find(',') != std::string_view::npos ||
           (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
}
} // namespace

std::string_view textItemFault(std::string_view text) {
    // One look at each character for what can matter (names are short and plain).
    bool lineBreak = false, quote = false;
    for (char c : text) {
        lineBreak |= c == '\r' || c == '\n';
        quote |= c == '"';
    }
    if (!lineBreak && !quote) return {};
    if (lineBreak) return "holds a line break";
    // A double quote opens a quoted text at the start of an item and closes one inside it;
    // anywhere else it is an ordinary character.
    if (!text.empty() && text.front() == '"') return "begins with a double quote";
    if (needsQuotes(text) && text.find('"') != std::string_view::npos)
        return "holds a double quote as well as a comma or an outer blank";
    return {};
}

std::optional<std::string> wholeNumberItem(double value) {
    if (!isWholeNumberItem(value)) return std::nullopt;
    return numberText(value);
}

void appendStatLines(std::string& out, const std::int16_t* values, int count) {
    const std::size_t at = out.size();
    out.resize(at + 9 * static_cast<std::size_t>(count)); // the longest: "-32768 \r\n"
    char* p = out.data() + at;
    for (int c = 0; c < count; ++c) {
        // Most statistics of most players are 0: four of them at a time while they are.
        if (c + 4 <= count) {
            std::uint64_t four;
            static_assert(sizeof four == 4 * sizeof values[0]);
            std::memcpy(&four, values + c, sizeof four);
            if (four == 0) {
                std::memcpy(p, " 0 \r\n 0 \r\n 0 \r\n 0 \r\n", 20);
                p += 20;
                c += 3;
                continue;
            }
        }
        const int value = values[c];
        if (value >= 0 && value < 10) {   // most of the others
            std::memcpy(p, "   \r\n", 5); // " d \r\n"
            p[1] = static_cast<char>('0' + value);
            p += 5;
            continue;
        }
        *p++ = value < 0 ? '-' : ' ';
        const unsigned magnitude =
            value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        p = std::to_chars(p, p + 5, magnitude).ptr;
        std::memcpy(p, " \r\n", 3);
        p += 3;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

void appendNumberLine(std::string& out, double value) {
    char buf[numberTextMax + 2];
    int n = formatNumber(value, buf);
    buf[n++] = '\r';
    buf[n++] = '\n';
    out.append(buf, static_cast<std::size_t>(n));
}

std::string textItem(std::string_view text) {
    if (!needsQuotes(text)) return std::string(text);
    return "\"" + std::string(text) + "\"";
}

} // namespace duv
