// The site's model: the leagues and their archived seasons, with the name of every page, then
// the game records a season at a time.
#include "statsprog/site/model.hpp"

#include "common/cp437.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/game_record.hpp"
#include "season/history.hpp"
#include "statsprog/records_command.hpp"
#include "statsprog/site/html.hpp"
#include "statsprog/stats_program.hpp"

#include <set>

namespace duv::site {

namespace {

// Changes ASCII letters alone, whatever the locale, and leaves code page 437 bytes above 127 as
// they are. Used on both sides of a comparison, it makes file names match regardless of case.
std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// A name safe in a file name and a URL: letters, digits, '-' and '_' stay, the rest become '_'.
std::string safeName(std::string_view s) {
    // Different names can come out equal: "A B" and "A_B" both give "A_B". Callers that need
    // unique names therefore check for duplicates themselves.
    std::string out;
    for (char c : s)
        out += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_'
                   ? c
                   : '_';
    // An empty name would leave a page or folder without a name of its own, so it becomes "_".
    return out.empty() ? "_" : out;
}

// A finished season's schedule as the history folder keeps it, or none. Throws DataError
// naming the file (`shownDir`/<STEM>.SCH) when it is not a schedule of the league's teams.
std::optional<Schedule> readArchivedSchedule(const std::filesystem::path& seasonDir,
                                             const std::string& shownDir, const LeagueData& d) {
    const std::string name = scheduleFileName(d.fileName);
    const std::string shown = shownDir + "/" + name;
    const std::filesystem::path path = seasonDir / name;
    std::error_code ec;
    // The link itself is looked at, not its target. A link, even a dangling one, thus counts as
    // present and reaches the reader below, which is told to refuse links, instead of passing
    // silently as a missing schedule. If the lookup fails, the season simply has no schedule.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    Schedule s = parseSchedule(
        readLimitedFile(path, shownFileName(shown), maxScheduleBytes, "a schedule", Links::refused),
        shown);
    // parseSchedule does not know the league, so a well-formed schedule for 10 teams would get
    // through for a league of 8. It is stopped here, before its team numbers are used with this
    // league.
    if (s.teamCount() != d.league.teamCount)
        throw DataError(shownFileName(shown) + " holds " + plural(s.teamCount(), "team", "teams") +
                        ", " + d.fileName + " " + std::to_string(d.league.teamCount));
    return s;
}

// The odds file of a season in `seasonDir` (shown as `shownDir`/<STEM>.ODD), or none. Throws
// DataError naming it when it is bad or names a team the league does not have.
std::optional<OddsHistory> readSiteOdds(const std::filesystem::path& seasonDir,
                                        const std::string& shownDir, const LeagueData& d) {
    const std::string shown = (shownDir.empty() ? "" : shownDir + "/") + oddsFileName(d.fileName);
    std::optional<OddsHistory> odds;
    try {
        odds = readOddsFile(seasonDir, d.fileName);
    } catch (const DataError& e) {
        // In the league directory the message is right as it is and the same exception goes on.
        // For an archived season the folder is put in front, or the reader could not tell which
        // season's file is bad.
        if (shownDir.empty()) throw;
        throw DataError(shownDir + "/" + e.what());
    }
    // The odds reader is given no team count, so the upper limit is tested here: in a league of 8,
    // team 8 passes and team 9 is refused.
    if (odds)
        for (const WeekOdds& l : odds->lines)
            if (l.team > d.league.teamCount)
                throw DataError(shownFileName(shown) + " names team " + std::to_string(l.team) +
                                ", " + d.fileName + " has " +
                                plural(d.league.teamCount, "team", "teams"));
    return odds;
}

// Makes the site's view of one season, current or archived: it takes over the data and settles
// page names and colours. What differs between the two kinds (folders, depth, season number,
// careers, awards) is filled in by readLeagues afterwards.
LeagueSite prepareLeague(int number, LeagueData data, const std::string& dir,
                         std::shared_ptr<std::deque<GameRecord>> records,
                         std::optional<Schedule> schedule,
                         const std::map<std::string, TeamColours>& colours) {
    LeagueSite ls;
    ls.number = number;
    ls.dir = dir;
    // Starts equal to dir, but readLeagues later changes dir for an archived season while this
    // keeps naming the league's own folder.
    ls.leagueDir = dir;
    ls.data = std::move(data);
    ls.records = std::move(records);
    ls.schedule = std::move(schedule);
    // Page names taken so far, in upper case, so that two pages also stay apart on a file system
    // that ignores case.
    std::set<std::string> pages;
    for (int i = 0; i < ls.teamCount(); ++i) {
        TeamInfo info;
        std::string base = safeName(fileStem(ls.team(i).statsFileName));
        // insert reports false when the name is taken. If the first and third teams both come to
        // "A_B", the third gets "A_B-3". The player pages are built from the same base, so they
        // stay apart as well.
        if (!pages.insert(upper(base)).second) {
            base += "-" + std::to_string(i + 1);
            pages.insert(upper(base));
        }
        info.page = "team-" + base + ".html";
        // Colours are looked up by the whole statistics file name in upper case, extension
        // included; a team without an entry gets colours derived from its name.
        const auto c = colours.find(upper(ls.team(i).statsFileName));
        info.colours = c != colours.end() ? c->second : derivedColours(ls.team(i).name);
        auto& names = ls.utf8Players.emplace_back();
        // Players are numbered from 1 in the season file, and that number is what is stored with
        // the name.
        for (int p = 1; p <= ls.season(i).playerCount(); ++p)
            names.emplace(cp437ToUtf8(ls.season(i).seasonPlayerName[static_cast<std::size_t>(p)]),
                          p);
        // The list itself counts from 0: player 1's page is at index 0, though its file name ends
        // in "-1.html".
        for (int p = 1; p <= ls.season(i).playerCount(); ++p)
            info.playerPages.push_back("player-" + base + "-" + std::to_string(p) + ".html");
        ls.teams.push_back(std::move(info));
    }
    return ls;
}

// The team files and the player register of the season in `dir` (`shownDir` naming it in
// messages, "" for the league directory), matched to the season files' players by name. The
// team files are named by `league`, the league file as the game reads it.
void attachRosters(LeagueSite& ls, const std::filesystem::path& dir, const std::string& shownDir,
                   const LeagueFile& league) {
    const std::string prefix = shownDir.empty() ? std::string() : shownDir + "/";
    // Read once for the whole season; the loop below picks out each team's players.
    const std::optional<PlayerRegister> reg = readPlayers(dir, ls.data.fileName, ls.data.league);
    for (int i = 0; i < ls.teamCount(); ++i) {
        TeamInfo& info = ls.teams[static_cast<std::size_t>(i)];
        const SeasonStatsFile& se = ls.season(i);
        // One empty slot for each season player, made before anything is read, so index p - 1 is
        // valid even when the team has no file or the player is not found.
        info.roster.assign(static_cast<std::size_t>(se.playerCount()), std::nullopt);
        info.registered.assign(static_cast<std::size_t>(se.playerCount()), std::nullopt);
        const std::string& teamFile = league.teams[static_cast<std::size_t>(i)].fileName;
        const std::filesystem::path path = resolveDataFile(dir, teamFile, ls.data.fileName);
        std::error_code ec;
        std::optional<Roster> roster;
        // A missing team file is no error and leaves the slots empty. A link is not skipped: it
        // goes on to DataReader, which is told to refuse it.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
            DataReader in(path, shownFileName(prefix + teamFile), Links::refused);
            roster = readRoster(in);
        }
        // Marks roster entries already given out, so two players of the same name get two
        // different entries, in roster order, and not the first one twice.
        std::vector<bool> taken(roster ? roster->players.size() : 0, false);
        for (int p = 1; p <= se.playerCount(); ++p) {
            const std::string& name = se.seasonPlayerName[static_cast<std::size_t>(p)];
            for (std::size_t r = 0; roster && r < roster->players.size(); ++r)
                if (!taken[r] && roster->players[r].name == name) {
                    taken[r] = true;
                    info.roster[static_cast<std::size_t>(p - 1)] = roster->players[r];
                    break;
                }
            if (!reg) continue;
            const RegisteredPlayer* found = nullptr;
            // The first entry of that name and team is taken, then replaced by any active one that
            // follows. For entries retired, active, retired the second wins; if none is active,
            // the first stays.
            for (const RegisteredPlayer& rp : reg->players)
                if (rp.team == i + 1 && rp.name == name && (!found || rp.active())) found = &rp;
            // Stored by value, because found points into the register, which is gone when this
            // function returns.
            if (found) info.registered[static_cast<std::size_t>(p - 1)] = *found;
        }
    }
}

} // namespace

