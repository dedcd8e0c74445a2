#pragma once
// What happened in a game, as the game code reports it while it plays: every down and kick with
// its calls, messages, gain, flags and injuries, every score, and the seconds each play took
// off the clock. The game record (game/record/game_record.hpp) is built from it and from the
// players' statistics. Keeping it draws nothing and shows nothing.
//
// The log is kept in flat arrays, so a play costs no allocation: the plays' texts (messages,
// calls, flags, names) stand one after another in two texts, and a play names its messages,
// penalties and injuries as a range of the log's lists.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace duv {

// A text that grows at its end, as the log keeps it: appending is a copy inline, without the
// library call, checks and terminating zero of a std::string.
class LogText {
  public:
    LogText() = default;
    LogText(const LogText& other) { *this = other; }
    LogText& operator=(const LogText& other) {
        if (this != &other) {
            clear();
            append(other.view());
        }
        return *this;
    }
    // A text moved from is left empty, with no room.
    LogText(LogText&& other) noexcept { *this = std::move(other); }
    LogText& operator=(LogText&& other) noexcept {
        if (this != &other) {
            data_ = std::move(other.data_);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }
    operator std::string_view() const { return view(); }

    void append(std::string_view s) {
        const std::size_t n = s.size();
        if (n > capacity_ - size_) reserve(std::max(2 * capacity_, size_ + n));
        copyShort(data_.get() + size_, s.data(), n);
        size_ += n;
    }
    LogText& operator+=(std::string_view s) {
        append(s);
        return *this;
    }
    // Drops the text from n on (n at most size()).
    void cut(std::size_t n) { size_ = std::min(n, size_); }
    void clear() { size_ = 0; }
    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        std::unique_ptr<char[]> bigger(new char[n]);
        if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = n;
    }

  private:
    // Most pieces are a few bytes to a few dozen: copied by moves of a fixed size, the two
    // halves overlapping, rather than by a call.
    static void copyShort(char* to, const char* from, std::size_t n) {
        if (n >= 8 && n <= 32) {
            if (n <= 16) {
                std::memcpy(to, from, 8);
                std::memcpy(to + n - 8, from + n - 8, 8);
            } else {
                std::memcpy(to, from, 16);
                std::memcpy(to + n - 16, from + n - 16, 16);
            }
        } else if (n >= 4 && n < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + n - 4, from + n - 4, 4);
        } else if (n > 0 && n < 4) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        } else if (n > 32) {
            std::memcpy(to, from, n);
        }
    }

    std::unique_ptr<char[]> data_; // only the first size_ bytes are read
    std::size_t size_ = 0, capacity_ = 0;
};

// A text kept in GameLog::words: its start and length there.
struct LoggedText {
    std::uint32_t at = 0, size = 0;
};

// The kinds of play, in the words the record uses for them (playKindName).
enum class PlayKind : std::uint8_t { run, pass, kneel, kickOff, punt, fieldGoal, convert };
constexpr std::string_view playKindName(PlayKind kind) {
    constexpr std::array<std::string_view, 7> names = {"run",  "pass",       "kneel",  "kick-off",
                                                       "punt", "field goal", "convert"};
    return names[static_cast<std::size_t>(kind)];
}

struct LoggedPenalty {
    LoggedText kind; // the penalty table's name
    int team = 1;    // the side that fouled: 1 visitors, 2 home
    int yards = 0;
    bool accepted = true;
};

// A range of one of the log's lists: items first .. first + count - 1.
struct LoggedRange {
    std::uint32_t first = 0, count = 0;
};

struct LoggedPlay {
    PlayKind kind = PlayKind::run;
    int quarter = 1;
    int elapsed = 0;    // seconds of the quarter gone before the play
    int possession = 1; // the side with the ball when the play began
    int down = 0;       // 0 for kicks that are no down (kick-offs, converts)
    int distance = 0;
    int ballOn = 0;
    LoggedText offence;    // the offensive call as its menu names it ("" when none)
    int defenceCall = 0;   // the defensive call, 1 run .. 6 kick (0 when none)
    LoggedRange messages;  // of GameLog::message
    LoggedRange penalties; // of GameLog::penalties
    LoggedRange injuries;  // of GameLog::injuries
    int gain = 0;          // yards gained by the play (kicks: the kick's length)
    int rushingYards = 0;  // credited to the offence's rushing
    int passingYards = 0;  // credited to the offence's passing
    bool sack = false;     // the quarterback was sacked
    bool fumbleLost = false;
    int firstDown = 0;     // 0 none, 1 rushing, 2 passing, 3 by penalty
    int firstDownTeam = 0; // the side that earned it
    int seconds = 0;       // seconds the play took off the clock
    std::array<int, 2> scoreAfter{};
};

struct LoggedScore {
    int quarter = 1;
    int elapsed = 0;
    int team = 1;
    LoggedText kind; // "touchdown", "convert", "two-point convert", "field goal", "single",
                     // "safety touch"
    LoggedText scorer;
    LoggedText text;
    // How a touchdown came ("run", "pass", "interception return", ...; "" otherwise), the
    // passer of a touchdown pass and the distance a fan counts (-1: none).
    LoggedText how, passer;
    int yards = -1;
    int points = 0;
    int visitors = 0, home = 0; // the score after it
};

struct GameLog {
    bool on = true;                    // keep the log (batch play without records turns it off)
    std::optional<std::uint64_t> seed; // the seed of a seeded game
    std::vector<LoggedPlay> plays;
    std::vector<LoggedScore> scoring;
    std::vector<LoggedPenalty> penalties; // each play's in turn
    std::vector<LoggedText> injuries;     // the injured players' names, each play's in turn
    // The plays' messages one after another, and at the end the message line being written
    // (from lineStart on): message i ends at messageEnds[i] and starts where message i - 1
    // ends. One text for all of them, so keeping a message is a copy, not an allocation.
    LogText text;
    std::vector<std::uint32_t> messageEnds;
    std::size_t lineStart = 0;
    LogText words;         // the other texts (LoggedText), one after another
    bool downOpen = false; // the last play is a down whose own play has not been named yet
    int lastQuarter = 0;   // the last quarter a play began in

    std::string_view message(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : messageEnds[i - 1];
        return text.view().substr(start, messageEnds[i] - start);
    }
    // The bytes of the messages r.first .. r.first + r.count - 1 together.
    std::size_t messagesSize(LoggedRange r) const {
        if (r.count == 0) return 0;
        const std::size_t start = r.first == 0 ? 0 : messageEnds[r.first - 1];
        return messageEnds[r.first + r.count - 1] - start;
    }
    std::string_view word(LoggedText t) const { return words.view().substr(t.at, t.size); }
    LoggedText keep(std::string_view s) {
        const LoggedText t{static_cast<std::uint32_t>(words.size()),
                           static_cast<std::uint32_t>(s.size())};
        words += s;
        return t;
    }
    void clear() {
        plays.clear();
        scoring.clear();
        penalties.clear();
        injuries.clear();
        text.clear();
        messageEnds.clear();
        lineStart = 0;
        words.clear();
        downOpen = false;
        lastQuarter = 0;
    }
};

} // namespace duv
