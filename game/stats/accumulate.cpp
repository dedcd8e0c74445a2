// Crediting one play to the players' game statistics.
#include "game/stats/accumulate.hpp"
#include "common/statcolumns.hpp"
#include "game/log/recorder.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace duv {

namespace detail {

namespace {
// Both ranges start at 1, so row 0 and column 0 are refused although the arrays have them. The
// test has to come before the casts to std::size_t, because a negative number would turn into a
// huge index.
bool inTable(int p, int c) {
    return p >= 1 && p <= maxPlayers && c >= 1 && c <= statColumnCount;
}

// A whole number held to a statistic's 16 bits: what roundInt16 gives for it, without the
// rounding a whole number does not need.
i16 heldToCell(std::int64_t v) {
    // Clamping comes before the narrowing cast, so a value past the limits sticks at the limit
    // instead of wrapping: 32780 is stored as 32767, not as -32756.
    return static_cast<i16>(std::clamp<std::int64_t>(v, std::numeric_limits<i16>::min(),
                                                     std::numeric_limits<i16>::max()));
}
} // namespace

void addStat(TeamSide& side, int p, int c, int v) {
    if (!inTable(p, c)) return;
    auto& cell = side.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
    // The cell is widened to 64 bits before the addition, so even a v near the limits of int
    // cannot overflow the sum. A negative v lowers the cell, which is how yards lost are taken
    // off.
    cell = heldToCell(std::int64_t{cell} + v);
}

void maxStat(TeamSide& side, int p, int c, int v) {
    if (!inTable(p, c)) return;
    auto& cell = side.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)];
    // The comparison uses v as passed, and just the stored value is clamped. A loss does not
    // replace a zero: with 0 in the cell, -4 leaves it alone.
    if (v > cell) cell = heldToCell(v);
}

// Possession has already changed hands when this runs, so the passer is looked up on the defending
// side. He gets an attempt but no completion, which leaves the balance of completions and
// receptions that checkSide tests undisturbed.
void creditInterception(Game& g) {
    TeamSide& s = g.offenseSide(); // the intercepting side
    TeamSide& o = g.defenseSide(); // the side that passed
    int qb = quarterback(o);
    addStat(o, qb, stat::passAttempts, 1);
    addStat(o, qb, stat::passIntercepted, 1);
    int interceptor = playerNumber(g.coverPlayer);
    int yards = roundInt(g.returnYards);
    addStat(s, interceptor, stat::interceptions, 1);
    addStat(s, interceptor, stat::interceptionYards, yards);
    // A return that loses ground lowers the yards above but cannot lower the longest return.
    maxStat(s, interceptor, stat::interceptionLong, yards);
}

// The carry or catch goes to the side that lost the ball, the tackle to the side that now has it.
// Neither branch credits a touchdown, so one carry or catch is matched by one tackle, the balance
// checkSide tests.
void creditLostFumble(Game& g) {
    TeamSide& s = g.offenseSide(); // the side that recovered
    TeamSide& o = g.defenseSide(); // the side that lost the ball
    int carrier = playerNumber(g.ballCarrier);
    int gain = g.playGain;
    // A side and not a player: the recorder gets it in the place where creditRun passes
    // g.offense(). Possession has turned over, so the side that gained the yards is now the
    // defence.
    const int fumbler = g.defense();
    recordFumbleLost(g);
    if (g.offensivePlay >= 1 && g.offensivePlay <= 8) {
        recordRushingYards(g, fumbler, gain);
        addStat(o, carrier, stat::rushCarries, 1);
        addStat(o, carrier, stat::rushYards, gain);
        maxStat(o, carrier, stat::rushLong, gain);
        addStat(s, playerNumber(g.tacklerSlot), stat::tackles, 1);
    } else {
        int qb = quarterback(o);
        addStat(o, qb, stat::passAttempts, 1);
        recordPassingYards(g, fumbler, gain);
        addStat(o, qb, stat::passCompletions, 1);
        // The catch counts in full although the ball was lost after it. Passer and receiver get
        // the same gain, so this play keeps the team's passing and receiving yards level.
        addStat(o, qb, stat::passYards, gain);
        addStat(o, carrier, stat::receptions, 1);
        addStat(o, carrier, stat::receivingYards, gain);
        maxStat(o, carrier, stat::receivingLong, gain);
        addStat(s, playerNumber(g.coverPlayer), stat::tackles, 1);
    }
    // boxScoreViolations sets the fumbles of both teams against their recoveries, so a fumble
    // charged here needs a recovery on one side or the other.
    addStat(o, carrier, stat::fumbles, 1);
}

} // namespace detail