// Gives an index from 0, or -1 when no team has that file; readSeasonRecords puts the result into
// its GameRef unchanged, so users of a GameRef must expect -1.
int LeagueSite::teamByStatsFile(const std::string& file) const {
    for (int i = 0; i < teamCount(); ++i)
        if (upper(team(i).statsFileName) == upper(file)) return i;
    return -1;
}

// Adds a game to the season it belongs to. Season 0 stands for the current one, which is the last
// in the input. With seasons 1, 2 and 3, a game of season 2 goes to the second and one of season 0
// to the third.
void BookReading::add(int season, const duv::GameRecord& r, const std::string& name) {
    if (input.seasons.empty()) return;
    RecordSeason* to = &input.seasons.back();
    if (season > 0)
        for (RecordSeason& s : input.seasons)
            if (s.number == season) to = &s;
    // A numbered season that the input lacks leaves the pointer on the last season; without this
    // test its games would be counted there.
    if (season > 0 && to->number != season) return;
    lines.add(*to, r, name);
}

// Call it once, after the last add. The book is filled in place, so the league and its archived
// seasons, which share the pointer, all see the result.
void BookReading::finish() {
    *book = recordBook(input);
    // Frees the collected games. With no seasons left, a later add returns at once.
    input = {};
}

// Works in two passes: the first reads and checks the files of all chosen leagues, the second
// names folders and pages and builds the result. A bad file found in the first pass thus throws
// before any naming. The books are in the same order as the leagues.
SiteLeagues readLeagues(const std::filesystem::path& leagueDir, int league) {
    // Everything but the game records is read first; the pages are named once all of it is in.
    // A finished season: its season files and schedule as the history folder keeps them.
    struct ReadSeason {
        int number = 0;
        std::filesystem::path dir;
        std::string shown;
        LeagueData data;
        std::optional<Schedule> schedule;
        std::optional<SeasonAwards> awards;
        std::optional<OddsHistory> odds;
    };
    struct ReadLeague {
        int number = 0;
        LeagueData data;
        std::optional<Schedule> schedule;
        std::vector<ReadSeason> archived;
        std::shared_ptr<const LeagueCareers> careers;
        std::shared_ptr<RecordBook> book;
        RecordsInput input;
        std::optional<OddsHistory> odds;
    };
    std::vector<ReadLeague> read;
    for (const auto& [n, fileName] : chosenLeagues(leagueDir, league)) {
        // The values are matched to the fields of ReadLeague by position, so a field added or
        // moved there must be added or moved here.
        ReadLeague r{
            n,       readLeagueData(leagueDir, fileName),          std::nullopt, {}, nullptr,
            nullptr, readRecordsInput(leagueDir, fileName, false), std::nullopt};
        // The book as the navigation bar sees it until the records are read.
        r.book = std::make_shared<RecordBook>();
        r.book->teams = r.input.teams;
        // front and back need at least one season; with none, the book keeps its default years.
        if (!r.input.seasons.empty()) {
            r.book->firstSeason = r.input.seasons.front().number;
            r.book->lastSeason = r.input.seasons.back().number;
        }
        r.schedule = readSchedule(leagueDir, fileName, r.data.league);
        r.odds = readSiteOdds(leagueDir, "", r.data);
        // Has to follow the reading of the schedule, which it takes into account.
        rankLeagueData(r.data, r.schedule);
        for (const ArchivedSeason& a : archivedSeasons(leagueDir, fileName)) {
            if (!a.complete) continue; // still being archived by duvstats new-season
            const std::string shown =
                (std::filesystem::path(historyFolderName) / a.dir.filename()).string();
            ReadSeason season{
                a.number,
                a.dir,
                shown,
                readArchivedLeagueData(r.data, a.dir, shown),
                std::nullopt,
                readSeasonAwards(a.dir, shown, fileName, a.number, r.data.league.teamCount),
                std::nullopt};
            // Schedule and odds are filled in after the season is made, because both are checked
            // against its own league data, whose team count is the one that applies to that year.
            season.schedule = readArchivedSchedule(a.dir, shown, season.data);
            season.odds = readSiteOdds(a.dir, shown, season.data);
            rankLeagueData(season.data, season.schedule);
            r.archived.push_back(std::move(season));
        }
        // Careers are read once and shared by the current and archived seasons; without rosters
        // the pointer stays null.
        if (leagueHasRosters(leagueDir, fileName))
            r.careers =
                std::make_shared<const LeagueCareers>(readLeagueHistory(leagueDir, fileName));
        read.push_back(std::move(r));
    }
    // The league directory's records, shared by every league's current season.
    const auto records = std::make_shared<std::deque<GameRecord>>();
    const std::map<std::string, TeamColours> colours = readColoursFile(leagueDir);

    SiteLeagues site;
    std::vector<LeagueSite>& leagues = site.leagues;
    // The name GAMES counts as taken from the start, so league 2 with the file stem GAMES is put
    // in "GAMES-2" and not in a folder that could be confused with that of the game pages.
    std::set<std::string> dirs{"GAMES"};
    for (ReadLeague& r : read) {
        std::string dir = safeName(fileStem(r.data.fileName));
        if (!dirs.insert(upper(dir)).second) {
            dir += "-" + std::to_string(r.number);
            dirs.insert(upper(dir));
        }
        // Copied, as is the file name after it, before r.data is moved away; both are needed for
        // the book at the end of the loop.
        const LeagueFile league = r.data.league;
        const std::string fileName = r.data.fileName;
        LeagueSite ls = prepareLeague(r.number, std::move(r.data), dir, records,
                                      std::move(r.schedule), colours);
        ls.recordsDir = leagueDir;
        ls.recordBook = r.book;
        ls.odds = std::move(r.odds);
        // Read a second time the way the game reads it, since that version names the team files.
        // It serves the archived seasons below too.
        const LeagueFile gameLeague =
            readLeagueFile(leagueDir, ls.data.fileName, maxStatsTeams, LeagueReader::game);
        attachRosters(ls, leagueDir, "", gameLeague);
        for (ReadSeason& a : r.archived) {
            // An archived season gets a record list of its own, as its games lie in its own
            // folder; the current seasons share the one list of the league directory.
            LeagueSite past = prepareLeague(r.number, std::move(a.data), dir,
                                            std::make_shared<std::deque<GameRecord>>(),
                                            std::move(a.schedule), colours);
            past.recordsDir = a.dir;
            past.recordsShown = a.shown;
            attachRosters(past, a.dir, a.shown, gameLeague);
            past.seasonNumber = a.number;
            past.odds = std::move(a.odds);
            // Replaces the folder set by prepareLeague. For league "ABC" and season 4 it is
            // "ABC/seasons/4", three directories down, and the depth on the next line must agree
            // with it or the links to the root break.
            past.dir = dir + "/seasons/" + std::to_string(a.number);
            past.depth = 3;
            past.careers = r.careers;
            past.awards = std::move(a.awards);
            // Becomes true as soon as one season has awards. The final answer is known after the
            // loop, so it is copied to the archived seasons further down.
            ls.leagueHasAwards = ls.leagueHasAwards || past.awards.has_value();
            past.recordBook = r.book;
            ls.archived.push_back(std::move(past));
        }
        ls.careers = r.careers;
        leagues.push_back(std::move(ls));
        site.books.push_back(
            BookReading{r.book, std::move(r.input), RecordGameLines(league, fileName)});
    }
    // The links need the final folder of each league, so they are collected and handed out after
    // all leagues are named.
    std::vector<LeagueLink> links;
    for (const LeagueSite& ls : leagues) links.push_back({ls.dir, ls.data.league.name});
    for (LeagueSite& ls : leagues) {
        ls.leagueLinks = links;
        for (LeagueSite& past : ls.archived) {
            past.leagueLinks = links;
            past.leagueHasAwards = ls.leagueHasAwards;
        }
    }
    return site;
}

