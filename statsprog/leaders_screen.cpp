// Menu choice (4): the league leaders in one of fourteen categories.
#include "statsprog/stats_program.hpp"

#include "common/rounding.hpp"

#include <cmath>

namespace duv {

namespace {

// The category menu and its prompt, until a number from 0 to 14 is entered.
double chooseCategory(Platform& io) {
    Screen& s = io.screen;
    for (;;) {
        s.clear();
        s.color(14);
        for (int c = 1; c <= leaderCategoryCount; ++c)
            s.printLine(std::string(c < 10 ? " (" : "(") + std::to_string(c) + ") " +
                        std::string(leaderCategoryName(c)));
        s.locate(20, 1);
        s.color(15);
        double v = inputNumber(s, io.keyboard,
                               "Enter the number of the stat catagory you wish to see leaders "
                               "for (0 to Exit)");
        if (v >= 0 && v <= leaderCategoryCount) return v;
    }
}

// Loads every team's season file and offers its players to the table. False when a file
// cannot be read (reported).
bool buildCategory(Platform& io, StatsProgram& sp, int category) {
    Screen& s = io.screen;
    s.clear();
    s.color(13);
    s.printLine("One moment....loading stats and sorting.");
    std::optional<LeagueLock> lock;
    if (!lockForReading(io, lock)) return false;
    try {
        for (int t = 1; t <= sp.league.teamCount; ++t) {
            loadSeasonFile(io, sp, t);
            offerTeam(sp.leaders, category, sp.league.teams[static_cast<std::size_t>(t - 1)].name,
                      sp.season);
        }
    } catch (const DataError& e) {
        reportFailure(io, e.what());
        return false;
    }
    return true;
}

void showCategory(Platform& io, const StatsProgram& sp, int category) {
    Screen& s = io.screen;
    s.clear();
    s.color(14);
    s.printLine(leaderHeading(category));
    s.color(15);
    for (int r = 1; r <= leaderRowsShown; ++r) {
        const LeaderRow& row = sp.leaders.rows[static_cast<std::size_t>(r)];
        if (row.leaderName.empty()) continue;
        s.printLine(leaderRowText(category, row));
    }
    io.keyboard.getKey();
}

} // namespace

void displayLeagueLeaders(Platform& io, StatsProgram& sp) {
    sp.leaders.clear();
    if (!chooseLeague(io, sp)) return;
    double v = chooseCategory(io);
    if (v == 0 || v != std::floor(v)) return;
    int category = roundInt(v);
    if (!buildCategory(io, sp, category)) return;
    showCategory(io, sp, category);
}

} // namespace duv
