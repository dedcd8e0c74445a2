// The regression catalogue: recorded games of chosen situations replayed on the shipped data.
// Each must follow its recording to the end and leave the STATS.DAT and the last screen it left
// when it was recorded. tools/regen-catalogue makes them again after an intended change.
#include "common/recording.hpp"
#include "game/flow/flow.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace duv;
using duv::testing::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path catalogueDir = fs::path(DUV_TESTS_DIR) / "catalogue" / "games";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Directory iteration has no fixed order, so the list is sorted to replay the games in the same
// order on each run.
std::vector<fs::path> entries() {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(catalogueDir))
        if (e.is_directory()) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

// Names the least the catalogue must hold; further entries are fine. It also backs up the replay
// test below, whose loop would pass on an empty directory.
TEST(Catalogue, HoldsTheSituationsThatExistToday) {
    std::vector<std::string> names;
    for (const fs::path& p : entries()) names.push_back(p.filename().string());
    for (const char* want :
         {"quick-game", "human-offence", "safety", "return-touchdown", "overtime"})
        EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

TEST(Catalogue, EveryRecordedGameReplaysToTheSameStatsDatAndScreen) {
    for (const fs::path& entry : entries()) {
        SCOPED_TRACE(entry.filename().string());
        // Each game gets a fresh copy of the data, because playing writes STATS.DAT into the
        // league directory and one game must not affect the next.
        TempDir dir("catalogue");
        for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir.path / e.path().filename());
        Screen screen;
        RecordingSpeaker speaker;
        try {
            std::ifstream in(entry / "game.rec", std::ios::binary);
            // The callback runs the whole program on the platform that plays the recording back;
            // afterwards screen holds the last picture.
            replayRecording(in, screen, speaker, nullptr, dir.path, [](Platform& io) {
                Game g(io);
                runProgram(g);
            });
        } catch (const std::exception& e) {
            // A replay that fails throws. The failure is noted for this entry and the loop goes
            // on, so one run shows each game that changed.
            ADD_FAILURE() << e.what()
                          << " (if the change of the game is intended: tools/regen-catalogue)";
            continue;
        }
        EXPECT_EQ(screenText(screen), readFile(entry / "screen.txt"));
        EXPECT_TRUE(dir.read("STATS.DAT") == readFile(entry / "STATS.DAT"))
            << "STATS.DAT differs (if the change of the game is intended: tools/regen-catalogue)";
    }
}
