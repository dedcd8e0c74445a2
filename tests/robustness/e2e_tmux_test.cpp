// End-to-end: the real programs on a terminal (a private tmux server), driven by keys as a
// user would: the title, a quick game to the post-game menu, saving and the season update in
// the statistics program, and Ctrl-C giving the terminal back. Skipped without tmux.
#include "season/season_file.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

using duv::testing::TempDir;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool haveTmux() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// One program in an 80x25 pane of a tmux server of its own (a socket named after this
// process), so nothing else of the user's is touched; the server is killed afterwards.
class Pane {
  public:
    // Runs `program` (a file of the build) in `dir`; when it ends, the pane shows its exit
    // status and whether the terminal's settings are as before.
    Pane(const fs::path& dir, const std::string& program, const fs::path& scratch) {
        static int counter = 0;
        socket_ = "duv-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        const std::string bin = std::string(DUV_BIN_DIR) + "/" + program;
        const fs::path script = scratch / (socket_ + ".sh");
        std::ofstream(script) << "cd '" << dir.string() << "' || exit 1\n"
                              << "stty -g > stty.before." << socket_ << "\n"
                              << "'" << bin << "'\n"
                              << "s=$?\n"
                              << "stty -g > stty.after." << socket_ << "\n"
                              << "echo \"EXIT STATUS $s\"\n"
                              << "cmp -s stty.before." << socket_ << " stty.after." << socket_
                              << " && echo \"TERMINAL RESTORED\"\n"
                              << "rm -f stty.before." << socket_ << " stty.after." << socket_
                              << "\nexec sleep 600\n";
        tmux("new-session -d -s e2e -x 80 -y 25 'sh " + script.string() + "'");
    }
    ~Pane() { tmux("kill-server"); }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    std::string screen() const { return run(command("capture-pane -p -t e2e")); }
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    // Polls the screen until `text` shows; false (and the screen reported) after `timeout`.
    bool waitFor(const std::string& text, std::chrono::seconds timeout = 30s) const {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (shows(text)) return true;
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "\"" << text << "\" not shown within " << timeout.count()
                      << " s; the screen:\n"
                      << screen();
        return false;
    }
    // Keys typed as text, or a key name of tmux (Enter, C-c).
    void type(const std::string& text) const { tmux("send-keys -t e2e -l '" + text + "'"); }
    void press(const std::string& keyName) const { tmux("send-keys -t e2e " + keyName); }

  private:
    std::string command(const std::string& args) const {
        return "tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
    }
    void tmux(const std::string& args) const { (void)std::system(command(args).c_str()); }
    std::string socket_;
};

struct EndToEnd : ::testing::Test {
    TempDir league{"e2e-league"};
    TempDir scratch{"e2e-scratch"};
    void SetUp() override {
        if (!haveTmux()) GTEST_SKIP() << "tmux is not installed: end-to-end tests skipped";
        for (const auto& e : fs::directory_iterator(DUV_DATA_DIR))
            if (e.is_regular_file()) fs::copy_file(e.path(), league.path / e.path().filename());
    }
    duv::SeasonStatsFile season(const std::string& name) const {
        duv::DataReader in(league.path / name, name);
        return duv::readSeasonStats(in);
    }
};

TEST_F(EndToEnd, TheGameShowsItsTitleAndLeavesFromTheSetUpScreen) {
    Pane pane(league.path, "duv", scratch.path);
    ASSERT_TRUE(pane.waitFor("DUV FOOTBALL"));
    ASSERT_TRUE(pane.waitFor("Press Any Key To Start Game"));
    pane.type("x");
    ASSERT_TRUE(pane.waitFor("P Play Game"));
    pane.type("E");
    EXPECT_TRUE(pane.waitFor("EXIT STATUS 0"));
    EXPECT_TRUE(pane.waitFor("TERMINAL RESTORED"));
}

