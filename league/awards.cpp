#include "league/awards.hpp"

#include "common/cp437.hpp"
#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "game/data/data_files.hpp"
#include "league/offseason_input.hpp"
#include "season/history.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace duv {

namespace {

namespace fs = std::filesystem;
namespace st = stat;

long sumOf(const AwardStats& s, const auto& columns) {
    return sumOfColumns(columns, [&s](int c) { return s[static_cast<std::size_t>(c)]; });
}

// A player of a season file, as the awards see him.
struct Candidate {
    int team = 0;  // 1..
    int place = 0; // in his season file, 1..
    int id = 0;    // register number, 0 unknown
    std::string name;
    std::string position = "-";
    bool starter = false; // a starting offence slot (1..12) of his team file
    int seasons = 0;      // 0 unknown
    int import = -1;      // -1 unknown, 0 national, 1 import
    AwardStats stats{};
};

// Whether a ranks before b at level figures.
bool before(const Candidate& a, const Candidate& b) {
    if ((a.id > 0) != (b.id > 0)) return a.id > 0;
    if (a.id != b.id) return a.id < b.id;
    if (a.team != b.team) return a.team < b.team;
    return a.place < b.place;
}

AwardWinner winnerOf(Award award, const Candidate& c, long figure,
                     AwardUnit unit = AwardUnit::points) {
    return {award, c.id, c.team, c.position, figure, unit, c.name};
}

// The best of `all` that `eligible` admits by `figure`, when his figure is above 0.
template <class Eligible, class Figure>
std::optional<AwardWinner> best(Award award, const std::vector<Candidate>& all, Eligible&& eligible,
                                Figure&& figure, AwardUnit unit = AwardUnit::points) {
    const Candidate* top = nullptr;
    long topFigure = 0;
    for (const Candidate& c : all) {
        if (!eligible(c)) continue;
        const long f = figure(c);
        if (f <= 0) continue;
        if (!top || f > topFigure || (f == topFigure && before(c, *top))) {
            top = &c;
            topFigure = f;
        }
    }
    if (!top) return std::nullopt;
    return winnerOf(award, *top, topFigure, unit);
}

AwardStats statsOf(const PlayerStatRow& row) {
    AwardStats s{};
    for (int c = 1; c <= statColumnCount; ++c)
        s[static_cast<std::size_t>(c)] = row[static_cast<std::size_t>(c)];
    return s;
}

std::vector<Candidate> candidatesOf(const AwardsSeason& in) {
    std::vector<Roster> rosters;
    for (const AwardsTeam& t : in.teams) rosters.push_back(t.roster);
    PlayerRegister reg = in.players;
    const std::vector<std::vector<int>> ids = matchRosters(reg, rosters);
    std::vector<Candidate> out;
    for (std::size_t t = 0; t < in.teams.size(); ++t) {
        const AwardsTeam& team = in.teams[t];
        // The k-th player of a name in the season file is the k-th of that name in the roster.
        std::map<std::string, std::vector<std::size_t>> places;
        for (std::size_t r = 0; r < team.roster.players.size(); ++r)
            places[team.roster.players[r].name].push_back(r);
        for (int p = 1; p <= team.season.playerCount(); ++p) {
            Candidate c;
            c.team = static_cast<int>(t) + 1;
            c.place = p;
            c.name = team.season.seasonPlayerName[static_cast<std::size_t>(p)];
            c.stats = statsOf(team.season.seasonStats[static_cast<std::size_t>(p)]);
            std::vector<std::size_t>& left = places[c.name];
            if (!left.empty()) {
                const std::size_t r = left.front();
                left.erase(left.begin());
                const RosterPlayer& rp = team.roster.players[r];
                if (!rp.firstPosition.empty() && rp.firstPosition.find(',') == std::string::npos)
                    c.position = rp.firstPosition;
                c.starter = r < 12;
                c.import = rp.ratings[rating::import] == 1 ? 1 : 0;
                if (r < ids[t].size()) c.id = ids[t][r];
                if (const RegisteredPlayer* known = reg.find(c.id)) {
                    c.seasons = known->seasons;
                    c.import = known->import ? 1 : 0;
                }
            }
            out.push_back(std::move(c));
        }
    }
    return out;
}

// A team's offence's yards a game in hundredths: its players' passing and rushing yards
// less the yards lost to sacks, over its games; 0 before its first game.
long lineYards(const AwardsTeam& team) {
    const SeasonStatsFile& s = team.season;
    const double games = s.seasonWins + s.seasonLosses + s.seasonTies;
    if (games <= 0) return 0;
    long yards = 0;
    for (int p = 1; p <= s.playerCount(); ++p) {
        const PlayerStatRow& row = s.seasonStats[static_cast<std::size_t>(p)];
        yards += row[st::passYards] + row[st::rushYards] - row[st::sackYardsLost];
    }
    return std::lround(100.0 * static_cast<double>(yards) / games);
}

// The championship game's most valuable player: the highest overall of the record's players
// of the league's teams, the champion's side first at level figures, then the record's order.
std::optional<AwardWinner> finalMvp(const AwardsSeason& in, const std::vector<Candidate>& all) {
    if (!in.final || in.champion == 0) return std::nullopt;
    const GameRecord& g = *in.final;
    std::array<int, 2> teams{};
    for (std::size_t s = 0; s < 2; ++s)
        for (std::size_t t = 0; t < in.teams.size(); ++t)
            if (upperText(in.teams[t].statsFile) == upperText(g.teams[s].statsFile))
                teams[s] = static_cast<int>(t) + 1;
    const std::size_t first = teams[1] == in.champion ? 1 : 0;
    std::optional<AwardWinner> top;
    for (const std::size_t s : {first, 1 - first}) {
        if (teams[s] == 0) continue;
        for (const GameRecord::Player& p : g.players[s]) {
            AwardStats stats{};
            for (int c = 1; c <= statColumnCount; ++c)
                stats[static_cast<std::size_t>(c)] = p.stats[static_cast<std::size_t>(c)];
            const long figure = overallPoints(stats);
            if (figure <= 0 || (top && figure <= top->figure)) continue;
            Candidate c;
            c.team = teams[s];
            c.name = p.name;
            for (const Candidate& known : all)
                if (known.team == teams[s] && cp437ToUtf8(known.name) == p.name) {
                    c = known;
                    break;
                }
            top = winnerOf(Award::championshipGame, c, figure);
        }
    }
    return top;
}

// The all-league team's places: a code with its number of places and the figure it goes by.
enum class Measure { offence, line, defence, special };
struct Place {
    std::string code;
    int count = 0;
    Measure measure = Measure::offence;
};

std::vector<Place> allLeaguePlaces(const SlotCodes& slots) {
    std::vector<Place> places;
    auto add = [&places](const std::string& code, Measure m, std::size_t from) {
        for (std::size_t i = from; i < places.size(); ++i)
            if (places[i].code == code) {
                ++places[i].count;
                return;
            }
        places.push_back({code, 1, m});
    };
    for (std::size_t s = 1; s <= 12; ++s)
        add(slots[0][s], s >= 8 ? Measure::line : Measure::offence, 0);
    const std::size_t defence = places.size();
    for (std::size_t s = 1; s <= 12; ++s) add(slots[1][s], Measure::defence, defence);
    for (const char* code : {"K", "P"}) {
        bool there = false;
        for (const Place& p : places) there = there || p.code == code;
        if (!there) places.push_back({code, 1, Measure::special});
    }
    return places;
}

void addAllLeague(SeasonAwards& a, const AwardsSeason& in, const std::vector<Candidate>& all) {
    std::vector<long> line;
    for (const AwardsTeam& t : in.teams) line.push_back(lineYards(t));
    std::vector<bool> chosen(all.size(), false);
    for (const Place& place : allLeaguePlaces(in.slots)) {
        auto figure = [&](const Candidate& c) {
            switch (place.measure) {
            case Measure::offence: return offencePoints(c.stats);
            case Measure::line: return c.starter ? line[static_cast<std::size_t>(c.team - 1)] : 0L;
            case Measure::defence: return defencePoints(c.stats);
            case Measure::special: return specialTeamsPoints(c.stats);
            }
            return 0L;
        };
        std::set<int> lineTeams; // a line code's places go to players of different teams
        for (int k = 0; k < place.count; ++k) {
            std::size_t top = all.size();
            long topFigure = 0;
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (chosen[i] || all[i].position != place.code) continue;
                if (place.measure == Measure::line && lineTeams.count(all[i].team)) continue;
                const long f = figure(all[i]);
                if (f <= 0) continue;
                if (top == all.size() || f > topFigure ||
                    (f == topFigure && before(all[i], all[top]))) {
                    top = i;
                    topFigure = f;
                }
            }
            if (top == all.size()) break;
            chosen[top] = true;
            lineTeams.insert(all[top].team);
            a.winners.push_back(
                winnerOf(Award::allLeague, all[top], topFigure,
                         place.measure == Measure::line ? AwardUnit::yards : AwardUnit::points));
        }
    }
}

} // namespace

