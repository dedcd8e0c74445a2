/*
 * Draws bar charts as SVG text inside an HTML figure: paired horizontal bars, bars above and below
 * a zero line, and a histogram. Each chart finds its largest value, has tickStep choose a round
 * step, extends the axis to a whole number of steps and maps values to coordinates with a small
 * lambda. The pieces are joined in painting order, so grid lines come before the bars that cover
 * them. The chart's `id` is built into the names of its hatch patterns, so charts on one page need
 * different ids.
 */
#include "statsprog/site/charts.hpp"

#include "statsprog/site/html.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace duv::site {

// One decimal at most, and none when it is zero: 12.34 gives "12.3" and 12.0 gives "12". A small
// negative such as -0.04 is first written "-0.0", then cut to "-0", which the last line turns into
// "0".
std::string svgNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

namespace {

std::string num(double v) {
    return svgNumber(v);
}

// Tick values come from repeated addition and may miss a whole number by a rounding error, so
// anything within 1e-9 of one is shown without decimals.
std::string tickText(double v) {
    return figure(v, std::fabs(v - std::round(v)) < 1e-9 ? 0 : 1);
}

const char* const black = "#000000";

std::string colourOr(const std::string& colour, const std::string& fallback) {
    return colour.empty() ? fallback : colour;
}

// The hatch pattern of a colour: `id`-hatch for black, `id`-hatch-RRGGBB for another.
std::string hatchId(const std::string& id, const std::string& colour) {
    // A colour other than black loses its "#", which has no place in the name. The colour must not
    // be empty, since substr(1) would throw; the charts put it through colourOr first or test it.
    return colour == black ? id + "-hatch" : id + "-hatch-" + colour.substr(1);
}
// Refers to a pattern that svgOpen must have defined, so every colour used here has to be in the
// list the chart gives to svgOpen.
std::string hatch(const std::string& id, const std::string& colour) {
    return "url(#" + hatchId(id, colour) + ")";
}

// `hatches`: the colours whose hatch patterns the chart uses.
std::string svgOpen(const std::string& id, const std::string& title, double w, double h,
                    std::vector<std::string> hatches = {black}) {
    std::string s = "<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + num(w) +
                    " " + num(h) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
                    "\" role=\"img\" aria-label=\"" + escape(title) + "\">\n<title>" +
                    escape(title) + "</title>\n";
    // unique removes only neighbours, hence the sort. A colour left in twice would define two
    // patterns with the same id.
    std::sort(hatches.begin(), hatches.end());
    hatches.erase(std::unique(hatches.begin(), hatches.end()), hatches.end());
    s += "<defs>";
    // Each pattern is a tile of 6 by 6 with one diagonal; the two short strokes at the corners
    // continue the lines of the neighbouring tiles, so the hatching runs on without gaps. Black
    // lines are 1 wide and coloured ones 2.
    for (const std::string& c : hatches)
        s += "<pattern id=\"" + hatchId(id, c) +
             "\" width=\"6\" height=\"6\" "
             "patternUnits=\"userSpaceOnUse\"><rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
             "<path d=\"M0,6 L6,0 M-1,1 L1,-1 M5,7 L7,5\" stroke=\"" +
             c + "\" stroke-width=\"" + (c == black ? "1" : "2") + "\"/></pattern>";
    s += "</defs>\n";
    s += "<text x=\"" + num(w / 2) +
         "\" y=\"18\" text-anchor=\"middle\" font-size=\"16\" "
         "font-weight=\"bold\">" +
         escape(title) + "</text>\n";
    return s;
}

std::string svgClose(const std::string& title) {
    return "</svg>\n<figcaption>" + escape(title) + "</figcaption>\n</figure>\n";
}

// A negative width or height is an error in SVG, so both are raised to 0; the bar is then simply
// not visible.
std::string rect(double x, double y, double w, double h, const std::string& fill) {
    return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(std::max(w, 0.0)) +
           "\" height=\"" + num(std::max(h, 0.0)) + "\" fill=\"" + fill +
           "\" stroke=\"#000\" stroke-width=\"1\"/>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* extra = "") {
    return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"#000\"" + extra + "/>\n";
}

// `y` is the baseline of the text. `s` is escaped here, but `extra` goes into the tag as it is and
// must begin with a blank.
std::string text(double x, double y, const std::string& s, const char* anchor = "start",
                 const std::string& extra = "") {
    return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" text-anchor=\"" + anchor + "\"" +
           extra + ">" + escape(s) + "</text>\n";
}

// A label cut to `n` characters (counted as UTF-8 characters) with an ellipsis.
std::string shortLabel(const std::string& s, std::size_t n) {
    std::size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted.
        // The cut falls where character n + 1 begins and splits none: with n = 3, "MAPLE" becomes
        // "MAP" and the ellipsis, while a text of exactly n characters stays whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (chars == n) return s.substr(0, i) + "\xE2\x80\xA6";
            ++chars;
        }
    }
    return s;
}

} // namespace

