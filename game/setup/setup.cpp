// The title screen, the set-up screen, the in-game options menu and the coin toss.
#include "game/setup/setup.hpp"
#include "common/errors.hpp"
#include "common/rounding.hpp"
#include "game/data/data_files.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv {

namespace {

// The cursor is left after the text, so a say() that follows continues on the same row.
void at(Screen& sc, int row, int col, int fg, std::string_view text) {
    sc.locate(row, col);
    sc.color(fg);
    sc.print(text);
}

void say(Screen& sc, int fg, std::string_view text) {
    sc.color(fg);
    sc.print(text);
}

// Steps through 1..15 and wraps, 14 to 15 and 15 back to 1. Colour 0 is skipped because it is
// black, and team names are printed on black.
int nextColour(float c) {
    int v = roundInt(c) + 1;
    return v > 15 ? 1 : v;
}

// Shared by the set-up screen and the options menu.
void changeOption(Game& g, int k) {
    // Each key moves its option one step on and wraps. Keys not listed change nothing, so callers
    // may pass on whatever was typed.
    switch (k) {
    case 'K':
        // Only 35 and 45 come up: 35 goes to 45, and 45 goes to 55, which is over the limit and
        // falls back to 35.
        g.kickoffYardLine += 10;
        if (g.kickoffYardLine > 45) g.kickoffYardLine = 35;
        break;
    case 'S': g.soundOption = g.soundOption == "Y" ? "N" : "Y"; break;
    case 'Q':
        g.quotaRule += 1;
        if (g.quotaRule > 4) g.quotaRule = 1;
        break;
    case 'C':
        g.computerRole += 1;
        if (g.computerRole > 4) g.computerRole = 1;
        break;
    case 'I':
        g.injuryRule += 1;
        if (g.injuryRule > 2) g.injuryRule = 0;
        break;
    case 'O':
        g.overtimeRule += 1;
        if (g.overtimeRule > 1) g.overtimeRule = 0;
        break;
    default: break;
    }
}

// The text for an option whose lowest value is `first`: 4 with first 1 gives index 3, the fourth
// text. A value outside the list gives an empty string. The texts passed must be literals, since
// the pointer is used after the list is gone.
const char* byValue(float v, std::initializer_list<const char*> texts, int first) {
    int i = roundInt(v) - first;
    if (i < 0 || i >= static_cast<int>(texts.size())) return "";
    return texts.begin()[i];
}

// Side 1 is the visitors, 2 the home team. There is no way to cancel: the loop ends only on the
// letter of a listed team.
void chooseTeam(Game& g, int side) {
    Screen& sc = g.io.screen;
    if (side == 1)
        sc.blank(21, 1, 80);
    else
        sc.blank(22, 1, 80);
    at(sc, 22, 1, roundInt(g.homeColour),
       side == 1 ? "Visiting team (type letter) ?" : "Home team (type letter) ?");
    for (;;) {
        // 'A' is 65 and so becomes team 1, 'C' team 3. A digit such as '1' (49) becomes -15 and
        // fails the range check, as does a letter beyond the last team.
        int t = upperKey(g.io.keyboard.getKey()) - 64;
        if (t >= 1 && t <= roundInt(g.teamCount)) {
            g.teamIndex(side) = static_cast<float>(t);
            break;
        }
    }
    loadTeam(g, side);
    sc.color(colour::yellow);
    sc.blank(22, 1, 80);
}

// Rows 11..16 are blanked first because their texts vary in length and a shorter one would leave
// the end of the old one standing. Row 17 needs no blanking: its values keep their width, one
// letter and a two-digit number.
void drawSetUp(Game& g) {
    Screen& sc = g.io.screen;
    sc.color(colour::yellow, colour::black);
    for (int r = 11; r <= 16; ++r) sc.blank(r, 1, 80);
    at(sc, 11, 1, colour::white, "LEAGUE: ");
    // Each name within its field: up to the next label, the home team's to the right edge.
    say(sc, colour::yellow, shownName(g.leagueName, 14));
    // The label fills columns 23..32, so 13 characters of name end at 45, just before the next
    // label at 46. The home name starts at 57 and its 24 characters end at column 80.
    at(sc, 11, 23, colour::white, "VISITORS: ");
    say(sc, roundInt(g.visitorColour), shownName(g.visitor.name, 13));
    at(sc, 11, 46, colour::white, "HOME TEAM: ");
    say(sc, roundInt(g.homeColour), shownName(g.home.name, 24));
    at(sc, 13, 1, colour::white, "COMPUTER ROLE: ");
    say(sc, colour::yellow,
        byValue(g.computerRole,
                {"Computer plays visiting team", "Computer plays home team",
                 "Humans plays both teams", "Computer plays both Teams (Quick Game)"},
                1));
    at(sc, 14, 1, colour::white, "QUOTA RULE: ");
    say(sc, colour::yellow,
        byValue(g.quotaRule,
                {"Applies to both teams", "Applies to visitors only", "Applies to home team only",
                 "Applies to neither team"},
                1));
    at(sc, 15, 1, colour::white, "INJURY RULE: ");
    say(sc, colour::yellow,
        byValue(g.injuryRule, {"No injuries", "Reported, but not enforced", "Injuries enforced"},
                0));
    at(sc, 16, 1, colour::white, "OVERTIME / TIE RULE: ");
    say(sc, colour::yellow,
        byValue(g.overtimeRule,
                {"No overtime if tied after 4th quarter",
                 "Overtime played if game tied after 4th quarter"},
                0));
    at(sc, 17, 1, colour::white, "SOUND: ");
    say(sc, colour::yellow, g.soundOption);
    at(sc, 17, 15, colour::white, "KO Yd Line: ");
    sc.color(colour::yellow);
    sc.printNumber(g.kickoffYardLine);
}

void drawSetUpMenu(Game& g) {
    Screen& sc = g.io.screen;
    sc.locate(19, 1);
    say(sc, colour::white, "1-");
    sc.printNumber(g.leagueCount);
    say(sc, colour::yellow, " Change League ");
    say(sc, colour::white, "V ");
    say(sc, colour::yellow, "Visiting Team ");
    say(sc, colour::white, "H ");
    say(sc, colour::yellow, "Home Team ");
    say(sc, colour::white, "C ");
    say(sc, colour::yellow, "Computer Role ");
    say(sc, colour::white, "S ");
    say(sc, colour::yellow, "Sound");
    sc.locate(20, 1);
    say(sc, colour::white, "Q ");
    say(sc, colour::yellow, "Quota Rule ");
    say(sc, colour::white, "I ");
    say(sc, colour::yellow, "Injury Rule ");
    say(sc, colour::white, "O ");
    say(sc, colour::yellow, "Overtime Rule ");
    say(sc, colour::white, "A ");
    say(sc, colour::yellow, "Visitor Colour ");
    say(sc, colour::white, "B ");
    say(sc, colour::yellow, "Home Colour");
    sc.locate(21, 1);
    say(sc, colour::white, "K ");
    say(sc, colour::yellow, "KO Yd Line ");
    say(sc, colour::lightRed, "E ");
    say(sc, colour::yellow, "Exit Game ");
    say(sc, colour::lightGreen, "P ");
    say(sc, colour::yellow, "Play Game");
}

} // namespace

