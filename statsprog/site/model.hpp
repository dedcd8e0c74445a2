#pragma once
// The site's model: a league's season as the pages see it (the league and season files, the
// schedule, the game records and the page every team, player and game gets). Everything but
// the game records is read first (readLeagues); the records are then read a season at a time
// and a record at a time (readSeasonRecords), each record's box score made while its plays are
// held. The current season carries its archived seasons.
#include "common/team_file.hpp"
#include "season/awards.hpp"
#include "season/odds_file.hpp"
#include "season/players.hpp"
#include "season/schedule.hpp"
#include "season/team_colours.hpp"
#include "statsprog/career.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/league_records.hpp"
#include "statsprog/records_command.hpp"
#include "statsprog/site/records.hpp"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace duv::site {

struct TeamInfo {
    std::string page;                     // "team-RAVENHLT.html"
    TeamColours colours;                  // COLOURS.DAT's, or derived from the team's name
    std::vector<std::string> playerPages; // player p at [p - 1]
    // What the team file of the season's folder says of player p ([p - 1]: his number, positions,
    // remark and ratings), none when the folder keeps no team file or it has no player of his
    // name; and his entry in the player register kept with the season, when there is one.
    std::vector<std::optional<RosterPlayer>> roster;
    std::vector<std::optional<RegisteredPlayer>> registered;
};

struct GameRef {
    const GameRecord* game;
    std::string page;                     // "games/game-0001.html"
    int visitorsTeam = -1, homeTeam = -1; // team index (0-based) in the league, -1: not in it
};

// A league of the site as the navigation bar names it.
struct LeagueLink {
    std::string dir;  // its current season's folder
    std::string name; // code page 437
};

struct LeagueSite {
    int number = 0;
    std::string dir;       // the folder of this season's pages in the site ("MAPLE")
    std::string leagueDir; // the league's own folder ("MAPLE"; archived seasons lie below it)
    int depth = 1;         // how many folders below the site's root `dir` lies
    int seasonNumber = 0;  // an archived season's number, 0 for the current one
    LeagueData data;
    std::vector<TeamInfo> teams;
    std::vector<GameRef> games;    // regular season, in fold order
    std::vector<GameRef> playoffs; // playoff games
    // What `games` and `playoffs` point to: each record without its plays (dropped once its box
    // score is made); an archived season's also without its scoring, totals and player lines
    // once its pages are made (dropRecordDetails).
    std::shared_ptr<std::deque<GameRecord>> records;
    // Where the season's game records lie: `recordsDir`/GAMES, named in messages as
    // `recordsShown`/GAMES ("" for the league directory's).
    std::filesystem::path recordsDir;
    std::string recordsShown;
    std::optional<Schedule> schedule;
    // The playoff chances `duv season` kept after each week (<STEM>.ODD), when there are any.
    std::optional<OddsHistory> odds;
    // The current season's finished seasons from the history folder, oldest first (the
    // archived seasons themselves have none).
    std::vector<LeagueSite> archived;
    // An archived season's awards (its AWARDS.TXT), none when it has none; and whether any
    // archived season of the league has them (the navigation bar then links the awards page).
    std::optional<SeasonAwards> awards;
    bool leagueHasAwards = false;
    // Every league of the site, in DUV.DAT's order (for the navigation bar).
    std::vector<LeagueLink> leagueLinks;
    // Every player's career, shared by the league's seasons; null for a league without rosters.
    std::shared_ptr<const LeagueCareers> careers;
    // The league's records and hall of fame, shared by the current season and its archived ones.
    // Until every game record is read it holds only its teams and seasons (what the navigation
    // bar asks of it): pages that show records are made after that (BookReading::finish).
    std::shared_ptr<const RecordBook> recordBook;

