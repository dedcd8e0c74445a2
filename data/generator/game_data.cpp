/*
 * Computes the play tables from fixed constants, with no random draw, and writes them out as one
 * text. Gains come from a mean and a spread for each column, spread over ten rows. The chances of
 * tacklers and cover men start as a bell-shaped weight for each defender, become whole percentages
 * and end as running totals. gameDataFile then adds the penalties, names and slot codes; the order
 * of its calls fixes the layout.
 */
#include "data/generator/game_data.hpp"

#include "common/rounding.hpp"
#include "data/generator/text.hpp"
#include "data/generator/tuning.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace duv::datagen {

namespace {

// The index is the play number behind the run and pass tables: 1..8 are runs, 9..21 passes, so
// SCREEN LEFT (9) is pass row 1. KICK (0) and OPTION (22) have no row in either.
constexpr std::array<const char*, 23> playNames = {
    "KICK",       "SWEEP LEFT",  "LT",        "LG",          "MIDDLE",       "RG",
    "RT",         "SWEEP RIGHT", "DRAW",      "SCREEN LEFT", "SCREEN RIGHT", "DUMP LEFT",
    "DUMP RIGHT", "MIDDLE HOOK", "OUT LEFT",  "OUT RIGHT",   "POST LEFT",    "POST RIGHT",
    "FLAG LEFT",  "FLAG RIGHT",  "BOMB LEFT", "BOMB RIGHT",  "OPTION"};

struct Penalty {
    const char* name;
    int yards;
};
// 1, 2 offence; 3, 4 defence; 5 defence on passes (yards drawn 11..20); 6, 7, 8 the
// receiving side on punts (7: the punting side keeps the ball); 9 the punting side.
constexpr std::array<Penalty, 9> penalties = {{{"ILLEGAL PROCEDURE", 5},
                                               {"HOLDING", 10},
                                               {"OFFSIDE", 5},
                                               {"ROUGHING", 15},
                                               {"PASS INTERFERENCE", 15},
                                               {"ILLEGAL BLOCK", 10},
                                               {"ROUGHING THE KICKER", 10},
                                               {"CLIPPING", 15},
                                               {"NO YARDS", 15}}};

// Taking off the mean makes the ten rows sum to zero, so before rounding and the minimum a column
// averages exactly the mean it was given.
double centredDeviate(int row) { // row 1..10
    double mean = 0;
    for (double d : rowDeviates) mean += d;
    mean /= 10.0;
    return rowDeviates[static_cast<std::size_t>(row - 1)] - mean;
}

// Rounds first, then applies the floor: mean 4, spread 2 and a centred deviate of -3.5 give -3,
// which a minimum of -1 lifts to -1. A floor that bites pulls the column's average up.
int tableValue(double mean, double spread, int row, int minimum) {
    return std::max(minimum, roundInt(mean + spread * centredDeviate(row)));
}

using GainTable = std::array<std::array<int, 11>, 85>;

// Indexed by column, then row, both from 1. Columns that no block covers keep the initial 0, and
// where blocks overlap the later one wins.
GainTable buildGainTable() {
    GainTable g{};
    for (int a = runColumnFirst; a <= runColumnLast; ++a) {
        double mean = runMeanFirst + runMeanStep * (a - runColumnFirst);
        double spread = runSpreadFirst + runSpreadStep * a;
        for (int b = 1; b <= 10; ++b) g[a][b] = tableValue(mean, spread, b, runMinimum);
    }
    for (std::size_t k = 0; k < passKinds.size(); ++k)
        for (int q = 0; q < passGrades; ++q) {
            // Each pass kind takes passGrades neighbouring columns: kind k = 2 starts at
            // passColumnFirst + 2 * passGrades. Reordering passKinds therefore moves columns.
            int a = passColumnFirst + static_cast<int>(k) * passGrades + q;
            const PassKind& pk = passKinds[k];
            for (int b = 1; b <= 10; ++b)
                g[a][b] = tableValue(pk.mean + pk.step * q, pk.spread + 0.3 * q, b, pk.minimum);
        }
    for (const ColumnBlock& blk : {sackBlock, returnBlock, kickoffBlock, puntBlock})
        for (int a = blk.first; a <= blk.last; ++a) {
            double mean = blk.mean + blk.step * (a - blk.first);
            double spread = blk.spread;
            // Only the return block's spread grows with the column's mean. It is recognised by its
            // first column, so no other block may start there.
            if (blk.first == returnColumnFirst) spread += returnSpreadPerYard * mean;
            for (int b = 1; b <= 10; ++b) g[a][b] = tableValue(mean, spread, b, blk.minimum);
        }
    return g;
}

// Percentages (summing to 100, each at least 1) from weights, largest remainder first.
std::vector<int> percentages(const std::vector<double>& w) {
    double total = 0;
    for (double x : w) total += x;
    std::size_t n = w.size();
    std::vector<int> p(n, 1);
    // Every entry already holds 1, so a tiny weight still counts. Weights 1, 1, 2 leave 97 points
    // to share: 24.25, 24.25 and 48.5, floored to 24, 24 and 48. The one point left over goes to
    // the remainder 0.5, giving 25, 25 and 50.
    int left = 100 - static_cast<int>(n);
    std::vector<double> exact(n);
    int given = 0;
    for (std::size_t i = 0; i < n; ++i) {
        exact[i] = w[i] / total * left;
        int whole = static_cast<int>(std::floor(exact[i]));
        p[i] += whole;
        given += whole;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    // Stable, so that equal remainders stay in slot order and the result is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return exact[a] - std::floor(exact[a]) > exact[b] - std::floor(exact[b]);
    });
    for (std::size_t i = 0; given < left; ++i, ++given) ++p[order[i % n]];
    return p;
}

