// Passing plays and the option.
#include "common/rating_columns.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv {

using detail::playerNumber;

namespace {

bool between(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The receiver's rating column that chooses the gain table column for each kind of pass.
int receiverColumn(int play) {
    // A number outside the listed plays would also get the bomb column, so callers must pass a
    // pass play.
    switch (play) {
    case 9:
    case 10:
    case 22: return rating::screen;
    case 11:
    case 12: return rating::dump;
    case 13: return rating::hook;
    case 14:
    case 15: return rating::out;
    case 16:
    case 17: return rating::post;
    case 18:
    case 19: return rating::flag;
    default: return rating::bomb; // 20, 21
    }
}

// The completion chance after the quarterback's base value: kind of pass, defensive call,
// blitz, formation, the cover man and the lines, in that order.
float adjustedPassChance(Game& g, float chance) {
    const int play = g.offensivePlay;
    const int call = g.defensiveCall;
    const float blitz = g.blitzLevel;
    TeamSide& def = g.defenseSide();
    const float formation = def.formation;
    float c = chance;

    // Each kind of pass is limited before the defence counts, so later steps can still move the
    // chance beyond these limits. A base of 0.55 becomes 0.70 for play 9, 0.45 for play 16 and
    // 0.25 for play 20.
    if (play == 9 || play == 10) c = std::min(c + 0.15f, 0.7f);
    if (play == 11 || play == 12) c = std::min(c + 0.1f, 0.7f);
    if (between(play, 13, 15)) c = std::min(c + 0.01f, 0.65f);
    if (between(play, 16, 19)) c = std::max(std::min(c - 0.1f, 0.5f), 0.2f);
    if (play == 20 || play == 21) c = std::max(std::min(c - 0.3f, 0.3f), 0.1f);
    if (play == 22) c += 0.1f;

    if (call == 2 && between(play, 9, 12)) c -= 0.05f;
    if (call == 3 && between(play, 13, 18)) c -= 0.08f;
    if (call == 4 && (play == 20 || play == 21)) c -= 0.1f;
    if (call == 1) c += 0.1f;
    // A blitz helps plays 9 to 12 and hurts 13 to 22 by the same 0.02 per level: level 3 means
    // 0.06 up or down.
    if (call == 5 && between(play, 9, 12)) c += 0.02f * blitz;
    if (between(play, 9, 12) && (formation == 6 || formation == 8)) c += 0.05f;
    // Under call 5 the formation is ignored for these plays; the blitz deduction below applies
    // instead.
    if (between(play, 13, 21) && call != 5) {
        if (formation == 3) c -= 0.03f;
        if (formation == 6) c -= 0.08f;
        if (formation == 8) c -= 0.05f;
    }
    if (between(play, 13, 22) && call == 5) c -= 0.02f * blitz;

    const int cover = playerNumber(g.coverPlayer);
    const std::string& position = def.position(cover);
    // A cover man at another position changes nothing, and neither does a rating of 3.
    if (sameCode(position, "CB") || sameCode(position, "DH") || sameCode(position, "S")) {
        const float rating = def.rating(cover, rating::firstPosition);
        if (rating == 5) c -= 0.06f;
        if (rating == 4) c -= 0.03f;
        if (rating == 2) c += 0.03f;
        if (rating == 1) c += 0.06f;
    }

    // A line advantage of 10 adds 0.03; a negative difference lowers the chance.
    c += (g.offenseSide().lineSumA - def.lineSumB) * 0.003f;

    if (c <= 0.0f) c = 0.05f;
    if (c >= 1.0f) c = 0.95f;
    return c;
}

} // namespace

void pickCoverMan(Game& g) {
    TeamSide& def = g.defenseSide();
    const int play = g.offensivePlay;
    if (play == 22) {
        int slot = g.pick(8) + 16;
        g.coverPlayer = static_cast<float>(def.playerInSlot(slot));
        return;
    }
    // The draw is made before the formation is examined, so it is used up even when no table
    // applies.
    int d = g.pick(100);
    int m, candidates, firstSlot;
    // m selects the table column. Both groups end at slot 24: 17 + 8 - 1 and 16 + 9 - 1.
    if (def.formation == 4 || def.formation == 8) {
        m = 1;
        candidates = 8;
        firstSlot = 17;
    } else if (def.formation == 3 || def.formation == 6) {
        m = 2;
        candidates = 9;
        firstSlot = 16;
    } else {
        // No table for this formation: the first player of the defending roster covers.
        g.coverPlayer = 1;
        return;
    }
    // Table rows start at 1 for play 9, so this test also keeps the index play - 8 within 1 to 13.
    if (play < 9 || play > 21) {
        g.coverPlayer = 1;
        return;
    }
    const auto& row = g.tables.passTable[static_cast<std::size_t>(play - 8)];
    for (int k = 1; k <= candidates; ++k) {
        // The entries act as running totals, and the first to reach d wins. With entries 30 and
        // 55, d = 40 selects k = 2, which is slot 18 when firstSlot is 17.
        if (row[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)] >= d) {
            int slot = std::min(firstSlot + k - 1, 24);
            g.coverPlayer = static_cast<float>(def.playerInSlot(slot));
            return;
        }
    }
    // A row that does not reach d: one more than the candidates, as a roster player number.
    g.coverPlayer = static_cast<float>(candidates + 1);
}

