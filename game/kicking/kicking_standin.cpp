// Temporary stand-ins for the kicking game until it lands: a kick-off gives the receivers
// first and 10 at their 35, a punt gives the other side the ball at its 35, a field goal is
// always good and a convert always scores one point.
#include "game/kicking/kicking.hpp"

#include "game/flow/flow.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

namespace {
void giveBallAt35(Game& g) {
    flipPossession(g);
    g.ballOn = static_cast<i16>(g.possession == 1 ? 35 : 75);
    g.down = 1;
    g.yardsToGo = 10;
    updateYardsToGoal(g);
    g.playGain = 0;
    drawScoreboard(g);
}
} // namespace

void kickOff(Game& g) {
    advanceClock(g);
    giveBallAt35(g);
}

void punt(Game& g) {
    advanceClock(g);
    giveBallAt35(g);
}

void fieldGoal(Game& g) {
    advanceClock(g);
    g.score(g.offense()) += 3;
    g.fieldGoalFlag = 1;
    g.offensivePlay = 0;
    g.kickType = 1;
    g.ballOn = kickoffSpot(g);
    g.kickAgainFlag = 1;
    drawScoreboard(g);
}

void convertChoice(Game& g) {
    g.score(g.offense()) += 1;
    drawScoreboard(g);
}

} // namespace duv
