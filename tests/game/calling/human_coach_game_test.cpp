// Whole games in which a human coaches one side, or both, against the computer. The human is a
// robot that reads the message lines and answers the prompt it sees.
#include "common/errors.hpp"
#include "game/calling/calling.hpp"
#include "game/flow/flow.hpp"
#include "tests/support/fixture_league.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using namespace duv;
using duv::testing::TempDir;

namespace {

// Chooses its answer by the text on rows 24 and 23, so a reworded prompt falls through to the
// general keys at the end. Scripted keys go first. The menus are counted per side, in entries 1
// and 2, so that the tests can tell who was asked.
class RobotCoach final : public Keyboard {
  public:
    RobotCoach(const Screen& screen, std::uint64_t seed) : screen_(screen), rng_(seed) {}

    void script(std::string_view keys) {
        for (char c : keys) scripted_.push_back(c);
    }
    // The game needs its keyboard when it is built, so the robot learns of the game afterwards.
    // This must happen before a play menu appears, since getKey then reads game_.
    void attach(const Game* g) { game_ = g; }

    int getKey() override {
        // An endless loop becomes an exception here, which play() does not catch, so the test
        // fails instead of hanging.
        if (++taken_ > 60000) throw EndOfInput{}; // the game would have ended long before
        if (!scripted_.empty()) {
            int k = scripted_.front();
            scripted_.pop_front();
            return k;
        }
        const std::string line = screen_.rowTrimmed(24);
        if (line.starts_with("1 RUN  2 SHORT PASS")) {
            ++offenceMenus[game_->offense()];
            if (game_->computerCoaches(game_->offense())) ++wrongMenus;
            // Repeated characters are weights: 1 comes up 4 times in 19, K once.
            return any("1111222333444557KN6");
        }
        if (line.starts_with("DEFENSE:")) {
            ++defenceMenus[game_->defense()];
            // With two humans, role 3, a defence menu is wrong for either side.
            if (game_->computerCoaches(game_->defense()) || game_->computerRole == 3) ++wrongMenus;
            return any("1234556");
        }
        if (line.starts_with("1 PRINT STATS")) return '5';
        // A line-up screen (after an injury): leave it as it is.
        if (screen_.rowTrimmed(23).starts_with("(Q)UIT  (S)UBSTITUTION")) return 'Q';
        if (line.starts_with("RUSHER")) return any("1234567");
        if (line.starts_with("RECEIVER")) return any("234567");
        return any("12345678 ");
    }

    int offenceMenus[3] = {}, defenceMenus[3] = {};
    int wrongMenus = 0;

  private:
    int any(std::string_view keys) {
        return keys[static_cast<std::size_t>(rng_.nextBits() % keys.size())];
    }
    const Screen& screen_;
    SeededRandom rng_;
    std::deque<int> scripted_;
    const Game* game_ = nullptr;
    long taken_ = 0;
};

struct HumanGame {
    TempDir dir{"human"};
    HeadlessPlatform hp;
    RobotCoach robot;
    Game g;

    // Members are built in declaration order, and the initialiser of g uses hp and robot, so both
    // must stay declared above it.
    HumanGame(int computerRole, std::uint64_t seed)
        : robot(hp.screen, seed),
          g(Platform{hp.screen, robot, hp.scripted, hp.speaker, hp.printer, hp.launcher, {}}) {
        duv::testing::writeFixtureLeague(dir);
        g.io.dir = dir.path;
        hp.scripted.fallBackTo(seed);
        robot.attach(&g);
        robot.script("x"); // title screen
        robot.script("VAHB");
        // The set-up screen starts at the quick game (4); C steps 1, 2, 3.
        for (int i = 0; i < computerRole; ++i) robot.script("C");
        robot.script("P");
        robot.script("QQ"); // both line-up screens
    }

    // The program is expected to leave by throwing ProgramExit; a plain return is a failure.
    void play() {
        try {
            runProgram(g);
            FAIL() << "the program returned instead of leaving";
        } catch (const ProgramExit&) {
        }
    }
};

} // namespace

TEST(HumanCoachGame, HumanHomeTeamAgainstTheComputer) {
    // Role 1 gives the computer the visitors, so only entry 2 of the menu counts may grow.
    HumanGame h(1, 3);
    h.play();
    EXPECT_EQ(h.g.gameOverFlag, 1);
    EXPECT_GT(h.robot.offenceMenus[2], 10);
    EXPECT_GT(h.robot.defenceMenus[2], 10);
    EXPECT_EQ(h.robot.offenceMenus[1] + h.robot.defenceMenus[1], 0);
    EXPECT_EQ(h.robot.wrongMenus, 0);
}

TEST(HumanCoachGame, HumanVisitorsAgainstTheComputer) {
    HumanGame h(2, 5);
    h.play();
    EXPECT_EQ(h.g.gameOverFlag, 1);
    EXPECT_GT(h.robot.offenceMenus[1], 10);
    EXPECT_GT(h.robot.defenceMenus[1], 10);
    EXPECT_EQ(h.robot.offenceMenus[2] + h.robot.defenceMenus[2], 0);
    EXPECT_EQ(h.robot.wrongMenus, 0);
}

TEST(HumanCoachGame, TwoHumansSeeOnlyTheirOffenceMenus) {
    // Role 3 leaves both sides to the robot, so both offence counts must grow.
    HumanGame h(3, 11);
    h.play();
    EXPECT_EQ(h.g.gameOverFlag, 1);
    EXPECT_GT(h.robot.offenceMenus[1], 10);
    EXPECT_GT(h.robot.offenceMenus[2], 10);
    EXPECT_EQ(h.robot.defenceMenus[1] + h.robot.defenceMenus[2], 0);
}
