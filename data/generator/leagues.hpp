#pragma once
// The installation's leagues: their divisions, sizes and teams, the positions of a roster in
// order, and the league files' texts.
#include <string>
#include <vector>

namespace duv::datagen {

struct TeamSpec {
    const char* name;  // team name (lists, scoreboard, standings): at most 13 characters
    const char* title; // line-up screen and printed statistics
    const char* base;  // file name stem: <base>.TEM and <base>.SEA
    int formation;
};
struct DivisionSpec {
    const char* name;
    int teams;
};
struct LeagueSpec {
    const char* name;
    const char* fileName;
    std::vector<DivisionSpec> divisions;
    int lineupCount;
    int importQuota;
    int minPlayers, maxPlayers;
    std::vector<TeamSpec> teams;
};

// Every league in the league directory's order.
const std::vector<LeagueSpec>& leagues();

// The first position of every roster place: the offence's slots, the defence's slots of the
// formation, then the reserves (as many as the largest roster holds).
std::vector<std::string> rosterPositions(int formation);
// The second position of a player of first position `p`.
std::string secondPosition(const std::string& p);

// The team file and season file names of a team.
std::string teamFileName(const TeamSpec& team);
std::string seasonFileName(const TeamSpec& team);

// The text of DUV.DAT: the number of leagues and their file names.
std::string leagueDirectoryFile();
// The text of a league file: name, divisions, dressed players, import quota, then per team
// its name, title, team file and season file.
std::string leagueFile(const LeagueSpec& league);
// The text of COLOURS.DAT: each team's season file and its two chosen colours (a dark first
// colour, a light second one that reads as text on it).
std::string coloursFile();

} // namespace duv::datagen
