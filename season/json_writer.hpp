#pragma once
// A small writer of JSON text for the game record (season/game_record.hpp).
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duv {

// A small writer of JSON text, for the game record, without building an object. A container
// is written either in lines (each item on its own line, two blanks of indent per level,
// "key": value) or flat on one line ({"key":value,...}, as a compact dump writes it); a
// container opened inside a flat one is flat too. Strings are escaped as nlohmann escapes them.
class JsonWriter {
  public:
    // Appends to `out` as it goes, through a small buffer handed over whenever it fills (so
    // the text is copied a piece at a time while the piece is fresh, never as a whole);
    // `expected` is the room made in `out` at the start.
    explicit JsonWriter(std::string& out, std::size_t expected = 4096)
        : out_(out), buffer_(new char[size_]) {
        out_.reserve(out_.size() + expected);
    }
    ~JsonWriter() { finish(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Hands what was written so far to `out`.
    void finish() {
        out_.append(buffer_.get(), at_);
        at_ = 0;
    }

    void beginObject(bool flat = false) { open('{', flat); }
    void endObject() { close('}'); }
    void beginArray(bool flat = false) { open('[', flat); }
    void endArray() { close(']'); }

    // The next member of the open object; its value follows. `name` needs no escapes.
    JsonWriter& key(std::string_view name) {
        item(name.size() + 4);
        char* p = buffer_.get() + at_;
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        if (flat_[static_cast<std::size_t>(depth_)]) {
            std::memcpy(p, "\":", 2);
            p += 2;
        } else {
            std::memcpy(p, "\": ", 3);
            p += 3;
        }
        commit(p);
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
    // A value written by `write(writer)` itself through room() and commit().
    template <class Write> void rawValue(Write&& write) {
        item(0);
        write(*this);
    }

    // At least n bytes to write at the returned place; commit(end) keeps what was written.
    // (The place holds until the next call of room().)
    char* room(std::size_t n) {
        if (at_ + n > size_) makeRoom(n);
        return buffer_.get() + at_;
    }
    void commit(const char* end) { at_ = static_cast<std::size_t>(end - buffer_.get()); }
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
    static constexpr std::size_t maxDepth = 32;
    static constexpr std::string_view blanks =
        ",\n                                                                ";
    // Starts an item: nothing after a key; in a flat container a comma before all but the
    // first; else ",\n" or "\n" and the indent. Makes room for `more` bytes after it.
    void item(std::size_t more) {
        const auto d = static_cast<std::size_t>(depth_);
        if (pendingKey_) { // the value of a member just named
            pendingKey_ = false;
            room(more);
            return;
        }
        if (d == 0) {
            room(more);
            return;
        }
        const bool first = !filled_[d];
        filled_[d] = true;
        if (flat_[d]) {
            char* p = room(1 + more);
            if (!first) {
                *p = ',';
                ++at_;
            }
            return;
        }
        const std::size_t skip = first ? 1 : 0;
        const std::size_t n = 2 + 2 * d - skip;
        // Up to the fourth level the blanks are copied by one move of 16 bytes.
        char* p = room(std::max<std::size_t>(n, 16) + more);
        if (n <= 16)
            std::memcpy(p, blanks.data() + skip, 16);
        else
            std::memcpy(p, blanks.data() + skip, n);
        at_ += n;
    }
    void open(char bracket, bool flat) {
        if (static_cast<std::size_t>(depth_) + 1 >= maxDepth)
            throw std::logic_error("JSON nested too deep");
        const bool inFlat = flat_[static_cast<std::size_t>(depth_)];
        item(1);
        buffer_[at_++] = bracket;
        ++depth_;
        filled_[static_cast<std::size_t>(depth_)] = false;
        flat_[static_cast<std::size_t>(depth_)] = flat || inFlat;
    }
    void close(char bracket) {
        const auto d = static_cast<std::size_t>(depth_);
        if (filled_[d] && !flat_[d]) put(blanks.data() + 1, 1 + 2 * (d - 1));
        --depth_;
        put(&bracket, 1);
    }
    template <class N> void number(N n) {
        item(24);
        char* p = buffer_.get() + at_;
        commit(std::to_chars(p, p + 24, n).ptr);
    }
    void makeRoom(std::size_t n) {
        finish();
        if (n > size_) { // more than a buffer's worth at once (seldom)
            size_ = n;
            buffer_.reset(new char[size_]);
        }
    }

    std::string& out_;
    std::size_t size_ = 8 * 1024;    // small enough to stay in the fastest cache
    std::unique_ptr<char[]> buffer_; // not cleared: only what was written is read
    std::size_t at_ = 0;
    int depth_ = 0;
    bool pendingKey_ = false;
    std::array<bool, maxDepth> filled_{};
    std::array<bool, maxDepth> flat_{};
};

namespace detail {
// Not 0 when one of the n bytes at p is not printable ASCII, or is '"' or '\\'. (One pass
// without a branch, so the compiler checks many bytes at a time.)
inline unsigned char otherBytes(const char* p, std::size_t n) {
    unsigned char other = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        const bool printable = static_cast<unsigned char>(b - 0x20) < 0x5f; // 0x20 .. 0x7e
        other |= static_cast<unsigned char>(!printable || b == '"' || b == '\\');
    }
    return other;
}

// The same for 16 bytes at once, as one vector of bytes: true when one of them is not plain.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words16 = std::uint64_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline bool other16(Bytes16 v) {
    const auto other = reinterpret_cast<Words16>((v - 0x20 >= 0x5f) | (v == '"') | (v == '\\'));
    return (other[0] | other[1]) != 0;
}
[[gnu::always_inline]] inline Bytes16 load16(const char* p) {
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Two words of eight bytes checked as one vector.
[[gnu::always_inline]] inline bool other16(std::uint64_t low, std::uint64_t high) {
    return other16(reinterpret_cast<Bytes16>(Words16{low, high}));
}
[[gnu::always_inline]] inline std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
[[gnu::always_inline]] inline std::uint32_t halfWord(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
// Eight plain letters, to fill a word of fewer bytes.
constexpr std::uint64_t plainWord = 0x6161616161616161u;
} // namespace detail

// True when every byte of `text` is printable ASCII other than '"' and '\\': such a text reads
// the same in code page 437 and in UTF-8, and stands in a JSON string as it is. The bytes are
// checked 16 at a time and the last 16 once more; a text of fewer than 16 bytes as one vector
// made of its first and last bytes (which may overlap) and plain letters, so that no byte is
// read beyond it.
inline bool plainText(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 16) {
        const std::size_t whole = n & ~std::size_t{15};
        return (detail::otherBytes(p, whole) | detail::otherBytes(p + n - 16, 16)) == 0;
    }
    if (n >= 8) return !detail::other16(detail::word(p), detail::word(p + n - 8));
    if (n >= 4)
        return !detail::other16(detail::halfWord(p) | std::uint64_t{detail::halfWord(p + n - 4)}
                                                          << 32,
                                detail::plainWord);
    if (n == 0) return true;
    std::uint64_t w = detail::plainWord << 24;
    w |= static_cast<unsigned char>(p[0]);
    w |= std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8;
    w |= std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
    return !detail::other16(w, detail::plainWord);
}

// Copies `text` to p when it is plain (plainText) and returns true; else returns false, some
// of its bytes written at p. The bytes are copied and checked 16 at a time (the last 16 once
// more), a text of fewer as one or two words (which may overlap).
inline bool copyPlainText(char* p, std::string_view text) {
    const char* from = text.data();
    const std::size_t n = text.size();
    if (n >= 16) {
        const detail::Bytes16 last = detail::load16(from + n - 16);
        bool other = detail::other16(last);
        for (std::size_t i = 0; i + 16 <= n; i += 16) {
            const detail::Bytes16 v = detail::load16(from + i);
            other |= detail::other16(v);
            std::memcpy(p + i, &v, sizeof v);
        }
        std::memcpy(p + n - 16, &last, sizeof last);
        return !other;
    }
    if (n >= 8) {
        const std::uint64_t first = detail::word(from), last = detail::word(from + n - 8);
        std::memcpy(p, &first, 8);
        std::memcpy(p + n - 8, &last, 8);
        return !detail::other16(first, last);
    }
    if (n >= 4) {
        const std::uint32_t first = detail::halfWord(from), last = detail::halfWord(from + n - 4);
        std::memcpy(p, &first, 4);
        std::memcpy(p + n - 4, &last, 4);
        return !detail::other16(first | std::uint64_t{last} << 32, detail::plainWord);
    }
    if (n == 0) return true;
    p[0] = from[0];
    p[n / 2] = from[n / 2];
    p[n - 1] = from[n - 1];
    return plainText(text);
}

// Appends `text` (UTF-8) as a JSON string: \" \\ \b \f \n \r \t, the other bytes below 0x20
// as \u00XX (lower-case hex digits), everything else as it stands.
inline void appendJsonString(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + 2 + 6 * text.size());
    char* end = JsonWriter::writeString(out.data() + at, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace duv
