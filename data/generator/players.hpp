#pragma once
// The generator's players: their positions' kinds, every rating column drawn for a position
// and grade, and the names, jersey numbers and remarks.
#include "common/rating_columns.hpp"
#include "data/generator/random.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string>

namespace duv::datagen {

struct Player {
    std::string number, name, pos1, pos2, remark;
    // Rating columns 1..40 (rating::), worked out in double precision as the generator has
    // always done; the team file holds them as 32-bit floats.
    std::array<double, ratingColumns + 1> r{};
    int grade = 3; // column 1 before the ratings are drawn
};

inline bool isReceiver(const std::string& p) {
    return p == "SB" || p == "WB" || p == "WR" || p == "SE" || p == "TE";
}
inline bool isBack(const std::string& p) {
    return p == "RB" || p == "F";
}
inline bool isLineman(const std::string& p) {
    return p == "C" || p == "G" || p == "T";
}
inline bool isDefLine(const std::string& p) {
    return p == "DE" || p == "DT";
}
inline bool isLinebacker(const std::string& p) {
    return p == "MLB" || p == "OLB";
}
inline bool isDefBack(const std::string& p) {
    return p == "DH" || p == "CB" || p == "S";
}
inline bool isDefence(const std::string& p) {
    return isDefLine(p) || isLinebacker(p) || isDefBack(p);
}
inline bool isKicker(const std::string& p) {
    return p == "K" || p == "P";
}
inline bool isReturner(const std::string& p) {
    return p == "RB" || p == "WR" || p == "SB" || p == "CB" || p == "DH";
}

inline int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

// Every rating column but the import (37, set by the roster) for a player of first position
// pl.pos1 and grade pl.grade (1..5, column 1), in column order but for the mobility (38),
// which comes before the columns it shapes.
void rate(Player& pl, Rng& rng);

// A name not yet in `taken`, added to it: an initial and a made-up surname ("K. GARBURN").
std::string drawName(Rng& rng, std::set<std::string>& taken);
// A jersey ("#17") not yet in `taken`, added to it: in the range of position `pos` while
// one of its numbers is free, else any of 1..99.
std::string drawJersey(const std::string& pos, Rng& rng, std::set<int>& taken);
// Age and season ("AGE 31  10TH SEASON", "AGE 22  ROOKIE").
std::string drawRemark(Rng& rng);

} // namespace duv::datagen