// 25, 25, 50 becomes 25, 50, 100. With shares of at least 1 the totals rise strictly, so each
// entry covers at least one number of 1..100.
std::vector<int> cumulative(const std::vector<int>& p) {
    std::vector<int> c;
    int sum = 0;
    for (int x : p) c.push_back(sum += x);
    return c;
}

struct Defender {
    // On the same scale as the plays' aims: 0 is the middle, and negative lanes lie on the side of
    // the LEFT plays.
    double lane;
    Kind kind;
};
// Defensive slots 13..24 for four-man lines (group 1) and three-man lines (group 2).
constexpr std::array<Defender, 12> fourManLine = {{{1.5, DL},
                                                   {0.5, DL},
                                                   {-0.5, DL},
                                                   {-1.5, DL},
                                                   {2.0, LB},
                                                   {0.0, LB},
                                                   {-2.0, LB},
                                                   {3.0, DH},
                                                   {3.5, CB},
                                                   {-3.5, CB},
                                                   {-3.0, DH},
                                                   {0.0, SF}}};
// Entry i is slot 13 + i in both lines, with the linemen first; buildPassTable relies on that to
// skip them.
constexpr std::array<Defender, 12> threeManLine = {{{1.2, DL},
                                                    {0.0, DL},
                                                    {-1.2, DL},
                                                    {2.2, LB},
                                                    {0.7, LB},
                                                    {-0.7, LB},
                                                    {-2.2, LB},
                                                    {3.0, DH},
                                                    {3.5, CB},
                                                    {-3.5, CB},
                                                    {-3.0, DH},
                                                    {0.0, SF}}};

// The weight is full when the lane equals the aim and falls to about 0.61 of that one sigma away.
// It is left unscaled because percentages divides by the total. The five values of k must follow
// the order of Kind.
double share(const Defender& d, double aim, double sigma, const std::array<double, 5>& k) {
    double x = (d.lane - aim) / sigma;
    return k[static_cast<std::size_t>(d.kind)] * std::exp(-0.5 * x * x);
}

