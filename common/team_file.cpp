#include "common/team_file.hpp"

#include "common/datareader.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace duv {

namespace {

// The five texts of a player in the file's order, with the names the messages use.
struct PlayerText {
    std::string RosterPlayer::*field;
    const char* what;
};
constexpr std::array<PlayerText, 5> playerTexts = {
    {{&RosterPlayer::jersey, "jersey"},
     {&RosterPlayer::name, "name"},
     {&RosterPlayer::firstPosition, "first position"},
     {&RosterPlayer::secondPosition, "second position"},
     {&RosterPlayer::remark, "remark"}}};

// The shortest plain decimal that reads back as `value`: std::to_chars gives the fewest digits
// that round-trip, and the fixed form keeps out the exponent the readers do not take.
void appendNumber(std::string& out, float value) {
    char buf[64]; // the longest, the smallest subnormal: "-0." and 44 zeros before its digit
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out.append(buf, written.ptr);
}

void appendLineEnd(std::string& out) {
    out += "\r\n";
}

// Why the reader cannot give `text` back as a text item, or nothing.
std::string textFault(std::string_view text) {
    if (std::string_view fault = textItemFault(text); !fault.empty()) return std::string(fault);
    // An item that starts with the end-of-file mark is read as the end of the file.
    if (!text.empty() && text.front() == '\x1a') return "begins with an end-of-file mark";
    return {};
}

} // namespace

Roster readRoster(DataReader& in) {
    const int n = in.readInt(1, maxPlayers, "number of players");
    Roster roster;
    roster.players.resize(static_cast<std::size_t>(n));
    for (RosterPlayer& player : roster.players)
        for (const PlayerText& text : playerTexts) player.*text.field = in.readText();
    for (RosterPlayer& player : roster.players)
        for (int c = 1; c <= ratingColumns; ++c) player.ratings[c] = in.readNumber();
    for (int k = 1; k <= specialistCount; ++k)
        roster.specialists[k] = in.readInt16("a specialist number");
    roster.formation = in.readNumber();
    roster.penaltyTendency = in.readNumber();
    roster.runBias = in.readNumber();
    return roster;
}

Roster readRoster(const std::filesystem::path& file) {
    DataReader in(file, file.filename().string());
    return readRoster(in);
}

std::string rosterFault(const Roster& roster) {
    const std::size_t n = roster.players.size();
    if (n < 1 || n > static_cast<std::size_t>(maxPlayers))
        return "the player count " + std::to_string(n) + " is outside 1.." +
               std::to_string(maxPlayers);
    for (std::size_t p = 0; p < n; ++p) {
        const RosterPlayer& player = roster.players[p];
        const std::string who = "player " + std::to_string(p + 1) + "'s ";
        for (const PlayerText& text : playerTexts)
            if (std::string fault = textFault(player.*text.field); !fault.empty())
                return who + text.what + " " + fault;
        for (int c = 1; c <= ratingColumns; ++c)
            if (!std::isfinite(player.ratings[c]))
                return who + "rating " + std::to_string(c) + " is not a finite number";
    }
    if (!std::isfinite(roster.formation)) return "the formation is not a finite number";
    if (!std::isfinite(roster.penaltyTendency))
        return "the penalty tendency is not a finite number";
    if (!std::isfinite(roster.runBias)) return "the run bias is not a finite number";
    return {};
}

std::string rosterText(const Roster& roster) {
    if (std::string fault = rosterFault(roster); !fault.empty())
        throw std::invalid_argument("the team file cannot hold this roster: " + fault);
    std::string out;
    out.reserve(roster.players.size() * 250);
    out += std::to_string(roster.players.size());
    appendLineEnd(out);
    for (const RosterPlayer& player : roster.players)
        for (const PlayerText& text : playerTexts) {
            out += textItem(player.*text.field);
            appendLineEnd(out);
        }
    for (const RosterPlayer& player : roster.players) {
        for (int c = 1; c <= ratingColumns; ++c) {
            if (c > 1) out += ',';
            appendNumber(out, player.ratings[c]);
        }
        appendLineEnd(out);
    }
    for (int k = 1; k <= specialistCount; ++k) {
        if (k > 1) out += ',';
        out += std::to_string(roster.specialists[k]);
    }
    appendLineEnd(out);
    appendNumber(out, roster.formation);
    out += ',';
    appendNumber(out, roster.penaltyTendency);
    out += ',';
    appendNumber(out, roster.runBias);
    appendLineEnd(out);
    return out;
}

} // namespace duv
