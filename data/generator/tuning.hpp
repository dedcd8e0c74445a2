#pragma once
// The data generator's tuning constants: the gain table's column blocks and the shape of
// their rows, the tackler and cover-man lanes, and the ranges and weights of the players'
// ratings and the teams' tendencies. Calibration changes a few numbers here and the files
// are regenerated with `duv_datagen data` (data/README.md says what each one moves).
#include "common/rating_columns.hpp"

#include <array>
#include <cstdint>

namespace duv::datagen {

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
    {"screen and option (plays 9, 10, 22)", rating::screen, 4.0, 0.8, 4.0, -3},
    {"dump (plays 11, 12)", rating::dump, 5.5, 0.8, 3.0, 1},
    {"middle hook (play 13)", rating::hook, 8.5, 1.0, 3.5, 3},
    {"out (plays 14, 15)", rating::out, 9.0, 1.0, 3.5, 4},
    {"post (plays 16, 17)", rating::post, 14.5, 1.0, 6.0, 7},
    {"flag (plays 18, 19)", rating::flag, 15.5, 1.0, 6.0, 8},
    {"bomb (plays 20, 21)", rating::bomb, 29.0, 1.7, 9.0, 20},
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

} // namespace duv::datagen