// Rounds max / ticks up to 1, 2, 5 or 10 times a power of ten, and to no less than 1. For max 47
// and 4 ticks the raw step is 11.75 and the power 10; 10 is too small, so the step is 20 and a
// chart's axis runs to 60.
double tickStep(double max, int ticks) {
    // Written as a negation so that a NaN is caught along with zero and negative values, for which
    // the logarithm below has no use.
    if (!(max > 0)) return 1;
    double raw = max / ticks;
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) return std::max(m * p, 1.0);
    // Reached only if rounding in the logarithm or the power leaves even ten times the power just
    // below the raw step.
    return std::max(10 * p, 1.0);
}

std::string pairedBarChart(const std::string& id, const std::string& title,
                           const std::string& firstName, const std::string& secondName,
                           const std::string& axisLabel, const std::vector<BarPair>& rows,
                           const std::string& firstColour, const std::string& secondColour) {
    const std::string first = colourOr(firstColour, "#222222");
    const std::string second = colourOr(secondColour, black);
    // The second colour is needed for the legend even when each row has its own; the rows add
    // theirs, since their second bars are hatched in them.
    std::vector<std::string> hatches{second};
    for (const BarPair& r : rows)
        if (!r.colour.empty()) hatches.push_back(r.colour);
    const double w = 480, left = 120, right = 34, top = 60, barH = 13, rowH = 36;
    const double plotW = w - left - right;
    // The height grows by 36 for each row: five rows give 60 + 180 + 50 = 290.
    const double h = top + rowH * static_cast<double>(rows.size()) + 50;
    double max = 0;
    for (const BarPair& r : rows) max = std::max({max, r.first, r.second});
    const double step = tickStep(max);
    // At least one step, so the axis has a length even when there are no rows or all values are 0,
    // and the division in `x` is never by zero.
    const double axisMax = std::max(step, std::ceil(max / step) * step);
    // The plot is 480 - 120 - 34 = 326 wide, so with an axis to 60 the value 30 lies at 120 + 163
    // = 283. Negative values are drawn at the left edge, though their figures are still printed.
    auto x = [&](double v) { return left + plotW * std::max(v, 0.0) / axisMax; };

    std::string s = svgOpen(id, title, w, h, hatches);
    // Legend.
    s += rect(left, 28, 14, 12, first) + text(left + 20, 39, shortLabel(firstName, 14));
    s += rect(left + 170, 28, 14, 12, hatch(id, second)) +
         text(left + 190, 39, shortLabel(secondName, 22));
    const double bottom = top + rowH * static_cast<double>(rows.size());
    // The small allowance keeps the last grid line when the added steps end a rounding error
    // beyond axisMax.
    for (double v = 0; v <= axisMax + 1e-9; v += step) {
        s += line(x(v), top - 4, x(v), bottom, v == 0 ? "" : " stroke-dasharray=\"2,3\"");
        s += text(x(v), bottom + 16, tickText(v), "middle");
    }
    s += text(left + plotW / 2, bottom + 38, axisLabel, "middle");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BarPair& r = rows[i];
        // Within the 36 of a row, 4 stay free above, the two bars of 13 have 1 between them, and 5
        // are left below.
        const double y = top + rowH * static_cast<double>(i) + 4;
        s += text(left - 8, y + barH + 5, shortLabel(r.label, 13), "end");
        s += rect(left, y, x(r.first) - left, barH, colourOr(r.colour, first));
        s += text(x(r.first) + 4, y + 10, tickText(r.first), "start", " font-size=\"12\"");
        s += rect(left, y + barH + 1, x(r.second) - left, barH,
                  hatch(id, colourOr(r.colour, second)));
        s += text(x(r.second) + 4, y + barH + 11, tickText(r.second), "start", " font-size=\"12\"");
    }
    return s + svgClose(title);
}

