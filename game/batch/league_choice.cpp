/*
 * Turns the league number, team texts and seed text of a batch command into checked values before
 * a game is played. startBatchRun fixes the order: the seed, then the lock, then recovery, then
 * the caller's callback, which calls chooseLeague and the team lookups. Those refuse a bad choice
 * by throwing BadChoice, which startBatchRun turns into a message and an exit status. A
 * LeagueChoice holds the league file it was read from, so team and pairings need no further reads.
 */
#include "game/batch/league_choice.hpp"

#include "common/app.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "common/random.hpp"
#include "game/data/data_files.hpp"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace duv {

LeagueChoice chooseLeague(const std::filesystem::path& dir, DataCache& cache, int number) {
    std::vector<std::string> names = leagueDirectory(dir, &cache);
    const int count = static_cast<int>(names.size());
    // The set-up screen chooses a league with one digit.
    const int reachable = std::min(count, 9);
    // With 12 leagues listed, 1 to 9 pass; with none listed, reachable is 0 and no number passes.
    if (number < 1 || number > reachable)
        throw BadChoice("--league must be 1.." + std::to_string(reachable) + " (DUV.DAT lists " +
                        std::to_string(count) + " league" + (count == 1 ? "" : "s") + ")");
    LeagueChoice choice;
    choice.number = number;
    choice.fileName = names[static_cast<std::size_t>(number - 1)];
    choice.file = leagueFile(dir, choice.fileName, &cache);
    if (choice.file.teamCount < 1) throw BadChoice(choice.fileName + " lists no teams");
    return choice;
}

int LeagueChoice::team(const std::string& text, const char* option) const {
    // findTeam gives 0 for no match, so a returned team number is never 0.
    if (int t = findTeam(file, text)) return t;
    throw BadChoice(std::string(option) + " \"" + text + "\": no such team in league " +
                    std::to_string(number) + " (" + fileName + "); its teams are " +
                    teamList(file));
}

std::vector<QuickGameChoice> LeagueChoice::pairings(const std::string& visitors,
                                                    const std::string& home) const {
    // 0 marks a side left open, which cannot clash with a real team number.
    const int v = visitors.empty() ? 0 : team(visitors, "--visitors");
    const int h = home.empty() ? 0 : team(home, "--home");
    std::vector<QuickGameChoice> games;
    for (int a = 1; a <= file.teamCount; ++a)
        for (int b = 1; b <= file.teamCount; ++b) {
            if ((v != 0 && a != v) || (h != 0 && b != h)) continue;
            // Without both teams given, a team does not play itself.
            if ((v == 0 || h == 0) && a == b && file.teamCount > 1) continue;
            games.push_back(QuickGameChoice{number, a, b, false});
        }
    return games;
}

int startBatchRun(const char* command, const std::filesystem::path& dir,
                  const std::string& seedText, std::uint64_t& seed, std::ostream& err,
                  const std::function<void()>& choose, std::optional<LeagueLock>* lock) {
    if (!seedText.empty()) {
        if (!parseWholeNumber(seedText, seed)) {
            err << "duv " << command << ": --seed needs a whole number, not '" << seedText << "'\n";
            return 2;
        }
    } else {
        seed = timeOfDaySeed();
    }
    if (lock) {
        std::string holder;
        *lock = LeagueLock::tryAcquire(dir, std::string("duv ") + command, holder);
        // The lock sits in the caller's optional, so it outlives this function; recovery must come
        // after it because it changes files in the directory.
        if (!*lock) {
            err << "duv " << command << ": " << leagueInUseMessage(holder) << '\n';
            return 1;
        }
        std::string problem = recoverInterruptedWrites(dir);
        if (!problem.empty()) {
            err << "duv " << command << ": " << problem << '\n';
            return 1;
        }
    }
    // Choosing comes after recovery so that the league files are read with interrupted writes
    // already dealt with.
    try {
        choose();
    } catch (const BadChoice& e) {
        return usageError(std::string("duv ") + command, e.what(), err);
    } catch (const FatalError& e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}

} // namespace duv