void showTitle(Game& g) {
    Screen& sc = g.io.screen;
    sc.color(colour::yellow, colour::black);
    sc.clear();
    at(sc, 12, 33, colour::lightGreen, "DUV FOOTBALL");
    at(sc, 14, 33, colour::lightCyan, "Version 1.10");
    at(sc, 16, 30, colour::yellow, "Canadian Football");
    at(sc, 17, 28, colour::yellow, "Play by Play Simulation");
    at(sc, 20, 34, colour::lightRed, "Reading Data");
    readGameData(g);
    // Starts further left and is longer than "Reading Data" (columns 26..52 against 34..45), so it
    // covers that text completely without a blanking step.
    at(sc, 20, 26, colour::lightRed, "Press Any Key To Start Game");
    g.io.keyboard.getKey();
}

// Puts the options back to their defaults, then handles keys until P is pressed with both teams
// chosen. The team indices and the league number are not reset, which is what lets a second game
// start at once with the same teams.
void setUpGame(Game& g) {
    g.soundOption = "N";
    g.computerRole = 4;
    g.visitor.name.clear();
    g.home.name.clear();
    g.quotaRule = 1;
    g.injuryRule = 1;
    g.overtimeRule = 0;
    g.visitorColour = 12;
    g.homeColour = 11;
    g.kickoffYardLine = 35;
    for (;;) {
        drawSetUp(g);
        int k = 0;
        // The outer loop redraws the settings after each accepted key; this inner one repeats only
        // the menu until a usable key arrives.
        for (;;) {
            drawSetUpMenu(g);
            k = g.io.keyboard.getKey();
            if (k >= '1' && k <= '9') {
                // A digit beyond the leagues listed is ignored (it is not stored either, so
                // leagueNumber always names a listed league).
                if (k - '0' <= roundInt(g.leagueCount)) {
                    g.leagueNumber = static_cast<float>(k - '0');
                    break;
                }
                continue;
            }
            k = upperKey(k);
            // The range is tested before the cast because a larger key code could narrow to a
            // listed letter: 336 would turn into 80, 'P'.
            if (k > 0 && k < 128 &&
                std::string_view("VHCSPQIEOABK").find(static_cast<char>(k)) !=
                    std::string_view::npos)
                break;
        }
        // Team indices count within a league, so a new league drops both choices. Index 0 means no
        // team chosen, and P is then ignored until V and H have both been used.
        if (k >= '1' && k <= '9') {
            g.visitor.name.clear();
            g.home.name.clear();
            g.visitorTeamIndex = 0;
            g.homeTeamIndex = 0;
            g.io.screen.color(colour::yellow, colour::black);
            g.io.screen.clear();
            loadLeague(g);
            continue;
        }
        switch (k) {
        // Thrown because a plain return from here means that the game is to be played.
        case 'E': throw ProgramExit{0};
        case 'A': g.visitorColour = static_cast<float>(nextColour(g.visitorColour)); break;
        case 'B': g.homeColour = static_cast<float>(nextColour(g.homeColour)); break;
        case 'V': chooseTeam(g, 1); break;
        case 'H': chooseTeam(g, 2); break;
        case 'P':
            if (g.visitorTeamIndex != 0 && g.homeTeamIndex != 0) {
                // Playing again at once with the teams still loaded: their names were blanked
                // with the other defaults and are shown again on the scoreboard.
                for (int s = 1; s <= 2; ++s)
                    if (g.side(s).name.empty()) g.side(s).name = g.leagueEntry(s)[0];
                return;
            }
            break;
        default: changeOption(g, k); break;
        }
    }
}

