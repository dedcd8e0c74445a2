#pragma once
// `duvstats new-season`: the league's finished season archived into the history folder
// (season/history.hpp), the offseason run on its players (league/offseason.hpp) and the new
// team files and player register written, the season files zeroed and the next season's
// schedule drawn: one transaction, marked by <STEM>.NEWSEASON (season/new_season_mark.hpp)
// until it is complete. `duvstats draft` makes the human-coached teams' picks of its draft.
#include "league/offseason_draft.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>

namespace duv {

struct NewSeasonOptions {
    int league = 1;                    // its number in DUV.DAT
    bool keepRosters = false;          // no offseason: the team files stay as they are
    std::optional<std::uint64_t> seed; // the offseason's seed (none: drawn from the time)
    bool force = false;                // archive a season without a game too
    bool schedule = true;              // draw the next season's schedule (--no-schedule: not)
    bool autoDraft = false;            // the computer picks for the human-coached teams too
};

// League `options.league` of the league directory `dir`. Returns the exit status: 0 (also when
// the run stopped at a human-coached team's pick: it says to run duvstats draft), 1 with the
// message on `err` (a bad or missing file, an archive that cannot be written, a season without
// a game and no `force`, a scheduled game in play), 2 for a league DUV.DAT does not list.
int runNewSeason(const std::filesystem::path& dir, const NewSeasonOptions& options,
                 std::ostream& out, std::ostream& err);
// The same with the rosters kept (--keep-rosters): the season archived and the season files
// zeroed, nothing else.
int runNewSeason(const std::filesystem::path& dir, int league, std::ostream& out,
                 std::ostream& err);

// The seed of the next season's schedule that new-season draws, from new-season's seed: a
// stream of its own, so the offseason's draws are the same with or without the schedule.
std::uint64_t nextScheduleSeed(std::uint64_t newSeasonSeed);

// A human-coached team's turn on the draft screen.
struct DraftTurn {
    std::string leagueFileName;
    std::string teamName;                      // as the league file names it
    const DraftTeam& team;                     // its roster so far
    const std::vector<Prospect>& draftClass;   // the whole class
    const std::vector<std::size_t>& available; // the prospects it may take (indices)
    int pick = 0;                              // its number in the draft, from 1
    int picksLeft = 0;                         // this team's picks still to make, this one included
};
// Shows the turn and gives the prospect chosen (one of `available`), or none when the user
// leaves the draft (it goes on from there the next time).
using DraftScreen = std::function<std::optional<std::size_t>(const DraftTurn& turn)>;

// `duvstats draft`: the draft of new-season's transaction for league `options.league`, the
// human-coached teams' picks made on `screen` (none with `autoDraft`), the computer's picks
// for the others; after the last pick the rest of new-season runs. The same statuses.
int runDraft(const std::filesystem::path& dir, const NewSeasonOptions& options,
             const DraftScreen& screen, std::ostream& out, std::ostream& err);

// Called after each step of new-season with its number (1: the mark written, 2: the season's
// folder in place, 3: the next season's files written, 4: the old schedule and the records
// removed, 5: COMPLETE.TXT written); null by default. For tests that kill it at a step.
using NewSeasonStepHook = void (*)(int step);
void setNewSeasonStepHookForTests(NewSeasonStepHook hook);

} // namespace duv
