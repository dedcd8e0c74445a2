#pragma once
// Every float-to-integer conversion of the game goes through here: round to the nearest
// integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). A value the target
// type cannot hold is never converted as it stands: the plain helpers saturate at the type's
// limits (a NaN gives 0), and the checked one reports it.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace duv {

// The whole number nearest to v (ties to even) when type T holds it, else nothing.
template <typename T> std::optional<T> roundedIfFits(double v) {
    const double r = std::nearbyint(v); // default FE_TONEAREST: ties to even
    // Both limits are exact as doubles for the types used here (up to 32 bits); for long the
    // upper bound 2^63 itself is outside the range.
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hiExclusive = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(r >= lo && r < hiExclusive)) return std::nullopt; // NaN fails too
    return static_cast<T>(r);
}

template <typename T> T roundSaturating(double v) {
    if (auto r = roundedIfFits<T>(v)) return *r;
    if (std::isnan(v)) return 0;
    return v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

inline long roundHalfEven(double v) {
    return roundSaturating<long>(v);
}

inline int roundInt(double v) {
    return roundSaturating<int>(v);
}

// Saturating conversion to a 16-bit statistic or table cell.
inline std::int16_t roundInt16(double v) {
    return roundSaturating<std::int16_t>(v);
}

} // namespace duv