// Works on the two message lines while the game screen stays up, and changes the game state at
// once, so X has nothing to save. V and H change colours here, while in the set-up screen they
// choose teams.
void optionsMenu(Game& g) {
    Screen& sc = g.io.screen;
    for (;;) {
        clearMessageLines(g);
        at(sc, 24, 1, colour::white, "(C)OMPUTER: ");
        say(sc, colour::yellow,
            byValue(g.computerRole, {"Visitors", "Home", "Two Players", "Both Teams"}, 1));
        at(sc, 24, 30, roundInt(g.visitorColour), "(V)isitor Colour");
        at(sc, 24, 55, roundInt(g.homeColour), "(H)ome Colour");
        at(sc, 25, 1, colour::white, "(S)ound: ");
        say(sc, colour::yellow, g.soundOption == "Y" ? "ON" : "OFF");
        at(sc, 25, 14, colour::white, "(I)njuries: ");
        say(sc, colour::yellow, byValue(g.injuryRule, {"OFF ", "REPORTED ", "ENFORCED "}, 0));
        at(sc, 25, 36, colour::white, "(Q)UOTA: ");
        say(sc, colour::yellow, byValue(g.quotaRule, {"BOTH ", "VIS ", "HOME ", "NONE "}, 1));
        at(sc, 25, 52, colour::white, "(O)T: ");
        say(sc, colour::yellow, g.overtimeRule != 0 ? "YES" : "NO");
        at(sc, 25, 63, colour::white, "(K)O: ");
        sc.color(colour::yellow);
        sc.printNumber(g.kickoffYardLine);
        at(sc, 25, 75, colour::white, "e(X)IT");
        int k = upperKey(g.io.keyboard.getKey());
        if (k == 'X') break;
        if (k == 'V' || k == 'H') {
            if (k == 'V')
                g.visitorColour = static_cast<float>(nextColour(g.visitorColour));
            else
                g.homeColour = static_cast<float>(nextColour(g.homeColour));
            // The scoreboard and the formation are printed in the team colours and must follow the
            // change; the field strip uses none of them.
            drawScoreboard(g);
            drawFormation(g);
            continue;
        }
        changeOption(g, k);
    }
    sc.color(colour::yellow);
}

