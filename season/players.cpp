/*
 * Keeps a league's players in a register, converts it to and from its text file, and ties it to
 * the team rosters by name. readPlayers loads the text and hands it to parsePlayers; playersText
 * writes the same layout. registerFromRosters builds a first register from the rosters, and
 * matchRosters later compares a register with them, adding newcomers and retiring those who are
 * missing. Both take age and seasons from the remark through remarkCareer. Players are held with
 * their numbers ascending, because find depends on that order.
 */
#include "season/players.hpp"

#include "season/line_reader.hpp"

#include "common/datareader.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "common/rating_columns.hpp"
#include "season/schedule.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace duv {

using lines::fields;
using lines::LineReader;

namespace {

constexpr std::string_view headerLine = "DUV PLAYERS 1";
constexpr long maxId = 99999999;
constexpr long maxSeason = 999999;

// "S/R/P/T" of a drafted player.
DraftPick readDraft(const LineReader& r, std::string_view text, int teamCount) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Empty pieces are kept: "5/1//2" still splits into four parts, the third one empty, while
    // "5/1/2" gives three and is refused.
    for (;;) {
        const std::size_t slash = text.find('/', start);
        parts.push_back(
            text.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (parts.size() != 4)
        r.fail("how he joined must be - or season/round/pick/team, not " + quotedItem(text));
    DraftPick d;
    d.season = static_cast<int>(r.number(parts[0], 1, maxSeason, "a draft's season"));
    d.round = static_cast<int>(r.number(parts[1], 1, maxPlayers, "a draft's round"));
    d.pick = static_cast<int>(r.number(parts[2], 1, maxScheduleTeams, "a draft's pick"));
    d.team = static_cast<int>(r.number(parts[3], 1, teamCount, "a draft's team"));
    return d;
}

std::string ordinal(int n) {
    // The last two digits are tested before the last one, since 11, 12 and 13 take TH: 21 gives
    // 21ST, but 111 gives 111TH.
    const char* suffix = (n % 100 >= 11 && n % 100 <= 13) ? "TH"
                         : n % 10 == 1                    ? "ST"
                         : n % 10 == 2                    ? "ND"
                         : n % 10 == 3                    ? "RD"
                                                          : "TH";
    return std::to_string(n) + suffix;
}

// The digits at `pos` of `s` as a number of at most three digits; `pos` moves past them.
std::optional<int> smallNumber(std::string_view s, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < s.size() && pos - start < 4 && s[pos] >= '0' && s[pos] <= '9') ++pos;
    // The scan takes in a fourth digit so that a longer number is refused and not cut short: "123"
    // gives 123, "1234" gives nothing.
    if (pos == start || pos - start > 3) return std::nullopt;
    int v = 0;
    std::from_chars(s.data() + start, s.data() + pos, v);
    return v;
}

RegisteredPlayer playerFromRoster(const RosterPlayer& p, int id, int team) {
    RegisteredPlayer r;
    r.id = id;
    r.name = p.name;
    r.team = team;
    // An unreadable remark gives both assumed values, not one of them. draft and retired keep
    // their defaults, which mark an active player who came with the team files.
    if (std::optional<RemarkCareer> c = remarkCareer(p.remark)) {
        r.age = c->age;
        r.seasons = c->seasons;
    } else {
        r.age = assumedAge;
        r.seasons = assumedSeasons;
    }
    r.import = p.ratings[rating::import] == 1;
    return r;
}

} // namespace

int PlayerRegister::nextId() const {
    // Looks at every player, so the result does not depend on their order and retired players
    // count too. An empty register gives 1.
    int most = 0;
    for (const RegisteredPlayer& p : players) most = std::max(most, p.id);
    return most + 1;
}

const RegisteredPlayer* PlayerRegister::find(int id) const {
    // The binary search needs ascending ids. It stops at the first id not below the wanted one:
    // looking for 6 among 2, 5 and 9 ends at 9, which the comparison turns into null.
    auto it = std::lower_bound(players.begin(), players.end(), id,
                               [](const RegisteredPlayer& p, int i) { return p.id < i; });
    return it != players.end() && it->id == id ? &*it : nullptr;
}

