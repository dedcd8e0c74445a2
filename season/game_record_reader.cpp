/*
 * Turns the JSON text of one game record into a GameRecord in a single forward pass, filling the
 * fields as the values come. A reader per part of the record hands `object` or `list` a callback,
 * which finds the key's index with keyIndex, notes it in a Required where keys are compulsory, and
 * reads the value with the function for its kind. These readers share one cursor, which each
 * leaves just behind the value it has read. A chain of Where objects on the stack follows the
 * nesting to name the field in a message. The first fault throws through badGameRecord, so no
 * half-filled record is returned.
 */
#include "season/game_record.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "season/fingerprint.hpp"
#include "season/json_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace duv {

// Reading a game record: a pull parser over the text, each value checked for the kind its key
// needs, no JSON object built.

namespace {

using Side = GameRecord::Side;

// Seven digits long, which the length test in `whole` depends on: a larger limit needs a longer
// length there too.
constexpr int maxWhole = 1000000;
// Counts objects and lists together. The record's own parts go five deep (record, players, a
// side's list, a player, his stats); the rest is room for values under unknown keys, and it bounds
// the recursion of `skip`.
constexpr int maxDepth = 64;

// Where a value stands in the record, for messages: the keys and list places up to the
// record, spelled out only when a message is made.
struct Where {
    // Null marks the record itself, whose path is empty. The links point at Where objects in the
    // callers' frames and the key is a view, so a Where must not be kept after the call it was
    // made for.
    const Where* up = nullptr;
    std::string_view key;                       // of an object's member, else empty
    std::size_t index = std::string_view::npos; // of a list's item
    // Builds the path from the outermost link inwards: "" for the record, then "plays",
    // "plays[12]", "plays[12].messages" and "plays[12].messages[0]". An index wins over a key, and
    // the first key gets no dot before it.
    std::string text() const {
        if (!up) return "";
        std::string above = up->text();
        if (index != std::string_view::npos) return above + "[" + std::to_string(index) + "]";
        return above.empty() ? std::string(key) : above + "." + std::string(key);
    }
};

// Which of the names `keys` lists `key` is (-1: none). `hint`, the place after the last one
// found, is tried first: the keys of a record mostly come in its order.
template <std::size_t N>
int keyIndex(const std::array<std::string_view, N>& keys, std::string_view key, std::size_t& hint) {
    // Goes once round the list from the hint, so a key out of order is still found and an unknown
    // one costs N comparisons and leaves the hint as it was.
    for (std::size_t n = 0; n < N; ++n) {
        // The hint may be N after the last key was found; the remainder brings it back to 0. With
        // N = 5 and a hint of 4 the places tried are 4, 0, 1, 2, 3.
        const std::size_t i = (hint + n) % N;
        if (keys[i] == key) {
            hint = i + 1;
            return static_cast<int>(i);
        }
    }
    // Callers treat this as a key to pass over, not as an error.
    return -1;
}

// The keys an object must hold, as bits of the index in its key list, checked when it ends.
template <std::size_t N> class Required {
  public:
    // Bit i stands for the key at index i, so a key list used with this class can hold at most 64
    // names.
    explicit Required(std::uint64_t required) : required_(required) {}
    // An unknown key (-1) has no bit and must be left out, as a shift by a negative count is
    // undefined. A key seen twice sets the same bit again.
    void saw(int key) {
        if (key >= 0) seen_ |= std::uint64_t{1} << key;
    }
    // The first key of `keys` required and not seen, or -1.
    int missing() const {
        // For example, required 0b11111 with 0b10111 seen leaves 0b01000, so index 3 is the
        // missing key.
        const std::uint64_t lacking = required_ & ~seen_;
        for (std::size_t i = 0; i < N; ++i)
            if (lacking >> i & 1) return static_cast<int>(i);
        return -1;
    }

  private:
    std::uint64_t required_, seen_ = 0;
};

constexpr std::uint64_t allOf(std::size_t n) {
    // The case of 64 stands apart because shifting a 64-bit value by 64 is undefined. For n = 5
    // the result is 0b11111.
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}
constexpr std::uint64_t bit(int i) {
    return std::uint64_t{1} << i;
}

// A JSON reader that pulls the record's values in the order they stand, each checked for the
// kind its key needs: no JSON object is built. The text is checked as JSON as it goes (what
// nlohmann's parser accepts, less nesting deeper than maxDepth).
class Reader {
  public:
    // Neither the text nor the name is copied, so both must outlive the Reader.
    Reader(std::string_view text, std::string_view name)
        : at_(text.data()), begin_(text.data()), end_(text.data() + text.size()), name_(name) {}

