#pragma once
// Which directory holds the league both programs play in: --dir DIR, else DUV_HOME, else the
// current directory when it holds DUV.DAT, else the user's league directory
// (${XDG_DATA_HOME:-~/.local/share}/duv), which is filled from the installed data on first use.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace duv {

// What the choice depends on; the environment's variables are empty when unset.
struct LeagueDirInputs {
    std::string dirOption; // --dir DIR (empty: not given)
    std::string duvHome;   // $DUV_HOME
    std::filesystem::path currentDir;
    std::string xdgDataHome; // $XDG_DATA_HOME
    std::string home;        // $HOME
};

struct LeagueDir {
    enum class Source { option, environment, currentDir, userDir };
    std::filesystem::path path;
    Source source = Source::currentDir;
    // How the directory was chosen, for messages: "given by --dir", ...
    std::string describe() const;
};

// The league directory for `in`; `holdsLeague(dir)` tells whether a directory holds DUV.DAT.
// Throws FatalError when no directory can be told (no --dir, DUV_HOME, league in the current
// directory, XDG_DATA_HOME or HOME).
LeagueDir chooseLeagueDir(const LeagueDirInputs& in,
                          const std::function<bool(const std::filesystem::path&)>& holdsLeague);

// The inputs of this process: its environment and current directory.
LeagueDirInputs leagueDirInputs(const std::string& dirOption);

// The directories the shipped data may be in for a program whose executable lies in `exeDir`,
// most fitting first: the build tree's data/ for a program of the build tree, else
// <exeDir>/../share/duv (an installed or unpacked program), else the install prefix's.
std::vector<std::filesystem::path> installedDataDirs(const std::filesystem::path& exeDir);

// Fills the user's league directory `dir` (created when missing) from the first directory of
// `dataDirs` that holds DUV.DAT: every file there but README.md is copied through a temporary
// beside its target and a rename, so a kill or a full disk never leaves a cut file under a
// data file's name; DUV.DAT goes last, and once every file is in place the marker
// `filledMarkerName` records that the fill finished. While a fill runs, the marker
// `fillingMarkerName` is there and locked (two programs starting at once take turns); a fill
// that begins in a directory without any file of the data says so in it first.
// A start that finds the fill finished copies only the files missing: files there, the season
// statistics above all, are never replaced. A start that finds a fill begun and not finished
// completes it: a file that is not the shipped one is moved aside as NAME.damaged
// (NAME.damaged2, ... when taken) and the shipped one copied. A directory that holds files of
// the data but neither record (filled before fills were marked) is completed the same way,
// except that only a cut copy (a file holding the first part of the shipped one, or nothing)
// is taken for damaged: any other file is the user's.
// Returns the number of files copied; throws FatalError naming the directory or file that
// could not be made, and saying so when the disk is full.
inline constexpr const char* filledMarkerName = ".duvfilled";
inline constexpr const char* fillingMarkerName = ".duvfilling";
int fillLeagueDir(const std::filesystem::path& dir,
                  const std::vector<std::filesystem::path>& dataDirs);

// For the tests of the fill: called before each step with 1, 2, ...: the marker of an
// unfinished fill made and locked, then per file copied (a file moved aside first where one
// is), the temporary written, the temporary put in place; then the finished marker written
// and put in place, the unfinished marker removed. A non-zero return is the system's error
// the step fails with (ENOSPC: a full disk); the removal of the marker cannot fail. Null by
// default.
using FillStepHook = int (*)(int step);
void setFillStepHookForTests(FillStepHook hook);

// The whole choice for a program: chooses the directory and fills the user's league
// directory on first use. Throws FatalError.
LeagueDir findLeagueDir(const std::string& dirOption, const std::filesystem::path& exeDir);

// Makes the league directory the current directory, as the programs on the terminal expect.
// Throws FatalError naming it when it cannot be entered.
void enterLeagueDir(const LeagueDir& dir);

// A message naming a missing file completed with where it was looked for:
// "File not found DUV.DAT" -> "File not found DUV.DAT in /x (DUV_HOME); choose another
// league directory with --dir DIR or DUV_HOME". Other messages are returned unchanged.
std::string withLeagueDirHint(const std::string& message, const LeagueDir& dir);

} // namespace duv
