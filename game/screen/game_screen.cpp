#include "game/screen/game_screen.hpp"

#include "common/rounding.hpp"
#include "game/log/recorder.hpp"

#include <charconv>

namespace duv {

std::string clockText(float minutes, float seconds) {
    // "%2d:%2d", or "%2d:0%d" for seconds under 10. Short enough to stay in the string's own
    // buffer.
    const int m = roundInt(minutes), s = roundInt(seconds);
    char digits[16];
    std::string text;
    if (m >= 0 && m <= 9) text += ' ';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, m).ptr);
    text += ':';
    if (s <= 9) text += '0';
    text.append(digits, std::to_chars(digits, digits + sizeof digits, s).ptr);
    return text;
}

namespace {

// Draws row `row` with `draw` unless it already shows `values` (and `name`) as drawn last time.
template <class Draw>
void drawRow(Screen& sc, RowShown& shown, int row, const std::array<float, 4>& values,
             std::string_view name, Draw&& draw) {
    if (shown.valid && shown.stamp == sc.rowStamp(row) && shown.values == values &&
        shown.name == name)
        return;
    draw();
    shown.valid = true;
    shown.stamp = sc.rowStamp(row);
    shown.values = values;
    shown.name = name;
}

// A team's row: its name in its colour at column 34, the score in yellow at column 50.
void drawTeamRow(Screen& sc, RowShown& shown, int row, const std::string& name, float colour,
                 float score) {
    drawRow(sc, shown, row, {colour, score, 0, 0}, name, [&] {
        sc.color(roundInt(colour), colour::black);
        sc.locate(row, 34);
        sc.print(std::string_view(name).substr(0, 16)); // columns 34..49, the score from 50
        sc.locate(row, 50);
        sc.color(colour::yellow);
        sc.printNumber(score);
    });
}

// A label in white at row, col and a number in yellow after it.
void labelledNumber(Screen& sc, int row, int col, std::string_view label, float value) {
    sc.color(colour::white, colour::black);
    sc.locate(row, col);
    sc.print(label);
    sc.color(colour::yellow);
    sc.printNumber(value);
}

} // namespace

// Rows are drawn only when what they show has changed or something else wrote over them; every
// row sets its own colours, so the cells come out as a full drawing leaves them.
void detail::drawScoreboardOnScreen(Game& g) {
    Screen& sc = g.io.screen;
    ScoreboardShown& shown = g.scoreboardShown;
    drawTeamRow(sc, shown.visitorRow, 1, g.visitor.name, g.visitorColour, g.visitorScore);
    drawTeamRow(sc, shown.homeRow, 2, g.home.name, g.homeColour, g.homeScore);

    const float ballOn = g.ballOn;
    const float ballColour = ballOn < 55 ? g.visitorColour : ballOn > 55 ? g.homeColour : -1;
    drawRow(sc, shown.downRow, 3, {g.down, g.yardsToGo, ballOn, ballColour}, {}, [&] {
        labelledNumber(sc, 3, 21, "DOWN: ", g.down);
        labelledNumber(sc, 3, 30, "YDS TO GO: ", g.yardsToGo);
        sc.color(colour::white);
        sc.locate(3, 46);
        sc.print("BALL ON:  ");
        if (ballOn < 55) {
            sc.color(roundInt(g.visitorColour), colour::black);
            sc.printNumber(ballOn);
        } else if (ballOn > 55) {
            sc.color(roundInt(g.homeColour), colour::black);
            sc.printNumber(110 - ballOn);
        } else {
            sc.color(colour::yellow, colour::black);
            sc.printNumber(55);
        }
    });

    drawRow(sc, shown.clockRow, 4, {g.quarter, g.clockMinutes, g.clockSeconds, 0}, {}, [&] {
        labelledNumber(sc, 4, 30, "QUARTER:  ", g.quarter);
        sc.locate(4, 45);
        sc.print(clockText(g.clockMinutes, g.clockSeconds));
    });

    sc.color(colour::yellow, colour::black);
    detail::drawBallMarkerOnScreen(g);
}

void drawField(Game& g) {
    Screen& sc = g.io.screen;
    if (sc.blind()) { // the cursor after the last yard number, " 10 " at row 10, column 61
        sc.locate(10, 65);
        sc.color(colour::yellow, colour::black);
        return;
    }
    sc.color(colour::green, colour::green);
    for (int r = 5; r <= 10; ++r) {
        sc.locate(r, 8);
        sc.printRepeated(' ', 65);
    }
    sc.color(colour::white, colour::green);
    for (int r = 5; r <= 10; ++r)
        for (int c = 13; c <= 68; c += 5) {
            sc.locate(r, c);
            sc.printRepeated(cp437::vline, 1);
        }
    const int left[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        sc.locate(10, 16 + 5 * i);
        sc.printNumber(left[i]);
    }
    for (int i = 0; i < 5; ++i) {
        sc.locate(10, 41 + 5 * i);
        sc.printNumber(left[4 - i]);
    }
    sc.color(colour::yellow, colour::black);
}

void detail::drawBallMarkerOnScreen(Game& g) {
    Screen& sc = g.io.screen;
    drawRow(sc, g.scoreboardShown.ballRow, 7, {static_cast<float>(g.ballOn), g.possession, 0, 0},
            {}, [&] {
                sc.color(colour::green, colour::green);
                sc.locate(7, 8);
                sc.printRepeated(' ', 65);
                sc.color(colour::white, colour::green);
                for (int c = 13; c <= 68; c += 5) {
                    sc.locate(7, c);
                    sc.printRepeated(cp437::vline, 1);
                }
                float col = static_cast<float>(g.ballOn) / 2.0f + 13.0f;
                if (col < 8) col = 8;
                if (col > 72) col = 72;
                sc.locate(7, roundInt(col));
                sc.printRepeated(g.possession == 1 ? cp437::rightArrow : cp437::leftArrow, 1);
            });
    sc.color(colour::yellow, colour::black);
    sc.locate(24, 1);
}

void detail::clearMessageLinesOnScreen(Game& g) {
    Screen& sc = g.io.screen;
    sc.locate(24, 1);
    sc.printRepeated(' ', 80);
    sc.locate(25, 1);
    sc.printRepeated(' ', 80);
    sc.locate(24, 1);
}

void detail::pressAnyKeyOnScreen(Game& g) {
    Screen& sc = g.io.screen;
    sc.locate(25, 1);
    sc.color(colour::lightGreen);
    sc.print("Press Any Key");
    g.io.keyboard.getKey();
    sc.color(colour::yellow);
}

} // namespace duv
