// The specialty teams: kick-off kicker, punter, place kicker and the two pairs of returners,
// given by line-up slot number.
#include "game/lineups/lineup_detail.hpp"
#include "game/lineups/lineups.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

namespace {

struct Prompts {
    const char* visitors;
    const char* home;
};

// The prompts of each menu choice and the places they set (a second place 0: none).
struct Choice {
    Prompts first;
    int firstPlace;
    Prompts second;
    int secondPlace;
};

const Choice choices[5] = {
    {{"PLAYER NO. TO DO KICKOFFS", "ENTER PLAYER NO. FOR KICKOFFS"}, 1, {nullptr, nullptr}, 0},
    {{"PLAYER NO. TO TO PUNTING", "ENTER PLAYER NO. FOR PUNTING"}, 2, {nullptr, nullptr}, 0},
    {{"PLAYER NO. TO DO PLACEKICKING", "ENTER PLAYER NO, FOR PLACE KICKING"},
     3,
     {nullptr, nullptr},
     0},
    {{"PLAYER NO. 1 TO RETURN KICKOFFS", "ENTER PLAYER NO. 1 TO RETURN KO'S"},
     4,
     {"PLAYER NO. 2 TO RETURN KICKOFFS", "ENTER PLAYER NO. 2 TO RETURN KO'S"},
     5},
    {{"PLAYER NO. 1 TO RETURN PUNTS", "ENTER PLAYER NO. 1 TO RETURN PUNTS"},
     6,
     {"PLAYER NO. 2 TO RETURN PUNTS", "ENTER PLAYER NO. 2 TO RETURN PUNTS"},
     7},
};

} // namespace

void assignSpecialists(Game& g, int side) {
    Screen& sc = g.io.screen;
    int choice = 0;
    do {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print("1 KO'S  2 PUNTING  3 PLACE KICKING  4 KO RETURNS  5 PUNT RETURNS");
        const int key = g.io.keyboard.getKey();
        choice = (key >= '0' && key <= '9') ? key - '0' : 0;
    } while (choice < 1 || choice > 5);

    TeamSide& team = g.side(side);
    const Choice& c = choices[choice - 1];
    // The place takes the player standing in the slot now; later swaps do not move him.
    auto assign = [&](const Prompts& prompts, int place) {
        const int slot =
            lineup_detail::askSlot(g, side, side == 1 ? prompts.visitors : prompts.home);
        team.specialists[static_cast<std::size_t>(place)] =
            team.lineup[static_cast<std::size_t>(slot)];
    };
    clearMessageLines(g);
    assign(c.first, c.firstPlace);
    if (c.secondPlace == 0) return;
    // The home team's second kick-off returner is asked on the next line.
    if (!(side == 2 && choice == 4)) clearMessageLines(g);
    assign(c.second, c.secondPlace);
}

} // namespace duv
