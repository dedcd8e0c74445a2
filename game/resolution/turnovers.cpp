// Fumbles and interceptions: recoveries, returns and return touchdowns.
#include "common/rating_columns.hpp"
#include "common/statcolumns.hpp"
#include "game/clock/clock.hpp"
#include "game/kicking/kicking.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv {

using detail::addStat;
using detail::maxStat;
using detail::playerNumber;

namespace {

// First and 10 (or goal to go) for the side now in possession. A ball on or behind a goal
// line is put on the 1.
void firstDownAfterTurnover(Game& g) {
    g.down = 1;
    if (g.ballOn <= 0) g.ballOn = 1;
    if (g.ballOn >= 110) g.ballOn = 109;
    updateYardsToGoal(g);
    g.yardsToGo = std::min(10.0f, g.yardsToGoal);
}

// Yards past the line of scrimmage where a pass is picked off.
int catchDistance(Game& g) {
    const int play = g.offensivePlay;
    if (play >= 9 && play <= 12) return g.pick(5) + 2;
    if (play >= 13 && play <= 15) return g.pick(15) + 10;
    if (play >= 16 && play <= 19) return g.pick(15) + 20;
    if (play == 20 || play == 21) return g.pick(25) + 40;
    return g.pick(10) + 10; // the option
}

} // namespace

namespace {

// The ball carrier fumbled, the rare case: a call of its own, so that the check of every
// play saves no registers for it.
[[gnu::noinline]] void fumbled(Game& g) {
    TeamSide& off = g.offenseSide();
    TeamSide& def = g.defenseSide();
    Screen& sc = g.io.screen;
    const int carrier = playerNumber(g.ballCarrier);
    const int fumbler = g.offense();

    clearMessageLines(g);
    say(g, "FUMBLE! ");
    detail::beepIfSound(g);
    detail::beepIfSound(g);

    if (g.draw() > 0.8f) {
        const int recoverer = off.playerInSlot(detail::pickAtLeastOne(g, 12));
        say(g, " RECOVERED BY OFFENCE...");
        say(g, off.shownPlayerNameView(recoverer));
        pressAnyKey(g);
        addStat(off, carrier, stat::fumbles, 1);
        addStat(off, recoverer, stat::fumbleRecoveries, 1);
        return;
    }

    const int recoverer = def.playerInSlot(detail::pickAtLeastOne(g, 12) + 12);
    say(g, " RECOVERED BY DEFENCE...");
    say(g, def.shownPlayerNameView(recoverer));

    // The return, which cannot carry the ball back past the line of scrimmage by more than
    // one yard, and is held to the recoverer's longest return.
    float ret = static_cast<float>(
        g.tables.gain(roundInt(def.rating(recoverer, rating::fumbleReturn)), g.pick(10)));
    if (fumbler == 1 && ret > g.ballOn) ret = static_cast<float>(g.ballOn + 1);
    if (fumbler == 2 && ret > 110 - g.ballOn) ret = static_cast<float>(111 - g.ballOn);
    const float longest = def.rating(recoverer, rating::longestFumbleReturn);
    if (ret > longest) ret = longest;
    g.returnYards = ret;

    flipPossession(g);
    pressAnyKey(g);
    clearMessageLines(g);
    say(g, "RETURN OF ");
    sayNumber(g, g.returnYards);
    say(g, " YARDS");
    pressAnyKey(g);

    const int yards = roundInt(g.returnYards);
    addStat(def, recoverer, stat::fumbleRecoveries, 1);
    addStat(def, recoverer, stat::fumbleReturnYards, yards);
    maxStat(def, recoverer, stat::fumbleReturnLong, yards);

    const int spot = (fumbler == 1) ? g.ballOn + g.playGain - yards : g.ballOn - g.playGain + yards;
    g.ballOn = roundInt16(spot);
    g.fumbleLostFlag = 1;

    const bool touchdown = (fumbler == 1 && g.ballOn < 0) || (fumbler == 2 && g.ballOn > 110);
    if (touchdown) {
        clearMessageLines(g);
        sc.color(colour::yellow, colour::black);
        say(g, "TOUCHDOWN!");
        pressAnyKey(g);
        g.score(g.offense()) += 6;
        // From where he picked it up to the goal line.
        const int recovered = fumbler == 1 ? g.ballOn + yards : g.ballOn - yards;
        recordScore(g, g.offense(), "touchdown", def.playerName(recoverer), "TOUCHDOWN!",
                    {"fumble return", "", fumbler == 1 ? recovered : 110 - recovered});
        drawScoreboard(g);
        addStat(def, recoverer, stat::fumbleReturnTouchdowns, 1);
        // The play is credited now, while it is still the run or pass that was fumbled; the
        // convert and the kick-off that follow replace it.
        detail::creditLostFumble(g);
        convertThenKickOff(g);
        return;
    }

    firstDownAfterTurnover(g);
    drawScoreboard(g);
}

} // namespace