// On return, possession holds the side that kicks off. It starts as the winner of the toss and
// passes to the other side only if the winner receives. When the computer coaches both teams no
// choice is made, and the winner kicks.
void coinToss(Game& g) {
    Screen& sc = g.io.screen;
    const float r1 = g.draw();
    clearMessageLines(g);
    const int w = r1 > 0.5f ? 2 : 1;
    g.possession = static_cast<float>(w);
    const std::string title = shownName(g.leagueEntry(w)[1], 40);
    const int wc = roundInt(g.colour(w));
    say(sc, wc, title + " WON THE TOSS");
    // The role is tested here as well because pressAnyKey skips the wait only once the quarter is
    // above 0.
    if (g.computerRole != 4) pressAnyKey(g);
    // Drawn even when a human decides or nobody does, so a toss uses two draws whatever the
    // computer's role.
    const float r2 = g.draw();

    auto message = [&](std::string_view text) {
        clearMessageLines(g);
        say(sc, wc, title + std::string(text));
        pressAnyKey(g);
    };
    // The computer chooses only when the side it coaches has won. The two branches read r2 in
    // opposite ways: at 0.3 the visitors receive but the home team kicks, so a low draw has the
    // home team kicking off in both cases.
    if (w == 1 && g.computerRole == 1) {
        if (r2 < 0.5f) {
            message(" ELECTS TO RECEIVE");
            g.possession = 2;
        } else {
            message(" ELECTS TO KICK OFF");
        }
    } else if (w == 2 && g.computerRole == 2) {
        if (r2 < 0.5f) {
            message(" ELECTS TO KICK OFF");
        } else {
            message(" ELECTS TO RECEIVE");
            g.possession = 1;
        }
    } else if (g.computerRole != 4) {
        clearMessageLines(g);
        const char* prompt =
            (w == 1 && g.computerRole == 3) ? " 1 KICK   2 RECEIVE" : "  1 KICK  2 RECEIVE";
        // Any key but 1 or 2 prints the prompt again in the same place. 1 leaves possession with
        // the winner, who kicks.
        for (;;) {
            sc.locate(24, 1);
            say(sc, wc, prompt);
            int k = g.io.keyboard.getKey();
            if (k == '1') break;
            if (k == '2') {
                g.possession = w == 1 ? 2 : 1;
                break;
            }
        }
    }
}

} // namespace duv
