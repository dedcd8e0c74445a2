#include "game/record/game_record.hpp"

#include "common/app.hpp"
#include "common/cp437.hpp"
#include "common/rounding.hpp"
#include "common/statcolumns.hpp"
#include "game/log/recorder.hpp"
#include "game/record/json_writer.hpp"
#include "game/stats/stats_fields.hpp"
#include "game/stats/stats_output.hpp"
#include "season/fingerprint.hpp"
#include "season/player_json.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace duv {

namespace {

using Json = nlohmann::ordered_json;

// The ball's spot for side `side`: in its own half (up to midfield) or the opponent's, and the
// yards from that goal line.
struct Spot {
    bool own;
    int yards;
};
Spot spotOf(int ballOn, int side) {
    const int own = side == 2 ? 110 - ballOn : ballOn;
    return own <= 55 ? Spot{true, own} : Spot{false, 110 - own};
}

const char* sideKey(int side) {
    return side == 2 ? "home" : "visitors";
}

int columnTotal(const TeamSide& team, int column) {
    int sum = 0;
    for (int p = 1; p <= team.rosterSize(); ++p)
        sum += team.gameStats[static_cast<std::size_t>(p)][static_cast<std::size_t>(column)];
    return sum;
}

bool isScrimmage(const LoggedPlay& p) {
    return p.kind == PlayKind::run || p.kind == PlayKind::pass || p.kind == PlayKind::kneel;
}

// The defensive call as its menu names it ("" when none was made).
std::string_view defenceName(int call) {
    static constexpr std::array<std::string_view, 7> names = {
        "", "RUN", "SHORT PASS", "MED PASS", "LONG PASS", "BLITZ", "KICK"};
    return names[static_cast<std::size_t>(std::clamp(call, 0, 6))];
}

// The quarters the game went: four, or the last one a play began in when overtime was played.
int quartersPlayed(const Game& g) {
    int q = 4;
    for (const LoggedPlay& p : g.log.plays) q = std::max(q, p.quarter);
    return q;
}

// Points per quarter from the score before and after every play.
std::vector<std::array<int, 2>> lineScores(const Game& g) {
    std::vector<std::array<int, 2>> lines(static_cast<std::size_t>(quartersPlayed(g)));
    std::array<int, 2> before{};
    for (const LoggedPlay& p : g.log.plays) {
        const std::size_t q = static_cast<std::size_t>(std::clamp(p.quarter, 1, 99) - 1);
        if (q >= lines.size()) lines.resize(q + 1);
        for (std::size_t s = 0; s < 2; ++s) lines[q][s] += p.scoreAfter[s] - before[s];
        before = p.scoreAfter;
    }
    return lines;
}

Json sideJson(const Game& g, int side, const std::vector<std::array<int, 2>>& lines) {
    const auto& entry = g.leagueTeams[static_cast<std::size_t>(statsout::teamRow(g, side))];
    Json lineScore = Json::array();
    for (const auto& q : lines) lineScore.push_back(q[static_cast<std::size_t>(side - 1)]);
    return {{"name", cp437ToUtf8(entry[0])},
            {"title", cp437ToUtf8(entry[1])},
            {"statsFile", cp437ToUtf8(entry[3])},
            {"score", roundInt(g.score(side))},
            {"lineScore", std::move(lineScore)}};
}

// puntYards / punts in tenths, rounded; 0 without punts.
int puntAverageTenths(const TeamTotals& t) {
    return t.punts > 0 ? roundInt(10.0 * t.puntYards / t.punts) : 0;
}

constexpr const char* firstDownBy[] = {"", "rushing", "passing", "penalty"};

Json totalsJson(const TeamTotals& t) {
    const double average = static_cast<double>(puntAverageTenths(t)) / 10.0;
    return {{"firstDowns", t.firstDowns},
            {"firstDownsRushing", t.firstDownsRushing},
            {"firstDownsPassing", t.firstDownsPassing},
            {"firstDownsPenalty", t.firstDownsPenalty},
            {"plays", t.plays},
            {"totalYards", t.totalYards},
            {"passingYards", t.passingYards},
            {"rushingYards", t.rushingYards},
            {"sacks", t.sacks},
            {"sackYardsLost", t.sackYardsLost},
            {"fumblesLost", t.fumblesLost},
            {"interceptionsThrown", t.interceptionsThrown},
            {"penalties", t.penalties},
            {"penaltyYards", t.penaltyYards},
            {"punts", t.punts},
            {"puntAverage", average},
            {"timeOfPossession", recordClockText(t.timeOfPossession)},
            {"timeOfPossessionSeconds", t.timeOfPossession},
            {"secondDownAttempts", t.secondDownAttempts},
            {"secondDownConversions", t.secondDownConversions}};
}

Json playJson(const GameLog& log, const LoggedPlay& p) {
    Json penalties = Json::array();
    for (std::uint32_t i = 0; i < p.penalties.count; ++i) {
        const LoggedPenalty& f = log.penalties[p.penalties.first + i];
        penalties.push_back({{"kind", cp437ToUtf8(log.word(f.kind))},
                             {"team", sideKey(f.team)},
                             {"yards", f.yards},
                             {"accepted", f.accepted}});
    }
    Json messages = Json::array();
    for (std::uint32_t i = 0; i < p.messages.count; ++i)
        messages.push_back(cp437ToUtf8(log.message(p.messages.first + i)));
    Json injuries = Json::array();
    for (std::uint32_t i = 0; i < p.injuries.count; ++i)
        injuries.push_back(cp437ToUtf8(log.word(log.injuries[p.injuries.first + i])));
    return {{"quarter", p.quarter},
            {"clock", recordClockText(p.elapsed)},
            {"possession", sideKey(p.possession)},
            {"down", p.down},
            {"distance", p.distance},
            {"spot", spotText(p.ballOn, p.possession)},
            {"ballOn", p.ballOn},
            {"offence", cp437ToUtf8(log.word(p.offence))},
            {"defence", defenceName(p.defenceCall)},
            {"messages", std::move(messages)},
            {"gain", p.gain},
            {"penalties", std::move(penalties)},
            {"injuries", std::move(injuries)},
            {"kind", playKindName(p.kind)},
            {"rushingYards", p.rushingYards},
            {"passingYards", p.passingYards},
            {"sack", p.sack},
            {"fumbleLost", p.fumbleLost},
            {"firstDown", firstDownBy[std::clamp(p.firstDown, 0, 3)]},
            {"seconds", p.seconds}};
}

Json playersJson(const Game& g, int side) {
    const TeamSide& team = g.side(side);
    Json players = Json::array();
    for (int p = 1; p <= team.rosterSize(); ++p)
        players.push_back(playerJson(team.playerText[static_cast<std::size_t>(p)][1],
                                     team.gameStats[static_cast<std::size_t>(p)],
                                     StatsListed::nonZero));
    return players;
}

// A short word of the program's own (at most 15 bytes, no escapes), kept padded so that it is
// copied by one move of a fixed size.
struct Word {
    std::array<char, 16> text{};
    std::size_t size = 0;
    constexpr Word() = default;
    constexpr Word(std::string_view s) : size(s.size()) {
        for (std::size_t i = 0; i < s.size() && i < text.size(); ++i) text[i] = s[i];
    }
};
template <std::size_t N>
constexpr std::array<Word, N> words(const std::array<std::string_view, N>& s) {
    std::array<Word, N> w{};
    for (std::size_t i = 0; i < N; ++i) w[i] = Word(s[i]);
    return w;
}
constexpr std::array<Word, 2> sideWords = {Word{"visitors"}, Word{"home"}};
constexpr auto defenceWords =
    words<7>({"", "RUN", "SHORT PASS", "MED PASS", "LONG PASS", "BLITZ", "KICK"});
constexpr auto kindWords = words<7>(
    {playKindName(PlayKind::run), playKindName(PlayKind::pass), playKindName(PlayKind::kneel),
     playKindName(PlayKind::kickOff), playKindName(PlayKind::punt),
     playKindName(PlayKind::fieldGoal), playKindName(PlayKind::convert)});
constexpr auto firstDownWords = words<4>({"", "rushing", "passing", "penalty"});

const Word& sideWord(int side) {
    return sideWords[side == 2 ? 1 : 0];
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
    // A word of the program's own: its 16 bytes copied, the pointer moved on by its size.
    void word(const Word& w) {
        *p++ = '"';
        std::memcpy(p, w.text.data(), w.text.size());
        p += w.size;
        *p++ = '"';
    }
    // A text that needs no escapes (the program's own words, or one plainText found so).
    void plain(std::string_view text) {
        *p++ = '"';
        std::memcpy(p, text.data(), text.size());
        p += text.size();
        *p++ = '"';
    }
    // Code page 437 text as a JSON string of its UTF-8 (cp437ToUtf8 and the JSON escapes);
    // `isPlain`: plainText(text), known beforehand.
    void text437(std::string_view text, bool isPlain) {
        if (isPlain)
            plain(text);
        else
            p = JsonWriter::writeString(p, cp437ToUtf8(text));
    }
    void text437(std::string_view text) { text437(text, plainText(text)); }
    // "m:ss" of the seconds gone in the quarter.
    void clock(int elapsed) {
        const int m = elapsed / 60, sec = elapsed % 60;
        *p++ = '"';
        num(m);
        *p++ = ':';
        *p++ = static_cast<char>('0' + sec / 10);
        *p++ = static_cast<char>('0' + sec % 10);
        *p++ = '"';
    }
};

// Room a code page 437 text takes at most as a JSON string: as it stands when plain, else 3
// bytes of UTF-8 a character, escaped 6.
std::size_t textRoom(std::string_view text, bool isPlain) {
    return 2 + (isPlain ? 1 : 18) * text.size();
}

// Whether the log's two texts hold only plain text (plainText): then each of the texts kept
// in them is written as it stands.
struct PlainLog {
    bool messages, words;
    explicit PlainLog(const GameLog& log)
        : messages(plainText(log.text)), words(plainText(log.words)) {}
};

void writePlay(JsonWriter& w, const GameLog& log, const PlainLog& plain, const LoggedPlay& p) {
    const std::string_view offence = log.word(p.offence);
    // The messages stand one after another in the log: their room (textRoom of each and a
    // comma) reckoned from all their bytes at once.
    std::size_t room = 640 + textRoom(offence, plain.words) + 3 * p.messages.count +
                       (plain.messages ? 1 : 18) * log.messagesSize(p.messages);
    for (std::uint32_t i = 0; i < p.penalties.count; ++i)
        room += 96 + textRoom(log.word(log.penalties[p.penalties.first + i].kind), plain.words);
    for (std::uint32_t i = 0; i < p.injuries.count; ++i)
        room += 1 + textRoom(log.word(log.injuries[p.injuries.first + i]), plain.words);
    Cursor c{w.room(room)};
    c.lit("{\"quarter\":");
    c.num(p.quarter);
    c.lit(",\"clock\":");
    c.clock(p.elapsed);
    c.lit(",\"possession\":");
    c.word(sideWord(p.possession));
    c.lit(",\"down\":");
    c.num(p.down);
    c.lit(",\"distance\":");
    c.num(p.distance);
    c.lit(",\"spot\":\"");
    const Spot spot = spotOf(p.ballOn, p.possession);
    if (spot.own)
        c.lit("own ");
    else
        c.lit("opp ");
    c.num(spot.yards);
    c.lit("\",\"ballOn\":");
    c.num(p.ballOn);
    c.lit(",\"offence\":");
    c.text437(offence, plain.words);
    c.lit(",\"defence\":");
    c.word(defenceWords[static_cast<std::size_t>(std::clamp(p.defenceCall, 0, 6))]);
    c.lit(",\"messages\":[");
    for (std::uint32_t i = 0; i < p.messages.count; ++i) {
        if (i > 0) *c.p++ = ',';
        c.text437(log.message(p.messages.first + i), plain.messages);
    }
    c.lit("],\"gain\":");
    c.num(p.gain);
    c.lit(",\"penalties\":[");
    for (std::uint32_t i = 0; i < p.penalties.count; ++i) {
        const LoggedPenalty& f = log.penalties[p.penalties.first + i];
        if (i > 0) *c.p++ = ',';
        c.lit("{\"kind\":");
        c.text437(log.word(f.kind), plain.words);
        c.lit(",\"team\":");
        c.word(sideWord(f.team));
        c.lit(",\"yards\":");
        c.num(f.yards);
        c.lit(",\"accepted\":");
        c.boolean(f.accepted);
        *c.p++ = '}';
    }
    c.lit("],\"injuries\":[");
    for (std::uint32_t i = 0; i < p.injuries.count; ++i) {
        if (i > 0) *c.p++ = ',';
        c.text437(log.word(log.injuries[p.injuries.first + i]), plain.words);
    }
    c.lit("],\"kind\":");
    c.word(kindWords[static_cast<std::size_t>(p.kind)]);
    c.lit(",\"rushingYards\":");
    c.num(p.rushingYards);
    c.lit(",\"passingYards\":");
    c.num(p.passingYards);
    c.lit(",\"sack\":");
    c.boolean(p.sack);
    c.lit(",\"fumbleLost\":");
    c.boolean(p.fumbleLost);
    c.lit(",\"firstDown\":");
    c.word(firstDownWords[static_cast<std::size_t>(std::clamp(p.firstDown, 0, 3))]);
    c.lit(",\"seconds\":");
    c.num(p.seconds);
    *c.p++ = '}';
    w.commit(c.p);
}

void writeScore(JsonWriter& w, const GameLog& log, const PlainLog& plain, const LoggedScore& s) {
    const std::string_view kind = log.word(s.kind), scorer = log.word(s.scorer),
                           text = log.word(s.text);
    Cursor c{w.room(256 + textRoom(kind, plain.words) + textRoom(scorer, plain.words) +
                    textRoom(text, plain.words))};
    c.lit("{\"quarter\":");
    c.num(s.quarter);
    c.lit(",\"clock\":");
    c.clock(s.elapsed);
    c.lit(",\"team\":");
    c.word(sideWord(s.team));
    c.lit(",\"kind\":"); // the program's own word, not converted
    if (plain.words || plainText(kind))
        c.plain(kind);
    else
        c.p = JsonWriter::writeString(c.p, kind);
    c.lit(",\"scorer\":");
    c.text437(scorer, plain.words || plainText(scorer));
    c.lit(",\"text\":");
    c.text437(text, plain.words || plainText(text));
    c.lit(",\"visitorsScore\":");
    c.num(s.visitors);
    c.lit(",\"homeScore\":");
    c.num(s.home);
    c.lit(",\"points\":");
    c.num(s.points);
    *c.p++ = '}';
    w.commit(c.p);
}

// A player as playerJson shapes him for a record: his name and only his statistics that are
// not 0, each a prefix made once (the quoted column name and ':') and the number.
void writePlayer(JsonWriter& w, std::string_view name, const PlayerStatRow& stats) {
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
                longest += slot + 7; // ",-32768"
            }
        }
    };
    static const Prefixes prefixes;
    const bool plainName = plainText(name);
    Cursor c{w.room(prefixes.longest + textRoom(name, plainName))};
    c.lit("{\"name\":");
    c.text437(name, plainName);
    c.lit(",\"stats\":{");
    bool first = true;
    constexpr auto columns = static_cast<std::size_t>(statColumnCount);
    for (std::size_t col = 1; col <= columns; ++col) {
        // Most columns are 0: four at a time passed over while they are.
        if (col + 3 <= columns) {
            std::uint64_t four = 0;
            static_assert(sizeof four == 4 * sizeof stats[0]);
            std::memcpy(&four, &stats[col], sizeof four);
            if (four == 0) {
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

} // namespace

std::string spotText(int ballOn, int side) {
    const Spot spot = spotOf(ballOn, side);
    return (spot.own ? "own " : "opp ") + std::to_string(spot.yards);
}

std::string recordClockText(int elapsed) {
    const int m = elapsed / 60, s = elapsed % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

namespace {

// The totals of both sides, from one pass over the plays.
std::array<TeamTotals, 2> bothTeamTotals(const Game& g) {
    std::array<TeamTotals, 2> both{};
    std::array<int, 2> scoreBefore{};
    const auto sideIndex = [](int side) { return static_cast<std::size_t>(side - 1); };
    for (const LoggedPlay& p : g.log.plays) {
        const std::array<int, 2> points = {p.scoreAfter[0] - scoreBefore[0],
                                           p.scoreAfter[1] - scoreBefore[1]};
        scoreBefore = p.scoreAfter;
        for (std::uint32_t i = 0; i < p.penalties.count; ++i)
            if (const LoggedPenalty& f = g.log.penalties[p.penalties.first + i]; f.accepted) {
                TeamTotals& t = both[sideIndex(f.team)]; // 1 or 2, as recorded
                ++t.penalties;
                t.penaltyYards += f.yards;
            }
        const bool firstDown = p.firstDown != 0 && (p.firstDownTeam == 1 || p.firstDownTeam == 2);
        if (firstDown) {
            TeamTotals& t = both[sideIndex(p.firstDownTeam)];
            ++t.firstDowns;
            if (p.firstDown == 1) ++t.firstDownsRushing;
            if (p.firstDown == 2) ++t.firstDownsPassing;
            if (p.firstDown == 3) ++t.firstDownsPenalty;
        }
        if (p.possession != 1 && p.possession != 2) continue;
        TeamTotals& t = both[sideIndex(p.possession)];
        t.timeOfPossession += p.seconds;
        if (p.fumbleLost) ++t.fumblesLost;
        if (p.sack) {
            ++t.sacks;
            t.sackYardsLost -= p.gain;
        }
        if (!isScrimmage(p)) continue;
        ++t.plays;
        if (p.down == 2) {
            ++t.secondDownAttempts;
            // Converted: a first down, or a touchdown scored by the offence on the play.
            if ((firstDown && p.firstDownTeam == p.possession) ||
                points[sideIndex(p.possession)] >= 6)
                ++t.secondDownConversions;
        }
    }
    for (int side : {1, 2}) {
        TeamTotals& t = both[sideIndex(side)];
        const TeamSide& own = g.side(side);
        t.passingYards = columnTotal(own, stat::passYards);
        t.rushingYards = columnTotal(own, stat::rushYards);
        t.totalYards = t.passingYards + t.rushingYards;
        t.interceptionsThrown = columnTotal(own, stat::passIntercepted);
        t.punts = columnTotal(own, stat::punts);
        t.puntYards = columnTotal(own, stat::puntYards);
    }
    return both;
}

} // namespace

TeamTotals teamTotals(const Game& g, int side) {
    return bothTeamTotals(g)[side == 2 ? 1 : 0];
}

nlohmann::ordered_json gameRecord(Game& g) {
    finishLog(g);
    const auto lines = lineScores(g);
    Json record = {{"schemaVersion", 1}, {"program", versionText("duv")}};
    if (g.log.seed) record["seed"] = *g.log.seed;
    const std::size_t league = static_cast<std::size_t>(std::max(1, roundInt(g.leagueNumber)));
    record["league"] =
        league <= g.leagueFileNames.size() ? cp437ToUtf8(g.leagueFileNames[league - 1]) : "";
    record["overtime"] = g.overtimeRule != 0;
    record["quarters"] = static_cast<int>(lines.size());
    record["visitors"] = sideJson(g, 1, lines);
    record["home"] = sideJson(g, 2, lines);
    Json scoring = Json::array();
    for (const LoggedScore& s : g.log.scoring)
        scoring.push_back({{"quarter", s.quarter},
                           {"clock", recordClockText(s.elapsed)},
                           {"team", sideKey(s.team)},
                           {"kind", g.log.word(s.kind)},
                           {"scorer", cp437ToUtf8(g.log.word(s.scorer))},
                           {"text", cp437ToUtf8(g.log.word(s.text))},
                           {"visitorsScore", s.visitors},
                           {"homeScore", s.home},
                           {"points", s.points}});
    record["scoring"] = std::move(scoring);
    record["teamTotals"] = {{"visitors", totalsJson(teamTotals(g, 1))},
                            {"home", totalsJson(teamTotals(g, 2))}};
    Json plays = Json::array();
    for (const LoggedPlay& p : g.log.plays) plays.push_back(playJson(g.log, p));
    record["plays"] = std::move(plays);
    record["players"] = {{"visitors", playersJson(g, 1)}, {"home", playersJson(g, 2)}};
    record["statsFingerprint"] = statsFingerprint(statsFileText(g));
    return record;
}

std::string gameRecordText(Game& g, std::string_view statsFingerprintText) {
    // Written straight into one buffer sized for a whole game's record, with no JSON object
    // built on the way: the record's members each on a line, and each of their items (a side,
    // a score, a team's totals, a play, a player) flat on a line of its own.
    finishLog(g);
    const auto lines = lineScores(g);
    // Room for the whole record, reckoned from the log: a play takes some 330 bytes besides
    // its texts, a player rarely more than 100.
    const std::size_t players =
        static_cast<std::size_t>(g.side(1).rosterSize() + g.side(2).rosterSize());
    const std::size_t expected = 8 * 1024 + 256 * g.log.scoring.size() + 400 * g.log.plays.size() +
                                 g.log.text.size() + g.log.words.size() + 128 * players;
    std::string text;
    JsonWriter w(text, expected);
    w.beginObject();
    w.key("schemaVersion").value(1);
    w.key("program").value(versionText("duv"));
    if (g.log.seed) w.key("seed").value(static_cast<std::uint64_t>(*g.log.seed));
    const std::size_t league = static_cast<std::size_t>(std::max(1, roundInt(g.leagueNumber)));
    w.key("league").value(
        league <= g.leagueFileNames.size() ? cp437ToUtf8(g.leagueFileNames[league - 1]) : "");
    w.key("overtime").value(g.overtimeRule != 0);
    w.key("quarters").value(static_cast<int>(lines.size()));
    for (int side : {1, 2}) {
        const auto& entry = g.leagueTeams[static_cast<std::size_t>(statsout::teamRow(g, side))];
        w.key(sideKey(side)).beginObject(true);
        w.key("name").value(cp437ToUtf8(entry[0]));
        w.key("title").value(cp437ToUtf8(entry[1]));
        w.key("statsFile").value(cp437ToUtf8(entry[3]));
        w.key("score").value(roundInt(g.score(side)));
        w.key("lineScore").beginArray();
        for (const auto& q : lines) w.value(q[static_cast<std::size_t>(side - 1)]);
        w.endArray();
        w.endObject();
    }
    w.key("scoring").beginArray();
    const PlainLog plain(g.log);
    for (const LoggedScore& s : g.log.scoring)
        w.rawValue([&](JsonWriter& out) { writeScore(out, g.log, plain, s); });
    w.endArray();
    w.key("teamTotals").beginObject();
    const std::array<TeamTotals, 2> totals = bothTeamTotals(g);
    for (int side : {1, 2}) {
        const TeamTotals& t = totals[static_cast<std::size_t>(side - 1)];
        w.key(sideKey(side)).beginObject(true);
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
        w.key("puntAverage").tenths(puntAverageTenths(t));
        w.key("timeOfPossession").value(recordClockText(t.timeOfPossession));
        w.key("timeOfPossessionSeconds").value(t.timeOfPossession);
        w.key("secondDownAttempts").value(t.secondDownAttempts);
        w.key("secondDownConversions").value(t.secondDownConversions);
        w.endObject();
    }
    w.endObject();
    w.key("plays").beginArray();
    for (const LoggedPlay& p : g.log.plays)
        w.rawValue([&](JsonWriter& out) { writePlay(out, g.log, plain, p); });
    w.endArray();
    // Each player as playerJson (season/player_json.hpp) shapes him for a record.
    w.key("players").beginObject();
    for (int side : {1, 2}) {
        const TeamSide& team = g.side(side);
        w.key(sideKey(side)).beginArray();
        for (int p = 1; p <= team.rosterSize(); ++p)
            w.rawValue([&](JsonWriter& out) {
                writePlayer(out, team.playerText[static_cast<std::size_t>(p)][1],
                            team.gameStats[static_cast<std::size_t>(p)]);
            });
        w.endArray();
    }
    w.endObject();
    if (statsFingerprintText.empty())
        w.key("statsFingerprint").value(statsFingerprint(statsFileText(g)));
    else
        w.key("statsFingerprint").value(statsFingerprintText);
    w.endObject();
    w.put("\n", 1);
    w.finish();
    return text;
}

} // namespace duv