void fumbleCheck(Game& g) {
    const float f = g.offenseSide().rating(playerNumber(g.ballCarrier), rating::fumble);
    if (f == 0) return;
    if (g.draw() > f) return;
    fumbled(g);
}

namespace {

// The pass may be picked off (the first draw was low enough), the rare case: a call of its
// own, as a fumble's. r2 is the check's second draw.
[[gnu::noinline]] void interceptionChance(Game& g, float r2) {
    TeamSide& def = g.defenseSide();
    Screen& sc = g.io.screen;
    const int passer = g.offense();

    // Most interceptions are made by the cover man. The rest are tipped or batted passes
    // caught at the line by one of the four front defenders, line-up slots 13..16 (the
    // defensive line, the same group the pass rush draws from most often).
    const bool coverMan = g.draw() < 0.98f;
    int interceptor;
    if (coverMan) {
        interceptor = playerNumber(g.coverPlayer);
    } else {
        interceptor = def.playerInSlot(detail::pickAtLeastOne(g, 4) + 12);
    }

    const int hands = roundInt(def.rating(interceptor, rating::hands));
    if (hands == 0) return;
    if (hands >= 1 && hands <= 7 && r2 > 0.1f * static_cast<float>(hands + 1)) return;
    if (hands >= 8 && r2 > 0.9f) return;

    g.coverPlayer = static_cast<float>(interceptor);
    const int caught = coverMan ? catchDistance(g) : g.pick(3);
    g.ballOn = roundInt16(passer == 1 ? g.ballOn + caught : g.ballOn - caught);

    detail::beepIfSound(g);
    detail::beepIfSound(g);
    say(g, "...INTERCEPTED BY ");
    say(g, def.shownPlayerNameView(interceptor));
    flipPossession(g);
    say(g, " AT THE");
    sayNumber(g, g.ballOn < 55 ? g.ballOn : 110 - g.ballOn);
    pressAnyKey(g);
    drawScoreboard(g);

    if (g.ballOn < 0 || g.ballOn > 110) {
        // Caught in the interceptor's own end zone and downed there.
        clearMessageLines(g);
        say(g, "TACKLED IN END ZONE");
        pressAnyKey(g);
        sc.color(colour::yellow);
        g.returnYards = 0;
        g.ballOn = static_cast<i16>(g.possession == 1 ? 25 : 85);
        g.down = 1;
        g.yardsToGo = 10;
        updateYardsToGoal(g);
        drawScoreboard(g);
    } else {
        g.returnYards = static_cast<float>(g.tables.gain(
            roundInt(def.rating(interceptor, rating::interceptionReturn)), g.pick(10)));
        const int yards = roundInt(g.returnYards);
        g.ballOn = roundInt16(passer == 1 ? g.ballOn - yards : g.ballOn + yards);
        const bool touchdown = (passer == 1 && g.ballOn < 0) || (passer == 2 && g.ballOn > 110);
        if (touchdown) {
            clearMessageLines(g);
            sc.color(colour::yellow, colour::black);
            say(g, "HE RUNS IT BACK FOR A TOUCHDOWN!");
            pressAnyKey(g);
            g.score(g.offense()) += 6;
            // From where he caught it to the goal line.
            const int caught = passer == 1 ? g.ballOn + yards : g.ballOn - yards;
            recordScore(g, g.offense(), "touchdown", def.playerName(interceptor),
                        "HE RUNS IT BACK FOR A TOUCHDOWN!",
                        {"interception return", "", passer == 1 ? caught : 110 - caught});
            addStat(def, interceptor, stat::interceptionTouchdowns, 1);
            drawScoreboard(g);
            convertThenKickOff(g);
        } else {
            clearMessageLines(g);
            say(g, "RETURNS THE BALL ");
            sayNumber(g, g.returnYards);
            say(g, " YARDS");
            drawScoreboard(g);
            pressAnyKey(g);
            // A return that ends on a goal line, or is driven back behind the interceptor's
            // own, leaves the ball on the 1.
            if (g.ballOn <= 0) g.ballOn = 1;
            if (g.ballOn >= 110) g.ballOn = 109;
        }
    }

    drawScoreboard(g);
    g.down = 1;
    updateYardsToGoal(g);
    g.yardsToGo = std::min(10.0f, g.yardsToGoal);
    g.interceptionFlag = 1;
    // Credited directly: after a return touchdown the play is already the kick-off to come.
    detail::creditInterception(g);
}

} // namespace

void interceptionCheck(Game& g) {
    const float r1 = g.draw();
    const float r2 = g.draw();
    float q = (g.passChance2 - g.passChance) * 1.5f;
    if (g.noHuddle(g.offense()) == 1) q += 0.03f;
    // A chance of 0 or less never intercepts, even on a draw of exactly 0.
    if (r1 > q || q <= 0.0f) return;
    interceptionChance(g, r2);
}

} // namespace duv
