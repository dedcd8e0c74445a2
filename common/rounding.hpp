#pragma once
// Every float-to-integer conversion of the game goes through here: round to the nearest
// integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
#include <cmath>
#include <cstdint>

namespace duv {

inline long roundHalfEven(double v) {
    double r = std::nearbyint(v); // default FE_TONEAREST: ties to even
    return static_cast<long>(r);
}

inline int roundInt(double v) {
    return static_cast<int>(roundHalfEven(v));
}

// Saturating conversion to a 16-bit statistic or table cell.
inline std::int16_t roundInt16(double v) {
    long r = roundHalfEven(v);
    if (r > INT16_MAX) r = INT16_MAX;
    if (r < INT16_MIN) r = INT16_MIN;
    return static_cast<std::int16_t>(r);
}

} // namespace duv