    GameRecord record();

  private:
    // --- errors
    [[noreturn]] void fail(const Where& w, std::string_view what) const {
        // The record itself has an empty path, so a fault in it is told of "the file".
        const std::string where = w.text();
        badGameRecord(name_, where.empty() ? "the file" : where, what);
    }
    // The byte given is where the cursor stands, counted from 0 at the start of the text, a byte
    // order mark included. Code that has already stepped over the bad byte moves back before
    // calling this.
    [[noreturn]] void syntax() const {
        badGameRecord(name_, "the file",
                      "is not JSON (at byte " + std::to_string(at_ - begin_) + ")");
    }
    // A value of another kind than `w` needs: named so when it is a value at all.
    [[noreturn]] void wrongKind(const Where& w, std::string_view what) {
        // Expects the cursor on the value's first byte, so `peek` comes before it. For a whole
        // number, `"7"` is a value of the wrong kind and is reported by its field, while `?` can
        // start no value and makes the text no JSON.
        if (at_ == end_ || !startsValue(*at_)) syntax();
        fail(w, what);
    }
    // Looks at the first byte alone: a word such as `nul` passes here, though it is no JSON value.
    static bool startsValue(char c) {
        return c == '{' || c == '[' || c == '"' || c == '-' || (c >= '0' && c <= '9') || c == 't' ||
               c == 'f' || c == 'n';
    }

