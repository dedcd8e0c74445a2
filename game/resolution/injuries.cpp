// Injuries: after a play one player of the offence, or else of the defence, may be hurt.
//
// One injury draw is shared by both checks; each check first picks the line-up slot it looks
// at. A hurt player misses the rest of the game and, when he is injury-prone (rating column
// 36), a number of games; his rating column 0 records it. A human coach is taken to his
// line-up screen, the computer substitutes by itself.
#include "common/rating_columns.hpp"
#include "common/rounding.hpp"
#include "game/lineups/lineups.hpp"
#include "game/log/recorder.hpp"
#include "game/resolution/resolution.hpp"
#include "game/resolution/resolution_detail.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>

namespace duv {

namespace {

// The injury draw must fall below this for anybody to be hurt.
constexpr float injuryChance = 0.03f;

// The player is hurt: with proneness g he always is above 1; at 1 and 0 one more draw
// decides.
bool hurt(Game& g, int proneness) {
    float r = g.draw();
    if (proneness > 1) return true;
    if (proneness == 1) return r < 0.2f;
    return r < 0.03f;
}

// Player p of side s is hurt: announce it, record it and replace him.
void injure(Game& g, int s, int p, int proneness) {
    detail::beepIfSound(g);
    detail::beepIfSound(g);
    int n = g.pick(proneness);
    if (proneness > 0 && n < 1) n = 1; // a draw of exactly 0 still costs a game

    TeamSide& team = g.side(s);
    recordInjury(g, team.playerName(p));
    if (g.computerRole != 4) {
        Screen& sc = g.io.screen;
        clearMessageLines(g);
        sc.color(colour::lightMagenta);
        sc.locate(24, 1);
        say(g, "Injury on the play to ");
        say(g, team.playerName(p));
        say(g, " for ");
        if (proneness > 0) {
            sayNumber(g, n);
            say(g, " games");
        } else {
            say(g, " the rest of the game");
        }
        pressAnyKey(g);
    }
    // Out for the rest of this game in any case; the report shows "ROG" for a player who is
    // not injury-prone.
    team.ratings[static_cast<std::size_t>(p)][rating::injury] =
        proneness > 0 ? static_cast<float>(n) : 1.0f;

    if (!g.computerCoaches(s)) {
        lineupScreen(g, s);
        redrawGameScreen(g);
    } else {
        autoSubstitute(g, s);
        // The substitute takes the hurt player's place on the diagram too.
        drawFormation(g);
    }
    drawScoreboard(g);
}

// The rest of a check once the injury draw was low enough, the rare case: a call of its own,
// so that the common one saves no registers for it.
[[gnu::noinline]] bool checkSlot(Game& g, int s, int slot) {
    TeamSide& team = g.side(s);
    const int p = team.playerInSlot(slot);
    const int proneness = std::max(0, roundInt(team.rating(p, rating::injuryProneness)));
    if (!hurt(g, proneness) || p < 1) return false;
    injure(g, s, p, proneness);
    return true;
}

// One check on side s: the player in slot pick(12) + firstSlot - 1 is hurt when the shared
// injury draw a is low enough and his proneness lets it happen. Returns true when he was.
bool check(Game& g, int s, int firstSlot, float a) {
    const int slot = detail::pickAtLeastOne(g, 12) + firstSlot - 1;
    if (!(a < injuryChance)) return false;
    return checkSlot(g, s, slot);
}

} // namespace

void injuryCheck(Game& g) {
    if (g.injuryRule == 0) return;
    const float a = g.draw();
    if (g.draw() <= 0.5f && check(g, g.offense(), 1, a)) return;
    check(g, g.defense(), 13, a);
}

} // namespace duv
