// Penalties after scrimmage plays and punts.
//
// The chance of a flag grows with the two teams' penalty tendencies, and the fouling side is
// drawn in proportion to its own. A scrimmage foul may be declined by the offended side (a
// human is asked, the computer follows fixed rules); an accepted one wipes out the play and
// is enforced from the spot of the snap, and the down is played again. Punt fouls are always
// enforced.
#include "common/rounding.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv {

namespace {

// The penalty tone: 2500 Hz for 20 ticks of an 18.2 Hz clock.
constexpr int toneHertz = 2500;
constexpr int toneMilliseconds = 1099;

// Kinds of the penalty table.
constexpr int offenceKinds = 2;        // 1, 2: the offence on scrimmage plays
constexpr int passInterference = 5;    // the defence on passes; 11..20 yards, a first down
constexpr int roughingTheKicker = 7;   // the punting side keeps the ball
constexpr int puntingSideFoul = 9;     // the punting side's foul on a punt
constexpr int roughingKeepsYards = 10; // from the spot of the punt

// A ball moved `yards` toward the goal side s attacks, kept off the goal lines.
i16 movedFor(int s, float from, int yards) {
    int on = roundInt(from) + (s == 1 ? yards : -yards);
    return static_cast<i16>(std::clamp(on, 1, 109));
}

// "Half the distance": y, or half of `distance` (rounded) when that half is less.
int halfTheDistance(float y, float distance) {
    float half = distance / 2.0f;
    return roundInt(half < y ? half : y);
}

// The opening of every penalty message: the tone, then "PENALTY..." in yellow.
void announce(Game& g) {
    if (g.soundOption == "Y") g.io.speaker.tone(toneHertz, toneMilliseconds);
    Screen& sc = g.io.screen;
    clearMessageLines(g);
    sc.color(colour::yellow, colour::black);
    say(g, "PENALTY...");
}

// The side that fouled, from the draw e: the visitors when e <= v / (v + h).
int foulingSide(Game& g) {
    float v = g.visitor.penaltyFactor, h = g.home.penaltyFactor;
    float e = g.draw();
    return e <= v / (v + h) ? 1 : 2;
}

// The offended side takes the penalty (true) or the play (false). Leaves the message lines
// holding the decision.
bool accepted(Game& g, int fouler, int k) {
    Screen& sc = g.io.screen;
    if (g.computerRole == fouler || g.computerRole == 3) {
        clearMessageLines(g);
        sc.color(colour::yellow);
        sc.print("1 DECLINE   2 ACCEPT");
        for (;;) {
            int key = g.io.keyboard.getKey();
            if (key == '1') return false;
            if (key == '2') break;
        }
    } else {
        clearMessageLines(g);
        bool decline;
        if (k > offenceKinds)
            decline = g.playGain >= g.yardsToGo;
        else
            decline = g.down != 1 && g.playGain < g.yardsToGo && g.playGain < g.yardsToGoal;
        if (decline) {
            say(g, "Penalty Declined");
            pressAnyKey(g);
            return false;
        }
        say(g, "Penalty Accepted");
    }
    pressAnyKey(g);
    return true;
}

} // namespace

