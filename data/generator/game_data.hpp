#pragma once
// GAME.DAT, the play tables: the gain table built from the column blocks of tuning.hpp, the
// run and pass tables of tacklers and cover men, the penalties, the play names and the slot
// codes of the offence and of the four defensive formations.
#include <array>
#include <string>

namespace duv::datagen {

// Slot codes: k = 0 offence (slots 1..12), k = 1..4 defence (slots 13..24) for the
// formations 4-3-5, 3-4-5, 4-2-6 and 3-3-6.
inline constexpr std::array<std::array<const char*, 12>, 5> slotCodes = {{
    {"QB", "RB", "F", "WB", "SB", "TE", "SE", "C", "G", "G", "T", "T"},
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DE", "OLB", "MLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "S", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DE", "OLB", "S", "MLB", "S", "DH", "CB", "CB", "OLB", "S"},
}};

// Formation code -> slot table column.
constexpr int formationColumn(int code) {
    switch (code) {
    case 4: return 1;
    case 3: return 2;
    case 8: return 3;
    case 6: return 4;
    default: return 0;
    }
}

// The text of GAME.DAT.
std::string gameDataFile();

} // namespace duv::datagen
