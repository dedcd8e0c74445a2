// The progress line: what it draws, how it is cleared, how often it is drawn and how rarely it
// reads the clock, on a clock the tests move.
#include "common/progress.hpp"

#include "common/app.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

using namespace duv;
using namespace std::chrono_literals;

namespace {

// A steady clock that stands still until the test moves it, counting its readings.
struct TestClock {
    std::chrono::steady_clock::time_point now{};
    int readings = 0;
    Progress::Clock clock() {
        return [this] {
            ++readings;
            return now;
        };
    }
};

// The units of a run done one at a time, `step` apart: the times at which the line was drawn
// (the stream grew by a line starting with a carriage return that is not a clear).
std::vector<std::chrono::steady_clock::time_point>
drawTimes(Progress& p, TestClock& t, std::ostringstream& err, int units,
          std::chrono::steady_clock::duration step) {
    std::vector<std::chrono::steady_clock::time_point> times;
    for (int u = 0; u < units; ++u) {
        t.now += step;
        const std::size_t before = err.str().size();
        p.advance();
        if (err.str().size() > before) times.push_back(t.now);
    }
    return times;
}

} // namespace

TEST(Progress, TheTextGivesDoneOfTotalThenTheRateAndTheTimeLeft) {
    struct Case {
        std::uint64_t done, total;
        std::chrono::milliseconds elapsed;
        const char* what;
        std::string text;
    } cases[] = {
        {0, 10, 5000ms, "games", "0/10 games  0%"}, // nothing done: no rate yet
        {5, 10, 50ms, "games", "5/10 games  50%"},  // too soon for a rate
        {3, 1000, 2000ms, "games", "3/1000 games  0%  1.5/s  11:05 left"},
        {1234, 10000, 2500ms, "games", "1234/10000 games  12%  494/s  0:18 left"},
        {1, 10000, 1000ms, "games", "1/10000 games  0%  1.0/s  2:46:39 left"},
        {999, 1000, 10000ms, "games", "999/1000 games  99%  100/s  0:01 left"}, // never 100% early
        {10, 10, 1000ms, "pages built", "10/10 pages built  100%  10/s"}, // done: no time left
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressText(c.what, c.done, c.total, c.elapsed), c.text) << c.text;
}

TEST(Progress, OffItWritesNothingAndNeverReadsTheClock) {
    TestClock t;
    std::ostringstream err;
    {
        Progress p(err, false, "games", 10, t.clock());
        for (int u = 0; u < 10; ++u) {
            t.now += 1s;
            p.advance();
        }
        p.clear();
        p.restart("files written", 5);
        p.advance(5);
        EXPECT_EQ(p.done(), 5u);
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(t.readings, 0);
}

TEST(Progress, OnlyTheProgramsOwnStandardErrorOnATerminalShowsIt) {
    std::ostringstream err;
    EXPECT_FALSE(progressOnTerminal(err, true));
    EXPECT_FALSE(progressOnTerminal(std::cerr, false)); // --quiet
}

TEST(Progress, TheFirstUnitDrawsTheLineAndAClearErasesItWhole) {
    TestClock t;
    std::ostringstream err;
    Progress p(err, true, "games", 4, t.clock());
    p.clear(); // nothing shown yet: nothing written
    EXPECT_EQ(err.str(), "");
    p.advance();
    const std::string line = "1/4 games  25%";
    EXPECT_EQ(err.str(), "\r" + line);
    p.clear();
    EXPECT_EQ(err.str(), "\r" + line + "\r" + std::string(line.size(), ' ') + "\r");
    p.clear(); // once only
    EXPECT_EQ(err.str().size(), 2 * line.size() + 3);
}

TEST(Progress, TheProgramsMessagesPassTheLineAsItIsAndNameTheProgramAfterIt) {
    // Standard error as the programs have it: flushed after every insertion, through the
    // filter that puts the program's name in front of each message line.
    std::ostringstream sink;
    std::ostream err(sink.rdbuf());
    err.setf(std::ios::unitbuf);
    TestClock t;
    {
        ProgramMessages messages("duv", err);
        Progress p(err, true, "games", 2, t.clock());
        p.advance();
        p.clear();
        err << "duv season: game 2 not folded\n";
        err << "Cannot write X\n";
    }
    EXPECT_EQ(sink.str(), "\r1/2 games  50%\r              \r"
                          "duv season: game 2 not folded\nduv: Cannot write X\n");
}

TEST(Progress, ItIsDrawnAtMostTenTimesASecondAndClearedAtTheEnd) {
    struct Case {
        const char* name;
        int units;
        std::chrono::microseconds step;
        std::size_t fewestDraws, mostDraws;
    } cases[] = {
        // 10 s of 1 ms units; 1 s of 1 µs units; 10 s of 2 s units (every unit is due).
        {"milliseconds", 10000, 1000us, 90, 100},
        {"microseconds", 1000000, 1us, 9, 10},
        {"seconds", 5, 2000000us, 5, 5},
    };
    for (const Case& c : cases) {
        TestClock t;
        std::ostringstream err;
        {
            Progress p(err, true, "games", static_cast<std::uint64_t>(c.units), t.clock());
            const auto times = drawTimes(p, t, err, c.units, c.step);
            EXPECT_GE(times.size(), c.fewestDraws) << c.name;
            EXPECT_LE(times.size(), c.mostDraws) << c.name;
            for (std::size_t k = 1; k < times.size(); ++k)
                EXPECT_GE(times[k] - times[k - 1], Progress::interval) << c.name << " draw " << k;
            // Fast units are counted between readings of the clock: about a hundred readings
            // a second of work, however many units that is.
            if (c.step < 10ms) {
                EXPECT_LE(t.readings, 150 * (c.units * c.step / 1s) + 30) << c.name;
            }
            EXPECT_NE(err.str().back(), '\r') << c.name << ": shown";
        }
        EXPECT_EQ(err.str().back(), '\r') << c.name << ": cleared when it ends";
    }
}

TEST(Progress, AfterAClearTheLineWaitsItsTurnAndAShorterOneBlanksTheRest) {
    TestClock t;
    std::ostringstream err;
    Progress p(err, true, "pages built", 100, t.clock());
    p.advance();
    ASSERT_EQ(err.str(), "\r1/100 pages built  1%");
    p.clear();
    const std::size_t cleared = err.str().size();
    t.now += 40ms;
    p.restart("files written", 3); // a new stage: its own count and rate, the same pace
    t.now += 40ms;
    p.advance(); // drawn 80 ms ago: not yet
    EXPECT_EQ(err.str().size(), cleared);
    t.now += 70ms;
    p.advance();
    const std::string second = "\r2/3 files written  66%  18/s  0:01 left";
    EXPECT_EQ(err.str().substr(cleared), second);
    t.now += 50ms;
    p.restart("games", 2);
    t.now += 60ms;
    p.advance();
    const std::string third = "\r1/2 games  50%";
    EXPECT_EQ(err.str().substr(cleared + second.size()),
              third + std::string(second.size() - third.size(), ' '));
}
