// The line-up screen of either side: the depth chart with its ratings and line strength sums,
// substitutions, the specialty teams, a player's details and the defensive formation.
#include "common/keyboard.hpp"
#include "common/rating_columns.hpp"
#include "common/rounding.hpp"
#include "game/lineups/lineup_detail.hpp"
#include "game/lineups/lineups.hpp"
#include "game/screen/game_screen.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace duv {

namespace lineup_detail {

// Comparing with floor refuses fractions, so the callers can cast an accepted value to int without
// losing anything. With a count of 40, 12 and 40 pass, while 12.5, 0 and 41 do not.
bool isSlot(double value, int count) {
    return value == std::floor(value) && value >= 1 && value <= count;
}

// Any number that parses is returned, negative or fractional ones included; whether it makes sense
// as a slot is for the caller to test with isSlot.
double askNumber(Game& g, std::string_view prompt) {
    Screen& sc = g.io.screen;
    for (;;) {
        double v = 0;
        if (parseNumber(inputLine(sc, g.io.keyboard, prompt), v)) return v;
        clearMessageLines(g);
        sc.locate(25, 1);
        sc.print("Redo from start");
        sc.locate(24, 1);
    }
}

int askSlot(Game& g, int side, std::string_view prompt) {
    const int count = g.side(side).rosterSize();
    for (;;) {
        const double v = askNumber(g, prompt);
        if (isSlot(v, count)) return static_cast<int>(v);
        clearMessageLines(g);
    }
}

} // namespace lineup_detail

using lineup_detail::askNumber;
using lineup_detail::askSlot;
using lineup_detail::isSlot;

// The codes are small whole numbers, which a float holds exactly, so == is reliable here.
// chooseFormation stores only these four codes, so a choice from the menu never leads to column 0.
int formationColumn(float formation) {
    if (formation == 4) return 1;
    if (formation == 3) return 2;
    if (formation == 8) return 3;
    if (formation == 6) return 4;
    return 0;
}

// Column 0 of the table serves slots 1..12; the defence slots 13..24 use rows 1..12 of their
// formation's column. Slot 17 in formation 8 reads column 3, row 5. The empty string is static
// because a reference is returned, which must stay valid for a slot out of range too.
const std::string& slotCode(const Game& g, int side, int slot) {
    static const std::string none;
    if (slot >= 1 && slot <= 12) return g.tables.slotPositions[0][static_cast<std::size_t>(slot)];
    if (slot >= 13 && slot <= 24) {
        const int k = formationColumn(g.side(side).formation);
        return g.tables
            .slotPositions[static_cast<std::size_t>(k)][static_cast<std::size_t>(slot - 12)];
    }
    return none;
}

// A negative lineupCount becomes 0, so loops up to this count simply do not run. With lineupCount
// 37 and a roster of 30 the result is 30, which keeps those loops off slots that hold nobody.
int dressedCount(const Game& g, int side) {
    return std::clamp(roundInt(g.lineupCount), 0, g.side(side).rosterSize());
}

// Only the two slot entries move: ratings stay with the player and the specialists list is not
// touched. The slots are not range-checked here, so callers must pass valid ones; equal slots
// change nothing.
void swapSlots(TeamSide& team, int a, int b) {
    std::swap(team.lineup[static_cast<std::size_t>(a)], team.lineup[static_cast<std::size_t>(b)]);
}