    // --- the text
    // The next byte that is not white space ('\0' at the end).
    char peek() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
        // A NUL byte inside the text gives '\0' as well, so code that must know the end also
        // compares the cursor with end_.
        return at_ < end_ ? *at_ : '\0';
    }
    // Skips white space first. The test against end_ keeps the cursor from stepping past the text
    // should '\0' be asked for.
    void expect(char c) {
        if (peek() != c || at_ == end_) syntax();
        ++at_;
    }
    // The length is compared first so that memcmp stays inside the text. What follows the word is
    // left to the caller: in `truex` the x is found where a comma or a closing bracket must stand.
    void word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - at_) < w.size() ||
            std::memcmp(at_, w.data(), w.size()) != 0)
            syntax();
        at_ += w.size();
    }
    // Paired with a --depth_ on each normal way out of `object` and `list`. A throw leaves the
    // count raised, which does no harm as the read ends there.
    void enter(const Where& w) {
        if (++depth_ > maxDepth) fail(w, "is nested too deep");
    }

    // An object: `member(key, where)` reads each member's value. Keys are passed as they
    // stand in the text, or decoded into a text of the member's own when they hold escapes.
    template <class Member> void object(const Where& w, Member&& member) {
        // The member callback is called with the cursor on the value and must consume exactly that
        // value, skipping it when the key is unknown; otherwise the test for a comma or brace
        // below would look at the wrong byte.
        if (peek() != '{') wrongKind(w, "is not an object");
        enter(w);
        ++at_;
        // The empty object is settled before the loop, which expects a key on each round. For the
        // same reason a comma before the closing brace is refused.
        if (peek() == '}') {
            ++at_;
            --depth_;
            return;
        }
        for (;;) {
            if (peek() != '"') syntax();
            // Backs the key's view when the key holds escapes, so it has to live until the member
            // callback returns.
            std::string decoded;
            const std::string_view key = keyText(decoded);
            expect(':');
            peek();
            // Duplicate keys are not refused: the callback runs again, and a reader that should
            // let the later value win must replace what the earlier one left.
            member(key, Where{&w, key});
            const char c = peek();
            // At the end of the text `peek` gives '\0', which is refused here, so the step after
            // it stays within the text.
            if (c != ',' && c != '}') syntax();
            ++at_;
            if (c == '}') break;
        }
        --depth_;
    }
    // A list: `item(where)` reads each item; more than `most` items are refused.
    template <class Item> void list(const Where& w, std::size_t most, Item&& item) {
        if (peek() != '[') wrongKind(w, "is not a list");
        enter(w);
        ++at_;
        if (peek() == ']') {
            ++at_;
            --depth_;
            return;
        }
        for (std::size_t i = 0;; ++i) {
            // Tested before the item is read: with `most` at 100, a hundred items pass and the
            // comma leading to a 101st ends in this message. Nothing past the limit is stored.
            if (i == most) fail(w, "holds more than " + std::to_string(most) + " items");
            // A comma before the closing bracket brings the item reader to `]`, which starts no
            // value, so the text is refused as no JSON.
            item(Where{&w, {}, i});
            const char c = peek();
            if (c != ',' && c != ']') syntax();
            ++at_;
            if (c == ']') break;
        }
        --depth_;
    }
    // Any value, passed over.
    void skip(const Where& w) {
        // A value passed over is still checked in full as JSON and counts towards the nesting
        // limit; only its content is dropped.
        switch (peek()) {
        case '{': object(w, [this](std::string_view, const Where& m) { skip(m); }); break;
        case '[': list(w, std::string_view::npos, [this](const Where& i) { skip(i); }); break;
        case '"': {
            // The string is decoded although nobody reads it, because decoding is what checks its
            // escapes and its UTF-8.
            std::string ignored;
            string(ignored);
            break;
        }
        case 't': word("true"); break;
        case 'f': word("false"); break;
        case 'n': word("null"); break;
        // Whatever starts none of the other kinds must be a number; `number` refuses a stray byte
        // or the end of the text, since no digit stands there.
        default: number();
        }
    }

    // Replaces what `out` held, so a key that comes twice keeps the later text.
    void text(const Where& w, std::string& out) {
        if (peek() != '"') wrongKind(w, "is not a text");
        string(out);
    }
    std::string text(const Where& w) {
        std::string out;
        text(w, out);
        return out;
    }
    Side side(const Where& w) {
        if (peek() != '"') wrongKind(w, "is not a text");
        // Mostly the bytes of the word itself, followed by the closing quote.
        const auto is = [this](std::string_view s) {
            // Needs the word and both quotes within the text: for "home" that is 6 bytes, so more
            // than 4 + 1 must be left before any is compared.
            return static_cast<std::size_t>(end_ - at_) > s.size() + 1 &&
                   std::memcmp(at_ + 1, s.data(), s.size()) == 0 && at_[s.size() + 1] == '"';
        };
        if (is("home")) {
            // Four letters and two quotes; "visitors" below takes eight and two.
            at_ += 6;
            return GameRecord::home;
        }
        if (is("visitors")) {
            at_ += 10;
            return GameRecord::visitors;
        }
        const std::string s = text(w);
        if (s == "home") return GameRecord::home;
        if (s == "visitors") return GameRecord::visitors;
        fail(w, "is not \"visitors\" or \"home\"");
    }
    bool boolean(const Where& w) {
        const char c = peek();
        if (c == 't') {
            word("true");
            return true;
        }
        if (c == 'f') {
            word("false");
            return false;
        }
        wrongKind(w, "is not true or false");
    }
    // A whole number within -maxWhole .. maxWhole.
    int whole(const Where& w) {
        // Checked before `number` runs so that another kind of value, such as a text or null, is
        // reported by its field and not as broken JSON.
        const char c = peek();
        if (c != '-' && (c < '0' || c > '9')) wrongKind(w, "is not a whole number in range");
        const std::string_view token = number();
        const bool negative = token.front() == '-';
        // JSON allows no plus sign, so a minus is the only sign to take off.
        const std::string_view digits = token.substr(negative ? 1 : 0);
        // Seven digits at most keep n within 9999999, so the sum cannot overflow an int. The digit
        // test refuses 1.0 and 1e3, which are JSON numbers but not written as whole ones.
        if (digits.size() <= 7 &&
            digits.find_first_not_of("0123456789") == std::string_view::npos) {
            int n = 0;
            for (char d : digits) n = 10 * n + (d - '0');
            // For example, -1000000 passes, 1000001 has seven digits but falls through to the
            // message, and -0 gives 0.
            if (n <= maxWhole) return negative ? -n : n;
        }
        fail(w, "is not a whole number in range");
    }
    std::uint64_t unsignedWhole(const Where& w) {
        const char c = peek();
        if (c != '-' && (c < '0' || c > '9')) wrongKind(w, "is not a whole number in range");
        const std::string_view token = number();
        std::uint64_t n = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), n);
        // from_chars takes no minus sign for an unsigned type and stops at a point or exponent, so
        // -5, 1.5 and 1e3 are refused here, as is a number above 18446744073709551615.
        if (ec != std::errc() || end != token.data() + token.size())
            fail(w, "is not a whole number in range");
        return n;
    }
    double number(const Where& w) {
        const char c = peek();
        if (c != '-' && (c < '0' || c > '9')) wrongKind(w, "is not a number");
        const std::string_view token = number();
        double v = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
        // A number can be correct JSON and still not fit a double: 1e999 is refused here.
        if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v))
            fail(w, "is not a number in range");
        return v;
    }
    // A JSON number's text (checked as JSON writes numbers).
    std::string_view number() {
        // Starts at the cursor without skipping white space, so callers use `peek` first. The view
        // returned points into the text.
        const char* start = at_;
        const auto digit = [this] { return at_ < end_ && *at_ >= '0' && *at_ <= '9'; };
        if (at_ < end_ && *at_ == '-') ++at_;
        if (!digit()) syntax();
        // A leading zero stands alone: for 012 the token is 0, and the caller then refuses the 1,
        // as it is neither a comma nor a closing bracket.
        if (*at_ == '0')
            ++at_;
        else
            while (digit()) ++at_;
        if (at_ < end_ && *at_ == '.') {
            ++at_;
            if (!digit()) syntax();
            while (digit()) ++at_;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digit()) syntax();
            while (digit()) ++at_;
        }
        return {start, static_cast<std::size_t>(at_ - start)};
    }

    // A key: the text's own bytes when it holds no escape (as keys do), else `decoded`.
    std::string_view keyText(std::string& decoded) {
        // The cursor stands on the opening quote and ends behind the closing one. The view without
        // escapes lies in the text itself, so the usual key costs no allocation.
        const char* start = ++at_;
        while (at_ < end_) {
            const auto b = static_cast<unsigned char>(*at_);
            if (b == '"') return {start, static_cast<std::size_t>(at_++ - start)};
            // Escapes, control characters and bytes beyond ASCII go to the full decoder, which
            // either decodes or refuses them.
            if (b == '\\' || b < 0x20 || b >= 0x80) break;
            ++at_;
        }
        // Back to the opening quote, because `string` reads from there; the key's first bytes are
        // simply read twice.
        at_ = start - 1;
        string(decoded);
        return decoded;
    }
    // A string at the quote that opens it, decoded into `out` (UTF-8 checked, escapes made
    // into their characters).
    void string(std::string& out) {
        // Plain ASCII up to the closing quote is copied in one piece. The slower loop takes over
        // at the first byte that needs a check or a decoding.
        const char* start = ++at_;
        while (at_ < end_) {
            const auto b = static_cast<unsigned char>(*at_);
            if (b == '"') {
                out.assign(start, at_);
                ++at_;
                return;
            }
            if (b == '\\' || b < 0x20 || b >= 0x80) break;
            ++at_;
        }
        // Keeps the plain part already passed; the loop appends to it from the cursor on.
        out.assign(start, at_);
        for (;;) {
            if (at_ == end_) syntax();
            const auto b = static_cast<unsigned char>(*at_);
            if (b == '"') {
                ++at_;
                return;
            }
            // JSON wants control characters written as escapes, so a bare line feed or tab within
            // a string is refused.
            if (b < 0x20) syntax();
            if (b == '\\')
                escape(out);
            else if (b < 0x80)
                out.push_back(*at_++);
            else
                utf8(out);
        }
    }
    void escape(std::string& out) {
        // Steps over the backslash, which the caller has seen but not consumed.
        ++at_;
        if (at_ == end_) syntax();
        const char c = *at_++;
        switch (c) {
        case '"': out.push_back('"'); return;
        case '\\': out.push_back('\\'); return;
        case '/': out.push_back('/'); return;
        case 'b': out.push_back('\b'); return;
        case 'f': out.push_back('\f'); return;
        case 'n': out.push_back('\n'); return;
        case 'r': out.push_back('\r'); return;
        case 't': out.push_back('\t'); return;
        case 'u': break;
        // Steps back so that the message counts to the unknown letter and not to the byte behind
        // it.
        default: --at_; syntax();
        }
        std::uint32_t code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) syntax(); // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {         // a high one: its low one follows
            if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') syntax();
            at_ += 2;
            const std::uint32_t low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) syntax();
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
    }
    // Reads exactly four digits of either case, the first being the highest: 00e9 gives 0xE9.
    // Fewer than four bytes left is an error before any is read.
    std::uint32_t hex4() {
        if (end_ - at_ < 4) syntax();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else {
                --at_;
                syntax();
            }
        }
        return v;
    }
    static void appendUtf8(std::string& out, std::uint32_t c) {
        // Six bits go into each following byte and the rest into the first. For 0xE9: 0xC0 | 3 =
        // 0xC3, then 0x80 | 0x29 = 0xA9. The caller has already joined or refused surrogates, so
        // none is encoded here.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    // One character of two to four bytes, as well-formed UTF-8 has it.
    void utf8(std::string& out) {
        const auto b = static_cast<unsigned char>(*at_);
        std::size_t n = 0;
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        // 0x80 .. 0xBF can only continue a character, 0xC0 and 0xC1 could only start an overlong
        // form, and bytes above 0xF4 lie beyond Unicode; they all end in the last branch.
        if (b >= 0xC2 && b <= 0xDF)
            n = 2;
        else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            // After 0xE0 a second byte below 0xA0 would spell a character that fits in two bytes;
            // after 0xED one above 0x9F would spell a surrogate.
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F
            // would pass U+10FFFF.
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            syntax();
        }
        // A character cut off by the end of the text is refused before its later bytes are read.
        if (static_cast<std::size_t>(end_ - at_) < n) syntax();
        for (std::size_t i = 1; i < n; ++i) {
            const auto c = static_cast<unsigned char>(at_[i]);
            if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) {
                // Moves to the byte that does not fit, so that the message names it and not the
                // character's first byte.
                at_ += i;
                syntax();
            }
        }
        out.append(at_, n);
        at_ += n;
    }

    // --- the record's parts
    GameRecord::Team team(const Where& w);
    GameRecord::Score score(const Where& w);
    std::array<GameRecord::Totals, 2> teamTotals(const Where& w);
    GameRecord::Totals totals(const Where& w);
    GameRecord::Play play(const Where& w);
    GameRecord::Penalty penalty(const Where& w);
    std::array<std::vector<GameRecord::Player>, 2> players(const Where& w);
    GameRecord::Player player(const Where& w);
    GameRecord::WinProbability winProbability(const Where& w);
    // A chance: a number in 0 .. 1.
    double chance(const Where& w) {
        // Both ends are allowed: 0 and 1 are chances too.
        const double v = number(w);
        if (v < 0 || v > 1) fail(w, "is not a chance from 0 to 1");
        return v;
    }
    template <std::size_t N>
    void missing(const Where& w, const std::array<std::string_view, N>& keys,
                 const Required<N>& required) const {
        // Called after the object has closed, since its keys may come in any order. Of several
        // missing keys, the one that stands first in the key list is named.
        if (const int k = required.missing(); k >= 0)
            fail(Where{&w, keys[static_cast<std::size_t>(k)]}, "is missing");
    }

    // Next byte to read, between begin_ and end_. It moves forward, but for the step back in
    // `keyText` and the steps that point a message at the bad byte.
    const char* at_;
    const char* begin_;
    const char* end_;
    std::string_view name_;
    // Objects and lists open at the cursor.
    int depth_ = 0;
};

