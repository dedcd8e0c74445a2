// The draft screen: the prospects a human-coached team may take, sorted and paged, and a pick
// confirmed before it counts.
#include "league/draft_screen.hpp"

#include "common/keyboard.hpp"
#include "common/rating_columns.hpp"
#include "common/screen.hpp"
#include "league/offseason_development.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace duv {

namespace {

// The short heading of each rating column a position's rules read.
const char* columnLabel(int column) {
    switch (column) {
    case rating::completion: return "COMP";
    case rating::interception: return "INT";
    case rating::sackLoss: return "SACK";
    case rating::insideRun: return "IN";
    case rating::outsideRun: return "OUT";
    case rating::longestRun: return "LONG";
    case rating::hook: return "HOOK";
    case rating::out: return "SIDE";
    case rating::dump: return "DUMP";
    case rating::screen: return "SCRN";
    case rating::post: return "POST";
    case rating::flag: return "FLAG";
    case rating::bomb: return "BOMB";
    case rating::longestReception: return "LREC";
    case rating::fumble: return "FUM";
    case rating::fumbleReturn: return "FRET";
    case rating::longestFumbleReturn: return "LFR";
    case rating::kickoffReturn: return "KRET";
    case rating::longestKickoffReturn: return "LKR";
    case rating::puntReturn: return "PRET";
    case rating::longestPuntReturn: return "LPR";
    case rating::hands: return "HAND";
    case rating::interceptionReturn: return "IRET";
    case rating::convert: return "CONV";
    case rating::fieldGoalUnder20: return "FG10";
    case rating::fieldGoal20to29: return "FG20";
    case rating::fieldGoal30to39: return "FG30";
    case rating::fieldGoal40to49: return "FG40";
    case rating::fieldGoal50Plus: return "FG50";
    case rating::punting: return "PUNT";
    case rating::kickoff: return "KOFF";
    case rating::passRush: return "RUSH";
    case rating::injuryProneness: return "INJ";
    case rating::mobility: return "MOB";
    case rating::leadBlocking: return "BLK";
    case rating::backReceiving: return "RECV";
    default: return "?";
    }
}

// Formats with at least zero decimals, a negative count being taken as none. The leading zero goes
// only when decimals are asked for and the text begins with "0.", so 0.58 with two decimals gives
// ".58", while "1.20", "-0.58" and a plain "0" stay whole.
std::string valueText(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, decimals), v);
    std::string s = buf;
    if (decimals > 0 && s.rfind("0.", 0) == 0) s.erase(0, 1); // ".58" as the files show them
    return s;
}

std::string padded(std::string text, std::size_t width) {
    // Cutting comes first, so that the unsigned subtraction on the next line cannot wrap around to
    // a huge count. The result is exactly `width` characters for short and long texts alike, which
    // keeps the columns of the list aligned.
    if (text.size() > width) text.resize(width);
    text.append(width - text.size(), ' ');
    return text;
}

enum class Order { rating, position };

// Returns indices into turn.draftClass, not places in turn.available. The screen counts its rows
// by place in this list and goes through it to reach a prospect, so the two kinds of number must
// not be mixed.
std::vector<std::size_t> sorted(const DraftTurn& turn, Order order) {
    std::vector<std::size_t> list = turn.available;
    const std::vector<Prospect>& c = turn.draftClass;
    // Stable, so prospects that compare equal keep the order of turn.available and the list does
    // not shuffle between redraws.
    std::stable_sort(list.begin(), list.end(), [&](std::size_t a, std::size_t b) {
        const RosterPlayer& x = c[a].player;
        const RosterPlayer& y = c[b].player;
        // Positions compare as text, so the groups run alphabetically (FB before QB before RB).
        // Within one position the next test decides, the highest value first.
        if (order == Order::position && x.firstPosition != y.firstPosition)
            return x.firstPosition < y.firstPosition;
        return playerValue(x) > playerValue(y);
    });
    return list;
}

