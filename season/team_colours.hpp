#pragma once
// COLOURS.DAT: the two colours of each team, kept in the league directory. One team a line:
// its season file, its first colour (the name chip's background, the bars of its charts) and
// its second colour (the chip's text), each as #RRGGBB:
//
//     RAVENHLT.SEA,#1F3A5F,#F2C14E
//
// A team the file does not name, or a league directory without the file, gets colours derived
// from the team's name (the same name always gives the same colours).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace duv {

inline constexpr const char* coloursFileName = "COLOURS.DAT";

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct TeamColours {
    Rgb first, second;
    bool operator==(const TeamColours&) const = default;
};

// "#RRGGBB" (upper-case hex digits).
std::string colourText(Rgb c);
// A colour written #RRGGBB (either case), or false.
bool parseColour(std::string_view text, Rgb& out);

// The WCAG 2 relative luminance (0: black, 1: white) and the contrast ratio of two colours
// (1 to 21, the same either way round).
double relativeLuminance(Rgb c);
double contrastRatio(Rgb a, Rgb b);

// The colour a team's name is written in on its first colour: the second colour when the two
// differ enough for text (contrast at least 4.5), else black or white, whichever stands out
// more.
Rgb chipTextColour(const TeamColours& c);

// Stable colours from a team's name: a hue from the name, a dark first colour and a light
// second one, at least 4.5 apart in contrast.
TeamColours derivedColours(std::string_view name);

// The colours of COLOURS.DAT by season file name (upper case). `shownName` names the file in
// messages. Throws DataError naming the line of a malformed entry, a bad colour or a team given
// twice.
std::map<std::string, TeamColours> parseColoursFile(std::string_view text,
                                                    const std::string& shownName = coloursFileName);
// The file's text (CR LF line ends), a line a team in the map's order.
std::string coloursFileText(const std::map<std::string, TeamColours>& colours);
// COLOURS.DAT of the league directory (any case of the name), empty when there is none.
std::map<std::string, TeamColours> readColoursFile(const std::filesystem::path& leagueDir);

} // namespace duv