// The place of a name here is its case number in the reader's switch and its bit in Required, so
// the list and the switch must change together. This holds for the other key lists as well.
constexpr std::array<std::string_view, 5> teamKeys = {"name", "title", "statsFile", "score",
                                                      "lineScore"};

GameRecord::Team Reader::team(const Where& w) {
    GameRecord::Team t;
    Required<teamKeys.size()> required(allOf(teamKeys.size()));
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(teamKeys, key, hint);
        required.saw(k);
        switch (k) {
        case 0: text(m, t.name); break;
        case 1: text(m, t.title); break;
        case 2: text(m, t.statsFile); break;
        case 3: t.score = whole(m); break;
        case 4:
            // Emptied first so that a second "lineScore" replaces the first and is not added to
            // it. The other lists of the record are emptied for the same reason.
            t.lineScore.clear();
            list(m, maxRecordQuarters, [&](const Where& i) { t.lineScore.push_back(whole(i)); });
            break;
        default: skip(m);
        }
    });
    missing(w, teamKeys, required);
    return t;
}

// The eight keys a score must have come first, because allOf(8) marks just bits 0 to 7. A new
// optional key belongs at the end; a new required one changes that count as well.
constexpr std::array<std::string_view, 12> scoreKeys = {
    "quarter",       "clock",     "team",   "kind", "scorer", "text",
    "visitorsScore", "homeScore", "points", "how",  "passer", "yards"};

