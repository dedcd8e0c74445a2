#pragma once
// Generator of the installation's data files: the league directory DUV.DAT, the league
// files, one team file and one empty season statistics file per team, and GAME.DAT with
// the play tables. Everything is fictional and follows from one seed, so the files in
// data/ can be rebuilt exactly. Header-only so the tests can run the same code.
//
// The tuning constants come first: calibration changes a few numbers here and the files
// are regenerated with `duv_datagen data`.
#include "common/rounding.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace duv::datagen {

// ===================================================================================
// Tuning
// ===================================================================================

constexpr std::uint64_t defaultSeed = 1969;

// --- Gain table column ranges (84 columns, 10 rows each) ---
constexpr int runColumnFirst = 1; // runs: u = B + L - T +-5 + formation, kept in 1..29
constexpr int runColumnLast = 29;
constexpr int passColumnFirst = 30; // seven kinds of pass, five grades each: 30..64
constexpr int passGrades = 5;
constexpr int sackColumnFirst = 65; // quarterback sack losses
constexpr int sackColumnLast = 68;
constexpr int returnColumnFirst = 69; // every return: fumbles, interceptions, punts, kick-offs
constexpr int returnColumnLast = 76;
constexpr int kickoffColumnFirst = 77; // kick-off length
constexpr int kickoffColumnLast = 80;
constexpr int puntColumnFirst = 81; // punt length
constexpr int puntColumnLast = 84;

// Row shape shared by every column: the ten rows are read with equal chance; value =
// mean + spread * deviate (deviates are centred before use). Skewed to the right: a
// column's best row is a long gain.
constexpr std::array<double, 10> rowDeviates = {-1.35, -0.95, -0.65, -0.40, -0.15,
                                                0.10,  0.38,  0.72,  1.20,  2.10};

// Runs: mean and spread grow with the column.
constexpr double runMeanFirst = -1.9; // mean gain of column 1
constexpr double runMeanStep = 0.295; // added per column
constexpr double runSpreadFirst = 3.0;
constexpr double runSpreadStep = 0.12;
constexpr int runMinimum = -6;

// Passes: one block of `passGrades` columns per kind, in this order. The receiver's rating
// columns 9..15 pick a column inside the block of their kind.
struct PassKind {
    const char* use;
    int ratingColumn; // receiver rating column that indexes this block
    double mean;      // mean gain at grade 1
    double step;      // added per grade
    double spread;
    int minimum;
};
constexpr std::array<PassKind, 7> passKinds = {{
    {"screen and option (plays 9, 10, 22)", 12, 4.0, 0.8, 4.0, -3},
    {"dump (plays 11, 12)", 11, 5.5, 0.8, 3.0, 1},
    {"middle hook (play 13)", 9, 8.5, 1.0, 3.5, 3},
    {"out (plays 14, 15)", 10, 9.0, 1.0, 3.5, 4},
    {"post (plays 16, 17)", 13, 14.5, 1.0, 6.0, 7},
    {"flag (plays 18, 19)", 14, 15.5, 1.0, 6.0, 8},
    {"bomb (plays 20, 21)", 15, 29.0, 1.7, 9.0, 20},
}};

// Other column blocks: mean of the first column, step per column, spread, minimum.
struct ColumnBlock {
    int first, last;
    double mean, step, spread;
    int minimum;
};
constexpr ColumnBlock sackBlock{sackColumnFirst, sackColumnLast, 5.0, 1.0, 2.5, 1};
constexpr ColumnBlock returnBlock{returnColumnFirst, returnColumnLast, 1.0, 3.15, 4.0, -2};
constexpr double returnSpreadPerYard = 0.30; // returns spread more as they get longer
// Punt return column (22) of the returning positions: the average punt return.
constexpr int puntReturnerColumnFirst = returnColumnFirst + 3;
constexpr int puntReturnerColumnLast = returnColumnFirst + 3;
constexpr ColumnBlock kickoffBlock{kickoffColumnFirst, kickoffColumnLast, 58.0, 3.0, 6.0, 40};
constexpr ColumnBlock puntBlock{puntColumnFirst, puntColumnLast, 41.5, 2.5, 7.0, 20};

// Tackler and cover-man tables: defenders stand in lanes across the field (negative = the
// offence's left); a play aims at a lane; a defender's share falls off with the distance
// of his lane from the play's lane and is scaled by the kind of defender.
enum Kind { DL, LB, DH, CB, SF };
// Shares by kind for inside runs, sweeps and the draw.
constexpr std::array<double, 5> insideRunDepth = {1.0, 1.2, 0.35, 0.2, 0.3};
constexpr std::array<double, 5> sweepDepth = {0.6, 1.0, 0.9, 0.7, 0.35};
constexpr std::array<double, 5> drawDepth = {0.5, 1.3, 0.5, 0.3, 0.6};
constexpr double insideRunSigma = 1.3, sweepSigma = 1.8, drawSigma = 1.6, passSigma = 1.6;

