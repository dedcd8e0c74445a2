// The play-calling cycle, the human offence's menus, the kneel-down and the human defence.
#include "common/keyboard.hpp"
#include "common/rounding.hpp"
#include "game/calling/calling.hpp"
#include "game/clock/clock.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/screen/game_screen.hpp"

#include <string>

namespace duv {

namespace {

// The numeric value of a key: its digit, or 0 for anything that is not a digit.
int keyValue(int key) {
    return (key >= '0' && key <= '9') ? key - '0' : 0;
}

int possessionColour(Game& g) {
    return roundInt(g.colour(g.offense()));
}

int defenceColour(Game& g) {
    return roundInt(g.colour(g.defense()));
}

// A kneel-down that ends behind the offence's own goal line is a safety touch: two points to
// the defence, scored before the clock runs so that the end of a quarter sees them.
void scoreKneelSafety(Game& g) {
    g.score(g.defense()) += 2;
    recordScore(g, g.defense(), "safety touch", "", "SAFETY TOUCH");
    drawScoreboard(g);
}

// After the safety touch the side scored against chooses how play restarts. The down ends
// through the kneel, so taking the ball at the 35 leaves nothing pending for the down handler.
void restartAfterKneelSafety(Game& g) {
    safetyRestart(g, true);
    if (g.safetyChoice == 2) g.safetyChoice = 0;
}

// The kick choice after key 7: punt or field goal, a field goal from beyond 53 yards
// becoming a punt.
void chooseKick(Game& g) {
    Screen& sc = g.io.screen;
    int key = 0;
    do {
        sc.color(colour::yellow);
        clearMessageLines(g);
        sc.print("1 PUNT   2 FIELD GOAL");
        key = g.io.keyboard.getKey();
    } while (key != '1' && key != '2');
    g.kickType = static_cast<i16>(keyValue(key) + 1);
    if (g.kickType == 3 && g.yardsToGoal > 53) {
        clearMessageLines(g);
        sc.color(colour::yellow);
        sc.print("TOO FAR FOR A FG ATTEMPT - YOU MUST PUNT");
        pressAnyKey(g);
        g.kickType = 2;
    }
}

// The rusher or receiver prompt: a line-up slot 1..7 for a run, 2..7 for a pass or the
// option, translated to the player standing in it.
void chooseHumanBallCarrier(Game& g) {
    Screen& sc = g.io.screen;
    const bool run = g.offensivePlay >= 1 && g.offensivePlay <= 8;
    const int lowest = run ? 1 : 2;
    int slot = 0;
    for (;;) {
        sc.color(colour::yellow, colour::black);
        clearMessageLines(g);
        sc.print(run ? "RUSHER" : "RECEIVER");
        int key = g.io.keyboard.getKey();
        std::string echo = " ";
        if (key >= 32 && key < 127) echo += static_cast<char>(key);
        sc.print(echo);
        slot = keyValue(key);
        if (slot >= lowest && slot <= 7) break;
    }
    g.ballCarrier = static_cast<float>(g.offenseSide().playerInSlot(slot));
}

enum class OffenceMenuResult { Done, Restart };

// The human offence's menu loop; Restart after the situation editor.
OffenceMenuResult humanOffenseMenu(Game& g) {
    for (;;) {
        drawBlitzLevel(g);
        showOffenseMenu(g);
        int key = upperKey(g.io.keyboard.getKey());
        g.offenseKey = std::string(1, static_cast<char>(key));
        if (key == 'N') {
            float& flag = g.noHuddle(g.offense());
            flag = flag == 0 ? 1.0f : 0.0f;
            continue;
        }
        if (key == 'T') {
            editSituation(g);
            return OffenceMenuResult::Restart;
        }
        if (commandMenu(g, key)) continue;
        if (key == 'K') {
            takeKnee(g);
            return OffenceMenuResult::Done;
        }
        if (key == '6') {
            g.offensivePlay = 4;
            g.qbSneakCalled = 1;
            resolveQbSneak(g);
            return OffenceMenuResult::Done;
        }
        if (key < '1' || key > '7') continue;
        g.io.screen.color(colour::yellow);
        clearMessageLines(g);
        chooseFromSubMenu(g);
        break;
    }
    if (g.offensivePlay == 0)
        chooseKick(g);
    else
        chooseHumanBallCarrier(g);
    return OffenceMenuResult::Done;
}

} // namespace

void callPlay(Game& g) {
    for (;;) {
        drawScoreboard(g);
        if (g.quarterElapsed == 0 && (g.quarter == 1 || g.quarter == 3 || g.quarter == 5)) return;
        if (g.computerRole == 4 || g.computerRole == g.possession) {
            computerOffenseCall(g);
            if (g.kneelTaken == 1) return;
            if (g.computerRole == 4) {
                computerDefenseCall(g);
                if (g.qbSneakCalled == 1) resolveQbSneak(g);
                return;
            }
            humanDefenseMenu(g);
            return;
        }
        // A human has the ball; the computer defends, out of sight of the offence.
        computerDefenseCall(g);
        if (humanOffenseMenu(g) == OffenceMenuResult::Done) return;
    }
}

void showOffenseMenu(Game& g) {
    Screen& sc = g.io.screen;
    sc.color(colour::black, colour::black);
    clearMessageLines(g);
    sc.color(possessionColour(g), colour::black);
    sc.print("1 RUN  2 SHORT PASS  3 MED. PASS  4 LONG PASS  5 OPTION  6 QB SNEAK  7 KICK (K)D");
    sc.locate(25, 1);
    sc.color(colour::lightMagenta);
    sc.print("(S)tats (O)ptions (H)ome Line-up (V)isitor Line-up (Q)uit (N)o Huddle");
    if (g.noHuddle(g.offense()) == 1) {
        sc.color(colour::white);
        sc.print(" [HUO]");
    }
}

void chooseFromSubMenu(Game& g) {
    struct SubMenu {
        char key;
        const char* text; // nullptr: no sub-menu
        int highest;
        int offset;
    };
    static const SubMenu menus[] = {
        {'1', "1 SWEEP LEFT  2 LT  3 LG  4 MIDDLE  5 RG  6 RT  7 SWEEP RIGHT  8 DRAW", 8, 0},
        {'2', "1 SCREEN LEFT   2 SCREEN RIGHT   3 DUMP LEFT   4 DUMP RIGHT", 4, 8},
        {'3', "1 MIDDLE HOOK   2 OUT LEFT   3 OUT RIGHT", 3, 12},
        {'4', "1 POST LEFT  2 POST RIGHT  3 FLAG LEFT  4 FLAG RIGHT  5 BOMB LEFT  6 BOMB RIGHT", 6,
         15},
        {'5', nullptr, 0, 22},
        {'7', nullptr, 0, 0},
    };
    Screen& sc = g.io.screen;
    sc.color(sc.fg(), colour::black);
    sc.blank(24, 1, screenCols);
    sc.color(possessionColour(g), colour::black);
    const char key = g.offenseKey.empty() ? '\0' : g.offenseKey[0];
    for (const SubMenu& m : menus) {
        if (m.key != key) continue;
        if (m.text == nullptr) {
            g.offensivePlay = static_cast<i16>(m.offset);
        } else {
            int v = 0;
            do {
                sc.locate(24, 1);
                sc.print(m.text);
                v = keyValue(g.io.keyboard.getKey());
            } while (v < 1 || v > m.highest);
            g.offensivePlay = static_cast<i16>(v + m.offset);
        }
        break;
    }
    clearMessageLines(g);
}

void takeKnee(Game& g) {
    g.kneelTaken = 1;
    const int spot = g.ballOn + (g.possession == 1 ? -2 : 2);
    if (spot < 0 || spot > 110) {
        // Downed behind the offence's own goal line: the ball is dead in the end zone.
        g.ballOn = static_cast<i16>(spot < 0 ? 0 : 110);
        updateYardsToGoal(g);
        scoreKneelSafety(g);
        advanceClock(g);
        restartAfterKneelSafety(g);
        drawScoreboard(g);
        return;
    }
    g.ballOn = static_cast<i16>(spot);
    g.yardsToGo += 2;
    updateYardsToGoal(g);
    advanceClock(g);
    g.down += 1;
    if (g.down > 3) {
        g.down = 1;
        flipPossession(g);
        updateYardsToGoal(g);
        g.yardsToGo = 10;
    }
    drawScoreboard(g);
}

void humanDefenseMenu(Game& g) {
    Screen& sc = g.io.screen;
    for (;;) {
        clearMessageLines(g);
        sc.color(colour::white);
        sc.locate(24, 1);
        sc.print("DEFENSE:  ");
        sc.color(defenceColour(g));
        sc.print("1 RUN  2 SHORT PASS  3 MED PASS  4 LONG PASS  5 BLITZ  6 KICK ");
        sc.locate(25, 1);
        sc.color(colour::lightMagenta);
        sc.print("(S)tats  (O)ptions  (H)ome Line-up  (V)isitor Line-up  (Q)uit");
        if ((g.computerRole == 1 && g.visitorNoHuddle == 1) ||
            (g.computerRole == 2 && g.homeNoHuddle == 1)) {
            sc.color(colour::white);
            sc.print(" [HUO]");
        }
        int key = upperKey(g.io.keyboard.getKey());
        if (key == 'T') {
            editSituation(g);
            continue;
        }
        if (commandMenu(g, key)) continue;
        if (key < '1' || key > '6') continue;
        g.defensiveCall = static_cast<i16>(keyValue(key));
        g.blitzLevel = 0;
        if (g.defensiveCall == 5) {
            int level = 0;
            do {
                clearMessageLines(g);
                sc.color(defenceColour(g));
                sc.print("ENTER BLITZ LEVEL (1-5)");
                level = keyValue(g.io.keyboard.getKey());
            } while (level < 1 || level > 5);
            g.blitzLevel = static_cast<float>(level);
        }
        break;
    }
    showOffenseChoice(g);
    if (g.qbSneakCalled == 1) resolveQbSneak(g);
}

void showOffenseChoice(Game& g) {
    Screen& sc = g.io.screen;
    clearMessageLines(g);
    sc.color(possessionColour(g));
    if (g.qbSneakCalled == 1) {
        sc.print("THE OFFENCE CHOSE A QB SNEAK");
    } else {
        int play = g.offensivePlay;
        const std::string name = (play >= 0 && play <= 22) ? g.tables.playName[play] : "";
        sc.print("THE OFFENCE CHOSE...." + name);
    }
    pressAnyKey(g);
}

} // namespace duv
