#pragma once
// The season statistics exported as CSV or JSON files: per team its players' season totals,
// per league the standings and the fourteen leaders tables, computed by the same code as the
// season program's screens.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace duv {

enum class ExportFormat { csv, json };

// The version of the JSON files the export writes (their "schemaVersion").
inline constexpr int exportSchemaVersion = 1;

struct ExportOptions {
    int league = 0; // 1..the leagues of DUV.DAT; 0 = every league
    ExportFormat format = ExportFormat::csv;
    std::filesystem::path out = "."; // created when missing
    bool career = false;             // also each player's sums over the archived seasons
};

// One output file: its path below the output directory and its whole content.
struct ExportFile {
    std::filesystem::path path;
    std::string content;
};

// Reads DUV.DAT, the chosen league files and every team's season file in `leagueDir` and
// builds the files in memory. Per league <STEM> (the league file's name without extension):
//   <STEM>/team-<SEASONSTEM>.csv   one row per player: team, player, the 60 statistics
//   <STEM>/standings.csv           division, team, wins, losses, ties, points for/against, points
//   <STEM>/leaders-NN-<name>.csv   rank, player, team and the category's fields
//   <STEM>/schedule.csv            with a schedule: every game, regular season and playoffs
//   <STEM>/champions.csv           with archived seasons or a champion: the champion of each
//   <STEM>/career.csv              with options.career: each player's statistics summed over
//                                  the archived seasons and this one (by season file and name)
// (.json for JSON). Throws DataError naming a missing or bad file, FatalError for a league
// number DUV.DAT does not have.
std::vector<ExportFile> buildExport(const std::filesystem::path& leagueDir,
                                    const ExportOptions& options);

// Writes the files below `out` (created as needed): each league's directory whole, made beside
// it and then put in its place (DirectoryReplacement, common/files.hpp); a failure leaves
// every league's previous directory. A league's directory is only replaced when it is one an
// earlier export made (its standings and nothing but files of the export's names); anything
// else standing there (a user's directory, a file, a link) is refused, and so are the league
// directory's own folders (HISTORY, GAMES) when `out` is `leagueDir`: nothing is then written.
// Throws FatalError naming what could not be written.
void writeExport(const std::filesystem::path& out, const std::vector<ExportFile>& files,
                 const std::filesystem::path& leagueDir = {});

// `duvstats export`: builds everything first, so a bad season file leaves nothing written,
// then writes. Reports on `out`/`err`; returns the exit status (0, or 1 with the message).
int runExport(const std::filesystem::path& leagueDir, const ExportOptions& options,
              std::ostream& out, std::ostream& err);

// A CSV field by RFC 4180: quoted when it holds a comma, a double quote or a line break, with
// its double quotes doubled.
std::string csvField(std::string_view text);

} // namespace duv
