/*
 * Turns a season's award winners into lines of text and back, then searches the result. awardsText
 * and parseAwards are a pair sharing the key table, the unit words and the two-decimal figures, so
 * a change to the format on one side needs the same change on the other. readSeasonAwards adds a
 * check of the file and of whose awards it holds, and leagueAwards repeats that over the complete
 * archived seasons. awardsOfPlayer and awardsOfTeam filter a list such as leagueAwards returns.
 * Nothing is cached between calls.
 */
#include "season/awards.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "common/keyboard.hpp"
#include "season/history.hpp"
#include "season/line_reader.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace duv {

using lines::fields;
using lines::LineReader;

namespace {

// Written as line one by awardsText and required there by parseAwards, so a changed text shuts out
// files already written.
constexpr std::string_view headerLine = "DUV AWARDS 1";
// The most a figure may be, in hundredths either way.
constexpr long maxFigure = 999999999;

// Indexed by the value of Award: awardKey goes from award to word, and parseAwards casts the index
// it finds here back to an award. The order must follow the enum, and a new award needs its word
// at the matching place.
constexpr std::array<std::string_view, awardKinds> keys = {
    "player", "defence", "rookie", "national", "special", "final", "all"};

// parseAwards compares with these same two words, spelled out again there.
std::string_view unitKey(AwardUnit u) {
    return u == AwardUnit::points ? "points" : "yards";
}

// "312.44", "-1.50": hundredths with two decimals.
std::string hundredths(long v) {
    // The sign comes from v and not from the whole part, which may be zero: -5 gives a = 5, cents
    // "05" and the text "-0.05".
    const long a = std::labs(v);
    std::string cents = std::to_string(a % 100);
    if (cents.size() < 2) cents.insert(0, "0");
    return (v < 0 ? "-" : "") + std::to_string(a / 100) + "." + cents;
}

// A figure as hundredths() writes it.
long parseHundredths(const LineReader& r, std::string_view t) {
    const bool negative = t.starts_with('-');
    if (negative) t.remove_prefix(1);
    const std::size_t dot = t.find('.');
    // In "312.44" the size is 6 and the dot is at 3, so exactly two decimals follow. ".50" and
    // "1.5" are refused, and so is "--1.50", since only one minus was taken off and the rest must
    // be digits.
    if (dot == std::string_view::npos || dot == 0 || t.size() - dot != 3 ||
        t.substr(0, dot).find_first_not_of("0123456789") != std::string_view::npos ||
        t.substr(dot + 1).find_first_not_of("0123456789") != std::string_view::npos)
        r.fail("a figure must be written with two decimals (312.44), not " + quotedItem(t));
    // The whole part stops at 9999999, so with 99 cents the result is at most 999999999, which is
    // maxFigure and fits a 32-bit long.
    const long whole = r.number(t.substr(0, dot), 0, maxFigure / 100, "a figure's whole part");
    const long cents = r.number(t.substr(dot + 1), 0, 99, "a figure's decimals");
    const long v = whole * 100 + cents;
    return negative ? -v : v;
}

} // namespace

// Returns the first match. The pointer leads into winners, so it ends with this object or with a
// change to that vector.
const AwardWinner* SeasonAwards::winner(Award award) const {
    for (const AwardWinner& w : winners)
        if (w.award == award && award != Award::allLeague) return &w;
    return nullptr;
}

// The pointers lead into winners as well; the places keep the order in which they are stored
// there.
std::vector<const AwardWinner*> SeasonAwards::allLeague() const {
    std::vector<const AwardWinner*> out;
    for (const AwardWinner& w : winners)
        if (w.award == Award::allLeague) out.push_back(&w);
    return out;
}

std::string awardName(Award award) {
    switch (award) {
    case Award::outstandingPlayer: return "Most outstanding player";
    case Award::defensivePlayer: return "Most outstanding defensive player";
    case Award::rookie: return "Most outstanding rookie";
    case Award::nationalPlayer: return "Most outstanding national player";
    case Award::specialTeamsPlayer: return "Most outstanding special-teams player";
    case Award::championshipGame: return "Championship game's most valuable player";
    case Award::allLeague: return "All-league team";
    }
    return "";
}

// Indexes without a range check, so the value must be one of the enumerators.
std::string_view awardKey(Award award) {
    return keys[static_cast<std::size_t>(award)];
}

std::string figureText(long figure, AwardUnit unit) {
    return hundredths(figure) + (unit == AwardUnit::points ? " points" : " yards a game");
}

