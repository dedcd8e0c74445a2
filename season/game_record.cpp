#include "season/game_record.hpp"

#include "common/datareader.hpp"
#include "common/errors.hpp"
#include "common/files.hpp"
#include "season/fingerprint.hpp"
#include "season/json_writer.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace duv {

std::string_view sideName(GameRecord::Side side) {
    return side == GameRecord::home ? "home" : "visitors";
}

void badGameRecord(std::string_view name, std::string_view where, std::string_view what) {
    throw DataError("Bad game record " + messageText(name, 256) + ": " + std::string(where) + " " +
                    std::string(what));
}

double winProbabilitySwing(const GameRecord& record, std::size_t i) {
    const auto& plays = record.plays;
    if (i >= plays.size() || !plays[i].winProbability) return 0;
    double after;
    if (i + 1 < plays.size() && plays[i + 1].winProbability) {
        after = *plays[i + 1].winProbability;
    } else {
        const int home = record.teams[GameRecord::home].score,
                  visitors = record.teams[GameRecord::visitors].score;
        after = home > visitors ? 1.0 : home == visitors ? 0.5 : 0.0;
    }
    return after - *plays[i].winProbability;
}

double winProbabilityExcitement(const GameRecord& record) {
    double sum = 0;
    for (std::size_t i = 0; i < record.plays.size(); ++i)
        sum += std::abs(winProbabilitySwing(record, i));
    return std::round(sum * 10000.0) / 10000.0;
}

// Writing a game record (the reader is game_record_reader.cpp).