// The list takes rows 5 to 20. The key help stands on rows 22 and 23 and the questions on row 24,
// so a larger listRows would run into them.
constexpr int firstListRow = 5;
constexpr int listRows = 16;

} // namespace

// The fixed fields take 18 + 4 + 4 + 4 + 3 = 33 columns, which leaves 43 for ratings under the
// limit of 76. The screen puts a four-column number in front, for 80 in all.
std::string prospectLine(const Prospect& p) {
    const RosterPlayer& r = p.player;
    std::string line = padded(r.name, 18) + padded(r.firstPosition, 4) +
                       padded(std::to_string(p.age), 4) +
                       (r.ratings[rating::import] == 1 ? "IMP " : "    ") +
                       padded(valueText(r.ratings[rating::firstPosition], 0), 3);
    // Rating columns already on the line: a column that two table entries name is printed once, at
    // its first place.
    std::vector<int> shown;
    // The skills his position is picked for first: a back's running, a receiver's catching, a
    // quarterback's passing, then the rest in the table's order.
    std::vector<const SkillColumn*> columns;
    // Keeps the addresses of the table's own entries, which are matched by address further down,
    // so the table has to outlive this call.
    for (const SkillColumn& col : skillColumns())
        if (col.skill != Skill::grade && col.skill != Skill::durability) columns.push_back(&col);
    const bool back = r.firstPosition == "RB" || r.firstPosition == "FB";
    std::stable_sort(columns.begin(), columns.end(),
                     [back](const SkillColumn* a, const SkillColumn* b) {
                         // Passing and pocket rank first for all positions, since the loop below
                         // prints just the columns that belong to his own. For an RB running ranks
                         // 1 and receiving 2; for a WR it is the other way round.
                         auto rank = [back](Skill s) {
                             if (s == Skill::passing || s == Skill::pocket) return 0;
                             if (s == Skill::running) return back ? 1 : 2;
                             if (s == Skill::receiving) return back ? 2 : 1;
                             return 3;
                         };
                         return rank(a->skill) < rank(b->skill);
                     });
    for (const SkillColumn* colp : columns) {
        const SkillColumn& col = *colp;
        // The comparison is by address: skillColumnsOf has to give pointers into the same table
        // that skillColumns() walks, or no rating would be printed.
        for (const SkillColumn* mine : skillColumnsOf(col.skill, r.firstPosition))
            if (mine == &col && std::find(shown.begin(), shown.end(), col.column) == shown.end()) {
                const std::string part =
                    std::string(" ") + columnLabel(col.column) + " " +
                    valueText(r.ratings[static_cast<std::size_t>(col.column)], col.decimals);
                // Stops at the first rating that does not fit instead of trying a shorter one
                // after it, so what is shown is an unbroken run from the most important down. At
                // 70 columns, " COMP .58" would make 79 and ends the line.
                if (line.size() + part.size() > 76) return line;
                line += part;
                shown.push_back(col.column);
            }
    }
    return line;
}