// --- Player ratings ---
// Column 1 (rating at the first position, 1..5): starters and reserves.
// The offence's starters are graded higher than the defence's: the gap between the line
// sums and the cover men's grades lifts the completion chance and the runs' gains.
constexpr std::array<int, 5> offenceGradeWeights = {0, 0, 5, 45, 50}; // grades 1..5
constexpr std::array<int, 5> defenceGradeWeights = {25, 55, 20, 0, 0};
constexpr std::array<int, 5> kickerGradeWeights = {0, 5, 45, 40, 10};
// Team strength -teamStrengthMax..teamStrengthMax: |strength| starters in every
// teamStrengthPeriod (by roster order) are a grade better (strong team) or worse (weak team).
constexpr int teamStrengthMax = 2;
constexpr int teamStrengthPeriod = 4;
constexpr std::array<int, 5> reserveGradeWeights = {0, 30, 50, 20, 0};
// Defensive reserves are rated 2..3, no better than most of the defence's starters; above 1
// so that the computer coach can bring them in.
constexpr std::array<int, 5> defenceReserveGradeWeights = {0, 85, 15, 0, 0};
// Quarterback completion (column 3) = base + step * (grade - 1); interception value
// (column 4) = column 3 + margin (smaller for better passers).
constexpr double qbCompletionBase = 0.66;
constexpr double qbCompletionStep = 0.025;
constexpr double qbInterceptionMarginMax = 0.05;
constexpr double qbInterceptionMarginMin = 0.025;
// Running-back base value (columns 6 and 7) = base + step * grade (before noise).
constexpr double rbRunBase = 13.0;
constexpr double rbRunStep = 2.2;
// Fumble chance per touch (column 17).
constexpr double backFumbleMin = 0.014, backFumbleMax = 0.030;
constexpr double receiverFumbleMin = 0.011, receiverFumbleMax = 0.023;
// Field goal chances (columns 27..32): convert, <20, 20-29, 30-39, 40-49, 50+.
constexpr std::array<double, 6> kickerChanceLow = {0.93, 0.94, 0.90, 0.80, 0.62, 0.32};
constexpr std::array<double, 6> kickerChanceHigh = {0.99, 0.99, 0.97, 0.92, 0.82, 0.58};
// Pass rush (column 35) ranges by kind.
constexpr int rushDlMin = 2, rushDlMax = 6, rushLbMin = 1, rushLbMax = 4, rushDbMin = 1,
              rushDbMax = 4;
// Injury proneness (column 36) weights for 0, 1, 2, 3, 4.
constexpr std::array<int, 5> injuryWeights = {55, 30, 9, 4, 2};
// Team tendencies.
constexpr int penaltyTendencyMin = 10, penaltyTendencyMax = 14;
constexpr int runBiasMinPercent = 22, runBiasMaxPercent = 37;

// ===================================================================================
// Fixed tables of GAME.DAT
// ===================================================================================

inline const std::array<const char*, 23> playNames = {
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
inline const std::array<Penalty, 9> penalties = {{{"ILLEGAL PROCEDURE", 5},
                                                  {"HOLDING", 10},
                                                  {"OFFSIDE", 5},
                                                  {"ROUGHING", 15},
                                                  {"PASS INTERFERENCE", 15},
                                                  {"ILLEGAL BLOCK", 10},
                                                  {"ROUGHING THE KICKER", 10},
                                                  {"CLIPPING", 15},
                                                  {"NO YARDS", 15}}};

// Slot codes: k = 0 offence (slots 1..12), k = 1..4 defence (slots 13..24) for the
// formations 4-3-5, 3-4-5, 4-2-6 and 3-3-6.
inline const std::array<std::array<const char*, 12>, 5> slotCodes = {{
    {"QB", "RB", "F", "WB", "SB", "TE", "SE", "C", "G", "G", "T", "T"},
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DE", "OLB", "MLB", "MLB", "OLB", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DT", "DE", "OLB", "MLB", "S", "DH", "CB", "CB", "DH", "S"},
    {"DE", "DT", "DE", "OLB", "S", "MLB", "S", "DH", "CB", "CB", "OLB", "S"},
}};

// Formation code -> slot table column.
inline int formationColumn(int code) {
    switch (code) {
    case 4: return 1;
    case 3: return 2;
    case 8: return 3;
    case 6: return 4;
    default: return 0;
    }
}

// ===================================================================================
// Leagues and teams
// ===================================================================================

struct TeamSpec {
    const char* name;  // team name (lists, scoreboard, standings): at most 13 characters
    const char* title; // line-up screen and printed statistics
    const char* base;  // file name stem: <base>.TEM and <base>.SEA
    int formation;
};
struct DivisionSpec {
    const char* name;
    int teams;
};
struct LeagueSpec {
    const char* name;
    const char* fileName;
    std::vector<DivisionSpec> divisions;
    int lineupCount;
    int importQuota;
    int minPlayers, maxPlayers;
    std::vector<TeamSpec> teams;
};