GameRecord::Score Reader::score(const Where& w) {
    GameRecord::Score s;
    Required<scoreKeys.size()> required(allOf(8)); // "points" and the fan's details may be missing
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(scoreKeys, key, hint);
        required.saw(k);
        switch (k) {
        case 0: s.quarter = whole(m); break;
        case 1: text(m, s.clock); break;
        case 2: s.team = side(m); break;
        case 3: text(m, s.kind); break;
        case 4: text(m, s.scorer); break;
        case 5: text(m, s.text); break;
        case 6: s.visitorsScore = whole(m); break;
        case 7: s.homeScore = whole(m); break;
        case 8: s.points = whole(m); break;
        case 9: text(m, s.how); break;
        case 10: text(m, s.passer); break;
        // Leaving the key out is the way to say there is no distance: null is refused as no whole
        // number, and 0 is stored as a distance of 0.
        case 11: s.yards = whole(m); break;
        default: skip(m);
        }
    });
    missing(w, scoreKeys, required);
    return s;
}

// Must keep the order of totalsWholes, which is indexed by the same number.
constexpr std::array<std::string_view, 20> totalsKeys = {"firstDowns",
                                                         "firstDownsRushing",
                                                         "firstDownsPassing",
                                                         "firstDownsPenalty",
                                                         "plays",
                                                         "totalYards",
                                                         "passingYards",
                                                         "rushingYards",
                                                         "sacks",
                                                         "sackYardsLost",
                                                         "fumblesLost",
                                                         "interceptionsThrown",
                                                         "penalties",
                                                         "penaltyYards",
                                                         "punts",
                                                         "puntAverage",
                                                         "timeOfPossession",
                                                         "timeOfPossessionSeconds",
                                                         "secondDownAttempts",
                                                         "secondDownConversions"};
