// The playoffs: the bracket drawn as a bracket (a column a stage, each game a box with the
// seeds, the scores and its box score, the champion at the end) and the championship page.
#include "season/boxscore.hpp"
#include "statsprog/site/pages/layout.hpp"
#include "statsprog/site/pages/pages.hpp"
#include "statsprog/site/pages/rounds.hpp"
#include "statsprog/site/pages/scoring.hpp"

#include <algorithm>

namespace duv::site {

namespace {

// Team t's seed in its bracket (1 the first), 0 when it is in none.
int seedOf(const Schedule& sc, int team) {
    // The position in the seed list is the seed: a team found at offset 2 is seed 3. The first
    // bracket that holds the team decides.
    for (const PlayoffBracket& b : sc.brackets) {
        auto it = std::find(b.seeds.begin(), b.seeds.end(), team);
        if (it != b.seeds.end()) return static_cast<int>(it - b.seeds.begin()) + 1;
    }
    return 0;
}

// Who a side of game k stands for: the team, once known, or the words for who it will be.
struct Side {
    // Counts teams from 1, so callers subtract 1 before using it as an index; 0 means that waiting
    // is to be shown instead.
    int team = 0;
    std::string waiting; // HTML, when the team is not known yet
};

// Tries the sources from the most certain to the least: the game as set in the schedule, a team
// fixed by the plan, the winner of a game already played, and last the words for a winner still to
// come. The schedule must be there, and k counts from 0 and must lie within the plan when the game
// is not set yet.
Side sideOf(const LeagueSite& ls, const std::vector<PlayoffPlanGame>& plan, std::size_t k,
            bool home) {
    const Schedule& sc = *ls.schedule;
    if (k < sc.playoffs.size()) return {home ? sc.playoffs[k].home : sc.playoffs[k].visitors, ""};
    const PlayoffPlanGame& g = plan[k];
    const PlayoffSource& s = home ? g.home : g.visitors;
    if (s.team != 0) return {s.team, ""};
    const std::size_t from = static_cast<std::size_t>(s.winnerOfGame);
    // winnerOfGame counts games from 1, so game 1 is playoffs[0]. Testing for at least 1 first
    // keeps the subtraction from wrapping, and the result must exist before a winner can be asked
    // for.
    if (from >= 1 && from <= sc.playoffs.size() && sc.playoffs[from - 1].result)
        return {playoffWinner(sc.playoffs[from - 1]), ""};
    std::string round = fanRoundName(ls, plan, s.winnerOfGame);
    // These two names are lowered to fit inside the sentence, giving "Winner of the semi-final";
    // other round names keep their capital.
    if (round == "Semi-final" || round == "Final")
        round[0] = static_cast<char>(round[0] - 'A' + 'a');
    return {0, "Winner of the " + round};
}

// One line of a game's box: the seed, the team and its score, the winner's line marked.
std::string matchLine(const LeagueSite& ls, const Side& side, const std::optional<long>& own,
                      const std::optional<long>& other) {
    // Both scores are needed and the comparison is strict, so no line is marked before the game is
    // played or when the scores are level.
    const bool won = own && other && *own > *other;
    std::string s = std::string("<div class=\"line") + (won ? " won" : "") + "\">";
    const int seed = side.team != 0 ? seedOf(*ls.schedule, side.team) : 0;
    s += "<span class=\"seed\">" + (seed > 0 ? std::to_string(seed) : std::string()) + "</span>";
    s += side.team != 0 ? teamLink(ls, side.team - 1, "")
                        : "<span class=\"tbd\">" + side.waiting + "</span>";
    s += "<span class=\"pts\">" + (own ? std::to_string(*own) : std::string()) + "</span>";
    return s + "</div>";
}

// The box of playoff game k: its round, both sides and the box score (or why there is none).
std::string matchBox(const LeagueSite& ls, const std::vector<PlayoffPlanGame>& plan,
                     std::size_t k) {
    const Schedule& sc = *ls.schedule;
    // The plan can hold more games than have been set; those past the end of the schedule's list
    // have no result.
    const std::optional<GameOutcome> result =
        k < sc.playoffs.size() ? sc.playoffs[k].result : std::nullopt;
    std::optional<long> v, h;
    if (result) {
        v = result->visitorsScore;
        h = result->homeScore;
    }
    std::string s = "<li class=\"match\"><p class=\"round-name\">" +
                    fanRoundName(ls, plan, static_cast<int>(k) + 1) + "</p>";
    // Visitors come first. The scores swap places in the second call because matchLine expects the
    // side's own score before the other's.
    s += matchLine(ls, sideOf(ls, plan, k, false), v, h);
    s += matchLine(ls, sideOf(ls, plan, k, true), h, v);
    s += "<div class=\"box\">" +
         (k < sc.playoffs.size() ? boxScoreCell(ls, result, "").html : std::string("Not set yet")) +
         "</div></li>\n";
    return s;
}

// The champion, linked in his colours, or "" while there is none.
std::string championChip(const LeagueSite& ls) {
    return ls.schedule->champion != 0 ? teamLink(ls, ls.schedule->champion - 1, "") : "";
}

// The bracket: a column a stage, then the champion.
std::string bracket(const LeagueSite& ls, const std::vector<PlayoffPlanGame>& plan) {
    std::string s = "<div class=\"bracket\">\n";
    // Relies on a plan that is not empty, which bracketPage checks first, and on its last game
    // carrying the highest stage number: games of a higher stage would not be drawn.
    const int last = plan.back().stage;
    for (int stage = 1; stage <= last; ++stage) {
        std::string games;
        for (std::size_t k = 0; k < plan.size(); ++k)
            if (plan[k].stage == stage) games += matchBox(ls, plan, k);
        // A stage number that no game carries gets no column.
        if (games.empty()) continue;
        s += "<section class=\"stage\" aria-labelledby=\"stage" + std::to_string(stage) +
             "\">\n<h2 id=\"stage" + std::to_string(stage) + "\">" + stageName(plan, stage) +
             "</h2>\n<ul class=\"matches\">\n" + games + "</ul>\n</section>\n";
    }
    // The champion's column is drawn in any case, with "To be decided" until the schedule names
    // one.
    const std::string champion = championChip(ls);
    s += "<section class=\"stage champion\" aria-labelledby=\"champion\">\n<h2 "
         "id=\"champion\">Champion</h2>\n<p class=\"trophy\">" +
         (champion.empty() ? std::string("To be decided") : champion) + "</p>\n</section>\n";
    return s + "</div>\n";
}

} // namespace

std::string bracketPage(const LeagueSite& ls) {
    const Schedule& sc = *ls.schedule;
    std::string body;
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    // Brackets without any planned game mean that a single team qualified and is champion without
    // playing. That case has to be caught before bracket() is called, since it reads the last game
    // of the plan.
    if (sc.brackets.empty()) {
        body += note(sc.regularSeasonOver()
                         ? "The regular season is over; the playoffs are not seeded yet."
                         : "The playoffs follow the regular season: the bracket is drawn once "
                           "they are seeded.");
    } else if (plan.empty()) {
        body += "<p>Only one team in the playoffs: " + championChip(ls) + " is champion.</p>\n";
    } else {
        body += "<p>Seeds by division: the first seed ranks best. Scores link to the box "
                "scores.</p>\n" +
                bracket(ls, plan);
    }
    body += "<p>" + link(championshipPageName, "The championship") + " &#183; " +
            link("schedule.html#playoffs", "Playoff games in the schedule") + "</p>\n";
    return page(seasonTitle(ls, "Playoffs: " + escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::playoffs), leagueCrumbs(ls), body);
}

namespace {

// The line score of a game: each period's points and the total.
std::string lineScoreTable(const GameRecord& g, const std::string& vName,
                           const std::string& hName) {
    Table t;
    t.caption = "Line score";
    t.headings.push_back("Team");
    // Takes the largest of the recorded number of quarters and the two line score lengths, so no
    // period with points is cut off: 4 quarters with line scores of 5 and 4 entries give 5
    // columns. A negative count is raised to 0 before the cast, which would otherwise turn it into
    // a huge number.
    const std::size_t periods =
        std::max<std::size_t>({static_cast<std::size_t>(std::max(0L, g.quarters)),
                               g.visitors.lineScore.size(), g.home.lineScore.size()});
    for (std::size_t q = 1; q <= periods; ++q)
        t.headings.push_back(periodName(static_cast<long>(q)));
    t.headings.push_back("T");
    for (const auto* side : {&g.visitors, &g.home}) {
        std::vector<TableCell> row{TableCell(side == &g.visitors ? vName : hName, true)};
        // q counts from 1 to match the headings. A side with fewer entries gets blank cells, not
        // zeros, so every row reaches the total column.
        for (std::size_t q = 1; q <= periods; ++q)
            row.emplace_back(q <= side->lineScore.size() ? std::to_string(side->lineScore[q - 1])
                                                         : std::string());
        row.emplace_back("<strong>" + std::to_string(side->score) + "</strong>");
        t.rows.push_back(std::move(row));
    }
    return render(t);
}

// The game's leaders: for each side its best passer, runner, receiver and tackler, with the
// figures that made him so ("" in a cell when nobody of the side has any).
std::string gameLeaders(const LeagueSite& ls, const GameRef& ref, const std::string& vName,
                        const std::string& hName) {
    using namespace stat;
    // column is the statistic that ranks the players, figures the text shown for the best of them.
    // The lambdas capture nothing, so they convert to plain function pointers and the table can be
    // static.
    struct Category {
        const char* name;
        int column;
        std::string (*figures)(const StatLine&);
    };
    static const Category categories[] = {
        {"Passing", passYards,
         [](const StatLine& l) {
             return std::to_string(l[passCompletions]) + " of " + std::to_string(l[passAttempts]) +
                    ", " + std::to_string(l[passYards]) + " yards, " +
                    std::to_string(l[passTouchdowns]) + " TD";
         }},
        {"Rushing", rushYards,
         [](const StatLine& l) {
             return std::to_string(l[rushCarries]) + " carries, " + std::to_string(l[rushYards]) +
                    " yards, " + std::to_string(l[rushTouchdowns]) + " TD";
         }},
        {"Receiving", receivingYards,
         [](const StatLine& l) {
             return std::to_string(l[receptions]) + " catches, " +
                    std::to_string(l[receivingYards]) + " yards, " +
                    std::to_string(l[receivingTouchdowns]) + " TD";
         }},
        {"Tackles", tackles,
         [](const StatLine& l) {
             return std::to_string(l[tackles]) + " tackles, " + std::to_string(l[sacks]) + " sacks";
         }},
    };
    const GameRecord& g = *ref.game;
    Table t;
    t.caption = "Leaders of the game";
    t.headings = {"", vName, hName};
    for (const Category& c : categories) {
        std::vector<TableCell> row{TableCell(c.name, true)};
        for (const auto* side : {&g.visitors, &g.home}) {
            const int team = side == &g.visitors ? ref.visitorsTeam : ref.homeTeam;
            // Points into side->players, which stays unchanged here. A player needs more than 0 to
            // lead, and only a strictly greater figure replaces him: with 80, 95 and 95 the first
            // player with 95 stays.
            const std::pair<std::string, StatLine>* best = nullptr;
            for (const auto& p : side->players)
                if (p.second[static_cast<std::size_t>(c.column)] > 0 &&
                    (!best || p.second[static_cast<std::size_t>(c.column)] >
                                  best->second[static_cast<std::size_t>(c.column)]))
                    best = &p;
            // The empty cell keeps the row at three columns, so the home leader does not slide
            // under the visitors' heading.
            if (!best) {
                row.emplace_back("", true);
                continue;
            }
            // A negative team index skips the name lookup and leaves player number 0. Record names
            // are already UTF-8, hence escape here and not escape437.
            const int p = team >= 0 ? ls.playerByUtf8Name(team, best->first) : 0;
            row.emplace_back(playerLink(ls, team, p, "", escape(best->first)) + "<br>" +
                                 "<span class=\"small\">" + c.figures(best->second) + "</span>",
                             true);
        }
        t.rows.push_back(std::move(row));
    }
    return render(t);
}

// The championship game, played, with what its record holds.
std::string finalGame(const LeagueSite& ls, const PlayoffGame& game) {
    // The game must have a result; championshipPage tests this before the call. The winner and
    // both sides are numbered from 1, so each is lowered by 1 for the style and name lookups.
    const GameOutcome& r = *game.result;
    const int winner = playoffWinner(game);
    std::string s = "<p class=\"banner\" style=\"" + teamStyle(ls, winner - 1) +
                    "\"><span>Champion: " + escape437(ls.team(winner - 1).name) + "</span></p>\n";
    s += "<div class=\"matchup\">\n";
    // Visitors are drawn before the home side. The scores come from the schedule's result, not
    // from the game record, so the matchup can be shown even when no record was kept.
    for (const bool home : {false, true}) {
        const int team = home ? game.home : game.visitors;
        const int own = home ? r.homeScore : r.visitorsScore;
        const int other = home ? r.visitorsScore : r.homeScore;
        s += "<div class=\"side\" style=\"" + teamStyle(ls, team - 1) +
             "\"><span class=\"where\">" + (home ? "Home" : "Visitors") +
             "</span> <span class=\"name\">" +
             escape437(ls.team(team - 1).title.empty() ? ls.team(team - 1).name
                                                       : ls.team(team - 1).title) +
             "</span> <span class=\"score" + (own > other ? " won" : "") + "\">" +
             std::to_string(own) + "</span></div>\n";
    }
    s += "</div>\n";
    // Everything below needs the record, so the section ends here with a note when there is none.
    const GameRef* ref = ls.recordRef(r.record);
    if (!ref)
        return s + note("No record was kept of this game: its line score, scoring plays and "
                        "leaders are not known.");
    const std::string vName = sideName(ls, ref->game->visitors, ref->visitorsTeam, "");
    const std::string hName = sideName(ls, ref->game->home, ref->homeTeam, "");
    s += "<p>" + link(ref->page, "The box score of the championship") + "</p>\n";
    s += "<h2>Line score</h2>\n" + lineScoreTable(*ref->game, vName, hName);
    s += "<h2>Scoring summary</h2>\n" + (ref->game->scoring.empty()
                                             ? note("Neither side scored.")
                                             : scoringTable(ref->game->scoring, vName, hName));
    s += "<h2>Leaders of the game</h2>\n" + gameLeaders(ls, *ref, vName, hName);
    return s;
}

} // namespace

std::string championshipPage(const LeagueSite& ls) {
    const Schedule& sc = *ls.schedule;
    const std::vector<PlayoffPlanGame> plan = playoffPlan(sc);
    const std::vector<Scoreboard> boards = scoreboards(ls);
    std::string body;
    // The pager is added only when the list of scoreboards has an entry for this very page; the
    // entry's offset tells the pager where it stands.
    const auto it = std::find_if(boards.begin(), boards.end(), [](const Scoreboard& b) {
        return b.page == championshipPageName;
    });
    if (it != boards.end())
        body += scoreboardPager(boards, static_cast<std::size_t>(it - boards.begin()));
    // The cases run from least to most decided: no planned games, some planned games not set yet,
    // the last game set but not played, and the last game played. The order matters, because the
    // later branches read the last entry of sc.playoffs, which is sure to exist only once the list
    // is as long as a plan that is not empty.
    if (plan.empty()) {
        const std::string champion = championChip(ls);
        body += champion.empty()
                    ? note("The championship is played once the playoffs are seeded and their "
                           "games before it decided.")
                    : "<p>Only one team in the playoffs: " + champion + " is champion.</p>\n";
    } else if (sc.playoffs.size() < plan.size()) {
        // The championship is the last game of the plan, so its index is the size less 1, while
        // fanRoundName counts from 1 and takes the size itself.
        const Side v = sideOf(ls, plan, plan.size() - 1, false);
        const Side h = sideOf(ls, plan, plan.size() - 1, true);
        // The waiting text is already HTML and goes in without escaping.
        auto name = [&](const Side& s) {
            return s.team != 0 ? teamLink(ls, s.team - 1, "") : s.waiting;
        };
        body += "<p>" + fanRoundName(ls, plan, static_cast<int>(plan.size())) + ": " + name(v) +
                " and " + name(h) + ". Not set yet: the games before it decide who plays.</p>\n";
    } else if (!sc.playoffs.back().result) {
        const PlayoffGame& g = sc.playoffs.back();
        body += "<p>" + teamLink(ls, g.visitors - 1, "") + " at " + teamLink(ls, g.home - 1, "") +
                ": not played yet.</p>\n";
    } else {
        body += finalGame(ls, sc.playoffs.back());
    }
    body += "<p>" + link(bracketPageName, "The playoff bracket") + "</p>\n";
    return page(seasonTitle(ls, "Championship: " + escape437(ls.data.league.name)), ls.depth,
                navBar(ls, Section::championship), leagueCrumbs(ls), body);
}

} // namespace duv::site
