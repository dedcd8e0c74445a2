// Running plays, the quarterback sneak and the run of a quarterback forced to scramble.
#include "common/rating_columns.hpp"
#include "common/statcolumns.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

namespace duv {

using detail::playerNumber;

namespace {

// The run table's formation group of the defence: 1 for the four-man fronts, 2 for the
// three-man fronts, 0 (no table) for any other code.
int runFormationGroup(float formation) {
    if (formation == 4 || formation == 8) return 1;
    if (formation == 3 || formation == 6) return 2;
    return 0;
}

// The offensive line-up slot that blocks at the point of attack of runs 2..6.
int blockingSlot(int play) {
    // Plays 1, 7 and 8 have no single blocker; resolveRun uses the line totals for them and does
    // not call this.
    switch (play) {
    case 2: return 11; // LT
    case 3: return 9;  // LG
    case 4: return 8;  // MIDDLE
    case 5: return 10; // RG
    case 6: return 12; // RT
    default: return 0;
    }
}

} // namespace

void pickRunTackler(Game& g) {
    int d = g.pick(100);
    int m = runFormationGroup(g.defenseSide().formation);
    if (m == 0) return; // no percentages for this formation: the previous tackler stands
    int play = g.offensivePlay;
    if (play < 1 || play > 8) return;
    const auto& column = g.tables.runTable[static_cast<std::size_t>(play)];
    for (int j = 1; j <= 12; ++j) {
        // The entries act as running totals over slots 13 to 24. With entries 25 and 45, d = 40
        // stops at j = 2, slot 14. If no entry reaches d, the previous tackler stays.
        if (column[static_cast<std::size_t>(j)][static_cast<std::size_t>(m)] >= d) {
            // Despite its name the field receives the player number found in the slot, and
            // resolveRun reads it as one.
            g.tacklerSlot = static_cast<float>(g.defenseSide().playerInSlot(12 + j));
            return;
        }
    }
}

void resolveRun(Game& g) {
    TeamSide& off = g.offenseSide();
    TeamSide& def = g.defenseSide();
    const int play = g.offensivePlay;
    const int runner = playerNumber(g.ballCarrier);

    g.draw(); // drawn and not used
    int row = g.pick(10);
    // This must come before tacklerSlot is read below, or the run would be measured against an
    // earlier tackler.
    pickRunTackler(g);

    const bool sweep = play == 1 || play == 7;
    float base = off.rating(runner, sweep ? rating::outsideRun : rating::insideRun);
    float blocking;
    if (sweep || play == 8) {
        // Half the difference between the lines stands in for a blocker: 40 against 34 gives 3.
        blocking = static_cast<float>(roundInt((off.lineSumA - def.lineSumB) / 2.0f));
    } else {
        blocking = off.rating(off.playerInSlot(blockingSlot(play)), rating::firstPosition);
    }
    const int tackler = playerNumber(g.tacklerSlot);
    float u = base + blocking - def.rating(tackler, rating::firstPosition);

    // Lead blocking for the team's second player, the featured back.
    if (runner == 2)
        u = u + 3.0f * off.rating(off.playerInSlot(3), rating::leadBlocking) +
            3.0f * off.rating(off.playerInSlot(4), rating::leadBlocking);

    // Call 1 makes a difference of 10 columns, since every other call helps the runner by 5.
    u = (g.defensiveCall == 1) ? u - 5.0f : u + 5.0f;

    const float formation = def.formation;
    if (formation == 3) u += 3.0f;
    if (formation == 6) u += 8.0f;
    if (formation == 8) u += 5.0f;

    if (u < 1.0f) u = 1.0f;
    // The ceiling depends on the runner's own rating, not on the sum. Base 20, blocking 4 and
    // tackler 3 give 21; adding 5 for the call and 8 for formation 6 makes 34, which is cut to 26.
    if (base <= 23.0f && u > 26.0f) u = 26.0f;
    if (base >= 24.0f && u > 29.0f) u = 29.0f;

    const float longest = off.rating(runner, rating::longestRun);
    int gain = g.tables.gain(roundInt(u), row);
    if (static_cast<float>(gain) > longest) gain = roundInt(longest);

    float r1 = g.draw();
    // One run in a hundred goes for the runner's longest. The next half percent adds up to 15
    // yards, still held to that longest.
    if (r1 > 0.99f) {
        gain = roundInt(longest);
    } else if (r1 > 0.985f) {
        float r2 = g.draw();
        gain += roundInt(r2 * 15.0f);
        if (static_cast<float>(gain) > longest) gain = roundInt(longest);
    }

    if (g.defensiveCall == 5 && play == 8) {
        float r3 = g.draw();
        // This bonus comes after the limit, so it can exceed the runner's longest. A draw of 0.4
        // at blitz level 2 gives 2.4 + 0.5, rounded to 3 yards.
        gain += roundInt(r3 * g.blitzLevel * 3.0f + 0.5f);
    }
    g.playGain = roundInt16(gain);

    clearMessageLines(g);
    say(g, off.shownPlayerNameView(runner));
    say(g, " CARRIES FOR A ");
    say(g, "GAIN OF ");
    sayNumber(g, g.playGain);
    say(g, "...TACKLED BY ");
    say(g, def.shownPlayerNameView(tackler));

    // A quarterback brought down for a loss on a forced run counts as a sack for the tackler.
    if (g.forcedRunFlag == 1 && g.playGain < 0) detail::addStat(def, tackler, stat::sacks, 1);

    pressAnyKey(g);

    if (g.playGain <= g.yardsToGoal) fumbleCheck(g);
}

void resolveQbSneak(Game& g) {
    TeamSide& off = g.offenseSide();
    float r = g.draw();
    float b = off.rating(off.playerInSlot(10), rating::firstPosition);
    // The distance is refreshed first because both the limit and the gain depend on it.
    updateYardsToGoal(g);

    // A rating of 2 gives a limit of 0.8 from one yard out and 1.1 elsewhere, where a draw between
    // 0 and 1 cannot fail.
    float limit = (g.yardsToGoal == 1) ? b / 10.0f + 0.6f : b / 10.0f + 0.9f;
    if (r > limit) {
        g.playGain = 0;
    } else {
        // From one yard out a success counts as 2, so that the gain passes the goal line.
        g.playGain = (r < 0.05f || g.yardsToGoal == 1) ? 2 : 1;
    }

    clearMessageLines(g);
    Screen& sc = g.io.screen;
    sc.locate(24, 1);
    say(g, "QB FOLLOWS THE CENTER FOR A GAIN OF ");
    sayNumber(g, g.playGain);
    sc.newline();
    pressAnyKey(g);
    clearMessageLines(g);

    // The carrier and tackler are filled in before accumulateStats, which receives only the game
    // state. Unlike resolveRun, the sneak credits its statistics itself and makes no fumble check.
    g.ballCarrier = static_cast<float>(detail::quarterback(off));
    g.tacklerSlot = static_cast<float>(g.defenseSide().playerInSlot(18));

    accumulateStats(g);
}

} // namespace duv