// The whole numbers of the totals, by their place in totalsKeys (nullptr: not a whole number).
constexpr std::array<int GameRecord::Totals::*, 20> totalsWholes = {
    &GameRecord::Totals::firstDowns,
    &GameRecord::Totals::firstDownsRushing,
    &GameRecord::Totals::firstDownsPassing,
    &GameRecord::Totals::firstDownsPenalty,
    &GameRecord::Totals::plays,
    &GameRecord::Totals::totalYards,
    &GameRecord::Totals::passingYards,
    &GameRecord::Totals::rushingYards,
    &GameRecord::Totals::sacks,
    &GameRecord::Totals::sackYardsLost,
    &GameRecord::Totals::fumblesLost,
    &GameRecord::Totals::interceptionsThrown,
    &GameRecord::Totals::penalties,
    &GameRecord::Totals::penaltyYards,
    &GameRecord::Totals::punts,
    nullptr,
    nullptr,
    &GameRecord::Totals::timeOfPossessionSeconds,
    &GameRecord::Totals::secondDownAttempts,
    &GameRecord::Totals::secondDownConversions};

GameRecord::Totals Reader::totals(const Where& w) {
    // All twenty keys are required, so a team's totals are either complete or refused.
    GameRecord::Totals t;
    Required<totalsKeys.size()> required(allOf(totalsKeys.size()));
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(totalsKeys, key, hint);
        required.saw(k);
        // The punt average and the time of possession are picked out by name first, as their
        // places in totalsWholes hold null pointers that must not be used. Any new key that is not
        // a whole number needs a branch of its own here.
        if (k < 0)
            skip(m);
        else if (key == "puntAverage")
            t.puntAverage = number(m);
        else if (key == "timeOfPossession")
            text(m, t.timeOfPossession);
        else
            t.*totalsWholes[static_cast<std::size_t>(k)] = whole(m);
    });
    missing(w, totalsKeys, required);
    return t;
}

// In the order of the Side values, so the index found is also the index into an array of both
// teams.
constexpr std::array<std::string_view, 2> sideKeys = {"visitors", "home"};

std::array<GameRecord::Totals, 2> Reader::teamTotals(const Where& w) {
    std::array<GameRecord::Totals, 2> both;
    // A record may do without its totals, but once it has them both sides must be there.
    Required<2> required(allOf(2));
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(sideKeys, key, hint);
        required.saw(k);
        if (k < 0)
            skip(m);
        else
            both[static_cast<std::size_t>(k)] = totals(m);
    });
    missing(w, sideKeys, required);
    return both;
}

constexpr std::array<std::string_view, 4> penaltyKeys = {"kind", "team", "yards", "accepted"};

