/*
 * Builds the players' careers from the season under way and the archived ones. readLeagueHistory
 * loads the seasons newest first, because a folder without rosters borrows those of the season
 * after it; it then matches roster places to player ids, turns the order to oldest first and adds
 * the awards. careersOf goes over that history once and fills a career for each admitted player,
 * and playerCareer and allCareers are built on it. LeagueCareers keeps a history together with its
 * careers for repeated look-ups. The functions at the end choose which ratings to show and put
 * ratings and positions into words.
 */
#include "statsprog/career.hpp"

#include "season/awards.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "season/standings.hpp"
#include "statsprog/stats_program.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace duv {

namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and does not follow it, so a link counts as present even when its
// target is gone. The reader that refuses links then meets it, and the season is not taken for one
// without the file.
bool isThere(const fs::path& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    return st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
}

// A small file of the history folder, never through a link; nothing when it is not there.
std::optional<std::string> archivedText(const fs::path& path, const std::string& shown,
                                        std::size_t limit) {
    std::string text;
    // Only a missing file gives an empty result; a file that is there but cannot be read or
    // accepted throws, so damage is not mistaken for an older archive.
    switch (readSmallRegularFile(path, limit, false, text)) {
    case SmallFileRead::read: return text;
    case SmallFileRead::missing: return std::nullopt;
    case SmallFileRead::unreadable: throw DataError("Cannot read " + shownFileName(shown));
    case SmallFileRead::refused:
    case SmallFileRead::tooLarge: break;
    }
    // The shift turns bytes into whole MiB: a limit of 4194304 is shown as 4.
    throw DataError(shownFileName(shown) + " is not a regular file of at most " +
                    std::to_string(limit >> 20) + " MiB");
}

// The rosters and the season files of the season under way.
LeagueHistory::Season currentSeason(const fs::path& dir, const LeagueHistory& h) {
    // Needs h.leagueFile, h.league and h.currentSeason, so the caller sets these first.
    LeagueHistory::Season s;
    s.number = h.currentSeason;
    s.current = true;
    for (int t = 1; t <= h.league.teamCount; ++t) {
        const LeagueTeam& team = h.league.teams[static_cast<std::size_t>(t - 1)];
        // Both lists grow by one entry a team, which keeps rosters[t - 1] and seasons[t - 1] those
        // of team t.
        s.rosters.push_back(readRoster(resolveDataFile(dir, team.fileName, h.leagueFile)));
        DataReader in(teamSeasonPath(dir, h.league, h.leagueFile, t), team.statsFileName);
        s.seasons.push_back(readSeasonStats(in));
    }
    // A league without a register gets one made from its rosters, held in memory here.
    if (std::optional<PlayerRegister> reg = readPlayers(dir, h.leagueFile, h.league))
        s.players = std::move(*reg);
    else
        s.players = registerFromRosters(h.leagueFile, s.number, s.rosters);
    return s;
}

// Archived season `a` as its folder keeps it; `next` is the season after it, whose rosters
// and register it had when the folder kept none.
LeagueHistory::Season archivedSeason(const ArchivedSeason& a, const LeagueHistory& h,
                                     const LeagueHistory::Season& next) {
    LeagueHistory::Season s;
    s.number = a.number;
    const std::string shownDir = (fs::path(historyFolderName) / a.dir.filename()).string();
    auto shown = [&shownDir](const std::string& name) { return shownDir + "/" + name; };
    // All or nothing: if one team's roster is not in the folder, the whole season borrows the next
    // one's rosters. Mixing the two could put a player who moved on two teams, or on none.
    bool ownRosters = true;
    for (const LeagueTeam& team : h.league.teams)
        ownRosters = ownRosters && isThere(a.dir / team.fileName);
    for (std::size_t t = 0; t < h.league.teams.size(); ++t) {
        const LeagueTeam& team = h.league.teams[t];
        if (ownRosters) {
            DataReader in(a.dir / team.fileName, shown(team.fileName), Links::refused);
            s.rosters.push_back(readRoster(in));
        } else {
            // `next` may itself have borrowed its rosters, so one set can pass down through
            // several older seasons.
            s.rosters.push_back(next.rosters[t]);
        }
        if (isThere(a.dir / team.statsFileName)) {
            DataReader in(a.dir / team.statsFileName, shown(team.statsFileName), Links::refused);
            s.seasons.push_back(readSeasonStats(in));
        } else {
            s.seasons.emplace_back(); // a team the league took in after this season
        }
    }
    const std::string playersName = playersFileName(h.leagueFile);
    // The register comes from the best source there is: the folder's own, else one made from the
    // folder's rosters, else the next season's to go with the rosters borrowed from it.
    if (std::optional<std::string> text =
            archivedText(a.dir / playersName, shown(playersName), maxPlayersFileBytes)) {
        s.players = parsePlayers(*text, shown(playersName), h.league.teamCount);
    } else if (ownRosters) {
        s.players = registerFromRosters(h.leagueFile, s.number, s.rosters);
    } else {
        s.players = next.players;
        // The copy still carries the later season's number.
        s.players.season = s.number;
    }
    // Without the file the report stays empty, which later code tests before using it.
    if (std::optional<std::string> text =
            archivedText(a.dir / offseasonFileName, shown(offseasonFileName), maxPlayersFileBytes))
        s.report = parseOffseason(*text, shown(offseasonFileName));
    return s;
}

