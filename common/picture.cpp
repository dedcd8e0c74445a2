#include "common/picture.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace duv {

namespace {

// Where the numeric field of a picture sits and what it holds.
struct NumberField {
    std::size_t start = std::string_view::npos; // first character of the field
    std::size_t length = 0;
    int integerPositions = 0; // "#" before the point
    int decimals = 0;         // "#" after the point
    bool hasPoint = false;
};

NumberField findNumberField(std::string_view picture) {
    NumberField f;
    std::size_t i = 0;
    for (; i < picture.size(); ++i) {
        if (picture[i] == '#') break;
        if (picture[i] == '.' && i + 1 < picture.size() && picture[i + 1] == '#') break;
    }
    if (i >= picture.size()) return f;
    f.start = i;
    while (i < picture.size() && picture[i] == '#') {
        ++f.integerPositions;
        ++i;
    }
    if (i < picture.size() && picture[i] == '.') {
        f.hasPoint = true;
        ++i;
        while (i < picture.size() && picture[i] == '#') {
            ++f.decimals;
            ++i;
        }
    }
    f.length = i - f.start;
    return f;
}

// The value's decimal text as a digit string and the number of digits before the point
// (value = 0.d1d2d3... x 10^pointPos). Values of the programs are 32-bit floats, so a value
// that is exactly a float uses the float's shortest decimal text (4.45f reads "4.45", not
// "4.4499998..."); any other value uses 15 significant digits.
void decimalText(double magnitude, std::string& digits, int& pointPos) {
    char buf[64];
    std::to_chars_result res;
    float asFloat = static_cast<float>(magnitude);
    if (static_cast<double>(asFloat) == magnitude)
        res = std::to_chars(buf, buf + sizeof buf, asFloat, std::chars_format::scientific);
    else
        res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    std::string text(buf, res.ptr);
    std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    digits.clear();
    for (char c : mantissa)
        if (c >= '0' && c <= '9') digits.push_back(c);
    pointPos = exponent + 1;
}

// Round the magnitude to `decimals` places, half away from zero on its decimal text (the
// usual rounding of formatted output: 2.25 -> "2.3", 0.5 -> "1"). Returns the digits of the
// rounded value scaled by 10^decimals, without leading zeros ("0" for zero).
std::string roundedScaledDigits(double magnitude, int decimals) {
    if (magnitude == 0.0) return "0";
    std::string digits;
    int pointPos = 0;
    decimalText(magnitude, digits, pointPos);
    int keep = pointPos + decimals; // digits that stay
    if (keep < 0) return "0";
    std::string kept;
    for (int i = 0; i < keep; ++i)
        kept.push_back(i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)]
                                                           : '0');
    bool roundUp =
        keep < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(keep)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<std::size_t>(i)];
    }
    std::size_t nz = kept.find_first_not_of('0');
    if (nz == std::string::npos) return "0";
    return kept.substr(nz);
}

// The digits of a value printed with no decimals: a printed integer, rounded half to even
// like every other conversion of a number to an integer (2.5 -> "2", 3.5 -> "4").
std::string roundedIntegerDigits(double magnitude) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(magnitude));
    return buf;
}

// The text of the number for a field: sign, integer digits, point and decimals.
std::string formatField(const NumberField& f, double value) {
    bool negative = value < 0;
    std::string scaled = f.decimals > 0 ? roundedScaledDigits(std::fabs(value), f.decimals)
                                        : roundedIntegerDigits(std::fabs(value));
    if (scaled == "0") negative = false; // no "-0"
    // Split into integer and fraction digits.
    std::string fraction, integer;
    if (f.decimals > 0) {
        std::size_t d = static_cast<std::size_t>(f.decimals);
        if (scaled.size() <= d) scaled.insert(0, d - scaled.size() + 1, '0');
        integer = scaled.substr(0, scaled.size() - d);
        fraction = scaled.substr(scaled.size() - d);
    } else {
        integer = scaled;
    }
    std::string tail = f.hasPoint ? "." + fraction : "";
    std::string sign = negative ? "-" : "";
    std::size_t width = f.length;
    std::string full = sign + integer + tail;
    // A picture with no digit position before the point prints no leading zero (".50").
    if (f.integerPositions == 0 && integer == "0") {
        std::string bare = sign + tail;
        if (bare.size() <= width) return std::string(width - bare.size(), ' ') + bare;
    }
    // Every digit position before the point is filled: a number that needs more positions
    // (a minus sign included) overflows ("-0.5" in "#.#" prints "%-0.5").
    if (full.size() <= width) return std::string(width - full.size(), ' ') + full;
    return "%" + full;
}

} // namespace

std::string usingNumber(std::string_view picture, double value) {
    NumberField f = findNumberField(picture);
    if (f.start == std::string_view::npos) return std::string(picture);
    std::string out(picture.substr(0, f.start));
    out += formatField(f, value);
    out += picture.substr(f.start + f.length);
    return out;
}

std::string usingText(std::string_view picture, std::string_view text) {
    std::size_t open = picture.find('\\');
    std::size_t close = open == std::string_view::npos ? open : open + 1;
    while (close != std::string_view::npos && close < picture.size() && picture[close] == ' ')
        ++close;
    if (open == std::string_view::npos || close >= picture.size() || picture[close] != '\\')
        return std::string(picture);
    std::size_t width = close - open + 1;
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    std::string out(picture.substr(0, open));
    out += field;
    out += picture.substr(close + 1);
    return out;
}

} // namespace duv