namespace {

using detail::addStat;
using detail::maxStat;
using detail::playerNumber;

void creditRun(Game& g) {
    TeamSide& s = g.offenseSide();
    int runner = playerNumber(g.ballCarrier);
    // A quarterback who loses yards is credited nothing here (a forced run's tackler has his
    // sack already).
    if (runner == detail::quarterback(s) && g.playGain < 0) return;
    // The carry counts whether or not the run scores; the yards and the tackle depend on that.
    addStat(s, runner, stat::rushCarries, 1);
    // A gain equal to yardsToGoal is still short of the goal and ends in a tackle.
    if (g.playGain <= g.yardsToGoal) {
        recordRushingYards(g, g.offense(), g.playGain);
        addStat(s, runner, stat::rushYards, g.playGain);
        maxStat(s, runner, stat::rushLong, g.playGain);
        addStat(g.defenseSide(), playerNumber(g.tacklerSlot), stat::tackles, 1);
    } else {
        // A scoring run is credited no further than yardsToGoal + 1: with yardsToGoal at 4, a gain
        // of 12 counts as 5 yards. No tackle goes with it.
        int yards = roundInt(g.yardsToGoal + 1);
        recordRushingYards(g, g.offense(), yards);
        addStat(s, runner, stat::rushTouchdowns, 1);
        addStat(s, runner, stat::rushYards, yards);
        maxStat(s, runner, stat::rushLong, yards);
    }
}

void creditPass(Game& g) {
    TeamSide& s = g.offenseSide();
    int qb = detail::quarterback(s);
    int receiver = playerNumber(g.ballCarrier);
    bool completed = g.incompleteFlag == 0;
    // Counted before the return below, so that an incomplete pass still adds an attempt.
    addStat(s, qb, stat::passAttempts, 1);
    if (!completed) return;
    recordPassingYards(g, g.offense(), g.playGain);
    addStat(s, qb, stat::passCompletions, 1);
    addStat(s, qb, stat::passYards, g.playGain);
    addStat(s, receiver, stat::receptions, 1);
    // The same boundary as in creditRun. A catch stopped short credits the defender in
    // coverPlayer, where a run takes the one in tacklerSlot.
    if (g.playGain > g.yardsToGoal) {
        int yards = roundInt(g.yardsToGoal + 1);
        addStat(s, qb, stat::passTouchdowns, 1);
        addStat(s, receiver, stat::receivingTouchdowns, 1);
        addStat(s, receiver, stat::receivingYards, yards);
        maxStat(s, receiver, stat::receivingLong, yards);
    } else {
        addStat(s, receiver, stat::receivingYards, g.playGain);
        maxStat(s, receiver, stat::receivingLong, g.playGain);
        addStat(g.defenseSide(), playerNumber(g.coverPlayer), stat::tackles, 1);
    }
}

// One call credits either the kick or its return, chosen by kickStatA, and in both cases to the
// side in possession. The two therefore need separate calls with possession changed in between.
void creditKickoff(Game& g) {
    TeamSide& s = g.offenseSide();
    if (g.kickStatA == 0) {
        int kicker = s.specialists[1];
        addStat(s, kicker, stat::kickoffs, 1);
        addStat(s, kicker, stat::kickoffYards, g.playGain);
        maxStat(s, kicker, stat::kickoffLong, g.playGain);
        if (g.kickStatB == 1) addStat(s, kicker, stat::kickoffSingles, 1);
    } else if (g.kickStatA == 1) {
        int returner = playerNumber(g.ballCarrier);
        addStat(s, returner, stat::kickoffReturns, 1);
        addStat(s, returner, stat::kickoffReturnYards, g.playGain);
        maxStat(s, returner, stat::kickoffReturnLong, g.playGain);
    }
}

// Split like the kick-off, with puntFlag telling the kick from the return.
void creditPunt(Game& g) {
    TeamSide& s = g.offenseSide();
    if (g.puntFlag == 0) {
        int punter = s.specialists[2];
        addStat(s, punter, stat::punts, 1);
        addStat(s, punter, stat::puntYards, g.playGain);
        maxStat(s, punter, stat::puntLong, g.playGain);
    } else if (g.puntFlag == 1) {
        int returner = playerNumber(g.ballCarrier);
        addStat(s, returner, stat::puntReturns, 1);
        addStat(s, returner, stat::puntReturnYards, g.playGain);
        maxStat(s, returner, stat::puntReturnLong, g.playGain);
    }
}

void creditFieldGoal(Game& g) {
    TeamSide& s = g.offenseSide();
    int kicker = s.specialists[3];
    // This one distance picks the band and also feeds the yards and the longest kick. A band
    // includes its lower end: yardsToGoal 13 gives 20, which counts in the 20 to 29 band.
    int d = roundInt(g.yardsToGoal + 7);
    int attempt, good;
    if (d < 20) {
        attempt = stat::fgAttemptsUnder20;
        good = stat::fgGoodUnder20;
    } else if (d < 30) {
        attempt = stat::fgAttempts20to29;
        good = stat::fgGood20to29;
    } else if (d < 40) {
        attempt = stat::fgAttempts30to39;
        good = stat::fgGood30to39;
    } else if (d < 50) {
        attempt = stat::fgAttempts40to49;
        good = stat::fgGood40to49;
    } else {
        attempt = stat::fgAttempts50Plus;
        good = stat::fgGood50Plus;
    }
    addStat(s, kicker, attempt, 1);
    if (g.kickAgainFlag == 1) {
        addStat(s, kicker, good, 1);
        addStat(s, kicker, stat::fgYards, d);
        maxStat(s, kicker, stat::fgLong, d);
    }
}

void creditConvert(Game& g) {
    TeamSide& s = g.offenseSide();
    int kicker = s.specialists[3];
    addStat(s, kicker, stat::convertAttempts, 1);
    // The flag that marks a good field goal marks a good convert too.
    if (g.kickAgainFlag == 1) addStat(s, kicker, stat::convertsGood, 1);
}

} // namespace