void resolvePass(Game& g) {
    TeamSide& off = g.offenseSide();
    TeamSide& def = g.defenseSide();
    Screen& sc = g.io.screen;

    // Cleared first, so that a value other than 0 after passRush can only come from a safety touch
    // on this play.
    g.safetyChoice = 0;
    // This draw decides completion much further down. Moving it would change which random number
    // every later step receives.
    float r = g.draw();
    // The cover man must be chosen before the rush, because a forced run replaces the pass number
    // that pickCoverMan looks up.
    pickCoverMan(g);

    passRush(g);
    // This function does not clear sackFlag or forcedRunFlag, so a value left from an earlier play
    // would end the pass here.
    if (g.sackFlag == 1 || g.forcedRunFlag == 1 || g.safetyChoice != 0) return;

    clearMessageLines(g);
    sc.locate(24, 1);
    say(g, "COVERED BY..");
    say(g, def.shownPlayerNameView(playerNumber(g.coverPlayer)));

    const int qb = detail::quarterback(off);
    // interceptionCheck runs with the unadjusted completion rating in passChance; the adjustments
    // follow only if the ball was not intercepted.
    g.passChance = off.rating(qb, rating::completion);
    g.passChance2 = off.rating(qb, rating::interception);

    interceptionCheck(g);
    if (g.interceptionFlag == 1) return;

    g.passChance = adjustedPassChance(g, g.passChance);

    if (r >= g.passChance) {
        g.playGain = 0;
        say(g, "...PASS INCOMPLETE");
        g.incompleteFlag = 1;
        pressAnyKey(g);
        return;
    }

    const int play = g.offensivePlay;
    const int receiver = playerNumber(g.ballCarrier);
    say(g, "...PASS COMPLETE TO ");
    say(g, off.shownPlayerNameView(receiver));

    int row = g.pick(10);
    int gain = g.tables.gain(roundInt(off.rating(receiver, receiverColumn(play))), row);

    if (g.defensiveCall == 5 && (play == 9 || play == 10)) {
        // A screen against the blitz gains an extra 6 to 20 yards for side 1 and 1 to 20 for side
        // 2, for picks of 1 or more.
        gain += (g.possession == 1) ? g.pick(15) + 5 : g.pick(20);
    }
    if (g.defensiveCall == 5 && between(play, 13, 22)) {
        gain += g.pick(10);
        // At blitz level 3 this adds 6 yards on top of the pick.
        gain += roundInt(2.0f * g.blitzLevel);
    }

    const float longest = off.rating(receiver, rating::longestReception);
    if (static_cast<float>(gain) > longest) gain = roundInt(longest);
    float r2 = g.draw();
    // The breakaway replaces the gain rather than adding to it, in about 1% of catches for side 1
    // and 2% for side 2.
    if (r2 > (g.possession == 1 ? 0.99f : 0.98f)) gain = roundInt(longest);
    g.playGain = roundInt16(gain);

    say(g, "...FOR A GAIN OF");
    sayNumber(g, g.playGain);
    pressAnyKey(g);

    // A gain that carries past the goal line skips the fumble check.
    if (g.playGain <= g.yardsToGoal) fumbleCheck(g);
}

} // namespace duv
