/*
 * Turns a game record into one HTML section: an SVG chart, a sentence and a table. lineOf makes a
 * point for each play and one more for the result, and chart, sentence and table all read that one
 * vector. Point i belongs to play i, which is what lets pointOfScore search the plays and return
 * an index into the points. hasWinProbabilityChart applies the same conditions as
 * winProbabilitySection, so the two must change together or a caller may announce a section that
 * comes out empty.
 */
#include "statsprog/site/win_chart.hpp"

#include "season/boxscore.hpp"
#include "statsprog/site/html.hpp"

#include "statsprog/site/charts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace duv::site {

namespace {

using Json = nlohmann::json;

std::string num(double v) {
    return svgNumber(v);
}

// "11:02" as seconds; -1 when it is not a time.
long clockSeconds(const std::string& clock) {
    // "11:02" gives 11 * 60 + 2 = 662. The seconds are not held below 60, so "1:75" reads as 135.
    const std::size_t colon = clock.find(':');
    // There must be at least one character on each side of the colon.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= clock.size()) return -1;
    long m = 0, s = 0;
    for (std::size_t i = 0; i < clock.size(); ++i) {
        if (i == colon) continue;
        // A second colon fails the digit test. The limit on i allows nine characters at most,
        // which keeps the sums far from overflowing a long.
        if (clock[i] < '0' || clock[i] > '9' || i > 8) return -1;
        (i < colon ? m : s) = (i < colon ? m : s) * 10 + (clock[i] - '0');
    }
    return m * 60 + s;
}

// A missing key or a value that is not a whole number gives 0; the quarter marks and table rows
// below skip a period of 0.
long intOf(const Json& play, const char* key) {
    auto it = play.find(key);
    return it != play.end() && it->is_number_integer() ? it->get<long>() : 0;
}

// A missing clock becomes empty text, which clockSeconds turns into -1.
std::string strOf(const Json& play, const char* key) {
    auto it = play.find(key);
    return it != play.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// One point of the line: the chance at the start of play `index` (the result after the last).
struct Point {
    // 0 when the play names no period; the result point repeats the last play's.
    long quarter = 0;
    std::string clock;
    // The home team's chance as a fraction, 1 being a certain win.
    double chance = 0;
};

// The game's line: every play with a chance, then the result. Empty when a play lacks one.
std::vector<Point> lineOf(const GameRecord& g) {
    std::vector<Point> points;
    // Without a play there is no period for the result point to take, and points.back() below
    // would have nothing to read.
    if (!g.plays.is_array() || g.plays.empty()) return points;
    for (const Json& play : g.plays) {
        auto it = play.find("winProbability");
        // One play without a figure discards the whole line: skipping just that play would shift
        // the later points away from their plays.
        if (it == play.end() || !it->is_number()) return {};
        points.push_back({intOf(play, "quarter"), strOf(play, "clock"), it->get<double>()});
    }
    // A tied game ends the line at the middle, 0.5.
    const double result = g.home.score > g.visitors.score    ? 1.0
                          : g.home.score == g.visitors.score ? 0.5
                                                             : 0.0;
    points.push_back({points.back().quarter, "", result});
    return points;
}

// The point after which score s shows: the one after the last play begun before it was scored
// (a convert, which takes no time, goes with its touchdown).
std::size_t pointOfScore(const GameRecord& g, const ScoringPlay& s) {
    // The clock counts up within a period. With plays begun at 0:00, 0:30 and 1:10 of the first
    // quarter and a score at 1:00, the last play begun before it is number 1, so the score shows
    // at point 2, the start of the next play.
    const long at = clockSeconds(s.clock);
    std::size_t found = 0;
    bool any = false;
    for (std::size_t i = 0; i < g.plays.size(); ++i) {
        const long q = intOf(g.plays[i], "quarter");
        const long c = clockSeconds(strOf(g.plays[i], "clock"));
        // The comparison is strict, so a play begun at the very moment of the score does not count
        // as before it. A play whose clock cannot be read has -1 and counts as before any readable
        // time in its period.
        if (q < s.quarter || (q == s.quarter && c < at)) {
            found = i;
            any = true;
        }
    }
    // A score with no play before it goes to the first point.
    return any ? found + 1 : 0;
}

// The result is HTML, with a no-break space holding the sign to its number, so it must not be
// escaped again.
std::string pct(double chance) {
    return figure(100 * chance) + "&#160;%";
}

} // namespace

// lineOf returns either nothing or at least two points, so this asks whether every play has its
// chance.
bool hasWinProbabilityChart(const GameRecord& g) {
    return g.winProbability && lineOf(g).size() >= 2;
}

// The two name arguments go into the sentence and the table as they are, so the caller must have
// escaped them. Inside the SVG the record's own names are used, escaped here, since links have no
// place in its titles and labels.
std::string winProbabilitySection(const GameRecord& g, const std::string& visitorsName,
                                  const std::string& homeName) {
    if (!g.winProbability) return "";
    const std::vector<Point> points = lineOf(g);
    // Two points keep `last` at 1 or more, so x() does not divide by zero.
    if (points.size() < 2) return "";
    const std::string home = g.home.name, visitors = g.visitors.name;
    const std::string title = "Chance to win: " + home + " (home)";

    // The space above the plot holds the title and legend, the 64 below it the quarter names and
    // the axis caption. The plot is 640 - 56 - 16 = 568 wide and the whole picture 58 + 200 + 64 =
    // 322 high.
    const double w = 640, left = 56, right = 16, top = 58, plotH = 200;
    const double plotW = w - left - right, h = top + plotH + 64;
    const double last = static_cast<double>(points.size() - 1);
    // Points are spaced evenly by play, not by time: of 101 points, number 50 stands at 56 + 284 =
    // 340.
    auto x = [&](std::size_t i) { return left + plotW * static_cast<double>(i) / last; };
    // SVG's y grows downwards, so the chance is turned over: 0.75 gives 58 + 200 * 0.25 = 108. The
    // clamp keeps a figure outside 0..1 within the plot.
    auto y = [&](double c) { return top + plotH * (1 - std::clamp(c, 0.0, 1.0)); };

    // The ids are fixed text, so a page can hold this section only once.
    std::string s = "<figure class=\"chance\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                    "viewBox=\"0 0 " +
                    num(w) + " " + num(h) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
                    "\" role=\"img\" aria-labelledby=\"chance-title chance-desc\">\n"
                    "<title id=\"chance-title\">" +
                    escape(title) + "</title>\n<desc id=\"chance-desc\">The home team's chance " +
                    "to win at the start of every play, from " + pct(points.front().chance) +
                    " before the game to the result; the figures are in the table below.</desc>\n";
    s += "<text x=\"" + num(w / 2) +
         "\" y=\"18\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\">" +
         escape(title) + "</text>\n";
    // Legend: the line, and the two marks of a score.
    s += "<line x1=\"" + num(left) + "\" y1=\"35\" x2=\"" + num(left + 24) +
         "\" y2=\"35\" stroke=\"#000\" stroke-width=\"2\"/>\n<text x=\"" + num(left + 30) +
         "\" y=\"39\" font-size=\"12\">" + escape(home) + "'s chance</text>\n";
    // The legend's triangle and circle repeat the shapes drawn for the scores further down; change
    // both together.
    s += "<path d=\"M" + num(left + 236) + ",40 l5,-9 l5,9 z\" fill=\"#000\"/>\n<text x=\"" +
         num(left + 252) + "\" y=\"39\" font-size=\"12\">" + escape(home) + " scores</text>\n";
    s += "<circle cx=\"" + num(left + 411) +
         "\" cy=\"35\" r=\"4.5\" fill=\"#fff\" stroke=\"#000\" "
         "stroke-width=\"1.5\"/>\n<text x=\"" +
         num(left + 421) + "\" y=\"39\" font-size=\"12\">" + escape(visitors) + " scores</text>\n";
    // The axis of chances, 50 % a heavier line.
    for (int v = 0; v <= 100; v += 25) {
        // Dividing by 100.0 matters: whole-number division would put 25, 50 and 75 all at 0.
        const double yy = y(v / 100.0);
        s += "<line x1=\"" + num(left - 4) + "\" y1=\"" + num(yy) + "\" x2=\"" + num(left + plotW) +
             "\" y2=\"" + num(yy) + "\" stroke=\"#000\"" +
             (v == 50              ? std::string(" stroke-width=\"1.2\"")
              : v == 0 || v == 100 ? std::string()
                                   : std::string(" stroke-dasharray=\"2,3\"")) +
             "/>\n<text x=\"" + num(left - 8) + "\" y=\"" + num(yy + 4) +
             "\" text-anchor=\"end\" font-size=\"12\">" + std::to_string(v) + "%</text>\n";
    }
    s += "<line x1=\"" + num(left) + "\" y1=\"" + num(top) + "\" x2=\"" + num(left) + "\" y2=\"" +
         num(top + plotH) + "\" stroke=\"#000\"/>\n";
    s += "<text x=\"" + num(left + 6) + "\" y=\"" + num(top + 14) + "\" font-size=\"11\">" +
         escape(home) + " ahead</text>\n<text x=\"" + num(left + 6) + "\" y=\"" +
         num(top + plotH - 6) + "\" font-size=\"11\">" + escape(visitors) + " ahead</text>\n";
    // Quarter marks at the first play of each period after the first.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (points[i].quarter != points[i - 1].quarter && points[i].quarter > 0) {
            s += "<line x1=\"" + num(x(i)) + "\" y1=\"" + num(top) + "\" x2=\"" + num(x(i)) +
                 "\" y2=\"" + num(top + plotH) +
                 "\" stroke=\"#000\" stroke-dasharray=\"6,4\" stroke-width=\"0.8\"/>\n<text x=\"" +
                 num(x(i) + 3) + "\" y=\"" + num(top + plotH + 14) + "\" font-size=\"11\">" +
                 escape(periodLabel(points[i].quarter)) + "</text>\n";
        }
    // The loop above starts at the second point, so the first period gets its name here, at the
    // left edge and without a dashed line.
    s += "<text x=\"" + num(left + 3) + "\" y=\"" + num(top + plotH + 14) +
         "\" font-size=\"11\">Q1</text>\n";
    // The line.
    std::string path;
    // The first point moves the pen and the others draw to it, as in "M56,108 L340,58".
    for (std::size_t i = 0; i < points.size(); ++i)
        path += (i == 0 ? "M" : " L") + num(x(i)) + "," + num(y(points[i].chance));
    s += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#000\" stroke-width=\"2\"/>\n";
    // The scores.
    for (const ScoringPlay& sc : g.scoring) {
        // A score during the last play lands on the result point, whose index equals the number of
        // plays.
        const std::size_t i = std::min(pointOfScore(g, sc), points.size() - 1);
        // The marks are drawn after the line and so lie over it. The triangle starts 5 left of and
        // 4 below the point and peaks 5 above it, which surrounds the point.
        const double cx = x(i), cy = y(points[i].chance);
        if (sc.team == "home")
            s += "<path d=\"M" + num(cx - 5) + "," + num(cy + 4) +
                 " l5,-9 l5,9 z\" fill=\"#000\">"
                 "<title>" +
                 escape(home + " " + sc.kind) + "</title></path>\n";
        else
            s += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) +
                 "\" r=\"4.5\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"><title>" +
                 escape(visitors + " " + sc.kind) + "</title></circle>\n";
    }
    s += "<text x=\"" + num(left + plotW / 2) + "\" y=\"" + num(top + plotH + 38) +
         "\" text-anchor=\"middle\" font-size=\"12\">Plays in order (dashed: a new quarter)"
         "</text>\n";
    // The text is turned about its own anchor, so both heights in this element must stay equal.
    s += "<text x=\"14\" y=\"" + num(top + plotH / 2) +
         "\" text-anchor=\"middle\" font-size=\"12\" transform=\"rotate(-90 14 " +
         num(top + plotH / 2) + ")\">" + escape(home) + "'s chance to win</text>\n";
    s +=
        "</svg>\n<figcaption>The chance of " + escape(home) +
        " (home) to win at the start of each play, found by playing the rest of the game " +
        std::to_string(g.winProbability->rollouts) +
        " times from there; a triangle marks a home score, a circle a visitors' score.</figcaption>"
        "\n</figure>\n";

    // The figures in words and a table: the chance at each period's start, and the extremes.
    std::size_t low = 0, high = 0;
    // The result is left out, since its 0, 0.5 or 1 would nearly always be an extreme. Strict
    // comparisons keep the earliest of equal plays.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        if (points[i].chance < points[low].chance) low = i;
        if (points[i].chance > points[high].chance) high = i;
    }
    auto when = [&](std::size_t i) {
        return escape(periodLabel(points[i].quarter)) + " " + escape(points[i].clock);
    };
    // The chance before the game is the record's own figure, not the first point's.
    std::string summary =
        "<p>Before the game " + homeName + " had a chance of " + pct(g.winProbability->preGame) +
        "; at its lowest " + pct(points[low].chance) + " (" + when(low) + "), at its highest " +
        pct(points[high].chance) + " (" + when(high) +
        "). Excitement (the sum of the swings): " + figure(g.winProbability->excitement, 2) +
        ".</p>\n";
    Table t;
    t.caption = "Chance to win at the start of each period";
    t.headings = {"Period", homeName, visitorsName};
    // The visitors' figure is what the home team's leaves of 1, so a home chance of 0.6 gives them
    // 0.4; a tie counts half to each.
    t.rows.push_back(
        {TableCell("Kick-off", true), pct(points.front().chance), pct(1 - points.front().chance)});
    // The same test as for the dashed lines, so each row after the kick-off matches a mark on the
    // chart.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if (points[i].quarter != points[i - 1].quarter && points[i].quarter > 0)
            t.rows.push_back({TableCell(escape(periodLabel(points[i].quarter)), true),
                              pct(points[i].chance), pct(1 - points[i].chance)});
    t.rows.push_back(
        {TableCell("Final", true), pct(points.back().chance), pct(1 - points.back().chance)});
    return "<h2 id=\"chance\">Win probability</h2>\n" + s + summary + render(t);
}

} // namespace duv::site