inline const std::vector<LeagueSpec>& leagues() {
    static const std::vector<LeagueSpec> all = {
        {"MAPLE LEAGUE",
         "MAPLE.LGE",
         {{"EAST", 4}, {"WEST", 5}},
         42,
         19,
         42,
         46,
         {{"RAVENHOLT", "Ravenholt Ironclads", "RAVENHLT", 4},
          {"QUILLMOUTH", "Quillmouth Herons", "QUILLMTH", 3},
          {"STONEWICK", "Stonewick Foxes", "STONEWCK", 4},
          {"ELDERPORT", "Elderport Mariners", "ELDERPRT", 4},
          {"BRAMBLEFORD", "Brambleford Badgers", "BRAMBLEF", 4},
          {"TALLSPRUCE", "Tallspruce Loggers", "TALLSPRC", 8},
          {"CINDERGATE", "Cindergate Stokers", "CINDERGT", 3},
          {"GLIMMERTON", "Glimmerton Sparks", "GLIMMERT", 4},
          {"FROSTVALE", "Frostvale Wolves", "FROSTVAL", 4}}},
        {"COASTAL LEAGUE",
         "COASTAL.LGE",
         {{"SHORE", 4}},
         38,
         16,
         40,
         42,
         {{"GULLHAVEN", "Gullhaven Gales", "GULLHAVN", 4},
          {"SALTMARSH", "Saltmarsh Tides", "SALTMRSH", 6},
          {"DRIFTWOOD", "Driftwood Pilots", "DRIFTWD", 3},
          {"FOGHORN BAY", "Foghorn Bay Keepers", "FOGHORNB", 4}}},
    };
    return all;
}

// Roster order = default depth chart: 1..12 the offence of slot table k = 0, 13..24 the
// defence of the team's formation, then reserves (the first ones are dressed). The computer
// coach replaces a starter only by a dressed reserve whose first position is the slot's code,
// so the first 14 reserves (all that the smallest league dresses) hold the kickers, a second
// quarterback and every code of two or more starting slots, the next four the rest but "WB".
inline const std::array<const char*, 22> reserveOrder = {
    "K",  "P", "QB", "RB", "G",  "T",  "DE", "DT", "OLB", "MLB", "CB",
    "DH", "S", "SE", "C",  "TE", "SB", "F",  "WB", "RB",  "WR",  "QB"};

inline std::vector<std::string> rosterPositions(int formation) {
    std::vector<std::string> pos;
    for (const char* c : slotCodes[0]) pos.emplace_back(c);
    for (const char* c : slotCodes[static_cast<std::size_t>(formationColumn(formation))])
        pos.emplace_back(c);
    for (const char* c : reserveOrder) pos.emplace_back(c);
    return pos;
}

inline std::string secondPosition(const std::string& p) {
    static const std::vector<std::pair<std::string, std::string>> map = {
        {"QB", "RB"}, {"RB", "F"},  {"F", "RB"},  {"WB", "SB"},   {"SB", "WB"},
        {"TE", "SE"}, {"SE", "WR"}, {"WR", "SE"}, {"C", "G"},     {"G", "T"},
        {"T", "G"},   {"DE", "DT"}, {"DT", "DE"}, {"OLB", "MLB"}, {"MLB", "OLB"},
        {"DH", "CB"}, {"CB", "DH"}, {"S", "DH"},  {"K", "P"},     {"P", "K"}};
    for (const auto& [a, b] : map)
        if (a == p) return b;
    return p;
}

// ===================================================================================
// Deterministic random numbers (independent of the standard library's distributions)
// ===================================================================================

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int range(int lo, int hi) { // lo..hi inclusive
        return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    template <std::size_t N> int weighted(const std::array<int, N>& w) { // index 0..N-1
        int total = 0;
        for (int x : w) total += x;
        int r = range(1, total);
        for (std::size_t i = 0; i < N; ++i) {
            r -= w[i];
            if (r <= 0) return static_cast<int>(i);
        }
        return static_cast<int>(N) - 1;
    }

  private:
    std::uint64_t state_;
};

// ===================================================================================
// Text output: items, CR LF line ends
// ===================================================================================

