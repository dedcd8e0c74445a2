#pragma once
// Play calling: the human menus, the computer coach and the in-game command menu.
#include "game/state/game_state.hpp"

namespace duv {

// The play-calling cycle before a scrimmage down: who calls the offence and the defence,
// the human menus, and the call left in the state.
void callPlay(Game& g);

// The human offence: its two menu lines, the sub-menus of keys 1..5 and 7 (reads
// offenseKey), the kneel-down.
void showOffenseMenu(Game& g);
void chooseFromSubMenu(Game& g);
void takeKnee(Game& g);

// The human defence: its menu (blitz prompt included) and the computer offence's call shown
// afterwards.
void humanDefenseMenu(Game& g);
void showOffenseChoice(Game& g);

// The computer coach.
void computerOffenseCall(Game& g);
// The ball carrier of a run, pass or option; u2 is the second draw of the offence call.
void chooseBallCarrier(Game& g, float u2);
void computerDefenseCall(Game& g);
// blitzLevel for the current defensiveCall: pick(5) for a blitz, else 0 (no draw).
void drawBlitzLevel(Game& g);

// The command keys S, O, V, H and Q shared by the offence and defence menus. Returns false
// for any other key (nothing done). A confirmed Q throws ProgramExit.
bool commandMenu(Game& g, int key);
// The situation editor (key T): edits one field and redraws the game screen.
void editSituation(Game& g);

} // namespace duv
