// The formation diagram: the offence's backs, receivers and line with their slot numbers, and
// the defence by its formation. The visitors stand on the left half, the home team on the
// right.
#include "common/rounding.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace duv {

namespace {

struct Spot {
    int slot, row, col;
};

// Offence with the visitors in possession, and with the home team in possession.
constexpr Spot visitorOffence[] = {{1, 16, 9},  {2, 15, 1},  {3, 17, 1},   {4, 13, 5},
                                   {5, 19, 5},  {6, 12, 25}, {7, 20, 25},  {11, 14, 25},
                                   {9, 15, 25}, {8, 16, 25}, {10, 17, 25}, {12, 18, 25}};
constexpr Spot homeOffence[] = {{1, 16, 55},  {2, 15, 60}, {3, 17, 60}, {4, 13, 55},
                                {5, 19, 55},  {6, 12, 41}, {7, 20, 41}, {12, 14, 41},
                                {10, 15, 41}, {8, 16, 41}, {9, 17, 41}, {11, 18, 41}};

// The home team's defence (the visitors have the ball), by formation code.
constexpr Spot homeDefence4[] = {{13, 18, 41}, {14, 17, 41}, {15, 15, 41}, {16, 14, 41},
                                 {17, 19, 47}, {18, 16, 47}, {19, 13, 47}, {20, 20, 47},
                                 {21, 19, 60}, {22, 13, 60}, {23, 12, 47}, {24, 16, 64}};
constexpr Spot homeDefence8[] = {{13, 18, 41}, {14, 17, 41}, {15, 15, 41}, {16, 14, 41},
                                 {17, 18, 57}, {18, 14, 57}, {19, 15, 64}, {20, 20, 47},
                                 {21, 19, 60}, {22, 13, 60}, {23, 12, 47}, {24, 17, 64}};
constexpr Spot homeDefence3[] = {{13, 18, 41}, {14, 16, 41}, {15, 14, 41}, {16, 19, 45},
                                 {17, 17, 45}, {18, 15, 45}, {19, 13, 45}, {20, 20, 47},
                                 {21, 19, 61}, {22, 13, 61}, {23, 12, 47}, {24, 16, 64}};
constexpr Spot homeDefence6[] = {{13, 18, 41}, {14, 16, 41}, {15, 14, 41}, {16, 19, 45},
                                 {17, 16, 57}, {18, 13, 45}, {19, 15, 64}, {20, 20, 47},
                                 {21, 19, 61}, {22, 13, 61}, {23, 12, 47}, {24, 17, 64}};

// The visitors' defence (the home team has the ball), by formation code.
constexpr Spot visitorDefence4[] = {{13, 14, 27}, {14, 15, 27}, {15, 17, 27}, {16, 18, 27},
                                    {17, 19, 22}, {18, 16, 22}, {19, 13, 22}, {20, 12, 18},
                                    {21, 13, 6},  {22, 19, 6},  {23, 20, 18}, {24, 16, 1}};
constexpr Spot visitorDefence8[] = {{13, 14, 27}, {14, 15, 27}, {15, 17, 27}, {16, 18, 27},
                                    {17, 14, 11}, {18, 18, 11}, {19, 15, 1},  {20, 12, 18},
                                    {21, 13, 6},  {22, 19, 6},  {23, 20, 18}, {24, 17, 1}};
constexpr Spot visitorDefence3[] = {{13, 14, 27}, {14, 16, 27}, {15, 18, 27}, {16, 13, 22},
                                    {17, 15, 22}, {18, 17, 22}, {19, 19, 22}, {20, 12, 15},
                                    {21, 13, 6},  {22, 19, 6},  {23, 20, 15}, {24, 16, 1}};
constexpr Spot visitorDefence6[] = {{13, 14, 27}, {14, 16, 27}, {15, 18, 27}, {16, 13, 22},
                                    {17, 16, 11}, {18, 19, 22}, {19, 14, 1},  {20, 12, 15},
                                    {21, 13, 6},  {22, 19, 6},  {23, 20, 15}, {24, 18, 1}};

const Spot* defenceSpots(bool homeDefends, float code) {
    if (code == 4) return homeDefends ? homeDefence4 : visitorDefence4;
    if (code == 8) return homeDefends ? homeDefence8 : visitorDefence8;
    if (code == 3) return homeDefends ? homeDefence3 : visitorDefence3;
    if (code == 6) return homeDefends ? homeDefence6 : visitorDefence6;
    return nullptr;
}

// "7 NAME" (the number only for the numbered slots) into `text` (at least screenCols +
// shownNameLength bytes), never past the right edge: the diagram must not wrap onto the next
// row. Returns the length.
std::size_t slotText(const TeamSide& team, const Spot& spot, bool numbered, char* text) {
    char* out = text;
    if (numbered) {
        out = std::to_chars(out, out + 4, spot.slot).ptr;
        *out++ = ' ';
    }
    const std::string_view name =
        std::string_view(team.playerName(team.playerInSlot(spot.slot))).substr(0, shownNameLength);
    out = std::copy(name.begin(), name.end(), out);
    const auto room = static_cast<std::size_t>(screenCols - spot.col + 1);
    return std::min(static_cast<std::size_t>(out - text), room);
}

void printSlot(Screen& sc, const TeamSide& team, const Spot& spot, bool numbered) {
    sc.locate(spot.row, spot.col);
    char text[screenCols + shownNameLength];
    sc.print(std::string_view(text, slotText(team, spot, numbered, text)));
}

} // namespace

