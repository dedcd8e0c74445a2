// The computer coach: the offence's rules by down, distance, field position, clock and score;
// the choice of the ball carrier; the defence's call and the blitz level.
#include "game/calling/calling.hpp"

#include "common/rating_columns.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace duv {

namespace {

// pick(n) for the coach's choices. A draw of exactly 0 would give 0, outside every range
// the rules name (play 0 would be a kick of whatever kind is current, slot 1 would make the
// quarterback his own receiver); it counts as 1.
int coachPick(Game& g, int n) {
    int v = g.pick(n);
    return v < 1 ? 1 : v;
}

enum class CallKind { Play, Kneel, FieldGoal, Punt, Sneak, Option };

struct Call {
    CallKind kind = CallKind::Play;
    int play = 0;
};

Call play(int code) {
    return Call{CallKind::Play, code};
}
Call kind(CallKind k) {
    return Call{k, 0};
}

// The situation as the offence sees it.
struct Situation {
    float quarter, t, down, ytg, oyl, lead; // lead: offence's score minus the other side's
    float runBias, optionGrade;
    bool noHuddle;
    bool leading() const { return lead > 0; }
    bool trailing() const { return lead < 0; }
    bool trailingBy1to3() const { return lead >= -3 && lead <= -1; }
};

bool optionTime(const Situation& s, float u1) {
    return (s.optionGrade == 5 && u1 > 0.8f) || (s.optionGrade == 4 && u1 > 0.85f) ||
           (s.optionGrade == 3 && u1 > 0.9f);
}

// B3/C3 and B4/C4: the fourth-quarter hurry-up when trailing.
std::optional<Call> hurryUp(Game& g, const Situation& s, float u2) {
    if (s.quarter != 4 || !s.noHuddle || !s.trailing()) return std::nullopt;
    if (s.oyl > 40) return u2 > 0.3f ? play(coachPick(g, 2) + 13) : play(coachPick(g, 21));
    return u2 > 0.5f ? play(coachPick(g, 2) + 13) : play(coachPick(g, 19));
}

std::optional<Call> firstDown(Game& g, const Situation& s, float u1, float u2) {
    if (s.ytg > 10) return u1 > 0.2f ? play(coachPick(g, 13) + 7) : play(coachPick(g, 21));
    if (s.ytg == 10) {
        if (s.quarter == 4 && s.t > 780 && s.leading()) return play(coachPick(g, 12));
        if (auto c = hurryUp(g, s, u2)) return c;
        if (u2 < s.runBias + 0.05f) return play(coachPick(g, 8));
        if (optionTime(s, u1)) return kind(CallKind::Option);
        if (u1 > 0.7f) return play(coachPick(g, 4) + 8);
        if (u1 > 0.2f) return play(coachPick(g, 11) + 8);
        return play(coachPick(g, 6) + 15);
    }
    if (s.ytg > 5) return u1 > 0.5f ? play(coachPick(g, 8) + 7) : play(coachPick(g, 21));
    return u2 < s.runBias + 0.1f ? play(coachPick(g, 8)) : play(coachPick(g, 21));
}

std::optional<Call> secondDown(Game& g, const Situation& s, float u1, float u2) {
    if (s.quarter == 4 && s.t > 870 && s.lead <= 0 && s.lead >= -3 && s.oyl <= 53)
        return kind(CallKind::FieldGoal);
    if (s.ytg > 10) return u1 > 0.2f ? play(coachPick(g, 9) + 12) : play(coachPick(g, 21));
    if (s.ytg == 10) {
        if (auto c = hurryUp(g, s, u2)) return c;
        if (optionTime(s, u1)) return kind(CallKind::Option);
        if (u2 > 0.5f) return play(coachPick(g, 12) + 7);
        if (u2 > 0.1f) return play(coachPick(g, 8) + 7);
        return play(coachPick(g, 21));
    }
    if (s.ytg >= 6) {
        if (u1 > 0.8f) return play(coachPick(g, 8) + 7);
        if (u1 > 0.3f) return play(coachPick(g, 12) + 7);
        return play(coachPick(g, 9) + 12);
    }
    if (s.ytg > 4) {
        if (u2 < s.runBias + 0.05f) return play(coachPick(g, 12));
        if (u1 < 0.5f) return play(coachPick(g, 15));
        if (u1 > 0.5f) return play(coachPick(g, 21));
        // u1 exactly 0.5: none of the alternatives holds and the late second-quarter field
        // goal is the only call left.
        if (s.quarter == 2 && s.t > 890 && s.oyl > 10 && s.oyl <= 53)
            return kind(CallKind::FieldGoal);
        return std::nullopt;
    }
    if (u2 < s.runBias + 0.1f) return play(coachPick(g, 8));
    if (u1 > 0.8f && s.optionGrade >= 4) return kind(CallKind::Option);
    if (u1 > 0.4f) return play(coachPick(g, 15));
    return play(coachPick(g, 19));
}

std::optional<Call> thirdDown(Game& g, const Situation& s, float u1, float u2) {
    if (s.oyl <= 2) return u2 < s.runBias ? play(coachPick(g, 7)) : play(coachPick(g, 15));
    if (s.quarter == 4 && s.t > 810 && s.trailing()) {
        if (s.lead < -3) return play(coachPick(g, 7) + 8);
        if (s.oyl <= 53) return kind(CallKind::FieldGoal);
        return play(coachPick(g, 9) + 12);
    }
    if (s.ytg > 1) return kind(s.oyl > 43 ? CallKind::Punt : CallKind::FieldGoal);
    if (s.ytg == 1) return kind(CallKind::Sneak); // oyl > 2 here
    if (s.oyl < 70 && u1 > 0.3f) return play(coachPick(g, 10));
    return kind(CallKind::Punt);
}

std::optional<Call> offenceRules(Game& g, const Situation& s, float u1, float u2) {
    if (s.quarter == 4 && s.leading() && s.oyl < 100 &&
        ((s.down == 1 && s.t >= 854) || (s.down == 2 && s.t >= 856) || (s.down == 3 && s.t >= 878)))
        return kind(CallKind::Kneel);
    if (s.quarter == 2 && s.t > 890 && s.oyl > 20 && s.oyl <= 53) return kind(CallKind::FieldGoal);
    if (s.quarter == 4 && s.t > 890 && s.trailingBy1to3() && s.oyl <= 53)
        return kind(CallKind::FieldGoal);
    if (s.down == 1) return firstDown(g, s, u1, u2);
    if (s.down == 2) return secondDown(g, s, u1, u2);
    if (s.down == 3) return thirdDown(g, s, u1, u2);
    return std::nullopt;
}

float optionGradeOf(Game& g) {
    const TeamSide& team = g.offenseSide();
    float grade = team.rating(team.playerInSlot(1), rating::mobility);
    return (grade == 0 || grade == -1) ? 1.0f : grade;
}

// Position codes compared without a call: the length first, then the characters.
bool codeIs(const std::string& pos, std::string_view code) {
    return pos.size() == code.size() &&
           std::char_traits<char>::compare(pos.data(), code.data(), code.size()) == 0;
}

bool isRusherPosition(const std::string& pos) {
    return codeIs(pos, "QB") || codeIs(pos, "WB") || codeIs(pos, "RB");
}

// A back in slot 2..4 is refused by his grade against u2, the draw made at the start of the
// offence call; for one call he is therefore always accepted or always refused.
bool backRefused(const TeamSide& team, int player, float u2) {
    const float grade =
        codeIs(team.position(player), "WB") ? 2.0f : team.rating(player, rating::firstPosition);
    return (grade == 4 && u2 > 0.75f) || (grade == 3 && u2 > 0.65f) || (grade == 2 && u2 > 0.35f) ||
           (grade == 1 && u2 > 0.1f);
}

// Whether the search can end at this u2: a rusher in slot 1 always can (his own draw q
// accepts him at some chance), a back in slot 2..4 only when his grade allows this u2.
bool someRusherAcceptable(const TeamSide& team, float u2) {
    if (isRusherPosition(team.position(team.playerInSlot(1)))) return true;
    for (int slot = 2; slot <= 4; ++slot) {
        const int player = team.playerInSlot(slot);
        if (isRusherPosition(team.position(player)) && !backRefused(team, player, u2)) return true;
    }
    return false;
}

void chooseRusher(Game& g, float u2) {
    const TeamSide& team = g.offenseSide();
    // Nobody in slots 1..4 could ever be accepted: the player in slot 1 carries, no draw.
    if (!someRusherAcceptable(team, u2)) {
        g.ballCarrier = static_cast<float>(team.playerInSlot(1));
        return;
    }
    const float qbGrade = optionGradeOf(g);
    for (;;) {
        const float s = g.draw();
        const int slot = s <= 0.1f ? 1 : s <= 0.5f ? 2 : s <= 0.8f ? 3 : 4;
        const int player = team.playerInSlot(slot);
        if (!isRusherPosition(team.position(player))) continue;
        g.ballCarrier = static_cast<float>(player);
        if (slot >= 2) {
            if (!backRefused(team, player, u2)) return;
        } else {
            const float q = g.draw();
            const bool refused = (qbGrade == 5 && q > 0.8f) || (qbGrade == 4 && q > 0.7f) ||
                                 (qbGrade == 3 && q > 0.4f) || (qbGrade == 2 && q > 0.3f) ||
                                 (qbGrade == 1 && q > 0.15f);
            if (!refused) return;
        }
    }
}

void chooseReceiver(Game& g) {
    const TeamSide& team = g.offenseSide();
    const std::string& pos3 = team.position(team.playerInSlot(3));
    const bool slot3Receives = codeIs(pos3, "SB") || codeIs(pos3, "WR") || codeIs(pos3, "SE") ||
                               codeIs(pos3, "TE") || codeIs(pos3, "F");
    const int p = g.offensivePlay;
    for (;;) {
        int slot = 0;
        if (p == 9 || p == 10) {
            slot = coachPick(g, 4) + 1;
        } else if (p == 11 || p == 12) {
            const float q = g.draw();
            slot = q < 0.2f ? 2 : q < 0.4f ? 3 : coachPick(g, 6) + 1;
        } else if (p >= 13 && p <= 15) {
            const float q = g.draw();
            if (slot3Receives)
                slot = q <= 0.05f ? 2 : coachPick(g, 5) + 2;
            else
                slot = q <= 0.2f ? coachPick(g, 6) + 1 : coachPick(g, 4) + 3;
        } else if (p >= 16 && p <= 21) {
            slot = slot3Receives ? coachPick(g, 5) + 2 : coachPick(g, 4) + 3;
        } else {
            slot = coachPick(g, 6) + 1;
        }
        const int player = team.playerInSlot(slot);
        g.ballCarrier = static_cast<float>(player);
        const bool backsColumn = slot == 2 || (slot == 3 && !slot3Receives) ||
                                 (slot == 4 && codeIs(team.position(player), "RB"));
        const float grade =
            team.rating(player, backsColumn ? rating::backReceiving : rating::firstPosition);
        const float q = g.draw();
        const bool refused = (grade == 4 && q > 0.8f) || (grade == 3 && q > 0.6f) ||
                             (grade == 2 && q > 0.3f) || (grade == 1 && q > 0.15f);
        if (!refused) return;
    }
}

} // namespace