std::string awardsText(const SeasonAwards& a) {
    std::string text;
    auto end = [&text] { text += "\r\n"; };
    text += headerLine;
    end();
    text += "LEAGUE," + a.leagueFile;
    end();
    text += "SEASON," + std::to_string(a.season);
    end();
    for (const AwardWinner& w : a.winners) {
        // A line break would split the record in two. Commas are allowed here because the name is
        // the last field on its line.
        if (w.name.empty() || w.name.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("an award winner's name must be one line of text");
        // The position stands in the middle of the line, where a comma would shift the figure,
        // unit and name by one field.
        if (w.position.empty() || w.position.find_first_of(",\r\n") != std::string::npos)
            throw std::invalid_argument("an award winner's position must be a code without "
                                        "commas");
        // The same limit as in parseHundredths, so a figure written here is within what can be
        // read back.
        if (std::labs(w.figure) > maxFigure)
            throw std::invalid_argument("an award's figure is beyond what the file holds");
        text += "AWARD," + std::string(awardKey(w.award)) + "," + std::to_string(w.player) + "," +
                std::to_string(w.team) + "," + w.position + "," + hundredths(w.figure) + "," +
                std::string(unitKey(w.unit)) + "," + w.name;
        end();
    }
    return text;
}

SeasonAwards parseAwards(std::string_view text, const std::string& fileName, int teamCount) {
    LineReader r{fileName};
    SeasonAwards a;
    bool seenLeague = false, seenSeason = false;
    std::array<bool, awardKinds> seen{};
    std::size_t pos = 0;
    std::string_view line;
    while (r.next(text, pos, line)) {
        // The header is tested before blank lines are skipped, so it has to be the very first
        // line.
        if (r.lineNumber == 1) {
            r.requireHeader(line, headerLine, "an awards file");
            continue;
        }
        if (line.empty()) continue;
        const std::string_view kind = line.substr(0, line.find(','));
        if (kind == "LEAGUE") {
            a.leagueFile = r.leagueLine(line, seenLeague);
        } else if (kind == "SEASON") {
            a.season = r.seasonLine(line, seenSeason);
        } else if (kind == "AWARD") {
            // Eight parts: the word AWARD and the seven fields named in the message.
            const auto f = fields(line, 8);
            if (f.size() != 8)
                r.fail("AWARD takes 7 fields: award, player, team, position, figure, unit, name");
            AwardWinner w;
            // The index found serves both as the enum value and as the place in seen.
            std::size_t k = 0;
            while (k < keys.size() && keys[k] != f[1]) ++k;
            if (k == keys.size()) r.fail("unknown award " + quotedItem(f[1]));
            w.award = static_cast<Award>(k);
            // The all-league team takes one line for each place, so only the other awards are
            // refused a second time.
            if (w.award != Award::allLeague && seen[k])
                r.fail("the award \"" + std::string(f[1]) + "\" is given twice");
            seen[k] = true;
            w.player = static_cast<int>(r.number(f[2], 0, 99999999, "a player number"));
            w.team = r.team(f[3], teamCount);
            w.position = std::string(f[4]);
            if (w.position.empty()) r.fail("the position is empty");
            w.figure = parseHundredths(r, f[5]);
            if (f[6] == "points")
                w.unit = AwardUnit::points;
            else if (f[6] == "yards")
                w.unit = AwardUnit::yards;
            else
                r.fail("the unit must be points or yards, not " + quotedItem(f[6]));
            w.name = std::string(f[7]);
            if (w.name.empty()) r.fail("the player's name is empty");
            a.winners.push_back(std::move(w));
        } else {
            r.fail("unknown line " + quotedItem(line));
        }
    }
    if (!seenLeague || !seenSeason) {
        r.lineNumber = std::max(r.lineNumber, 1);
        r.fail("the LEAGUE and SEASON lines must both be there");
    }
    return a;
}

std::optional<SeasonAwards> readSeasonAwards(const std::filesystem::path& seasonDir,
                                             const std::string& shownDir,
                                             const std::string& leagueFileName, int season,
                                             int teamCount) {
    const std::filesystem::path path = seasonDir / awardsFileName;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link does not pass for a season
    // without awards but goes on to the read, which refuses links.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return std::nullopt;
    const std::string shown = shownDir + "/" + awardsFileName;
    SeasonAwards a = parseAwards(
        readLimitedFile(path, shown, maxAwardsFileBytes, "an awards file", Links::refused), shown,
        teamCount);
    // Catches a file copied from another folder. League names are compared without regard to case,
    // the season number exactly.
    if (upperText(a.leagueFile) != upperText(leagueFileName) || a.season != season)
        throw DataError(shown + " holds the awards of season " + std::to_string(a.season) + " of " +
                        a.leagueFile + ", not of season " + std::to_string(season) + " of " +
                        leagueFileName);
    return a;
}

std::vector<SeasonAwards> leagueAwards(const std::filesystem::path& leagueDir,
                                       const std::string& leagueFileName, int teamCount) {
    std::vector<SeasonAwards> out;
    for (const ArchivedSeason& s : archivedSeasons(leagueDir, leagueFileName)) {
        if (!s.complete) continue;
        const std::string shown =
            (std::filesystem::path(historyFolderName) / s.dir.filename()).string();
        // A season without the file is passed over, but an error in one file is thrown on and ends
        // the whole listing.
        if (std::optional<SeasonAwards> a =
                readSeasonAwards(s.dir, shown, leagueFileName, s.number, teamCount))
            out.push_back(std::move(*a));
    }
    return out;
}

std::vector<AwardWon> awardsOfPlayer(const std::vector<SeasonAwards>& seasons, int player) {
    std::vector<AwardWon> out;
    // 0 marks winners the register did not know; searching for it would gather unrelated players
    // as one man.
    if (player <= 0) return out;
    for (const SeasonAwards& s : seasons)
        for (const AwardWinner& w : s.winners)
            if (w.player == player) out.push_back({s.season, w});
    return out;
}

// Goes by the team stored with the award, so an award stays with that team wherever the player
// went later.
std::vector<AwardWon> awardsOfTeam(const std::vector<SeasonAwards>& seasons, int team) {
    std::vector<AwardWon> out;
    for (const SeasonAwards& s : seasons)
        for (const AwardWinner& w : s.winners)
            if (w.team == team) out.push_back({s.season, w});
    return out;
}

} // namespace duv