void drawFormation(Game& g) {
    Screen& sc = g.io.screen;
    const bool visitorsHaveBall = g.offense() == 1;
    const TeamSide& offence = g.offenseSide();
    const TeamSide& defence = g.defenseSide();

    if (sc.unwatched()) { // nobody reads the cursor: only the colours are left as drawn
        sc.color(colour::yellow, colour::black);
        return;
    }
    if (sc.blind()) {
        // Nothing drawn: the cursor after the last slot printed, the colours as the drawing
        // leaves them.
        const Spot* spots = defenceSpots(visitorsHaveBall, defence.formation);
        const TeamSide& team = spots != nullptr ? defence : offence;
        const Spot& last =
            spots != nullptr ? spots[11] : (visitorsHaveBall ? visitorOffence : homeOffence)[11];
        char text[screenCols + shownNameLength];
        const std::size_t length = slotText(team, last, spots == nullptr && last.slot <= 7, text);
        sc.locate(last.row, last.col);
        sc.print(std::string_view(text, length));
        sc.color(colour::yellow, colour::black);
        return;
    }

    // The same sides, colours, formation and players over rows nobody has written since the
    // last drawing: drawing again would change no cell.
    FormationShown& shown = g.formationShown;
    const std::array<float, 4> values = {g.possession, g.colour(g.offense()), g.colour(g.defense()),
                                         defence.formation};
    bool same = shown.valid && shown.values == values;
    for (int r = 0; same && r < FormationShown::rowCount; ++r)
        same =
            shown.stamps[static_cast<std::size_t>(r)] == sc.rowStamp(FormationShown::firstRow + r);
    for (int slot = 1; same && slot <= 24; ++slot) {
        const TeamSide& team = slot <= 12 ? offence : defence;
        same = shown.names[static_cast<std::size_t>(slot - 1)] ==
               team.playerName(team.playerInSlot(slot));
    }
    if (same) {
        sc.setCursor(shown.cursor);
        sc.color(colour::yellow, colour::black);
        return;
    }

    sc.color(colour::black, colour::black);
    for (int r = 11; r <= 22; ++r) sc.blank(r, 1, screenCols);

    sc.color(roundInt(g.colour(g.offense())), colour::black);
    for (const Spot& spot : visitorsHaveBall ? visitorOffence : homeOffence)
        printSlot(sc, offence, spot, spot.slot <= 7);

    const Spot* spots = defenceSpots(visitorsHaveBall, defence.formation);
    if (spots != nullptr) {
        sc.color(roundInt(g.colour(g.defense())), colour::black);
        for (int i = 0; i < 12; ++i) printSlot(sc, defence, spots[i], false);
    }
    sc.color(colour::yellow, colour::black);

    shown.valid = true;
    shown.values = values;
    for (int r = 0; r < FormationShown::rowCount; ++r)
        shown.stamps[static_cast<std::size_t>(r)] = sc.rowStamp(FormationShown::firstRow + r);
    for (int slot = 1; slot <= 24; ++slot) {
        const TeamSide& team = slot <= 12 ? offence : defence;
        shown.names[static_cast<std::size_t>(slot - 1)] = team.playerName(team.playerInSlot(slot));
    }
    shown.cursor = sc.cursor();
}

void clearScreen(Game& g) {
    g.io.screen.color(colour::yellow, colour::black);
    g.io.screen.clear();
}

void redrawGameScreen(Game& g) {
    clearScreen(g);
    drawField(g);
    drawScoreboard(g);
    drawFormation(g);
}

} // namespace duv
