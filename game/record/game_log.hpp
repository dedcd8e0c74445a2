#pragma once
// What happened in a game, as the game code reports it while it plays: every down and kick with
// its calls, messages, gain, flags and injuries, every score, and the seconds each play took
// off the clock. The game record (game/record/game_record.hpp) is built from it and from the
// players' statistics. Keeping it draws nothing and shows nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace duv {

struct LoggedPenalty {
    std::string kind; // the penalty table's name
    int team = 1;     // the side that fouled: 1 visitors, 2 home
    int yards = 0;
    bool accepted = true;
};

struct LoggedPlay {
    std::string kind; // "run", "pass", "kneel", "kick-off", "punt", "field goal", "convert"
    int quarter = 1;
    int elapsed = 0;    // seconds of the quarter gone before the play
    int possession = 1; // the side with the ball when the play began
    int down = 0;       // 0 for kicks that are no down (kick-offs, converts)
    int distance = 0;
    int ballOn = 0;
    std::string offence, defence;
    // Its messages: the log's messages firstMessage .. firstMessage + messageCount - 1.
    std::uint32_t firstMessage = 0;
    std::uint32_t messageCount = 0;
    int gain = 0;         // yards gained by the play (kicks: the kick's length)
    int rushingYards = 0; // credited to the offence's rushing
    int passingYards = 0; // credited to the offence's passing
    bool sack = false;    // the quarterback was sacked
    bool fumbleLost = false;
    int firstDown = 0;     // 0 none, 1 rushing, 2 passing, 3 by penalty
    int firstDownTeam = 0; // the side that earned it
    std::vector<LoggedPenalty> penalties;
    std::vector<std::string> injuries;
    int seconds = 0; // seconds the play took off the clock
    std::array<int, 2> scoreAfter{};
};

struct LoggedScore {
    int quarter = 1;
    int elapsed = 0;
    int team = 1;
    std::string kind; // "touchdown", "convert", "two-point convert", "field goal", "single",
                      // "safety touch"
    std::string scorer;
    std::string text;
    int points = 0;
    int visitors = 0, home = 0; // the score after it
};

struct GameLog {
    bool on = true;                    // keep the log (batch play without records turns it off)
    std::optional<std::uint64_t> seed; // the seed of a seeded game
    std::vector<LoggedPlay> plays;
    std::vector<LoggedScore> scoring;
    // The plays' messages one after another, and at the end the message line being written
    // (from lineStart on): message i ends at messageEnds[i] and starts where message i - 1
    // ends. One text for all of them, so keeping a message is a copy, not an allocation.
    std::string text;
    std::vector<std::uint32_t> messageEnds;
    std::size_t lineStart = 0;
    bool downOpen = false; // the last play is a down whose own play has not been named yet
    int lastQuarter = 0;   // the last quarter a play began in

    std::string_view message(std::size_t i) const {
        const std::size_t start = i == 0 ? 0 : messageEnds[i - 1];
        return std::string_view(text).substr(start, messageEnds[i] - start);
    }
    void clear() {
        plays.clear();
        scoring.clear();
        text.clear();
        messageEnds.clear();
        lineStart = 0;
        downOpen = false;
        lastQuarter = 0;
    }
};

} // namespace duv