namespace {

// Backs and receivers: the codes a player may show in slots 2..7 whatever the slot expects.
bool isBackOrReceiver(const std::string& code) {
    return sameCode(code, "RB") || sameCode(code, "SB") || sameCode(code, "WR") ||
           sameCode(code, "WB") || sameCode(code, "TE") || sameCode(code, "SE") ||
           sameCode(code, "F");
}

// A position code in its three-character field.
std::string codeField(std::string_view code) {
    std::string s(code.substr(0, 3));
    s.resize(3, ' ');
    return s;
}

// A whole number right-aligned in two characters ("%2d": longer numbers take the room they
// need) into `buf` (at least 16 bytes); returns the length.
std::size_t twoCharacterField(int n, char* buf) {
    // to_chars writes no terminating zero, so the returned length is the only mark of where the
    // text ends. 7 is written as "7" and then shifted to " 7"; 12 stays as it is and 100 takes
    // three characters.
    char* end = std::to_chars(buf, buf + 16, n).ptr;
    if (end - buf == 1) {
        buf[1] = buf[0];
        buf[0] = ' ';
        end = buf + 2;
    }
    return static_cast<std::size_t>(end - buf);
}

// A rating as a two-character right-aligned number.
std::string ratingField(float rating) {
    char buf[16];
    return std::string(buf, twoCharacterField(roundInt(rating), buf));
}

// A number as the screens print it, without its leading blank: "4 ".
std::string bareNumber(float value) {
    // Only a blank is removed, so a text that starts with a minus sign keeps it.
    std::string s = numberText(value);
    if (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// The running-back extras: rating columns 40 and 39.
std::string runningBackExtras(const TeamSide& t, int p) {
    return bareNumber(t.rating(p, rating::backReceiving)) +
           bareNumber(t.rating(p, rating::leadBlocking));
}

struct ScreenWriter {
    Game& g;
    const TeamSide& team;
    int sideColour;

    Screen& sc() { return g.io.screen; }

    // The slot number in yellow and a blank; the rest of the line follows in `rest`.
    void slotNumber(int slot, int row, int col, int rest) {
        char buf[16];
        const std::size_t n = twoCharacterField(slot, buf);
        sc().locate(row, col);
        sc().color(colour::yellow);
        sc().print(std::string_view(buf, n));
        sc().color(rest);
        sc().print(" ");
    }

    // A blank, the name, "*" for an import and a white "+" for an injured player. The name
    // is cut to the screen's name length and to the room left on the row for the two marks,
    // so that no name wraps onto the next row.
    void nameAndMarks(int p, bool injuryMark = true) {
        sc().print(" ");
        const int room = std::max(0, screenCols - sc().col() + 1 - 2);
        sc().print(
            shownName(team.playerName(p),
                      std::min<std::size_t>(shownNameLength, static_cast<std::size_t>(room))));
        if (team.rating(p, rating::import) == 1) sc().print("*");
        if (injuryMark && team.rating(p, rating::injury) > 0) {
            sc().color(colour::white);
            sc().print("+");
            sc().color(sideColour);
        }
    }
};

// The parts of the line-up screen, top to bottom and left to right. On a blind screen only the
// line strength sums are worked out (`draw` false); the specialty teams are written as ever
// (they leave the cursor where the drawing does).
struct LineupScreen {
    Game& g;
    int side;
    TeamSide& team;
    Screen& sc;
    int sideColour;
    ScreenWriter w;
    bool draw;

    void title();
    float backsAndReceivers();
    float offensiveLine(float sumA);
    float defence();
    void reserves();
    void specialtyTeams();
};

// The team's name centred over the offence and defence headings.
void LineupScreen::title() {
    const int teamRow = roundInt(g.teamIndex(side));
    const std::string title = shownName(
        (teamRow >= 1 && teamRow <= maxLeagueTeams) ? g.leagueTeams[teamRow][1] : team.name, 40);
    const int half = roundInt(static_cast<double>(title.size()) / 2.0);
    sc.locate(1, std::max(1, 23 - half));
    sc.print(title);
    sc.color(colour::white);
    sc.locate(2, 2);
    sc.print("OFFENCE");
    sc.locate(2, 26);
    sc.print("DEFENCE");
}

// Backs and receivers: the first rule that applies decides what is shown and counted.
float LineupScreen::backsAndReceivers() {
    float sumA = 0;
    for (int s = 1; s <= 7; ++s) {
        const int p = team.playerInSlot(s);
        const auto& text = team.playerText[static_cast<std::size_t>(TeamSide::clampPlayer(p))];
        const std::string& t = text[2];
        const std::string& u = text[3];
        const std::string& code = slotCode(g, side, s);
        std::string_view shown; // what the screen shows: kept as a view, made only to draw
        float rating = 1;
        bool extras = false;
        if (sameCode(t, code)) {
            shown = code;
            rating = team.rating(p, rating::firstPosition);
            extras = sameCode(t, "RB");
        } else if (sameCode(u, code)) {
            shown = code;
            rating = team.rating(p, rating::secondPosition);
        } else if (s >= 2 && isBackOrReceiver(t)) {
            shown = t;
            rating = team.rating(p, rating::firstPosition);
            extras = sameCode(t, "RB");
        } else if (s >= 2 && isBackOrReceiver(u)) {
            shown = u;
            rating = team.rating(p, rating::secondPosition);
        } else {
            shown = s == 1 ? "" : s <= 3 ? "RB" : "R";
        }
        sumA += rating;
        if (!draw) continue;
        w.slotNumber(s, s + 2, 1, sideColour);
        sc.print(codeField(shown));
        sc.print(" " + ratingField(rating));
        if (extras) sc.print(runningBackExtras(team, p));
        w.nameAndMarks(p);
    }
    return sumA;
}

// The offensive line: a player whose two codes both fit shows and counts both ratings.
// Counted on from the backs' sum, in the order the screen reads.
float LineupScreen::offensiveLine(float sumA) {
    for (int s = 8; s <= 12; ++s) {
        const int p = team.playerInSlot(s);
        const auto& text = team.playerText[static_cast<std::size_t>(TeamSide::clampPlayer(p))];
        const std::string& code = slotCode(g, side, s);
        if (draw) {
            w.slotNumber(s, s + 2, 1, sideColour);
            sc.print(codeField(code));
        }
        bool fits = false;
        if (sameCode(text[2], code)) {
            if (draw) sc.print(ratingField(team.rating(p, rating::firstPosition)));
            sumA += team.rating(p, rating::firstPosition);
            fits = true;
        }
        if (sameCode(text[3], code)) {
            if (draw) sc.print(ratingField(team.rating(p, rating::secondPosition)));
            sumA += team.rating(p, rating::secondPosition);
            fits = true;
        }
        if (!fits) {
            if (draw) sc.print(ratingField(1));
            sumA += 1;
        }
        if (draw) w.nameAndMarks(p);
    }
    return sumA;
}

// The defence, by the formation's slot codes.
float LineupScreen::defence() {
    float sumB = 0;
    const float formation = team.formation;
    for (int s = 13; s <= 24; ++s) {
        const int p = team.playerInSlot(s);
        const auto& text = team.playerText[static_cast<std::size_t>(TeamSide::clampPlayer(p))];
        const std::string& t = text[2];
        const std::string& code = slotCode(g, side, s);
        int match = 3;
        if (sameCode(t, code)) match = 1;
        if (sameCode(text[3], code)) match = 2;
        if ((s == 17 || s == 18) && formation == 8 && (sameCode(t, "MLB") || sameCode(t, "OLB")))
            match = 1;
        if (s == 23 && formation == 6 &&
            (sameCode(t, "DH") || sameCode(t, "CB") || sameCode(t, "S")))
            match = 1;
        const float rating = match == 1   ? team.rating(p, rating::firstPosition)
                             : match == 2 ? team.rating(p, rating::secondPosition)
                                          : 1;
        sumB += rating;
        if (!draw) continue;
        w.slotNumber(s, s - 10, 26, sideColour);
        sc.print(codeField(code));
        sc.print(ratingField(rating));
        w.nameAndMarks(p);
    }
    return sumB;
}

// Dressed reserves, then (before the kick-off only) the players not dressed.
void LineupScreen::reserves() {
    const int dressed = draw ? dressedCount(g, side) : 0;
    auto reserveLine = [&](int s) {
        const int p = team.playerInSlot(s);
        const std::string& t = team.position(p);
        sc.print(codeField(t));
        sc.print(ratingField(team.rating(p, rating::firstPosition)));
        if (t == "RB") sc.print(runningBackExtras(team, p));
    };
    for (int s = 25; s <= dressed; ++s) {
        w.slotNumber(s, s - 24, 52, sideColour);
        reserveLine(s);
        w.nameAndMarks(team.playerInSlot(s));
    }
    if (draw && g.quarter == 0) {
        for (int s = std::max(25, dressed + 1); s <= g.side(side).rosterSize(); ++s) {
            w.slotNumber(s, s - 24, 52, 7);
            reserveLine(s);
            w.nameAndMarks(team.playerInSlot(s), false);
        }
    }
}

// The specialty teams.
void LineupScreen::specialtyTeams() {
    auto label = [&](int row, const char* text) {
        sc.locate(row, 1);
        sc.color(colour::yellow);
        sc.print(text);
        sc.color(sideColour);
    };
    const auto& sp = team.specialists;
    // The two returners' line is made only for a screen whose cursor someone reads (an
    // unwatched screen's print does nothing).
    auto returners = [&](int first, int second) {
        if (sc.unwatched()) return;
        sc.print(team.shownPlayerName(first) + "   " + team.shownPlayerName(second));
    };
    label(17, "KICKOFFS:      ");
    sc.print(team.shownPlayerNameView(sp[1]));
    label(18, "PUNTING:       ");
    sc.print(team.shownPlayerNameView(sp[2]));
    label(19, "PLACE KICKING: ");
    sc.print(team.shownPlayerNameView(sp[3]));
    label(20, "KO RETURNS:    ");
    returners(sp[4], sp[5]);
    label(21, "PUNT RETURNS:  ");
    returners(sp[6], sp[7]);
}

// The sums of a line-up met before in a batch run: the same cached roster (its texts and
// position ratings), formation and slots under the same tables give the same sums.
Game::LineSums* metBefore(Game& g, const TeamSide& team) {
    if (team.cachedRoster == nullptr) return nullptr;
    for (Game::LineSums& met : g.lineSumsMet)
        if (met.roster == team.cachedRoster && met.tables == g.tablesFrom.get() &&
            met.formation == team.formation &&
            std::equal(met.lineup.begin() + 1, met.lineup.end(), team.lineup.begin() + 1))
            return &met;
    return nullptr;
}

} // namespace

void drawLineupScreen(Game& g, int side) {
    TeamSide& team = g.side(side);
    Screen& sc = g.io.screen;
    const int sideColour = roundInt(g.colour(side));
    LineupScreen screen{g, side, team, sc, sideColour, ScreenWriter{g, team, sideColour}, false};

    sc.color(sideColour, colour::black);
    sc.clear();
    screen.draw = !sc.blind();
    if (screen.draw) screen.title();

    // Adding the sums up draws nothing: a screen not drawn takes them from a line-up met before.
    float sumA = 0, sumB = 0;
    if (const Game::LineSums* met = screen.draw ? nullptr : metBefore(g, team)) {
        sumA = met->sumA;
        sumB = met->sumB;
    } else {
        sumA = screen.offensiveLine(screen.backsAndReceivers());
        sumB = screen.defence();
        // A run meets each team's line-up as loaded; a few more are kept, never without end.
        if (team.cachedRoster != nullptr && !screen.draw && g.lineSumsMet.size() < 64) {
            Game::LineSums& met = g.lineSumsMet.emplace_back();
            met = {team.cachedRoster, g.tablesFrom.get(), team.formation, {}, sumA, sumB};
            std::copy(team.lineup.begin(), team.lineup.begin() + 25, met.lineup.begin());
        }
    }
    screen.reserves();

    team.lineSumA = sumA;
    team.lineSumB = sumB;
    sc.color(sideColour);
    if (screen.draw) {
        sc.locate(15, 7);
        sc.printNumber(sumA);
        sc.locate(15, 32);
        sc.printNumber(sumB);
    }
    screen.specialtyTeams();
}

bool checkImportQuota(Game& g, int side) {
    const bool applies =
        g.quotaRule == 1 || (g.quotaRule == 2 && side == 1) || (g.quotaRule == 3 && side == 2);
    if (!applies) return true;
    const TeamSide& team = g.side(side);
    float imports = 0;
    const int dressed = dressedCount(g, side);
    for (int s = 1; s <= dressed; ++s) imports += team.rating(team.lineup[s], rating::import);
    if (imports <= g.importQuota) return true;
    Screen& sc = g.io.screen;
    clearMessageLines(g);
    sc.color(colour::white);
    sc.print("ILLEGAL LINE UP...ONLY");
    sc.printNumber(g.importQuota);
    sc.print(" ALLOWED");
    pressAnyKey(g);
    substitutePlayers(g, side);
    return false;
}

// Both numbers are asked before either is tested, so one bad entry means typing both again. There
// is no cancel, but the same slot twice leaves the line-up as it was. Slots of undressed players
// are accepted too.
void substitutePlayers(Game& g, int side) {
    const int count = g.side(side).rosterSize();
    double first = 0, second = 0;
    do {
        clearMessageLines(g);
        first = askNumber(g, "NUMBER OF FIRST Player");
        clearMessageLines(g);
        second = askNumber(g, "NUMBER OF SECOND Player");
    } while (!isSlot(first, count) || !isSlot(second, count));
    swapSlots(g.side(side), static_cast<int>(first), static_cast<int>(second));
}

void showPlayerDetail(Game& g, int side, int player) {
    const TeamSide& team = g.side(side);
    const int p = TeamSide::clampPlayer(player);
    const auto& text = team.playerText[static_cast<std::size_t>(p)];
    Screen& sc = g.io.screen;
    const int sideColour = roundInt(g.colour(side));
    sc.color(sideColour, colour::black);
    sc.clear();
    // The prefix ("No. 17") is cut only where the line would run out of room for the name.
    const std::string name = shownName(text[1]);
    sc.print(shownName(text[0], static_cast<std::size_t>(screenCols) - 1 - name.size()) + " " +
             name);
    // Position n (1 or 2): its code and the rating in column n.
    const auto position = [&](int n) {
        sc.nextZone();
        sc.color(colour::yellow);
        sc.print("POSITION " + std::to_string(n) + " ");
        sc.color(sideColour);
        sc.print(shownName(text[static_cast<std::size_t>(n) + 1], 4));
        sc.printNumber(team.rating(p, n == 1 ? rating::firstPosition : rating::secondPosition));
    };
    position(1);
    if (text[2] == "RB") {
        sc.printNumber(team.rating(p, rating::backReceiving));
        sc.printNumber(team.rating(p, rating::leadBlocking));
    }
    position(2);
    sc.nextZone();
    sc.color(colour::yellow);
    sc.newline();
    sc.print(shownName(text[4], screenCols));
    pressAnyKey(g);
}

namespace {

// Any other key just prints the menu again. The key comes back in upper case, so the switch in
// lineupScreen needs capitals only.
int menuKey(Game& g, int side) {
    Screen& sc = g.io.screen;
    for (;;) {
        sc.locate(23, 1);
        sc.color(colour::white);
        sc.print(side == 1 ? "(Q)UIT  (S)UBSTITUTION  (C)HANGE SPECIALTY TEAMS  (V)IEW STATS  "
                             "(D)EFENCE"
                           : "(Q)UIT  (S)UBSTITUTION  (C)HANGE SPECIALTY TEAM  (V)IEW STATS  "
                             "(D)EFENCE");
        const int key = upperKey(g.io.keyboard.getKey());
        if (key == 'Q' || key == 'S' || key == 'C' || key == 'V' || key == 'D') return key;
    }
}

void chooseFormation(Game& g, int side) {
    Screen& sc = g.io.screen;
    clearMessageLines(g);
    sc.locate(24, 1);
    sc.color(colour::lightMagenta);
    sc.print("CHOOSE DEFENSE: (A)435 (B)345 (C)426 (D)336");
    for (;;) {
        const int key = upperKey(g.io.keyboard.getKey());
        // 0 stands for no valid key, and the loop goes on until one of the four is pressed. The
        // stored code selects the slotCode column for slots 13..24, so the next drawing may rate
        // the same defenders differently: C stores 8, which is column 3.
        float code = 0;
        if (key == 'A') code = 4;
        if (key == 'B') code = 3;
        if (key == 'C') code = 8;
        if (key == 'D') code = 6;
        if (code != 0) {
            g.side(side).formation = code;
            break;
        }
    }
    clearMessageLines(g);
}

// Some player of the starting slots 1..24 is hurt.
bool injuredStarter(const Game& g, int side) {
    const TeamSide& team = g.side(side);
    for (int s = 1; s <= 24; ++s)
        if (team.rating(team.lineup[static_cast<std::size_t>(s)], rating::injury) > 0) return true;
    return false;
}

} // namespace

// Every command ends in a fresh drawing, which also brings the line sums up to date. A break here
// leaves only the switch; the return under Q is the one way out of the loop.
void lineupScreen(Game& g, int side) {
    for (;;) {
        drawLineupScreen(g, side);
        switch (menuKey(g, side)) {
        case 'S': substitutePlayers(g, side); break;
        case 'C': assignSpecialists(g, side); break;
        case 'V': {
            clearMessageLines(g);
            const int slot = askSlot(g, side,
                                     side == 1 ? "ENTER PLAYER # TO SHOW DETAILS FOR"
                                               : "PLAYER NUMBER TO VIEW ");
            showPlayerDetail(g, side, g.side(side).playerInSlot(slot));
            break;
        }
        case 'D': chooseFormation(g, side); break;
        default: // Q
            // The quota is tested first; when it fails, the coach has already been asked for a
            // swap and the screen is drawn again.
            if (!checkImportQuota(g, side)) break;
            // Unless injuryRule is 1, an injured player in slots 1..24 keeps the coach on this
            // screen until he is swapped out. Injured reserves do not matter.
            if (g.injuryRule == 1 || !injuredStarter(g, side)) return;
            break;
        }
    }
}

void visitorLineupScreen(Game& g) {
    lineupScreen(g, 1);
}

void homeLineupScreen(Game& g) {
    lineupScreen(g, 2);
}

} // namespace duv