GameRecord::Penalty Reader::penalty(const Where& w) {
    // No key is required: a flag written as {} reads as a penalty of the visitors with no kind, 0
    // yards and not accepted.
    GameRecord::Penalty f;
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        switch (keyIndex(penaltyKeys, key, hint)) {
        case 0: text(m, f.kind); break;
        case 1: f.team = side(m); break;
        case 2: f.yards = whole(m); break;
        case 3: f.accepted = boolean(m); break;
        default: skip(m);
        }
    });
    return f;
}

constexpr std::array<std::string_view, 21> playKeys = {
    "quarter",   "clock",   "possession",    "down",         "distance", "spot",
    "ballOn",    "offence", "defence",       "messages",     "gain",     "penalties",
    "injuries",  "kind",    "rushingYards",  "passingYards", "sack",     "fumbleLost",
    "firstDown", "seconds", "winProbability"};

GameRecord::Play Reader::play(const Where& w) {
    // A key the play lacks keeps the field's default, so there is no Required here. A key that is
    // there must still hold the right kind of value.
    GameRecord::Play p;
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        switch (keyIndex(playKeys, key, hint)) {
        case 0: p.quarter = whole(m); break;
        case 1: text(m, p.clock); break;
        case 2: p.possession = side(m); break;
        case 3: p.down = whole(m); break;
        case 4: p.distance = whole(m); break;
        case 5: text(m, p.spot); break;
        case 6: p.ballOn = whole(m); break;
        case 7: text(m, p.offence); break;
        case 8: text(m, p.defence); break;
        case 9:
            p.messages.clear();
            list(m, maxRecordPlayItems, [&](const Where& i) { p.messages.push_back(text(i)); });
            break;
        case 10: p.gain = whole(m); break;
        case 11:
            p.penalties.clear();
            list(m, maxRecordPlayItems, [&](const Where& i) { p.penalties.push_back(penalty(i)); });
            break;
        case 12:
            p.injuries.clear();
            list(m, maxRecordPlayItems, [&](const Where& i) { p.injuries.push_back(text(i)); });
            break;
        case 13: text(m, p.kind); break;
        case 14: p.rushingYards = whole(m); break;
        case 15: p.passingYards = whole(m); break;
        case 16: p.sack = boolean(m); break;
        case 17: p.fumbleLost = boolean(m); break;
        case 18: text(m, p.firstDown); break;
        case 19: p.seconds = whole(m); break;
        // Set only when the key is there, so a play without a chance stays apart from one with a
        // chance of 0.
        case 20: p.winProbability = chance(m); break;
        default: skip(m);
        }
    });
    return p;
}

constexpr std::array<std::string_view, 3> winProbabilityKeys = {"rollouts", "preGame",
                                                                "excitement"};

GameRecord::WinProbability Reader::winProbability(const Where& w) {
    GameRecord::WinProbability line;
    Required<winProbabilityKeys.size()> required(allOf(winProbabilityKeys.size()));
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(winProbabilityKeys, key, hint);
        required.saw(k);
        switch (k) {
        case 0: line.rollouts = whole(m); break;
        case 1: line.preGame = chance(m); break;
        // Not held to 0 .. 1 like a chance, as it is a sum of swings: 0.6 and 0.7 already make
        // 1.3.
        case 2: line.excitement = number(m); break;
        default: skip(m);
        }
    });
    missing(w, winProbabilityKeys, required);
    return line;
}

// The statistics columns' names, [c - 1] for column c.
const std::array<std::string_view, statColumnCount>& columnNames() {
    // Built on the first call and kept, so later players do not gather the names again. The array
    // holds views, so the names behind them must stay where they are.
    static const auto names = [] {
        std::array<std::string_view, statColumnCount> n{};
        for (int c = 1; c <= statColumnCount; ++c)
            n[static_cast<std::size_t>(c - 1)] = statColumn(c).name;
        return n;
    }();
    return names;
}

constexpr std::array<std::string_view, 2> playerKeys = {"name", "stats"};