TEST_F(EndToEnd, AQuickGameIsSavedAndFoldedIntoTheSeasonFiles) {
    Pane pane(league.path, "duv", scratch.path);
    ASSERT_TRUE(pane.waitFor("Press Any Key To Start Game"));
    pane.type("x");
    ASSERT_TRUE(pane.waitFor("P Play Game"));
    pane.type("VAHBP"); // teams A at B, the computer coaching both: a quick game
    // Line-up screens may come before the game: leave each with Q.
    auto end = std::chrono::steady_clock::now() + 100s;
    bool menu = false;
    while (!menu && std::chrono::steady_clock::now() < end) {
        std::string s = pane.screen();
        menu = s.find("1 PRINT STATS") != std::string::npos;
        if (!menu && s.find("(Q)UIT  (S)UBSTITUTION") != std::string::npos) pane.type("Q");
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(menu) << "no post-game menu; the screen:\n" << pane.screen();

    pane.type("3"); // save: STATS.DAT is written and the statistics program takes over
    ASSERT_TRUE(pane.waitFor("DUV Stats Program"));
    ASSERT_TRUE(fs::exists(league.path / "STATS.DAT"));
    duv::DataReader in(league.path / "STATS.DAT", "STATS.DAT");
    duv::GameStatsFile game = duv::readGameStats(in);
    const std::string visitorFile = game.visitor.teamStatsFileName;
    const std::string homeFile = game.home.teamStatsFileName;
    duv::SeasonStatsFile visitorBefore = season(visitorFile), homeBefore = season(homeFile);

    pane.type("x");
    ASSERT_TRUE(pane.waitFor("(1) UPDATE STATISTICS"));
    pane.type("1");
    // The update ends back at the menu (after a key if it lists players it skipped); a
    // second (1) then says the game is counted.
    auto updated = [&] {
        duv::SeasonStatsFile v = season(visitorFile);
        return v.seasonPointsFor != visitorBefore.seasonPointsFor ||
               v.seasonWins + v.seasonLosses + v.seasonTies !=
                   visitorBefore.seasonWins + visitorBefore.seasonLosses + visitorBefore.seasonTies;
    };
    end = std::chrono::steady_clock::now() + 30s;
    while (!updated() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(updated()) << "the season files were not updated; the screen:\n" << pane.screen();
    // Back at the menu, after a key when the update lists players it skipped.
    end = std::chrono::steady_clock::now() + 30s;
    for (bool atMenu = false; !atMenu && std::chrono::steady_clock::now() < end;) {
        std::string s = pane.screen();
        atMenu = s.find("(1) UPDATE STATISTICS") != std::string::npos;
        if (!atMenu && s.find("Any Key") != std::string::npos) pane.type("x");
        std::this_thread::sleep_for(50ms);
    }
    pane.type("1");
    ASSERT_TRUE(pane.waitFor("Stats already updated!"));
    pane.type("x");
    pane.type("8");
    EXPECT_TRUE(pane.waitFor("EXIT STATUS 0"));
    EXPECT_TRUE(pane.waitFor("TERMINAL RESTORED"));

    duv::SeasonStatsFile visitorAfter = season(visitorFile), homeAfter = season(homeFile);
    auto games = [](const duv::SeasonStatsFile& s) {
        return s.seasonWins + s.seasonLosses + s.seasonTies;
    };
    EXPECT_EQ(games(visitorAfter), games(visitorBefore) + 1);
    EXPECT_EQ(games(homeAfter), games(homeBefore) + 1);
    EXPECT_EQ(visitorAfter.seasonPointsFor, visitorBefore.seasonPointsFor + game.visitor.ownPoints);
    EXPECT_EQ(homeAfter.seasonPointsFor, homeBefore.seasonPointsFor + game.home.ownPoints);
    for (const auto& e : fs::directory_iterator(league.path)) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".duvtmp"), std::string::npos) << name << " left behind";
        EXPECT_NE(name, "DUV.JNL");
    }
}

TEST_F(EndToEnd, CtrlCGivesTheTerminalBack) {
    for (const char* program : {"duv", "duvstats"}) {
        SCOPED_TRACE(program);
        Pane pane(league.path, program, scratch.path);
        ASSERT_TRUE(pane.waitFor("Press Any Key"));
        pane.press("C-c");
        EXPECT_TRUE(pane.waitFor("EXIT STATUS 130"));
        EXPECT_TRUE(pane.waitFor("TERMINAL RESTORED"));
    }
}

} // namespace
