/*
 * Checks the text screen around a play: scoreboard, field strip, ball marker, message lines and
 * key pause. Tests set Game fields on a TestGame, call the drawing routines and read characters,
 * colours and the cursor back by row and column. Leftovers matter as much as new text, because the
 * scoreboard prints over what is already there. The last test runs two games in step to show that
 * skipping unchanged scoreboard rows leaves no visible trace.
 */
#include "game/screen/game_screen.hpp"

#include "common/errors.hpp"

#include "tests/support/test_game.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace duv;
using duv::testing::TestGame;

// The column is 13 + ballOn / 2 with halves going to the even number: 3 gives 14.5 and lands on
// 14, 5 gives 15.5 and lands on 16. Rounding halves up would move 3 and 55 one column to the
// right.
TEST(BallMarker, StandsOnTheEvenColumnForOddBallOn) {
    struct Case {
        i16 ballOn;
        int column;
    } cases[] = {{0, 13}, {1, 14}, {3, 14}, {5, 16}, {55, 40}, {107, 66}, {109, 68}, {110, 68}};
    for (auto c : cases) {
        TestGame t;
        t.g.ballOn = c.ballOn;
        t.g.possession = 1;
        drawBallMarker(t.g);
        const Screen& s = t.hp.screen;
        // Code 26 is a right arrow, the way the visitors advance; the home team gets 27, the left
        // arrow.
        EXPECT_EQ(s.at(7, c.column).ch, 26) << "ballOn " << c.ballOn;
        EXPECT_EQ(s.at(7, c.column).fg, 15);
        EXPECT_EQ(s.at(7, c.column).bg, 2);
        EXPECT_EQ(s.row(), 24);
        EXPECT_EQ(s.col(), 1);
    }
    TestGame t;
    t.g.ballOn = 40;
    t.g.possession = 2;
    drawBallMarker(t.g);
    EXPECT_EQ(t.hp.screen.at(7, 33).ch, 27);
}

// Up to 55 the number is ballOn itself, beyond that 110 - ballOn, so 54 and 56 both show 54 and
// only the colour tells the halves apart. Midfield has a colour of its own.
TEST(Scoreboard, BallOnIsShownFromTheNearerGoalLineInThatHalfsColour) {
    struct Case {
        i16 ballOn;
        const char* shown;
        int colour;
    } cases[] = {{54, " 54 ", 12}, {56, " 54 ", 11}, {55, " 55 ", 14}, {7, " 7 ", 12}};
    for (auto c : cases) {
        TestGame t;
        t.g.ballOn = c.ballOn;
        drawScoreboard(t.g);
        const Screen& s = t.hp.screen;
        EXPECT_EQ(s.textAt(3, 46, 10), "BALL ON:  ");
        EXPECT_EQ(s.textAt(3, 56, static_cast<int>(std::string(c.shown).size())), c.shown)
            << c.ballOn;
        // Column 56 holds the blank before the number, so the colour is read from the first digit.
        EXPECT_EQ(s.at(3, 57).fg, c.colour) << c.ballOn;
    }
}

TEST(Scoreboard, RowsAndClock) {
    TestGame t;
    Game& g = t.g;
    g.visitorScore = 21;
    g.homeScore = 7;
    g.down = 2;
    g.yardsToGo = 10;
    g.ballOn = 35;
    g.quarter = 3;
    g.clockMinutes = 7;
    g.clockSeconds = 5;
    drawScoreboard(g);
    const Screen& s = t.hp.screen;
    EXPECT_EQ(s.rowTrimmed(1), std::string(33, ' ') + "VISITORS         21");
    EXPECT_EQ(s.rowTrimmed(2), std::string(33, ' ') + "HOMETEAM         7");
    EXPECT_EQ(s.rowTrimmed(3), std::string(20, ' ') + "DOWN:  2 YDS TO GO:  10  BALL ON:   35");
    EXPECT_EQ(s.rowTrimmed(4), std::string(29, ' ') + "QUARTER:   3    7:05");
    EXPECT_EQ(clockText(12, 40), "12:40");
    EXPECT_EQ(clockText(0, 0), " 0:00");
    // Exactly the "%2d:%2d" / "%2d:0%d" text, odd values included.
    for (int m = -12; m <= 120; ++m)
        for (int sec = -11; sec <= 70; ++sec) {
            // The zero is literal text for every second up to 9, negatives included: minute 3 with
            // second -5 gives " 3:0-5".
            char want[32];
            std::snprintf(want, sizeof want, sec > 9 ? "%2d:%2d" : "%2d:0%d", m, sec);
            ASSERT_EQ(clockText(static_cast<float>(m), static_cast<float>(sec)), want)
                << m << ":" << sec;
        }
}

TEST(Scoreboard, OverwritesInPlaceWithoutClearing) {
    TestGame t;
    Game& g = t.g;
    // The text " 115 " fills columns 41 to 45 and " 3 " replaces 41 to 43, so the 5 in column 44
    // stays.
    g.yardsToGo = 115;
    drawScoreboard(g);
    g.yardsToGo = 3;
    drawScoreboard(g);
    // " 3 " overwrites " 115 " only as far as its own trailing blank reaches.
    EXPECT_EQ(t.hp.screen.textAt(3, 41, 5), " 3 5 ");
}

