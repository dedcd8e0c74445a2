// Plays seeded computer-against-computer quick games of one league of a data directory,
// headless through the title, set-up, line-up and post-game screens exactly as a user would,
// and prints the league's figures per team and game beside the targets kept with the data
// generator. Used by tools/calibrate to measure the shipped data.
#include "common/errors.hpp"
#include "game/flow/flow.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Settings of one run, filled in by parse. The default of 0 teams lies outside the range parse
// accepts, so --teams has to be given, while the other options may be left out.
struct Options {
    std::string dataDir = ".";
    std::string targetsFile;
    int league = 1;
    int teams = 0;
    int games = 1000;
    std::uint64_t seed = 1;
};

// Ends the process with status 2, while a bad targets file or an unfinished game ends it with 1.
// Callers rely on it not returning: they go on without a check of their own after the call.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "%s\nusage: duv_calibrate --data DIR --teams N [--league N] [--games N] "
                 "[--seed N] [--targets FILE]\n",
                 why);
    std::exit(2);
}

// Reads a whole decimal number of zero or more. Text without digits leaves end at the start and
// "40a" leaves it at the "a", so both are refused, as is a negative value.
long number(const char* name, const char* text) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0)
        usage((std::string("not a number for ") + name).c_str());
    return v;
}

// Takes the arguments strictly as pairs of option and value, so there are no bare switches. A
// repeated option keeps its last value, and the ranges are checked only once all pairs are read.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // This must come before the step to the next argument, which would otherwise run past the
        // last one. An unknown option standing last is therefore reported as lacking its value.
        if (i + 1 >= argc) usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--data")
            o.dataDir = v;
        else if (a == "--targets")
            o.targetsFile = v;
        else if (a == "--league")
            o.league = static_cast<int>(number("--league", v));
        else if (a == "--teams")
            o.teams = static_cast<int>(number("--teams", v));
        else if (a == "--games")
            o.games = static_cast<int>(number("--games", v));
        else if (a == "--seed")
            o.seed = static_cast<std::uint64_t>(number("--seed", v));
        else
            usage(("unknown option " + a).c_str());
    }
    // Two teams are the least that give a pairing, and main divides by the number of pairings. 26
    // is the most, because a team is chosen on the set-up screen by one letter, A to Z.
    if (o.teams < 2 || o.teams > 26) usage("--teams must be 2..26");
    // The league is typed as a single digit, so it can't go beyond 9.
    if (o.league < 1 || o.league > 9) usage("--league must be 1..9");
    return o;
}

// One side's figures of one game.
struct Side {
    // main adds a Side to its total by walking over the struct as a run of doubles that begins at
    // points. Keep points first and give every new field the type double.
    double points = 0, touchdowns = 0, fgMade = 0, fgTried = 0, singles = 0;
    double passAttempts = 0, completions = 0, passYards = 0, interceptions = 0;
    double sacks = 0, rushes = 0, rushYards = 0, punts = 0, puntYards = 0;
    double koReturns = 0, koReturnYards = 0, puntReturns = 0, puntReturnYards = 0;
    double fumblesLost = 0;
};

// Turns a finished game's player statistics into team figures. The points come from the score
// passed in; everything else is a column of gameStats added up over the players.
Side sideFigures(const duv::TeamSide& t, float score) {
    Side s;
    s.points = score;
    // Adds one statistics column over the player rows, which count from 1, so row 0 is left out.
    auto sum = [&](int c) {
        double total = 0;
        for (int p = 1; p <= duv::maxPlayers; ++p) total += t.gameStats[p][c];
        return total;
    };
    // Touchdowns are spread over several columns by the way they were scored, and a new kind of
    // touchdown would need its column added here.
    s.touchdowns = sum(4) + sum(9) + sum(34) + sum(36) + sum(50) + sum(52);
    // Each column of tries has its successes in the column after it: 23 goes with 24, 41 with 42,
    // and so on. The two sums must list matching columns.
    s.fgTried = sum(23) + sum(41) + sum(43) + sum(45) + sum(47);
    s.fgMade = sum(24) + sum(42) + sum(44) + sum(46) + sum(48);
    s.singles = sum(38) + sum(40) + sum(55);
    s.passAttempts = sum(1);
    s.completions = sum(2);
    s.passYards = sum(3);
    s.interceptions = sum(5);
    s.sacks = sum(31);
    s.rushes = sum(6);
    s.rushYards = sum(7);
    s.punts = sum(21);
    s.puntYards = sum(22);
    s.koReturns = sum(27);
    s.koReturnYards = sum(28);
    s.puntReturns = sum(29);
    s.puntReturnYards = sum(30);
    s.fumblesLost = sum(14);
    return s;
}

