#pragma once
// The game program's top: program start, the down loop and its dispatchers, half time, the end
// of the game and overtime. It calls every room of the game below it; none of them calls it.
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

// Plays the rest of a game from a state kept at the start of a play (game/log): a down when
// `atDown`, else the kick g.kickType that was no down (a kick-off, a convert and the kick-off
// after it, a kick again). The computer coaches both sides. With g.stopAtGameOver set, it
// returns at the end of the game (g.programEnded()).
void playRestOfGame(Game& g, bool atDown);

void playFirstDown(Game& g);
void playSecondDown(Game& g);
void playThirdDown(Game& g);
void dispatchPlay(Game& g);
void dispatchKick(Game& g);

void halfOver(Game& g);
void checkEndOfGame(Game& g);

} // namespace duv
