/*
 * Fills in one generated player: rate turns his position and grade into rating columns, and the
 * draw functions supply name, jersey and remark. The rate helpers run in a fixed order over the
 * same array, because the mobility set with the passing columns is read again for the running
 * ones. All randomness comes from the caller's Rng, so adding, dropping or moving a single draw
 * changes everything generated after it. The caller also owns the sets of taken names and numbers,
 * which the draws extend.
 */
#include "data/generator/players.hpp"

#include "common/player_names.hpp"
#include "common/rounding.hpp"
#include "data/generator/tuning.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace duv::datagen {

namespace {

using Ratings = std::array<double, ratingColumns + 1>;

// The quarterback's passing (completion, interception), then his mobility and the sack-loss
// column it shapes.
void ratePassing(Ratings& r, const std::string& pos, int g, double q, Rng& rng) {
    // Better grades raise the completion and shrink the margin. Grade 1 (q 0) gives 0.66 with a
    // margin of 0.05 to 0.06, grade 5 (q 1) gives 0.76 with 0.025 to 0.035, each completion moved
    // by up to 0.01 of noise.
    if (pos == "QB") {
        r[rating::completion] =
            qbCompletionBase + qbCompletionStep * (g - 1) + rng.range(-1, 1) * 0.01;
        double margin = qbInterceptionMarginMax -
                        (qbInterceptionMarginMax - qbInterceptionMarginMin) * q +
                        rng.range(0, 1) * 0.01;
        // The margin is added to the completion before that is rounded to hundredths, so the gap
        // between the two stored values can differ slightly from the margin.
        r[rating::interception] = r[rating::completion] + margin;
    } else {
        // Other positions get fixed values and take no draws here; their margin of 0.10 is wider
        // than a quarterback's can be.
        r[rating::completion] = 0.30;
        r[rating::interception] = 0.40;
    }
    r[rating::completion] = std::round(r[rating::completion] * 100) / 100;
    // The interception margin in finer steps.
    r[rating::interception] = std::round(r[rating::interception] * 1000) / 1000;

    // Mobility first: it shapes the quarterback's running and sack losses.
    r[rating::mobility] = pos == "QB" ? rng.range(1, 5) : 1;
    // Lower columns mean smaller losses. The halving is integer division: mobility 5 at grade 4
    // gives 68 - 2 - 1 = 65, the first sack column, while mobility 1 at grade 3 stays at 68.
    r[rating::sackLoss] =
        pos == "QB"
            ? clampInt(sackColumnLast - static_cast<int>(r[rating::mobility]) / 2 - (g >= 4),
                       sackColumnFirst, sackColumnLast)
            : sackColumnLast;
}

// Running: the base values B inside and outside and the longest gain.
void rateRunning(Ratings& r, const std::string& pos, int g, Rng& rng) {
    double b;
    int longest;
    if (pos == "RB") {
        // Grade 5 gives 13 + 11 = 24, give or take 1. Its longest run would reach 90 to 105, hence
        // the cap at 99.
        b = rbRunBase + rbRunStep * g + rng.range(-1, 1);
        longest = std::min(99, rng.range(60, 75) + 6 * g);
    } else if (pos == "F") {
        b = 11 + 1.5 * g + rng.range(-1, 1);
        longest = rng.range(25, 40);
    } else if (pos == "QB") {
        b = 7 + 1.5 * r[rating::mobility] + rng.range(-1, 1);
        longest = rng.range(15, 25) + 5 * static_cast<int>(r[rating::mobility]);
    } else if (pos == "WB" || pos == "SB") {
        b = 10 + g + rng.range(-1, 1);
        longest = rng.range(30, 55);
    } else if (isReceiver(pos)) {
        b = 8 + rng.range(0, 3);
        longest = rng.range(20, 35);
    } else {
        b = 4 + rng.range(0, 2);
        longest = rng.range(4, 10);
    }
    // Inside and outside get separate noise around the same base, so a runner can be better at one
    // of them. A grade 5 back peaks at 25 + 1 = 26, just the upper limit.
    r[rating::insideRun] = clampInt(roundInt(b) + rng.range(-1, 1), 1, 26);
    r[rating::outsideRun] = clampInt(roundInt(b) + rng.range(-1, 1), 1, 26);
    r[rating::longestRun] = longest;
}

// Receiving: one column per kind of pass inside that kind's block, and the longest reception.
void rateReceiving(Ratings& r, const std::string& pos, int g, Rng& rng) {
    for (std::size_t k = 0; k < passKinds.size(); ++k) {
        int grade0; // 0..4 within the block
        // These tests go by place in passKinds: 0 and 1 are short, 2 and 3 medium, the rest deep.
        // Reordering that table means changing them too.
        bool shortPass = k <= 1, medium = k == 2 || k == 3;
        if (isReceiver(pos)) {
            int bonus = pos == "TE" ? (medium ? 0 : -1) : pos == "WB" ? (shortPass ? 1 : 0) : 0;
            grade0 = clampInt(g - 1 + bonus + rng.range(-1, 1), 0, passGrades - 1);
        } else if (isBack(pos)) {
            // Backs catch short passes by grade, medium ones in the lowest two columns of the
            // block, and deep ones in the lowest.
            grade0 = shortPass ? clampInt(g - 2 + rng.range(0, 1), 0, 4)
                     : medium  ? rng.range(0, 1)
                               : 0;
        } else {
            grade0 = 0;
        }
        // A grade0 outside 0..4 would land in the block of a neighbouring kind. For the post (k =
        // 4) and grade0 3 the column is 30 + 20 + 3 = 53.
        int column = passColumnFirst + static_cast<int>(k) * passGrades + grade0;
        r[static_cast<std::size_t>(passKinds[k].ratingColumn)] = column;
    }
    r[rating::longestReception] = isReceiver(pos) ? std::min(99, rng.range(65, 80) + 6 * g)
                                  : isBack(pos)   ? rng.range(35, 55)
                                                  : rng.range(10, 15);
}

// Ball security and fumble returns, kick-off and punt returns, interceptions.
void rateBallAndReturns(Ratings& r, const std::string& pos, Rng& rng) {
    if (isBack(pos) || pos == "QB")
        r[rating::fumble] = std::round(rng.between(backFumbleMin, backFumbleMax) * 1000) / 1000;
    else if (isReceiver(pos))
        r[rating::fumble] =
            std::round(rng.between(receiverFumbleMin, receiverFumbleMax) * 1000) / 1000;
    else
        r[rating::fumble] = 0.03;
    bool defender = isDefLine(pos) || isLinebacker(pos) || isDefBack(pos);
    r[rating::fumbleReturn] =
        defender ? rng.range(returnColumnFirst, returnColumnFirst + 2) : returnColumnFirst;
    r[rating::longestFumbleReturn] = defender ? rng.range(5, 30) : rng.range(2, 5);

    if (isReturner(pos)) {
        r[rating::kickoffReturn] = rng.range(returnColumnLast - 3, returnColumnLast);
        r[rating::longestKickoffReturn] = rng.range(40, 70);
        // Both bounds are 72 at present, so the result is fixed, yet the call still uses up one
        // random number.
        r[rating::puntReturn] = rng.range(puntReturnerColumnFirst, puntReturnerColumnLast);
        r[rating::longestPuntReturn] = rng.range(25, 60);
    } else {
        r[rating::kickoffReturn] = rng.range(returnColumnFirst + 1, returnColumnFirst + 2);
        r[rating::longestKickoffReturn] = rng.range(10, 20);
        r[rating::puntReturn] = rng.range(returnColumnFirst, returnColumnFirst + 1);
        r[rating::longestPuntReturn] = rng.range(5, 15);
    }

    // Interceptions: hands 0..8 and the return column.
    r[rating::hands] = isDefBack(pos)      ? rng.range(3, 7)
                       : isLinebacker(pos) ? rng.range(2, 4)
                       : isDefLine(pos)    ? rng.range(0, 2)
                       : isReceiver(pos)   ? rng.range(3, 6)
                                           : rng.range(1, 2);
    r[rating::interceptionReturn] =
        isDefBack(pos)      ? rng.range(returnColumnFirst + 2, returnColumnFirst + 5)
        : isLinebacker(pos) ? rng.range(returnColumnFirst + 1, returnColumnFirst + 3)
                            : rng.range(returnColumnFirst, returnColumnFirst + 1);
    r[rating::unused] = 0;
}

// Kicking: converts and field goals by distance, the punting and kick-off columns.
void rateKicking(Ratings& r, const std::string& pos, double q, Rng& rng) {
    // Relies on the convert and the five field goal distances being consecutive columns. A grade 3
    // kicker (q 0.5) gets 0.62 + 0.20 * 0.5 = 0.72 from 40-49; a punter gets 80% of the weakest
    // kicker's chance, anyone else 0.
    for (std::size_t i = 0; i < 6; ++i) {
        double v = 0;
        if (pos == "K")
            v = kickerChanceLow[i] + (kickerChanceHigh[i] - kickerChanceLow[i]) * q;
        else if (pos == "P")
            v = kickerChanceLow[i] * 0.8;
        r[rating::convert + i] = std::round(v * 100) / 100;
    }
    r[rating::punting] = pos == "P"   ? rng.range(puntColumnLast - 2, puntColumnLast)
                         : pos == "K" ? rng.range(puntColumnFirst, puntColumnFirst + 1)
                                      : puntColumnFirst;
    // The ranges overlap, 78 to 80 for kickers and 77 to 79 for punters, so a punter can turn out
    // to have the longer kick-off.
    r[rating::kickoff] = pos == "K"   ? rng.range(kickoffColumnLast - 2, kickoffColumnLast)
                         : pos == "P" ? rng.range(kickoffColumnFirst, kickoffColumnFirst + 2)
                                      : kickoffColumnFirst;
}

// Pass rush and injury proneness (the import is set by the roster), then the backs' lead
// blocking and receiving grade.
void rateTheRest(Ratings& r, const std::string& pos, int g, Rng& rng) {
    r[rating::passRush] = pos == "DE"         ? rng.range(rushDlMin + 2, rushDlMax)
                          : pos == "DT"       ? rng.range(rushDlMin, rushDlMax - 2)
                          : isLinebacker(pos) ? rng.range(rushLbMin, rushLbMax)
                          : isDefBack(pos)    ? rng.range(rushDbMin, rushDbMax)
                                              : 0;
    // The weighted index is itself the rating; the weights add up to 100, so 55% of players get 0.
    r[rating::injuryProneness] = rng.weighted(injuryWeights);
    r[rating::import] = 0;

    r[rating::leadBlocking] = pos == "F" ? rng.range(1, 2) : pos == "RB" ? rng.range(0, 1) : 0;
    // Receivers use their grade capped at 4, so grades 4 and 5 come out equal; players who are
    // neither backs nor receivers get 1.
    r[rating::backReceiving] = isBack(pos) ? rng.range(1, 4) : std::min(4, isReceiver(pos) ? g : 1);
}

using players::initials;
using players::namePrefixes;
using players::nameSuffixes;

// The teens are tested first, on the last two digits: 11 gives 11TH, but 21 gives 21ST. Remarks
// need this, since seasons run up to 12.
std::string ordinal(int n) {
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "TH"
                         : n % 10 == 1                    ? "ST"
                         : n % 10 == 2                    ? "ND"
                         : n % 10 == 3                    ? "RD"
                                                          : "TH";
    return std::to_string(n) + suffix;
}

} // namespace