namespace {

using Side = GameRecord::Side;

// A figure kept to four decimals as the shortest text that reads back as it ("0.735", "1").
char* writeDecimal(char* p, double value) {
    return std::to_chars(p, p + 32, value).ptr;
}

// The digits of 0 .. 99 in pairs.
constexpr auto digitPairs = [] {
    std::array<char, 200> digits{};
    for (std::size_t i = 0; i < 100; ++i) {
        digits[2 * i] = static_cast<char>('0' + i / 10);
        digits[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return digits;
}();

// Room a UTF-8 text takes at most as a JSON string (every byte escaped as \u00XX).
std::size_t textRoom(std::string_view text) {
    return 2 + 6 * text.size();
}

// Writes a flat item of the record straight into room made for it: fixed texts copied at
// their known length, numbers and strings without a call per piece.
struct Cursor {
    char* p;

    template <std::size_t N> void lit(const char (&text)[N]) {
        std::memcpy(p, text, N - 1);
        p += N - 1;
    }
    // Most numbers of a record are below 100: those written inline, the others by a call.
    [[gnu::always_inline]] void num(int v) {
        const auto u = static_cast<unsigned>(v); // negative ones wrap to huge
        if (u < 10) {
            *p++ = static_cast<char>('0' + u);
        } else if (u < 100) {
            std::memcpy(p, digitPairs.data() + 2 * u, 2);
            p += 2;
        } else {
            p = std::to_chars(p, p + 12, v).ptr;
        }
    }
    void boolean(bool b) {
        if (b)
            lit("true");
        else
            lit("false");
    }
    void side(Side s) {
        if (s == GameRecord::home)
            lit("\"home\"");
        else
            lit("\"visitors\"");
    }
    // A UTF-8 text as a JSON string: as it stands when it needs no escapes (most do not).
    void text(std::string_view text) {
        *p = '"';
        if (copyPlainText(p + 1, text)) {
            p += text.size() + 1;
            *p++ = '"';
        } else {
            p = JsonWriter::writeString(p, text);
        }
    }
};

void writeScore(JsonWriter& w, const GameRecord::Score& s) {
    Cursor c{w.room(320 + textRoom(s.clock) + textRoom(s.kind) + textRoom(s.scorer) +
                    textRoom(s.how) + textRoom(s.passer) + textRoom(s.text))};
    c.lit("{\"quarter\":");
    c.num(s.quarter);
    c.lit(",\"clock\":");
    c.text(s.clock);
    c.lit(",\"team\":");
    c.side(s.team);
    c.lit(",\"kind\":");
    c.text(s.kind);
    c.lit(",\"scorer\":");
    c.text(s.scorer);
    if (!s.how.empty()) {
        c.lit(",\"how\":");
        c.text(s.how);
    }
    if (!s.passer.empty()) {
        c.lit(",\"passer\":");
        c.text(s.passer);
    }
    if (s.yards) {
        c.lit(",\"yards\":");
        c.num(*s.yards);
    }
    c.lit(",\"text\":");
    c.text(s.text);
    c.lit(",\"visitorsScore\":");
    c.num(s.visitorsScore);
    c.lit(",\"homeScore\":");
    c.num(s.homeScore);
    c.lit(",\"points\":");
    c.num(s.points);
    *c.p++ = '}';
    w.commit(c.p);
}

void writePlay(JsonWriter& w, const GameRecord::Play& p) {
    std::size_t room = 640 + textRoom(p.clock) + textRoom(p.spot) + textRoom(p.offence) +
                       textRoom(p.defence) + textRoom(p.kind) + textRoom(p.firstDown);
    for (const std::string& m : p.messages) room += 1 + textRoom(m);
    for (const GameRecord::Penalty& f : p.penalties) room += 96 + textRoom(f.kind);
    for (const std::string& i : p.injuries) room += 1 + textRoom(i);
    Cursor c{w.room(room)};
    c.lit("{\"quarter\":");
    c.num(p.quarter);
    c.lit(",\"clock\":");
    c.text(p.clock);
    c.lit(",\"possession\":");
    c.side(p.possession);
    c.lit(",\"down\":");
    c.num(p.down);
    c.lit(",\"distance\":");
    c.num(p.distance);
    c.lit(",\"spot\":");
    c.text(p.spot);
    c.lit(",\"ballOn\":");
    c.num(p.ballOn);
    c.lit(",\"offence\":");
    c.text(p.offence);
    c.lit(",\"defence\":");
    c.text(p.defence);
    c.lit(",\"messages\":[");
    for (std::size_t i = 0; i < p.messages.size(); ++i) {
        if (i > 0) *c.p++ = ',';
        c.text(p.messages[i]);
    }
    c.lit("],\"gain\":");
    c.num(p.gain);
    c.lit(",\"penalties\":[");
    for (std::size_t i = 0; i < p.penalties.size(); ++i) {
        const GameRecord::Penalty& f = p.penalties[i];
        if (i > 0) *c.p++ = ',';
        c.lit("{\"kind\":");
        c.text(f.kind);
        c.lit(",\"team\":");
        c.side(f.team);
        c.lit(",\"yards\":");
        c.num(f.yards);
        c.lit(",\"accepted\":");
        c.boolean(f.accepted);
        *c.p++ = '}';
    }
    c.lit("],\"injuries\":[");
    for (std::size_t i = 0; i < p.injuries.size(); ++i) {
        if (i > 0) *c.p++ = ',';
        c.text(p.injuries[i]);
    }
    c.lit("],\"kind\":");
    c.text(p.kind);
    c.lit(",\"rushingYards\":");
    c.num(p.rushingYards);
    c.lit(",\"passingYards\":");
    c.num(p.passingYards);
    c.lit(",\"sack\":");
    c.boolean(p.sack);
    c.lit(",\"fumbleLost\":");
    c.boolean(p.fumbleLost);
    c.lit(",\"firstDown\":");
    c.text(p.firstDown);
    c.lit(",\"seconds\":");
    c.num(p.seconds);
    if (p.winProbability) {
        c.lit(",\"winProbability\":");
        c.p = writeDecimal(c.p, *p.winProbability);
    }
    *c.p++ = '}';
    w.commit(c.p);
}

// A player as playerJson (season/player_json.hpp) shapes him for a record: his name and only
// his statistics that are not 0, each a prefix made once (the quoted column name and ':') and
// the number.
void writePlayer(JsonWriter& w, const GameRecord::Player& player) {
    // Each prefix in a slot of its own, copied whole by one move of a fixed size.
    constexpr std::size_t slot = 32;
    struct Prefixes {
        std::array<std::array<char, slot>, statColumnCount + 1> text{}; // [c]: column c's
        std::array<std::size_t, statColumnCount + 1> size{};
        std::size_t longest = 32;
        Prefixes() {
            for (int c = 1; c <= statColumnCount; ++c) {
                const std::string prefix = '"' + std::string(statColumn(c).name) + "\":";
                if (prefix.size() > slot) throw std::logic_error("statistics column name too long");
                const auto i = static_cast<std::size_t>(c);
                std::memcpy(text[i].data(), prefix.data(), prefix.size());
                size[i] = prefix.size();
                longest += slot + 12; // ",-2147483648"
            }
        }
    };
    static const Prefixes prefixes;
    const auto& stats = player.stats;
    Cursor c{w.room(prefixes.longest + textRoom(player.name))};
    c.lit("{\"name\":");
    c.text(player.name);
    c.lit(",\"stats\":{");
    bool first = true;
    constexpr auto columns = static_cast<std::size_t>(statColumnCount);
    for (std::size_t col = 1; col <= columns; ++col) {
        // Most columns are 0: four at a time passed over while they are.
        if (col + 3 <= columns) {
            std::array<std::uint64_t, 2> four{};
            static_assert(sizeof four == 4 * sizeof stats[0]);
            std::memcpy(four.data(), &stats[col], sizeof four);
            if ((four[0] | four[1]) == 0) {
                col += 3;
                continue;
            }
        }
        const int v = stats[col];
        if (v == 0) continue;
        if (!first) *c.p++ = ',';
        first = false;
        std::memcpy(c.p, prefixes.text[col].data(), slot);
        c.p += prefixes.size[col];
        c.num(v);
    }
    c.lit("}}");
    w.commit(c.p);
}

// The average as nlohmann writes that double: through the writer's tenths when it is a number
// of tenths (as every record's is), else as the library writes it.
void writeAverage(JsonWriter& w, double average) {
    if (std::isfinite(average) && std::fabs(average) < 1e8) {
        const double tenths = std::round(average * 10);
        if (tenths / 10.0 == average) {
            w.tenths(static_cast<int>(tenths));
            return;
        }
    }
    const std::string text = nlohmann::json(average).dump();
    w.rawValue([&](JsonWriter& out) { out.put(text.data(), text.size()); });
}

void writeTotals(JsonWriter& w, const GameRecord::Totals& t) {
    w.beginObject(true);
    w.key("firstDowns").value(t.firstDowns);
    w.key("firstDownsRushing").value(t.firstDownsRushing);
    w.key("firstDownsPassing").value(t.firstDownsPassing);
    w.key("firstDownsPenalty").value(t.firstDownsPenalty);
    w.key("plays").value(t.plays);
    w.key("totalYards").value(t.totalYards);
    w.key("passingYards").value(t.passingYards);
    w.key("rushingYards").value(t.rushingYards);
    w.key("sacks").value(t.sacks);
    w.key("sackYardsLost").value(t.sackYardsLost);
    w.key("fumblesLost").value(t.fumblesLost);
    w.key("interceptionsThrown").value(t.interceptionsThrown);
    w.key("penalties").value(t.penalties);
    w.key("penaltyYards").value(t.penaltyYards);
    w.key("punts").value(t.punts);
    w.key("puntAverage");
    writeAverage(w, t.puntAverage);
    w.key("timeOfPossession").value(t.timeOfPossession);
    w.key("timeOfPossessionSeconds").value(t.timeOfPossessionSeconds);
    w.key("secondDownAttempts").value(t.secondDownAttempts);
    w.key("secondDownConversions").value(t.secondDownConversions);
    w.endObject();
}

} // namespace

std::string gameRecordText(const GameRecord& r, RecordLayout layout) {
    // Written straight into one buffer sized for the whole record: the record's members each on
    // a line, and each of their items (a side, a score, a team's totals, a play, a player) flat
    // on a line of its own. A play takes some 400 bytes with its texts, a player rarely more
    // than 100.
    const std::size_t expected = 8 * 1024 + 256 * r.scoring.size() + 480 * r.plays.size() +
                                 128 * (r.players[0].size() + r.players[1].size());
    std::string text;
    JsonWriter w(text, expected);
    w.beginObject(layout == RecordLayout::oneLine);
    w.key("schemaVersion").value(r.schemaVersion);
    w.key("program").value(r.program);
    if (r.seed) w.key("seed").value(*r.seed);
    w.key("league").value(r.league);
    w.key("overtime").value(r.overtime);
    w.key("quarters").value(r.quarters);
    for (Side side : {GameRecord::visitors, GameRecord::home}) {
        const GameRecord::Team& team = r.teams[side];
        w.key(sideName(side)).beginObject(true);
        w.key("name").value(team.name);
        w.key("title").value(team.title);
        w.key("statsFile").value(team.statsFile);
        w.key("score").value(team.score);
        w.key("lineScore").beginArray();
        for (int points : team.lineScore) w.value(points);
        w.endArray();
        w.endObject();
    }
    w.key("scoring").beginArray();
    for (const GameRecord::Score& s : r.scoring)
        w.rawValue([&](JsonWriter& out) { writeScore(out, s); });
    w.endArray();
    if (r.teamTotals) {
        w.key("teamTotals").beginObject();
        for (Side side : {GameRecord::visitors, GameRecord::home}) {
            w.key(sideName(side));
            writeTotals(w, (*r.teamTotals)[side]);
        }
        w.endObject();
    }
    if (r.winProbability) {
        const GameRecord::WinProbability& line = *r.winProbability;
        w.key("winProbability").beginObject(true);
        w.key("rollouts").value(line.rollouts);
        w.key("preGame").rawValue(
            [&](JsonWriter& out) { out.commit(writeDecimal(out.room(32), line.preGame)); });
        w.key("excitement").rawValue([&](JsonWriter& out) {
            out.commit(writeDecimal(out.room(32), line.excitement));
        });
        w.endObject();
    }
    w.key("plays").beginArray();
    for (const GameRecord::Play& p : r.plays)
        w.rawValue([&](JsonWriter& out) { writePlay(out, p); });
    w.endArray();
    w.key("players").beginObject();
    for (Side side : {GameRecord::visitors, GameRecord::home}) {
        w.key(sideName(side)).beginArray();
        for (const GameRecord::Player& p : r.players[side])
            w.rawValue([&](JsonWriter& out) { writePlayer(out, p); });
        w.endArray();
    }
    w.endObject();
    if (!r.statsFingerprint.empty()) w.key("statsFingerprint").value(r.statsFingerprint);
    w.endObject();
    w.put("\n", 1);
    w.finish();
    return text;
}

// A record file: refused when it is not a regular file of at most maxGameRecordBytes, or a link.
GameRecord readGameRecord(const std::filesystem::path& path) {
    return readGameRecord(
        readLimitedFile(path, path.string(), maxGameRecordBytes, "a game record", Links::refused),
        path.string());
}

} // namespace duv