void computerOffenseCall(Game& g) {
    const float u1 = g.draw();
    const float u2 = g.draw();
    const int off = g.offense();

    float& noHuddle = g.noHuddle(off);
    const float lead = g.score(off) - g.score(g.defense());
    noHuddle = 0;
    if ((g.quarter == 2 && g.quarterElapsed > 740) ||
        (g.quarter == 4 && g.quarterElapsed > 740 && !(lead > 0)))
        noHuddle = 1;

    g.offenseRunBias = g.offenseSide().runBias;
    const Situation s{g.quarter, g.quarterElapsed, g.down,           g.yardsToGo,  g.yardsToGoal,
                      lead,      g.offenseRunBias, optionGradeOf(g), noHuddle == 1};

    if (auto call = offenceRules(g, s, u1, u2)) {
        switch (call->kind) {
        case CallKind::Kneel: takeKnee(g); return;
        case CallKind::FieldGoal:
            g.offensivePlay = 0;
            g.kickType = 3;
            return;
        case CallKind::Punt:
            g.offensivePlay = 0;
            g.kickType = 2;
            return;
        case CallKind::Sneak:
            g.offensivePlay = 4;
            g.qbSneakCalled = 1;
            return;
        case CallKind::Option:
            g.offensivePlay = 22;
            g.ballCarrier = static_cast<float>(coachPick(g, 6) + 1);
            break;
        case CallKind::Play: g.offensivePlay = static_cast<i16>(call->play); break;
        }
    }
    // A kept kick stays a kick; every run, pass or option gets its ball carrier.
    if (g.offensivePlay < 1 || g.offensivePlay > 22) return;
    chooseBallCarrier(g, u2);
}