// Needs pos1 and grade set beforehand. A grade outside 1..5 would push q outside 0..1 and the
// interpolated chances beyond their limits.
void rate(Player& pl, Rng& rng) {
    const std::string& pos = pl.pos1;
    auto& r = pl.r;
    int g = pl.grade;
    double q = (g - 1) / 4.0; // 0..1
    r[rating::firstPosition] = g;
    // The second position is rated zero to two grades below the first, but at least 1.
    r[rating::secondPosition] = std::max(1, g - rng.range(0, 2));
    ratePassing(r, pos, g, q, rng);
    rateRunning(r, pos, g, rng);
    rateReceiving(r, pos, g, rng);
    rateBallAndReturns(r, pos, rng);
    rateKicking(r, pos, q, rng);
    rateTheRest(r, pos, g, rng);
}

// Draws again until the set accepts the name. The bounds allow at most 19 * 30 * 20 = 11,400
// combinations, so `taken` must stay well below that for the loop to end quickly. They are also
// array indices and must stay within the name tables.
std::string drawName(Rng& rng, std::set<std::string>& taken) {
    std::string name;
    do {
        // One draw per statement: the order of operands within an expression is not fixed by
        // the language, and the same seed must give the same files everywhere.
        const int suffix = rng.range(0, 19);
        const int prefix = rng.range(0, 29);
        const int initial = rng.range(0, 18);
        name = std::string(1, initials[static_cast<std::size_t>(initial)]) + ". " +
               namePrefixes[static_cast<std::size_t>(prefix)] +
               nameSuffixes[static_cast<std::size_t>(suffix)];
    } while (!taken.insert(name).second);
    return name;
}

// At least one number of 1..99 must still be free, or even the wider range would leave the drawing
// loop without an end.
std::string drawJersey(const std::string& pos, Rng& rng, std::set<int>& taken) {
    auto [lo, hi] = players::jerseyRange(pos);
    // When the position's numbers are all taken, any free number will do (the draws below
    // would otherwise never end).
    bool freeInRange = false;
    for (int k = lo; k <= hi && !freeInRange; ++k) freeInRange = taken.count(k) == 0;
    if (!freeInRange) {
        lo = 1;
        hi = 99;
    }
    int jersey;
    // insert reports whether the number was new, so the test and the reservation are one step.
    do jersey = rng.range(lo, hi);
    while (!taken.insert(jersey).second);
    return "#" + std::to_string(jersey);
}

std::string drawRemark(Rng& rng) {
    int age = rng.range(21, 33);
    // Age 31 less 21 gives the 10th season; age 21 less 23 would give -2, which is raised to 1 and
    // printed as a rookie.
    int season = std::max(1, age - rng.range(21, 23));
    return "AGE " + std::to_string(age) + "  " +
           (season == 1 ? std::string("ROOKIE") : ordinal(season) + " SEASON");
}

} // namespace duv::datagen
