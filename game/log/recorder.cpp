/*
 * Builds the game log while the game is played: plays, message lines, scores, penalties and
 * injuries. startPlay appends a play when a down or a separate kick begins, and the later record
 * functions add to the last play in the list, so they must be called in the order things happen on
 * the field. A down is logged as a run with downOpen set; the calls, or a punt or field goal, then
 * settle its kind and clear the flag. Screen text gathers in one buffer that endLine cuts into
 * messages of the current play.
 */
#include "game/log/recorder.hpp"

#include "common/rounding.hpp"

namespace duv {

namespace {

// The play the game is in, or nothing before the first one.
LoggedPlay* current(Game& g) {
    return g.log.on && !g.log.plays.empty() ? &g.log.plays.back() : nullptr;
}

// The message line in hand, its trailing blanks cut, becomes the last play's next message; a
// blank line, or one before the first play, is dropped.
void endLine(GameLog& log) {
    // With lineStart 100 and "GAIN OF 4  " in hand, the size is 111 and the trimmed end 109: 109
    // is stored as the message's end and becomes the next lineStart. Storing ends is enough,
    // because each message begins where the one before it stopped.
    std::size_t end = log.text.size();
    if (end == log.lineStart) return; // no line in hand
    const std::string_view text = log.text;
    while (end > log.lineStart && text[end - 1] == ' ') --end;
    if (end > log.lineStart && !log.plays.empty()) {
        log.messageEnds.push_back(static_cast<std::uint32_t>(end));
        LoggedRange& messages = log.plays.back().messages;
        if (messages.count == 0)
            messages.first = static_cast<std::uint32_t>(log.messageEnds.size() - 1);
        ++messages.count;
        log.lineStart = end;
    }
    // Drops the trailing blanks of a stored line, or the whole line when nothing was stored.
    log.text.cut(log.lineStart);
}

// Visitors first, home second, so a team's score is at its side number less 1.
std::array<int, 2> scoreNow(const Game& g) {
    return {roundInt(g.visitorScore), roundInt(g.homeScore)};
}

// A new play: what stands on the field before it.
void startPlay(Game& g, PlayKind kind, bool isDown) {
    GameLog& log = g.log;
    // Must come before the new play is appended, or the line in hand would be credited to the
    // wrong play.
    endLine(log);
    const std::array<int, 2> score = scoreNow(g);
    // Points made during the previous play are in the score by now; finishLog does the same for
    // the last play, which has no successor.
    if (!log.plays.empty()) log.plays.back().scoreAfter = score;
    if (g.keepPlayStates) g.playStates.push_back(static_cast<const GameState&>(g));
    LoggedPlay& p = log.plays.emplace_back();
    p.kind = kind;
    // A play after the clock ended the game (the convert and kick-off after a touchdown on
    // the last play) belongs to the last quarter, at its end.
    const bool afterTheEnd = g.gameOverFlag == 1 && log.lastQuarter > 0;
    p.quarter = afterTheEnd ? log.lastQuarter : roundInt(g.quarter);
    p.elapsed = afterTheEnd ? 900 : roundInt(g.quarterElapsed);
    p.possession = g.offense();
    p.down = isDown ? roundInt(g.down) : 0;
    p.distance = isDown ? roundInt(g.yardsToGo) : 0;
    p.ballOn = g.ballOn;
    p.scoreAfter = score;
    // Penalties and injuries are added to the last play only, so each play's entries stand
    // together from this index on.
    p.penalties.first = static_cast<std::uint32_t>(log.penalties.size());
    p.injuries.first = static_cast<std::uint32_t>(log.injuries.size());
    log.downOpen = isDown;
    log.lastQuarter = p.quarter;
}

// The defensive call, 0 when none was made.
int defenceCall(int call) {
    return call >= 1 && call <= 6 ? call : 0;
}

PlayKind kickKind(int kickType) {
    switch (kickType) {
    case 1: return PlayKind::kickOff;
    case 2: return PlayKind::punt;
    case 3: return PlayKind::fieldGoal;
    default: return PlayKind::convert;
    }
}

} // namespace

void detail::sayShown(Game& g, std::string_view text) {
    g.io.screen.print(text);
    if (g.log.on) g.log.text += text;
}

// The number is formatted once, so the screen and the log get the same characters.
void detail::sayNumberShown(Game& g, double value) {
    char buf[numberTextMax];
    const std::string_view text(buf, static_cast<std::size_t>(formatNumber(value, buf)));
    g.io.screen.print(text);
    if (g.log.on) g.log.text += text;
}

void sayLine(Game& g, std::string_view text) {
    g.io.screen.printLine(text);
    if (!g.log.on) return;
    g.log.text += text;
    endLine(g.log);
}

void detail::recordMessageBreakLogged(Game& g) {
    endLine(g.log);
}

void recordGameStart(Game& g) {
    // Emptied even when logging is off, so nothing of an earlier game remains.
    g.log.clear();
    g.playStates.clear();
    g.winProbabilities.clear();
    // Room for a whole game's plays (some 150 to 200) and their messages.
    if (g.log.on) {
        g.log.plays.reserve(256);
        g.log.messageEnds.reserve(512);
        g.log.text.reserve(32 * 1024);
        g.log.words.reserve(4 * 1024);
        g.log.penalties.reserve(64);
        g.log.injuries.reserve(16);
    }
}

void detail::recordDownStartLogged(Game& g) {
    startPlay(g, PlayKind::run, true);
}

void detail::recordCallsLogged(Game& g) {
    LoggedPlay* p = current(g);
    // Once the down has been named, a further call changes nothing.
    if (p == nullptr || !g.log.downOpen) return;
    const int play = g.offensivePlay;
    if (g.kneelTaken == 1) {
        p->kind = PlayKind::kneel;
        p->offence = g.log.keep("KNEEL");
        g.log.downOpen = false;
        return;
    }
    if (g.qbSneakCalled == 1) {
        p->kind = PlayKind::run;
        p->offence = g.log.keep("QB SNEAK");
    } else if (play >= 1 && play <= 22) {
        // Plays 1 to 8 are runs, 9 to 22 passes.
        p->kind = play <= 8 ? PlayKind::run : PlayKind::pass;
        p->offence = g.log.keep(g.tables.playName[static_cast<std::size_t>(play)]);
    } else {
        // downOpen stays set here, which lets recordKickLogged turn this same down into the punt
        // or field goal.
        return; // a kick: named when it starts
    }
    p->defenceCall = defenceCall(g.defensiveCall);
    g.log.downOpen = false;
}

void detail::recordKickLogged(Game& g, int kickType) {
    const PlayKind kind = kickKind(kickType);
    LoggedPlay* p = current(g);
    if (p != nullptr && g.log.downOpen && (kickType == 2 || kickType == 3)) {
        // The down's own play.
        p->kind = kind;
        p->offence = g.log.keep(kickType == 2 ? "PUNT" : "FIELD GOAL");
        p->defenceCall = defenceCall(g.defensiveCall);
        g.log.downOpen = false;
        return;
    }
    // Kick-offs and converts, and any kick with no down open, become plays of their own with down
    // and distance 0.
    startPlay(g, kind, false);
}

void recordScore(Game& g, int team, std::string_view kind, std::string_view scorer,
                 std::string_view text, const ScoreDetail& detail) {
    if (!g.log.on) return;
    GameLog& log = g.log;
    LoggedScore s;
    const std::array<int, 2> now = scoreNow(g);
    const std::array<int, 2> before =
        log.scoring.empty()
            ? std::array<int, 2>{}
            : std::array<int, 2>{log.scoring.back().visitors, log.scoring.back().home};
    s.team = team == 2 ? 2 : 1;
    // The score must already include the new points: if the last entry stood at 7-3 and it is now
    // 7-10, team 2 gets 10 - 3 = 7. The first score is measured from 0-0.
    s.points =
        now[static_cast<std::size_t>(s.team - 1)] - before[static_cast<std::size_t>(s.team - 1)];
    // Points belong to the quarter their play began in; a play that ran the quarter out
    // scores at its end.
    const int q = roundInt(g.quarter);
    s.quarter = log.lastQuarter > 0 ? log.lastQuarter : q;
    // A play begun in quarter 2 that scores once the game is in quarter 3 is entered as quarter 2,
    // elapsed 900.
    s.elapsed = q == s.quarter ? roundInt(g.quarterElapsed) : 900;
    s.kind = log.keep(kind);
    s.scorer = log.keep(scorer);
    s.text = log.keep(text);
    s.how = log.keep(detail.how);
    s.passer = log.keep(detail.passer);
    s.yards = detail.yards;
    s.visitors = now[0];
    s.home = now[1];
    log.scoring.push_back(std::move(s));
}

void recordPenalty(Game& g, std::string_view kind, int team, int yards, bool accepted) {
    // With no play yet, or logging off, the penalty is dropped.
    if (LoggedPlay* p = current(g)) {
        g.log.penalties.push_back({g.log.keep(kind), team == 2 ? 2 : 1, yards, accepted});
        ++p->penalties.count;
    }
}

void detail::recordFirstDownLogged(Game& g, int team, bool byPenalty) {
    LoggedPlay* p = current(g);
    if (p == nullptr) return;
    p->firstDownTeam = team;
    const bool rushing = p->kind == PlayKind::run ||
                         (g.offensivePlay >= 1 && g.offensivePlay <= 8); // a forced run too
    // 3 is by penalty, 1 by rushing, 2 otherwise; a penalty takes precedence over the kind of
    // play.
    p->firstDown = byPenalty ? 3 : rushing ? 1 : 2;
}

void recordInjury(Game& g, std::string_view name) {
    if (LoggedPlay* p = current(g)) {
        g.log.injuries.push_back(g.log.keep(name));
        ++p->injuries.count;
    }
}

void detail::recordRushingYardsLogged(Game& g, int team, int yards) {
    if (LoggedPlay* p = current(g)) {
        // The gain is replaced but the rushing yards add up: 5 and then 3 leave a gain of 3 and 8
        // rushing yards. Yards of the side that did not have the ball at the start of the play are
        // ignored.
        if (team == p->possession) p->gain = yards;
        p->rushingYards += team == p->possession ? yards : 0;
    }
}

void detail::recordPassingYardsLogged(Game& g, int team, int yards) {
    if (LoggedPlay* p = current(g)) {
        if (team == p->possession) p->gain = yards;
        p->passingYards += team == p->possession ? yards : 0;
    }
}

void recordSack(Game& g, int loss) {
    if (LoggedPlay* p = current(g)) {
        p->sack = true;
        // The loss comes in as a positive number: 7 yards lost is a gain of -7.
        p->gain = -loss;
    }
}

void recordFumbleLost(Game& g) {
    if (LoggedPlay* p = current(g)) p->fumbleLost = true;
}

void detail::recordGainLogged(Game& g, int yards) {
    if (LoggedPlay* p = current(g)) p->gain = yards;
}

void detail::recordSecondsLogged(Game& g, int seconds) {
    if (LoggedPlay* p = current(g)) p->seconds += seconds;
}

void finishLog(Game& g) {
    if (!g.log.on) return;
    // Stores a last line that no later play or message break would end.
    endLine(g.log);
    if (!g.log.plays.empty()) g.log.plays.back().scoreAfter = scoreNow(g);
}

} // namespace duv
