// The command keys of the play menus (statistics, options, line-ups, quit) and the situation
// editor.
#include "common/errors.hpp"
#include "common/keyboard.hpp"
#include "common/rounding.hpp"
#include "game/calling/calling.hpp"
#include "game/lineups/lineups.hpp"
#include "game/screen/game_screen.hpp"
#include "game/setup/setup.hpp"
#include "game/stats/stats_output.hpp"

#include <cmath>

namespace duv {

namespace {

// One field of the situation editor: where it lives, and the values it may take. Every field
// holds a whole number; the ranges keep the tables and screens that read them in bounds.
struct EditField {
    float* value = nullptr; // a float field, or
    i16* value16 = nullptr; // an int16 field
    double lowest = 0, highest = 0;
};

EditField editField(Game& g, int digit) {
    constexpr double most = 32767; // also the most a 16-bit field holds
    switch (digit) {
    case 1: return {&g.possession, nullptr, 1, 2};
    case 2: return {nullptr, &g.ballOn, 0, 110};
    case 3: return {&g.down, nullptr, 1, 3};
    case 4: return {&g.yardsToGo, nullptr, 0, most};
    case 5: return {&g.quarter, nullptr, 1, most};
    case 6: return {&g.quarterElapsed, nullptr, 0, 899};
    case 7: return {&g.visitorScore, nullptr, 0, most};
    case 8: return {&g.homeScore, nullptr, 0, most};
    case 9: return {nullptr, &g.offensivePlay, 0, 22};
    default: return {nullptr, &g.kickType, 1, 4};
    }
}

bool acceptable(const EditField& f, double v) {
    return v == std::floor(v) && v >= f.lowest && v <= f.highest;
}

} // namespace

bool commandMenu(Game& g, int key) {
    Screen& sc = g.io.screen;
    switch (key) {
    case 'S':
        showStatsScreens(g, 1);
        showStatsScreens(g, 2);
        clearScreen(g);
        drawScoreboard(g);
        drawField(g);
        drawBallMarker(g);
        drawFormation(g);
        return true;
    case 'O': optionsMenu(g); return true;
    case 'V':
        visitorLineupScreen(g);
        redrawGameScreen(g);
        return true;
    case 'H':
        homeLineupScreen(g);
        redrawGameScreen(g);
        return true;
    case 'Q':
        clearMessageLines(g);
        sc.color(colour::white);
        sc.print("TYPE 'Y' TO CONFIRM EXIT");
        if (upperKey(g.io.keyboard.getKey()) == 'Y') throw ProgramExit{0};
        return true;
    default: return false;
    }
}

void editSituation(Game& g) {
    Screen& sc = g.io.screen;
    int key = 0;
    do {
        clearMessageLines(g);
        sc.print("1 Team 2 YdLine 3 Down 4 YdsToFD 5 Quarter 6 Time 7 VPts 8 HPts 9 Play 0 Kick");
        key = g.io.keyboard.getKey();
    } while (key < '0' || key > '9');
    const int digit = key - '0';

    // A value outside the field's range is refused and asked for again.
    const EditField field = editField(g, digit);
    double v = 0;
    do {
        clearMessageLines(g);
        sc.print("Current Value: ");
        sc.printNumber(field.value ? static_cast<double>(*field.value) : *field.value16);
        v = inputNumber(sc, g.io.keyboard, "New Value ");
    } while (!acceptable(field, v));

    if (field.value)
        *field.value = static_cast<float>(v);
    else
        *field.value16 = roundInt16(v);
    if (digit == 2) updateYardsToGoal(g);
    if (digit == 6) {
        g.clockMinutes = std::floor(g.quarterElapsed / 60.0f);
        g.clockSeconds = g.quarterElapsed - 60.0f * g.clockMinutes;
    }

    clearScreen(g);
    updateYardsToGoal(g);
    drawScoreboard(g);
    drawField(g);
    drawBallMarker(g);
    drawFormation(g);
}

} // namespace duv
