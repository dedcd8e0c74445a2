#pragma once
// Program start, the down loop, the dispatchers, the clock, the title and set-up screens and
// the coin toss.
#include "game/state/game_state.hpp"

namespace duv {

// Runs the game program until the user leaves (ProgramExit) or starts the statistics
// program (LaunchRequest). The caller has seeded the random source. With g.endByReturn set
// (batch play) the post-game menu's exit and save end it by returning, g.programEnd telling
// which.
void runProgram(Game& g);

// The steps after each down: half time, the end of the game or overtime, the kick-off after a
// safety touch. `firstDown` selects the order after a first-down play (the safety kick-off
// before the test for another game). Returns true when another game was asked for or the
// program ended (g.programEnded()).
bool afterDown(Game& g, bool firstDown);

void playFirstDown(Game& g);
void playSecondDown(Game& g);
void playThirdDown(Game& g);
void dispatchPlay(Game& g);
void dispatchKick(Game& g);

void advanceClock(Game& g);
void halfOver(Game& g);
void checkEndOfGame(Game& g);

void showTitle(Game& g);
void setUpGame(Game& g);
void optionsMenu(Game& g);
void coinToss(Game& g);

// The kick-off spot of the side in possession: kickoffYardLine, or 110 - it for the home team.
i16 kickoffSpot(const Game& g);

} // namespace duv