// A number written with at most `decimals` decimals, trailing zeros dropped.
inline std::string num(double v, int decimals = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

class Writer {
  public:
    void line(std::string_view s) {
        out_ += s;
        out_ += "\r\n";
    }
    // A text item: quoted when it holds a comma or starts or ends with a blank (the readers
    // drop an unquoted text's outer blanks). Season files use the same form for names.
    void text(std::string_view s) {
        if (s.find(',') != std::string_view::npos ||
            (!s.empty() && (s.front() == ' ' || s.back() == ' ')))
            line("\"" + std::string(s) + "\"");
        else
            line(s);
    }
    void items(const std::vector<std::string>& v) {
        std::string s;
        for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
        line(s);
    }
    // The statistics files' number form: blank (or minus), digits, blank.
    void statNumber(long v) { line((v < 0 ? "" : " ") + std::to_string(v) + " "); }
    const std::string& str() const { return out_; }

  private:
    std::string out_;
};

// ===================================================================================
// GAME.DAT
// ===================================================================================

inline double centredDeviate(int row) { // row 1..10
    double mean = 0;
    for (double d : rowDeviates) mean += d;
    mean /= 10.0;
    return rowDeviates[static_cast<std::size_t>(row - 1)] - mean;
}

inline int tableValue(double mean, double spread, int row, int minimum) {
    return std::max(minimum, roundInt(mean + spread * centredDeviate(row)));
}

using GainTable = std::array<std::array<int, 11>, 85>;

inline GainTable buildGainTable() {
    GainTable g{};
    for (int a = runColumnFirst; a <= runColumnLast; ++a) {
        double mean = runMeanFirst + runMeanStep * (a - runColumnFirst);
        double spread = runSpreadFirst + runSpreadStep * a;
        for (int b = 1; b <= 10; ++b) g[a][b] = tableValue(mean, spread, b, runMinimum);
    }
    for (std::size_t k = 0; k < passKinds.size(); ++k)
        for (int q = 0; q < passGrades; ++q) {
            int a = passColumnFirst + static_cast<int>(k) * passGrades + q;
            const PassKind& pk = passKinds[k];
            for (int b = 1; b <= 10; ++b)
                g[a][b] = tableValue(pk.mean + pk.step * q, pk.spread + 0.3 * q, b, pk.minimum);
        }
    for (const ColumnBlock& blk : {sackBlock, returnBlock, kickoffBlock, puntBlock})
        for (int a = blk.first; a <= blk.last; ++a) {
            double mean = blk.mean + blk.step * (a - blk.first);
            double spread = blk.spread;
            if (blk.first == returnColumnFirst) spread += returnSpreadPerYard * mean;
            for (int b = 1; b <= 10; ++b) g[a][b] = tableValue(mean, spread, b, blk.minimum);
        }
    return g;
}

// Percentages (summing to 100, each at least 1) from weights, largest remainder first.
inline std::vector<int> percentages(const std::vector<double>& w) {
    double total = 0;
    for (double x : w) total += x;
    std::size_t n = w.size();
    std::vector<int> p(n, 1);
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
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return exact[a] - std::floor(exact[a]) > exact[b] - std::floor(exact[b]);
    });
    for (std::size_t i = 0; given < left; ++i, ++given) ++p[order[i % n]];
    return p;
}

inline std::vector<int> cumulative(const std::vector<int>& p) {
    std::vector<int> c;
    int sum = 0;
    for (int x : p) c.push_back(sum += x);
    return c;
}