// runTable(k, j, m): k = run play 1..8, j = defensive slot 12 + j, m = group.
std::array<std::array<std::vector<int>, 3>, 9> buildRunTable() {
    const std::array<double, 9> aim = {0, -3.0, -1.5, -0.6, 0.0, 0.6, 1.5, 3.0, 0.0};
    std::array<std::array<std::vector<int>, 3>, 9> t{};
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k) {
            const auto& defs = m == 1 ? fourManLine : threeManLine;
            bool sweep = k == 1 || k == 7, draw = k == 8;
            const auto& depth = sweep ? sweepDepth : draw ? drawDepth : insideRunDepth;
            double sigma = sweep ? sweepSigma : draw ? drawSigma : insideRunSigma;
            std::vector<double> w;
            for (const Defender& d : defs)
                w.push_back(share(d, aim[static_cast<std::size_t>(k)], sigma, depth));
            t[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)] =
                cumulative(percentages(w));
        }
    return t;
}

// passTable(a, b, m): a = pass play - 8 (1..13); candidates b are slots 17..24 (group 1)
// or 16..24 (group 2).
std::array<std::array<std::vector<int>, 3>, 14> buildPassTable() {
    struct Aim {
        double lane;
        std::array<double, 5> depth;
    };
    const std::array<double, 5> screen = {0, 1.0, 1.0, 0.5, 0.2}, dump = {0, 1.3, 0.7, 0.3, 0.3},
                                hook = {0, 1.2, 0.5, 0.3, 1.0}, out = {0, 0.4, 1.0, 1.3, 0.3},
                                post = {0, 0.2, 0.7, 1.0, 1.3}, flag = {0, 0.1, 0.8, 1.3, 0.7},
                                bomb = {0, 0.05, 0.4, 1.2, 1.4};
    // Entry 0 only fills the place the loop skips; entry 5, the hook, belongs to play 13.
    const std::array<Aim, 14> aims = {{{0, screen},
                                       {-2.5, screen},
                                       {2.5, screen},
                                       {-1.2, dump},
                                       {1.2, dump},
                                       {0.0, hook},
                                       {-3.2, out},
                                       {3.2, out},
                                       {-1.5, post},
                                       {1.5, post},
                                       {-3.3, flag},
                                       {3.3, flag},
                                       {-2.5, bomb},
                                       {2.5, bomb}}};
    std::array<std::array<std::vector<int>, 3>, 14> t{};
    for (int m = 1; m <= 2; ++m)
        for (int a = 1; a <= 13; ++a) {
            const auto& defs = m == 1 ? fourManLine : threeManLine;
            std::size_t firstSlot = m == 1 ? 4 : 3; // slot 17 or 16 within 13..24
            std::vector<double> w;
            // Leaves 8 candidates in group 1 and 9 in group 2, and their shares alone make up the
            // 100.
            for (std::size_t i = firstSlot; i < 12; ++i)
                w.push_back(share(defs[i], aims[static_cast<std::size_t>(a)].lane, passSigma,
                                  aims[static_cast<std::size_t>(a)].depth));
            t[static_cast<std::size_t>(a)][static_cast<std::size_t>(m)] =
                cumulative(percentages(w));
        }
    return t;
}

} // namespace

std::string gameDataFile() {
    Writer w;
    GainTable g = buildGainTable();
    for (int a = 1; a <= 84; ++a) w.numbers(std::vector<int>(g[a].begin() + 1, g[a].end()));
    auto run = buildRunTable();
    // The group is the outer loop although it is the table's last index, so all of group 1 comes
    // before group 2.
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k)
            w.numbers(run[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)]);
    auto pass = buildPassTable();
    for (int m = 1; m <= 2; ++m)
        for (int a = 1; a <= 13; ++a)
            w.numbers(pass[static_cast<std::size_t>(a)][static_cast<std::size_t>(m)]);
    for (const Penalty& p : penalties) w.items({p.name, std::to_string(p.yards)});
    for (const char* n : playNames) w.text(n);
    // The offence's twelve codes come first, then the formations in the order formationColumn
    // numbers them.
    for (const auto& k : slotCodes)
        for (const char* c : k) w.text(c);
    return w.str();
}

} // namespace duv::datagen