// The row of `name` in a season file: the k-th of that name for the k-th of it on the roster.
int seasonRow(const SeasonStatsFile& s, const std::string& name, int occurrence) {
    // Rows count from 1, so 0 can mean not found. The countdown runs only on a matching name: with
    // the name in rows 4 and 9, occurrence 2 drops to 1 at row 4 and to 0 at row 9, which is
    // returned.
    for (int p = 1; p <= s.playerCount(); ++p)
        if (s.seasonPlayerName[static_cast<std::size_t>(p)] == name && --occurrence == 0) return p;
    return 0;
}

// Pairs of roster code and name, matched exactly by positionName. Two codes may share a name, as
// DE and E do.
const char* const positionNames[][2] = {
    {"QB", "quarterback"},
    {"RB", "running back"},
    {"F", "fullback"},
    {"SB", "slotback"},
    {"WB", "wingback"},
    {"TE", "tight end"},
    {"SE", "split end"},
    {"WR", "wide receiver"},
    {"T", "tackle"},
    {"G", "guard"},
    {"C", "centre"},
    {"DE", "defensive end"},
    {"DT", "defensive tackle"},
    {"E", "defensive end"},
    {"MLB", "middle linebacker"},
    {"OLB", "linebacker"},
    {"CB", "cornerback"},
    {"DH", "defensive halfback"},
    {"S", "safety"},
    {"K", "kicker"},
    {"P", "punter"},
};