// Each pass of the loop sorts, draws the whole screen and waits for one key; a key without a
// meaning here just draws it again. The result is an index into turn.draftClass, the form in which
// the transaction's mark keeps its picks, not the number the user typed.
std::optional<std::size_t> showDraftTurn(Platform& io, const DraftTurn& turn) {
    Screen& s = io.screen;
    Order order = Order::rating;
    int page = 0;
    for (;;) {
        const std::vector<std::size_t> list = sorted(turn, order);
        // Rounds up: 32 prospects give 47 / 16 = 2 pages and 33 give 48 / 16 = 3. An empty list
        // still counts as one page, which keeps the clamp's upper bound from falling below its
        // lower one.
        const int pages = std::max(1, (static_cast<int>(list.size()) + listRows - 1) / listRows);
        // N and B step the page without looking at the ends; a step too far is brought back here
        // before anything is drawn.
        page = std::clamp(page, 0, pages - 1);
        s.clear();
        s.color(14);
        s.locate(1, 1);
        s.print(("DRAFT OF " + turn.leagueFileName + "   PICK " + std::to_string(turn.pick) + ": " +
                 turn.teamName)
                    .substr(0, screenCols));
        s.locate(2, 1);
        s.color(11);
        s.print(std::to_string(turn.picksLeft) + (turn.picksLeft == 1 ? " PICK" : " PICKS") +
                " LEFT FOR THIS TEAM, " + std::to_string(turn.team.roster.players.size()) +
                " ON ITS ROSTER" +
                (turn.available.size() < turn.draftClass.size() &&
                         std::all_of(turn.available.begin(), turn.available.end(),
                                     [&](std::size_t i) {
                                         return turn.draftClass[i].player.ratings[rating::import] !=
                                                1;
                                     })
                     ? "  (NATIONALS ONLY: THE IMPORT QUOTA)"
                     : ""));
        s.locate(3, 1);
        s.color(15);
        s.print(std::string("BY ") + (order == Order::rating ? "RATING" : "POSITION") + ", PAGE " +
                std::to_string(page + 1) + " OF " + std::to_string(pages));
        s.locate(4, 1);
        s.color(10);
        s.print(" NO NAME              POS AGE    GRD RATINGS");
        s.color(7);
        for (int k = 0; k < listRows; ++k) {
            // The place in the whole list, not on the page: the first row of the second page is 16
            // and shows as number 17.
            const std::size_t at = static_cast<std::size_t>(page * listRows + k);
            if (at >= list.size()) break;
            s.locate(firstListRow + k, 1);
            char number[32];
            std::snprintf(number, sizeof number, "%3zu ", at + 1);
            s.print(std::string(number) + prospectLine(turn.draftClass[list[at]]));
        }
        s.locate(22, 1);
        s.color(14);
        s.print("R BY RATING  P BY POSITION  N NEXT PAGE  B PAGE BACK");
        s.locate(23, 1);
        s.print("ENTER TO PICK A PLAYER  Q TO LEAVE THE DRAFT (IT GOES ON FROM HERE)");
        s.color(15);
        const int k = upperKey(io.keyboard.getKey());
        if (k == 'R') {
            // A page number means nothing in another order, so a switch starts again at the top.
            order = Order::rating;
            page = 0;
        } else if (k == 'P') {
            order = Order::position;
            page = 0;
        } else if (k == 'N') {
            ++page;
        } else if (k == 'B') {
            --page;
        } else if (k == 'Q' || k == key::escape) {
            return std::nullopt;
        } else if (k == key::enter) {
            s.locate(24, 1);
            const double v = inputNumber(s, io.keyboard, "NUMBER OF THE PLAYER TO PICK (0: NONE)");
            // Refuses 0, numbers past the end and fractions such as 2.5, and draws the screen
            // again. It has to come before the cast below, which needs a whole number in range.
            // The limit is the whole list, so a prospect on another page can be picked too.
            if (v < 1 || v > static_cast<double>(list.size()) || v != std::floor(v)) continue;
            // Number 17 reads list[16], and that entry is the prospect's index in the class.
            // `list` is the one this pass drew, so the number means the row the user saw.
            const std::size_t chosen = list[static_cast<std::size_t>(v) - 1];
            const Prospect& p = turn.draftClass[chosen];
            // Clears the key help and the number prompt but leaves the list in view above the
            // question.
            for (int row = 22; row <= screenRows; ++row) s.blank(row, 1, screenCols);
            s.locate(24, 1);
            s.color(12);
            s.print(("TAKE " + p.player.name + ", " + p.player.firstPosition + ", AGE " +
                     std::to_string(p.age) + ", FOR " + turn.teamName + "? (Y/N)")
                        .substr(0, screenCols));
            // A key other than Y takes nobody: the loop goes on with the same order and page.
            if (upperKey(io.keyboard.getKey()) == 'Y') return chosen;
        }
    }
}

} // namespace duv