// Reads one directory's records file by file and hands each game to the seasons whose league file
// it names. The caller gets each game through made while its plays are still in memory, so the
// plays of a whole season need not be held at once.
void readSeasonRecords(const std::filesystem::path& dir, const std::string& shownDir,
                       const std::vector<LeagueSite*>& seasons,
                       const std::vector<BookReading*>& books,
                       const std::function<void(const LeagueSite&, const GameRef&)>& made) {
    // The records command reads no GAMES that is a link; the book here neither.
    std::error_code ec;
    // A link to a directory does not count as a directory here, as the link is not followed; then
    // the games are still listed and passed on, but none enter the book.
    const bool booked =
        std::filesystem::is_directory(std::filesystem::symlink_status(dir / "GAMES", ec));
    for (const RecordFile& file : listGameRecords(dir, shownDir)) {
        const duv::GameRecord record = readRecordFile(file);
        GameRecord* kept = nullptr;
        for (std::size_t i = 0; i < seasons.size(); ++i) {
            LeagueSite& ls = *seasons[i];
            if (upper(record.league) != upper(ls.data.fileName)) continue;
            // Books go with seasons by position; the list may be shorter or hold null where no
            // book is wanted.
            if (booked && i < books.size() && books[i])
                books[i]->add(ls.seasonNumber, record, file.name);
            // Leagues of one directory share a list. When a second one claims the same record, the
            // stored copy is found at the end of the list and used again, so both refer to one
            // object.
            if (!kept || &ls.records->back() != kept) {
                ls.records->push_back(siteRecord(record, file));
                kept = &ls.records->back();
            }
            GameRecord& g = *kept;
            // The reference points into a deque, where adding at the end does not move the
            // elements, so it stays valid as more games are read.
            GameRef ref{
                &g,
                "games/" + safeName(std::filesystem::path(g.fileName).stem().string()) + ".html",
                ls.teamByStatsFile(g.visitors.statsFile), ls.teamByStatsFile(g.home.statsFile)};
            (g.playoff ? ls.playoffs : ls.games).push_back(ref);
            made(ls, ref);
        }
        // Done after the last season has had its call. Whatever made needs from the plays it must
        // use or copy during the call.
        if (kept) kept->plays = nlohmann::json();
    }
}

// Call it when the season's pages no longer need game details. The records themselves stay, since
// the game references point at them. On a shared list this empties the details for the other
// leagues of that directory as well.
void dropRecordDetails(LeagueSite& season) {
    for (GameRecord& g : *season.records) {
        // (Moved from, not cleared: a cleared list keeps its room.)
        g.scoring = std::vector<ScoringPlay>();
        g.plays = nlohmann::json();
        for (RecordSide* side : {&g.visitors, &g.home}) {
            side->totals = nlohmann::json();
            side->players = std::vector<std::pair<std::string, StatLine>>();
        }
    }
}

} // namespace duv::site