// Compares whole codes, so "S" does not match "SE".
bool among(std::string_view code, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

// Works on a copy and leaves jersey alone: "#12 " gives "12", and an empty jersey stays empty.
std::string PlayerCareer::number() const {
    std::string n = jersey;
    if (!n.empty() && n.front() == '#') n.erase(n.begin());
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
}

std::vector<SeasonDraft> LeagueHistory::drafts() const {
    std::vector<SeasonDraft> out;
    // A draft is stored with the season it followed but belongs to the next: the one in season 3's
    // report is listed under 4.
    for (const Season& s : seasons)
        if (s.report && !s.report->draft.empty()) out.push_back({s.number + 1, s.report->draft});
    return out;
}

bool LeagueHistory::hasDraft() const {
    // The same condition as in drafts(), without copying the picks; the two must stay alike.
    return std::any_of(seasons.begin(), seasons.end(),
                       [](const Season& s) { return s.report && !s.report->draft.empty(); });
}

LeagueHistory readLeagueHistory(const fs::path& dir, const std::string& leagueFile) {
    LeagueHistory h;
    h.leagueFile = leagueFile;
    h.league = readLeagueFile(dir, leagueFile, maxStatsTeams);
    std::vector<ArchivedSeason> archived = archivedSeasons(dir, leagueFile);
    // The list runs from oldest to newest, so the surplus is dropped from the front.
    if (archived.size() > static_cast<std::size_t>(maxHistorySeasons))
        archived.erase(archived.begin(), archived.end() - maxHistorySeasons);
    // Taken before unfinished archives are passed over below, so a season still being archived
    // already counts as past.
    h.currentSeason = archived.empty() ? 1 : archived.back().number + 1;

    // Newest first: a season kept without its team files takes the next season's.
    std::vector<LeagueHistory::Season> newestFirst;
    // Has to go in first: the loop hands newestFirst.back() to archivedSeason, which needs a later
    // season to borrow from.
    newestFirst.push_back(currentSeason(dir, h));
    for (auto a = archived.rbegin(); a != archived.rend(); ++a) {
        if (!a->complete) continue; // still being archived by new-season
        // The new season is complete before push_back may move the storage, so the reference to
        // back() holds while it is used. After a skipped season, back() is the nearest later one
        // that was kept.
        newestFirst.push_back(archivedSeason(*a, h, newestFirst.back()));
    }
    // careersOf reads the result by position: ids[t][place] belongs to rosters[t].players[place].
    for (LeagueHistory::Season& s : newestFirst) s.ids = matchRosters(s.players, s.rosters);

    // Everybody the register knows now, and anybody only an older season's register knew.
    h.players = newestFirst.front().players;
    // Going from new to old, the first record found for an id stays, so a player who has left is
    // described by the latest register that knew him.
    for (const LeagueHistory::Season& s : newestFirst)
        for (const RegisteredPlayer& p : s.players.players)
            if (!h.players.find(p.id)) {
                h.players.players.push_back(p);
                // Sorted after each addition, so the list is in id order again before find is next
                // called on it.
                std::sort(h.players.players.begin(), h.players.players.end(),
                          [](const RegisteredPlayer& x, const RegisteredPlayer& y) {
                              return x.id < y.id;
                          });
            }
    // Reversing gives oldest first, the order in which careersOf takes the last entry as a
    // player's latest. The seasons are moved out, so newestFirst must not be read after this.
    h.seasons.assign(std::make_move_iterator(newestFirst.rbegin()),
                     std::make_move_iterator(newestFirst.rend()));
    // The one place the league's awards join the careers (the card, players.json and the site
    // all read them from here): each archived season's awards file.
    for (const SeasonAwards& season : leagueAwards(dir, leagueFile, h.league.teamCount))
        for (const AwardWinner& w : season.winners) {
            if (w.player == 0) continue; // a name the register did not know
            // An all-league place also names its position, for example " (QB)" after the award's
            // name.
            std::string award = awardName(w.award);
            if (w.award == Award::allLeague) award += " (" + w.position + ")";
            h.awards.push_back({season.season, w.player, std::move(award)});
        }
    return h;
}

bool leagueHasRosters(const fs::path& dir, const std::string& leagueFile) {
    LeagueFile league;
    // A league file that cannot be read answers false like a missing roster, so callers need not
    // catch DataError. Rosters are only looked for here, not read.
    try {
        league = readLeagueFile(dir, leagueFile, maxStatsTeams);
        for (const LeagueTeam& team : league.teams) {
            std::error_code ec;
            if (!fs::exists(resolveDataFile(dir, team.fileName, leagueFile), ec)) return false;
        }
    } catch (const DataError&) {
        return false;
    }
    return true;
}

namespace {

// The careers of the players `wanted` admits, by number, in one pass over the seasons.
template <class Wanted>
std::map<int, PlayerCareer> careersOf(const LeagueHistory& h, const Wanted& wanted) {
    std::map<int, PlayerCareer> careers;
    // The register decides who has a career, so a player found on no roster still gets one, with
    // no seasons in it.
    for (const RegisteredPlayer& p : h.players.players) {
        if (!wanted(p.id)) continue;
        PlayerCareer& c = careers[p.id];
        c.player = p;
        if (p.team >= 1 && p.team <= h.league.teamCount)
            c.teamName = h.league.teams[static_cast<std::size_t>(p.team - 1)].name;
    }
    for (const LeagueHistory::Season& s : h.seasons) {
        // The pointers lead into each career's seasons vector. They hold because a career gains at
        // most one entry a season and the map is made anew for the next; a second emplace_back in
        // the same season could move the entries.
        std::map<int, CareerSeason*> now; // this season's entry of each player
        for (std::size_t t = 0; t < s.ids.size(); ++t) {
            const Roster& roster = s.rosters[t];
            std::map<std::string, int> occurrences;
            for (std::size_t place = 0; place < s.ids[t].size(); ++place) {
                const RosterPlayer& rp = roster.players[place];
                // Counted before the filter below, so that players who are not wanted still take
                // their turn. Otherwise the second of two namesakes would get the first one's
                // statistics.
                const int occurrence = ++occurrences[rp.name];
                const int id = s.ids[t][place];
                const auto it = careers.find(id);
                // An id met twice in a season keeps its first place only, which also protects the
                // pointers in `now`.
                if (it == careers.end() || now.count(id)) continue;
                PlayerCareer& c = it->second;
                CareerSeason& cs = c.seasons.emplace_back();
                cs.season = s.number;
                cs.current = s.current;
                cs.team = static_cast<int>(t) + 1;
                cs.place = static_cast<int>(place) + 1;
                const RegisteredPlayer* then = s.players.find(id);
                // The age comes from that season's register, and from the player's own record only
                // if that register does not know him.
                cs.age = then ? then->age : c.player.age;
                cs.jersey = rp.jersey;
                cs.position = rp.firstPosition;
                cs.ratings = rp.ratings;
                // Without a row the statistics keep their initial values, inSeasonFile is not set
                // and the totals gain nothing.
                if (const int row = seasonRow(s.seasons[t], rp.name, occurrence); row > 0) {
                    cs.stats = s.seasons[t].seasonStats[static_cast<std::size_t>(row)];
                    cs.inSeasonFile = true;
                    addSeasonRow(c.totals, cs.stats);
                }
                now[id] = &cs;
            }
        }
        if (!s.report) continue;
        // A rating change needs an entry in this very season to attach to and is passed over
        // without one. A retirement goes to the career as a whole.
        for (const RatingChange& ch : s.report->changes)
            if (const auto it = now.find(ch.player); it != now.end())
                it->second->changes.push_back(ch);
        for (const Retirement& r : s.report->retirements)
            if (const auto it = careers.find(r.player); it != careers.end())
                it->second.retirementLine = r.career;
    }
    for (auto& [id, c] : careers) {
        // The seasons were added oldest first, so back() is the latest. Without any, position,
        // jersey and ratings keep their initial values.
        if (!c.seasons.empty()) {
            const CareerSeason& last = c.seasons.back();
            c.position = last.position;
            c.jersey = last.jersey;
            c.ratings = last.ratings;
        }
    }
    for (const PlayerAward& a : h.awards)
        if (const auto it = careers.find(a.player); it != careers.end())
            it->second.awards.push_back(a);
    // Stable, so awards of the same season keep the order in which they were read.
    for (auto& [id, c] : careers)
        std::stable_sort(
            c.awards.begin(), c.awards.end(),
            [](const PlayerAward& x, const PlayerAward& y) { return x.season < y.season; });
    return careers;
}

} // namespace

std::optional<PlayerCareer> playerCareer(const LeagueHistory& h, int id) {
    // The filter admits one id, but the pass still covers the whole history; for many players
    // allCareers does the work once.
    std::map<int, PlayerCareer> one = careersOf(h, [id](int p) { return p == id; });
    if (one.empty()) return std::nullopt;
    return std::move(one.begin()->second);
}

std::vector<PlayerCareer> allCareers(const LeagueHistory& h) {
    std::map<int, PlayerCareer> all = careersOf(h, [](int) { return true; });
    std::vector<PlayerCareer> out;
    out.reserve(all.size());
    // The map yields ascending ids, the order LeagueCareers::find needs for its binary search.
    for (auto& [id, c] : all) out.push_back(std::move(c));
    return out;
}

// The careers are made from the member, because the parameter has been moved from by then. This
// needs history to be declared before careers in the class.
LeagueCareers::LeagueCareers(LeagueHistory h)
    : history(std::move(h)), careers(allCareers(history)) {}

const PlayerCareer* LeagueCareers::find(int id) const {
    auto it = std::lower_bound(careers.begin(), careers.end(), id,
                               [](const PlayerCareer& c, int i) { return c.player.id < i; });
    // lower_bound gives the first id not below the one sought, so a gap in the numbers has to be
    // told from a match.
    return it != careers.end() && it->player.id == id ? &*it : nullptr;
}

const PlayerCareer* LeagueCareers::onRoster(int season, int team, const std::string& name) const {
    for (const LeagueHistory::Season& s : history.seasons) {
        if (s.number != season || team < 1 || team > static_cast<int>(s.rosters.size())) continue;
        const Roster& roster = s.rosters[static_cast<std::size_t>(team - 1)];
        // The first player of that name on the roster is taken, so a second namesake on the same
        // team is not reached this way.
        for (std::size_t place = 0; place < roster.players.size(); ++place)
            if (roster.players[place].name == name)
                return find(s.ids[static_cast<std::size_t>(team - 1)][place]);
    }
    return nullptr;
}

std::vector<const RegisteredPlayer*> playersNamed(const LeagueHistory& h, std::string_view name) {
    // Case and blanks around the wanted name do not count. The result may hold several namesakes,
    // as pointers into h that last only while its list is unchanged.
    std::string wanted = upperText(name);
    while (!wanted.empty() && wanted.back() == ' ') wanted.pop_back();
    while (!wanted.empty() && wanted.front() == ' ') wanted.erase(wanted.begin());
    std::vector<const RegisteredPlayer*> found;
    for (const RegisteredPlayer& p : h.players.players)
        if (upperText(p.name) == wanted) found.push_back(&p);
    return found;
}

std::vector<int> ratingsThatMatter(std::string_view pos) {
    using namespace rating;
    // The order is kept by careerRatingColumns: first position at the front, then the position's
    // own ratings, then injury proneness. An unknown code gets the second position between these
    // two.
    std::vector<int> c{firstPosition};
    auto add = [&c](std::initializer_list<int> columns) { c.insert(c.end(), columns); };
    if (pos == "QB")
        add({completion, interception, mobility, sackLoss, insideRun, outsideRun, fumble});
    else if (among(pos, {"RB", "F"}))
        add({insideRun, outsideRun, longestRun, backReceiving, leadBlocking, fumble,
             kickoffReturn});
    else if (among(pos, {"SB", "WB", "TE", "SE", "WR"}))
        add({hook, out, dump, screen, post, flag, bomb, longestReception, fumble, kickoffReturn});
    else if (among(pos, {"DE", "DT", "E"}))
        add({passRush, hands, fumbleReturn});
    else if (among(pos, {"MLB", "OLB"}))
        add({passRush, hands, interceptionReturn});
    else if (among(pos, {"CB", "DH", "S"}))
        add({hands, interceptionReturn, passRush, kickoffReturn});
    else if (pos == "K")
        add({convert, fieldGoalUnder20, fieldGoal20to29, fieldGoal30to39, fieldGoal40to49,
             fieldGoal50Plus, kickoff, punting});
    else if (pos == "P")
        add({punting, kickoff});
    else
        add({secondPosition});
    c.push_back(injuryProneness);
    return c;
}

std::vector<int> careerRatingColumns(const PlayerCareer& c) {
    std::vector<int> columns = ratingsThatMatter(c.position);
    // Collects columns that changed in some season but are not in the list yet. The set names each
    // once and in ascending order, however often it changed.
    std::set<int> more;
    for (const CareerSeason& cs : c.seasons)
        for (const RatingChange& ch : cs.changes)
            if (std::find(columns.begin(), columns.end(), ch.column) == columns.end())
                more.insert(ch.column);
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

std::string ratingText(int column, float value) {
    const double shown = static_cast<double>(value) * ratingShownScale(column);
    // Rounded to two places before printing. The test for zero below also catches negative zero:
    // -0.001 rounds to -0 and would otherwise be shown with a minus sign.
    const double rounded = std::round(shown * 100) / 100;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, rounded == 0 ? 0.0 : rounded,
                                 std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    while (s.back() == '0') s.pop_back();
    // The loop above stops at the point at the latest, so 100 goes from "100.00" to "100." and
    // then to "100", while 12.5 ends as "12.5".
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string positionName(std::string_view position) {
    for (const auto& [code, name] : positionNames)
        if (position == code) return name;
    // A code that is not in the table is shown as it stands.
    return std::string(position);
}

} // namespace duv