    const LeagueTeam& team(int i) const { return data.league.teams[static_cast<std::size_t>(i)]; }
    const SeasonStatsFile& season(int i) const { return data.seasons[static_cast<std::size_t>(i)]; }
    int teamCount() const { return data.league.teamCount; }
    // The season's number: an archived one's, or the one after the last archived season.
    int currentNumber() const {
        return seasonNumber > 0 ? seasonNumber
                                : (archived.empty() ? 1 : archived.back().seasonNumber + 1);
    }

    // The box score of the record GAMES/<name>, or none.
    const GameRef* recordRef(const std::string& name) const {
        if (name.empty()) return nullptr;
        for (const auto* list : {&games, &playoffs})
            for (const GameRef& g : *list)
                if (g.game->recordName == name) return &g;
        return nullptr;
    }

    // The team whose season file is `file` (any case), -1 when none.
    int teamByStatsFile(const std::string& file) const;
    int teamByName(const std::string& name) const {
        for (int i = 0; i < teamCount(); ++i)
            if (team(i).name == name) return i;
        return -1;
    }
    // Player p (1-based) of team i named `name` (code page 437), 0 when none.
    int playerByName(int i, const std::string& name) const {
        const SeasonStatsFile& s = season(i);
        for (int p = 1; p <= s.playerCount(); ++p)
            if (s.seasonPlayerName[static_cast<std::size_t>(p)] == name) return p;
        return 0;
    }
    // The same by the name as records write it (UTF-8).
    int playerByUtf8Name(int i, const std::string& name) const {
        const auto& names = utf8Players[static_cast<std::size_t>(i)];
        auto it = names.find(name);
        return it == names.end() ? 0 : it->second;
    }
    // Team i's players by their UTF-8 names (the first of a name), for the box scores.
    std::vector<std::map<std::string, int, std::less<>>> utf8Players;
};

// A league's record book while its game records are read: what it is made of (the season
// files, registers and rosters of every season, readRecordsInput) and the regular-season
// games' lines as they are read.
struct BookReading {
    std::shared_ptr<RecordBook> book; // the book the league's seasons share
    RecordsInput input;
    RecordGameLines lines;
    // Adds record `r` (`name` in GAMES/) of the season numbered `season` (0: the current one).
    void add(int season, const duv::GameRecord& r, const std::string& name);
    // Makes the book from every record added.
    void finish();
};

struct SiteLeagues {
    std::vector<LeagueSite> leagues;
    std::vector<BookReading> books; // leagues[i]'s at [i]
};

// Reads the chosen leagues of `leagueDir` (`league` as SiteOptions::league), each with its
// schedule and its complete archived seasons (season files and schedule of the history
// folder), the team files and the player register of each season where its folder keeps
// them, the teams' colours (COLOURS.DAT) and what its record book is made of
// (readRecordsInput without the games), and names every page: a league's folder is its file's
// stem ("MAPLE"; "-<n>" added when two stems meet), an archived season's
// "<STEM>/seasons/<n>". No game record is read: every season's `games` and `playoffs` are
// empty until readSeasonRecords. Throws DataError naming a missing or bad file.
SiteLeagues readLeagues(const std::filesystem::path& leagueDir, int league);

// Reads the game records of `dir`/GAMES (`shownDir` as readGameRecords'), one at a time in
// their order: each goes to the seasons of `seasons` whose league it names, as a GameRef of
// theirs (the lists' order as readGameRecords gives it), and `made(season, ref)` is called
// with it while its plays are held; the plays are then dropped. A regular-season game goes to
// the season's book as well (`books[i]` for `seasons[i]`, null for none; not when GAMES is a
// link). Throws DataError naming a bad record.
void readSeasonRecords(const std::filesystem::path& dir, const std::string& shownDir,
                       const std::vector<LeagueSite*>& seasons,
                       const std::vector<BookReading*>& books,
                       const std::function<void(const LeagueSite&, const GameRef&)>& made);

// Drops what only the season's own pages read of its records (scoring, totals, player lines),
// once they are made: the names, teams and scores stay for the pages that link to them.
void dropRecordDetails(LeagueSite& season);

} // namespace duv::site