std::string marginChart(const std::string& id, const std::string& title, const std::string& xLabel,
                        const std::string& yLabel, const std::vector<Bar>& bars,
                        const std::string& colour) {
    const std::string fill = colourOr(colour, "#222222");
    const std::string hatchColour = colourOr(colour, black);
    const double w = 480, left = 56, right = 12, top = 40, plotH = 200;
    const double plotW = w - left - right;
    const double h = top + plotH + 56;
    // Starts at 1 so that an empty chart, or one of zeros, still gets a scale. The size of the
    // margin counts, not its sign, because the axis reaches equally far both ways.
    double max = 1;
    for (const Bar& b : bars) max = std::max(max, std::fabs(b.value));
    const double step = tickStep(max, 3);
    const double axisMax = std::max(step, std::ceil(max / step) * step);
    // Zero lies in the middle of the plot and larger values higher up, since SVG counts y
    // downwards. A largest margin of 17 gives steps of 10 and an axis from -20 to 20; the value 10
    // then lies at 40 + 100 - 50 = 90.
    auto y = [&](double v) { return top + plotH / 2 - (plotH / 2) * v / axisMax; };
    std::string s = svgOpen(id, title, w, h, {hatchColour});
    for (double v = -axisMax; v <= axisMax + 1e-9; v += step) {
        // Zero is reached by adding steps up from -axisMax, so it is recognised within a tolerance
        // and not by equality.
        s += line(left - 4, y(v), left + plotW, y(v),
                  std::fabs(v) < 1e-9 ? " stroke-width=\"1.5\"" : " stroke-dasharray=\"2,3\"");
        s += text(left - 8, y(v) + 4, tickText(v), "end");
    }
    s += line(left, top, left, top + plotH);
    const double slot = bars.empty() ? plotW : plotW / static_cast<double>(bars.size());
    const double barW = std::min(40.0, slot * 0.7);
    // Labels need about 30 units each. Twenty bars on a plot of 412 have slots of 20.6, and 30 /
    // 20.6 rounds up to 2, so every second bar is labelled.
    const std::size_t labelEvery = slot >= 30 ? 1 : static_cast<std::size_t>(std::ceil(30 / slot));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double cx = left + slot * (static_cast<double>(i) + 0.5);
        const double v = bars[i].value;
        const double y0 = y(0), y1 = y(v);
        // A rectangle is given by its upper edge: the bar's own end for a positive margin, the
        // zero line for a negative one. Swapping them would give a negative height, which rect
        // flattens to 0. Losses are hatched, so the sign does not rest on position alone.
        if (v >= 0)
            s += rect(cx - barW / 2, y1, barW, y0 - y1, fill);
        else
            s += rect(cx - barW / 2, y0, barW, y1 - y0, hatch(id, hatchColour));
        if (i % labelEvery == 0) s += text(cx, top + plotH + 16, bars[i].label, "middle");
    }
    s += text(left + plotW / 2, top + plotH + 40, xLabel, "middle");
    // The rotation turns the label about its own anchor point, so the 14 and the height in the
    // transform must match the position given to text.
    s += text(14, top + plotH / 2, yLabel, "middle",
              " transform=\"rotate(-90 14 " + num(top + plotH / 2) + ")\"");
    return s + svgClose(title);
}

std::string histogram(const std::string& id, const std::string& title, const std::string& xLabel,
                      const std::string& yLabel, const std::vector<Bar>& bins) {
    const double w = 480, left = 56, right = 12, top = 40, plotH = 180;
    const double plotW = w - left - right;
    const double h = top + plotH + 60;
    double max = 1;
    for (const Bar& b : bins) max = std::max(max, b.value);
    const double step = tickStep(max, 4);
    const double axisMax = std::max(step, std::ceil(max / step) * step);
    // Zero lies at the bottom of the plot, at 40 + 180 = 220, and axisMax at 40.
    auto y = [&](double v) { return top + plotH - plotH * v / axisMax; };
    std::string s = svgOpen(id, title, w, h);
    for (double v = 0; v <= axisMax + 1e-9; v += step) {
        s += line(left - 4, y(v), left + plotW, y(v), v == 0 ? "" : " stroke-dasharray=\"2,3\"");
        s += text(left - 8, y(v) + 4, tickText(v), "end");
    }
    s += line(left, top, left, top + plotH);
    const double slot = bins.empty() ? plotW : plotW / static_cast<double>(bins.size());
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const double x0 = left + slot * static_cast<double>(i);
        const double v = bins[i].value;
        // Leaves 2 units free on each side, so neighbouring bins stay 4 apart.
        s += rect(x0 + 2, y(v), slot - 4, y(0) - y(v), "#222");
        // An empty bin gets no figure, only its label on the axis.
        if (v > 0) s += text(x0 + slot / 2, y(v) - 4, tickText(v), "middle", " font-size=\"12\"");
        // Narrow slots take smaller labels: ten bins on 412 units have 41.2 each and get size 10,
        // nine have 45.8 and keep the normal size.
        s += text(x0 + slot / 2, top + plotH + 16, bins[i].label, "middle",
                  slot < 44 ? " font-size=\"10\"" : "");
    }
    s += text(left + plotW / 2, top + plotH + 42, xLabel, "middle");
    s += text(14, top + plotH / 2, yLabel, "middle",
              " transform=\"rotate(-90 14 " + num(top + plotH / 2) + ")\"");
    return s + svgClose(title);
}

} // namespace duv::site
