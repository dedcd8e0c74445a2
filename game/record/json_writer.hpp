#pragma once
// A small writer of indented JSON text into one string, for the game record: the same bytes
// nlohmann's dump(2) writes for the same values (two blanks per level, "key": value, empty
// containers as {} and [], strings escaped as it escapes them), without building an object.
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace duv {

// Appends `text` (UTF-8) as a JSON string: \" \\ \b \f \n \r \t, the other bytes below 0x20
// as \u00XX (lower-case hex digits), everything else as it stands.
inline void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // start of the bytes not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // The next member of the open object; its value follows. `name` needs no escapes.
    JsonWriter& key(std::string_view name) {
        item();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        pendingKey_ = true;
        return *this;
    }

    void value(std::string_view text) {
        item();
        appendJsonString(out_, text);
    }
    void value(const char* text) { value(std::string_view(text)); }
    void value(bool b) {
        item();
        out_ += b ? "true" : "false";
    }
    void value(int n) { number(n); }
    void value(std::uint64_t n) { number(n); }
    // A value written by `write(out, depth)` itself, `depth` being the level its members
    // stand at (one more than the value's own).
    template <class Write> void rawValue(Write&& write) {
        item();
        write(out_, depth_ + 1);
    }
    // tenths / 10 as nlohmann writes that double: "38.3", "40.0", "-0.5".
    void tenths(int tenths) {
        item();
        if (tenths < 0) {
            out_ += '-';
            tenths = -tenths;
        }
        number(tenths / 10, false);
        out_ += '.';
        out_ += static_cast<char>('0' + tenths % 10);
    }

  private:
    void item() {
        if (pendingKey_) { // the value of a member just named
            pendingKey_ = false;
            return;
        }
        if (depth_ == 0) return;
        out_ += filled_[depth_] ? ",\n" : "\n";
        filled_[depth_] = true;
        out_.append(static_cast<std::size_t>(2 * depth_), ' ');
    }
    void open(char bracket) {
        item();
        out_ += bracket;
        ++depth_;
        filled_[depth_] = false;
    }
    void close(char bracket) {
        if (filled_[depth_]) {
            out_ += '\n';
            out_.append(static_cast<std::size_t>(2 * (depth_ - 1)), ' ');
        }
        --depth_;
        out_ += bracket;
    }
    template <class N> void number(N n, bool asItem = true) {
        if (asItem) item();
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        out_.append(digits, end);
    }

    std::string& out_;
    int depth_ = 0;
    bool pendingKey_ = false;
    std::array<bool, 16> filled_{};
};

} // namespace duv
