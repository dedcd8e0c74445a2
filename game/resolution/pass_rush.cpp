// The pass rush: the option keep, pressure, sacks, the scramble and safety touches.
#include "common/rating_columns.hpp"
#include "common/statcolumns.hpp"
#include "game/clock/clock.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

namespace {

// The defensive slot of the rusher for the draw p.
int rusherSlot(Game& g, float p) {
    // The tests run from the top down, so each threshold only needs its lower bound. The shares
    // are 5% for a pick over slots 13 to 24, 5% for slot 24, 50% for 13 to 19, 30% for 13 to 16,
    // 6% for slot 13 and 4% for slot 16.
    if (p >= 0.95f) return detail::pickAtLeastOne(g, 12) + 12;
    if (p >= 0.9f) return 24;
    if (p >= 0.4f) return detail::pickAtLeastOne(g, 7) + 12;
    if (p >= 0.1f) return detail::pickAtLeastOne(g, 4) + 12;
    if (p >= 0.04f) return 13;
    return 16;
}

// The chance that the quarterback is under pressure.
float pressureChance(Game& g, float mobility, float rush) {
    // With mobility 2, rush 4 and no special call the sum is 0.08 - 0.014 + 0.02 = 0.086.
    float c = 0.08f;
    if (g.noHuddle(g.offense()) == 1) c += 0.02f;
    if (g.defensiveCall == 5) c += 0.01f * g.blitzLevel;
    c -= 0.007f * mobility;
    if (mobility == 0) c -= 0.05f;
    if (mobility == -1) c -= 0.07f;
    c += rush / 200.0f;
    if (g.offensivePlay >= 9 && g.offensivePlay <= 12) c -= 0.07f;
    if (g.offensivePlay == 22) c -= 0.05f;
    // These limits keep the chance within 0.01 to 0.4. The two mobility limits have to come after
    // them, because they go lower than the general ceiling.
    if (c <= 0.0f) c = 0.01f;
    if (c > 0.4f) c = 0.4f;
    if (mobility == -1 && c > 0.025f) c = 0.0125f;
    if (mobility == 0 && c > 0.025f) c = 0.025f;
    return c;
}

void quarterbackRuns(Game& g) {
    clearMessageLines(g);
    say(g, "QB FORCED TO RUN ");
    pressAnyKey(g);
    // The called play is overwritten with a run from 1 to 7, so code that reads offensivePlay
    // afterwards no longer sees a pass.
    g.offensivePlay = static_cast<i16>(detail::pickAtLeastOne(g, 7));
    g.forcedRunFlag = 1;
    g.ballCarrier = static_cast<float>(detail::quarterback(g.offenseSide()));
}

// The kick-off after a safety touch, by side `kicker`, from its kick-off spot.
void kickOffBy(Game& g, int kicker) {
    // Possession is set before the spot is asked for, since kickoffSpot receives no side as an
    // argument.
    g.possession = static_cast<float>(kicker);
    g.offensivePlay = 0;
    g.kickType = 1;
    g.ballOn = kickoffSpot(g);
}

// The offence was sacked behind its own goal line: the defence scores 2 and the side scored
// against chooses how play restarts.
void safetyTouch(Game& g) {
    // The points are credited before safetyRestart, which may hand possession over and so change
    // who the defence is.
    g.score(g.defense()) += 2;
    recordScore(g, g.defense(), "safety touch", "", "SAFETY TOUCH");
    drawScoreboard(g);
    safetyRestart(g, false);
}

} // namespace

void safetyRestart(Game& g, bool pauseForComputer) {
    // Both sides are kept in locals because kickOffBy overwrites possession.
    const int conceding = g.offense();
    const int scoring = g.defense();
    Screen& sc = g.io.screen;
    // A value other than 0 also tells resolvePass that the play is over. Key 3 replaces it with 2.
    g.safetyChoice = 1;
    clearMessageLines(g);

    if (g.computerCoaches(conceding)) {
        sayLine(g, "SAFETY TOUCH");
        if (pauseForComputer) pressAnyKey(g);
        kickOffBy(g, scoring);
        return;
    }

    sc.print(conceding == 2 ? "SAFETY TOUCH - 1 KO  2 OPPONENT KO  3 TAKE AT 35"
                            : "SAFETY TOUCH - 1 KO   2 OPPONENT KO   3 TAKE Team 35");
    int key = g.io.keyboard.getKey();
    if (key == '2') {
        kickOffBy(g, scoring);
    } else if (key == '3') {
        g.down = 1;
        g.yardsToGo = 10;
        // Side 2 attacks toward 0 on the 110-yard field, so its own 35 is 110 - 35 = 75.
        g.ballOn = static_cast<i16>(conceding == 2 ? 75 : 35);
        updateYardsToGoal(g);
        g.safetyChoice = 2;
    } else {
        // Any key but 2 or 3 ends up here, so the prompt never repeats.
        kickOffBy(g, conceding);
    }
}

namespace {

void sack(Game& g, int rusher) {
    TeamSide& off = g.offenseSide();
    TeamSide& def = g.defenseSide();

    clearMessageLines(g);
    detail::beepIfSound(g);
    say(g, "QB SACKED...BY ");
    say(g, def.shownPlayerNameView(rusher));
    detail::addStat(def, rusher, stat::sacks, 1);

    const int qb = detail::quarterback(off);
    int column = roundInt(off.rating(qb, rating::sackLoss));
    g.sackLoss = static_cast<float>(g.tables.gain(column, g.pick(10)));
    if (g.sackLoss > 12) g.sackLoss = 12;
    say(g, " FOR A LOSS OF ");
    sayNumber(g, g.sackLoss);
    pressAnyKey(g);

    const int loss = roundInt(g.sackLoss);
    recordSack(g, loss);
    // Side 1 advances toward 110 and side 2 toward 0. From 50, a loss of 7 puts side 1 on 43 and
    // side 2 on 57.
    g.ballOn = roundInt16(g.possession == 1 ? g.ballOn - loss : g.ballOn + loss);

    // Returning here leaves sackFlag and the distance untouched; safetyChoice is what stops the
    // pass instead.
    if (g.ballOn > 110 || g.ballOn < 0) {
        safetyTouch(g);
        return;
    }
    g.yardsToGo += g.sackLoss;
    updateYardsToGoal(g);
    g.sackFlag = 1;
}

} // namespace

void passRush(Game& g) {
    TeamSide& off = g.offenseSide();
    TeamSide& def = g.defenseSide();

    float p = g.draw();
    const int slot = rusherSlot(g, p);
    const int rusher = def.playerInSlot(slot);
    const float mobility = off.rating(detail::quarterback(off), rating::mobility);
    const float rush = def.rating(rusher, rating::passRush);
    if (rush == 0) return; // no rusher: no keep, no pressure

    float r = g.draw();
    // With mobility 3 only a pick of 5 passes, as 5 + 3 = 8 exceeds 7.
    if (g.offensivePlay == 22 && static_cast<float>(pickFrom(r, 5)) + mobility > 7.0f) {
        quarterbackRuns(g);
        return;
    }

    const float c = pressureChance(g, mobility, rush);
    // Both draws are made before either is tested, so the number of draws does not depend on
    // whether pressure succeeds.
    float r1 = g.draw();
    float r2 = g.draw();
    if (r1 > c) return;
    if (r2 < 0.04f) {
        quarterbackRuns(g);
        return;
    }
    sack(g, rusher);
}

} // namespace duv
