#pragma once
// What the invented players share, whether the data generator made them for the shipped teams
// or the offseason's draft makes them as prospects: the parts their names are made of ("R." +
// "HAL" + "FIELD") and the jersey numbers each position wears.
#include <array>
#include <string_view>
#include <utility>

namespace duv::players {

inline constexpr std::array<const char*, 30> namePrefixes = {
    "ASH", "BRAN", "CAL",  "DUN", "EL",  "FAR", "GAR", "HAL", "KIN", "LOM",
    "MAR", "NOR",  "OS",   "PEN", "RAD", "SAL", "TAR", "VAN", "WEL", "YAR",
    "COR", "BEL",  "STRA", "MOR", "TRE", "FEN", "GIL", "HAR", "LAN", "MIL"};
inline constexpr std::array<const char*, 20> nameSuffixes = {
    "WICK",  "TON",   "BY",  "FORD", "MORE",  "LEY",  "SON",  "DALE", "HOLM", "STEAD",
    "WORTH", "RIDGE", "LOW", "MAN",  "FIELD", "WELL", "BURN", "HAM",  "STOW", "GATE"};
inline constexpr std::string_view initials = "ABCDEFGHJKLMNPRSTVW";

// The jersey numbers of position `p` (lowest, highest): quarterbacks and kickers 1-19, backs
// and defensive backs 20-49, linebackers 40-59, offensive linemen 50-69, receivers 80-89, the
// defensive line 70-99.
constexpr std::pair<int, int> jerseyRange(std::string_view p) {
    if (p == "QB" || p == "K" || p == "P") return {1, 19};
    if (p == "RB" || p == "F" || p == "DH" || p == "CB" || p == "S") return {20, 49};
    if (p == "SB" || p == "WB" || p == "WR" || p == "SE" || p == "TE") return {80, 89};
    if (p == "C" || p == "G" || p == "T") return {50, 69};
    if (p == "MLB" || p == "OLB") return {40, 59};
    return {70, 99};
}

} // namespace duv::players
