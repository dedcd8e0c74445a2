/*
 * Turns team colours into text and back, measures how far two colours stand apart, and makes a
 * pair of colours from a name. parseColoursFile builds a map keyed by upper-case season file name,
 * coloursFileText writes such a map out again, and readColoursFile puts the disk read in front of
 * the parser. The choices in chipTextColour and derivedColours both rest on contrastRatio.
 */
#include "season/team_colours.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace duv {

namespace {

// Returns -1 for anything but a hex digit, which parseColour checks before it combines two digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns an sRGB byte into linear light, because the luminance weights hold only for linear values.
double channel(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A colour from hue (degrees), saturation and lightness (0 to 1).
Rgb fromHsl(double h, double s, double l) {
    // Hue 120 with s = 1 and l = 0.5 gives c = 1, hp = 2 and x = 0, so the g = c branch applies
    // and the result is 0, 255, 0.
    const double c = (1 - std::fabs(2 * l - 1)) * s;
    const double hp = std::fmod(h, 360.0) / 60.0;
    const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    // Lifts all three channels alike, so that the largest and the smallest lie evenly around l.
    const double m = l - c / 2;
    auto byte = [m](double v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround((v + m) * 255), 0L, 255L));
    };
    return {byte(r), byte(g), byte(b)};
}

std::string trimmed(std::string_view s) {
    const auto from = s.find_first_not_of(" \t");
    if (from == std::string_view::npos) return "";
    const auto to = s.find_last_not_of(" \t");
    return std::string(s.substr(from, to - from + 1));
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

std::string colourText(Rgb c) {
    static const char hex[] = "0123456789ABCDEF";
    std::string s = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

bool parseColour(std::string_view text, Rgb& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::uint8_t v[3];
    for (int k = 0; k < 3; ++k) {
        // Pair k sits at characters 1 + 2k and 2 + 2k; "1F" gives 1 * 16 + 15 = 31.
        const int hi = hexDigit(text[1 + 2 * k]), lo = hexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        v[k] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Written only once all six digits are good, so a refused text leaves out as it was.
    out = {v[0], v[1], v[2]};
    return true;
}

double relativeLuminance(Rgb c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrastRatio(Rgb a, Rgb b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb chipTextColour(const TeamColours& c) {
    if (contrastRatio(c.first, c.second) >= 4.5) return c.second;
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    return contrastRatio(c.first, black) > contrastRatio(c.first, white) ? black : white;
}

TeamColours derivedColours(std::string_view name) {
    // The 32-bit wrap-around is part of the hash. Another constant or byte order would change the
    // colours of teams that rely on derived ones.
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    const double hue = static_cast<double>(h % 360);
    // Dividing by 360 first takes a part of the hash the hue did not use; the result runs from
    // 0.45 to 0.74.
    const double saturation = 0.45 + static_cast<double>((h / 360) % 30) / 100.0;
    const Rgb white{255, 255, 255};
    // As light as white text on it allows (with some room), then a light tint of the hue
    // that stands out from it as text.
    TeamColours c;
    // Darkens in steps of 0.01 and stops at the first shade that reaches 5.0 against white.
    for (double l = 0.40; l > 0; l -= 0.01) {
        c.first = fromHsl(hue, saturation, l);
        if (contrastRatio(c.first, white) >= 5.0) break;
    }
    c.second = white;
    // Tries tints from 0.80 upwards with the hue turned by 30 degrees. White stays when none
    // reaches 4.5.
    for (double l = 0.80; l <= 1.0; l += 0.01) {
        const Rgb tint = fromHsl(std::fmod(hue + 30, 360.0), 0.9, l);
        if (contrastRatio(c.first, tint) >= 4.5) {
            c.second = tint;
            break;
        }
    }
    return c;
}

std::map<std::string, TeamColours> parseColoursFile(std::string_view text,
                                                    const std::string& shownName) {
    std::map<std::string, TeamColours> out;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw DataError(shownFileName(shownName) + " line " + std::to_string(lineNumber) + ": " +
                        why);
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped after they are counted, so messages give the line as an editor
        // shows it.
        if (trimmed(line).empty()) continue;
        std::vector<std::string> items;
        for (std::size_t from = 0;;) {
            const auto comma = line.find(',', from);
            // Without a further comma the length is huge and substr stops at the line's end. A
            // trailing comma adds an empty fourth item, which the size check refuses.
            items.push_back(trimmed(line.substr(from, comma - from)));
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        if (items.size() != 3 || items[0].empty())
            fail("expected a season file and two colours, e.g. RAVENHLT.SEA,#1F3A5F,#F2C14E");
        TeamColours c;
        for (int k = 1; k <= 2; ++k)
            if (!parseColour(items[static_cast<std::size_t>(k)], k == 1 ? c.first : c.second))
                fail(quotedItem(items[static_cast<std::size_t>(k)]) +
                     " is not a colour written #RRGGBB");
        // Upper case before the insert makes two spellings of one file name count as the same
        // team.
        const std::string team = upper(items[0]);
        if (!out.emplace(team, c).second) fail(quotedItem(items[0]) + " is given twice");
    }
    return out;
}

std::string coloursFileText(const std::map<std::string, TeamColours>& colours) {
    std::string s;
    for (const auto& [team, c] : colours)
        s += team + "," + colourText(c.first) + "," + colourText(c.second) + "\r\n";
    return s;
}

std::map<std::string, TeamColours> readColoursFile(const std::filesystem::path& leagueDir) {
    const std::filesystem::path path = resolveDataFile(leagueDir, coloursFileName);
    std::string text;
    // A missing file is a normal case and gives an empty map; one that is there but cannot be used
    // throws.
    switch (readSmallRegularFile(path, std::size_t{1} << 20, true, text)) {
    case SmallFileRead::read: return parseColoursFile(text);
    case SmallFileRead::missing: return {};
    case SmallFileRead::unreadable: throw DataError(std::string("Cannot read ") + coloursFileName);
    case SmallFileRead::refused:
    case SmallFileRead::tooLarge:
        throw DataError(std::string(coloursFileName) + " is not a regular file of at most 1 MB");
    }
    return {};
}

} // namespace duv
