// Playoff seeding, the bracket's games and the champion.
#include "season/playoffs.hpp"

#include "common/datareader.hpp"

#include <algorithm>

namespace duv {

namespace {

// Rows are taken by position: in.rows must hold team t's row at [t - 1], and the index is not
// checked.
const StandingsRow& rowOf(const RankingInputs& in, int team) {
    return in.rows[static_cast<std::size_t>(team - 1)];
}

// A participant of a bracket game: a seeded team, or the winner of an earlier game.
struct Source {
    int team = 0;         // a team
    int winnerOfGame = 0; // or the winner of playoff game k (1-based)
};

struct GameTemplate {
    std::string round;
    Source visitors, home;
    bool betterHosts = false; // the better of the two hosts (else `home` hosts)
    int bracket = -1;         // the bracket it belongs to (-1: the championship between two)
    int stage = 1;            // 1 semi-final, 2 a bracket's final, 3 the championship
};

// The bracket's games in playing order, and who is champion when there is no game at all.
std::vector<GameTemplate> bracketGames(const std::vector<PlayoffBracket>& brackets) {
    // The list depends on the seeds alone, not on results, so a game keeps its place in it while
    // the playoffs go on. winner(k) counts these places from 1, and schedule.playoffs is matched
    // to the list by position. Without brackets the list is empty.
    std::vector<GameTemplate> games;
    auto team = [](int t) { return Source{t, 0}; };
    auto winner = [](int k) { return Source{0, k}; };
    if (brackets.size() == 1) {
        const std::vector<int>& s = brackets[0].seeds;
        if (s.size() >= 4) {
            games.push_back({"SEMI-FINAL", team(s[3]), team(s[0]), false, 0, 1});
            games.push_back({"SEMI-FINAL", team(s[2]), team(s[1]), false, 0, 1});
            // Games 1 and 2 are the semi-finals just added. The seeds cannot tell which winner is
            // the better one, so the host is left open.
            games.push_back({"FINAL", winner(1), winner(2), true, 0, 2});
        } else if (s.size() == 3) {
            games.push_back({"SEMI-FINAL", team(s[2]), team(s[1]), false, 0, 1});
            // The first seed skips the semi-final and hosts here; whoever wins game 1 is a lower
            // seed, so the host is fixed in advance.
            games.push_back({"FINAL", winner(1), team(s[0]), false, 0, 2});
        } else if (s.size() == 2) {
            games.push_back({"FINAL", team(s[1]), team(s[0]), false, 0, 2});
        }
        return games;
    }
    // Two brackets: the semi-finals first, then the division finals, then the championship.
    std::vector<int> semi(brackets.size(), 0);
    for (std::size_t b = 0; b < brackets.size(); ++b) {
        const std::vector<int>& s = brackets[b].seeds;
        if (s.size() >= 3) {
            games.push_back({"SEMI-FINAL " + brackets[b].name, team(s[2]), team(s[1]), false,
                             static_cast<int>(b), 1});
            // The size after the push is the new game's number counted from 1, as winner()
            // expects. The bracket's final below looks it up here.
            semi[b] = static_cast<int>(games.size());
        }
    }
    // Two brackets of three seeds give semi-finals 1 and 2, finals 3 and 4, and game 5 between the
    // winners of 3 and 4. If the second bracket has one seed, the first one's games are 1 and 2,
    // and that seed goes straight into game 3.
    std::vector<Source> champions;
    for (std::size_t b = 0; b < brackets.size(); ++b) {
        const std::vector<int>& s = brackets[b].seeds;
        const std::string round = brackets[b].name + " FINAL";
        const int at = static_cast<int>(b);
        if (s.size() >= 3) {
            games.push_back({round, winner(semi[b]), team(s[0]), false, at, 2});
            champions.push_back(winner(static_cast<int>(games.size())));
        } else if (s.size() == 2) {
            games.push_back({round, team(s[1]), team(s[0]), false, at, 2});
            champions.push_back(winner(static_cast<int>(games.size())));
        } else if (s.size() == 1) {
            champions.push_back(team(s[0]));
        }
    }
    if (champions.size() == 2)
        games.push_back({"CHAMPIONSHIP", champions[0], champions[1], true, -1, 3});
    return games;
}

// The team a source stands for once known (0 while its game is unplayed).
int resolve(const Source& s, const Schedule& schedule) {
    if (s.team != 0) return s.team;
    const std::size_t k = static_cast<std::size_t>(s.winnerOfGame);
    // A game not yet added and one without a result both give 0. The result is tested here because
    // playoffWinner reads it unchecked.
    if (k < 1 || k > schedule.playoffs.size() || !schedule.playoffs[k - 1].result) return 0;
    return playoffWinner(schedule.playoffs[k - 1]);
}

// The place of `team` in its bracket's seeds, and the bracket's index.
std::pair<int, int> seedOf(const Schedule& schedule, int team) {
    // The pair holds the bracket's index first, then the place in its seeds counted from 0. A team
    // that crossed over is found in the bracket it plays in, not under its own division.
    for (std::size_t b = 0; b < schedule.brackets.size(); ++b) {
        const auto& s = schedule.brackets[b].seeds;
        auto it = std::find(s.begin(), s.end(), team);
        if (it != s.end()) return {static_cast<int>(b), static_cast<int>(it - s.begin())};
    }
    return {-1, -1};
}

} // namespace

std::vector<PlayoffBracket> seedPlayoffs(const LeagueFile& league, const RankingInputs& in) {
    const int first = league.divisions.empty() ? league.teamCount : league.divisions[0].teamCount;
    std::vector<int> groupA, groupB;
    // With a first division of 5 teams in a league of 12, teams 1 to 5 form one group and 6 to 12
    // the other. Without divisions all of them go to groupA.
    for (int t = 1; t <= league.teamCount; ++t) (t <= first ? groupA : groupB).push_back(t);
    auto nameOf = [&league](std::size_t d) {
        return league.divisions.size() > d ? league.divisions[d].name : std::string();
    };
    if (groupA.empty() || groupB.empty()) {
        std::vector<int> all = rankTeams(groupA.empty() ? groupB : groupA, in);
        all.resize(std::min<std::size_t>(all.size(), 4));
        return {PlayoffBracket{nameOf(groupA.empty() ? 1 : 0), all}};
    }
    // The full rankings are kept beside the copied top threes because the crossover needs the
    // fourth place. It takes strictly more points: 70 against 68 moves the team, 68 against 68
    // does not. At most one team crosses over, and it enters as third seed, so it visits the
    // second in the semi-final.
    std::vector<int> a = rankTeams(groupA, in), b = rankTeams(groupB, in);
    std::vector<int> seedsA(a.begin(),
                            a.begin() + static_cast<long>(std::min<std::size_t>(3, a.size())));
    std::vector<int> seedsB(b.begin(),
                            b.begin() + static_cast<long>(std::min<std::size_t>(3, b.size())));
    // The crossover: a fourth with more points than the other division's third takes its place.
    if (a.size() >= 4 && b.size() >= 3 && rowOf(in, a[3]).points > rowOf(in, b[2]).points)
        seedsB[2] = a[3];
    else if (b.size() >= 4 && a.size() >= 3 && rowOf(in, b[3]).points > rowOf(in, a[2]).points)
        seedsA[2] = b[3];
    return {PlayoffBracket{nameOf(0), seedsA}, PlayoffBracket{nameOf(1), seedsB}};
}

int playoffWinner(const PlayoffGame& game) {
    // The game must have a result; the callers here test that first. Anything but a higher
    // visitors' score counts for the home team.
    return game.result->visitorsScore > game.result->homeScore ? game.visitors : game.home;
}

std::string playoffRoundName(const Schedule& schedule, int k) {
    const std::vector<GameTemplate> games = bracketGames(schedule.brackets);
    if (k < 1 || k > static_cast<int>(games.size())) return "PLAYOFF";
    return games[static_cast<std::size_t>(k - 1)].round;
}

std::vector<PlayoffPlanGame> playoffPlan(const Schedule& schedule) {
    std::vector<PlayoffPlanGame> plan;
    auto source = [](const Source& s) { return PlayoffSource{s.team, s.winnerOfGame}; };
    for (const GameTemplate& t : bracketGames(schedule.brackets))
        plan.push_back(
            {t.round, t.bracket, t.stage, source(t.visitors), source(t.home), t.betterHosts});
    return plan;
}

bool advancePlayoffs(Schedule& schedule, const RankingInputs& in) {
    if (schedule.brackets.empty() || schedule.champion != 0) return false;
    const std::vector<GameTemplate> games = bracketGames(schedule.brackets);
    bool changed = false;
    // Games are added strictly in order, since position links them to the list. If only the second
    // of two semi-finals has been played, game 3 waits for the first, and game 4 waits behind it
    // although its teams are known.
    while (schedule.playoffs.size() < games.size()) {
        const GameTemplate& t = games[schedule.playoffs.size()];
        int visitors = resolve(t.visitors, schedule), home = resolve(t.home, schedule);
        if (visitors == 0 || home == 0) break;
        if (t.betterHosts) {
            const auto [bv, sv] = seedOf(schedule, visitors);
            const auto [bh, sh] = seedOf(schedule, home);
            // Within one bracket the lower seed place is the better. Places in different brackets
            // cannot be compared, so rankTeams decides between those two teams.
            const bool visitorsBetter =
                bv == bh ? sv < sh : rankTeams({home, visitors}, in).front() == visitors;
            if (visitorsBetter) std::swap(visitors, home);
        }
        schedule.playoffs.push_back(PlayoffGame{visitors, home, {}});
        changed = true;
    }
    if (schedule.playoffs.size() == games.size()) {
        // With a single bracket of one seed both sizes are 0, and that team is champion without
        // playing.
        if (games.empty()) {
            schedule.champion = schedule.brackets[0].seeds.front();
            return true;
        }
        if (schedule.playoffs.back().result) {
            schedule.champion = playoffWinner(schedule.playoffs.back());
            changed = true;
        }
    }
    return changed;
}

void requirePlayoffsConsistent(const Schedule& schedule, const std::string& fileName) {
    auto fail = [&fileName](const std::string& why) {
        throw DataError(shownFileName(fileName) + ": " + why);
    };
    // These checks come first because the layout handles at most two brackets and the champion
    // check reads a bracket's first seed.
    if (schedule.brackets.size() > 2) fail("more than two playoff brackets");
    for (const PlayoffBracket& b : schedule.brackets)
        if (b.seeds.empty()) fail("a playoff bracket without seeds");
    if (schedule.brackets.empty()) {
        if (!schedule.playoffs.empty() || schedule.champion != 0) fail("playoffs without brackets");
        return;
    }
    const std::vector<GameTemplate> games = bracketGames(schedule.brackets);
    if (schedule.playoffs.size() > games.size()) fail("more playoff games than the brackets hold");
    for (std::size_t k = 0; k < schedule.playoffs.size(); ++k) {
        const PlayoffGame& g = schedule.playoffs[k];
        const GameTemplate& t = games[k];
        // A game stored before the game it depends on has a result gets 0 for that side and is
        // refused below.
        const int visitors = resolve(t.visitors, schedule), home = resolve(t.home, schedule);
        const bool same = g.visitors == visitors && g.home == home;
        // No rankings are passed in, so where the better side hosts, either order of the two right
        // teams is accepted.
        const bool swapped = g.visitors == home && g.home == visitors;
        if (visitors == 0 || home == 0 || !(same || (t.betterHosts && swapped)))
            fail("playoff game " + std::to_string(k + 1) + " is not the game its bracket decides");
    }
    if (schedule.champion != 0) {
        // The order of the tests matters: equal sizes ensure that there is a last game, and its
        // result must be present before playoffWinner reads it.
        const bool decided = games.empty()
                                 ? schedule.champion == schedule.brackets[0].seeds.front()
                                 : schedule.playoffs.size() == games.size() &&
                                       schedule.playoffs.back().result &&
                                       playoffWinner(schedule.playoffs.back()) == schedule.champion;
        if (!decided) fail("the champion did not win the last playoff game");
    }
}

std::string playoffRecordName(const std::string& leagueFileName, int k) {
    return "playoff-" + leagueStem(leagueFileName) + "-" + std::to_string(k) + ".json";
}

} // namespace duv