long offencePoints(const AwardStats& s) {
    return 4 * s[st::passYards] + 400 * s[st::passTouchdowns] - 200 * s[st::passIntercepted] +
           10 * s[st::rushYards] + 600 * s[st::rushTouchdowns] + 10 * s[st::receivingYards] +
           600 * s[st::receivingTouchdowns] - 200 * s[st::fumbles];
}

long defencePoints(const AwardStats& s) {
    return 100 * s[st::tackles] + 300 * s[st::sacks] + 500 * s[st::interceptions] +
           300 * s[st::fumbleRecoveries] +
           10 * (s[st::interceptionYards] + s[st::fumbleReturnYards]) +
           600 * (s[st::interceptionTouchdowns] + s[st::fumbleReturnTouchdowns]);
}

long specialTeamsPoints(const AwardStats& s) {
    const long goals = sumOf(s, st::fieldGoalsGoodColumns);
    const long tried = sumOf(s, st::fieldGoalsTriedColumns);
    const long converts = s[st::convertsGood];
    return 300 * goals - 100 * (tried - goals) + 100 * converts -
           100 * (s[st::convertAttempts] - converts) + 100 * sumOf(s, st::singleColumns) +
           10 * (s[st::puntYards] - 40 * s[st::punts]) +
           4 * (s[st::kickoffReturnYards] + s[st::puntReturnYards]) +
           600 * (s[st::kickoffReturnTouchdowns] + s[st::puntReturnTouchdowns]);
}

