#pragma once
// The league and teams a batch command plays, chosen as on the set-up screen: the league by
// its number, a team by its letter or its name.
#include "common/data_cache.hpp"
#include "common/league.hpp"
#include "common/league_lock.hpp"
#include "game/batch/batch.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace duv {

// A league or team that cannot be chosen; the message says why and what can be.
struct BadChoice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LeagueChoice {
    int number = 1;
    std::string fileName;
    LeagueFile file;

    // Team `text` (a letter "a", "B", or a team name, either case) as its number. Throws
    // BadChoice.
    int team(const std::string& text, const char* option) const;
    // The games to play in turn: the given visitors against the given home team, one side
    // fixed against every other team, or every ordered pairing of two different teams.
    std::vector<QuickGameChoice> pairings(const std::string& visitors,
                                          const std::string& home) const;
};

// League `number` of DUV.DAT in `dir`. Throws BadChoice for a league the set-up screen
// cannot choose, DataError (the game's message) for a missing or bad file.
LeagueChoice chooseLeague(const std::filesystem::path& dir, DataCache& cache, int number);

// The start of batch command `command` in the league directory `dir`: the seed of --seed
// `seedText` (the time of day without it); for a command that writes the league (`lock` given)
// the league's lock, held for the whole run, and under it the recovery of interrupted writes
// (once, before any game; the games themselves skip it); then `choose` picks the league and
// games. Returns 0, or the exit status after the message on `err`: 2 for a bad seed or a
// BadChoice, 1 when another program holds the lock (nothing changed) or for a data file the
// game refused.
int startBatchRun(const char* command, const std::filesystem::path& dir,
                  const std::string& seedText, std::uint64_t& seed, std::ostream& err,
                  const std::function<void()>& choose, std::optional<LeagueLock>* lock = nullptr);

} // namespace duv