struct Defender {
    double lane;
    Kind kind;
};
// Defensive slots 13..24 for four-man lines (group 1) and three-man lines (group 2).
inline const std::array<Defender, 12> fourManLine = {{{1.5, DL},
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
inline const std::array<Defender, 12> threeManLine = {{{1.2, DL},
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

inline double share(const Defender& d, double aim, double sigma, const std::array<double, 5>& k) {
    double x = (d.lane - aim) / sigma;
    return k[static_cast<std::size_t>(d.kind)] * std::exp(-0.5 * x * x);
}

// runTable(k, j, m): k = run play 1..8, j = defensive slot 12 + j, m = group.
inline std::array<std::array<std::vector<int>, 3>, 9> buildRunTable() {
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
inline std::array<std::array<std::vector<int>, 3>, 14> buildPassTable() {
    struct Aim {
        double lane;
        std::array<double, 5> depth;
    };
    const std::array<double, 5> screen = {0, 1.0, 1.0, 0.5, 0.2}, dump = {0, 1.3, 0.7, 0.3, 0.3},
                                hook = {0, 1.2, 0.5, 0.3, 1.0}, out = {0, 0.4, 1.0, 1.3, 0.3},
                                post = {0, 0.2, 0.7, 1.0, 1.3}, flag = {0, 0.1, 0.8, 1.3, 0.7},
                                bomb = {0, 0.05, 0.4, 1.2, 1.4};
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
            for (std::size_t i = firstSlot; i < 12; ++i)
                w.push_back(share(defs[i], aims[static_cast<std::size_t>(a)].lane, passSigma,
                                  aims[static_cast<std::size_t>(a)].depth));
            t[static_cast<std::size_t>(a)][static_cast<std::size_t>(m)] =
                cumulative(percentages(w));
        }
    return t;
}

inline std::string gameDataFile() {
    Writer w;
    GainTable g = buildGainTable();
    for (int a = 1; a <= 84; ++a) {
        std::vector<std::string> row;
        for (int b = 1; b <= 10; ++b) row.push_back(num(g[a][b]));
        w.items(row);
    }
    auto run = buildRunTable();
    for (int m = 1; m <= 2; ++m)
        for (int k = 1; k <= 8; ++k) {
            std::vector<std::string> row;
            for (int v : run[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)])
                row.push_back(num(v));
            w.items(row);
        }
    auto pass = buildPassTable();
    for (int m = 1; m <= 2; ++m)
        for (int a = 1; a <= 13; ++a) {
            std::vector<std::string> row;
            for (int v : pass[static_cast<std::size_t>(a)][static_cast<std::size_t>(m)])
                row.push_back(num(v));
            w.items(row);
        }
    for (const Penalty& p : penalties) w.items({p.name, num(p.yards)});
    for (const char* n : playNames) w.text(n);
    for (const auto& k : slotCodes)
        for (const char* c : k) w.text(c);
    return w.str();
}

// ===================================================================================
// Players
// ===================================================================================

struct Player {
    std::string number, name, pos1, pos2, remark;
    std::array<double, 41> r{}; // rating columns 1..40
    int grade = 3;
};

inline bool isReceiver(const std::string& p) {
    return p == "SB" || p == "WB" || p == "WR" || p == "SE" || p == "TE";
}
inline bool isBack(const std::string& p) {
    return p == "RB" || p == "F";
}
inline bool isLineman(const std::string& p) {
    return p == "C" || p == "G" || p == "T";
}
inline bool isDefLine(const std::string& p) {
    return p == "DE" || p == "DT";
}
inline bool isLinebacker(const std::string& p) {
    return p == "MLB" || p == "OLB";
}
inline bool isDefBack(const std::string& p) {
    return p == "DH" || p == "CB" || p == "S";
}
inline bool isDefence(const std::string& p) {
    return isDefLine(p) || isLinebacker(p) || isDefBack(p);
}
inline bool isKicker(const std::string& p) {
    return p == "K" || p == "P";
}
inline bool isReturner(const std::string& p) {
    return p == "RB" || p == "WR" || p == "SB" || p == "CB" || p == "DH";
}

inline int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

// Every rating column for a player of position `pos` and grade 1..5 (column 1).
inline void rate(Player& pl, Rng& rng) {
    const std::string& pos = pl.pos1;
    auto& r = pl.r;
    int g = pl.grade;
    double q = (g - 1) / 4.0; // 0..1
    r[1] = g;
    r[2] = std::max(1, g - rng.range(0, 2));

    // Quarterback passing.
    if (pos == "QB") {
        r[3] = qbCompletionBase + qbCompletionStep * (g - 1) + rng.range(-1, 1) * 0.01;
        double margin = qbInterceptionMarginMax -
                        (qbInterceptionMarginMax - qbInterceptionMarginMin) * q +
                        rng.range(0, 1) * 0.01;
        r[4] = r[3] + margin;
    } else {
        r[3] = 0.30;
        r[4] = 0.40;
    }
    r[3] = std::round(r[3] * 100) / 100;
    r[4] = std::round(r[4] * 1000) / 1000; // the interception margin in finer steps

    // Mobility (38) first: it shapes the quarterback's running and sack losses.
    r[38] = pos == "QB" ? rng.range(1, 5) : 1;
    r[5] = pos == "QB" ? clampInt(sackColumnLast - static_cast<int>(r[38]) / 2 - (g >= 4),
                                  sackColumnFirst, sackColumnLast)
                       : sackColumnLast;

    // Running: base values B (6 inside, 7 outside) and the longest gain (8).
    double b;
    int longest;
    if (pos == "RB") {
        b = rbRunBase + rbRunStep * g + rng.range(-1, 1);
        longest = std::min(99, rng.range(60, 75) + 6 * g);
    } else if (pos == "F") {
        b = 11 + 1.5 * g + rng.range(-1, 1);
        longest = rng.range(25, 40);
    } else if (pos == "QB") {
        b = 7 + 1.5 * r[38] + rng.range(-1, 1);
        longest = rng.range(15, 25) + 5 * static_cast<int>(r[38]);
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
    r[6] = clampInt(roundInt(b) + rng.range(-1, 1), 1, 26);
    r[7] = clampInt(roundInt(b) + rng.range(-1, 1), 1, 26);
    r[8] = longest;

    // Receiving: one column per kind of pass (9..15) inside that kind's block, and the
    // longest reception (16).
    for (std::size_t k = 0; k < passKinds.size(); ++k) {
        int grade0; // 0..4 within the block
        bool shortPass = k <= 1, medium = k == 2 || k == 3;
        if (isReceiver(pos)) {
            int bonus = pos == "TE" ? (medium ? 0 : -1) : pos == "WB" ? (shortPass ? 1 : 0) : 0;
            grade0 = clampInt(g - 1 + bonus + rng.range(-1, 1), 0, passGrades - 1);
        } else if (isBack(pos)) {
            grade0 = shortPass ? clampInt(g - 2 + rng.range(0, 1), 0, 4)
                     : medium  ? rng.range(0, 1)
                               : 0;
        } else {
            grade0 = 0;
        }
        int column = passColumnFirst + static_cast<int>(k) * passGrades + grade0;
        r[static_cast<std::size_t>(passKinds[k].ratingColumn)] = column;
    }
    r[16] = isReceiver(pos) ? std::min(99, rng.range(65, 80) + 6 * g)
            : isBack(pos)   ? rng.range(35, 55)
                            : rng.range(10, 15);

    // Ball security and fumble returns.
    if (isBack(pos) || pos == "QB")
        r[17] = std::round(rng.between(backFumbleMin, backFumbleMax) * 1000) / 1000;
    else if (isReceiver(pos))
        r[17] = std::round(rng.between(receiverFumbleMin, receiverFumbleMax) * 1000) / 1000;
    else
        r[17] = 0.03;
    bool defender = isDefLine(pos) || isLinebacker(pos) || isDefBack(pos);
    r[18] = defender ? rng.range(returnColumnFirst, returnColumnFirst + 2) : returnColumnFirst;
    r[19] = defender ? rng.range(5, 30) : rng.range(2, 5);

    // Kick-off returns (20, 21) and punt returns (22, 23).
    if (isReturner(pos)) {
        r[20] = rng.range(returnColumnLast - 3, returnColumnLast);
        r[21] = rng.range(40, 70);
        r[22] = rng.range(puntReturnerColumnFirst, puntReturnerColumnLast);
        r[23] = rng.range(25, 60);
    } else {
        r[20] = rng.range(returnColumnFirst + 1, returnColumnFirst + 2);
        r[21] = rng.range(10, 20);
        r[22] = rng.range(returnColumnFirst, returnColumnFirst + 1);
        r[23] = rng.range(5, 15);
    }

    // Interceptions: hands 0..8 (24) and the return column (25).
    r[24] = isDefBack(pos)      ? rng.range(3, 7)
            : isLinebacker(pos) ? rng.range(2, 4)
            : isDefLine(pos)    ? rng.range(0, 2)
            : isReceiver(pos)   ? rng.range(3, 6)
                                : rng.range(1, 2);
    r[25] = isDefBack(pos)      ? rng.range(returnColumnFirst + 2, returnColumnFirst + 5)
            : isLinebacker(pos) ? rng.range(returnColumnFirst + 1, returnColumnFirst + 3)
                                : rng.range(returnColumnFirst, returnColumnFirst + 1);
    r[26] = 0;

    // Kicking: converts and field goals by distance (27..32), punting column (33),
    // kick-off column (34).
    for (std::size_t i = 0; i < 6; ++i) {
        double v = 0;
        if (pos == "K")
            v = kickerChanceLow[i] + (kickerChanceHigh[i] - kickerChanceLow[i]) * q;
        else if (pos == "P")
            v = kickerChanceLow[i] * 0.8;
        r[27 + i] = std::round(v * 100) / 100;
    }
    r[33] = pos == "P"   ? rng.range(puntColumnLast - 2, puntColumnLast)
            : pos == "K" ? rng.range(puntColumnFirst, puntColumnFirst + 1)
                         : puntColumnFirst;
    r[34] = pos == "K"   ? rng.range(kickoffColumnLast - 2, kickoffColumnLast)
            : pos == "P" ? rng.range(kickoffColumnFirst, kickoffColumnFirst + 2)
                         : kickoffColumnFirst;

    // Pass rush (35), injury proneness (36); import (37) is set by the roster.
    r[35] = pos == "DE"         ? rng.range(rushDlMin + 2, rushDlMax)
            : pos == "DT"       ? rng.range(rushDlMin, rushDlMax - 2)
            : isLinebacker(pos) ? rng.range(rushLbMin, rushLbMax)
            : isDefBack(pos)    ? rng.range(rushDbMin, rushDbMax)
                                : 0;
    r[36] = rng.weighted(injuryWeights);
    r[37] = 0;

    // Backs: lead blocking (39) and receiving grade (40).
    r[39] = pos == "F" ? rng.range(1, 2) : pos == "RB" ? rng.range(0, 1) : 0;
    r[40] = isBack(pos) ? rng.range(1, 4) : std::min(4, isReceiver(pos) ? g : 1);
}

// ===================================================================================
// Names
// ===================================================================================

inline const std::array<const char*, 30> namePrefixes = {
    "ASH", "BRAN", "CAL",  "DUN", "EL",  "FAR", "GAR", "HAL", "KIN", "LOM",
    "MAR", "NOR",  "OS",   "PEN", "RAD", "SAL", "TAR", "VAN", "WEL", "YAR",
    "COR", "BEL",  "STRA", "MOR", "TRE", "FEN", "GIL", "HAR", "LAN", "MIL"};
inline const std::array<const char*, 20> nameSuffixes = {
    "WICK",  "TON",   "BY",  "FORD", "MORE",  "LEY",  "SON",  "DALE", "HOLM", "STEAD",
    "WORTH", "RIDGE", "LOW", "MAN",  "FIELD", "WELL", "BURN", "HAM",  "STOW", "GATE"};
inline const char* initials = "ABCDEFGHJKLMNPRSTVW";

inline std::string ordinal(int n) {
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "TH"
                         : n % 10 == 1                    ? "ST"
                         : n % 10 == 2                    ? "ND"
                         : n % 10 == 3                    ? "RD"
                                                          : "TH";
    return std::to_string(n) + suffix;
}

inline std::pair<int, int> jerseyRange(const std::string& p) {
    if (p == "QB" || isKicker(p)) return {1, 19};
    if (isBack(p) || isDefBack(p)) return {20, 49};
    if (isReceiver(p)) return {80, 89};
    if (isLineman(p)) return {50, 69};
    if (isLinebacker(p)) return {40, 59};
    return {70, 99};
}

// ===================================================================================
// Team file and season file
// ===================================================================================

struct Team {
    std::vector<Player> players;
    std::array<int, 8> specialists{}; // 1..7
    int formation = 4;
    int penaltyTendency = 5;
    double runBias = 0.45;
};

inline double importChance(const std::string& p, bool starter) {
    if (!starter) return 0.25;
    if (p == "QB") return 0.8;
    if (isLineman(p)) return 0.2;
    if (isKicker(p)) return 0.2;
    return 0.6;
}

inline Team buildTeam(const LeagueSpec& league, const TeamSpec& teamPlan, Rng& rng) {
    Team t;
    t.formation = teamPlan.formation;
    std::vector<std::string> pos = rosterPositions(teamPlan.formation);
    int n = rng.range(league.minPlayers, league.maxPlayers);
    // The team's strength: a strong team has some starters a grade better, a weak team some
    // a grade worse.
    const int strength = rng.range(-teamStrengthMax, teamStrengthMax);
    std::set<std::string> names;
    std::set<int> numbers;
    for (int i = 0; i < n; ++i) {
        Player pl;
        pl.pos1 = pos[static_cast<std::size_t>(i)];
        pl.pos2 = secondPosition(pl.pos1);
        bool starter = i < 24 || i == 24 || i == 25;        // the kickers count as starters
        int extraQb = i >= 24 && pl.pos1 == "QB" && i > 30; // the third quarterback
        const auto& starterWeights = i < 12   ? offenceGradeWeights
                                     : i < 24 ? defenceGradeWeights
                                              : kickerGradeWeights;
        pl.grade =
            starter ? 1 + rng.weighted(starterWeights)
                    : std::max(1, 1 +
                                      rng.weighted(isDefence(pl.pos1) ? defenceReserveGradeWeights
                                                                      : reserveGradeWeights) -
                                      extraQb);
        if (starter && i < 24 && i % teamStrengthPeriod < std::abs(strength))
            pl.grade = clampInt(pl.grade + (strength > 0 ? 1 : -1), 1, 5);
        do {
            // One draw per statement: the order of operands within an expression is not
            // fixed by the language, and the same seed must give the same files everywhere.
            const int suffix = rng.range(0, 19);
            const int prefix = rng.range(0, 29);
            const int initial = rng.range(0, 18);
            pl.name = std::string(1, initials[static_cast<std::size_t>(initial)]) + ". " +
                      namePrefixes[static_cast<std::size_t>(prefix)] +
                      nameSuffixes[static_cast<std::size_t>(suffix)];
        } while (!names.insert(pl.name).second);
        auto [lo, hi] = jerseyRange(pl.pos1);
        // When the position's numbers are all taken, any free number will do (the draws
        // below would otherwise never end).
        bool freeInRange = false;
        for (int k = lo; k <= hi && !freeInRange; ++k) freeInRange = numbers.count(k) == 0;
        if (!freeInRange) {
            lo = 1;
            hi = 99;
        }
        int jersey;
        do jersey = rng.range(lo, hi);
        while (!numbers.insert(jersey).second);
        pl.number = "#" + std::to_string(jersey);
        int age = rng.range(21, 33);
        int season = std::max(1, age - rng.range(21, 23));
        pl.remark = "AGE " + std::to_string(age) + "  " +
                    (season == 1 ? std::string("ROOKIE") : ordinal(season) + " SEASON");
        rate(pl, rng);
        pl.r[37] = rng.unit() < importChance(pl.pos1, starter) ? 1 : 0;
        t.players.push_back(pl);
    }
    // Keep the dressed players within the import quota: drop imports from the bench first.
    int dressed = std::min(n, league.lineupCount);
    int imports = 0;
    for (int i = 0; i < dressed; ++i) imports += static_cast<int>(t.players[i].r[37]);
    for (int i = dressed - 1; i >= 0 && imports > league.importQuota; --i)
        if (t.players[static_cast<std::size_t>(i)].r[37] == 1) {
            t.players[static_cast<std::size_t>(i)].r[37] = 0;
            --imports;
        }
    for (Player& pl : t.players)
        if (pl.r[37] == 1) pl.remark += "  IMPORT";

    // Specialists: kicker and punter by position; returners the best of the bench.
    auto find = [&](const char* p) {
        for (std::size_t i = 0; i < t.players.size(); ++i)
            if (t.players[i].pos1 == p) return static_cast<int>(i) + 1;
        return 1;
    };
    int k = find("K"), p = find("P");
    bool punterKicksOff = t.players[static_cast<std::size_t>(p - 1)].r[34] >
                          t.players[static_cast<std::size_t>(k - 1)].r[34];
    auto best = [&](int column, int skip) {
        int chosen = 0;
        for (int i = 25; i <= dressed; ++i) {
            const Player& pl = t.players[static_cast<std::size_t>(i - 1)];
            if (!isReturner(pl.pos1) || i == skip) continue;
            if (chosen == 0 || pl.r[static_cast<std::size_t>(column)] >
                                   t.players[static_cast<std::size_t>(chosen - 1)]
                                       .r[static_cast<std::size_t>(column)])
                chosen = i;
        }
        return chosen == 0 ? 2 : chosen;
    };
    int ko1 = best(20, 0), ko2 = best(20, ko1);
    int pr1 = best(22, 0), pr2 = best(22, pr1);
    t.specialists = {0, punterKicksOff ? p : k, p, k, ko1, ko2, pr1, pr2};
    t.penaltyTendency = rng.range(penaltyTendencyMin, penaltyTendencyMax);
    t.runBias = rng.range(runBiasMinPercent, runBiasMaxPercent) / 100.0;
    return t;
}

inline std::string teamFile(const Team& t) {
    Writer w;
    w.line(num(static_cast<double>(t.players.size())));
    for (const Player& pl : t.players)
        for (const std::string* s : {&pl.number, &pl.name, &pl.pos1, &pl.pos2, &pl.remark})
            w.text(*s);
    for (const Player& pl : t.players) {
        std::vector<std::string> row;
        for (int c = 1; c <= 40; ++c) row.push_back(num(pl.r[static_cast<std::size_t>(c)], 3));
        w.items(row);
    }
    w.items({num(t.specialists[1]), num(t.specialists[2]), num(t.specialists[3]),
             num(t.specialists[4]), num(t.specialists[5]), num(t.specialists[6]),
             num(t.specialists[7])});
    w.items({num(t.formation), num(t.penaltyTendency), num(t.runBias, 2)});
    return w.str();
}

// An empty season: display name, the player count, the record and points all 0, then one
// record per player (name and 60 statistics, all 0).
inline std::string seasonFile(const std::string& displayName, const Team& t) {
    Writer w;
    w.text(displayName);
    w.statNumber(static_cast<long>(t.players.size()));
    for (int i = 0; i < 5; ++i) w.statNumber(0);
    for (const Player& pl : t.players) {
        w.text(pl.name);
        for (int c = 1; c <= 60; ++c) w.statNumber(0);
    }
    return w.str();
}

// ===================================================================================
// All files
// ===================================================================================

struct DataFile {
    std::string name;
    std::string content;
};

inline std::vector<DataFile> generateAll(std::uint64_t seed = defaultSeed) {
    std::vector<DataFile> files;
    Writer dir;
    dir.line(num(static_cast<double>(leagues().size())));
    for (const LeagueSpec& l : leagues()) dir.text(l.fileName);
    files.push_back({"DUV.DAT", dir.str()});
    files.push_back({"GAME.DAT", gameDataFile()});
    Rng rng(seed);
    for (const LeagueSpec& l : leagues()) {
        Writer lf;
        lf.text(l.name);
        lf.line(num(static_cast<double>(l.teams.size())));
        lf.line(num(static_cast<double>(l.divisions.size())));
        for (const DivisionSpec& d : l.divisions) {
            lf.text(d.name);
            lf.line(num(d.teams));
        }
        lf.line(num(l.lineupCount));
        lf.line(num(l.importQuota));
        for (const TeamSpec& ts : l.teams) {
            std::string tem = std::string(ts.base) + ".TEM", sea = std::string(ts.base) + ".SEA";
            lf.text(ts.name);
            lf.text(ts.title);
            lf.text(tem);
            lf.text(sea);
            Team team = buildTeam(l, ts, rng);
            files.push_back({tem, teamFile(team)});
            files.push_back({sea, seasonFile(ts.name, team)});
        }
        files.push_back({l.fileName, lf.str()});
    }
    return files;
}

} // namespace duv::datagen