void chooseBallCarrier(Game& g, float u2) {
    if (g.offensivePlay >= 1 && g.offensivePlay <= 8)
        chooseRusher(g, u2);
    else if (g.offensivePlay >= 9 && g.offensivePlay <= 22)
        chooseReceiver(g);
}

void computerDefenseCall(Game& g) {
    const float u = g.draw();
    g.offenseRunBias = g.offenseSide().runBias;
    const float rb = g.offenseRunBias;
    const float ytg = g.yardsToGo;
    auto ladder = [u](float a5, float a4, float a3, float a2) -> i16 {
        if (u > a5) return 5;
        if (u > a4) return 4;
        if (u > a3) return 3;
        if (u > a2) return 2;
        return 1;
    };
    const bool runHeavy = (rb > 0.45f && u > 0.4f) || (rb > 0.4f && u > 0.6f);
    if (g.down == 1) {
        if (ytg > 10)
            g.defensiveCall = ladder(0.8f, 0.7f, 0.2f, 0.1f);
        else if (ytg == 10)
            g.defensiveCall = runHeavy ? i16{1} : ladder(0.8f, 0.7f, 0.4f, 0.2f);
        else
            g.defensiveCall = u > 0.7f ? 3 : u > 0.4f ? 2 : 1;
    } else if (g.down == 2) {
        if (ytg >= 10)
            g.defensiveCall = ladder(0.7f, 0.6f, 0.2f, 0.1f);
        else if (ytg > 3)
            g.defensiveCall = u > 0.5f ? 3 : u > 0.2f ? 2 : 1;
        else
            g.defensiveCall = runHeavy ? 1 : u > 0.8f ? 3 : u > 0.5f ? 2 : 1;
    } else if (g.down == 3) {
        if (ytg > 1)
            g.defensiveCall = 6;
        else if (ytg == 1)
            g.defensiveCall = 1;
        // Third down with less than a yard to go: the previous call stands.
    }
    drawBlitzLevel(g);
}

void drawBlitzLevel(Game& g) {
    g.blitzLevel = g.defensiveCall == 5 ? static_cast<float>(coachPick(g, 5)) : 0.0f;
}

} // namespace duv
