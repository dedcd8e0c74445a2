#pragma once
// A small writer of indented JSON text into one string, for the game record: the same bytes
// nlohmann's dump(2) writes for the same values (two blanks per level, "key": value, empty
// containers as {} and [], strings escaped as it escapes them), without building an object.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace duv {

// Writes into `out` from its end on, through room made ahead (grown by doubling), so every
// piece is a plain copy; finish() (or the destructor) cuts `out` to what was written.
class JsonWriter {
  public:
    JsonWriter(std::string& out, std::size_t expected = 4096) : out_(out), at_(out.size()) {
        out_.resize(at_ + expected);
    }
    ~JsonWriter() { finish(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void finish() { out_.resize(at_); }

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The next member of the open object; its value follows. `name` needs no escapes.
    JsonWriter& key(std::string_view name) {
        item(name.size() + 4);
        char* p = out_.data() + at_;
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        std::memcpy(p, "\": ", 3);
        at_ = static_cast<std::size_t>(p + 3 - out_.data());
        pendingKey_ = true;
        return *this;
    }

    void value(std::string_view text) {
        item(0);
        char* p = room(2 + 6 * text.size());
        commit(writeString(p, text));
    }
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool b) {
        item(0);
        b ? put("true", 4) : put("false", 5);
    }
    void value(int n) { number(n); }
    void value(std::uint64_t n) { number(n); }
    // tenths / 10 as nlohmann writes that double: "38.3", "40.0", "-0.5".
    void tenths(int tenths) {
        item(0);
        if (tenths < 0) {
            put("-", 1);
            tenths = -tenths;
        }
        char* p = room(16);
        p = std::to_chars(p, p + 12, tenths / 10).ptr;
        *p++ = '.';
        *p++ = static_cast<char>('0' + tenths % 10);
        commit(p);
    }
    // A value written by `write(writer, depth)` itself through room() and commit(), `depth`
    // being the level its members stand at (one more than the value's own).
    template <class Write> void rawValue(Write&& write) {
        item(0);
        write(*this, depth_ + 1);
    }

    // At least n bytes to write at the returned place; commit(end) keeps what was written.
    char* room(std::size_t n) {
        if (at_ + n > out_.size()) out_.resize(std::max(2 * out_.size(), at_ + n));
        return out_.data() + at_;
    }
    void commit(const char* end) { at_ = static_cast<std::size_t>(end - out_.data()); }
    void put(const char* bytes, std::size_t n) {
        std::memcpy(room(n), bytes, n);
        at_ += n;
    }
    // Writes `text` as a JSON string at p (room for 2 + 6 * size); returns its end.
    static char* writeString(char* p, std::string_view text) {
        static constexpr char hex[] = "0123456789abcdef";
        *p++ = '"';
        for (char ch : text) {
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x20 && byte != '"' && byte != '\\') {
                *p++ = ch;
                continue;
            }
            *p++ = '\\';
            switch (byte) {
            case '"': *p++ = '"'; break;
            case '\\': *p++ = '\\'; break;
            case '\b': *p++ = 'b'; break;
            case '\f': *p++ = 'f'; break;
            case '\n': *p++ = 'n'; break;
            case '\r': *p++ = 'r'; break;
            case '\t': *p++ = 't'; break;
            default:
                std::memcpy(p, "u00", 3);
                p[3] = hex[byte >> 4];
                p[4] = hex[byte & 15];
                p += 5;
            }
        }
        *p++ = '"';
        return p;
    }

  private:
    static constexpr std::string_view blanks =
        ",\n                                                                ";
    // Starts an item: nothing after a key; else ",\n" or "\n" and the indent. Makes room for
    // `more` bytes after it.
    void item(std::size_t more) {
        if (pendingKey_) { // the value of a member just named
            pendingKey_ = false;
            room(more);
            return;
        }
        if (depth_ == 0) {
            room(more);
            return;
        }
        const std::size_t skip = filled_[depth_] ? 0 : 1;
        const std::size_t n = 2 + 2 * static_cast<std::size_t>(depth_) - skip;
        filled_[depth_] = true;
        char* p = room(n + more);
        std::memcpy(p, blanks.data() + skip, n);
        at_ += n;
    }
    void open(char bracket) {
        item(1);
        out_[at_++] = bracket;
        ++depth_;
        filled_[depth_] = false;
    }
    void close(char bracket) {
        if (filled_[depth_]) {
            const std::size_t n = 1 + 2 * static_cast<std::size_t>(depth_ - 1);
            put(blanks.data() + 1, n);
        }
        --depth_;
        put(&bracket, 1);
    }
    template <class N> void number(N n) {
        item(24);
        char* p = out_.data() + at_;
        commit(std::to_chars(p, p + 24, n).ptr);
    }

    std::string& out_;
    std::size_t at_;
    int depth_ = 0;
    bool pendingKey_ = false;
    std::array<bool, 32> filled_{};
};

// Appends `text` (UTF-8) as a JSON string: \" \\ \b \f \n \r \t, the other bytes below 0x20
// as \u00XX (lower-case hex digits), everything else as it stands.
inline void appendJsonString(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + 2 + 6 * text.size());
    char* end = JsonWriter::writeString(out.data() + at, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace duv