GameRecord::Player Reader::player(const Where& w) {
    GameRecord::Player p;
    Required<2> required(allOf(2));
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(playerKeys, key, hint);
        required.saw(k);
        if (k == 0) {
            text(m, p.name);
        } else if (k == 1) {
            // A record lists a player's statistics that are not 0: a column not listed is 0,
            // a name the statistics do not have is passed over.
            p.stats.fill(0);
            // A hint of its own, apart from the one for the player's keys. Listed columns that
            // come in order are found by walking on over those left out.
            std::size_t column = 0;
            object(m, [&](std::string_view name, const Where& s) {
                const int c = keyIndex(columnNames(), name, column);
                // The name at index c belongs to column c + 1: the first name is index 0 and its
                // number goes to stats[1], leaving stats[0] at 0.
                if (c < 0)
                    skip(s);
                else
                    p.stats[static_cast<std::size_t>(c + 1)] = whole(s);
            });
        } else {
            skip(m);
        }
    });
    missing(w, playerKeys, required);
    return p;
}

std::array<std::vector<GameRecord::Player>, 2> Reader::players(const Where& w) {
    // Neither side is required: one that is not listed gives an empty roster.
    std::array<std::vector<GameRecord::Player>, 2> both;
    std::size_t hint = 0;
    object(w, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(sideKeys, key, hint);
        if (k < 0) {
            skip(m);
            return;
        }
        auto& listed = both[static_cast<std::size_t>(k)];
        listed.clear();
        list(m, maxRecordPlayers, [&](const Where& i) { listed.push_back(player(i)); });
    });
    return both;
}

// The bits of the required keys in `record` are written as places in this list, so a name put in
// the middle would shift them.
constexpr std::array<std::string_view, 14> recordKeys = {
    "schemaVersion",    "program",       "seed",    "league",     "overtime", "quarters",
    "visitors",         "home",          "scoring", "teamTotals", "plays",    "players",
    "statsFingerprint", "winProbability"};

GameRecord Reader::record() {
    // A byte order mark before the text is passed over, as the JSON library does.
    if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    // Has no link upwards, which makes its path empty and the paths of the keys below it start
    // with the key alone.
    const Where root;
    if (peek() != '{') {
        if (at_ == end_ || !startsValue(*at_)) syntax();
        // Reads the whole value before complaining: [1, 2] is told to be no JSON object, while [1,
        // is told to be no JSON.
        skip(root);
        if (peek() != '\0' || at_ != end_) syntax();
        fail(root, "is not a JSON object");
    }
    GameRecord r;
    // League, quarters, visitors, home and scoring. The other keys may be left out, and their
    // fields then keep the defaults of GameRecord.
    Required<recordKeys.size()> required(bit(3) | bit(5) | bit(6) | bit(7) | bit(8));
    std::size_t hint = 0;
    object(root, [&](std::string_view key, const Where& m) {
        const int k = keyIndex(recordKeys, key, hint);
        required.saw(k);
        switch (k) {
        case 0: r.schemaVersion = whole(m); break;
        case 1: text(m, r.program); break;
        case 2: r.seed = unsignedWhole(m); break;
        case 3: text(m, r.league); break;
        case 4: r.overtime = boolean(m); break;
        case 5: r.quarters = whole(m); break;
        case 6: r.teams[GameRecord::visitors] = team(m); break;
        case 7: r.teams[GameRecord::home] = team(m); break;
        case 8:
            r.scoring.clear();
            list(m, maxRecordScores, [&](const Where& i) { r.scoring.push_back(score(i)); });
            break;
        case 9: r.teamTotals = teamTotals(m); break;
        case 10:
            r.plays.clear();
            list(m, maxRecordPlays, [&](const Where& i) { r.plays.push_back(play(i)); });
            break;
        case 11: r.players = players(m); break;
        case 12:
            // A record without the key keeps the default "" and does not come through this check.
            text(m, r.statsFingerprint);
            if (!isStatsFingerprint(r.statsFingerprint))
                fail(m, "is not the fingerprint of a statistics file");
            break;
        case 13: r.winProbability = winProbability(m); break;
        default: skip(m);
        }
    });
    // Only white space may follow the object. Tested before the missing keys, so text that goes on
    // after the object is reported as no JSON even when a key is lacking too. The comparison with
    // end_ catches a NUL byte, for which `peek` also gives '\0'.
    if (peek() != '\0' || at_ != end_) syntax();
    missing(root, recordKeys, required);
    return r;
}

} // namespace

GameRecord readGameRecord(std::string_view text, std::string_view name) {
    // The size is checked before any reading. Exactly 67108864 bytes still pass, and the shift
    // back by 20 puts 64 in the message.
    if (text.size() > maxGameRecordBytes)
        badGameRecord(name, "the file",
                      "holds more than " + std::to_string(maxGameRecordBytes >> 20) + " MB");
    return Reader(text, name).record();
}

} // namespace duv
