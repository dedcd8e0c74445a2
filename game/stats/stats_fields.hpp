#pragma once
// Pieces shared by the statistics screens, the printout and STATS.DAT: reading a player's
// statistics safely, and building a row field by field with the picture formatter.
#include "common/picture.hpp"
#include "common/screen.hpp"
#include "game/state/game_state.hpp"

#include <string>
#include <string_view>

namespace duv::statsout {

// Statistic c of player p; 0 for a player number outside the roster table (a specialist
// number that names no player).
int statValue(const TeamSide& t, int p, int c);

// The player's name, or an empty text for a player number outside the roster table.
const std::string& playerNameOf(const TeamSide& t, int p);

// The league team table row of a side (1..13).
int teamRow(const GameState& g, int side);

// The heading colour of a side's screens: 15, or 7 when the team's own colour is 15.
int headingColour(const GameState& g, int side);
// The side's text colour.
int teamColour(const GameState& g, int side);

// Show a failure on the message lines and wait for a key, whatever the game mode: the user
// must see it before the menu comes back.
void showProblem(Game& g, std::string_view message);

// One row of a statistics listing, built field by field for player p of team t.
class Row {
  public:
    Row(const TeamSide& t, int p) : t_(t), p_(p) {}
    // The name left-aligned in `width` characters, cut or padded.
    Row& name(int width);
    // The name as it stands.
    Row& name();
    // Statistic column c through a picture.
    Row& field(int c, std::string_view picture);
    // Column a divided by column b (computed in floating point) through a picture.
    Row& average(int a, int b, std::string_view picture);
    // A statistic as a plain number: " 7 ", "-4 ".
    Row& plain(int c);
    Row& text(std::string_view s);
    int stat(int c) const { return statValue(t_, p_, c); }
    // Field goals tried and good over the five distance bands.
    int fieldGoalsTried() const;
    int fieldGoalsGood() const;
    const std::string& str() const { return s_; }

  private:
    const TeamSide& t_;
    int p_;
    std::string s_;
};

} // namespace duv::statsout