// Must run once for a resolved play, because the sums grow with every call. Play numbers outside 0
// to 22 credit nothing.
void accumulateStats(Game& g) {
    const int play = g.offensivePlay;
    const bool run = play >= 1 && play <= 8;
    const bool pass = play >= 9 && play <= 22;
    if (run && g.fumbleLostFlag == 0) {
        creditRun(g);
    } else if (run) {
        detail::creditLostFumble(g);
    } else if (pass && g.interceptionFlag == 0 && g.sackFlag == 0 && g.forcedRunFlag == 0 &&
               g.fumbleLostFlag == 0) {
        creditPass(g);
    } else if (pass && g.fumbleLostFlag == 1) {
        // Tested ahead of the interception, so a pass with both flags set is credited as a lost
        // fumble alone.
        detail::creditLostFumble(g);
    } else if (pass && g.interceptionFlag == 1) {
        detail::creditInterception(g);
    } else if (pass) {
        // Sacked: the rusher was credited when it happened.
    } else if (play == 0) {
        // After a fumble or interception returned for a touchdown the play is already set to
        // the kick-off that follows the convert; that kick has not happened yet, and the
        // turnover was credited by the return itself.
        if (g.kickType == 1 && g.convertPending == 1) return;
        switch (g.kickType) {
        case 1: creditKickoff(g); break;
        case 2: creditPunt(g); break;
        case 3: creditFieldGoal(g); break;
        case 4: creditConvert(g); break;
        default: break;
        }
    }
}

} // namespace duv