// Reads lines of a key and a number. Without a file name the map stays empty and the report shows
// dashes for the targets. A key given twice keeps its later value, and text after the number is
// ignored.
std::map<std::string, double> readTargets(const std::string& file) {
    std::map<std::string, double> t;
    if (file.empty()) return t;
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot read the targets file %s\n", file.c_str());
        std::exit(1);
    }
    std::string line;
    while (std::getline(in, line)) {
        // Only a truly empty line or one with # in its first column is skipped; a line of blanks
        // counts as a bad line.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        double value;
        if (ls >> key >> value)
            t[key] = value;
        else {
            std::fprintf(stderr, "%s: bad line: %s\n", file.c_str(), line.c_str());
            std::exit(1);
        }
    }
    return t;
}

} // namespace

// Plays the games one after another, gathers sums and lists from each, and prints only when all
// have finished. Figures off their targets don't change the exit status, which is then 0.
int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const auto targets = readTargets(o.targetsFile);

    // Every ordered pairing of the league in turn.
    std::vector<std::pair<int, int>> pairings;
    // Both orders are listed, so each team both visits and hosts every other. Three teams give six
    // pairings: 1-2, 1-3, 2-1, 2-3, 3-1, 3-2.
    for (int v = 1; v <= o.teams; ++v)
        for (int h = 1; h <= o.teams; ++h)
            if (v != h) pairings.emplace_back(v, h);

    Side total;
    // sides grows by two a game and ties by at most one, so their averages need different
    // divisors. Likewise points gets two entries a game and margins one.
    int sides = 0, ties = 0;
    double flags = 0;
    std::vector<double> points, margins;
    std::map<std::string, std::array<double, 4>> record; // wins, losses, ties, points diff
    std::string leagueName;
    for (int i = 0; i < o.games; ++i) {
        // Starts over when the pairings run out: with three teams, game 6 is again 1-2, but with
        // another seed.
        const auto [v, h] = pairings[static_cast<std::size_t>(i) % pairings.size()];
        duv::HeadlessPlatform hp;
        hp.useSeeded = true;
        // Game i draws from seed + i on a platform of its own, so the same options repeat the same
        // run and no game depends on the draws of the one before.
        hp.seeded = duv::SeededRandom(o.seed + static_cast<std::uint64_t>(i));
        hp.dir = o.dataDir;
        // All keys are queued before the game starts. League 1 is sent no digit. Team 1 at team 5
        // in league 2 gives "x2VAHEPQQ5". A change in the order of the screens needs a change
        // here.
        std::string keys = "x";
        if (o.league != 1) keys += static_cast<char>('0' + o.league);
        keys += "V";
        keys += static_cast<char>('A' + v - 1);
        keys += "H";
        keys += static_cast<char>('A' + h - 1);
        keys += "PQQ5";
        hp.keyboard.type(keys);
        duv::Game g(hp.platform());
        // ProgramExit is an expected way for a game to end. g is declared outside the try block,
        // so its scores and statistics can still be read afterwards.
        try {
            duv::runProgram(g);
        } catch (const duv::ProgramExit&) {
        }
        // One unfinished game stops the whole run before any figures are printed, as its partial
        // statistics would distort the averages.
        if (g.gameOverFlag == 0 && g.quarter < 4) {
            std::fprintf(stderr, "game %d (%c at %c) did not finish\n", i, 'A' + v - 1,
                         'A' + h - 1);
            return 1;
        }
        leagueName = g.leagueName;
        const Side a = sideFigures(g.visitor, g.visitorScore);
        const Side b = sideFigures(g.home, g.homeScore);
        for (const Side* s : {&a, &b}) {
            double* dst = &total.points;
            const double* src = &s->points;
            for (std::size_t k = 0; k < sizeof(Side) / sizeof(double); ++k) dst[k] += src[k];
            points.push_back(s->points);
            ++sides;
        }
        // Flags are not kept in the statistics; they follow from the plays. A scrimmage play
        // that is neither a sack nor a turnover is flagged with the chance p = (v + h) /
        // (v + h + 120) and about 70 % of the flags are accepted, which takes the play out of
        // the statistics; a returned punt is flagged with (v + h + 0.5) / (v + h + 50.5).
        {
            const double vh = g.visitor.penaltyFactor + g.home.penaltyFactor;
            const double p = vh / (vh + 120.0), q = (vh + 0.5) / (vh + 50.5);
            const double credited = a.passAttempts - a.interceptions + a.rushes + b.passAttempts -
                                    b.interceptions + b.rushes;
            // The credited plays are what remains of N after accepted flags removed 0.7 * p * N,
            // so N is credited / (1 - 0.7 * p) and the flags are p * N. With vh = 30, p is 0.2,
            // and 100 credited plays mean about 116 run and 23 flags.
            flags += p * credited / (1.0 - 0.7 * p) + q * (a.puntReturns + b.puntReturns);
        }
        margins.push_back(std::fabs(a.points - b.points));
        if (a.points == b.points) ++ties;
        // The first use of a name creates a record of zeros. Adding the second team leaves the
        // first reference valid, since a std::map doesn't move its elements.
        auto& rv = record[g.visitor.name];
        auto& rh = record[g.home.name];
        if (a.points > b.points)
            ++rv[0], ++rh[1];
        else if (a.points < b.points)
            ++rv[1], ++rh[0];
        else
            ++rv[2], ++rh[2];
        rv[3] += a.points - b.points;
        rh[3] += b.points - a.points;
    }

    // Twice the number of games, which makes the figures divided by it per team and game.
    // Percentages and averages such as yards per carry divide one total by another instead, so a
    // game with more carries weighs more.
    const double n = sides;
    struct Figure {
        // Must match the key in the targets file exactly. A target whose key fits no figure is
        // passed over without a message.
        const char* key;
        const char* label;
        double value;
    };
    const Side& t = total;
    // Flags: each scrimmage play that is neither a sack nor a turnover is flagged with the
    // chance (v + h) / (v + h + 120), a returned punt with (v + h + 0.5) / (v + h + 50.5);
    // with the league's mean tendency sum that gives the expected flags of a game.
    const std::vector<Figure> figures = {
        {"points", "points", t.points / n},
        {"touchdowns", "touchdowns", t.touchdowns / n},
        {"fg_made", "field goals made", t.fgMade / n},
        {"fg_tried", "field goals tried", t.fgTried / n},
        {"singles", "singles", t.singles / n},
        {"pass_attempts", "pass attempts", t.passAttempts / n},
        {"completions", "completions", t.completions / n},
        {"completion_pct", "completion %", 100.0 * t.completions / t.passAttempts},
        {"pass_yards", "passing yards", t.passYards / n},
        {"interceptions", "interceptions thrown", t.interceptions / n},
        {"sacks", "sacks", t.sacks / n},
        {"rush_attempts", "rushing attempts", t.rushes / n},
        {"rush_yards", "rushing yards", t.rushYards / n},
        {"yards_per_carry", "yards per carry", t.rushYards / t.rushes},
        {"punts", "punts", t.punts / n},
        {"punt_average", "gross punt average", t.puntYards / t.punts},
        {"kickoff_return_average", "kick-off return average", t.koReturnYards / t.koReturns},
        {"punt_return_average", "punt return average", t.puntReturnYards / t.puntReturns},
        {"fumbles_lost", "fumbles lost", t.fumblesLost / n},
        {"tie_percent", "tied games %", 100.0 * ties / static_cast<double>(o.games)},
    };

    std::printf("%s: %d games, every ordered pairing of %d teams, seeds %llu..%llu\n",
                leagueName.c_str(), o.games, o.teams, static_cast<unsigned long long>(o.seed),
                static_cast<unsigned long long>(o.seed + static_cast<std::uint64_t>(o.games) - 1));
    std::printf("%-26s %8s %8s %7s\n", "per team and game", "played", "target", "ratio");
    int outside = 0;
    for (const auto& f : figures) {
        auto it = targets.find(f.key);
        // A missing target and a target of 0 are treated alike: the row shows dashes, and there is
        // no division by zero.
        if (it != targets.end() && it->second != 0) {
            const double ratio = f.value / it->second;
            // Against a target of 20, a figure of 22.5 has the ratio 1.125 and is marked. Tied
            // games show their ratio but are never marked or counted. The key is made a
            // std::string so that the text is compared, not the pointers.
            const bool off = std::fabs(ratio - 1.0) > 0.10 && std::string(f.key) != "tie_percent";
            outside += off ? 1 : 0;
            std::printf("%-26s %8.2f %8.2f %7.2f%s\n", f.label, f.value, it->second, ratio,
                        off ? "  <" : "");
        } else {
            std::printf("%-26s %8.2f %8s %7s\n", f.label, f.value, "-", "-");
        }
    }

    // The spread of scores.
    std::sort(points.begin(), points.end());
    auto share = [&](auto pred, const std::vector<double>& v) {
        return 100.0 * static_cast<double>(std::count_if(v.begin(), v.end(), pred)) /
               static_cast<double>(v.size());
    };
    // Relies on points being sorted. The position is rounded down without interpolation: of 2000
    // scores, the 10th percentile is at 199.9 and takes index 199.
    auto pct = [&](double q) { return points[static_cast<std::size_t>(q * (points.size() - 1))]; };
    double mean = t.points / n, var = 0;
    for (double p : points) var += (p - mean) * (p - mean);
    // Divides by n, not n - 1, so this is the deviation of the scores played, not an estimate for
    // a larger set.
    const double sd = std::sqrt(var / n);
    std::printf("\nteam points: sd %.1f; 10th/50th/90th percentile %.0f/%.0f/%.0f; "
                "under 10: %.0f %%, 40 or more: %.0f %%, high %.0f\n",
                sd, pct(0.1), pct(0.5), pct(0.9), share([](double p) { return p < 10; }, points),
                share([](double p) { return p >= 40; }, points), points.back());
    // These are shares of games, whereas the point shares above are shares of team scores.
    std::printf("margins: 8 or less (one score): %.0f %%, 17 or more: %.0f %%\n",
                share([](double m) { return m <= 8; }, margins),
                share([](double m) { return m >= 17; }, margins));

    // Team records over the run.
    std::vector<std::pair<double, std::string>> table;
    for (const auto& [name, r] : record) {
        const double played = r[0] + r[1] + r[2];
        // A tie counts as half a win: 10 wins, 5 losses and 1 tie give 10.5 / 16, about 0.66.
        // played can't be 0, as a team enters the record only through a game.
        table.emplace_back((r[0] + 0.5 * r[2]) / played, name);
    }
    // Sorting through reverse iterators puts the highest share first. The share leads the pair, so
    // names decide only between equal shares, in reverse alphabetical order.
    std::sort(table.rbegin(), table.rend());
    std::printf("win share:");
    for (const auto& [w, name] : table) std::printf(" %s %.2f,", name.c_str(), w);
    std::printf("\n");
    std::printf("flags a game, both teams (estimated from the plays): %.1f\n",
                flags / static_cast<double>(o.games));
    std::printf("figures outside 10 %% of the target: %d\n", outside);
    return 0;
}