RegisteredPlayer* PlayerRegister::find(int id) {
    // as_const selects the const overload; a plain find(id) would call this one again without end.
    return const_cast<RegisteredPlayer*>(std::as_const(*this).find(id));
}

std::string playersFileName(const std::string& leagueFileName) {
    return leagueStem(leagueFileName) + ".PLY";
}

std::string playersText(const PlayerRegister& reg) {
    std::string text;
    auto line = [&text](std::initializer_list<std::string_view> parts) {
        for (std::string_view p : parts) text += p;
        text += "\r\n";
    };
    line({headerLine});
    line({"LEAGUE,", reg.leagueFile});
    line({"SEASON,", std::to_string(reg.season)});
    for (const RegisteredPlayer& p : reg.players) {
        if (p.name.empty() || p.name.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("the register cannot hold the name of player " +
                                        std::to_string(p.id));
        const std::string joined =
            p.draft ? std::to_string(p.draft->season) + "/" + std::to_string(p.draft->round) + "/" +
                          std::to_string(p.draft->pick) + "/" + std::to_string(p.draft->team)
                    : "-";
        // Gives for example "PLAYER,7,2,31,10,0,3/1/4/2,-,NAME": number 7 of team 2, aged 31, in
        // his tenth season, no import, drafted, still playing. The temporary strings live until
        // the statement ends, so the views stay valid while they are appended.
        line({"PLAYER,", std::to_string(p.id), ",", std::to_string(p.team), ",",
              std::to_string(p.age), ",", std::to_string(p.seasons), ",", p.import ? "1" : "0", ",",
              joined, ",", p.retired ? std::to_string(p.retired) : "-", ",", p.name});
    }
    return text;
}

PlayerRegister parsePlayers(std::string_view text, const std::string& fileName, int teamCount) {
    LineReader r{fileName};
    PlayerRegister reg;
    bool seenLeague = false, seenSeason = false;
    std::set<int> ids;
    // Only active players enter this set. Retired ones may share a name, as matchRosters looks up
    // active players alone.
    std::set<std::pair<int, std::string>> activeNames;
    std::size_t pos = 0;
    std::string_view line;
    while (r.next(text, pos, line)) {
        if (r.lineNumber == 1) {
            if (line != headerLine)
                r.fail("not a player register (the first line is not \"" + std::string(headerLine) +
                       "\")");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string_view> f = fields(line, 9);
        if (f[0] == "LEAGUE") {
            if (f.size() != 2) r.fail("LEAGUE takes 1 field");
            if (seenLeague) r.fail("a second LEAGUE line");
            reg.leagueFile = std::string(f[1]);
            if (!isPlainFileName(reg.leagueFile)) r.fail("the league file name is not plain");
            seenLeague = true;
        } else if (f[0] == "SEASON") {
            if (f.size() != 2) r.fail("SEASON takes 1 field");
            if (seenSeason) r.fail("a second SEASON line");
            if (!reg.players.empty()) r.fail("the SEASON line after the players");
            reg.season = static_cast<int>(r.number(f[1], 1, maxSeason, "the season"));
            seenSeason = true;
        } else if (f[0] == "PLAYER") {
            // The draft and retirement checks below compare with reg.season, so it must be known
            // first.
            if (!seenSeason) r.fail("a player before the SEASON line");
            if (f.size() != 9)
                r.fail("PLAYER takes 8 fields: number, team, age, seasons, import, how he "
                       "joined, retired, name");
            RegisteredPlayer p;
            p.id = static_cast<int>(r.number(f[1], 1, maxId, "a player number"));
            if (!ids.insert(p.id).second)
                r.fail("player number " + std::to_string(p.id) + " is given twice");
            p.team = static_cast<int>(r.number(f[2], 1, teamCount, "a team number"));
            p.age = static_cast<int>(r.number(f[3], 1, 99, "an age"));
            p.seasons = static_cast<int>(r.number(f[4], 1, 99, "the seasons"));
            p.import = r.number(f[5], 0, 1, "the import flag") == 1;
            if (f[6] != "-") {
                p.draft = readDraft(r, f[6], teamCount);
                if (p.draft->season > reg.season)
                    r.fail("a draft before season " + std::to_string(p.draft->season) +
                           ", after the register's season " + std::to_string(reg.season));
            }
            if (f[7] != "-") {
                // In season 1 the range below would run from 1 to 0, so that case is refused
                // separately. In season 5 a player may have retired after seasons 1 to 4.
                if (reg.season < 2) r.fail("a retired player in the first season");
                p.retired = static_cast<int>(
                    r.number(f[7], 1, reg.season - 1, "the last season of a retired player"));
                if (p.draft && p.draft->season > p.retired)
                    r.fail("retired before the season he was drafted for");
            }
            p.name = std::string(f[8]);
            if (p.name.empty()) r.fail("a player without a name");
            if (!textItemFault(p.name).empty())
                r.fail("the name " + quotedItem(p.name) + " cannot stand in a team file");
            if (p.active() && !activeNames.insert({p.team, p.name}).second)
                r.fail("two players of team " + std::to_string(p.team) + " are named " +
                       quotedItem(p.name));
            reg.players.push_back(std::move(p));
        } else {
            r.fail("unknown line " + quotedItem(line));
        }
    }
    if (!seenLeague) {
        r.lineNumber = std::max(r.lineNumber, 1);
        r.fail("no LEAGUE line");
    }
    if (!seenSeason) r.fail("no SEASON line");
    // The file may list players in any order, but find needs them ascending. Duplicate numbers
    // were refused above, so the order is unique.
    std::sort(reg.players.begin(), reg.players.end(),
              [](const RegisteredPlayer& a, const RegisteredPlayer& b) { return a.id < b.id; });
    return reg;
}

std::optional<PlayerRegister> readPlayers(const std::filesystem::path& dir,
                                          const std::string& leagueFileName,
                                          const LeagueFile& league) {
    const std::string name = playersFileName(leagueFileName);
    std::string text;
    // Only a missing file counts as having no register. The other failures throw, so that a
    // register which cannot be read is not mistaken for one that was never made.
    switch (readSmallRegularFile(dir / name, maxPlayersFileBytes, true, text)) {
    case SmallFileRead::read: break;
    case SmallFileRead::missing: return std::nullopt;
    case SmallFileRead::unreadable: throw DataError("Cannot read " + shownFileName(name));
    case SmallFileRead::refused:
    case SmallFileRead::tooLarge:
        throw DataError(shownFileName(name) + " is not a regular file of at most " +
                        std::to_string(maxPlayersFileBytes >> 20) + " MiB");
    }
    PlayerRegister reg = parsePlayers(text, name, league.teamCount);
    // The register's file name carries only the stem of the league file's name, so the LEAGUE line
    // has to tell which league it belongs to.
    if (upperText(reg.leagueFile) != upperText(leagueFileName))
        throw DataError(shownFileName(name) + " is the register of " +
                        shownFileName(reg.leagueFile) + ", not of " +
                        shownFileName(leagueFileName));
    return reg;
}

std::optional<RemarkCareer> remarkCareer(std::string_view remark) {
    if (!remark.starts_with("AGE ")) return std::nullopt;
    // In "AGE 31  10TH SEASON" the age ends at position 6 and the blanks at 8; the 11 characters
    // of "10TH SEASON" then make the length 19.
    std::size_t pos = 4;
    const std::optional<int> age = smallNumber(remark, pos);
    if (!age || *age < 1) return std::nullopt;
    const std::size_t afterAge = pos;
    while (pos < remark.size() && remark[pos] == ' ') ++pos;
    if (pos == afterAge) return std::nullopt;
    RemarkCareer c;
    c.age = *age;
    if (remark.substr(pos).starts_with("ROOKIE")) {
        c.seasons = 1;
        c.length = pos + 6;
        return c;
    }
    const std::size_t start = pos;
    const std::optional<int> seasons = smallNumber(remark, pos);
    if (!seasons || *seasons < 1) return std::nullopt;
    // The expected text is built from the number and compared from its first digit, so a wrong
    // suffix ("10ST") and a leading zero ("01ST") are both refused.
    const std::string expected = ordinal(*seasons) + " SEASON";
    if (!remark.substr(start).starts_with(expected)) return std::nullopt;
    c.seasons = *seasons;
    c.length = start + expected.size();
    return c;
}

std::string careerRemark(int age, int seasons) {
    return "AGE " + std::to_string(age) + "  " +
           (seasons <= 1 ? std::string("ROOKIE") : ordinal(seasons) + " SEASON");
}

std::string remarkWithCareer(const std::string& remark, int age, int seasons) {
    const std::optional<RemarkCareer> c = remarkCareer(remark);
    if (!c) return remark;
    // With age 32 and 11 seasons, "AGE 31  10TH SEASON  IMPORT" becomes "AGE 32  11TH SEASON
    // IMPORT": the tail starts at length 19.
    return careerRemark(age, seasons) + remark.substr(c->length);
}

PlayerRegister registerFromRosters(const std::string& leagueFile, int season,
                                   const std::vector<Roster>& rosters) {
    PlayerRegister reg;
    reg.leagueFile = leagueFile;
    reg.season = season;
    // Numbers run on across the teams: two rosters of 20 players get 1 to 20 and 21 to 40, already
    // in the order find requires.
    int id = 0;
    for (std::size_t t = 0; t < rosters.size(); ++t)
        for (const RosterPlayer& p : rosters[t].players)
            reg.players.push_back(playerFromRoster(p, ++id, static_cast<int>(t) + 1));
    return reg;
}

std::vector<std::vector<int>> matchRosters(PlayerRegister& reg,
                                           const std::vector<Roster>& rosters) {
    // The active players of each team by name, in register order.
    std::map<std::pair<int, std::string>, std::vector<int>> byName;
    // The team is part of the key, so a player who changed team files while p.team stayed the same
    // counts as missing from one team and new to the other.
    for (const RegisteredPlayer& p : reg.players)
        if (p.active()) byName[{p.team, p.name}].push_back(p.id);
    std::set<int> onRoster;
    std::vector<std::vector<int>> ids(rosters.size());
    std::vector<RegisteredPlayer> joined;
    int next = reg.nextId();
    for (std::size_t t = 0; t < rosters.size(); ++t) {
        const int team = static_cast<int>(t) + 1;
        for (const RosterPlayer& p : rosters[t].players) {
            // An unknown name creates an empty list here and so leads to a new number. A known one
            // gives up its first id, which is then removed so that a namesake on the same team
            // gets the next id.
            std::vector<int>& known = byName[{team, p.name}];
            if (!known.empty()) {
                ids[t].push_back(known.front());
                onRoster.insert(known.front());
                known.erase(known.begin());
                continue;
            }
            // Newcomers stay out of reg.players until the loop below is done: they are not in
            // onRoster and would be taken for players who left.
            joined.push_back(playerFromRoster(p, next, team));
            ids[t].push_back(next++);
        }
    }
    // Those no longer on their team file played their last season before this one.
    std::vector<RegisteredPlayer> kept;
    for (RegisteredPlayer& p : reg.players) {
        if (p.active() && onRoster.count(p.id) == 0) {
            if (reg.season < 2 || p.seasons < 2) continue; // he never played: gone
            // Age and seasons already count the current season, which he did not play. In season
            // 5, a player aged 31 in his tenth season is stored as retired 4, aged 30, with 9
            // seasons.
            p.retired = reg.season - 1;
            p.age -= 1;
            p.seasons -= 1;
        }
        kept.push_back(std::move(p));
    }
    // New numbers start above the highest old one, so appending the newcomers keeps the ids
    // ascending.
    kept.insert(kept.end(), joined.begin(), joined.end());
    reg.players = std::move(kept);
    return ids;
}

} // namespace duv