SeasonAwards computeAwards(const AwardsSeason& in) {
    SeasonAwards a;
    a.leagueFile = in.leagueFile;
    a.season = in.season;
    const std::vector<Candidate> all = candidatesOf(in);
    const auto anyone = [](const Candidate&) { return true; };
    const auto overall = [](const Candidate& c) { return overallPoints(c.stats); };
    auto add = [&a](std::optional<AwardWinner> w) {
        if (w) a.winners.push_back(std::move(*w));
    };
    add(best(Award::outstandingPlayer, all, anyone, overall));
    add(best(Award::defensivePlayer, all, anyone,
             [](const Candidate& c) { return defencePoints(c.stats); }));
    add(best(
        Award::rookie, all,
        [&in](const Candidate& c) { return c.seasons == 1 && !in.earlierNames.count(c.name); },
        overall));
    add(best(
        Award::nationalPlayer, all, [](const Candidate& c) { return c.import == 0; }, overall));
    add(best(Award::specialTeamsPlayer, all, anyone,
             [](const Candidate& c) { return specialTeamsPoints(c.stats); }));
    add(finalMvp(in, all));
    addAllLeague(a, in, all);
    return a;
}

std::string awardsSummary(const SeasonAwards& a, const LeagueFile& league) {
    const std::string head = "Most outstanding player of season " + std::to_string(a.season);
    const AwardWinner* w = a.winner(Award::outstandingPlayer);
    if (!w) return head + ": nobody (no player has a figure above 0)";
    std::string team = "team " + std::to_string(w->team);
    if (w->team >= 1 && w->team <= static_cast<int>(league.teams.size()))
        team = league.teams[static_cast<std::size_t>(w->team - 1)].name;
    return head + ": " +
           cp437ToUtf8(w->name + " (" + team + ", " + w->position + ", " +
                       figureText(w->figure, w->unit) + ")");
}

AwardsSeason readAwardsSeason(const fs::path& leagueDir, const fs::path& filesDir,
                              const std::string& leagueFileName, const LeagueFile& league,
                              int season) {
    // The same files the offseason reads: the team files, season files, register, GAME.DAT's
    // slots and the names of the seasons archived before.
    OffseasonLeague o = readOffseasonLeague(leagueDir, filesDir, leagueFileName, league, season);
    AwardsSeason in;
    in.leagueFile = leagueFileName;
    in.season = season;
    in.slots = std::move(o.slots);
    for (std::size_t t = 0; t < o.teams.size(); ++t) {
        for (const auto& [name, career] : o.teams[t].earlier) in.earlierNames.insert(name);
        in.teams.push_back(AwardsTeam{league.teams[t].statsFileName, std::move(o.teams[t].roster),
                                      std::move(o.teams[t].season)});
    }
    in.players = std::move(o.players);
    const std::optional<Schedule> schedule = readSchedule(filesDir, leagueFileName, league);
    if (schedule && schedule->champion != 0 && !schedule->playoffs.empty()) {
        in.champion = schedule->champion;
        const std::optional<GameOutcome>& result = schedule->playoffs.back().result;
        if (result && !result->record.empty() && isPlainFileName(result->record)) {
            const fs::path path = filesDir / "GAMES" / result->record;
            const std::string shown = "GAMES/" + result->record;
            std::error_code ec;
            if (fs::symlink_status(path, ec).type() != fs::file_type::not_found)
                in.final = readGameRecord(readLimitedFile(path, shown, maxGameRecordBytes,
                                                          "a game record", Links::refused),
                                          shown);
        }
    }
    return in;
}

} // namespace duv
