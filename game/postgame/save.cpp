// Saving the finished game: its record (STATS.JSON) and then STATS.DAT, into the league
// directory.
#include "common/files.hpp"
#include "game/postgame/postgame.hpp"
#include "game/record/game_record.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"

namespace duv {

bool writeStatsFile(Game& g, std::string& error) {
    error = statsFileRefusal(g);
    if (!error.empty()) return false;
    // The game's record goes first, naming the STATS.DAT it belongs to: a record left without
    // its STATS.DAT (a failure between the two) is told apart by its fingerprint.
    const std::string stats = statsFileText(g);
    if (writeOutputFile(g.io, g.io.dir / "STATS.JSON", gameRecordText(g, statsFingerprint(stats)),
                        error) &&
        writeOutputFile(g.io, g.io.dir / "STATS.DAT", stats, error))
        return true;
    error = "Not saved: " + error;
    return false;
}

} // namespace duv
