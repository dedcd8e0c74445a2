#include "data/generator/leagues.hpp"

#include "data/generator/game_data.hpp"
#include "data/generator/text.hpp"

#include <array>
#include <utility>

namespace duv::datagen {

const std::vector<LeagueSpec>& leagues() {
    static const std::vector<LeagueSpec> all = {
        {"MAPLE LEAGUE",
         "MAPLE.LGE",
         {{"EAST", 4}, {"WEST", 5}},
         42,
         19,
         42,
         46,
         {{"RAVENHOLT", "Ravenholt Ironclads", "RAVENHLT", 4},
          {"QUILLMOUTH", "Quillmouth Herons", "QUILLMTH", 3},
          {"STONEWICK", "Stonewick Foxes", "STONEWCK", 4},
          {"ELDERPORT", "Elderport Mariners", "ELDERPRT", 4},
          {"BRAMBLEFORD", "Brambleford Badgers", "BRAMBLEF", 4},
          {"TALLSPRUCE", "Tallspruce Loggers", "TALLSPRC", 8},
          {"CINDERGATE", "Cindergate Stokers", "CINDERGT", 3},
          {"GLIMMERTON", "Glimmerton Sparks", "GLIMMERT", 4},
          {"FROSTVALE", "Frostvale Wolves", "FROSTVAL", 4}}},
        {"COASTAL LEAGUE",
         "COASTAL.LGE",
         {{"SHORE", 4}},
         38,
         16,
         40,
         42,
         {{"GULLHAVEN", "Gullhaven Gales", "GULLHAVN", 4},
          {"SALTMARSH", "Saltmarsh Tides", "SALTMRSH", 6},
          {"DRIFTWOOD", "Driftwood Pilots", "DRIFTWD", 3},
          {"FOGHORN BAY", "Foghorn Bay Keepers", "FOGHORNB", 4}}},
    };
    return all;
}

namespace {

// Roster order = default depth chart: 1..12 the offence of slot table k = 0, 13..24 the
// defence of the team's formation, then reserves (the first ones are dressed). The computer
// coach replaces a starter only by a dressed reserve whose first position is the slot's code,
// so the first 14 reserves (all that the smallest league dresses) hold the kickers, a second
// quarterback and every code of two or more starting slots, the next four the rest but "WB".
constexpr std::array<const char*, 22> reserveOrder = {
    "K",  "P", "QB", "RB", "G",  "T",  "DE", "DT", "OLB", "MLB", "CB",
    "DH", "S", "SE", "C",  "TE", "SB", "F",  "WB", "RB",  "WR",  "QB"};

} // namespace

std::vector<std::string> rosterPositions(int formation) {
    std::vector<std::string> pos;
    for (const char* c : slotCodes[0]) pos.emplace_back(c);
    for (const char* c : slotCodes[static_cast<std::size_t>(formationColumn(formation))])
        pos.emplace_back(c);
    for (const char* c : reserveOrder) pos.emplace_back(c);
    return pos;
}

std::string secondPosition(const std::string& p) {
    static const std::vector<std::pair<std::string, std::string>> map = {
        {"QB", "RB"}, {"RB", "F"},  {"F", "RB"},  {"WB", "SB"},   {"SB", "WB"},
        {"TE", "SE"}, {"SE", "WR"}, {"WR", "SE"}, {"C", "G"},     {"G", "T"},
        {"T", "G"},   {"DE", "DT"}, {"DT", "DE"}, {"OLB", "MLB"}, {"MLB", "OLB"},
        {"DH", "CB"}, {"CB", "DH"}, {"S", "DH"},  {"K", "P"},     {"P", "K"}};
    for (const auto& [a, b] : map)
        if (a == p) return b;
    return p;
}

std::string teamFileName(const TeamSpec& team) {
    return std::string(team.base) + ".TEM";
}

std::string seasonFileName(const TeamSpec& team) {
    return std::string(team.base) + ".SEA";
}

std::string leagueDirectoryFile() {
    Writer dir;
    dir.number(static_cast<long>(leagues().size()));
    for (const LeagueSpec& l : leagues()) dir.text(l.fileName);
    return dir.str();
}

std::string leagueFile(const LeagueSpec& l) {
    Writer lf;
    lf.text(l.name);
    lf.number(static_cast<long>(l.teams.size()));
    lf.number(static_cast<long>(l.divisions.size()));
    for (const DivisionSpec& d : l.divisions) {
        lf.text(d.name);
        lf.number(d.teams);
    }
    lf.number(l.lineupCount);
    lf.number(l.importQuota);
    for (const TeamSpec& ts : l.teams) {
        lf.text(ts.name);
        lf.text(ts.title);
        lf.text(teamFileName(ts));
        lf.text(seasonFileName(ts));
    }
    return lf.str();
}

std::string coloursFile() {
    // Chosen by hand for each team's name; the site's tests check their contrast.
    static const std::vector<std::pair<const char*, const char*>> chosen{
        {"RAVENHLT", "#2B2D42,#D9DCE3"}, {"QUILLMTH", "#1D4E89,#F4F1DE"},
        {"STONEWCK", "#A63D14,#FFF4E0"}, {"ELDERPRT", "#0B3C5D,#F2C14E"},
        {"BRAMBLEF", "#2F3E46,#E9ECEF"}, {"TALLSPRC", "#1E5631,#F3E9D2"},
        {"CINDERGT", "#8C1C13,#FFD166"}, {"GLIMMERT", "#5A189A,#FFE066"},
        {"FROSTVAL", "#31465E,#CFE8F7"}, {"GULLHAVN", "#006D77,#EDF6F9"},
        {"SALTMRSH", "#264653,#E9C46A"}, {"DRIFTWD", "#6B4F3A,#F1E3D3"},
        {"FOGHORNB", "#7A1F3D,#F7D9E3"}};
    std::string s;
    for (const LeagueSpec& league : leagues())
        for (const TeamSpec& team : league.teams)
            for (const auto& [base, colours] : chosen)
                if (std::string(base) == team.base)
                    s += seasonFileName(team) + "," + colours + "\r\n";
    return s;
}

} // namespace duv::datagen
