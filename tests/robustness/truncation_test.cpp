// Truncation sweep: every file kind of a small league cut at every byte. Each cut either
// loads or gives a clean message naming the file, and a refused file never leads to a write.
#include "common/errors.hpp"
#include "common/league.hpp"
#include "game/data/data_files.hpp"
#include "statsprog/stats_program.hpp"
#include "tests/statsprog/stats_fixture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <tuple>

using namespace duv;
using namespace duv::testing;
namespace fs = std::filesystem;

namespace {

// What a write changes: a file's inode (a rename), size or modification time.
using Stamps = std::map<std::string, std::tuple<ino_t, off_t, long, long>>;

Stamps stamps(const fs::path& dir) {
    Stamps s;
    for (const auto& e : fs::directory_iterator(dir)) {
        struct stat st {};
        ::stat(e.path().c_str(), &st);
        s[e.path().filename().string()] = {st.st_ino, st.st_size, st.st_mtim.tv_sec,
                                           st.st_mtim.tv_nsec};
    }
    return s;
}

BlockSpec block(const std::string& file, const std::string& result, long own, long opp,
                const std::string& prefix) {
    BlockSpec b{file, result, own, opp, {}};
    for (int p = 1; p <= 2; ++p)
        b.players.push_back({prefix + std::to_string(p), {{1, 3 * p}, {8, -p}, {32, 1}}});
    return b;
}

struct Truncation : ::testing::Test {
    TempDir dir{"truncation"};

    void SetUp() override {
        writeFixtureLeague(dir);
        // Small files keep the sweep quick: 2 players a team.
        for (const auto& [file, prefix] :
             {std::pair{"AV", "Ava"}, {"BT", "Bob"}, {"CF", "Cal"}, {"DL", "Dan"}}) {
            dir.write(std::string(file) + ".TM", fixtureTeamFile(prefix, 2));
            dir.write(std::string(file) + ".SEA", fixtureSeasonFile(file, prefix, 2));
        }
        dir.write("STATS.DAT", statsDatText(block("AV.SEA", "W", 10, 3, "Ava"),
                                            block("BT.SEA", "L", 3, 10, "Bob")));
    }

    // Cuts `file` at every byte and runs `load`, which returns "" when the file loaded and
    // the message shown otherwise. A message must name `named` (the file, or for a cut file
    // name the name as cut); after a message no file may have changed.
    template <class Load> void sweep(const std::string& file, Load load) {
        const std::string whole = dir.read(file);
        ASSERT_FALSE(whole.empty());
        int refused = 0;
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const std::string cut = whole.substr(0, n);
            dir.write(file, cut);
            const Stamps before = stamps(dir.path);
            const std::string message = load(cut);
            if (message.empty()) continue;
            ++refused;
            EXPECT_NE(message.find(file), std::string::npos)
                << file << " cut to " << n << " bytes: " << message;
            EXPECT_TRUE(stamps(dir.path) == before)
                << file << " cut to " << n << " bytes: a file was written";
        }
        dir.write(file, whole);
        EXPECT_GT(refused, 0) << file << ": no cut was refused";
        EXPECT_EQ(load(whole), "") << file << " whole";
    }

    template <class Body> std::string message(Body body) {
        try {
            body();
            return "";
        } catch (const DataError& e) {
            return e.what();
        }
    }
};

TEST_F(Truncation, TheGamesFilesLoadOrNameTheFile) {
    HeadlessPlatform hp;
    hp.dir = dir.path;
    Game g(hp.platform());
    auto loadLeagueAndTeams = [&] {
        loadLeague(g);
        g.visitorTeamIndex = 1;
        g.homeTeamIndex = 2;
        loadVisitorTeam(g);
        loadHomeTeam(g);
    };
    sweep("DUV.DAT", [&](const std::string& cut) {
        std::string m = message(loadLeagueAndTeams);
        // A league file name cut short names the file that is not there.
        if (m.rfind("File not found ONE", 0) == 0 && cut.find("ONE") != std::string::npos)
            return std::string();
        return m;
    });
    sweep("ONE.LGE", [&](const std::string&) {
        std::string m = message(loadLeagueAndTeams);
        // A team file name cut short: the league loaded, the team file is not found.
        if (m.rfind("File not found ", 0) == 0 && m.find("ONE.LGE") == std::string::npos)
            return std::string();
        return m;
    });
    sweep("AV.TM", [&](const std::string&) { return message(loadLeagueAndTeams); });
    sweep("GAME.DAT", [&](const std::string&) { return message([&] { readGameData(g); }); });
}

TEST_F(Truncation, TheStatisticsProgramsFilesLoadOrNameTheFile) {
    // The league as the statistics program reads it, and a season file as every display loads
    // it (whole, or its first lines for the standings).
    sweep("DUV.DAT", [&](const std::string& cut) {
        std::string m = message([&] {
            for (const std::string& name : readLeagueDirectory(dir.path))
                readLeagueFile(dir.path, name, maxStatsTeams);
        });
        if (m.rfind("File not found ", 0) == 0 && cut.find("ONE") != std::string::npos)
            return std::string();
        return m;
    });
    sweep("ONE.LGE", [&](const std::string&) {
        return message([&] { readLeagueFile(dir.path, "ONE.LGE", maxStatsTeams); });
    });
    sweep("AV.SEA", [&](const std::string&) {
        std::string whole = message([&] {
            DataReader in(dir.path / "AV.SEA", "AV.SEA");
            readSeasonStats(in);
        });
        std::string header = message([&] {
            DataReader in(dir.path / "AV.SEA", "AV.SEA");
            readSeasonHeader(in);
        });
        return whole.empty() ? header : whole;
    });
}

TEST_F(Truncation, TheUpdateWritesBothSeasonFilesOrNothing) {
    // The update with a cut STATS.DAT or a cut season file: a message naming the file and no
    // file changed, or both season files updated and readable. It reads no game file.
    for (const char* name : {"GAME.DAT", "AV.TM", "BT.TM", "CF.TM", "DL.TM"})
        fs::remove(dir.path / name);
    auto update = [&](const std::string& file) {
        return [&, file](const std::string&) {
            const Files before = snapshot(dir.path);
            HeadlessPlatform hp;
            hp.dir = dir.path;
            hp.keyboard.type("x");
            Platform io = hp.platform();
            StatsProgram sp;
            updateStatistics(io, sp);
            const Files after = snapshot(dir.path);
            if (after == before) {
                std::string shown;
                for (int r = 1; r <= screenRows; ++r) shown += hp.screen.rowTrimmed(r) + "\n";
                std::size_t at = shown.find(file);
                return at == std::string::npos ? "no message naming " + file + ":\n" + shown
                                               : shown;
            }
            for (const char* name : {"AV.SEA", "BT.SEA"}) {
                EXPECT_NE(after.at(name), before.at(name)) << name << " was not updated";
                try {
                    DataReader in = DataReader::fromText(after.at(name), name);
                    readSeasonStats(in);
                } catch (const DataError& e) {
                    ADD_FAILURE() << name << " does not read back: " << e.what();
                }
            }
            // Back to the files as they were for the next cut.
            for (const auto& [name, text] : before) dir.write(name, text);
            return std::string();
        };
    };
    sweep("STATS.DAT", update("STATS.DAT"));
    sweep("AV.SEA", update("AV.SEA"));
    sweep("BT.SEA", update("BT.SEA"));
}

} // namespace