// Lines stand every ten yards on the marker's scale, from column 13 (ballOn 0) to 68 (ballOn 110).
// The last digit of a label shares its line's column, and the two 50s belong to ballOn 50 (column
// 38) and 60 (column 43).
TEST(FieldStrip, LinesAndYardNumbers) {
    TestGame t;
    drawField(t.g);
    const Screen& s = t.hp.screen;
    for (int c = 13; c <= 68; c += 5) EXPECT_EQ(s.at(5, c).ch, 179);
    EXPECT_EQ(s.at(5, 8).bg, 2);
    EXPECT_EQ(s.at(5, 72).bg, 2);
    EXPECT_EQ(s.at(5, 73).bg, 0);
    EXPECT_EQ(s.textAt(10, 16, 4), " 10 ");
    EXPECT_EQ(s.textAt(10, 36, 4), " 50 ");
    EXPECT_EQ(s.textAt(10, 41, 4), " 50 ");
    EXPECT_EQ(s.textAt(10, 61, 4), " 10 ");
}

// Skipping the pause takes both role 4 and a quarter other than 0. Role 4 in quarter 0 uses up the
// key, and role 3 in quarter 1 asks for one and finds none.
TEST(PressAnyKey, WaitsExceptInAQuickGameInProgress) {
    TestGame t;
    t.g.computerRole = 4;
    t.g.quarter = 0;
    t.keys("x");
    pressAnyKey(t.g); // before the opening kick-off it still waits
    EXPECT_EQ(t.hp.keyboard.remaining(), 0u);
    EXPECT_EQ(t.row(25), "Press Any Key");
    EXPECT_EQ(t.hp.screen.at(25, 1).fg, 10);
    t.g.quarter = 1;
    pressAnyKey(t.g); // no key queued: would throw EndOfInput if it waited
    t.g.computerRole = 3;
    EXPECT_THROW(pressAnyKey(t.g), EndOfInput);
}

TEST(MessageLines, ClearLeavesCursorAtRow24) {
    TestGame t;
    t.hp.screen.locate(24, 1);
    t.hp.screen.print("OLD MESSAGE");
    t.hp.screen.locate(25, 1);
    t.hp.screen.print("MORE");
    clearMessageLines(t.g);
    EXPECT_EQ(t.row(24), "");
    EXPECT_EQ(t.row(25), "");
    EXPECT_EQ(t.hp.screen.row(), 24);
    EXPECT_EQ(t.hp.screen.col(), 1);
}

// A scoreboard row is drawn again only when its values change or something wrote over it. A
// random run of state changes, stray writes and clears must leave every cell, the cursor and
// the colours exactly as drawing the whole scoreboard every time does.
TEST(Scoreboard, SkippedRowsLeaveTheScreenAsAFullDrawingDoes) {
    TestGame kept, full;
    // The fixed seed repeats the same run, so a reported step number can be reproduced.
    duv::testing::XorShift random{0x9E3779B97F4A7C15u};
    auto next = [&random](int n) { return random.next(n); };
    const int rows[] = {1, 2, 3, 4, 5, 7, 8, 24};
    for (int step = 0; step < 4000; ++step) {
        const int what = next(12);
        const int value = next(111);
        for (TestGame* t : {&kept, &full}) {
            Game& g = t->g;
            Screen& sc = t->hp.screen;
            switch (what) {
            case 0: g.visitorScore = static_cast<float>(value % 40); break;
            case 1: g.homeScore = static_cast<float>(value % 40); break;
            case 2: g.down = static_cast<float>(1 + value % 3); break;
            case 3: g.yardsToGo = static_cast<float>(1 + value % 20); break;
            case 4: g.ballOn = static_cast<i16>(value); break;
            case 5: g.possession = static_cast<float>(1 + value % 2); break;
            case 6:
                g.quarter = static_cast<float>(1 + value % 5);
                g.clockMinutes = static_cast<float>(value % 15);
                g.clockSeconds = static_cast<float>(value % 60);
                break;
            case 7:
                (value % 2 ? g.visitorColour : g.homeColour) = static_cast<float>(9 + value % 7);
                break;
            case 8:
                (value % 2 ? g.visitor.name : g.home.name) = value % 3 ? "ELMS" : "HARBOUR";
                break;
            case 9: // a stray write: a message over some row
                sc.color(value % 16, value % 8);
                // Rows 1 to 4 belong to the scoreboard, the others lie outside it. The text starts
                // in column 70 at the latest, so five letters end by column 74 and do not wrap.
                sc.locate(rows[value % 8], 1 + value % 70);
                sc.print(value % 2 ? "X" : "PRESS");
                break;
            case 10:
                // A clear wipes rows whose values are unchanged, so comparing values alone cannot
                // decide which rows may be skipped.
                if (value % 5 == 0) sc.clear();
                break;
            default: break;
            }
        }
        // Emptying the record of what is shown forces a complete drawing in this game, while the
        // other one keeps its record and may skip rows.
        full.g.scoreboardShown = {};
        // The marker also writes to the screen and moves the cursor between scoreboard drawings.
        // Even values of action 11 change nothing, which covers a redraw with nothing new to show.
        if (what == 11 && value % 2) {
            drawBallMarker(kept.g);
            drawBallMarker(full.g);
        } else {
            drawScoreboard(kept.g);
            drawScoreboard(full.g);
        }
        // Stops at the first difference, since a wrong cell could persist and fail the following
        // steps too.
        ASSERT_TRUE(duv::testing::sameScreen(kept.hp.screen, full.hp.screen)) << "step " << step;
    }
}
