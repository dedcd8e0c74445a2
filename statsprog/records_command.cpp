/*
 * Gathers what a league's record book is made of from its archived seasons and the season under
 * way, and prints the finished book as text. Control runs from recordsCommand through runRecords
 * to readRecordsInput, whose result goes to recordBook and on to recordsText. The reading part
 * must go through the seasons oldest first and through each season's games in number order,
 * because one RecordGameLines carries every team's best figures from game to game and drops the
 * lines that cannot beat them. The text part only reads the book: it measures the column widths
 * over the holders to be shown, then builds each table row from padded cells.
 */
#include "statsprog/records_command.hpp"

#include "common/app.hpp"
#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "common/team_file.hpp"
#include "season/game_record.hpp"
#include "statsprog/league_data.hpp"
#include "statsprog/stats_program.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <ostream>

namespace duv {

namespace {

namespace fs = std::filesystem;

// Looks at the entry itself and not at what a link points to, so a link whose target is gone still
// counts as there and goes on to the reader instead of passing for a missing file. The error code
// overload keeps a failed lookup from throwing; it then answers false.
bool fileThere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The number of a fold's record name ("game-0007.json" -> 7), 0 for any other name.
int foldNumber(const std::string& name) {
    // The prefix and the suffix cannot overlap, so a name that passes both tests has at least 10
    // characters and the subtraction below cannot wrap. "game-0007.json" has 14, which leaves the
    // 4 characters "0007".
    if (!name.starts_with("game-") || !name.ends_with(".json")) return 0;
    const std::string digits = name.substr(5, name.size() - 10);
    int n = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number: "game-7b.json" stops early, and a number too large
    // for an int sets the error, so both give 0.
    if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size())
        return 0;
    // from_chars takes a minus sign, so "game--3.json" comes out as -3. The callers therefore test
    // for a number above 0, not for one other than 0.
    return n;
}

// The regular-season game records of league `fileName` in `folder`/GAMES, in fold order, to
// `season` through `lines`.
void readGames(const fs::path& folder, const std::string& shownDir, RecordGameLines& lines,
               RecordSeason& season) {
    // Number first, then name, so that sorting the pairs gives the order of the games and settles
    // two names with one number: "game-0007.json" comes before "game-7.json".
    std::vector<std::pair<int, std::string>> names;
    const fs::path games = folder / "GAMES";
    std::error_code ec;
    // A season without a GAMES folder simply has no games. A link named GAMES is not a directory
    // to symlink_status, so it is passed over in the same way.
    if (!fs::is_directory(fs::symlink_status(games, ec))) return;
    // Both the opening and each step report through `ec`, which ends the loop; the test after it
    // then throws, so a listing that broke off halfway is not taken for the whole season.
    for (fs::directory_iterator it(games, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (const int n = foldNumber(name); n > 0) names.emplace_back(n, name);
    }
    const std::string shown = shownDir.empty() ? "GAMES" : shownDir + "/GAMES";
    if (ec) throw DataError("Cannot read the folder " + shown + ": " + ec.message());
    // A directory is listed in no particular order, while lines.add measures each game against the
    // ones before it, so the sort has to come before the first record is added.
    std::sort(names.begin(), names.end());
    for (const auto& [number, name] : names) {
        const std::string shownName = shown + "/" + name;
        // One record is read, parsed and reduced to its useful lines before the next is opened, so
        // the full records are not held together in memory.
        lines.add(
            season,
            readGameRecord(readLimitedFile(games / name, shownFileName(shownName),
                                           maxGameRecordBytes, "a game record", Links::refused),
                           shownName),
            name);
    }
}

// Each team's roster places as its team file in `folder` gives them (none for a team whose
// file is not there).
std::vector<std::vector<PlayerRole>> readRoles(const fs::path& folder, const std::string& shownDir,
                                               const LeagueFile& league,
                                               const std::string& fileName, bool archived) {
    std::vector<std::vector<PlayerRole>> roles;
    for (const LeagueTeam& team : league.teams) {
        // The entry is made before the file is looked for, so a team without a file keeps an empty
        // roster and the place in `roles` still matches the place in league.teams.
        auto& roster = roles.emplace_back();
        // An archived team file is taken from the season's own folder under its plain name, with
        // links refused when it is read. The current one is found by resolveDataFile, and links
        // are followed there.
        const fs::path path =
            archived ? folder / team.fileName : resolveDataFile(folder, team.fileName, fileName);
        if (!fileThere(path)) continue;
        DataReader in(path, shownDir.empty() ? team.fileName : shownDir + "/" + team.fileName,
                      archived ? Links::refused : Links::followed);
        const Roster r = readRoster(in);
        // Order matters: a player's place in the roster is his index here, and the flag beside his
        // position is true for the places 0 to 23 and false from 24 on.
        for (std::size_t p = 0; p < r.players.size(); ++p)
            roster.push_back({r.players[p].firstPosition, p < 24});
    }
    return roles;
}

// The register a season's folder keeps, named in messages with the folder
// ("HISTORY/MAPLE-1/MAPLE.PLY"); none when the folder has none. A link there is refused.
std::optional<PlayerRegister> readArchivedPlayers(const fs::path& folder, const std::string& shown,
                                                  const std::string& fileName,
                                                  const LeagueFile& league) {
    const std::string name = playersFileName(fileName);
    const std::string shownName = shown + "/" + name;
    std::string text;
    // Only a missing register is an ordinary case and gives no value. Every other failure throws
    // with the folder in the name, so a damaged archive is reported and not read as a season
    // without players.
    switch (readSmallRegularFile(folder / name, maxPlayersFileBytes, false, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return std::nullopt;
    case SmallFileRead::unreadable: throw DataError("Cannot read " + shownName);
    case SmallFileRead::refused:
    case SmallFileRead::tooLarge:
        // The shift turns bytes into whole MiB for the message: 1048576 >> 20 is 1.
        throw DataError(shownName + " is not a regular file of at most " +
                        std::to_string(maxPlayersFileBytes >> 20) + " MiB");
    }
    PlayerRegister reg = parsePlayers(text, shownName, league.teamCount);
    // The register names its league file. Comparing without regard to case lets "maple.dat" match
    // "MAPLE.DAT", while a register belonging to another league stops the reading.
    if (upperText(reg.leagueFile) != upperText(fileName))
        throw DataError(shownName + " is the register of " + reg.leagueFile + ", not of " +
                        fileName);
    return reg;
}

// --- Text -------------------------------------------------------------------------------

std::string withThousands(long n) {
    // The sign is taken off first so that it is not counted as a digit: -123456 must become
    // "-123,456", without a comma after the minus.
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Working from the right keeps the positions still to come valid, since an insertion moves
    // only what follows it. 1234567 gets its commas at 4 and then at 1: "1234,567", "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// `text` cut or padded to `width` columns.
std::string cell(std::string text, std::size_t width) {
    // The cut comes before the padding; otherwise width - size would wrap for a long text. Widths
    // are counted in bytes.
    if (text.size() > width) text.resize(width);
    return text + std::string(width - text.size(), ' ');
}

// Unlike cell, this does not cut: a figure wider than its column is printed whole and pushes the
// rest of its line to the right.
std::string rightCell(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Team numbers start at 1 and the vector at 0. Number 0, or one beyond the book's teams, gives an
// empty name instead of an error, so a holder without a team leaves a blank cell.
std::string teamName(const RecordBook& book, int t) {
    return t >= 1 && static_cast<std::size_t>(t) <= book.teams.size()
               ? book.teams[static_cast<std::size_t>(t - 1)]
               : std::string();
}

std::string seasonSpan(int first, int last) {
    return first == last ? std::to_string(first)
                         : std::to_string(first) + "-" + std::to_string(last);
}

// "1, game 7 v ELDERPORT", "1", "1-3".
std::string whenText(const RecordBook& book, const RecordHolder& h, bool career) {
    if (career) return seasonSpan(h.firstSeason, h.season);
    // A holder with a game record's name holds a single-game record; one without it holds a season
    // record and shows the season alone. The career case is settled before this, by the caller's
    // flag.
    if (!h.game.empty()) {
        std::string s = std::to_string(h.season) + ", game " + std::to_string(h.gameNumber);
        // Opponent 0 stands for none known, and the " v " is then left out together with the name.
        if (h.opponent != 0) s += " v " + teamName(book, h.opponent);
        return s;
    }
    return std::to_string(h.season);
}

// The widths of the holder's and the team's columns: the widest of `holders`, within bounds.
struct Widths {
    // The starting widths are the lengths of the headings "Holder" and "Team", so the headings fit
    // even above shorter names.
    std::size_t name = 6, team = 4;
};
Widths widthsOf(const RecordBook& book, const std::vector<const RecordHolder*>& holders) {
    Widths w;
    for (const RecordHolder* h : holders) {
        // Longer names are cut by cell to these caps: holders of 3 and 27 bytes give a column of
        // 20. With both columns at their caps, a line of a records table has used 70 of its 80
        // columns before the last one begins.
        w.name = std::max(w.name, std::min<std::size_t>(h->name.size(), 20));
        w.team = std::max(w.team, std::min<std::size_t>(teamName(book, h->team).size(), 14));
    }
    return w;
}

// A line cut at 80 columns, without trailing blanks.
std::string fitted(std::string line) {
    // The cut comes first because it can leave new blanks at the end, which the loop then removes.
    if (line.size() > 80) line.resize(80);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

// One section of a records table (single game, season or career).
std::string recordLines(const RecordBook& book, const std::vector<StatRecords>& records,
                        std::optional<RecordHolder> StatRecords::*which, bool career,
                        const char* when) {
    // Pointers into `records`, gathered only to measure the columns. `which` selects the game,
    // season or career holder of each statistic, and statistics nobody holds yet are left out here
    // as well as in the rows below.
    std::vector<const RecordHolder*> holders;
    for (const StatRecords& r : records)
        if (r.*which) holders.push_back(&*(r.*which));
    if (holders.empty()) return "  None yet.\n";
    const Widths w = widthsOf(book, holders);
    std::string s = fitted("  " + cell("", 20) + " " + rightCell("Figure", 7) + "  " +
                           cell("Holder", w.name) + "  " + cell("Team", w.team) + "  " + when);
    for (const StatRecords& r : records) {
        const std::optional<RecordHolder>& h = r.*which;
        if (!h) continue;
        s += fitted("  " + cell(std::string(recordStatName(r.stat)), 20) + " " +
                    rightCell(withThousands(h->figure), 7) + "  " + cell(h->name, w.name) + "  " +
                    cell(teamName(book, h->team), w.team) + "  " + whenText(book, *h, career));
    }
    return s;
}

std::string recordsTable(const RecordBook& book, const std::vector<StatRecords>& records) {
    std::string s;
    // Each row ties a heading to the member it prints. The flag makes whenText write a span of
    // seasons and is true only for careers.
    for (auto [title, which, career, when] :
         {std::tuple{"Single game", &StatRecords::game, false, "Season, game"},
          std::tuple{"Season", &StatRecords::season, false, "Season"},
          std::tuple{"Career", &StatRecords::career, true, "Seasons"}})
        s += "\n" + std::string(title) + "\n" + recordLines(book, records, which, career, when);
    return s;
}

// Statistics without rows are skipped with their headings, so an empty result means that there are
// no leaders at all; recordsText relies on this to print "None yet."
std::string leadersText(const RecordBook& book, std::size_t count) {
    std::string s;
    for (const Leaders& l : book.leaders) {
        if (l.rows.empty()) continue;
        s += "\n  " + std::string(recordStatName(l.stat)) + "\n";
        std::vector<const RecordHolder*> shown;
        // Takes the first `count` rows as the book orders them, or all when there are fewer. The
        // columns are measured over these rows alone, so a long name further down does not widen
        // the table.
        for (std::size_t i = 0; i < l.rows.size() && i < count; ++i) shown.push_back(&l.rows[i]);
        const Widths w = widthsOf(book, shown);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const RecordHolder& h = *shown[i];
            // The rank is the place in the list, so two players with equal figures get different
            // numbers.
            s += fitted("  " + rightCell(std::to_string(i + 1), 4) + ". " + cell(h.name, w.name) +
                        " " + " " + cell(teamName(book, h.team), w.team) + " " +
                        rightCell(withThousands(h.figure), 7) + "  " +
                        seasonSpan(h.firstSeason, h.season));
        }
    }
    return s;
}

std::string hallText(const RecordBook& book) {
    std::string s = "\nHall of fame\n";
    if (book.hallOfFame.empty()) {
        s += "  Nobody yet.\n";
    } else {
        std::vector<const RecordHolder*> players;
        // Starts at the length of the heading "Career mark" and grows with the longest mark below
        // it; the marks are not cut to a cap as the names are.
        std::size_t markWidth = 11;
        auto mark = [](const HallOfFamer& h) {
            return h.rule ? hallOfFameMarkText(*h.rule, h.player.figure) : std::string();
        };
        for (const HallOfFamer& h : book.hallOfFame) {
            players.push_back(&h.player);
            markWidth = std::max(markWidth, mark(h).size());
        }
        const Widths w = widthsOf(book, players);
        s += fitted("  Class  " + cell("Player", w.name) + "  Pos  Seasons  " +
                    cell("Career mark", markWidth) + "  Teams");
        for (const HallOfFamer& h : book.hallOfFame) {
            std::string teams;
            for (int t : h.teams) teams += (teams.empty() ? "" : ", ") + teamName(book, t);
            // The span ends with the season of retirement, h.retired, and not with the season kept
            // in the player's holder entry.
            s += fitted("  " + rightCell(std::to_string(h.inducted), 5) + "  " +
                        cell(h.player.name, w.name) + "  " + cell(h.position, 3) + "  " +
                        cell(seasonSpan(h.player.firstSeason, h.retired), 7) + "  " +
                        cell(mark(h), markWidth) + "  " + teams);
        }
    }
    s += "  Inducted the season after he retires, with a career of at least:\n";
    // Rules of one group share a line, joined by " or ". This works on neighbours only, so
    // hallOfFameRules must list a group's rules one after another; a group that came back later
    // would start a second line.
    std::string_view group;
    std::string line;
    for (const HallOfFameRule& r : hallOfFameRules()) {
        if (r.group != group) {
            if (!line.empty()) s += line + "\n";
            group = r.group;
            line = "    " + std::string(r.group) + " (" + std::string(r.positions) + "): ";
        } else {
            line += " or ";
        }
        line += hallOfFameRuleText(r);
    }
    // The loop writes a line when the next group begins, so the last group's line is still waiting
    // here.
    if (!line.empty()) s += line + "\n";
    return s;
}

} // namespace

// The league and the file name are kept as copies, so the object does not depend on the caller's.
// The best figures start at zero for each team and statistic.
RecordGameLines::RecordGameLines(const LeagueFile& league, std::string fileName)
    : league_(league), fileName_(std::move(fileName)),
      best_(static_cast<std::size_t>(league.teamCount)) {}

// Seasons and games must come in playing order, since each call measures its lines against the
// bests left by the calls before it. A record with another kind of name or of another league is
// ignored and leaves the bests alone.
void RecordGameLines::add(RecordSeason& season, const GameRecord& r, const std::string& name) {
    const int number = foldNumber(name);
    if (number <= 0 || upperText(r.league) != upperText(fileName_)) return;
    RecordGame g;
    g.record = name;
    g.number = number;
    for (std::size_t side = 0; side < 2; ++side) {
        // A record names its teams by their statistics files, so that name, compared without
        // regard to case, leads back to the team's number in the league.
        for (int t = 1; t <= league_.teamCount; ++t)
            if (upperText(league_.teams[static_cast<std::size_t>(t - 1)].statsFileName) ==
                upperText(r.teams[side].statsFile))
                g.team[side] = t;
        // The records take the first line of the highest figure in the order of the games:
        // a line no higher than the best of its team's earlier games in every statistic never
        // becomes one.
        const int t = g.team[side];
        // A side that matches no team of the league adds no player lines, and the same test keeps
        // it away from the bests in the second loop.
        if (t < 1 || static_cast<std::size_t>(t) > best_.size()) continue;
        const auto& best = best_[static_cast<std::size_t>(t - 1)];
        for (const GameRecord::Player& p : r.players[side]) {
            RecordGamePlayer line{p.name, {}};
            // Columns are numbered from 1 in both arrays; element 0 stays at zero.
            for (std::size_t c = 1; c <= statColumnCount; ++c) line.stats[c] = p.stats[c];
            bool kept = false;
            // One statistic above the team's best is enough, so the search stops at the first.
            // With a best of 3, a figure of 3 is dropped, because the earlier game keeps the
            // record, and a figure of 4 is kept.
            for (std::size_t k = 0; k < allRecordStats.size() && !kept; ++k) {
                const long figure = recordFigure(allRecordStats[k], line.stats);
                kept = figure > 0 && figure > best[k];
            }
            if (kept) g.players[side].push_back(std::move(line));
        }
    }
    // The bests are raised only after both sides have been filtered, so every line was measured
    // against the earlier games alone: with a best of 3, players with 4 and 5 in this game are
    // both kept. The dropped lines need no look here, as none of their figures was above the best.
    for (std::size_t side = 0; side < 2; ++side) {
        const int t = g.team[side];
        if (t < 1 || static_cast<std::size_t>(t) > best_.size()) continue;
        auto& best = best_[static_cast<std::size_t>(t - 1)];
        for (const RecordGamePlayer& line : g.players[side])
            for (std::size_t k = 0; k < allRecordStats.size(); ++k)
                best[k] = std::max(best[k], recordFigure(allRecordStats[k], line.stats));
    }
    // The game is added even when no player line was kept.
    season.games.push_back(std::move(g));
}

RecordsInput readRecordsInput(const fs::path& dir, const std::string& fileName) {
    return readRecordsInput(dir, fileName, true);
}

RecordsInput readRecordsInput(const fs::path& dir, const std::string& fileName, bool withGames) {
    const LeagueData current = readLeagueData(dir, fileName);
    const LeagueFile& league = current.league;
    // The team files' names, which the season program's reading of the league file passes
    // over: a league file the game would refuse gives no positions.
    std::optional<LeagueFile> withTeamFiles;
    // A second reading under the game's rules, for the team files' names. If it fails, or counts
    // other teams than the first reading, the seasons get no positions, but the records are still
    // read.
    try {
        withTeamFiles = readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::game);
        if (withTeamFiles->teamCount != league.teamCount) withTeamFiles.reset();
    } catch (const DataError&) {
    }
    auto rolesOf = [&](const fs::path& folder, const std::string& shown, bool archived) {
        return withTeamFiles ? readRoles(folder, shown, *withTeamFiles, fileName, archived)
                             : std::vector<std::vector<PlayerRole>>{};
    };
    RecordsInput in;
    // One object for all the seasons, so that the bests of the archived ones carry over into the
    // season under way. A new one for each season would give correct records too, but would keep
    // many more lines.
    RecordGameLines lines(league, fileName);
    for (const LeagueTeam& t : league.teams) in.teams.push_back(t.name);
    int last = 0;
    for (const ArchivedSeason& a : archivedSeasons(dir, fileName)) {
        // A season that is not complete is skipped before any of its files is opened, and it does
        // not move `last` either.
        if (!a.complete) continue; // still being archived by duvstats new-season
        const std::string shown = (fs::path(historyFolderName) / a.dir.filename()).string();
        RecordSeason s;
        s.number = a.number;
        s.teams = readArchivedLeagueData(current, a.dir, shown).seasons;
        if (withGames) readGames(a.dir, shown, lines, s);
        s.players = readArchivedPlayers(a.dir, shown, fileName, league);
        s.roles = rolesOf(a.dir, shown, true);
        last = a.number;
        in.seasons.push_back(std::move(s));
    }
    RecordSeason now;
    // The season under way follows the last complete one: after seasons 1 to 3 it is 4, and
    // without any history it is 1. It is added last, which keeps the seasons oldest first.
    now.number = last + 1;
    now.teams = current.seasons;
    if (withGames) readGames(dir, "", lines, now);
    now.players = readPlayers(dir, fileName, league);
    now.roles = rolesOf(dir, "", false);
    in.seasons.push_back(std::move(now));
    return in;
}

// `team` must be 0 or a team of the book, because it indexes the franchises without a check;
// runRecords gets it from findTeam and turns 0 away when a team was asked for.
std::string recordsText(const RecordBook& book, const std::string& leagueName, int team,
                        std::size_t leaders) {
    std::string s = leagueName;
    if (team != 0) s += ", " + teamName(book, team);
    s += book.firstSeason == book.lastSeason
             ? ": records of season " + std::to_string(book.lastSeason)
             : ": records of seasons " + seasonSpan(book.firstSeason, book.lastSeason);
    s += "\n";
    if (team != 0) {
        s += "\nFranchise records\n";
        s += recordsTable(book, book.franchises[static_cast<std::size_t>(team - 1)].records);
        // The text for one team ends with its franchise tables; the leaders and the hall of fame
        // below belong to the league's text.
        return s;
    }
    s += "\nLeague records\n" + recordsTable(book, book.league);
    s += "\nAll-time leaders\n";
    const std::string lines = leadersText(book, leaders);
    s += lines.empty() ? std::string("  None yet.\n") : lines;
    s += hallText(book);
    return s;
}

int runRecords(const fs::path& dir, const RecordsOptions& options, std::ostream& out,
               std::ostream& err, int lockWaitSeconds) {
    const char* program = "duvstats records";
    try {
        const auto chosen = chosenLeagues(dir, options.league);
        if (chosen.empty()) return usageError(program, "no league to show", err);
        const std::string& fileName = chosen.front().second;
        // Declared outside the block so that the text outlives the lock. The lock goes at the
        // closing brace, before anything is printed, so slow output does not keep other programs
        // waiting.
        std::string text;
        {
            const std::optional<LeagueLock> lock =
                lockLeagueForReading(dir, program, lockWaitSeconds, err);
            const RecordsInput in = readRecordsInput(dir, fileName);
            const RecordBook book = recordBook(in);
            // Read under the same lock as the records, so the name and the team letters belong to
            // the same state of the league.
            const LeagueFile league =
                readLeagueFile(dir, fileName, maxStatsTeams, LeagueReader::statistics);
            int team = 0;
            if (!options.team.empty()) {
                team = findTeam(league, options.team);
                if (team == 0)
                    return usageError(program,
                                      "--team \"" + options.team + "\": no such team in " +
                                          fileName + "; its teams are " + teamList(league),
                                      err);
            }
            text = recordsText(book, league.name + " (" + fileName + ")", team);
        }
        // Printing starts only when the whole text is made, so an error while reading leaves `out`
        // empty.
        out << text;
        out.flush();
        return 0;
    } catch (const std::exception& e) {
        err << program << ": " << e.what() << '\n';
        return 1;
    }
}

// Both functions hold `o` by reference: the options must outlive the command, and parsing fills
// them before `run` reads them.
Command recordsCommand(RecordsOptions& o, const std::string& group) {
    return {.name = "records",
            .group = group,
            .help = "Prints the league's records (single game, season and career), the all-time "
                    "leaders and the hall of fame, from the archived seasons (HISTORY/) and this "
                    "one; with --team, that team's franchise records.",
            .examples = {{"duvstats records", "league 1's records and hall of fame"},
                         {"duvstats records --league 2 --team B",
                          "the franchise records of league 2's second team"}},
            .addOptions =
                [&o](CommandOptions& c) {
                    c.league(o.league, CommandOptions::Missing::firstLeague);
                    c.app
                        .add_option("--team", o.team,
                                    "that team's franchise records: its letter in the league (A "
                                    "is the first) or its name")
                        ->type_name("T");
                },
            .run = [&o](const CommandContext& r) { return runRecords(r.dir(), o, r.out, r.err); }};
}

} // namespace duv