namespace {

// A flag was thrown on the down, the rare case: a call of its own, so that the common one
// saves no registers for it.
[[gnu::noinline]] void scrimmageFlag(Game& g) {
    g.penaltyFlag = 1;

    announce(g);
    const int fouler = foulingSide(g);
    g.side(fouler).penaltiesCalled += 1;
    say(g, "TO ");
    say(g, g.leagueEntry(fouler)[1]);
    const bool offenceFouled = fouler == g.offense();
    int k;
    if (offenceFouled)
        k = detail::pickAtLeastOne(g, 2);
    else if (g.offensivePlay <= 8)
        k = detail::pickAtLeastOne(g, 2) + 2;
    else
        k = detail::pickAtLeastOne(g, 3) + 2;

    updateYardsToGoal(g);
    const auto kind = static_cast<std::size_t>(k);
    float y =
        k >= passInterference ? static_cast<float>(g.pick(10) + 10) : g.tables.penaltyYards[kind];
    const int yards = k <= offenceKinds ? halfTheDistance(y, 110.0f - g.yardsToGoal)
                                        : halfTheDistance(y, g.yardsToGoal);
    say(g, "...FOR ");
    say(g, g.tables.penaltyName[kind]);
    pressAnyKey(g);

    if (!accepted(g, fouler, k)) {
        recordPenalty(g, g.tables.penaltyName[kind], fouler, yards, false);
        g.penaltyFlag = 0;
        return;
    }
    recordPenalty(g, g.tables.penaltyName[kind], fouler, yards, true);

    // Enforced from the spot of the snap; the down is played again.
    if (offenceFouled) {
        g.ballOn = movedFor(g.defense(), g.ballOnBefore, yards);
        g.yardsToGo = g.yardsToGoBefore + static_cast<float>(yards);
    } else {
        g.ballOn = movedFor(g.offense(), g.ballOnBefore, yards);
        g.yardsToGo = g.yardsToGoBefore - static_cast<float>(yards);
        const bool firstDown = g.yardsToGo <= 0 || k == passInterference;
        if (g.yardsToGo <= 0) {
            g.yardsToGo = 10;
            g.down = 1;
        }
        updateYardsToGoal(g);
        if (k == passInterference) {
            g.down = 1;
            g.yardsToGo = 10;
        }
        // Near the goal line the distance is held to the goal: a new first down becomes
        // first and goal, a shorter distance still to gain is kept.
        if (g.yardsToGoal < 10 && g.yardsToGo > g.yardsToGoal) g.yardsToGo = g.yardsToGoal;
        if (firstDown) recordFirstDown(g, g.offense(), true);
    }
    drawScoreboard(g);
}

} // namespace

void scrimmagePenalty(Game& g) {
    g.penaltyFlag = 0;
    if (g.offensivePlay == 0 || g.forcedRunFlag == 1 || g.fumbleLostFlag == 1 || g.sackFlag == 1 ||
        g.interceptionFlag == 1)
        return;

    const float v = g.visitor.penaltyFactor, h = g.home.penaltyFactor;
    if (!(g.draw() < (v + h) / (v + h + 120.0f))) return;
    scrimmageFlag(g);
}

void puntPenalty(Game& g) {
    if (g.puntReturnFlag == 1) {
        g.puntReturnFlag = 0;
        return;
    }
    g.penaltyFlag = 0;
    const float v = g.visitor.penaltyFactor, h = g.home.penaltyFactor;
    const float a = static_cast<float>(roundInt(v + h + 0.5f));
    const float b = static_cast<float>(roundInt(v + h + 50.5f));
    if (!(g.draw() < a / b)) return;
    g.penaltyFlag = 1;

    announce(g);
    // The punt has been returned: the receiving side is in possession.
    const int fouler = foulingSide(g);
    g.side(fouler).penaltiesCalled += 1;
    int k;
    if (fouler != g.offense()) {
        k = puntingSideFoul;
    } else {
        k = detail::pickAtLeastOne(g, 3) + 5;
        if (k == roughingTheKicker && g.draw() > 0.05f) k = 6;
    }
    say(g, "TO ");
    say(g, g.leagueEntry(fouler)[1]);

    updateYardsToGoal(g);
    const auto kind = static_cast<std::size_t>(k);
    const float y = g.tables.penaltyYards[kind];
    say(g, "...FOR ");
    say(g, g.tables.penaltyName[kind]);
    pressAnyKey(g);

    if (k == roughingTheKicker) {
        // The punting side keeps the ball, from the spot of the punt.
        flipPossession(g);
        g.ballOn = movedFor(g.offense(), g.ballOnBefore, roughingKeepsYards);
        g.down = 1;
        g.yardsToGo = 10;
        recordPenalty(g, g.tables.penaltyName[kind], fouler, roughingKeepsYards, true);
        recordFirstDown(g, g.offense(), true);
    } else if (k == puntingSideFoul) {
        const int yards = halfTheDistance(y, g.yardsToGoal);
        g.ballOn = movedFor(g.offense(), g.ballOn, yards);
        recordPenalty(g, g.tables.penaltyName[kind], fouler, yards, true);
    } else {
        g.draw(); // drawn and never used
        const int yards = halfTheDistance(y, 110.0f - g.yardsToGoal);
        g.ballOn = movedFor(g.defense(), g.ballOn, yards);
        recordPenalty(g, g.tables.penaltyName[kind], fouler, yards, true);
    }
    // First down from the new spot, as after any return: 10 to go, or the goal line nearer.
    updateYardsToGoal(g);
    g.yardsToGo = g.yardsToGoal < 10 ? g.yardsToGoal : 10;
    drawScoreboard(g);
}

} // namespace duv
